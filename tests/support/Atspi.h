#pragma once

#include <QCoreApplication>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

#include <QProcess>

#include <memory>
#include <optional>

// What a screen reader reads of a program over the accessibility bus
// (AT-SPI), through tests/support/atspi-tool. For QB_ATSPI_DESKTOP_TEST
// classes: with-xvfb starts the bus and the process joins it. Each call keeps
// serving this process's events, so the program under test may be this one.
namespace atspi {

struct Node {
    QList<int> path;      // child indexes from the window
    QString window;       // name of the window it is in
    int windowIndex = -1; // index of that window in the program
    QRect extents;        // on the screen
    QString role;         // AT-SPI role name ("push button", "list item", ...)
    QString name;
    QStringList states;   // "visible", "showing", "focusable", ...
    QStringList actions;  // action names ("Press", "Copy", ...)
    QString text;         // what its Text interface reads; empty without one
    QString description;
    // Current, minimum and maximum of a node with a value (a slider); empty else.
    QList<double> value;
    QString under;        // name of the nearest named ancestor

    bool has(const QString &state) const { return states.contains(state); }
    // A control a user can reach or work: focusable, or with an action.
    bool isControl() const;
    // "role 'name' (description) = value [states] {actions} at path", for
    // failure messages.
    QString describe() const;
};

// The windows of the program with process id `pid` and all below them (only
// the window named `window` when it is not empty); nullopt when the tool
// failed, with its error in `error` when given.
std::optional<QList<Node>> tree(const QString &window = {}, qint64 pid = QCoreApplication::applicationPid(),
                                QString *error = nullptr);
// The nodes of the window that has these screen extents (its own first);
// empty when no window has them.
QList<Node> windowAt(const QList<Node> &nodes, const QRect &extents);
// A control to look for: the first node with this role and name (or a name
// that contains `name`), in the window named `window` when that is set.
struct Query {
    QString role;
    QString name;
    bool nameContains = false;
    QString window;
    qint64 pid = QCoreApplication::applicationPid();
};
std::optional<Node> find(const Query &query);
// The action names of that node (empty when it is not found).
QStringList actions(const Query &query);
// Invokes the named action of that node; an error message, empty on success.
QString doAction(const Query &query, const QString &action);

// The state changes ("object:state-changed:showing", ...) of the program's
// windows that a screen reader hears, recorded from start() for `seconds`.
class WindowEvents
{
public:
    struct Event {
        QString type;
        int detail = 0;
        QString role;
        QString name;
    };
    WindowEvents();
    ~WindowEvents();
    // True once the recorder listens.
    bool start(int seconds, qint64 pid = QCoreApplication::applicationPid());
    // Waits for the recording to end (serving events); what it heard.
    QList<Event> finish();

private:
    std::unique_ptr<QProcess> m_process;
};

} // namespace atspi
