#include "RuleConditionListModel.h"

#include "store/ClipboardType.h"
#include "rules/RuleMatcher.h"
#include "RuleWidgets.h"

namespace {

using ConditionEditor = RuleConditionListModel::Editor;

ConditionEditor editorOf(ConditionField field)
{
    switch (field) {
    case ConditionField::content: return ConditionEditor::Detector;
    case ConditionField::text: return ConditionEditor::Text;
    case ConditionField::sourceApp: return ConditionEditor::App;
    case ConditionField::website: return ConditionEditor::Website;
    case ConditionField::contentType: return ConditionEditor::ContentType;
    case ConditionField::length:
    case ConditionField::size:
    case ConditionField::time: break;
    }
    return ConditionEditor::Range;
}

bool takesPattern(ConditionOp op) { return op == ConditionOp::matches || op == ConditionOp::notMatches; }

} // namespace

QString RuleConditionListModel::appsTitle(const QList<RuleAppRef> &apps)
{
    if (apps.isEmpty())
        return QStringLiteral("Choose app\u2026");
    if (apps.size() == 1)
        return apps.first().name;
    return apps.first().name + QStringLiteral(" +") + QString::number(apps.size() - 1);
}

bool RuleConditionListModel::hasInvalidPattern(const RuleCondition &condition)
{
    return takesPattern(condition.op) && !condition.text.isEmpty() && !RuleMatcher::regex(condition.text);
}

QVariant RuleConditionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RuleCondition &c = m_conditions.at(index.row());
    switch (role) {
    case ConditionIdRole: return c.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case FieldTitleRole: return RuleDisplay::fieldTitle(c.field);
    case OperatorTitleRole: return RuleDisplay::operatorTitle(c.op);
    case OperatorTitlesRole: {
        QStringList titles;
        for (ConditionOp op : c.field.operators())
            titles.append(RuleDisplay::operatorTitle(op));
        return titles;
    }
    case EditorRole: return int(editorOf(c.field));
    case DetectorTitleRole: return c.detector ? c.detector->title() : QStringLiteral("Choose\u2026");
    case DetectorGlyphRole: return c.detector ? RuleDisplay::glyphName(glyph(*c.detector)) : QString();
    case DetectorTintRole:
        return QVariant::fromValue(c.detector ? RuleDisplay::colour(RuleDisplay::tint(*c.detector)) : QBTint::Tint::Accent);
    case TextRole: return c.text;
    case PlaceholderRole:
        if (c.field == ConditionField::website)
            return QStringLiteral("example.com");
        return takesPattern(c.op) ? QStringLiteral("Regular expression") : QStringLiteral("Text");
    case MonoRole: return c.field == ConditionField::text && takesPattern(c.op);
    case InvalidRole: return c.field == ConditionField::text && hasInvalidPattern(c);
    case MinimumRole: return c.min;
    case MaximumRole: return c.max;
    case UnitRole: return RuleDisplay::rangeUnit(c.field);
    case LowestRole: return RuleDisplay::rangeLowest(c.field);
    case HighestRole: return RuleDisplay::rangeHighest(c.field);
    case AppsTitleRole: return appsTitle(c.apps);
    case FirstAppRole: return c.apps.isEmpty() ? QString() : c.apps.first().bundleID;
    case ContentTypeTitleRole: return RuleDisplay::contentTypeTitle(c.contentType);
    case DetectorMenuTitleRole: return c.detector ? c.detector->menuTitle() : QString();
    default: return {};
    }
}

QHash<int, QByteArray> RuleConditionListModel::roleNames() const
{
    return {
        {ConditionIdRole, "conditionId"},
        {FieldTitleRole, "fieldTitle"},
        {OperatorTitleRole, "operatorTitle"},
        {OperatorTitlesRole, "operatorTitles"},
        {EditorRole, "valueEditor"},
        {DetectorTitleRole, "detectorTitle"},
        {DetectorGlyphRole, "detectorGlyph"},
        {DetectorTintRole, "detectorTint"},
        {TextRole, "text"},
        {PlaceholderRole, "placeholder"},
        {MonoRole, "mono"},
        {InvalidRole, "invalid"},
        {MinimumRole, "minimum"},
        {MaximumRole, "maximum"},
        {UnitRole, "unit"},
        {LowestRole, "lowest"},
        {HighestRole, "highest"},
        {AppsTitleRole, "appsTitle"},
        {FirstAppRole, "firstApp"},
        {ContentTypeTitleRole, "contentTypeTitle"},
        {DetectorMenuTitleRole, "detectorMenuTitle"},
    };
}

void RuleConditionListModel::setConditions(const QList<RuleCondition> &conditions)
{
    resetRows(m_conditions, conditions);
}

void RuleConditionListModel::append(const RuleCondition &condition) { appendRow(m_conditions, condition); }

void RuleConditionListModel::setField(int row, int fieldIndex)
{
    const QList<ConditionField> fields = ConditionField::allCases();
    if (fieldIndex < 0 || fieldIndex >= fields.size())
        return;
    changeRow(m_conditions, row, [&](RuleCondition &c) {
        if (c.field == fields.at(fieldIndex))
            return;
        const QUuid id = c.id;
        c = RuleCondition::blank(fields.at(fieldIndex));
        c.id = id;
    });
}

void RuleConditionListModel::setOperator(int row, int operatorIndex)
{
    changeRow(m_conditions, row, [&](RuleCondition &c) {
        const QList<ConditionOp> ops = c.field.operators();
        if (operatorIndex >= 0 && operatorIndex < ops.size())
            c.op = ops.at(operatorIndex);
    });
}

void RuleConditionListModel::setDetector(int row, int detectorIndex)
{
    const QList<DetectorKind> &kinds = DetectorKind::allCases();
    if (detectorIndex < 0 || detectorIndex >= kinds.size())
        return;
    changeRow(m_conditions, row, [&](RuleCondition &c) { c.detector = kinds.at(detectorIndex); });
}

void RuleConditionListModel::setText(int row, const QString &text)
{
    changeRow(m_conditions, row, [&](RuleCondition &c) { c.text = text; });
}

void RuleConditionListModel::setMinimum(int row, qint64 value)
{
    changeRow(m_conditions, row, [&](RuleCondition &c) { c.min = value; });
}

void RuleConditionListModel::setMaximum(int row, qint64 value)
{
    changeRow(m_conditions, row, [&](RuleCondition &c) { c.max = value; });
}

void RuleConditionListModel::setContentType(int row, int typeIndex)
{
    const QList<ClipboardType> &types = ClipboardTypes::allCases();
    if (typeIndex < 0 || typeIndex >= types.size())
        return;
    changeRow(m_conditions, row, [&](RuleCondition &c) { c.contentType = ClipboardTypes::rawValue(types.at(typeIndex)); });
}

void RuleConditionListModel::toggleApp(int row, const QString &bundleID, const QString &name)
{
    changeRow(m_conditions, row, [&](RuleCondition &c) {
        const auto sameApp = [&bundleID](const RuleAppRef &app) { return app.bundleID == bundleID; };
        if (std::any_of(c.apps.cbegin(), c.apps.cend(), sameApp))
            c.apps.removeIf(sameApp);
        else
            c.apps.append({bundleID, name});
    });
}

void RuleConditionListModel::addApp(int row, const QString &bundleID, const QString &name)
{
    if (bundleID.isEmpty())
        return;
    changeRow(m_conditions, row, [&](RuleCondition &c) {
        const bool present = std::any_of(c.apps.cbegin(), c.apps.cend(),
                                         [&bundleID](const RuleAppRef &app) { return app.bundleID == bundleID; });
        if (!present)
            c.apps.append({bundleID, name});
    });
}

void RuleConditionListModel::remove(int row) { removeRowAt(m_conditions, row); }
