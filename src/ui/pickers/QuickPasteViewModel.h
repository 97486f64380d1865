#pragma once

#include "PickerFilters.h"
#include "PickerKeyMonitor.h"
#include "PickerSelection.h"
#include "QuickPasteListModel.h"

#include <QObject>
#include <QPointF>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

#include <functional>

class ClipboardMonitor;
class ModelContainer;
class PickerClipQuery;

// The quick-paste panel that the main hotkey shows beside the pointer: every
// clip, newest first, under a search of their text; the arrows or the
// pointer choose a row, Enter or a click pastes it into the application in
// front and closes the panel. Made once by the shell: the search lasts from
// one showing to the next, the selection starts again on the first row each
// time the panel takes the focus. Main thread only.
class QuickPasteViewModel : public QObject, public PickerKeys
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the shell for the quick-paste panel.")
    Q_INTERFACES(PickerKeys)
    Q_PROPERTY(QString searchText READ searchText WRITE setSearchText NOTIFY searchTextChanged)
    Q_PROPERTY(int selectedIndex READ selectedIndex NOTIFY selectedIndexChanged)
    Q_PROPERTY(QuickPasteListModel *rows READ rows CONSTANT)
    Q_PROPERTY(int shownCount READ shownCount NOTIFY listChanged)
    Q_PROPERTY(int totalCount READ totalCount NOTIFY listChanged)
    Q_PROPERTY(QString countText READ countText NOTIFY listChanged)
    Q_PROPERTY(QString emptySymbol READ emptySymbol NOTIFY searchTextChanged)
    Q_PROPERTY(QString emptyText READ emptyText NOTIFY searchTextChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)
public:
    QuickPasteViewModel(ModelContainer *container, ClipboardMonitor *clipboardMonitor, std::function<void()> onClose,
                        QObject *parent = nullptr);
    ~QuickPasteViewModel() override;

    QString searchText() const { return m_searchText; }
    void setSearchText(const QString &text);
    int selectedIndex() const { return m_selection.index(); }
    QuickPasteListModel *rows() { return &m_rows; }
    int shownCount() const { return int(m_filtered.size()); }
    int totalCount() const;
    // "12 of 340".
    QString countText() const;
    QString emptySymbol() const;
    QString emptyText() const;
    QString errorMessage() const;

    const QList<ClipboardItemPtr> &filteredItems() const { return m_filtered; }

    bool handleKey(int key, Qt::KeyboardModifiers modifiers) override;

    // The panel took the focus: the first row is selected, the search takes
    // the focus, and the clips are read again when they changed meanwhile.
    Q_INVOKABLE void becameKey();
    // The panel is shown or hidden: while hidden, store changes only mark the
    // list stale.
    Q_INVOKABLE void setShown(bool shown);
    Q_INVOKABLE void hoverRow(int row);
    // The pointer moved over a row (at a global position): the row is
    // selected. A row that comes under a pointer that stays still (the list
    // changed under it) is not.
    Q_INVOKABLE void pointerMoved(int row, QPointF globalPosition);
    // A click on a row.
    Q_INVOKABLE void pasteRow(int row);
    Q_INVOKABLE void clearSearch();
    Q_INVOKABLE void close();

    // Writes the clip, closes the panel, then pastes; a clip that could not be
    // written is not pasted (the clipboard still holds something else).
    void pasteItem(const ClipboardItemPtr &item);

Q_SIGNALS:
    void searchTextChanged();
    void selectedIndexChanged();
    void listChanged();
    void errorMessageChanged();
    // The search field should take the keyboard focus.
    void focusSearchRequested();

private:
    void refilter();
    void select(int index);

    PickerClipQuery *m_query;
    QPointer<ClipboardMonitor> m_monitor;
    std::function<void()> m_onClose;
    QString m_searchText;
    QuickPasteFilter m_filter;
    QList<ClipboardItemPtr> m_filtered;
    PickerSelection m_selection;
    QPointF m_lastPointer{-1e9, -1e9};
    QuickPasteListModel m_rows;
};
