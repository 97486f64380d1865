#pragma once

#include <QDBusArgument>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariantMap>

struct ImageHint {
    int width = 0, height = 0, stride = 0;
    bool alpha = false;
    int bits = 0, channels = 0;
    QByteArray data;
};

// A notification server (org.freedesktop.Notifications) for the test's
// session bus; serve it with BusService.
class FakeNotificationServer : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Notifications")
public:
    struct Received {
        QString summary;
        QString body;
        QVariantMap hints;
        ImageHint image;
    };
    explicit FakeNotificationServer(const QStringList &caps = {QStringLiteral("body")}) : m_caps(caps) {}

    QList<Received> received;
    QList<uint> closed;

public Q_SLOTS:
    QStringList GetCapabilities() { return m_caps; }
    uint Notify(const QString &, uint, const QString &, const QString &summary, const QString &body,
                const QStringList &, const QVariantMap &hints, int);
    void CloseNotification(uint id) { closed.append(id); }

private:
    QStringList m_caps;
};
