#pragma once

#include "Service.h"

#include <QMap>
#include <QString>

#include <memory>

// Usage signals: a name plus string parameters. Nothing leaves the machine:
// signals go to a local log category.
class AnalyticsClient
{
public:
    virtual ~AnalyticsClient() = default;
    static AnalyticsClient &shared() { return PlatformService<AnalyticsClient>::instance(); }
    static std::unique_ptr<AnalyticsClient> createDefault();

    virtual void configure(const QString &appIdentifier) = 0;
    virtual void signal(const QString &name, const QMap<QString, QString> &parameters) = 0;
};
