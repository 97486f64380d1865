#pragma once

#include "Service.h"

#include <QDateTime>
#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// Software-update status: checks a release feed and compares versions. It
// never downloads or runs code. Built without a feed, it says that updates
// come from the package manager and checks nothing.
class Updater : public QObject
{
    Q_OBJECT
public:
    enum class Outcome {
        NotChecked,        // no check has finished yet
        UpToDate,          // the last check succeeded and found nothing newer
        UpdateAvailable,   // the last check found `latestVersion()`
        Failed,            // the last check could not read the feed
        FromPackageManager // no feed: updates come from the package manager
    };

    static Updater &shared() { return PlatformService<Updater>::instance(); }
    static std::unique_ptr<Updater> createDefault();
    // An updater that reads `feed`, a JSON object whose "version" names the
    // newest release. Only https feeds are read (plain http only on the
    // loopback host). With `automaticChecks` it checks once a day by itself.
    static std::unique_ptr<Updater> createForFeed(const QUrl &feed, const QString &currentVersion,
                                                  bool automaticChecks);

    virtual bool canCheckForUpdates() const = 0;
    // A check the user asked for; the outcome arrives with statusChanged().
    virtual void checkForUpdates() = 0;
    // When the last check finished (whatever its outcome); invalid when never.
    virtual QDateTime lastUpdateCheckDate() const = 0;
    virtual Outcome lastOutcome() const = 0;
    // The newer version the last check found; empty otherwise.
    virtual QString latestVersion() const = 0;

Q_SIGNALS:
    void statusChanged();
};
