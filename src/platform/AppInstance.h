#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

// The running program's channel to later launches of it: a second launch
// hands over to the running instance, which comes forward as the platform's
// reopen would have it, instead of running twice. The channel is a local
// socket in the user's runtime folder (private to the user), one in the data
// folder beside the instance lock (found when the runtime folder is not set,
// or not the same for both) and one in the abstract namespace (which no file
// left in the way can block), one set per data folder; each side checks
// that the other is the same user. The running instance comes forward only
// for a launch on its own display, and tells a launch on another display
// which one it is on.
class AppInstance : public QObject
{
    Q_OBJECT
public:
    // `key` tells instances apart that keep their data in different places.
    explicit AppInstance(const QString &key, QObject *parent = nullptr);
    ~AppInstance() override;

    // The socket files a launch tries, in order, before the abstract socket.
    QStringList socketPaths() const;
    // The abstract socket's name (without its leading zero byte).
    QString abstractName() const;

    // Asks the running instance, if any, to come forward on this display,
    // once: true when it answered. A socket that takes `timeoutMs` to
    // connect is nobody's; an answer is waited for as long as the instance
    // lives. When it runs on another display it answers without coming
    // forward: see otherDisplay().
    bool handOver(int timeoutMs = 3000);
    // The display of the instance that last answered, when it is not this
    // one's; empty when it came forward.
    QString otherDisplay() const;
    // The X display this process is on, as named to the instance.
    static QString thisDisplay();
    // Whether two display names stand for the same display (":1" and
    // "unix:1.0" do).
    static bool sameDisplay(const QString &a, const QString &b);
    // The same for an instance known to hold the store: tries again while
    // nobody listens, for as long as `starting` says that it is still
    // starting, and then for `answerMs`; at once false when, started, it can
    // only be reached by a name another user holds (see takenName()).
    bool handOverWhileStarting(const std::function<bool()> &starting, int answerMs);

    // A socket name of this user's that another user holds (it can keep
    // launches from reaching the instance, never answer for it), as the
    // last hand-over or listen() found it.
    struct TakenName {
        QString name;  // an abstract name starts with '@'
        uint uid = 0;
    };
    std::optional<TakenName> takenName() const;

    // Takes the channel for this process, so that later launches reach it.
    // Only the instance that holds the store calls it: a socket left by one
    // that crashed is replaced.
    bool listen();

Q_SIGNALS:
    // A later launch asked this instance to come forward.
    void reopenRequested();

private:
    struct Private;
    std::unique_ptr<Private> d;
};
