#include "Updater.h"

#include "Dates.h"
#include "UserDefaults.h"

#include <QCoreApplication>
#include <QHostAddress>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QTimer>
#include <QVersionNumber>

#ifndef QUILLBOX_UPDATE_FEED
#define QUILLBOX_UPDATE_FEED ""
#endif

namespace {

const QString kLastCheckKey = QStringLiteral("updateLastCheckDate");
const QString kOutcomeKey = QStringLiteral("updateLastOutcome");
const QString kLatestKey = QStringLiteral("updateLatestVersion");
constexpr qint64 kMaxFeedBytes = 64 * 1024;
constexpr int kTimeoutMs = 10000;
constexpr qint64 kCheckIntervalSecs = 24 * 60 * 60;

QString outcomeName(Updater::Outcome o)
{
    switch (o) {
    case Updater::Outcome::UpToDate: return QStringLiteral("upToDate");
    case Updater::Outcome::UpdateAvailable: return QStringLiteral("updateAvailable");
    case Updater::Outcome::Failed: return QStringLiteral("failed");
    default: return QString();
    }
}

Updater::Outcome outcomeFromName(const QString &name)
{
    if (name == u"upToDate")
        return Updater::Outcome::UpToDate;
    if (name == u"updateAvailable")
        return Updater::Outcome::UpdateAvailable;
    if (name == u"failed")
        return Updater::Outcome::Failed;
    return Updater::Outcome::NotChecked;
}

bool feedAllowed(const QUrl &url)
{
    if (!url.isValid() || url.host().isEmpty())
        return false;
    if (url.scheme() == u"https")
        return true;
    if (url.scheme() != u"http")
        return false;
    const QHostAddress host(url.host());
    return url.host() == u"localhost" || (!host.isNull() && host.isLoopback());
}

// Reads a small JSON feed and compares its "version" with the running one.
// Only the version text is read; nothing is downloaded or run.
class FeedUpdater final : public Updater
{
public:
    FeedUpdater(const QUrl &feed, const QString &currentVersion, bool automaticChecks)
        : m_feed(feedAllowed(feed) ? feed : QUrl()), m_current(QVersionNumber::fromString(currentVersion))
    {
        UserDefaults &d = UserDefaults::standard();
        if (auto date = d.string(kLastCheckKey))
            m_lastCheck = Dates::fromIso8601(*date).value_or(QDateTime());
        m_outcome = m_lastCheck.isValid() ? outcomeFromName(d.string(kOutcomeKey).value_or(QString()))
                                          : Outcome::NotChecked;
        m_latest = d.string(kLatestKey).value_or(QString());
        if (automaticChecks && m_feed.isValid()) {
            auto *timer = new QTimer(this);
            timer->setInterval(60 * 60 * 1000);
            connect(timer, &QTimer::timeout, this, &FeedUpdater::checkIfDue);
            timer->start();
            QTimer::singleShot(30 * 1000, this, &FeedUpdater::checkIfDue);
        }
    }

    bool canCheckForUpdates() const override { return m_feed.isValid() && !m_reply; }
    QDateTime lastUpdateCheckDate() const override { return m_lastCheck; }
    Outcome lastOutcome() const override { return m_outcome; }
    QString latestVersion() const override { return m_outcome == Outcome::UpdateAvailable ? m_latest : QString(); }

    void checkForUpdates() override
    {
        if (!canCheckForUpdates())
            return;
        QNetworkRequest request(m_feed);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
        request.setTransferTimeout(kTimeoutMs);
        request.setHeader(QNetworkRequest::UserAgentHeader, QStringLiteral("Quillbox"));
        m_reply = m_network.get(request);
        connect(m_reply, &QNetworkReply::downloadProgress, this, [this](qint64 received, qint64) {
            if (received > kMaxFeedBytes && m_reply)
                m_reply->abort();
        });
        connect(m_reply, &QNetworkReply::finished, this, &FeedUpdater::finished);
        Q_EMIT statusChanged();
    }

private:
    void checkIfDue()
    {
        if (!m_lastCheck.isValid() || m_lastCheck.secsTo(Clock::now()) >= kCheckIntervalSecs)
            checkForUpdates();
    }

    void finished()
    {
        QNetworkReply *reply = m_reply;
        m_reply = nullptr;
        reply->deleteLater();
        Outcome outcome = Outcome::Failed;
        QString latest;
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() == QNetworkReply::NoError && status == 200) {
            const QByteArray body = reply->read(kMaxFeedBytes + 1);
            const QJsonDocument doc = QJsonDocument::fromJson(body);
            const QString text = doc.object().value(QStringLiteral("version")).toString().trimmed();
            const QVersionNumber version = QVersionNumber::fromString(text);
            if (body.size() <= kMaxFeedBytes && !version.isNull()) {
                outcome = version > m_current ? Outcome::UpdateAvailable : Outcome::UpToDate;
                latest = version.toString();
            }
        }
        m_lastCheck = Clock::now();
        m_outcome = outcome;
        m_latest = latest;
        UserDefaults &d = UserDefaults::standard();
        d.set(kLastCheckKey, Dates::toIso8601(m_lastCheck));
        d.set(kOutcomeKey, outcomeName(outcome));
        d.set(kLatestKey, latest);
        Q_EMIT statusChanged();
    }

    QUrl m_feed;
    QVersionNumber m_current;
    QNetworkAccessManager m_network;
    QNetworkReply *m_reply = nullptr;
    QDateTime m_lastCheck;
    Outcome m_outcome = Outcome::NotChecked;
    QString m_latest;
};

// Built without a feed: the distribution's package manager brings updates.
class PackageManagerUpdater final : public Updater
{
public:
    bool canCheckForUpdates() const override { return false; }
    void checkForUpdates() override {}
    QDateTime lastUpdateCheckDate() const override { return {}; }
    Outcome lastOutcome() const override { return Outcome::FromPackageManager; }
    QString latestVersion() const override { return {}; }
};

} // namespace

std::unique_ptr<Updater> Updater::createForFeed(const QUrl &feed, const QString &currentVersion, bool automaticChecks)
{
    return std::make_unique<FeedUpdater>(feed, currentVersion, automaticChecks);
}

std::unique_ptr<Updater> Updater::createDefault()
{
    const QUrl feed(QStringLiteral(QUILLBOX_UPDATE_FEED));
    if (feed.isEmpty() || !feedAllowed(feed))
        return std::make_unique<PackageManagerUpdater>();
    return createForFeed(feed, QCoreApplication::applicationVersion(), true);
}
