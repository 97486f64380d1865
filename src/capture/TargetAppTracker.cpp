#include "TargetAppTracker.h"

#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QGuiApplication>

TargetAppTracker &TargetAppTracker::shared()
{
    static TargetAppTracker *tracker = [] {
        QString own = QGuiApplication::desktopFileName();
        if (own.isEmpty())
            own = QStringLiteral("quillbox");
        return new TargetAppTracker(own, QCoreApplication::applicationPid());
    }();
    return *tracker;
}

TargetAppTracker::TargetAppTracker(const QString &myBundleID, qint64 myPid, QObject *parent)
    : QObject(parent), m_myBundleID(myBundleID), m_myPid(myPid)
{
    setupObservers();
    updateTargetApp();
}

void TargetAppTracker::setupObservers()
{
    connect(&Workspace::shared(), &Workspace::frontmostApplicationChanged, this,
            &TargetAppTracker::applicationActivated);
    connect(&Workspace::shared(), &Workspace::windowClassChanged, this, &TargetAppTracker::windowClassChanged);
    connect(&Workspace::shared(), &Workspace::windowClosed, this, &TargetAppTracker::windowClosed);
}

bool TargetAppTracker::isOwn(const RunningApp &app) const
{
    return (m_myPid > 0 && app.pid == m_myPid) || app.identifier == m_myBundleID;
}

void TargetAppTracker::applicationActivated()
{
    const std::optional<RunningApp> app = Workspace::shared().frontmostApplication();
    // Our own windows, docks, panels and the desktop leave the target in place.
    if (!app || !app->regular || isOwn(*app))
        return;
    setTarget(*app);
}

// An application that renames itself after start-up (a new WM_CLASS on the
// same window) is named anew.
void TargetAppTracker::windowClassChanged(quint32 window)
{
    if (window == 0 || window != m_targetWindow)
        return;
    const std::optional<RunningApp> app = Workspace::shared().applicationForWindow(window);
    if (app && !isOwn(*app))
        setTarget(*app);
}

// The target's window closed: the window in front of the rest takes its
// place; with none left there is no target.
void TargetAppTracker::windowClosed(quint32 window)
{
    if (window == 0 || window != m_targetWindow)
        return;
    for (const RunningApp &app : Workspace::shared().windowsFrontToBack()) {
        if (app.regular && !isOwn(app) && app.window != window) {
            setTarget(app);
            return;
        }
    }
    clearTarget();
}

void TargetAppTracker::updateTargetApp()
{
    const std::optional<RunningApp> front = Workspace::shared().frontmostApplication();
    std::optional<RunningApp> first;
    for (const RunningApp &app : Workspace::shared().runningApplications()) {
        if (!app.regular || isOwn(app))
            continue;
        if (front && app.pid == front->pid && app.identifier == front->identifier) {
            setTarget(*front);
            return;
        }
        if (!first)
            first = app;
    }
    if (first)
        setTarget(*first);
}

void TargetAppTracker::setTarget(const RunningApp &app)
{
    // An empty name or identifier is a missing one.
    const QString name = app.name.isEmpty() ? QString() : app.name;
    const QString id = app.identifier.isEmpty() ? QString() : app.identifier;
    const bool sameWindow = m_target && m_target->window == app.window && m_target->pid == app.pid;
    m_target = app;
    if (!sameWindow)
        Workspace::shared().watchWindow(app.window);
    if (name == m_targetAppName && id == m_targetAppBundleID && app.window == m_targetWindow)
        return;
    m_targetAppName = name;
    m_targetAppBundleID = id;
    m_targetWindow = app.window;
    Q_EMIT targetChanged();
}

void TargetAppTracker::clearTarget()
{
    m_target.reset();
    Workspace::shared().watchWindow(0);
    if (m_targetAppName.isNull() && m_targetAppBundleID.isNull() && m_targetWindow == 0)
        return;
    m_targetAppName = QString();
    m_targetAppBundleID = QString();
    m_targetWindow = 0;
    Q_EMIT targetChanged();
}

bool TargetAppTracker::activateTarget()
{
    return m_targetWindow != 0 && Workspace::shared().activateWindow(m_targetWindow);
}
