#pragma once

#include <QMap>
#include <QString>

// The program's one front of the usage-analytics client: configured once at
// launch, then named signals with text parameters. No numeric value and no
// user identifier is ever attached; sizes travel as coarse classes.
class AnalyticsService
{
public:
    static AnalyticsService &shared();

    // The application identifier given to the client.
    static const QString appIdentifier;

    void configure();
    void signal(const QString &name, const QMap<QString, QString> &parameters = {});

    // "<1KB", "1-10KB", "10-100KB", "100KB-1MB" or ">1MB" (also for a negative size).
    static QString sizeBucket(qint64 bytes);

private:
    AnalyticsService() = default;
};
