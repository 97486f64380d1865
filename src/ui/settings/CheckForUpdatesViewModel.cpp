#include "CheckForUpdatesViewModel.h"

#include "platform/base/Dates.h"
#include "platform/Updater.h"

#include <QCoreApplication>
#include <QLocale>

#include <unicode/datefmt.h>
#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <memory>

namespace {

QString format(const QDateTime &date, icu::DateFormat::EStyle dateStyle, const QString &localeName)
{
    const icu::Locale locale(localeName.toUtf8().constData());
    std::unique_ptr<icu::DateFormat> fmt(
        dateStyle == icu::DateFormat::kNone
            ? icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale)
            : icu::DateFormat::createDateTimeInstance(dateStyle, icu::DateFormat::kShort, locale));
    if (!fmt)
        return QLocale().toString(date, QLocale::ShortFormat);
    icu::UnicodeString out;
    fmt->format(UDate(date.toMSecsSinceEpoch()), out);
    return QString(reinterpret_cast<const QChar *>(out.getBuffer()), out.length());
}

} // namespace

CheckForUpdatesViewModel::CheckForUpdatesViewModel(Updater *updater, QObject *parent)
    : QObject(parent), m_updater(updater)
{
    refresh();
    if (m_updater)
        connect(m_updater, &Updater::statusChanged, this, &CheckForUpdatesViewModel::refresh, Qt::QueuedConnection);
}

void CheckForUpdatesViewModel::refresh()
{
    m_canCheckForUpdates = m_updater && m_updater->canCheckForUpdates();
    m_lastCheck = m_updater ? m_updater->lastUpdateCheckDate() : QDateTime();
    Q_EMIT changed();
}

void CheckForUpdatesViewModel::checkForUpdates()
{
    if (m_updater && m_updater->canCheckForUpdates())
        m_updater->checkForUpdates();
}

bool CheckForUpdatesViewModel::upToDate() const
{
    return m_lastCheck.isValid() && m_updater && m_updater->lastOutcome() == Updater::Outcome::UpToDate;
}

QString CheckForUpdatesViewModel::title() const
{
    const Updater::Outcome outcome = m_updater ? m_updater->lastOutcome() : Updater::Outcome::NotChecked;
    if (outcome == Updater::Outcome::FromPackageManager)
        return QStringLiteral("Updates come from the package manager");
    if (!m_lastCheck.isValid())
        return QStringLiteral("Updates not checked yet");
    switch (outcome) {
    case Updater::Outcome::UpToDate:
        return QStringLiteral("Quillbox is up to date");
    case Updater::Outcome::UpdateAvailable:
        return QStringLiteral("Quillbox %1 is available").arg(m_updater->latestVersion());
    case Updater::Outcome::Failed:
        return QStringLiteral("The last update check failed");
    default:
        return QStringLiteral("Updates not checked yet");
    }
}

QString CheckForUpdatesViewModel::lastCheckText() const
{
    if (m_updater && m_updater->lastOutcome() == Updater::Outcome::FromPackageManager)
        return QStringLiteral("Version ") + QCoreApplication::applicationVersion();
    return lastCheckText(m_lastCheck, Clock::now(), QLocale::system().name());
}

QString CheckForUpdatesViewModel::lastCheckText(const QDateTime &lastCheck, const QDateTime &now,
                                                const QString &localeName)
{
    if (!lastCheck.isValid())
        return QStringLiteral("Automatic checks run in the background");
    const qint64 days = Dates::calendarDaysBetween(lastCheck, now);
    if (days == 0)
        return QStringLiteral("Checked today at ") + format(lastCheck, icu::DateFormat::kNone, localeName);
    if (days == 1)
        return QStringLiteral("Checked yesterday at ") + format(lastCheck, icu::DateFormat::kNone, localeName);
    return QStringLiteral("Checked ") + format(lastCheck, icu::DateFormat::kMedium, localeName);
}
