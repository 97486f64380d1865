#pragma once

#include "TestSupport.h"

#include <QByteArray>
#include <QDir>
#include <QPair>
#include <QProcess>
#include <QRect>
#include <QString>
#include <QStringList>

#include <functional>

class QFileDialog;
class QWindow;
#include <memory>

// Helpers for tests that run on a real X display (QB_DESKTOP_TEST).
namespace desktop {

struct Result {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// How this process serves its own events while it waits: between short
// sleeps, or each the moment it comes (for a peer that asks this process
// many questions in turn, as a screen reader's walk of its tree does).
enum class Serving { BetweenSleeps, AtOnce };

// Runs a program to its end (killed after timeoutMs).
Result run(const QString &program, const QStringList &args, int timeoutMs = 10000,
           const QByteArray &input = {}, Serving serving = Serving::BetweenSleeps);

Result xdotool(const QStringList &args);
// xdotool search with these arguments, asked again while a window it walks
// goes away under it.
Result searchWindows(const QStringList &args);
// Puts bytes on the CLIPBOARD selection from another X client (xclip), which
// keeps serving them in the background until another owner takes over.
// Returns once small contents can be read back.
bool xclipSet(const QByteArray &bytes, const QString &mimeType = QStringLiteral("UTF8_STRING"));
// Reads the CLIPBOARD selection as the given type with xclip.
QByteArray xclipGet(const QString &mimeType = QStringLiteral("UTF8_STRING"));

// The fixture program: a focusable text window that reports its text, and/or a
// clipboard owner with any set of MIME types.
class Fixture
{
public:
    struct Options {
        QString title;                      // shows a text window with this title
        QString wmClass;                    // WM_CLASS of the fixture
        QList<QPair<QString, QByteArray>> clipboard;  // owned types and bytes
    };
    explicit Fixture(const Options &options);
    ~Fixture();

    bool started() const { return m_started; }
    // The window's text as last reported (empty without a window).
    QString text() const;
    // Waits until the window's text equals `expected`.
    bool waitForText(const QString &expected, int timeoutMs = 10000) const;
    // Raises and focuses the window by title.
    bool activate() const;
    qint64 pid() const;
    // Sends one command line ("quit", "clear") to the fixture.
    void send(const QByteArray &command) const;
    // Waits until the fixture has ended by itself.
    bool waitForExit(int timeoutMs = 10000) const;

private:
    std::unique_ptr<QProcess> m_process;
    QString m_dir;
    QString m_report;
    QString m_title;
    bool m_started = false;
};

// The bound for waits on a program's launch and first window: on a machine
// as busy as CI's it takes many times what it takes on a quiet one (a limit
// for a wait on a condition, never a wait of its own).
constexpr int kLaunchMs = 90000;

// The bound for waits on what a running program does next (a key's answer,
// a redraw): generous, as a busy machine can starve a program for seconds.
constexpr int kWaitMs = 30000;

// Waits (processing events) until pred() is true.
bool waitUntil(const std::function<bool()> &pred, int timeoutMs = kWaitMs);
// The same, serving each event the moment it comes.
bool waitServing(const std::function<bool()> &pred, int timeoutMs = kWaitMs);
// Waits until value() is `target`, for as long as it keeps changing: fails
// once it has stood still for `stallMs` (a backlog worked off slowly on a
// busy machine is not a fault; one that stopped is).
bool waitWhileMoving(const std::function<qint64()> &value, qint64 target, int stallMs = 60000);

// The X server's and the window manager's view of client windows (ids as
// xdotool and QWindow::winId() give them).
// The window with the keyboard focus (_NET_ACTIVE_WINDOW), 0 when none.
quint64 activeWindow();
// The managed windows from the bottom to the top (_NET_CLIENT_LIST_STACKING).
QList<quint64> stackingOrder();
// Mapped, with every ancestor mapped (shown on screen).
bool isViewable(quint64 window);
// Shown, focused and stacked above `below` (when not 0); a message naming
// what is not so, empty when all is.
QString inFrontOf(quint64 window, quint64 below);
// The window that `window` is transient for (WM_TRANSIENT_FOR), 0 when none.
quint64 transientFor(quint64 window);
// A window's place on the screen as the X server has it, as xdotool reads
// it; empty when it cannot be read.
QRect placeOf(quint64 window);
// Waits until this process has `window` where the X server has it. The
// window manager places a window as it maps it, and a busy program learns
// where only later: until then a point mapped from one of its items to the
// screen lies off the item (a click there may land on the desktop).
bool waitUntilPlaced(QWindow *window, int timeoutMs = kWaitMs);
// The shown windows of a process (by _NET_WM_PID) with their place on the
// screen, as xdotool reads them.
QList<QPair<quint64, QRect>> shownWindowsOf(qint64 pid);
// Waits until inFrontOf() holds, then checks that it still holds `holdMs`
// later (sampled meanwhile): the last message, empty when all is so.
QString comesInFrontOf(quint64 window, quint64 below, int holdMs = 1000, int timeoutMs = 10000);

// The program's own file panel (the file chooser layer's dialog).
namespace filepanel {
// The panel shown now, null when none.
QFileDialog *shown();
// Waits for a panel to come in front of `parent`: shown, focused, transient
// for it and stacked above it. A message naming what is not so, empty when
// all is; `panel` is the panel found.
QString comesOver(QWindow *parent, QFileDialog **panel = nullptr);
// Types a path into the shown panel and presses Return, as a user would;
// true once the panel has closed and the keys are back on the window it was over.
bool answer(const QString &path);
} // namespace filepanel

} // namespace desktop
