#include "SidebarViewModel.h"

#include "settings/AppSettings.h"
#include "MainWindowViewModel.h"
#include "HistorySnippets.h"
#include "ui/clips/PasteStackViewModel.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "ui/clips/PasteStackViewModel.h"
#include "store/StoreError.h"
#include "platform/base/SymbolName.h"
#include "platform/base/UserDefaults.h"

#include <limits>

namespace {

struct KindRow {
    QBContentKind::Value kind;
    const char16_t *title;
};

// Colours come before files here, unlike the kinds' own order.
constexpr KindRow kKindRows[] = {
    {QBContentKind::text, u"Text"},   {QBContentKind::link, u"Links"},   {QBContentKind::image, u"Images"},
    {QBContentKind::code, u"Code"},   {QBContentKind::color, u"Colors"}, {QBContentKind::file, u"Files"},
};

} // namespace

QString SidebarViewModel::titleOf(const SidebarSelection &selection, ModelContext *context)
{
    switch (selection.selectionCase) {
    case SidebarSelection::Case::all: return QStringLiteral("All history");
    case SidebarSelection::Case::pinned: return QStringLiteral("Pinned");
    case SidebarSelection::Case::snippets: return QStringLiteral("Snippets");
    case SidebarSelection::Case::pasteStack: return QStringLiteral("Paste stack");
    case SidebarSelection::Case::type:
        for (const KindRow &k : kKindRows)
            if (k.kind == QBContentKind::Value(selection.kind))
                return QString::fromUtf16(k.title);
        return QStringLiteral("Text");
    case SidebarSelection::Case::collection:
        try {
            if (const SmartCollectionPtr collection =
                    context ? context->find<SmartCollection>(selection.collectionID) : nullptr)
                return collection->name();
        } catch (const StoreError &) {
            // Titled like a collection that no longer exists.
        }
        return QStringLiteral("Collection");
    }
    return {};
}

// ---- SidebarRowModel ----

int SidebarRowModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_rows.size()); }

QVariant SidebarRowModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const SidebarRow &row = m_rows[index.row()];
    switch (role) {
    case Qt::DisplayRole:
    case TitleRole: return row.title;
    case PayloadRole: return row.payload;
    case SymbolRole: return row.symbol;
    case ColorHexRole: return row.colorHex;
    case CountRole: return row.count;
    case BadgeRole: return row.badge;
    case SelectedRole: return row.selected;
    case RowCaseRole: return QVariant::fromValue(SidebarRowCases::of(row.selectionCase));
    default: return {};
    }
}

QHash<int, QByteArray> SidebarRowModel::roleNames() const
{
    return {{PayloadRole, "payload"}, {TitleRole, "title"},       {SymbolRole, "symbol"},
            {ColorHexRole, "colorHex"}, {CountRole, "count"},     {BadgeRole, "badge"},
            {SelectedRole, "selected"}, {RowCaseRole, "rowCase"}};
}

void SidebarRowModel::setRows(const QList<SidebarRow> &rows)
{
    const bool sameRows = rows.size() == m_rows.size()
                          && std::equal(rows.cbegin(), rows.cend(), m_rows.cbegin(), [](const auto &a, const auto &b) {
                                 return a.selectionCase == b.selectionCase && a.payload == b.payload;
                             });
    if (!sameRows) {
        const bool countChanged = rows.size() != m_rows.size();
        beginResetModel();
        m_rows = rows;
        endResetModel();
        if (countChanged)
            Q_EMIT this->countChanged();
        return;
    }
    for (qsizetype i = 0; i < rows.size(); ++i) {
        if (rows[i] == m_rows[i])
            continue;
        m_rows[i] = rows[i];
        Q_EMIT dataChanged(index(int(i)), index(int(i)));
    }
}

// ---- SidebarViewModel ----

SidebarViewModel::SidebarViewModel(const Services &services, AppSettings &settings, QObject *parent)
    : QObject(parent),
      m_history(services.history),
      m_snippets(services.snippets),
      m_pasteStack(services.pasteStack),
      m_settings(settings)
{
    m_paused = m_settings.monitoringPaused();
    if (m_history) {
        for (auto signal : {&MainWindowViewModel::countsChanged, &MainWindowViewModel::sidebarSelectionChanged})
            connect(m_history, signal, this, &SidebarViewModel::refresh);
        if (ModelContext *context = m_history->modelContext(); context && context->container()) {
            // A collection made, renamed, recoloured or deleted; a clip
            // pinned. The collections are read again only when one changed:
            // the retention clean-up tells of its deletions every quarter
            // second.
            connect(context->container(), &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
                if (changes.touches(SmartCollection::schema().name))
                    readCollections();
                refresh();
            });
        }
    }
    if (m_snippets)
        connect(m_snippets, &HistorySnippets::countChanged, this, &SidebarViewModel::updateLibrary);
    if (m_pasteStack)
        connect(m_pasteStack, &PasteStackViewModel::countChanged, this, &SidebarViewModel::updateLibrary);
    // The card follows a pause switched elsewhere (the tray menu) too.
    connect(&m_settings, &AppSettings::monitoringPausedChanged, this, &SidebarViewModel::readPaused);
    // The stored value is written after the signal: read it a turn later.
    connect(&m_settings, &AppSettings::maxItemsChanged, this, &SidebarViewModel::updateCapacity, Qt::QueuedConnection);
    connect(&m_settings, &AppSettings::retentionDaysChanged, this, &SidebarViewModel::updateCapacity,
            Qt::QueuedConnection);
    readCollections();
    refresh();
}

void SidebarViewModel::readCollections()
{
    m_collectionRecords.clear();
    ModelContext *context = m_history ? m_history->modelContext() : nullptr;
    if (!context)
        return;
    try {
        FetchDescriptor<SmartCollection> oldestFirst;
        oldestFirst.sortBy = {{SmartCollection::Fields::createdAt, SortDescriptor::Forward}};
        m_collectionRecords = context->fetch(oldestFirst);
    } catch (const StoreError &) {
        // No collection rows while the store cannot be read.
    }
}

void SidebarViewModel::refresh()
{
    updateLibrary();
    updateKinds();
    updateCollections();
    updateCapacity();
}

bool SidebarViewModel::isSelected(const SidebarRow &row) const
{
    if (!m_history)
        return row.selectionCase == SidebarSelection::Case::all;
    const MainWindowViewModel &h = *m_history;
    if (row.selectionCase != h.sidebarSelection().selectionCase)
        return false;
    if (row.selectionCase == SidebarSelection::Case::type)
        return row.payload == h.sidebarKind();
    if (row.selectionCase == SidebarSelection::Case::collection)
        return row.payload == h.sidebarCollectionId();
    return true;
}

void SidebarViewModel::updateLibrary()
{
    const int stack = m_pasteStack ? m_pasteStack->count() : 0;
    const bool counted = m_history && m_history->countsKnown();
    QList<SidebarRow> rows{
        {SidebarSelection::Case::all, {}, QStringLiteral("All history"), SymbolName("tray"), {},
         counted ? m_history->allCount() : SidebarRow::notCounted, {}, false},
        {SidebarSelection::Case::pinned, {}, QStringLiteral("Pinned"), SymbolName("pin"), {},
         counted ? m_history->pinnedCount() : SidebarRow::notCounted, {}, false},
        {SidebarSelection::Case::snippets, {}, QStringLiteral("Snippets"), SymbolName("curlybraces"), {},
         m_snippets ? m_snippets->count() : 0, {}, false},
        {SidebarSelection::Case::pasteStack, {}, QStringLiteral("Paste stack"),
         SymbolName("square.stack.3d.up"), {}, stack, stack > 0 ? QStringLiteral("Active") : QString(), false},
    };
    for (SidebarRow &row : rows)
        row.selected = isSelected(row);
    m_library.setRows(rows);
}

void SidebarViewModel::updateKinds()
{
    QList<SidebarRow> rows;
    for (const KindRow &k : kKindRows) {
        SidebarRow row{SidebarSelection::Case::type, QBContentKind(k.kind).rawValue(),
                       QString::fromUtf16(k.title), QBContentKind(k.kind).symbol(), {},
                       m_history && m_history->countsKnown() ? m_history->kindCountOf(k.kind)
                                                             : SidebarRow::notCounted,
                       {}, false};
        row.selected = isSelected(row);
        rows.append(row);
    }
    m_kinds.setRows(rows);
}

void SidebarViewModel::updateCollections()
{
    // Kept up to date clip by clip by the history view model.
    const QList<int> counts = m_history ? m_history->collectionCounts(m_collectionRecords)
                                        : QList<int>(m_collectionRecords.size(), 0);
    QList<SidebarRow> rows;
    for (qsizetype k = 0; k < m_collectionRecords.size(); ++k) {
        const SmartCollection &collection = *m_collectionRecords[k];
        SidebarRow row{SidebarSelection::Case::collection,
                       collection.id().toString(QUuid::WithoutBraces),
                       collection.name(),
                       {},
                       collection.colorHex(),
                       m_history && m_history->countsKnown() ? counts[k] : SidebarRow::notCounted,
                       {},
                       false};
        row.selected = isSelected(row);
        rows.append(row);
    }
    m_collections.setRows(rows);
}

void SidebarViewModel::updateCapacity()
{
    // Read as stored, as the trim reads them: absent is 0.
    const UserDefaults &defaults = UserDefaults::standard();
    const qint64 limit = defaults.integer(QStringLiteral("maxItems")).value_or(0);
    const qint64 retention = defaults.integer(QStringLiteral("retentionDays")).value_or(0);
    // Until the history is counted its size is not known: no false 0.
    const bool counted = !m_history || m_history->countsKnown();
    const qint64 clips = m_history && counted ? m_history->allCount() : 0;
    const QString text = counted ? capacityText(retention, clips, limit) : retentionText(retention);
    const double fraction = usageFraction(clips, limit);
    if (text == m_capacityText && fraction == m_usageFraction)
        return;
    m_capacityText = text;
    m_usageFraction = fraction;
    Q_EMIT capacityChanged();
}

void SidebarViewModel::select(HistoryStates::SidebarRowCase rowCase, const QString &payload)
{
    if (m_history)
        m_history->selectSidebar(rowCase, payload);
}

void SidebarViewModel::togglePause()
{
    m_paused = !m_paused;
    Q_EMIT pausedChanged();
    m_settings.setMonitoringPaused(m_paused);
}

void SidebarViewModel::readPaused()
{
    const bool paused = m_settings.monitoringPaused();
    if (paused == m_paused)
        return;
    m_paused = paused;
    Q_EMIT pausedChanged();
}

QString SidebarViewModel::statusText() const
{
    return m_paused ? QStringLiteral("Paused") : QStringLiteral("Recording");
}

QString SidebarViewModel::pauseSymbol() const
{
    return m_paused ? SymbolName("play.fill") : SymbolName("pause.fill");
}

QString SidebarViewModel::pauseTooltip() const
{
    return m_paused ? QStringLiteral("Resume recording") : QStringLiteral("Pause recording");
}

QString SidebarViewModel::retentionText(qint64 retentionDays)
{
    if (retentionDays == -1)
        return QStringLiteral("Forever");
    const qint64 days = retentionDays < 1 ? 30 : retentionDays;
    return QString::number(days) + (days == 1 ? QStringLiteral(" day") : QStringLiteral(" days"));
}

QString SidebarViewModel::capacityText(qint64 retentionDays, qint64 clips, qint64 limit, const QLocale &locale)
{
    const QString head = retentionText(retentionDays) + QStringLiteral(" · ") + locale.toString(clips);
    // Without a limit there is nothing to be "of".
    if (limit < 1)
        return head + QStringLiteral(" items");
    return head + QStringLiteral(" of ") + locale.toString(limit) + QStringLiteral(" items");
}

double SidebarViewModel::usageFraction(qint64 clips, qint64 limit)
{
    if (limit < 1 || clips <= 0)
        return 0;
    return std::min(double(clips) / double(limit), 1.0);
}
