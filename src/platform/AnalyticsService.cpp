#include "AnalyticsService.h"

#include "AnalyticsClient.h"

const QString AnalyticsService::appIdentifier = QStringLiteral("7D3F2A91-5C4E-4B8A-A1D6-3E9F0C2B7A54");

AnalyticsService &AnalyticsService::shared()
{
    static AnalyticsService instance;
    return instance;
}

void AnalyticsService::configure() { AnalyticsClient::shared().configure(appIdentifier); }

void AnalyticsService::signal(const QString &name, const QMap<QString, QString> &parameters)
{
    AnalyticsClient::shared().signal(name, parameters);
}

QString AnalyticsService::sizeBucket(qint64 bytes)
{
    // Compared as an unsigned number, so a negative size is the largest class.
    const quint64 size = quint64(bytes);
    if (size < 1000)
        return QStringLiteral("<1KB");
    if (size < 10000)
        return QStringLiteral("1-10KB");
    if (size < 100000)
        return QStringLiteral("10-100KB");
    if (size < 1000000)
        return QStringLiteral("100KB-1MB");
    return QStringLiteral(">1MB");
}
