#pragma once

#include "store/ClipboardItem.h"
#include "HistoryFilterBar.h"
#include "HistoryKeyMap.h"
#include "HistoryStates.h"
#include "HistoryCollections.h"
#include "HistorySheets.h"
#include "HistorySnippets.h"
#include "HistoryPanes.h"
#include "HistoryPageModel.h"
#include "history/HistoryTypes.h"
#include "MainWindowViewModel.h"
#include "MultiSelection.h"
#include "ui/clips/PasteStackViewModel.h"
#include "SidebarViewModel.h"
#include "QuickLookViewModel.h"
#include "RowMenuModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class AppSettings;
class QQuickItem;

// The history window as a whole: which pane the main area shows, the page of
// the list that is shown, merge multi-selection (`merge`), Quick Look, the sheets, the
// sidebar's visibility and the search field's focus, and the window's keys
// and paste operations. The clips themselves, the filters and the item
// actions are the MainWindowViewModel's (`history`). Everything here lives as
// long as the window's view models: hiding the window keeps it.
//
// Pasting closes the window first (the shell then hands the keyboard focus
// back to the paste target), then writes the clipboard and asks for the
// keystroke. Main thread only.
class ModalWindowViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window's view spec.")
    Q_PROPERTY(MainWindowViewModel *history READ history CONSTANT FINAL)
    // The paste stack's entries and hotkeys; null when the window has no stack.
    Q_PROPERTY(PasteStackViewModel *pasteStack READ pasteStack CONSTANT FINAL)
    // The listed clips that are shown: the first pages of history.items,
    // fetched as the list reaches its end (canFetchMore/fetchMore).
    Q_PROPERTY(HistoryPageModel *visibleItems READ visibleItems CONSTANT FINAL)
    // The sidebar's rows, counts and recording card.
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar CONSTANT FINAL)
    // The context menu of the list's rows.
    Q_PROPERTY(RowMenuModel *rowMenu READ rowMenu CONSTANT FINAL)
    // Quick Look of the selected clip while it is shown.
    Q_PROPERTY(QuickLookViewModel *quickLook READ quickLook CONSTANT FINAL)
    // The main area and the column beside the list.
    Q_PROPERTY(HistoryStates::MainPane mainPane READ mainPane NOTIFY mainPaneChanged FINAL)
    Q_PROPERTY(HistoryStates::RightPane rightPane READ rightPane NOTIFY rightPaneChanged FINAL)
    // The list header's title for the sidebar row ("All history", "Links", …).
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY listTitleChanged FINAL)
    Q_PROPERTY(bool showSidebar READ showSidebar WRITE setShowSidebar NOTIFY showSidebarChanged FINAL)
    // The toolbar's search field has the keyboard focus (the view keeps the
    // two in step both ways).
    Q_PROPERTY(bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged FINAL)
    Q_PROPERTY(bool showQuickLook READ showQuickLook WRITE setShowQuickLook NOTIFY showQuickLookChanged FINAL)
    // The sort menu and the date filter.
    Q_PROPERTY(HistoryFilterBar *filterBar READ filterBar CONSTANT FINAL)
    // Merge multi-selection: the ticked clips and the merge panel.
    Q_PROPERTY(MultiSelection *merge READ merge CONSTANT FINAL)
    // The sheets, one at a time.
    Q_PROPERTY(HistorySheets *sheets READ sheets CONSTANT FINAL)
    // The sidebar's collections: new, change, delete.
    Q_PROPERTY(HistoryCollections *collections READ collections CONSTANT FINAL)
    // The view models of the panes beside the list, made here for the view.
    Q_PROPERTY(HistoryPanes *panes READ panes CONSTANT FINAL)
    // A sheet stands over the window: the window's keys leave it alone.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged FINAL)
    Q_PROPERTY(int snippetCount READ snippetCount NOTIFY snippetCountChanged FINAL)
    // The item shortcuts (copy, plain copy, edit, pin, delete) are on.
    Q_PROPERTY(bool itemShortcutsEnabled READ itemShortcutsEnabled NOTIFY itemShortcutsEnabledChanged FINAL)
    // Keycaps of the main hotkey and of the paste stack's two hotkeys, in the
    // order they are drawn (ShortcutKeys), following the settings.
    Q_PROPERTY(QStringList historyKeys READ historyKeys NOTIFY shortcutKeysChanged FINAL)
    Q_PROPERTY(QStringList stackAddKeys READ stackAddKeys NOTIFY shortcutKeysChanged FINAL)
    Q_PROPERTY(QStringList stackPasteKeys READ stackPasteKeys NOTIFY shortcutKeysChanged FINAL)

public:
    static constexpr int loadBatchSize = 30;

    struct Services {
        MainWindowViewModel *history = nullptr;        // required
        PasteStackViewModel *pasteStack = nullptr;     // may be null
        AppSettings *settings = nullptr;               // null: AppSettings::shared()
        std::function<void()> close;                   // closes the window
        std::function<void()> openSettings;            // opens the settings window
        std::function<void(const QString &page)> openSettingsPage;  // … at a page
    };

    explicit ModalWindowViewModel(const Services &services, QObject *parent = nullptr);
    ~ModalWindowViewModel() override;

    MainWindowViewModel *history() const { return m_history; }
    PasteStackViewModel *pasteStack() const { return m_pasteStack; }
    HistoryPageModel *visibleItems() { return &m_page; }
    SidebarViewModel *sidebar() const { return m_sidebar; }
    MultiSelection *merge() const { return m_merge; }
    HistoryFilterBar *filterBar() const { return m_filterBar; }
    RowMenuModel *rowMenu() { return &m_rowMenu; }
    QuickLookViewModel *quickLook() { return &m_quickLook; }
    HistorySheets *sheets() const { return m_sheets; }
    HistoryCollections *collections() const { return m_collections; }
    HistoryPanes *panes() const { return m_panes; }

    // The view appeared (the window was shown): the history is set up or
    // read again and the search field takes the focus with its text selected
    // (typing replaces the last search). Once the history is in, a window
    // shown again with another clip at the top of its list (a copy made
    // meanwhile, newest first as usual) selects that clip, and so does one
    // whose selected clip is no longer among the shown rows: Return never
    // pastes a clip the user cannot see.
    Q_INVOKABLE void appeared();
    // The view was hidden. Unless it shows again within the release delay,
    // what the hidden window can do without is let go until the next
    // appearance (see MainWindowViewModel::releaseLoadedHistory(); the list
    // keeps its paging too).
    Q_INVOKABLE void disappeared();
    static constexpr int defaultReleaseDelayMs = 60'000;
    // While the window has not been shown yet: the history is listed as its
    // first showing lists it, then kept as a hidden window keeps it (let go
    // after the release delay); `ready` is called once the rows are listed,
    // at once when the window was shown meanwhile.
    void prepareOpening(std::function<void()> ready);
    void setReleaseDelay(int ms) { m_releaseTimer.setInterval(ms); }

    // ---- keys ----
    // A key press that reached the window (Qt key, modifiers and the X key
    // code); true when it was handled. The keys are HistoryKeyMap's.
    Q_INVOKABLE bool handleKey(int key, int modifiers, quint32 nativeScanCode = 0);
    // The snippet that slot's key pastes: of those in the slot, the one
    // edited last; empty for none.
    QString snippetInSlot(int slot) const;
    // Whether a key press in the search field is the window's (HistoryKeyMap).
    Q_INVOKABLE bool takesKeyFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty) const;
    // Return in the search field (with Shift: as plain text).
    Q_INVOKABLE void pasteSelectedFromSearch(int modifiers = 0);

    // ---- navigation ----
    // +1 down, -1 up, among the shown clips; near the end the next page is fetched.
    Q_INVOKABLE void moveSelection(int direction);
    Q_INVOKABLE void selectSidebar(HistoryStates::SidebarRowCase rowCase, const QString &payload = {});

    // ---- paste ----
    Q_INVOKABLE void paste(const QString &clipId);
    Q_INVOKABLE void pastePlain(const QString &clipId);
    void paste(const ClipboardItemPtr &item);
    void pastePlain(const ClipboardItemPtr &item);
    // The snippet's text with its placeholders filled in, written as the
    // program's own copy; the paste also closes the window and sends the keystroke.
    // Ctrl+1 … Ctrl+9: the clip at this position of the shown page, pasted
    // with the window left open and the selection kept; false when the
    // position is not filled.
    Q_INVOKABLE bool pasteAt(int position);
    // A row dragged out of the window (ClipDrag); returns once it is dropped.
    Q_INVOKABLE bool dragOut(QQuickItem *row, const QString &clipId);
    Q_INVOKABLE void pasteSnippet(const QString &snippetId);
    Q_INVOKABLE void copySnippet(const QString &snippetId);

    // ---- item shortcuts, on the selected clip ----
    Q_INVOKABLE void copySelectedItem();
    // The clip's text alone, written like a copy from another application.
    Q_INVOKABLE void copySelectedItemAsPlainText();
    Q_INVOKABLE void editSelectedItem();
    Q_INVOKABLE void togglePinOfSelectedItem();
    Q_INVOKABLE void deleteSelectedItem();

    Q_INVOKABLE void close();
    Q_INVOKABLE void openSettings();
    // The settings window at a page ("storage", "privacy", …).
    Q_INVOKABLE void openSettingsPage(const QString &page);

    // ---- state ----
    HistoryStates::MainPane mainPane() const;
    HistoryStates::RightPane rightPane() const;
    QString listTitle() const { return m_listTitle; }
    bool showSidebar() const { return m_showSidebar; }
    void setShowSidebar(bool show);
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool focused);
    bool showQuickLook() const { return m_showQuickLook; }
    void setShowQuickLook(bool show);
    bool sheetOpen() const { return m_sheets->isOpen(); }
    int snippetCount() const { return m_snippetStore->count(); }
    bool itemShortcutsEnabled() const;
    QStringList historyKeys() const;
    QStringList stackAddKeys() const;
    QStringList stackPasteKeys() const;

    // The clips shown on the current page, in order (C++).
    QList<ClipboardItemPtr> visibleClips() const;

Q_SIGNALS:
    void mainPaneChanged();
    void rightPaneChanged();
    void listTitleChanged();
    void showSidebarChanged();
    void searchFocusedChanged();
    void showQuickLookChanged();
    void sheetOpenChanged();
    void snippetCountChanged();
    void itemShortcutsEnabledChanged();
    void shortcutKeysChanged();
    // The search field takes the focus with its whole text selected.
    void searchTextSelectionRequested();

private:
    bool isSnippets() const;
    HistoryKeyMap::State keyState() const;
    void listChanged();
    void sidebarChanged();
    void selectionChanged();
    void updateListTitle();
    // The selection a window shown again opens on, once the history is in.
    void settleOpeningSelection();
    // The rows a window opens on are listed (read, or the index's meanwhile).
    bool listsOpeningRows() const;
    // The clip at the top of the list (its id and time, which a copy made
    // again changes), nothing for an empty list.
    std::pair<QUuid, qint64> firstListed() const;
    void writeSnippet(const QString &snippetId, bool paste);
    // Emits the changes of the derived states since the last call.
    void derivedChanged();
    void openingPrepared();

    QPointer<MainWindowViewModel> m_history;
    QPointer<PasteStackViewModel> m_pasteStack;
    AppSettings &m_settings;
    std::function<void()> m_close;
    std::function<void()> m_openSettings;
    std::function<void(const QString &page)> m_openSettingsPage;
    HistoryPageModel m_page;
    SidebarViewModel *m_sidebar = nullptr;
    RowMenuModel m_rowMenu;
    QuickLookViewModel m_quickLook{m_history};
    HistorySheets *m_sheets = nullptr;
    HistoryCollections *m_collections = nullptr;
    bool m_lastSheetOpen = false;
    HistoryPanes *m_panes = nullptr;
    HistorySnippets *m_snippetStore = nullptr;

    bool m_appeared = false;
    bool m_hidden = false;                       // since it last appeared
    bool m_settleSelection = false;              // shown again, history not in yet
    std::pair<QUuid, qint64> m_firstWhenHidden;   // firstListed() when last hidden
    QTimer m_releaseTimer;
    std::function<void()> m_prepared;            // told once prepareOpening() has listed
    qsizetype m_filteredCount = -1;
    QUuid m_selectedID;
    QString m_listTitle;
    bool m_showSidebar = true;
    bool m_searchFocused = false;
    bool m_showQuickLook = false;
    MultiSelection *m_merge = nullptr;
    HistoryFilterBar *m_filterBar = nullptr;

    // The derived states as last reported.
    HistoryStates::MainPane m_lastMainPane = HistoryStates::MainPane::Columns;
    HistoryStates::RightPane m_lastRightPane = HistoryStates::RightPane::Empty;
    bool m_lastItemShortcutsEnabled = true;
};
