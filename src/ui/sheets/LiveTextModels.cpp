#include "LiveTextModels.h"

QRectF LiveTextBoxes::fromRecognised(double x, double y, double width, double height)
{
    return QRectF(x, 1.0 - y - height, width, height);
}

void LiveTextWordModel::setWords(const QList<Word> &words)
{
    beginResetModel();
    m_words = words;
    m_first = 0;
    m_last = -1;
    endResetModel();
}

void LiveTextWordModel::setSelection(int first, int last)
{
    if (m_words.isEmpty() || first > last) {
        first = 0;
        last = -1;
    } else {
        first = qBound(0, first, int(m_words.size()) - 1);
        last = qBound(0, last, int(m_words.size()) - 1);
    }
    if (first == m_first && last == m_last)
        return;
    // Every row whose state may change: the union of both ranges.
    const int oldFirst = m_first, oldLast = m_last;
    m_first = first;
    m_last = last;
    const int from = oldLast < oldFirst ? first : (last < first ? oldFirst : qMin(oldFirst, first));
    const int to = oldLast < oldFirst ? last : (last < first ? oldLast : qMax(oldLast, last));
    if (from <= to)
        Q_EMIT dataChanged(index(qMax(0, from - 1)), index(to), {SelectedRole, SelectionRightRole});
}

int LiveTextWordModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_words.size()); }

QVariant LiveTextWordModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Word &word = m_words[index.row()];
    switch (role) {
    case TextRole: return word.text;
    case BoxXRole: return word.box.x();
    case BoxYRole: return word.box.y();
    case BoxWidthRole: return word.box.width();
    case BoxHeightRole: return word.box.height();
    case LineRole: return word.line;
    case SelectedRole: return index.row() >= m_first && index.row() <= m_last;
    case SelectionRightRole: {
        const int next = index.row() + 1;
        if (next <= m_last && next < m_words.size() && m_words[next].line == word.line)
            return m_words[next].box.left();
        return word.box.right();
    }
    case LineTopRole: return word.lineBox.isNull() ? word.box.top() : qMin(word.box.top(), word.lineBox.top());
    case LineHeightRole: {
        if (word.lineBox.isNull())
            return word.box.height();
        const double top = qMin(word.box.top(), word.lineBox.top());
        return qMax(word.box.bottom(), word.lineBox.bottom()) - top;
    }
    }
    return {};
}

QHash<int, QByteArray> LiveTextWordModel::roleNames() const
{
    return {{TextRole, "text"},       {BoxXRole, "boxX"}, {BoxYRole, "boxY"},        {BoxWidthRole, "boxWidth"},
            {BoxHeightRole, "boxHeight"}, {LineRole, "line"}, {SelectedRole, "selected"},
            {SelectionRightRole, "selectionRight"}, {LineTopRole, "lineTop"}, {LineHeightRole, "lineHeight"}};
}

void LiveTextBoxModel::setBoxes(const QList<Box> &boxes)
{
    beginResetModel();
    m_boxes = boxes;
    endResetModel();
}

int LiveTextBoxModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_boxes.size()); }

QVariant LiveTextBoxModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Box &box = m_boxes[index.row()];
    switch (role) {
    case TextRole: return box.text;
    case NameRole: return box.name;
    case BoxXRole: return box.box.x();
    case BoxYRole: return box.box.y();
    case BoxWidthRole: return box.box.width();
    case BoxHeightRole: return box.box.height();
    case OpenableRole: return box.openable;
    case KindRole: return box.kind;
    }
    return {};
}

QHash<int, QByteArray> LiveTextBoxModel::roleNames() const
{
    return {{TextRole, "text"},         {NameRole, "name"},           {BoxXRole, "boxX"},
            {BoxYRole, "boxY"},         {BoxWidthRole, "boxWidth"},   {BoxHeightRole, "boxHeight"},
            {OpenableRole, "openable"}, {KindRole, "kind"}};
}
