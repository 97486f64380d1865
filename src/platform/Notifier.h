#pragma once

#include "Service.h"

#include <QImage>
#include <QString>

#include <memory>

// Desktop notifications.
class Notifier
{
public:
    virtual ~Notifier() = default;
    static Notifier &shared() { return PlatformService<Notifier>::instance(); }
    static std::unique_ptr<Notifier> createDefault();

    // Shows a silent notification with plain text (never read as markup) and
    // an optional image; the returned id withdraws it (0 when not shown).
    virtual quint32 deliver(const QString &title, const QString &body, const QImage &image = {}) = 0;
    virtual void withdraw(quint32 id) = 0;
    // Waits (events running) until what was delivered has reached the
    // notification server, at most `timeoutMs`: for a program about to exit.
    virtual void waitForDelivery(int timeoutMs) { Q_UNUSED(timeoutMs); }
};
