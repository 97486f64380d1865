#include "RulesSettingsModels.h"

#include "ui/clips/ItemDisplay.h"
#include "rules/RuleBehaviour.h"
#include "rules/RuleSummary.h"
#include "RuleWidgets.h"
#include "platform/base/SymbolName.h"

#include <QSet>

// --- RuleListModel ---

int RuleListModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RuleListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ClipboardRule &rule = *m_rules.at(index.row());
    const bool on = rule.isEnabled();
    switch (role) {
    case RuleIdRole: return rule.id().toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole: return rule.name().isEmpty() ? QStringLiteral("Untitled rule") : rule.name();
    case RuleEnabledRole: return on;
    case ShowsPresetRole: return on && rule.presetID().has_value();
    case SummaryRole:
        return RuleSummary::text(RuleBehaviour::conditions(rule), rule.matchAll(), RuleBehaviour::actions(rule));
    case CountRole: return on ? QString::number(RuleBehaviour::matchesLast7Days(rule)) : QStringLiteral("Off");
    case CountCaptionRole: return on ? QStringLiteral("this week") : QStringLiteral("paused");
    case CountHelpRole: return countHelp(rule);
    case FirstRole: return index.row() == 0;
    case LastRole: return index.row() == count() - 1;
    default: return {};
    }
}

QHash<int, QByteArray> RuleListModel::roleNames() const
{
    return {{RuleIdRole, "ruleId"},       {NameRole, "name"},           {RuleEnabledRole, "ruleEnabled"},
            {ShowsPresetRole, "showsPreset"}, {SummaryRole, "summary"}, {CountRole, "countText"},
            {CountCaptionRole, "countCaption"}, {CountHelpRole, "countHelp"}, {FirstRole, "first"},
            {LastRole, "last"}};
}

void RuleListModel::setRules(const QList<std::shared_ptr<ClipboardRule>> &rules)
{
    // Rows of rules that stay are kept, moved where they now stand (a drag
    // under way keeps its row, a focused control its focus); only rows of
    // rules that went or came are removed or made.
    const int before = count();
    QSet<QUuid> wanted;
    for (const auto &rule : rules)
        wanted.insert(rule->id());
    for (int i = int(m_rules.size()) - 1; i >= 0; --i) {
        if (wanted.contains(m_rules.at(i)->id()))
            continue;
        beginRemoveRows({}, i, i);
        m_rules.removeAt(i);
        endRemoveRows();
    }
    for (int i = 0; i < rules.size(); ++i) {
        int at = -1;
        for (int j = i; j < m_rules.size() && at < 0; ++j)
            if (m_rules.at(j)->id() == rules.at(i)->id())
                at = j;
        if (at < 0) {
            beginInsertRows({}, i, i);
            m_rules.insert(i, rules.at(i));
            endInsertRows();
            continue;
        }
        if (at != i) {
            beginMoveRows({}, at, at, {}, i);
            m_rules.move(at, i);
            endMoveRows();
        }
        m_rules[i] = rules.at(i);
    }
    if (!m_rules.isEmpty())
        Q_EMIT dataChanged(index(0), index(count() - 1));
    if (count() != before)
        Q_EMIT countChanged();
}

int RuleListModel::indexOf(const QString &id) const
{
    const QUuid uuid = QUuid::fromString(id);
    if (uuid.isNull())
        return -1;
    for (int i = 0; i < m_rules.size(); ++i)
        if (m_rules.at(i)->id() == uuid)
            return i;
    return -1;
}

QString RuleListModel::countHelp(const ClipboardRule &rule)
{
    const std::optional<QDateTime> last = rule.lastMatchedAt();
    if (!last)
        return QStringLiteral("No matches yet");
    return QStringLiteral("Last matched ") + ItemDisplay::relative(*last) + QStringLiteral(" \u00B7 ")
         + QString::number(rule.matchCount()) + QStringLiteral(" total");
}

// --- RulePresetCellModel ---

RulePresetCellModel::RulePresetCellModel(QObject *parent) : QAbstractListModel(parent) {}

int RulePresetCellModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(RulePreset::all().size()) + 1;
}

QVariant RulePresetCellModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QList<RulePreset> &all = RulePreset::all();
    if (index.row() == all.size()) {
        switch (role) {
        case PresetIdRole: return QString();
        case Qt::DisplayRole:
        case TitleRole: return QStringLiteral("Blank rule");
        case SubtitleRole: return QStringLiteral("Pick your own conditions");
        case GlyphRole: return SymbolName("plus").toString();
        case TintRole: return QVariant::fromValue(QBTint::Tint::Gray);
        case AddedRole: return false;
        case AddHelpRole: return QString();
        default: return {};
        }
    }
    const RulePreset &p = all.at(index.row());
    switch (role) {
    case PresetIdRole: return p.id;
    case Qt::DisplayRole:
    case TitleRole: return p.title;
    case SubtitleRole: return p.subtitle;
    case GlyphRole: return RuleDisplay::glyphName(p.symbol);
    case TintRole: return QVariant::fromValue(RuleDisplay::colour(p.tint));
    case AddedRole: return m_added.contains(p.id);
    case AddHelpRole: return QString(QStringLiteral("Add the ") + p.title + QStringLiteral(" rule"));
    default: return {};
    }
}

QHash<int, QByteArray> RulePresetCellModel::roleNames() const
{
    return {{PresetIdRole, "presetId"}, {TitleRole, "title"}, {SubtitleRole, "subtitle"}, {GlyphRole, "glyph"},
            {TintRole, "tint"},         {AddedRole, "added"}, {AddHelpRole, "addHelp"}};
}

void RulePresetCellModel::setAddedPresets(const QSet<QString> &ids)
{
    if (ids == m_added)
        return;
    m_added = ids;
    Q_EMIT dataChanged(index(0), index(rowCount() - 1), {AddedRole});
}
