#pragma once

#include "Service.h"

#include <QDateTime>
#include <QObject>
#include <QString>

#include <memory>

// Software-update status: checks a release feed and compares versions. It
// never downloads or runs code.
class Updater : public QObject
{
    Q_OBJECT
public:
    static Updater &shared() { return PlatformService<Updater>::instance(); }
    static std::unique_ptr<Updater> createDefault();

    virtual bool canCheckForUpdates() const = 0;
    virtual void checkForUpdates() = 0;
    virtual QDateTime lastUpdateCheckDate() const = 0;

Q_SIGNALS:
    void statusChanged();
};
