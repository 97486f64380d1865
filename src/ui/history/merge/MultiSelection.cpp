#include "MultiSelection.h"

#include "HistoryPageModel.h"
#include "MainWindowViewModel.h"
#include "ui/clips/MergeText.h"
#include "ui/clips/PasteHelper.h"
#include "platform/Pasteboard.h"

#include <QSet>

#include <algorithm>

namespace {

QString idText(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }

} // namespace

MultiSelection::MultiSelection(const Services &services, QObject *parent)
    : QObject(parent), m_history(services.history), m_page(services.page), m_shownClips(services.shownClips)
{
    Q_ASSERT(services.history && services.page);
    connect(m_history, &MainWindowViewModel::listChanged, this, &MultiSelection::tickedCountTextChanged);
    connect(m_page, &HistoryPageModel::countChanged, this, &MultiSelection::tickedCountTextChanged);
    // The panel follows the ticks, the filtered list and the clips themselves.
    connect(m_history, &MainWindowViewModel::listChanged, this, &MultiSelection::updateMergeSelection);
    connect(this, &MultiSelection::selectedForMergeChanged, this, &MultiSelection::updateMergeSelection);
    connect(this, &MultiSelection::multiSelectModeChanged, this, &MultiSelection::updateMergeSelection);
}

void MultiSelection::setMultiSelectMode(bool on)
{
    if (on == m_multiSelectMode)
        return;
    m_multiSelectMode = on;
    Q_EMIT multiSelectModeChanged();
}

void MultiSelection::setSelectedForMerge(const QStringList &ids)
{
    if (ids == m_selectedForMerge)
        return;
    m_selectedForMerge = ids;
    if (m_page)
        m_page->setTicked(QSet<QString>(ids.cbegin(), ids.cend()));
    Q_EMIT selectedForMergeChanged();
    Q_EMIT tickedCountTextChanged();
}

QString MultiSelection::tickedCountText() const
{
    const qsizetype listed = m_history ? m_history->items()->count() : 0;
    return QStringLiteral("%1 of %2").arg(m_selectedForMerge.size()).arg(listed);
}

bool MultiSelection::allShownTicked() const
{
    // Nothing ticked: no shown clip needs reading to tell.
    if (m_selectedForMerge.isEmpty())
        return false;
    const QList<ClipboardItemPtr> shown = m_shownClips();
    if (shown.isEmpty())
        return false;
    const QSet<QString> ticked(m_selectedForMerge.cbegin(), m_selectedForMerge.cend());
    return std::all_of(shown.cbegin(), shown.cend(),
                       [&ticked](const ClipboardItemPtr &item) { return ticked.contains(idText(item->id())); });
}

void MultiSelection::toggleMultiSelect()
{
    if (!m_history)
        return;
    if (m_multiSelectMode) {
        exitMultiSelect();
        return;
    }
    const SidebarSelection::Case c = m_history->sidebarSelection().selectionCase;
    if (c == SidebarSelection::Case::snippets || c == SidebarSelection::Case::pasteStack)
        m_history->setSidebarSelection(SidebarSelection::all());
    setMultiSelectMode(true);
    if (const ClipboardItemPtr selected = m_history->selectedItem())
        setSelectedForMerge({idText(selected->id())});
}

void MultiSelection::exitMultiSelect()
{
    setMultiSelectMode(false);
    setSelectedForMerge({});
    setMergeError({});
}

void MultiSelection::toggleMergeSelection(const QString &clipId, bool shift)
{
    const QUuid id = QUuid::fromString(clipId);
    if (id.isNull())
        return;
    const QString key = idText(id);
    QStringList ticked = m_selectedForMerge;
    const QList<ClipboardItemPtr> visible = m_shownClips();
    const auto positionOf = [&](const QUuid &wanted) -> qsizetype {
        for (qsizetype i = 0; i < visible.size(); ++i)
            if (visible[i]->id() == wanted)
                return i;
        return -1;
    };
    const qsizetype from = shift && !m_lastMergeTap.isNull() ? positionOf(m_lastMergeTap) : -1;
    const qsizetype to = from >= 0 ? positionOf(id) : -1;
    if (to >= 0) {
        // A range only adds.
        for (qsizetype i = std::min(from, to); i <= std::max(from, to); ++i) {
            const QString each = idText(visible[i]->id());
            if (!ticked.contains(each))
                ticked.append(each);
        }
    } else if (ticked.contains(key)) {
        ticked.removeAll(key);
    } else {
        ticked.append(key);
    }
    m_lastMergeTap = id;
    setSelectedForMerge(ticked);
}

void MultiSelection::toggleSelectAll()
{
    if (allShownTicked()) {
        setSelectedForMerge({});
        return;
    }
    QStringList ids;
    for (const ClipboardItemPtr &item : m_shownClips())
        ids.append(idText(item->id()));
    setSelectedForMerge(ids);
}

QList<ClipboardItemPtr> MultiSelection::mergeSelectionItems() const
{
    if (!m_history || m_selectedForMerge.isEmpty())
        return {};
    // In the list's order, as the filters and the search list them (not
    // narrowed by the sidebar row); only the ticked clips are read.
    QList<QUuid> ticked;
    for (const QString &id : m_selectedForMerge)
        ticked.append(QUuid::fromString(id));
    return m_history->filteredAmong(ticked);
}

void MultiSelection::updateMergeSelection()
{
    m_mergeSelection.setClips(m_multiSelectMode ? mergeSelectionItems() : QList<ClipboardItemPtr>());
}

void MultiSelection::setMergeError(const QString &error)
{
    if (error == m_mergeError)
        return;
    m_mergeError = error;
    Q_EMIT mergeErrorChanged();
}

void MultiSelection::mergeSelected()
{
    if (!m_history)
        return;
    QList<QUuid> ids;
    for (const ClipboardItemPtr &item : mergeSelectionItems())
        ids.append(item->id());
    if (!m_history->clipActions()->mergeItems(ids)) {
        setMergeError(m_history->errorMessage());
        return;
    }
    exitMultiSelect();
}

void MultiSelection::copySelected()
{
    if (!m_history)
        return;
    const QString text = MergeText::joined(mergeSelectionItems());
    if (!PasteHelper::writeOwn(m_history->clipboardMonitor(), {{PasteboardType::string, text.toUtf8()}})) {
        setMergeError(QStringLiteral("Failed to copy items: the clipboard did not take them"));
        return;
    }
    setMergeError({});
}

void MultiSelection::deleteSelected()
{
    if (!m_history)
        return;
    if (!m_history->clipActions()->deleteItems(mergeSelectionItems())) {
        setMergeError(m_history->errorMessage());
        return;
    }
    exitMultiSelect();
}
