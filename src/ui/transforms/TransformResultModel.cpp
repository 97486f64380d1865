#include "TransformResultModel.h"

#include "platform/base/Text.h"
#include "analysis/TextTransform.h"
#include "TransformSummary.h"

int TransformLineModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant TransformLineModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Line &line = m_lines[index.row()];
    switch (role) {
    case NumberRole: return line.number;
    case Qt::DisplayRole:
    case TextRole: return line.text;
    case MarkedRole: return line.marked;
    default: return {};
    }
}

QHash<int, QByteArray> TransformLineModel::roleNames() const
{
    return {{NumberRole, "number"}, {TextRole, "lineText"}, {MarkedRole, "marked"}};
}

void TransformLineModel::setLines(const QList<Line> &lines)
{
    if (lines == m_lines)
        return;
    beginResetModel();
    m_lines = lines;
    endResetModel();
}

namespace {

QString lineCountText(qsizetype n) { return QString::number(n) + (n == 1 ? QStringLiteral(" line") : QStringLiteral(" lines")); }

QList<TransformLineModel::Line> shownLinesOf(const QStringList &lines, const QSet<qsizetype> &marks)
{
    QList<TransformLineModel::Line> out;
    for (qsizetype i = 0; i < lines.size() && i < TransformResultModel::shownLines; ++i)
        out.append({int(i + 1), Text::characterPrefix(lines[i], TransformResultModel::shownLineLength), marks.contains(i)});
    return out;
}

} // namespace

TransformResultModel::TransformResultModel(QObject *parent)
    : QObject(parent), m_beforeLines(new TransformLineModel(this)), m_afterLines(new TransformLineModel(this))
{
}

void TransformResultModel::show(const QString &transformId, const QString &before, const QString &after, bool applied)
{
    const auto transform = TextTransform::fromRawValue(transformId);
    m_title = transform ? transform->menuTitle() : QString();
    m_applied = transform && applied;
    if (!transform) {
        m_badge.clear();
        m_beforeCount.clear();
        m_afterCount.clear();
        m_beforeMore = m_afterMore = false;
        m_beforeLines->setLines({});
        m_afterLines->setLines({});
        Q_EMIT changed();
        return;
    }
    m_badge = TransformSummary::delta(before, after).value_or(QString());
    const QStringList b = TransformSummary::lines(before);
    const QStringList a = TransformSummary::lines(after);
    m_beforeCount = lineCountText(b.size());
    m_afterCount = lineCountText(a.size());
    m_beforeMore = b.size() > shownLines;
    m_afterMore = a.size() > shownLines;
    m_beforeLines->setLines(shownLinesOf(b, TransformSummary::unmatchedLines(b, a)));
    m_afterLines->setLines(shownLinesOf(a, TransformSummary::unmatchedLines(a, b)));
    Q_EMIT changed();
}

QString TransformResultModel::afterTitle() const
{
    return m_applied ? QStringLiteral("After \u00B7 copied as a new clip") : QStringLiteral("After \u00B7 copies as a new clip");
}

QString TransformResultModel::undoHelp() const
{
    return m_applied ? QStringLiteral("Put the original text back on the clipboard") : QStringLiteral("Dismiss the preview");
}
