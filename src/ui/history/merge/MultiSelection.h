#pragma once

#include "store/ClipboardItem.h"
#include "MergeSelectionModel.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <functional>

class HistoryPageModel;
class MainWindowViewModel;

// The history window's multi-selection: whether it is on, the ticked clips
// (in the order they were ticked), the merge panel over them and what its
// buttons do. The shown page's rows read their tick as the `isTicked` role.
// Main thread only.
class MultiSelection : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    Q_PROPERTY(bool multiSelectMode READ multiSelectMode WRITE setMultiSelectMode NOTIFY multiSelectModeChanged FINAL)
    Q_PROPERTY(QStringList selectedForMerge READ selectedForMerge WRITE setSelectedForMerge NOTIFY
                   selectedForMergeChanged FINAL)
    // The merge panel: the ticked clips that the filtered list holds, in its
    // order (a ticked clip the search hides stays ticked but is left out).
    Q_PROPERTY(MergeSelectionModel *mergeSelection READ mergeSelection CONSTANT FINAL)
    // Why the merge panel's last merge, copy or delete failed; empty after
    // one that worked.
    Q_PROPERTY(QString mergeError READ mergeError NOTIFY mergeErrorChanged FINAL)
    // The list header in multi-selection: "3 of 40" (ticked ids, listed clips).
    Q_PROPERTY(QString tickedCountText READ tickedCountText NOTIFY tickedCountTextChanged FINAL)
    // Every shown clip is ticked (the header's button reads "Select none").
    Q_PROPERTY(bool allShownTicked READ allShownTicked NOTIFY tickedCountTextChanged FINAL)

public:
    struct Services {
        MainWindowViewModel *history = nullptr;                // required
        HistoryPageModel *page = nullptr;                      // required: its rows show the ticks
        std::function<QList<ClipboardItemPtr>()> shownClips;  // the clips of the shown page
    };

    explicit MultiSelection(const Services &services, QObject *parent = nullptr);

    bool multiSelectMode() const { return m_multiSelectMode; }
    void setMultiSelectMode(bool on);
    QStringList selectedForMerge() const { return m_selectedForMerge; }
    void setSelectedForMerge(const QStringList &ids);
    MergeSelectionModel *mergeSelection() { return &m_mergeSelection; }
    QString mergeError() const { return m_mergeError; }
    QString tickedCountText() const;
    bool allShownTicked() const;

    // The toolbar's button: off again, or on (leaving the snippets and
    // paste-stack panes for All history) with the selected clip ticked.
    Q_INVOKABLE void toggleMultiSelect();
    Q_INVOKABLE void exitMultiSelect();
    // A tap on a row in merge mode: ticks or unticks it; with Shift, ticks
    // the shown clips from the last tapped one to this one.
    Q_INVOKABLE void toggleMergeSelection(const QString &clipId, bool shift);
    // The header's "Select all" / "Select none": ticks exactly the shown
    // clips, or none when they all are.
    Q_INVOKABLE void toggleSelectAll();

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

Q_SIGNALS:
    void multiSelectModeChanged();
    void selectedForMergeChanged();
    void tickedCountTextChanged();
    void mergeErrorChanged();

private:
    void updateMergeSelection();
    void setMergeError(const QString &error);

    QPointer<MainWindowViewModel> m_history;
    QPointer<HistoryPageModel> m_page;
    std::function<QList<ClipboardItemPtr>()> m_shownClips;
    bool m_multiSelectMode = false;
    QStringList m_selectedForMerge;
    MergeSelectionModel m_mergeSelection;
    QString m_mergeError;
    QUuid m_lastMergeTap;   // anchor of Shift ranges; never cleared
};
