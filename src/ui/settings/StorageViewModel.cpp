#include "StorageViewModel.h"

#include "platform/AnalyticsService.h"
#include "settings/AppSettings.h"
#include "BackgroundRefresh.h"
#include "store/ClipboardItem.h"
#include "platform/base/Diagnostics.h"
#include "store/ExportableClipboardItem.h"
#include "platform/FileChooser.h"
#include "analysis/HistoryStatistics.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "platform/base/NotificationCenter.h"
#include "store/PersistenceService.h"
#include "platform/SoundPlayer.h"
#include "store/StoreError.h"
#include "platform/base/UserDefaults.h"

#include <QDate>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTimer>

#include <algorithm>
#include <limits>

namespace {

const QString lastExportFileNameKey = QStringLiteral("lastExportFileName");
const QString lastExportItemCountKey = QStringLiteral("lastExportItemCount");
const QString jsonFilter = QStringLiteral("JSON (*.json)");

// A limit this large or none at all is shown as "Unlimited".
constexpr qint64 unlimitedFrom = 1000000;

qint64 capacity(qint64 maxItems)
{
    return maxItems < 1 ? std::numeric_limits<qint64>::max() : maxItems;
}

} // namespace

StorageViewModel::StorageViewModel(ModelContainer *container, AppSettings &settings, QObject *parent)
    : QObject(parent), m_container(container), m_settings(&settings), m_kinds(new UsageBarListModel(this))
{
    const QString path = container ? container->path() : QString();
    m_refresh = new BackgroundRefresh(container, [this, path]() -> std::function<void()> {
        try {
            const HistoryStatistics::KindCounts counts = HistoryStatistics::countKinds(path);
            return [this, counts] {
                m_total = counts.total;
                m_byKind = counts.byKind;
                m_kinds->setEntries(kindEntries(m_byKind, maxItems()));
                Q_EMIT figuresChanged();
            };
        } catch (const StoreError &error) {
            Diagnostics::print(QStringLiteral("❌ Failed to count the history: ") + error.description());
            return {};
        }
    }, this);
    connect(&settings, &AppSettings::retentionDaysChanged, this, &StorageViewModel::retentionTextChanged);
    connect(&settings, &AppSettings::maxItemsChanged, this, [this] {
        m_kinds->setEntries(kindEntries(m_byKind, maxItems()));
        Q_EMIT figuresChanged();
    });
}

// The figures' work reads this object: it ends first.
StorageViewModel::~StorageViewModel() { delete m_refresh; }

QString StorageViewModel::retentionLabel(int days)
{
    switch (days) {
    case 1: return QStringLiteral("1 day");
    case 7: return QStringLiteral("1 week");
    case 30: return QStringLiteral("1 month");
    case 180: return QStringLiteral("6 months");
    case 365: return QStringLiteral("1 year");
    case -1: return QStringLiteral("Forever");
    default: return QString::number(days) + QStringLiteral(" days");
    }
}

QList<UsageBarListModel::Entry> StorageViewModel::kindEntries(const std::array<qint64, 6> &byKind, qint64 maxItems)
{
    using HistoryStatistics::Kind;
    struct Base {
        Kind kind;
        const char *raw;
    };
    static constexpr Base order[] = {{HistoryStatistics::text, "text"},   {HistoryStatistics::code, "code"},
                                     {HistoryStatistics::link, "link"},   {HistoryStatistics::image, "image"},
                                     {HistoryStatistics::color, "color"}, {HistoryStatistics::file, "file"}};
    qint64 total = 0;
    for (qint64 c : byKind)
        total += c;
    const qint64 cap = capacity(maxItems);
    const qint64 limit = cap < unlimitedFrom ? cap : std::max<qint64>(total, 1);
    const double scale = double(std::max({limit, total, qint64(1)}));
    QList<UsageBarListModel::Entry> out;
    for (const Base &b : order) {
        const QString raw = QString::fromLatin1(b.raw);
        out.append({raw, UsageText::kindTitle(raw), byKind[size_t(b.kind)], QString(), double(byKind[size_t(b.kind)]) / scale,
                    b.kind == HistoryStatistics::text});
    }
    std::stable_sort(out.begin(), out.end(), [](const auto &a, const auto &b) { return a.count > b.count; });
    out.erase(std::remove_if(out.begin(), out.end(), [](const auto &e) { return e.count <= 0; }), out.end());
    return out;
}

qint64 StorageViewModel::maxItems() const { return m_settings ? m_settings->maxItems() : 0; }

QString StorageViewModel::itemCountText() const { return UsageText::grouped(m_total); }

QString StorageViewModel::limitText() const
{
    const qint64 cap = capacity(maxItems());
    return QStringLiteral("of ") + (cap < unlimitedFrom ? UsageText::grouped(cap) : QStringLiteral("Unlimited"))
           + QStringLiteral(" items");
}

QString StorageViewModel::retentionText() const
{
    return QStringLiteral("Keeps ") + retentionLabel(m_settings ? m_settings->retentionDays() : 30);
}

QString StorageViewModel::exportSubtitle() const
{
    return QStringLiteral("Saves all ") + UsageText::grouped(m_total)
           + QStringLiteral(" items to one JSON file, with images, pins, tags and recognized text.");
}

QString StorageViewModel::clearSubtitle() const
{
    return QStringLiteral("Deletes all ") + UsageText::grouped(m_total)
           + QStringLiteral(" items, pinned ones included. This can’t be undone.");
}

QString StorageViewModel::lastExportFileName() const
{
    return UserDefaults::standard().string(lastExportFileNameKey).value_or(QString());
}

QString StorageViewModel::lastExportText() const
{
    const qint64 count = UserDefaults::standard().integer(lastExportItemCountKey).value_or(0);
    return QStringLiteral("Last export: ") + lastExportFileName() + QStringLiteral(" · ") + UsageText::grouped(count)
           + QStringLiteral(" items");
}

void StorageViewModel::setShowResult(bool show)
{
    if (show == m_showResult)
        return;
    m_showResult = show;
    Q_EMIT resultChanged();
}

void StorageViewModel::setShowClearAlert(bool show)
{
    if (show == m_showClearAlert)
        return;
    m_showClearAlert = show;
    Q_EMIT showClearAlertChanged();
}

bool StorageViewModel::canExport() const { return m_container && FileChooser::shared().available(); }

bool StorageViewModel::canImport() const { return canExport(); }

bool StorageViewModel::canClear() const
{
    return m_container && NotificationCenter::defaultCenter().observerCount(NotificationName::clearAllHistory) > 0;
}

void StorageViewModel::refresh() { m_refresh->refresh(); }

bool StorageViewModel::active() const { return m_refresh->active(); }

void StorageViewModel::setActive(bool active)
{
    if (active == m_refresh->active())
        return;
    m_refresh->setActive(active);
    Q_EMIT activeChanged();
}

void StorageViewModel::setBusyText(const QString &text)
{
    if (text == m_busyText)
        return;
    m_busyText = text;
    Q_EMIT busyChanged();
}

void StorageViewModel::report(const QString &title, const QString &message)
{
    m_resultTitle = title;
    m_resultMessage = message;
    m_showResult = true;
    Q_EMIT resultChanged();
}

void StorageViewModel::exportHistory()
{
    if (busy() || !canExport())
        return;
    FileChooser::Request request;
    request.mode = FileChooser::Mode::saveFile;
    request.title = QStringLiteral("Export Clipboard History");
    request.proposedName = HistoryExport::fileName(QDate::currentDate());
    choose(request, QStringLiteral("Exporting…"), &StorageViewModel::exportTo);
}

void StorageViewModel::choose(FileChooser::Request request, const QString &busyText,
                              void (StorageViewModel::*then)(const QString &))
{
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.nameFilters = {jsonFilter};
    FileChooser::shared().choose(request, this, [this, busyText, then](const QStringList &paths) {
        if (paths.isEmpty())
            return;
        // Shown before the work starts, so the page says what it is doing.
        setBusyText(busyText);
        QTimer::singleShot(50, this, [this, then, path = paths.first()] { (this->*then)(path); });
    });
}

void StorageViewModel::exportTo(const QString &path)
{
    setBusyText(QStringLiteral("Exporting…"));
    try {
        if (!m_container)
            throw StoreError(QStringLiteral("The history is not open."));
        ModelContext context(*m_container);
        PersistenceService service(context);
        const QList<ClipboardItemPtr> items = service.fetchAllItems();
        // Written whole under a temporary name, private to the user.
        HistoryExport::writeFile(path, items);
        UserDefaults::standard().set(lastExportFileNameKey, QFileInfo(path).fileName());
        UserDefaults::standard().set(lastExportItemCountKey, qint64(items.size()));
        Q_EMIT lastExportChanged();
        SoundPlayer::shared().play(QStringLiteral("Pop"));
        AnalyticsService::shared().signal(QStringLiteral("historyExported"));
    } catch (const StoreError &error) {
        report(QStringLiteral("Export Failed"), QStringLiteral("Export failed: ") + error.description());
    }
    setBusyText({});
}

void StorageViewModel::importHistory()
{
    if (busy() || !canImport())
        return;
    FileChooser::Request request;
    request.mode = FileChooser::Mode::openFile;
    request.title = QStringLiteral("Import Clipboard History");
    choose(request, QStringLiteral("Importing…"), &StorageViewModel::importFrom);
}

void StorageViewModel::importFrom(const QString &path)
{
    setBusyText(QStringLiteral("Importing…"));
    try {
        if (!m_container)
            throw StoreError(QStringLiteral("The history is not open."));
        ModelContext context(*m_container);
        PersistenceService service(context);
        const HistoryImportResult result = service.importHistory(path);
        QString message = QStringLiteral("Imported ") + QString::number(result.added)
                          + (result.added == 1 ? QStringLiteral(" item.") : QStringLiteral(" items."));
        if (result.skipped > 0)
            message += QStringLiteral(" ") + QString::number(result.skipped)
                       + (result.skipped == 1 ? QStringLiteral(" record could not be read and was skipped.")
                                              : QStringLiteral(" records could not be read and were skipped."));
        if (result.shortenedPreviews > 0)
            message += QStringLiteral(" ") + QString::number(result.shortenedPreviews)
                       + (result.shortenedPreviews == 1 ? QStringLiteral(" preview was cut to 200 characters.")
                                                        : QStringLiteral(" previews were cut to 200 characters."));
        if (result.droppedTags > 0)
            message += QStringLiteral(" ") + QString::number(result.droppedTags)
                       + (result.droppedTags == 1 ? QStringLiteral(" tag was") : QStringLiteral(" tags were"))
                       + QStringLiteral(" left out (a clip keeps up to 10 tags of at most 30 characters, each once).");
        report(QStringLiteral("Import Complete"), message);
        SoundPlayer::shared().play(QStringLiteral("Pop"));
        AnalyticsService::shared().signal(QStringLiteral("historyImported"));
    } catch (const StoreError &error) {
        report(QStringLiteral("Import Failed"), QStringLiteral("Import failed: ") + error.description());
    }
    setBusyText({});
}

void StorageViewModel::confirmClear()
{
    setShowClearAlert(false);
    if (busy() || !canClear())
        return;
    // The program's observer clears the history before post() returns.
    NotificationCenter::defaultCenter().post(NotificationName::clearAllHistory);
    qint64 left = -1;
    try {
        ModelContext context(*m_container);
        left = context.fetchCount<ClipboardItem>();
    } catch (const StoreError &error) {
        Diagnostics::print(QStringLiteral("❌ Failed to count the history: ") + error.description());
    }
    if (left == 0) {
        SoundPlayer::shared().play(QStringLiteral("Pop"));
        return;
    }
    report(QStringLiteral("History Not Cleared"),
           QStringLiteral("The history could not be cleared."));
}
