#pragma once

#include "Service.h"

#include <QObject>

#include <memory>

// Global mouse-down events: every left or right button press on the display,
// whichever window it goes to. Used to close panels on a click elsewhere.
class PointerMonitor : public QObject
{
    Q_OBJECT
public:
    static PointerMonitor &shared() { return PlatformService<PointerMonitor>::instance(); }
    static std::unique_ptr<PointerMonitor> createDefault();

    // Presses are reported only while at least one user has asked for them.
    virtual void addUser() = 0;
    virtual void removeUser() = 0;
    virtual bool isAvailable() const = 0;

Q_SIGNALS:
    // A left or right button went down somewhere on the display.
    void mouseDown(Qt::MouseButton button);
};
