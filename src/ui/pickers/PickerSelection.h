#pragma once

#include "store/ClipboardItem.h"

#include <QList>
#include <QUuid>

// The selected row of a picker, held on its clip rather than on its place:
// when the list changes under it (a copy made meanwhile, a clip deleted
// elsewhere), the selection stays on the clip the user chose, so Return
// never pastes another. Only when that clip left the list does the place
// count: the clip now standing there is selected, and a place past the end
// selects nothing until an arrow key brings it back.
class PickerSelection
{
public:
    int index() const { return m_index; }
    QUuid clipID() const { return m_clipID; }

    // Selects a place of `list` (and the clip standing there, if any).
    void select(int index, const QList<ClipboardItemPtr> &list);
    // Follows the selected clip into a new list; true when the place changed.
    bool follow(const QList<ClipboardItemPtr> &list);
    // The selected clip, when the place lies inside `list`.
    ClipboardItemPtr clip(const QList<ClipboardItemPtr> &list) const;

    // The arrow keys: one place on, never past the last row (nothing for an
    // empty list), or one place back, never before the first.
    void down(const QList<ClipboardItemPtr> &list);
    void up(const QList<ClipboardItemPtr> &list);

private:
    int m_index = 0;
    QUuid m_clipID;
};
