#include "ModalWindowViewModel.h"

#include "settings/AppSettings.h"
#include "ClipDrag.h"
#include "MainWindowViewModel.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "store/SmartCollection.h"
#include "store/Snippet.h"
#include "ui/clips/PasteHelper.h"
#include "ui/clips/PasteStackViewModel.h"
#include "ui/detail/DetailPane.h"
#include "design/ShortcutKeys.h"
#include "platform/SoundPlayer.h"

namespace {

// Stores a new value and reports the change.
template <typename T>
void assignAndNotify(ModalWindowViewModel *model, T &slot, const T &value, void (ModalWindowViewModel::*changed)())
{
    if (slot == value)
        return;
    slot = value;
    Q_EMIT(model->*changed)();
}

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
      m_page(services.history->items(), loadBatchSize),
      m_rowMenu(services.history)
{
    Q_ASSERT(services.history);
    MainWindowViewModel *h = m_history;
    m_releaseTimer.setSingleShot(true);
    m_releaseTimer.setInterval(defaultReleaseDelayMs);
    connect(&m_releaseTimer, &QTimer::timeout, this, [this] {
        if (!m_history)
            return;
        m_history->releaseLoadedHistory(m_page.count());
        // The panes follow what is loaded now: a view made meanwhile (a theme
        // change rebuilds it) reads them, and must hear when they change back.
        derivedChanged();
        // A window never shown lets the highlighter the launch loaded go too.
        DetailPane::letGo();
    });
    connect(h, &MainWindowViewModel::listChanged, this, &ModalWindowViewModel::listChanged);
    connect(h, &MainWindowViewModel::sidebarSelectionChanged, this, &ModalWindowViewModel::sidebarChanged);
    connect(h, &MainWindowViewModel::selectedItemChanged, this, &ModalWindowViewModel::selectionChanged);
    for (auto signal : {&MainWindowViewModel::countsChanged, &MainWindowViewModel::isLoadingChanged,
                        &MainWindowViewModel::dateRangeChanged, &MainWindowViewModel::searchQueryChanged})
        connect(h, signal, this, &ModalWindowViewModel::derivedChanged);
    // The opening selection settles on the first rows shown: the index's
    // while the history is read, else the read ones.
    for (auto signal : {&MainWindowViewModel::isLoadingChanged, &MainWindowViewModel::listChanged})
        connect(h, signal, this, [this] {
            if (m_settleSelection && listsOpeningRows())
                settleOpeningSelection();
            if (m_prepared && listsOpeningRows())
                openingPrepared();
        });
    // Made after the reactions above, so its own follow the new page.
    m_merge = new MultiSelection({h, &m_page, [this] { return visibleClips(); }}, this);
    connect(m_merge, &MultiSelection::multiSelectModeChanged, this, &ModalWindowViewModel::derivedChanged);
    for (auto signal : {&AppSettings::shortcutDisplayStringChanged, &AppSettings::sequentialCopyDisplayStringChanged,
                        &AppSettings::sequentialPasteDisplayStringChanged})
        connect(&m_settings, signal, this, &ModalWindowViewModel::shortcutKeysChanged);
    m_snippetStore = new HistorySnippets(h->modelContext(), h->clipActions(), this);
    connect(m_snippetStore, &HistorySnippets::countChanged, this, &ModalWindowViewModel::snippetCountChanged);
    if (ModelContext *context = h->modelContext(); context && context->container()) {
        // Snippets counted anew, and a renamed or deleted collection
        // retitled; a save of clips alone (the retention clean-up tells of
        // its deletions every quarter second) reads neither.
        connect(context->container(), &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
            if (changes.touches(Snippet::schema().name))
                m_snippetStore->update();
            if (changes.touches(SmartCollection::schema().name))
                updateListTitle();
        });
    }
    m_sidebar = new SidebarViewModel({h, m_snippetStore, m_pasteStack}, m_settings, this);
    m_filterBar = new HistoryFilterBar(h, this);
    m_sheets = new HistorySheets(h, this);
    connect(m_sheets, &HistorySheets::openSheetChanged, this, [this] {
        if (const bool open = m_sheets->isOpen(); open != m_lastSheetOpen) {
            m_lastSheetOpen = open;
            Q_EMIT sheetOpenChanged();
        }
    });
    connect(&m_rowMenu, &RowMenuModel::editRequested, m_sheets, &HistorySheets::openEditSheet);
    connect(&m_rowMenu, &RowMenuModel::saveAsSnippetRequested, m_sheets, &HistorySheets::openSnippetEditor);
    connect(&m_rowMenu, &RowMenuModel::extractTextRequested, m_sheets, &HistorySheets::openImageText);
    m_collections = new HistoryCollections(h, m_sheets, this);
    connect(m_sidebar, &SidebarViewModel::newCollectionRequested, m_collections, &HistoryCollections::newCollection);
    connect(m_sidebar, &SidebarViewModel::editCollectionRequested, m_collections,
            &HistoryCollections::editCollection);
    connect(m_sidebar, &SidebarViewModel::deleteCollectionRequested, m_collections,
            &HistoryCollections::deleteCollection);
    m_panes = new HistoryPanes(h, m_sheets, this);
    connect(m_panes, &HistoryPanes::closeRequested, this, &ModalWindowViewModel::close);
    connect(m_panes, &HistoryPanes::pasteRequested, this, qOverload<const QString &>(&ModalWindowViewModel::paste));
    connect(m_panes, &HistoryPanes::pastePlainRequested, this,
            qOverload<const QString &>(&ModalWindowViewModel::pastePlain));
    connect(m_panes, &HistoryPanes::editRequested, this, &ModalWindowViewModel::editSelectedItem);
    connect(m_panes, &HistoryPanes::pasteSnippetRequested, this, &ModalWindowViewModel::pasteSnippet);
    connect(m_panes, &HistoryPanes::copySnippetRequested, this, &ModalWindowViewModel::copySnippet);
    m_lastMainPane = mainPane();
    m_lastRightPane = rightPane();
    m_lastItemShortcutsEnabled = itemShortcutsEnabled();
    updateListTitle();
}

ModalWindowViewModel::~ModalWindowViewModel() = default;

void ModalWindowViewModel::appeared()
{
    // Shown again after it was hidden (the first showing selects the first
    // clip anyway).
    m_settleSelection = std::exchange(m_hidden, false);
    m_appeared = true;
    m_releaseTimer.stop();
    DetailPane::warmUpAgain();
    if (m_prepared)
        openingPrepared();
    if (m_history)
        m_history->setup();
    if (m_settleSelection && listsOpeningRows())
        settleOpeningSelection();
    m_snippetStore->update();
    updateListTitle();
    derivedChanged();
    // "Today" may have become another day while the window was hidden.
    m_filterBar->dayMayHaveChanged();
    // Typing goes straight into the search field, also when it had the focus
    // before the window was hidden.
    m_searchFocused = true;
    Q_EMIT searchFocusedChanged();
    Q_EMIT searchTextSelectionRequested();
}

void ModalWindowViewModel::prepareOpening(std::function<void()> ready)
{
    m_prepared = std::move(ready);
    if (!m_appeared && m_history)
        m_history->setup();
    if (m_appeared || !m_history || listsOpeningRows())
        openingPrepared();
}

void ModalWindowViewModel::openingPrepared()
{
    const std::function<void()> ready = std::exchange(m_prepared, {});
    // Kept as a hidden window keeps its rows: the first showing settles the
    // selection as a later one does.
    if (!m_appeared && m_history) {
        m_history->stopPeriodicReload();
        m_hidden = true;
        m_firstWhenHidden = firstListed();
        m_releaseTimer.start();
    }
    if (ready)
        ready();
}

bool ModalWindowViewModel::listsOpeningRows() const
{
    return m_history && !m_history->isLoading() && !m_history->isOrdering();
}

void ModalWindowViewModel::settleOpeningSelection()
{
    m_settleSelection = false;
    if (!m_history || m_history->items()->count() == 0)
        return;
    const bool copiedSince = firstListed() != m_firstWhenHidden;
    const ClipboardItemPtr selected = m_history->selectedItem();
    const int row = selected ? m_history->items()->rowOf(selected->id()) : -1;
    if (!copiedSince && row >= 0 && row < m_page.count())
        return;
    m_page.resetPaging();
    m_history->setSelectedIndex(0);
}

std::pair<QUuid, qint64> ModalWindowViewModel::firstListed() const
{
    const ClipboardItemPtr first = m_history ? m_history->items()->itemAt(0) : nullptr;
    return first ? std::pair{first->id(), first->timestamp().toMSecsSinceEpoch()} : std::pair<QUuid, qint64>{};
}

void ModalWindowViewModel::disappeared()
{
    if (!m_appeared)
        return;
    m_settleSelection = false;
    m_hidden = true;
    m_firstWhenHidden = firstListed();
    if (m_history)
        m_history->stopPeriodicReload();
    m_releaseTimer.start();
    // Loaded, the code highlighter holds 5-14 MiB; it loads again in some
    // 60 ms on its thread as the window opens, and the texts last coloured
    // are coloured from the cache meanwhile.
    DetailPane::letGo();
}

// ---- keys ----

QString ModalWindowViewModel::snippetInSlot(int slot) const { return m_snippetStore->inSlot(slot); }

HistoryKeyMap::State ModalWindowViewModel::keyState() const
{
    HistoryKeyMap::State state;
    state.sheetOpen = sheetOpen();
    state.snippets = isSnippets();
    state.columns = mainPane() == HistoryStates::MainPane::Columns;
    state.shownCount = m_page.count();
    state.hasSelection = m_history && m_history->selectedItem();
    state.snippetSelected = !m_panes->snippets()->selectedId().isEmpty();
    state.searchFocused = m_searchFocused;
    state.quickLookShown = m_showQuickLook;
    state.quickLookHasSelection = m_showQuickLook && m_quickLook.lines()->hasSelection();
    state.multiSelect = m_merge->multiSelectMode();
    state.tickedListed = m_merge->mergeSelection()->count() > 0;
    state.itemShortcutsEnabled = itemShortcutsEnabled();
    return state;
}

bool ModalWindowViewModel::handleKey(int key, int modifiers, quint32 nativeScanCode)
{
    if (!m_history)
        return false;
    using Command = HistoryKeyMap::Command;
    const HistoryKeyMap::Action action = HistoryKeyMap::forKey(key, modifiers, nativeScanCode, keyState());
    const ClipboardItemPtr selected = m_history->selectedItem();
    switch (action.command) {
    case Command::notHandled: return false;
    case Command::handled: break;
    case Command::moveDown: moveSelection(1); break;
    case Command::moveUp: moveSelection(-1); break;
    case Command::paste: paste(selected); break;
    case Command::pastePlain: pastePlain(selected); break;
    case Command::pasteAt: pasteAt(action.argument); break;
    case Command::pasteSnippet: pasteSnippet(m_panes->snippets()->selectedId()); break;
    case Command::pasteSnippetSlot:
        if (const QString id = snippetInSlot(action.argument); !id.isEmpty())
            pasteSnippet(id);
        break;
    case Command::copySnippet: copySnippet(m_panes->snippets()->selectedId()); break;
    case Command::copyQuickLookSelection: m_quickLook.lines()->copySelection(); break;
    case Command::toggleQuickLook: setShowQuickLook(!m_showQuickLook); break;
    case Command::closeQuickLook: setShowQuickLook(false); break;
    case Command::exitMultiSelect: m_merge->exitMultiSelect(); break;
    case Command::tickSelected:
    case Command::tickRange:
        if (selected)
            m_merge->toggleMergeSelection(selected->id().toString(QUuid::WithoutBraces),
                                          action.command == Command::tickRange);
        break;
    case Command::closeWindow: close(); break;
    case Command::focusSearch:
        m_searchFocused = true;
        Q_EMIT searchFocusedChanged();
        break;
    case Command::openSettings: openSettings(); break;
    case Command::copyTicked: m_merge->copySelected(); break;
    case Command::deleteTicked: m_merge->deleteSelected(); break;
    case Command::copyItem: copySelectedItem(); break;
    case Command::copyItemAsPlainText: copySelectedItemAsPlainText(); break;
    case Command::editItem: editSelectedItem(); break;
    case Command::togglePin: togglePinOfSelectedItem(); break;
    case Command::deleteItem: deleteSelectedItem(); break;
    }
    return true;
}

bool ModalWindowViewModel::takesKeyFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty) const
{
    return HistoryKeyMap::takenFromSearchField(key, modifiers, hasSelectedText, isEmpty, keyState());
}

void ModalWindowViewModel::pasteSelectedFromSearch(int modifiers)
{
    if (!m_history)
        return;
    if (isSnippets()) {
        if (const QString id = m_panes->snippets()->selectedId(); !id.isEmpty())
            pasteSnippet(id);
        return;
    }
    if (m_merge->multiSelectMode())
        return;
    // Shift+Return: as plain text, as from the list.
    if (const ClipboardItemPtr selected = m_history->selectedItem()) {
        if (Qt::KeyboardModifiers(modifiers) & Qt::ShiftModifier)
            pastePlain(selected);
        else
            paste(selected);
    }
}

// ---- navigation ----

QList<ClipboardItemPtr> ModalWindowViewModel::visibleClips() const
{
    if (!m_history)
        return {};
    QList<ClipboardItemPtr> out;
    const HistoryListModel *list = m_history->items();
    for (int row = 0; row < m_page.count(); ++row)
        if (ClipboardItemPtr clip = list->itemAt(row))
            out.append(std::move(clip));
    return out;
}

void ModalWindowViewModel::moveSelection(int direction)
{
    if (!m_history || isSnippets())
        return;
    // The rows shown (the pages fetched); only the clip moved to is read.
    const HistoryListModel *list = m_history->items();
    int shown = m_page.count();
    if (shown == 0)
        return;
    const ClipboardItemPtr selected = m_history->selectedItem();
    int at = selected ? list->rowOf(selected->id()) : -1;
    if (at >= shown)
        at = -1;
    if (at < 0) {
        m_history->setSelectedItem(list->itemAt(direction >= 1 ? 0 : shown - 1));
        return;
    }
    int next = at + direction;
    if (next >= shown - 3) {
        m_page.fetchMore({});
        shown = m_page.count();
    }
    next = std::clamp(next, 0, shown - 1);
    m_history->setSelectedItem(list->itemAt(next));
}

void ModalWindowViewModel::selectSidebar(HistoryStates::SidebarRowCase rowCase, const QString &payload)
{
    if (m_history)
        m_history->selectSidebar(rowCase, payload);
}

// ---- reactions to the history ----

void ModalWindowViewModel::listChanged()
{
    // A new count of filtered clips (a search, a filter, a reload that adds
    // or removes clips) starts the paging again.
    const qsizetype filtered = m_history->filteredCount();
    if (filtered != m_filteredCount) {
        m_filteredCount = filtered;
        m_page.resetPaging();
    }
    derivedChanged();
}

void ModalWindowViewModel::sidebarChanged()
{
    m_page.resetPaging();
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
    if (const HistoryStates::MainPane pane = mainPane(); pane != m_lastMainPane) {
        m_lastMainPane = pane;
        Q_EMIT mainPaneChanged();
    }
    if (const HistoryStates::RightPane pane = rightPane(); pane != m_lastRightPane) {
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
    const QString title = SidebarViewModel::titleOf(
        m_history ? m_history->sidebarSelection() : SidebarSelection::all(), m_history ? m_history->modelContext() : nullptr);
    if (title != m_listTitle) {
        m_listTitle = title;
        Q_EMIT listTitleChanged();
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
    m_history->clipActions()->paste(item);
}

void ModalWindowViewModel::pastePlain(const ClipboardItemPtr &item)
{
    if (!item || !m_history)
        return;
    close();
    m_history->clipActions()->pastePlain(item);
}

bool ModalWindowViewModel::pasteAt(int position)
{
    if (!m_history || position < 0 || position >= m_page.count())
        return false;
    const QList<ClipboardItemPtr> visible = visibleClips();
    if (position >= visible.size())
        return false;
    m_history->clipActions()->paste(visible[position]);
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
    const HistorySnippets::Write written = m_snippetStore->write(snippetId);
    if (!paste || written == HistorySnippets::Write::NotFound)
        return;
    close();
    // A keystroke after a failed write would paste whatever was there.
    if (written == HistorySnippets::Write::Written)
        PasteHelper::simulatePaste();
    else
        SoundPlayer::shared().beep();
}

// ---- item shortcuts ----

void ModalWindowViewModel::copySelectedItem()
{
    if (const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr)
        m_history->clipActions()->copyToClipboard(item);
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
        m_sheets->openEditSheet(item->id().toString(QUuid::WithoutBraces));
}

void ModalWindowViewModel::togglePinOfSelectedItem()
{
    if (const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr)
        m_history->clipActions()->togglePin(item);
}

void ModalWindowViewModel::deleteSelectedItem()
{
    const ClipboardItemPtr item = m_history ? m_history->selectedItem() : nullptr;
    // A pinned clip is left alone, without a word.
    if (item && !item->isPinned())
        m_history->clipActions()->deleteItem(item);
}

// ---- list header and toolbar ----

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

HistoryStates::MainPane ModalWindowViewModel::mainPane() const
{
    using Pane = HistoryStates::MainPane;
    if (!m_history)
        return Pane::Columns;
    const SidebarSelection::Case c = m_history->sidebarSelection().selectionCase;
    if (c == SidebarSelection::Case::pasteStack)
        return Pane::PasteStack;
    if (c == SidebarSelection::Case::snippets)
        return Pane::Snippets;
    // Nothing stored at all (as far as a finished load knows), and nothing
    // that could narrow the list to nothing.
    if (m_appeared && m_history->allCount() == 0 && !m_history->isLoading() && c == SidebarSelection::Case::all
        && !m_history->hasDateRange() && m_history->searchQuery().isEmpty())
        return Pane::Placeholder;
    return Pane::Columns;
}

HistoryStates::RightPane ModalWindowViewModel::rightPane() const
{
    using Pane = HistoryStates::RightPane;
    if (m_merge->multiSelectMode())
        return Pane::Merge;
    if (m_history && m_history->selectedItem())
        return Pane::Detail;
    return Pane::Empty;
}

bool ModalWindowViewModel::itemShortcutsEnabled() const { return !isSnippets() && !m_merge->multiSelectMode(); }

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

