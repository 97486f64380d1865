#include "PickerSelection.h"

#include <algorithm>

void PickerSelection::select(int index, const QList<ClipboardItemPtr> &list)
{
    m_index = index;
    m_clipID = index >= 0 && index < list.size() ? list[index]->id() : QUuid();
}

bool PickerSelection::follow(const QList<ClipboardItemPtr> &list)
{
    const int before = m_index;
    if (!m_clipID.isNull()) {
        const auto it = std::find_if(list.cbegin(), list.cend(),
                                     [this](const ClipboardItemPtr &item) { return item->id() == m_clipID; });
        if (it != list.cend()) {
            m_index = int(it - list.cbegin());
            return m_index != before;
        }
    }
    select(m_index, list);
    return false;
}

ClipboardItemPtr PickerSelection::clip(const QList<ClipboardItemPtr> &list) const
{
    return m_index >= 0 && m_index < list.size() ? list[m_index] : nullptr;
}

void PickerSelection::down(const QList<ClipboardItemPtr> &list)
{
    if (!list.isEmpty())
        select(std::min(m_index + 1, int(list.size()) - 1), list);
}

void PickerSelection::up(const QList<ClipboardItemPtr> &list) { select(std::max(m_index - 1, 0), list); }
