#pragma once

#include <QObject>
#include <QString>

#include <memory>

// The running program's channel to later launches of it: a second launch
// hands over to the running instance, which comes forward as the platform's
// reopen would have it, instead of running twice. The channel is a local
// socket in the user's runtime folder (private to the user), one per data
// folder, and each side checks that the other is the same user.
class AppInstance : public QObject
{
    Q_OBJECT
public:
    // `key` tells instances apart that keep their data in different places.
    explicit AppInstance(const QString &key, QObject *parent = nullptr);
    ~AppInstance() override;

    QString socketPath() const;

    // Asks the running instance, if any, to come forward; true when it
    // answered within `timeoutMs`.
    bool handOver(int timeoutMs = 3000);
    // The same for an instance known to be starting (it holds the store):
    // tries again until it listens, for at most `timeoutMs`.
    bool handOverOnceListening(int timeoutMs);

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
