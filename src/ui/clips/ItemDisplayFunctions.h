#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

// The display functions views call from QML: time texts, the expiry
// countdown, shortened addresses and the look of a detector tile.
class ItemDisplayFunctions : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(ItemDisplay)
    QML_SINGLETON
public:
    explicit ItemDisplayFunctions(QObject *parent = nullptr) : QObject(parent) {}

    Q_INVOKABLE QString shortTime(const QDateTime &date) const;
    Q_INVOKABLE QString relative(const QDateTime &date) const;
    Q_INVOKABLE QString longTime(const QDateTime &date) const;
    Q_INVOKABLE QString sectionTitle(const QDateTime &date) const;
    Q_INVOKABLE QString linkDisplay(const QString &text) const;
    // The countdown of an expiry badge: the seconds from now to `expiresAt`.
    Q_INVOKABLE QString formatRemaining(const QDateTime &expiresAt) const;

    // A detector kind by raw value ("password", "email", …): its symbol, and
    // whether its tile is in the red family (strong secrets) or the magenta
    // family (personal data). Unknown kinds read as "password".
    Q_INVOKABLE QString detectorSymbol(const QString &kind) const;
    Q_INVOKABLE bool detectorIsRed(const QString &kind) const;
};
