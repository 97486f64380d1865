#pragma once

#include "PickerKeyMonitor.h"
#include "PickerSelection.h"
#include "PopoverListModel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ClipboardMonitor;
class ModelContainer;
class PickerClipQuery;
class ShellCommands;

// The tray popover: the nine newest clips (of the 80 newest, without those
// hidden from it) under a search, picked with the pointer, the arrows or
// Ctrl+1 to Ctrl+9 and pasted into the application in front (Shift+Enter for
// plain text); Ctrl+Enter and the menu open the history window, the settings,
// an update check, pause or quit. Made once by the shell: the search lasts
// from one showing to the next, and so does the selection unless clips
// arrived meanwhile: then the popover opens on the newest, so that Return
// pastes what was just copied. While it is shown the selection stays on its
// clip. Main thread only.
class MenuBarPopoverViewModel : public QObject, public PickerKeys
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell for the tray popover.")
    Q_INTERFACES(PickerKeys)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(PopoverListModel *rows READ rows CONSTANT)
    Q_PROPERTY(bool isSearching READ isSearching NOTIFY searchTextChanged)
    Q_PROPERTY(QString sectionTitle READ sectionTitle NOTIFY listChanged)
    Q_PROPERTY(QString sectionCount READ sectionCount NOTIFY listChanged)
    Q_PROPERTY(bool showsSectionHeader READ showsSectionHeader NOTIFY listChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY listChanged)
    Q_PROPERTY(int preferredHeight READ preferredHeight NOTIFY listChanged)
    Q_PROPERTY(bool monitoringPaused READ monitoringPaused WRITE setMonitoringPaused NOTIFY monitoringPausedChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    static constexpr int maxRows = 9;
    static constexpr int queryLimit = 80;
    static constexpr int width = 380;
    static constexpr int rowHeight = 48;

    MenuBarPopoverViewModel(ModelContainer *container, ClipboardMonitor *clipboardMonitor, ShellCommands *shell,
                            std::function<void()> onDismiss, QObject *parent = nullptr);
    ~MenuBarPopoverViewModel() override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int selectedIndex() const { return m_selection.index(); }
    PopoverListModel *rows() { return &m_rows; }
    bool isSearching() const { return !m_searchText.isEmpty(); }
    // "Recent", "Results", or empty when nothing is listed.
    QString sectionTitle() const;
    // The number of matching clips while searching (beyond the nine listed).
    QString sectionCount() const;
    bool showsSectionHeader() const { return isSearching() && !m_flat.isEmpty(); }
    QString emptyText() const;
    // The popover's height for what it lists.
    int preferredHeight() const;
    bool monitoringPaused() const;
    void setMonitoringPaused(bool paused);
    QString errorMessage() const;

    // The clips listed, in order (at most nine), and how many matched.
    const QList<ClipboardItemPtr> &flatItems() const { return m_flat; }
    qsizetype candidateCount() const { return m_candidateCount; }

    bool handleKey(int key, Qt::KeyboardModifiers modifiers) override;

    // The view came on screen: times are counted anew, the search takes the
    // focus, and after new copies the newest clip is selected.
    Q_INVOKABLE void appeared();
    // The view left the screen.
    Q_INVOKABLE void disappeared();
    Q_INVOKABLE void hoverRow(int row);
    // The pointer moved over a row (at a global position): the row is
    // selected. A row that comes under a pointer that stays still (the list
    // changed under it) is not.
    Q_INVOKABLE void pointerMoved(int row, QPointF globalPosition);
    // A click on a row.
    Q_INVOKABLE void pasteRow(int row);
    // Return in the search field.
    Q_INVOKABLE void submitSearch();
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void toggleRecording();
    Q_INVOKABLE void openHistoryWindow();
    Q_INVOKABLE void openSettings();
    Q_INVOKABLE void checkForUpdates();
    Q_INVOKABLE void quit();

    void pasteSelectedItem(bool plain);
    void pasteItem(const ClipboardItemPtr &item);
    void pasteItemPlain(const ClipboardItemPtr &item);

Q_SIGNALS:
    void searchTextChanged();
    void selectedIndexChanged();
    void listChanged();
    void monitoringPausedChanged();
    void errorMessageChanged();
    // The search field should take the keyboard focus.
    void focusSearchRequested();

private:
    void rebuild();
    void select(int index);
    // The newest clip of the query (its id and time), to tell new copies by.
    std::pair<QUuid, qint64> newestClip() const;
    void dismiss();

    PickerClipQuery *m_query;
    QPointer<ClipboardMonitor> m_monitor;
    ShellCommands *m_shell;
    std::function<void()> m_onDismiss;
    QString m_searchText;
    QList<ClipboardItemPtr> m_flat;
    qsizetype m_candidateCount = 0;
    PickerSelection m_selection;
    QPointF m_lastPointer{-1e9, -1e9};
    bool m_shown = false;
    std::pair<QUuid, qint64> m_newestShown;  // as last seen on screen
    PopoverListModel m_rows;
};
