#pragma once

#include "ClipboardItem.h"
#include "DateRangePickerModel.h"
#include "HistoryDates.h"
#include "HistoryPanes.h"
#include "CollectionEditorModel.h"
#include "EditItemSheetModel.h"
#include "HistoryPageModel.h"
#include "HistoryTypes.h"
#include "MainWindowViewModel.h"
#include "MergeSelectionModel.h"
#include "PasteStackViewModel.h"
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
// the list that is shown, merge multi-selection, Quick Look, the sheets, the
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
    Q_PROPERTY(MainWindowViewModel *history READ history CONSTANT)
    // The paste stack's entries and hotkeys; null when the window has no stack.
    Q_PROPERTY(PasteStackViewModel *pasteStack READ pasteStack CONSTANT)
    // The listed clips that are shown: the first `displayedCount` rows of history.items.
    Q_PROPERTY(HistoryPageModel *visibleItems READ visibleItems CONSTANT)
    // The sidebar's rows, counts and recording card.
    Q_PROPERTY(SidebarViewModel *sidebar READ sidebar CONSTANT)
    // The context menu of the list's rows.
    Q_PROPERTY(RowMenuModel *rowMenu READ rowMenu CONSTANT)
    // Quick Look of the selected clip while it is shown.
    Q_PROPERTY(QuickLookViewModel *quickLook READ quickLook CONSTANT)
    Q_PROPERTY(int displayedCount READ displayedCount NOTIFY displayedCountChanged)
    // Listed clips beyond the page are left to show.
    Q_PROPERTY(bool canLoadMore READ canLoadMore NOTIFY canLoadMoreChanged)
    // The main area: "pasteStack", "snippets", "placeholder" (nothing at all
    // stored yet) or "columns" (list and detail).
    Q_PROPERTY(QString mainPane READ mainPane NOTIFY mainPaneChanged)
    // The right column beside the list: "merge", "detail" or "empty".
    Q_PROPERTY(QString rightPane READ rightPane NOTIFY rightPaneChanged)
    // The list header's title for the sidebar row ("All history", "Links", …).
    Q_PROPERTY(QString listTitle READ listTitle NOTIFY listTitleChanged)
    Q_PROPERTY(bool showSidebar READ showSidebar WRITE setShowSidebar NOTIFY showSidebarChanged)
    // The toolbar's search field has the keyboard focus (the view keeps the
    // two in step both ways).
    Q_PROPERTY(bool searchFocused READ searchFocused WRITE setSearchFocused NOTIFY searchFocusedChanged)
    Q_PROPERTY(bool showQuickLook READ showQuickLook WRITE setShowQuickLook NOTIFY showQuickLookChanged)
    Q_PROPERTY(bool showDatePicker READ showDatePicker WRITE setShowDatePicker NOTIFY showDatePickerChanged)
    // The date-range picker; it starts afresh from the filter each time it is shown.
    Q_PROPERTY(DateRangePickerModel *datePicker READ datePicker CONSTANT)
    // Merge multi-selection and the ticked clip ids (in the order they were ticked).
    Q_PROPERTY(bool multiSelectMode READ multiSelectMode WRITE setMultiSelectMode NOTIFY multiSelectModeChanged)
    Q_PROPERTY(QStringList selectedForMerge READ selectedForMerge WRITE setSelectedForMerge NOTIFY
                   selectedForMergeChanged)
    // The merge panel: the ticked clips that the filtered list holds, in its
    // order (a ticked clip the search hides stays ticked but is left out).
    Q_PROPERTY(MergeSelectionModel *mergeSelection READ mergeSelection CONSTANT)
    // Why the merge panel's last merge, copy or delete failed; empty after
    // one that worked.
    Q_PROPERTY(QString mergeError READ mergeError NOTIFY mergeErrorChanged)
    // The list header in multi-selection: "3 of 40" (ticked ids, listed clips).
    Q_PROPERTY(QString tickedCountText READ tickedCountText NOTIFY tickedCountTextChanged)
    // Every shown clip is ticked (the header's button reads "Select none").
    Q_PROPERTY(bool allShownTicked READ allShownTicked NOTIFY tickedCountTextChanged)
    // The sort menu's label: "Newest first", "Oldest first", "Most copied",
    // "Largest first", "By type" or "By app".
    Q_PROPERTY(QString sortLabel READ sortLabel NOTIFY sortLabelChanged)
    // The date button's text ("Any date", "Last 7 days", "3 Mar – 9 Mar", …).
    Q_PROPERTY(QString dateLabel READ dateLabel NOTIFY dateLabelChanged)
    // The clip whose edit sheet is open, or empty.
    Q_PROPERTY(QString editingItemId READ editingItemId WRITE setEditingItemId NOTIFY editingItemIdChanged)
    // The edit sheet's state, loaded with that clip whenever it opens.
    Q_PROPERTY(EditItemSheetModel *editSheet READ editSheet CONSTANT)
    // The view models of the panes beside the list, made here for the view.
    Q_PROPERTY(HistoryPanes *panes READ panes CONSTANT)
    // The collection editor, and the collection it edits (empty: a new one).
    Q_PROPERTY(bool showCollectionEditor READ showCollectionEditor WRITE setShowCollectionEditor NOTIFY
                   collectionEditorChanged)
    Q_PROPERTY(QString editingCollectionId READ editingCollectionId NOTIFY collectionEditorChanged)
    // The collection editor's state, loaded whenever it opens.
    Q_PROPERTY(CollectionEditorModel *collectionEditor READ collectionEditor CONSTANT)
    // The image clip the image-text sheet reads (row menu "Extract Text from
    // Image"), or empty.
    Q_PROPERTY(QString ocrItemId READ ocrItemId WRITE setOcrItemId NOTIFY ocrItemIdChanged)
    // The new-snippet sheet of the row menu's "Save as Snippet", and the text
    // it opens with.
    Q_PROPERTY(bool showSnippetEditor READ showSnippetEditor WRITE setShowSnippetEditor NOTIFY
                   snippetEditorChanged)
    Q_PROPERTY(QString snippetPrefillContent READ snippetPrefillContent NOTIFY snippetEditorChanged)
    // A sheet stands over the window: the window's keys leave it alone.
    Q_PROPERTY(bool sheetOpen READ sheetOpen NOTIFY sheetOpenChanged)
    // The snippet selected in the snippets pane, or empty.
    Q_PROPERTY(QString selectedSnippetId READ selectedSnippetId WRITE setSelectedSnippetId NOTIFY
                   selectedSnippetIdChanged)
    Q_PROPERTY(int snippetCount READ snippetCount NOTIFY snippetCountChanged)
    // The item shortcuts (copy, plain copy, edit, pin, delete) are on.
    Q_PROPERTY(bool itemShortcutsEnabled READ itemShortcutsEnabled NOTIFY itemShortcutsEnabledChanged)
    // Keycaps of the main hotkey and of the paste stack's two hotkeys, in the
    // order they are drawn (ShortcutKeys), following the settings.
    Q_PROPERTY(QStringList historyKeys READ historyKeys NOTIFY shortcutKeysChanged)
    Q_PROPERTY(QStringList stackAddKeys READ stackAddKeys NOTIFY shortcutKeysChanged)
    Q_PROPERTY(QStringList stackPasteKeys READ stackPasteKeys NOTIFY shortcutKeysChanged)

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
    MergeSelectionModel *mergeSelection() { return &m_mergeSelection; }
    DateRangePickerModel *datePicker() { return m_datePicker; }
    RowMenuModel *rowMenu() { return &m_rowMenu; }
    QuickLookViewModel *quickLook() { return &m_quickLook; }
    HistoryPanes *panes() const { return m_panes; }
    EditItemSheetModel *editSheet() const { return m_editSheet; }
    CollectionEditorModel *collectionEditor() const { return m_collectionEditor; }

    // The view appeared (the window was shown): the history is set up or
    // read again and the search field takes the focus.
    Q_INVOKABLE void appeared();
    // The view was hidden. Unless it shows again within the release delay,
    // the loaded history is let go until the next appearance.
    Q_INVOKABLE void disappeared();
    static constexpr int defaultReleaseDelayMs = 60'000;
    void setReleaseDelay(int ms) { m_releaseTimer.setInterval(ms); }

    // ---- keys ----
    // A key press that reached the window (Qt key, modifiers and the X key
    // code); true when it was handled. Down, Up, Return (Shift: as plain
    // text), Space, Escape, Ctrl+F, Ctrl+, (Settings) and the item shortcuts;
    // on the snippets pane Ctrl+Shift+1 to 9 paste the snippet of that
    // quick-paste slot.
    Q_INVOKABLE bool handleKey(int key, int modifiers, quint32 nativeScanCode = 0);
    // The quick-paste slot (0 to 8) of a key pressed with Ctrl+Shift, else -1:
    // the digit itself, the symbol Shift makes of it on a US layout, or the
    // digit row's X key code.
    static int quickPasteSlot(int key, int modifiers, quint32 nativeScanCode);
    // The snippet that slot's key pastes: of those in the slot, the one
    // edited last; empty for none.
    QString snippetInSlot(int slot) const;
    // Whether a key press in the search field is the window's rather than the
    // field's: Up, Down and Ctrl+F; of the item shortcuts (while they are on)
    // Ctrl+C while no text is selected there, Ctrl+Backspace while the field
    // is empty, and the others always.
    Q_INVOKABLE bool takesKeyFromSearchField(int key, int modifiers, bool hasSelectedText, bool isEmpty) const;
    // Return in the search field (with Shift: as plain text).
    Q_INVOKABLE void pasteSelectedFromSearch(int modifiers = 0);

    // ---- navigation and paging ----
    // +1 down, -1 up, among the shown clips; near the end the page grows.
    Q_INVOKABLE void moveSelection(int direction);
    Q_INVOKABLE void loadMore();
    Q_INVOKABLE void selectSidebar(const QString &caseName, const QString &payload = {});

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

    // ---- list header and toolbar ----
    // A sort menu entry ("Newest first", "Oldest first", "Most copied",
    // "Largest first", "Group by type", "Group by app"): sets the sort
    // order, then its direction.
    Q_INVOKABLE void chooseSort(const QString &entry);
    // The toolbar's multi-selection button: off again, or on (leaving the
    // snippets and paste-stack panes for All history) with the selected clip ticked.
    Q_INVOKABLE void toggleMultiSelect();
    // The header's "Select all" / "Select none": ticks exactly the shown
    // clips, or none when they all are.
    Q_INVOKABLE void toggleSelectAll();
    // The clips of the whole history captured in a day range (an invalid
    // date leaves that side open).
    Q_INVOKABLE int countItems(const QDate &from, const QDate &to);

    // ---- merge panel ----
    // The ticked clips of the filtered list, in its order.
    QList<ClipboardItemPtr> mergeSelectionItems() const;
    // One new text clip from the ticked clips, then multi-selection ends;
    // when the store refuses, the history stays as it was, the ticks stay
    // and `mergeError` says why.
    Q_INVOKABLE void mergeSelected();
    // Their texts (images and files too) as one plain text on the clipboard,
    // as the program's own write; multi-selection stays.
    Q_INVOKABLE void copySelected();
    // Deletes the unpinned ones in one go, then multi-selection ends; when
    // the store refuses, nothing is deleted and `mergeError` says why.
    Q_INVOKABLE void deleteSelected();

    // ---- multi-selection, sheets, collections ----
    Q_INVOKABLE void exitMultiSelect();
    // A tap on a row in merge mode: ticks or unticks it; with Shift, ticks
    // the shown clips from the last tapped one to this one.
    Q_INVOKABLE void toggleMergeSelection(const QString &clipId, bool shift);
    // Opens the new-snippet sheet with this text.
    void openSnippetEditor(const QString &prefill);
    // The image-text sheet's Copy: the text as a copy from another
    // application, so the capture records it.
    Q_INVOKABLE void copyRecognisedText(const QString &text);
    // Its "Save as new item": closes the sheet, then stores the text as a
    // new clip with the image clip's source.
    Q_INVOKABLE void saveRecognisedText(const QString &text);
    Q_INVOKABLE void newCollection();
    Q_INVOKABLE void editCollection(const QString &collectionId);
    // Deletes a collection from the store; showing it, the sidebar goes back to All history.
    Q_INVOKABLE void deleteCollection(const QString &collectionId);

    Q_INVOKABLE void close();
    Q_INVOKABLE void openSettings();
    // The settings window at a page ("storage", "privacy", …).
    Q_INVOKABLE void openSettingsPage(const QString &page);

    // ---- state ----
    int displayedCount() const { return m_page.limit(); }
    bool canLoadMore() const;
    QString mainPane() const;
    QString rightPane() const;
    QString listTitle() const { return m_listTitle; }
    bool showSidebar() const { return m_showSidebar; }
    void setShowSidebar(bool show);
    bool searchFocused() const { return m_searchFocused; }
    void setSearchFocused(bool focused);
    bool showQuickLook() const { return m_showQuickLook; }
    void setShowQuickLook(bool show);
    bool showDatePicker() const { return m_showDatePicker; }
    void setShowDatePicker(bool show);
    bool multiSelectMode() const { return m_multiSelectMode; }
    void setMultiSelectMode(bool on);
    QStringList selectedForMerge() const { return m_selectedForMerge; }
    void setSelectedForMerge(const QStringList &ids);
    QString mergeError() const { return m_mergeError; }
    QString tickedCountText() const;
    bool allShownTicked() const;
    QString sortLabel() const;
    QString dateLabel() const;
    QString editingItemId() const { return m_editingItemId; }
    void setEditingItemId(const QString &id);
    bool showCollectionEditor() const { return m_showCollectionEditor; }
    void setShowCollectionEditor(bool show);
    QString editingCollectionId() const { return m_editingCollectionId; }
    QString ocrItemId() const { return m_ocrItemId; }
    void setOcrItemId(const QString &id);
    bool showSnippetEditor() const { return m_showSnippetEditor; }
    void setShowSnippetEditor(bool show);
    QString snippetPrefillContent() const { return m_snippetPrefill; }
    bool sheetOpen() const
    {
        return !m_editingItemId.isEmpty() || m_showCollectionEditor || !m_ocrItemId.isEmpty() || m_showSnippetEditor;
    }
    QString selectedSnippetId() const { return m_selectedSnippetId; }
    void setSelectedSnippetId(const QString &id);
    int snippetCount() const { return m_snippetCount; }
    bool itemShortcutsEnabled() const;
    QStringList historyKeys() const;
    QStringList stackAddKeys() const;
    QStringList stackPasteKeys() const;

    // The clips shown on the current page, in order (C++).
    QList<ClipboardItemPtr> visibleClips() const;

Q_SIGNALS:
    void displayedCountChanged();
    void canLoadMoreChanged();
    void mainPaneChanged();
    void rightPaneChanged();
    void listTitleChanged();
    void showSidebarChanged();
    void searchFocusedChanged();
    void showQuickLookChanged();
    void showDatePickerChanged();
    void multiSelectModeChanged();
    void selectedForMergeChanged();
    void tickedCountTextChanged();
    void mergeErrorChanged();
    void sortLabelChanged();
    void dateLabelChanged();
    void editingItemIdChanged();
    void collectionEditorChanged();
    void ocrItemIdChanged();
    void snippetEditorChanged();
    void sheetOpenChanged();
    void selectedSnippetIdChanged();
    void snippetCountChanged();
    void itemShortcutsEnabledChanged();
    void shortcutKeysChanged();

private:
    // The collection editor is about to delete the collection it edits.
    void collectionEditorDeleted();
    bool isSnippets() const;
    void setDisplayedCount(int count);
    void listChanged();
    void sidebarChanged();
    void selectionChanged();
    void updateListTitle();
    void updateSnippetCount();
    void writeSnippet(const QString &snippetId, bool paste);
    void updateMergeSelection();
    template <typename T>
    void setSheetState(T &field, const T &value, void (ModalWindowViewModel::*changed)());
    void setMergeError(const QString &error);
    // Emits the changes of the derived states since the last call.
    void derivedChanged();

    QPointer<MainWindowViewModel> m_history;
    QPointer<PasteStackViewModel> m_pasteStack;
    AppSettings &m_settings;
    std::function<void()> m_close;
    std::function<void()> m_openSettings;
    std::function<void(const QString &page)> m_openSettingsPage;
    HistoryPageModel m_page;
    SidebarViewModel *m_sidebar = nullptr;
    RowMenuModel m_rowMenu{this};
    QuickLookViewModel m_quickLook{m_history};
    EditItemSheetModel *m_editSheet = nullptr;
    HistoryPanes *m_panes = nullptr;
    CollectionEditorModel *m_collectionEditor = nullptr;

    bool m_appeared = false;
    QTimer m_releaseTimer;
    qsizetype m_filteredCount = -1;
    QUuid m_selectedID;
    QString m_listTitle;
    bool m_showSidebar = true;
    bool m_searchFocused = false;
    bool m_showQuickLook = false;
    bool m_showDatePicker = false;
    bool m_multiSelectMode = false;
    QStringList m_selectedForMerge;
    MergeSelectionModel m_mergeSelection;
    DateRangePickerModel *m_datePicker = nullptr;
    QString m_mergeError;
    HistoryDates::DayCounter m_dayCounter;
    bool m_dayCounterStale = true;
    QUuid m_lastMergeTap;   // anchor of Shift ranges; never cleared
    QString m_editingItemId;
    bool m_showCollectionEditor = false;
    QString m_editingCollectionId;
    QString m_ocrItemId;
    bool m_showSnippetEditor = false;
    QString m_snippetPrefill;
    QString m_selectedSnippetId;
    int m_snippetCount = 0;

    // The derived states as last reported.
    QString m_lastMainPane;
    QString m_lastRightPane;
    bool m_lastItemShortcutsEnabled = true;
};
