#pragma once

#include <QDBusConnection>
#include <QObject>
#include <QString>

// A service of the test on a session-bus connection of its own, so the code
// under test calls it over the bus like any other program. Gone with this.
class BusService
{
public:
    BusService(QObject *object, const QString &service, const QString &path)
        : m_bus(QDBusConnection::connectToBus(QDBusConnection::SessionBus, QStringLiteral("srv"))),
          m_service(service), m_path(path)
    {
        ok = m_bus.registerObject(path, object, QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllSignals)
             && m_bus.registerService(service);
    }
    ~BusService()
    {
        m_bus.unregisterService(m_service);
        m_bus.unregisterObject(m_path);
        QDBusConnection::disconnectFromBus(QStringLiteral("srv"));
    }
    BusService(const BusService &) = delete;
    BusService &operator=(const BusService &) = delete;

    bool ok = false;

private:
    QDBusConnection m_bus;
    QString m_service, m_path;
};
