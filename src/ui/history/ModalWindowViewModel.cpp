#include "ModalWindowViewModel.h"

#include "AppSettings.h"
#include "Dates.h"
#include "ClipDrag.h"
#include "Diagnostics.h"
#include "MainWindowViewModel.h"
#include "MergeText.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "PasteHelper.h"
#include "PasteStackViewModel.h"
#include "Pasteboard.h"
#include "RuleEffects.h"
#include "ShortcutKeys.h"
#include "SmartCollection.h"
#include "Snippet.h"
#include "SoundPlayer.h"
#include "StoreError.h"

namespace {

constexpr Qt::KeyboardModifiers kCommandKeys = Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

QString kindTitle(QBContentKind kind)
{
    switch (QBContentKind::Value(kind)) {
    case QBContentKind::text: return QStringLiteral("Text");
    case QBContentKind::link: return QStringLiteral("Links");
    case QBContentKind::image: return QStringLiteral("Images");
    case QBContentKind::code: return QStringLiteral("Code");
    case QBContentKind::file: return QStringLiteral("Files");
    case QBContentKind::color: return QStringLiteral("Colors");
    }
    return QStringLiteral("Text");
}

// Stores a new value and reports the change.
template <typename T>
void assignAndNotify(ModalWindowViewModel *model, T &slot, const T &value, void (ModalWindowViewModel::*changed)())
{
    if (slot == value)
        return;
    slot = value;
    Q_EMIT(model->*changed)();
}

// The sort menu: entry, order and direction.
struct SortEntry {
    const char *title;
    SortOption option;
    bool ascending;
};
constexpr SortEntry kSortEntries[] = {
    {"Newest first", SortOption::copyTime, false},     {"Oldest first", SortOption::copyTime, true},
    {"Most copied", SortOption::numberOfCopies, false}, {"Largest first", SortOption::size, false},
    {"Group by type", SortOption::type, false},         {"Group by app", SortOption::app, false},
};

QString idText(const QUuid &id) { return id.toString(QUuid::WithoutBraces); }

bool isEditable(ClipboardType type)
{
    return type == ClipboardType::plainText || type == ClipboardType::richText || type == ClipboardType::color
           || type == ClipboardType::link;
}

} // namespace

ModalWindowViewModel::ModalWindowViewModel(const Services &services, QObject *parent)
    : QObject(parent),
      m_history(services.history),
      m_pasteStack(services.pasteStack),
      m_settings(services.settings ? *services.settings : AppSettings::shared()),
      m_close(services.close),
      m_openSettings(services.openSettings),
      m_openSettingsPage(services.openSettingsPage),
      m_page(services.history->items(), loadBatchSize)
{
    Q_ASSERT(services.history);
    MainWindowViewModel *h = m_history;
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(defaultReleaseDelayMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, [this] {
        if (!m_history)
            return;
        m_history->releaseLoadedHistory();
        // The panes follow what is loaded now: a view made meanwhile (a theme
        // change rebuilds it) reads them, and must hear when they change back.
        derivedChanged();
    });
    connect(h, &MainWindowViewModel::listChanged, this, &ModalWindowViewModel::listChanged);
    connect(h, &MainWindowViewModel::sidebarSelectionChanged, this, &ModalWindowViewModel::sidebarChanged);
    connect(h, &MainWindowViewModel::selectedItemChanged, this, &ModalWindowViewModel::selectionChanged);
    for (auto signal : {&MainWindowViewModel::countsChanged, &MainWindowViewModel::isLoadingChanged,
                        &MainWindowViewModel::dateRangeChanged, &MainWindowViewModel::searchQueryChanged})
        connect(h, signal, this, &ModalWindowViewModel::derivedChanged);
    for (auto signal : {&MainWindowViewModel::countsChanged, &MainWindowViewModel::listChanged})
        connect(h, signal, this, [this] { m_dayCounterStale = true; });
    for (auto signal : {&MainWindowViewModel::sortOptionChanged, &MainWindowViewModel::sortAscendingChanged})
        connect(h, signal, this, &ModalWindowViewModel::sortLabelChanged);
    connect(h, &MainWindowViewModel::dateRangeChanged, this, &ModalWindowViewModel::dateLabelChanged);
    connect(&m_page, &HistoryPageModel::countChanged, this, &ModalWindowViewModel::tickedCountTextChanged);
    // The panel follows the ticks, the filtered list and the clips themselves.
    connect(h, &MainWindowViewModel::listChanged, this, &ModalWindowViewModel::updateMergeSelection);
    connect(this, &ModalWindowViewModel::selectedForMergeChanged, this, &ModalWindowViewModel::updateMergeSelection);
    connect(this, &ModalWindowViewModel::multiSelectModeChanged, this, &ModalWindowViewModel::updateMergeSelection);
    for (auto signal : {&AppSettings::shortcutDisplayStringChanged, &AppSettings::sequentialCopyDisplayStringChanged,
                        &AppSettings::sequentialPasteDisplayStringChanged})
        connect(&m_settings, signal, this, &ModalWindowViewModel::shortcutKeysChanged);
    if (ModelContext *context = h->modelContext(); context && context->container()) {
        // Snippets counted anew, and a renamed or deleted collection retitled.
        connect(context->container(), &ModelContainer::didSave, this, [this] {
            updateSnippetCount();
            updateListTitle();
        });
    }
    m_sidebar = new SidebarViewModel(this, m_settings, this);
    DateRangePickerModel::Services picker;
    picker.itemCount = [this](const QDate &from, const QDate &to) { return countItems(from, to); };
    picker.write = [this](const QDate &start, const QDate &end) {
        if (m_history) {
            m_history->setDateRangeStart(start);
            m_history->setDateRangeEnd(end);
        }
    };
    picker.dismiss = [this] { setShowDatePicker(false); };
    m_datePicker = new DateRangePickerModel(picker, this);
    connect(h, &MainWindowViewModel::countsChanged, this, [this] {
        if (m_showDatePicker)
            m_datePicker->refreshCounts();
    });
    m_editSheet = new EditItemSheetModel(this);
    m_editSheet->setSaver([this](const QString &text) -> QString {
        const ClipboardItemPtr item =
            m_history && !m_editingItemId.isEmpty() ? m_history->item(QUuid::fromString(m_editingItemId)) : nullptr;
        if (!item)
            return QStringLiteral("Failed to edit item: the item is no longer in the history");
        return m_history->editItem(item, text) ? QString() : m_history->errorMessage();
    });
    connect(m_editSheet, &EditItemSheetModel::closed, this, [this] { setEditingItemId({}); });
    m_collectionEditor = new CollectionEditorModel(h->modelContext(), this);
    connect(m_collectionEditor, &CollectionEditorModel::closed, this, [this] { setShowCollectionEditor(false); });
    connect(m_collectionEditor, &CollectionEditorModel::aboutToDelete, this,
            &ModalWindowViewModel::collectionEditorDeleted);
    // The editor's count follows the history as it is reloaded.
    connect(h, &MainWindowViewModel::countsChanged, this, [this] {
        if (m_showCollectionEditor && m_history)
            m_collectionEditor->setClips(m_history->allItems());
    });
    m_panes = new HistoryPanes(this);
    m_lastMainPane = mainPane();
    m_lastRightPane = rightPane();
    m_lastItemShortcutsEnabled = itemShortcutsEnabled();
    updateListTitle();
}

ModalWindowViewModel::~ModalWindowViewModel() = default;

void ModalWindowViewModel::appeared()
{
    m_appeared = true;
    m_releaseTimer.stop();
    if (m_history)
        m_history->setup();
    updateSnippetCount();
    updateListTitle();
    derivedChanged();
    // "Today" may have become another day while the window was hidden.
    Q_EMIT dateLabelChanged();
    // Typing goes straight into the search field, also when it had the focus
    // before the window was hidden.
    m_searchFocused = true;
    Q_EMIT searchFocusedChanged();
}

void ModalWindowViewModel::disappeared()
{
    if (m_appeared)
        m_releaseTimer.start();
}

// ---- keys ----

int ModalWindowViewModel::quickPasteSlot(int key, int modifiers, quint32 nativeScanCode)
{
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    if (mods != (Qt::ControlModifier | Qt::ShiftModifier))
        return -1;
    if (key >= Qt::Key_1 && key <= Qt::Key_9)
        return key - Qt::Key_1;
    static constexpr int shifted[] = {Qt::Key_Exclam,     Qt::Key_At,        Qt::Key_NumberSign,
                                      Qt::Key_Dollar,     Qt::Key_Percent,   Qt::Key_AsciiCircum,
                                      Qt::Key_Ampersand,  Qt::Key_Asterisk,  Qt::Key_ParenLeft};
    for (int i = 0; i < 9; ++i)
        if (key == shifted[i])
            return i;
    // X key codes 10 to 18 are the digit row 1 to 9 whatever the layout.
    if (nativeScanCode >= 10 && nativeScanCode <= 18)
        return int(nativeScanCode) - 10;
    return -1;
}

QString ModalWindowViewModel::snippetInSlot(int slot) const
{
    ModelContext *context = m_history ? m_history->modelContext() : nullptr;
    if (!context || slot < 0 || slot > 8)
        return {};
    FetchDescriptor<Snippet> inSlot;
    inSlot.predicate = Snippet::Fields::shortcutIndex == qint64(slot);
    inSlot.sortBy = {{Snippet::Fields::updatedAt, SortDescriptor::Reverse}};
    inSlot.fetchLimit = 1;
    try {
        const QList<SnippetPtr> found = context->fetch(inSlot);
        return found.isEmpty() ? QString() : found.first()->id().toString(QUuid::WithoutBraces);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to read snippets: ") + e.description());
        return {};
    }
}

bool ModalWindowViewModel::handleKey(int key, int modifiers, quint32 nativeScanCode)
{
    if (sheetOpen() || !m_history)
        return false;
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    const bool command = mods == Qt::ControlModifier;
    if (isSnippets()) {
        if (const int slot = quickPasteSlot(key, modifiers, nativeScanCode); slot >= 0) {
            // A slot that no snippet holds does nothing.
            if (const QString id = snippetInSlot(slot); !id.isEmpty())
                pasteSnippet(id);
            return true;
        }
        // The pane's Copy button, by the key it shows.
        if (key == Qt::Key_C && command) {
            if (m_selectedSnippetId.isEmpty())
                return false;
            copySnippet(m_selectedSnippetId);
            return true;
        }
    }
    // Text selected in Quick Look is copied by the usual key.
    if (m_showQuickLook && command && key == Qt::Key_C && m_quickLook.lines()->hasSelection()) {
        m_quickLook.lines()->copySelection();
        return true;
    }
    const bool shiftCommand = mods == (Qt::ControlModifier | Qt::ShiftModifier);
    const ClipboardItemPtr selected = m_history->selectedItem();
    switch (key) {
    case Qt::Key_Down:
    case Qt::Key_Up:
        if (mods & kCommandKeys)
            return false;
        moveSelection(key == Qt::Key_Down ? 1 : -1);
        return true;
    case Qt::Key_Return:
        if (isSnippets()) {
            if (!m_selectedSnippetId.isEmpty())
                pasteSnippet(m_selectedSnippetId);
        } else if (!m_multiSelectMode && selected) {
            if (mods & Qt::ShiftModifier)
                pastePlain(selected);
            else
                paste(selected);
        }
        return true;
    case Qt::Key_Space:
        if ((mods & kCommandKeys) || m_searchFocused || !selected || isSnippets())
            return false;
        setShowQuickLook(!m_showQuickLook);
        return true;
    case Qt::Key_Escape:
        if (m_showQuickLook)
            setShowQuickLook(false);
        else if (m_multiSelectMode)
            exitMultiSelect();
        else
            close();
        return true;
    case Qt::Key_1: case Qt::Key_2: case Qt::Key_3:
    case Qt::Key_4: case Qt::Key_5: case Qt::Key_6:
    case Qt::Key_7: case Qt::Key_8: case Qt::Key_9:
        if (!command || mainPane() != QLatin1String("columns") || key - Qt::Key_1 >= m_page.count())
            return false;
        pasteAt(key - Qt::Key_1);
        return true;
    case Qt::Key_F:
        if (!command)
            return false;
        m_searchFocused = true;
        Q_EMIT searchFocusedChanged();
        return true;
    case Qt::Key_Comma:
        if (!command)
            return false;
        openSettings();
        return true;
    default:
        break;
    }
    // In multi-selection the merge panel's hinted keys act on the ticked
    // clips, while the panel lists any (as its buttons do).
    if (m_multiSelectMode && !isSnippets() && command && (key == Qt::Key_C || key == Qt::Key_Backspace)
        && m_mergeSelection.count() > 0) {
        if (key == Qt::Key_C)
            copySelected();
        else
            deleteSelected();
        return true;
    }
    // The item shortcuts exist only while they apply.
    if (!itemShortcutsEnabled())
        return false;
    if (key == Qt::Key_C && command)
        copySelectedItem();
    else if (key == Qt::Key_C && shiftCommand)
        copySelectedItemAsPlainText();
    else if (key == Qt::Key_E && command)
        editSelectedItem();
    else if (key == Qt::Key_P && command)
        togglePinOfSelectedItem();
    else if (key == Qt::Key_Backspace && command)
        deleteSelectedItem();
    else
        return false;
    return true;
}

bool ModalWindowViewModel::takesKeyFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty) const
{
    if (sheetOpen())
        return false;
    const auto mods = Qt::KeyboardModifiers(modifiers) & ~Qt::KeypadModifier;
    // The field has one line: the arrows move the list's selection.
    if ((key == Qt::Key_Up || key == Qt::Key_Down) && !(mods & kCommandKeys))
        return true;
    if (mods == Qt::ControlModifier
        && (key == Qt::Key_F || key == Qt::Key_Comma || (key >= Qt::Key_1 && key <= Qt::Key_9)))
        return true;
    if (isSnippets() && mods == Qt::ControlModifier && key == Qt::Key_C)
        return !hasSelectedText && !m_selectedSnippetId.isEmpty();
    if (m_multiSelectMode && !isSnippets() && mods == Qt::ControlModifier && m_mergeSelection.count() > 0) {
        if (key == Qt::Key_C)
            return !hasSelectedText;
        if (key == Qt::Key_Backspace)
            return isEmpty;
    }
    if (!itemShortcutsEnabled())
        return false;
    if (mods == Qt::ControlModifier) {
        switch (key) {
        case Qt::Key_C: return !hasSelectedText;   // else the field copies its selection
        case Qt::Key_Backspace: return isEmpty;    // else the field deletes a word
        case Qt::Key_E:
        case Qt::Key_P: return true;
        default: return false;
        }
    }
    return mods == (Qt::ControlModifier | Qt::ShiftModifier) && key == Qt::Key_C;
}

void ModalWindowViewModel::pasteSelectedFromSearch(int modifiers)
{
    if (!m_history)
        return;
    if (isSnippets()) {
        if (!m_selectedSnippetId.isEmpty())
            pasteSnippet(m_selectedSnippetId);
        return;
    }
    if (m_multiSelectMode)
        return;
    // Shift+Return: as plain text, as from the list.
    if (const ClipboardItemPtr selected = m_history->selectedItem()) {
        if (Qt::KeyboardModifiers(modifiers) & Qt::ShiftModifier)
            pastePlain(selected);
        else
            paste(selected);
    }
}

// ---- navigation and paging ----

QList<ClipboardItemPtr> ModalWindowViewModel::visibleClips() const
{
    if (!m_history)
        return {};
    return m_history->displayItems().mid(0, displayedCount());
}

void ModalWindowViewModel::moveSelection(int direction)
{
    if (!m_history || isSnippets())
        return;
    QList<ClipboardItemPtr> visible = visibleClips();
    if (visible.isEmpty())
        return;
    const ClipboardItemPtr selected = m_history->selectedItem();
    qsizetype at = -1;
    if (selected) {
        for (qsizetype i = 0; i < visible.size() && at < 0; ++i)
            if (visible[i]->id() == selected->id())
                at = i;
    }
    if (at < 0) {
        m_history->setSelectedItem(direction >= 1 ? visible.first() : visible.last());
        return;
    }
    qsizetype next = at + direction;
    if (next >= visible.size() - 3) {
        loadMore();
        visible = visibleClips();
    }
    next = std::clamp<qsizetype>(next, 0, visible.size() - 1);
    m_history->setSelectedItem(visible[next]);
}

void ModalWindowViewModel::loadMore()
{
    if (!m_history)
        return;
    const int total = int(m_history->displayItems().size());
    if (displayedCount() < total)
        setDisplayedCount(qMin(total, displayedCount() + loadBatchSize));
}

bool ModalWindowViewModel::canLoadMore() const
{
    return m_history && displayedCount() < m_history->displayItems().size();
}

void ModalWindowViewModel::setDisplayedCount(int count)
{
    if (count == m_page.limit())
        return;
    m_page.setLimit(count);
    Q_EMIT displayedCountChanged();
    Q_EMIT canLoadMoreChanged();
}

void ModalWindowViewModel::selectSidebar(const QString &caseName, const QString &payload)
{
    if (m_history)
        m_history->selectSidebar(caseName, payload);
}

// ---- reactions to the history ----

void ModalWindowViewModel::listChanged()
{
    // A new count of filtered clips (a search, a filter, a reload that adds
    // or removes clips) starts the paging again.
    const qsizetype filtered = m_history->filteredItems().size();
    if (filtered != m_filteredCount) {
        m_filteredCount = filtered;
        setDisplayedCount(loadBatchSize);
    }
    Q_EMIT canLoadMoreChanged();
    Q_EMIT tickedCountTextChanged();
    derivedChanged();
}

void ModalWindowViewModel::sidebarChanged()
{
    setDisplayedCount(loadBatchSize);
    updateListTitle();
    derivedChanged();
}

void ModalWindowViewModel::selectionChanged()
{
    const ClipboardItemPtr selected = m_history->selectedItem();
    const QUuid id = selected ? selected->id() : QUuid();
    if (id != m_selectedID) {
        m_selectedID = id;
        setShowQuickLook(false);
    }
    derivedChanged();
}

void ModalWindowViewModel::derivedChanged()
{
    if (const QString pane = mainPane(); pane != m_lastMainPane) {
        m_lastMainPane = pane;
        Q_EMIT mainPaneChanged();
    }
    if (const QString pane = rightPane(); pane != m_lastRightPane) {
        m_lastRightPane = pane;
        Q_EMIT rightPaneChanged();
    }
    if (const bool enabled = itemShortcutsEnabled(); enabled != m_lastItemShortcutsEnabled) {
        m_lastItemShortcutsEnabled = enabled;
        Q_EMIT itemShortcutsEnabledChanged();
    }
}

void ModalWindowViewModel::updateListTitle()
{
    QString title;
    const SidebarSelection selection = m_history ? m_history->sidebarSelection() : SidebarSelection::all();
    switch (selection.selectionCase) {
    case SidebarSelection::Case::all: title = QStringLiteral("All history"); break;
    case SidebarSelection::Case::pinned: title = QStringLiteral("Pinned"); break;
    case SidebarSelection::Case::snippets: title = QStringLiteral("Snippets"); break;
    case SidebarSelection::Case::pasteStack: title = QStringLiteral("Paste stack"); break;
    case SidebarSelection::Case::type: title = kindTitle(selection.kind); break;
    case SidebarSelection::Case::collection: {
        title = QStringLiteral("Collection");
        if (ModelContext *context = m_history->modelContext()) {
            try {
                if (const SmartCollectionPtr collection = context->find<SmartCollection>(selection.collectionID))
                    title = collection->name();
            } catch (const StoreError &) {
                // Titled like a collection that no longer exists.
            }
        }
        break;
    }
    }
    if (title != m_listTitle) {
        m_listTitle = title;
        Q_EMIT listTitleChanged();
    }
}

void ModalWindowViewModel::updateSnippetCount()
{
    ModelContext *context = m_history ? m_history->modelContext() : nullptr;
    if (!context)
        return;
    int count = m_snippetCount;
    try {
        count = int(context->fetchCount<Snippet>());
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to count snippets: ") + e.description());
    }
    if (count != m_snippetCount) {
        m_snippetCount = count;
        Q_EMIT snippetCountChanged();
    }
}

// ---- paste ----

void ModalWindowViewModel::paste(const QString &clipId)
{
    if (m_history)
        paste(m_history->item(QUuid::fromString(clipId)));
}

void ModalWindowViewModel::pastePlain(const QString &clipId)
{
    if (m_history)
        pastePlain(m_history->item(QUuid::fromString(clipId)));
}

void ModalWindowViewModel::paste(const ClipboardItemPtr &item)
{
    if (!item || !m_history)
        return;
    // Out of the way first: the shell gives the focus back to the paste target.
    close();
    PasteHelper::paste(item, m_history->clipboardMonitor());
}

void ModalWindowViewModel::pastePlain(const ClipboardItemPtr &item)
{
    if (!item || !m_history)
        return;
    close();
    if (ClipboardItemActions::canCopyUnformatted(*item))
        ClipboardItemActions::copyUnformattedAndPaste(item, m_history->clipboardMonitor());
    else
        PasteHelper::paste(item, m_history->clipboardMonitor());
}

bool ModalWindowViewModel::pasteAt(int position)
{
    if (!m_history || position < 0 || position >= m_page.count())
        return false;
    const QList<ClipboardItemPtr> visible = visibleClips();
    if (position >= visible.size())
        return false;
    PasteHelper::paste(visible[position], m_history->clipboardMonitor());
    return true;
}

bool ModalWindowViewModel::dragOut(QQuickItem *row, const QString &clipId)
{
    const QUuid id = QUuid::fromString(clipId);
    const ClipboardItemPtr item = m_history && !id.isNull() ? m_history->item(id) : nullptr;
    return item && ClipDrag::start(row, *item);
}

void ModalWindowViewModel::pasteSnippet(const QString &snippetId) { writeSnippet(snippetId, true); }

void ModalWindowViewModel::copySnippet(const QString &snippetId) { writeSnippet(snippetId, false); }

void ModalWindowViewModel::writeSnippet(const QString &snippetId, bool paste)
{
    ModelContext *context = m_history ? m_history->modelContext() : nullptr;
    const QUuid id = QUuid::fromString(snippetId);
    if (!context || id.isNull())
        return;
    SnippetPtr snippet;
    try {
        snippet = context->find<Snippet>(id);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("❌ Failed to read snippet: ") + e.description());
    }
    if (!snippet)
        return;
    // Filled in before the write, so "{{clipboard}}" is what was there before.
    const QString text = snippet->processedContent();
    const bool written =
        PasteHelper::writeOwn(m_history->clipboardMonitor(), {{PasteboardType::string, text.toUtf8()}});
    if (!paste)
        return;
    close();
    // A keystroke after a failed write would paste whatever was there.
    if (written)
        PasteHelper::simulatePaste();
    else
        SoundPlayer::shared().beep();
}

// ---- item shortcuts ----

void ModalWindowViewModel::copySelectedItem()
{
    if (const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr)
        m_history->copyToClipboard(item);
}

void ModalWindowViewModel::copySelectedItemAsPlainText()
{
    if (const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr)
        ClipboardItemActions::copyAsPlainText(*item);
}

void ModalWindowViewModel::editSelectedItem()
{
    const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr;
    if (item && isEditable(item->clipboardType()))
        setEditingItemId(item->id().toString(QUuid::WithoutBraces));
}

void ModalWindowViewModel::togglePinOfSelectedItem()
{
    if (const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr)
        m_history->togglePin(item);
}

void ModalWindowViewModel::deleteSelectedItem()
{
    const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr;
    // A pinned clip is left alone, without a word.
    if (item && !item->isPinned())
        m_history->deleteItem(item);
}

// ---- list header and toolbar ----

void ModalWindowViewModel::chooseSort(const QString &entry)
{
    if (!m_history)
        return;
    for (const SortEntry &e : kSortEntries) {
        if (entry == QLatin1String(e.title)) {
            m_history->setSortOption(e.option);
            m_history->setSortAscending(e.ascending);
            return;
        }
    }
}

QString ModalWindowViewModel::sortLabel() const
{
    if (!m_history)
        return {};
    switch (m_history->sortOption()) {
    case SortOption::copyTime:
        return m_history->sortAscending() ? QStringLiteral("Oldest first") : QStringLiteral("Newest first");
    case SortOption::numberOfCopies: return QStringLiteral("Most copied");
    case SortOption::size: return QStringLiteral("Largest first");
    case SortOption::type: return QStringLiteral("By type");
    case SortOption::app: return QStringLiteral("By app");
    }
    return {};
}

QString ModalWindowViewModel::dateLabel() const
{
    if (!m_history)
        return {};
    return HistoryDates::filterLabel(m_history->dateRangeStart(), m_history->dateRangeEnd(), Clock::now().date());
}

int ModalWindowViewModel::countItems(const QDate &from, const QDate &to)
{
    if (!m_history)
        return 0;
    if (m_dayCounterStale) {
        m_dayCounter.setItems(m_history->allItems());
        m_dayCounterStale = false;
    }
    return m_dayCounter.count(from, to);
}

void ModalWindowViewModel::toggleMultiSelect()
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

QString ModalWindowViewModel::tickedCountText() const
{
    const qsizetype listed = m_history ? m_history->displayItems().size() : 0;
    return QStringLiteral("%1 of %2").arg(m_selectedForMerge.size()).arg(listed);
}

bool ModalWindowViewModel::allShownTicked() const
{
    const QList<ClipboardItemPtr> shown = visibleClips();
    if (shown.isEmpty())
        return false;
    const QSet<QString> ticked(m_selectedForMerge.cbegin(), m_selectedForMerge.cend());
    return std::all_of(shown.cbegin(), shown.cend(),
                       [&ticked](const ClipboardItemPtr &item) { return ticked.contains(idText(item->id())); });
}

void ModalWindowViewModel::toggleSelectAll()
{
    if (allShownTicked()) {
        setSelectedForMerge({});
        return;
    }
    QStringList ids;
    for (const ClipboardItemPtr &item : visibleClips())
        ids.append(idText(item->id()));
    setSelectedForMerge(ids);
}

// ---- merge panel ----

QList<ClipboardItemPtr> ModalWindowViewModel::mergeSelectionItems() const
{
    if (!m_history || m_selectedForMerge.isEmpty())
        return {};
    QSet<QUuid> ticked;
    for (const QString &id : m_selectedForMerge)
        ticked.insert(QUuid::fromString(id));
    QList<ClipboardItemPtr> out;
    for (const ClipboardItemPtr &item : m_history->filteredItems())
        if (ticked.contains(item->id()))
            out.append(item);
    return out;
}

void ModalWindowViewModel::updateMergeSelection()
{
    m_mergeSelection.setClips(m_multiSelectMode ? mergeSelectionItems() : QList<ClipboardItemPtr>());
}

void ModalWindowViewModel::setMergeError(const QString &error)
{
    assignAndNotify(this, m_mergeError, error, &ModalWindowViewModel::mergeErrorChanged);
}

void ModalWindowViewModel::mergeSelected()
{
    if (!m_history)
        return;
    QList<QUuid> ids;
    for (const ClipboardItemPtr &item : mergeSelectionItems())
        ids.append(item->id());
    if (!m_history->mergeItems(ids)) {
        setMergeError(m_history->errorMessage());
        return;
    }
    exitMultiSelect();
}

void ModalWindowViewModel::copySelected()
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

void ModalWindowViewModel::deleteSelected()
{
    if (!m_history)
        return;
    if (!m_history->deleteItems(mergeSelectionItems())) {
        setMergeError(m_history->errorMessage());
        return;
    }
    exitMultiSelect();
}

// ---- multi-selection, sheets, collections ----

void ModalWindowViewModel::exitMultiSelect()
{
    setMultiSelectMode(false);
    setSelectedForMerge({});
    setMergeError({});
}

void ModalWindowViewModel::toggleMergeSelection(const QString &clipId, bool shift)
{
    const QUuid id = QUuid::fromString(clipId);
    if (id.isNull())
        return;
    const QString key = id.toString(QUuid::WithoutBraces);
    QStringList ticked = m_selectedForMerge;
    const QList<ClipboardItemPtr> visible = visibleClips();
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
            const QString each = visible[i]->id().toString(QUuid::WithoutBraces);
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

void ModalWindowViewModel::newCollection()
{
    m_editingCollectionId.clear();
    m_collectionEditor->open({}, m_history ? m_history->allItems() : QList<ClipboardItemPtr>());
    setShowCollectionEditor(true);
    Q_EMIT collectionEditorChanged();
}

void ModalWindowViewModel::editCollection(const QString &collectionId)
{
    m_editingCollectionId = collectionId;
    m_collectionEditor->open(QUuid::fromString(collectionId),
                             m_history ? m_history->allItems() : QList<ClipboardItemPtr>());
    setShowCollectionEditor(true);
    Q_EMIT collectionEditorChanged();
}

void ModalWindowViewModel::deleteCollection(const QString &collectionId)
{
    const QUuid id = QUuid::fromString(collectionId);
    if (!m_history || id.isNull())
        return;
    const SidebarSelection selection = m_history->sidebarSelection();
    if (selection.selectionCase == SidebarSelection::Case::collection && selection.collectionID == id)
        m_history->setSidebarSelection(SidebarSelection::all());
    ModelContext *context = m_history->modelContext();
    if (!context)
        return;
    try {
        if (const SmartCollectionPtr collection = context->find<SmartCollection>(id)) {
            context->remove(collection);
            context->save();
        }
    } catch (const StoreError &e) {
        // Nothing is left half deleted for a later save to finish.
        context->rollback();
        Diagnostics::print(QStringLiteral("❌ Failed to delete collection: ") + e.description());
    }
}

void ModalWindowViewModel::collectionEditorDeleted()
{
    if (!m_history || m_editingCollectionId.isEmpty())
        return;
    const SidebarSelection selection = m_history->sidebarSelection();
    if (selection.selectionCase == SidebarSelection::Case::collection
        && selection.collectionID == QUuid::fromString(m_editingCollectionId))
        m_history->setSidebarSelection(SidebarSelection::all());
}

void ModalWindowViewModel::close()
{
    if (m_close)
        m_close();
}

void ModalWindowViewModel::openSettings()
{
    if (m_openSettings)
        m_openSettings();
}

void ModalWindowViewModel::openSettingsPage(const QString &page)
{
    if (m_openSettingsPage)
        m_openSettingsPage(page);
    else
        openSettings();
}

// ---- state ----

bool ModalWindowViewModel::isSnippets() const
{
    return m_history && m_history->sidebarSelection().selectionCase == SidebarSelection::Case::snippets;
}

QString ModalWindowViewModel::mainPane() const
{
    if (!m_history)
        return QStringLiteral("columns");
    const SidebarSelection::Case c = m_history->sidebarSelection().selectionCase;
    if (c == SidebarSelection::Case::pasteStack)
        return QStringLiteral("pasteStack");
    if (c == SidebarSelection::Case::snippets)
        return QStringLiteral("snippets");
    // Nothing stored at all (as far as a finished load knows), and nothing
    // that could narrow the list to nothing.
    if (m_appeared && m_history->allCount() == 0 && !m_history->isLoading() && c == SidebarSelection::Case::all
        && !m_history->hasDateRange() && m_history->searchQuery().isEmpty())
        return QStringLiteral("placeholder");
    return QStringLiteral("columns");
}

QString ModalWindowViewModel::rightPane() const
{
    if (m_multiSelectMode)
        return QStringLiteral("merge");
    if (m_history && m_history->selectedItem())
        return QStringLiteral("detail");
    return QStringLiteral("empty");
}

bool ModalWindowViewModel::itemShortcutsEnabled() const { return !isSnippets() && !m_multiSelectMode; }

QStringList ModalWindowViewModel::historyKeys() const { return ShortcutKeys::split(m_settings.shortcutDisplayString()); }

QStringList ModalWindowViewModel::stackAddKeys() const
{
    return ShortcutKeys::split(m_settings.sequentialCopyDisplayString());
}

QStringList ModalWindowViewModel::stackPasteKeys() const
{
    return ShortcutKeys::split(m_settings.sequentialPasteDisplayString());
}

void ModalWindowViewModel::setShowSidebar(bool show)
{
    assignAndNotify(this, m_showSidebar, show, &ModalWindowViewModel::showSidebarChanged);
}

void ModalWindowViewModel::setSearchFocused(bool focused)
{
    assignAndNotify(this, m_searchFocused, focused, &ModalWindowViewModel::searchFocusedChanged);
}

void ModalWindowViewModel::setShowQuickLook(bool show)
{
    // Quick Look reads the clip only while it is shown; closing it ends a reveal.
    const ClipboardItemPtr selected = show && m_history ? m_history->selectedItem() : nullptr;
    m_quickLook.setClipId(selected ? selected->id().toString(QUuid::WithoutBraces) : QString());
    assignAndNotify(this, m_showQuickLook, show, &ModalWindowViewModel::showQuickLookChanged);
}

void ModalWindowViewModel::setShowDatePicker(bool show)
{
    if (show == m_showDatePicker)
        return;
    if (show && m_history)
        m_datePicker->open(m_history->dateRangeStart(), m_history->dateRangeEnd());
    m_showDatePicker = show;
    Q_EMIT showDatePickerChanged();
}

void ModalWindowViewModel::setMultiSelectMode(bool on)
{
    if (on == m_multiSelectMode)
        return;
    m_multiSelectMode = on;
    Q_EMIT multiSelectModeChanged();
    derivedChanged();
}

void ModalWindowViewModel::setSelectedForMerge(const QStringList &ids)
{
    if (ids == m_selectedForMerge)
        return;
    m_selectedForMerge = ids;
    Q_EMIT selectedForMergeChanged();
    Q_EMIT tickedCountTextChanged();
}

void ModalWindowViewModel::setEditingItemId(const QString &id)
{
    if (id == m_editingItemId)
        return;
    const bool wasOpen = sheetOpen();
    m_editingItemId = id;
    if (!id.isEmpty()) {
        const ClipboardItemPtr item = m_history ? m_history->item(QUuid::fromString(id)) : nullptr;
        if (item)
            m_editSheet->load(*item);
        else
            m_editSheet->load(QString(), QString());
    }
    Q_EMIT editingItemIdChanged();
    if (wasOpen != sheetOpen())
        Q_EMIT sheetOpenChanged();
}

// One sheet's state changes; `sheetOpen` follows.
template <typename T>
void ModalWindowViewModel::setSheetState(T &field, const T &value, void (ModalWindowViewModel::*changed)())
{
    if (value == field)
        return;
    const bool wasOpen = sheetOpen();
    field = value;
    Q_EMIT(this->*changed)();
    if (wasOpen != sheetOpen())
        Q_EMIT sheetOpenChanged();
}

void ModalWindowViewModel::setShowCollectionEditor(bool show)
{
    setSheetState(m_showCollectionEditor, show, &ModalWindowViewModel::collectionEditorChanged);
}

void ModalWindowViewModel::setOcrItemId(const QString &id)
{
    setSheetState(m_ocrItemId, id, &ModalWindowViewModel::ocrItemIdChanged);
}

void ModalWindowViewModel::setShowSnippetEditor(bool show)
{
    setSheetState(m_showSnippetEditor, show, &ModalWindowViewModel::snippetEditorChanged);
}

void ModalWindowViewModel::openSnippetEditor(const QString &prefill)
{
    // A sheet already open keeps its text.
    if (m_showSnippetEditor)
        return;
    m_snippetPrefill = prefill;
    setShowSnippetEditor(true);
}

void ModalWindowViewModel::copyRecognisedText(const QString &text)
{
    Pasteboard::general().write({{PasteboardType::string, text.toUtf8()}});
}

void ModalWindowViewModel::saveRecognisedText(const QString &text)
{
    const QString clipId = m_ocrItemId;
    setOcrItemId({});
    if (m_history)
        m_history->saveOCRTextAsNewItem(text, clipId);
}

void ModalWindowViewModel::setSelectedSnippetId(const QString &id)
{
    assignAndNotify(this, m_selectedSnippetId, id, &ModalWindowViewModel::selectedSnippetIdChanged);
}
