#include "RuleLiveTestModel.h"

#include "platform/base/Dates.h"
#include "store/SmartCollection.h"
#include "platform/base/Text.h"

// --- RuleConditionResultsModel ---

int RuleConditionResultsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_results.size());
}

QVariant RuleConditionResultsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const ConditionResult &r = m_results.at(index.row());
    switch (role) {
    case MatchedRole: return r.matched;
    case Qt::DisplayRole:
    case DescriptionRole: return r.description;
    default: return {};
    }
}

QHash<int, QByteArray> RuleConditionResultsModel::roleNames() const
{
    return {{MatchedRole, "matched"}, {DescriptionRole, "description"}};
}

void RuleConditionResultsModel::setResults(const QList<ConditionResult> &results)
{
    beginResetModel();
    m_results = results;
    endResetModel();
}

// --- RuleEffectsModel ---

int RuleEffectsModel::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : count(); }

QVariant RuleEffectsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const RuleLiveTest::Effect &e = m_effects.at(index.row());
    switch (role) {
    case SymbolRole: return e.symbol;
    case Qt::DisplayRole:
    case TextRole: return e.text;
    case MutedRole: return e.muted;
    case TintRole: return QVariant::fromValue(e.tint);
    case TagsRole: return e.tags;
    default: return {};
    }
}

QHash<int, QByteArray> RuleEffectsModel::roleNames() const
{
    return {{SymbolRole, "symbol"}, {TextRole, "text"}, {MutedRole, "muted"}, {TintRole, "tint"}, {TagsRole, "tags"}};
}

void RuleEffectsModel::setEffects(const QList<RuleLiveTest::Effect> &effects)
{
    if (effects == m_effects)
        return;
    const int before = count();
    beginResetModel();
    m_effects = effects;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

// --- RuleLiveTestModel ---

RuleLiveTestModel::RuleLiveTestModel(QObject *parent)
    : QObject(parent), m_conditionResults(new RuleConditionResultsModel(this)), m_effects(new RuleEffectsModel(this))
{
    recompute();
}

void RuleLiveTestModel::setSample(const QString &sample)
{
    if (sample == m_sample)
        return;
    m_sample = sample;
    Q_EMIT sampleChanged();
    recompute();
}

QString RuleLiveTestModel::characterCountText() const
{
    return QString::number(Text::characterCount(m_sample)) + QStringLiteral(" chars");
}

void RuleLiveTestModel::setSampleApp(const std::optional<KnownApp> &app)
{
    if (app == m_app)
        return;
    m_app = app;
    Q_EMIT sampleAppChanged();
    recompute();
}

void RuleLiveTestModel::chooseSampleApp(const QString &bundleID, const QString &name)
{
    if (bundleID.isEmpty())
        setSampleApp(std::nullopt);
    else
        setSampleApp(KnownApp{bundleID, name.isEmpty() ? bundleID : name});
}

RuleLiveTestModel::ResultState RuleLiveTestModel::resultState() const
{
    if (m_sample.isEmpty())
        return ResultState::Empty;
    return m_result.matched ? ResultState::Matched : ResultState::Unmatched;
}

RuleLiveTestModel::Outcome RuleLiveTestModel::outcome() const
{
    if (!m_sample.isEmpty() && !m_result.matched)
        return Outcome::NoMatch;
    return m_actions.isEmpty() ? Outcome::NoActions : Outcome::Effects;
}

void RuleLiveTestModel::setDraft(const QList<RuleCondition> &conditions, bool matchAll, const QList<RuleAction> &actions)
{
    m_conditions = conditions;
    m_matchAll = matchAll;
    m_actions = actions;
    recompute();
}

void RuleLiveTestModel::setCollections(const QList<std::shared_ptr<SmartCollection>> &collections)
{
    m_collections = collections;
    recompute();
}

void RuleLiveTestModel::recompute()
{
    const QDateTime now = Clock::now();
    m_result = RuleMatcher::evaluate(m_conditions, m_matchAll, RuleLiveTest::sampleInput(m_sample, m_app, now));
    m_summary = RuleLiveTest::summary(m_result, m_conditions.size(), m_matchAll);
    m_conditionResults->setResults(m_sample.isEmpty() ? QList<ConditionResult>() : m_result.results);
    m_effects->setEffects(RuleLiveTest::effects(m_actions, m_sample, m_collections, now));
    Q_EMIT resultChanged();
}
