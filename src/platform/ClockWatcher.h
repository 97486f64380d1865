#pragma once

#include "Service.h"

#include <QObject>

#include <memory>

// Tells when the wall clock jumps: it was set (by hand, or by time
// synchronisation), or the machine woke from suspend. Timers count elapsed
// time that goes on while the machine runs (QTimer), so whoever waits for a
// time of day looks again at these.
class ClockWatcher : public QObject
{
    Q_OBJECT
public:
    static ClockWatcher &shared() { return PlatformService<ClockWatcher>::instance(); }
    static std::unique_ptr<ClockWatcher> createDefault();

Q_SIGNALS:
    // The wall clock was set, forward or back.
    void clockChanged();
    // The machine woke from suspend.
    void resumed();
};
