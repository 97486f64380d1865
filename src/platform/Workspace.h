#pragma once

#include "Service.h"

#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <memory>
#include <optional>

// A running application as the desktop reports it. `identifier` is the
// desktop-file id without ".desktop" (else the WM_CLASS class name).
struct RunningApp {
    QString identifier;
    QString name;      // from the desktop entry, else the WM_CLASS class name
    qint64 pid = 0;    // 0 when the window does not tell
    quint32 window = 0;  // the X window it was seen through, 0 when unknown
    bool regular = true; // an ordinary application window (not a dock, panel, tool window or desktop)
    QString windowClass{};    // the window's WM_CLASS: class name
    QString windowInstance{}; // and instance name
    bool operator==(const RunningApp &) const = default;
};

// An installed application as its desktop entry names it.
struct InstalledApp {
    QString identifier;  // desktop-file id without ".desktop"
    QString name;        // the entry's Name
    bool operator==(const InstalledApp &) const = default;
};

// Running applications, the application in front and application icons.
class Workspace : public QObject
{
    Q_OBJECT
public:
    static Workspace &shared() { return PlatformService<Workspace>::instance(); }
    static std::unique_ptr<Workspace> createDefault();

    virtual std::optional<RunningApp> frontmostApplication() const = 0;
    // One entry per application (the first window seen of it), in the order
    // the window manager lists the windows.
    virtual QList<RunningApp> runningApplications() const = 0;
    // The icon of an installed application, looked up by identifier in the
    // desktop entries; a null image when there is none.
    virtual QImage iconForIdentifier(const QString &identifier, int size = 48) const = 0;
    // The icon of a running application: its desktop entry's, else the one its
    // window carries.
    virtual QImage iconForApplication(const RunningApp &app, int size = 48) const = 0;
    // The icon of an installed application whose desktop entry's Name is
    // exactly `name`; a null image when there is none.
    virtual QImage iconForApplicationName(const QString &name, int size = 48) const = 0;
    // The display name (the desktop entry's Name) of the installed application
    // with this identifier; nothing when there is none.
    virtual std::optional<QString> applicationName(const QString &identifier) const
    {
        Q_UNUSED(identifier);
        return std::nullopt;
    }
    // The installed applications a user can start (desktop entries that are
    // not hidden from menus), ordered by name.
    virtual QList<InstalledApp> installedApplications() const { return {}; }
    // Asks the window manager to bring a window to the front and focus it.
    virtual bool activateWindow(quint32 window) = 0;
    // The application of one window as it stands now; nothing once it is gone.
    virtual std::optional<RunningApp> applicationForWindow(quint32 window) const
    {
        Q_UNUSED(window);
        return std::nullopt;
    }
    // The window holding the keyboard focus as the X server has it now (it can
    // be ahead of the focus events still queued); 0 when unknown.
    virtual quint32 focusedWindow() const { return 0; }
    // The applications of the managed windows, one entry per window, from
    // the one in front to the one at the back.
    virtual QList<RunningApp> windowsFrontToBack() const { return runningApplications(); }
    // Reports windowClassChanged() and windowClosed() for this window from
    // now on (one window at a time; 0 stops).
    virtual void watchWindow(quint32 window) { Q_UNUSED(window); }

Q_SIGNALS:
    // Another application (or window) came to the front.
    void frontmostApplicationChanged();
    // The watched window set another WM_CLASS (applications that rename
    // themselves after start-up).
    void windowClassChanged(quint32 window);
    // The watched window closed (or was withdrawn): the window manager lists
    // it no more.
    void windowClosed(quint32 window);
};
