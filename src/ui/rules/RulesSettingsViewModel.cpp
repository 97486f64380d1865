#include "RulesSettingsViewModel.h"

#include "platform/base/Dates.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "rules/RuleBehaviour.h"
#include "RuleEditorViewModel.h"
#include "RuleWidgets.h"
#include "store/StoreError.h"
#include "ui/kit/ViewHost.h"

#include <QSet>

RulesSettingsViewModel::RulesSettingsViewModel(ModelContainer *container, QObject *parent, int rowHeight)
    : QObject(parent),
      m_container(container),
      m_rowHeight(rowHeight),
      m_rules(new RuleListModel(this)),
      m_presets(new RulePresetCellModel(this)),
      m_drag(new RowReorder([this](const QString &id) { return m_rules->indexOf(id); }, this))
{
    connect(m_drag, &RowReorder::changed, this, &RulesSettingsViewModel::dragHintChanged);
    connect(m_drag, &RowReorder::moveRequested, this, &RulesSettingsViewModel::move);
    if (m_container) {
        m_context = new ModelContext(*m_container, this);
        connect(m_container, &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
            if (changes.touches(ClipboardRule::schema().name))
                reload();
        });
    }
    reload();
}

RulesSettingsViewModel::~RulesSettingsViewModel() = default;

QString RulesSettingsViewModel::countText() const
{
    const int n = m_rules->count();
    if (n == 0)
        return QStringLiteral("No rules");
    return n == 1 ? QStringLiteral("1 rule") : QString::number(n) + QStringLiteral(" rules");
}

QString RulesSettingsViewModel::dragHint() const
{
    const int target = m_drag->effectiveDrop();
    const int from = m_drag->draggingIndex();
    if (target < 0 || from < 0)
        return QStringLiteral("Drag to reorder. Match counts cover the last 7 days.");
    const int place = from >= target ? target + 1 : target;
    return QStringLiteral("Drop to run \u201C") + m_rules->rules().at(from)->name() + QStringLiteral("\u201D ")
         + ordinal(place) + QStringLiteral(". Counts cover the last 7 days.");
}

QString RulesSettingsViewModel::deleteMessage() const
{
    if (!m_pendingDelete)
        return {};
    return QStringLiteral("\u201C") + m_pendingDelete->name() + QStringLiteral("\u201D will be permanently deleted.");
}

void RulesSettingsViewModel::reload()
{
    QList<std::shared_ptr<ClipboardRule>> rules;
    if (m_context) {
        try {
            FetchDescriptor<ClipboardRule> runOrder;
            runOrder.sortBy = {SortDescriptor(ClipboardRule::Fields::priority),
                               SortDescriptor(ClipboardRule::Fields::createdAt)};
            rules = m_context->fetch(runOrder);
        } catch (const StoreError &e) {
            setErrorMessage(QStringLiteral("Failed to load rules: ") + e.description());
        }
    }
    m_rules->setRules(rules);
    QSet<QString> presets;
    for (const auto &rule : rules)
        if (const auto id = rule->presetID())
            presets.insert(*id);
    m_presets->setAddedPresets(presets);
    m_drag->listChanged();
    Q_EMIT rulesChanged();
}

std::shared_ptr<ClipboardRule> RulesSettingsViewModel::ruleWithId(const QString &id) const
{
    const int i = m_rules->indexOf(id);
    return i < 0 ? nullptr : m_rules->rules().at(i);
}

std::shared_ptr<ClipboardRule> RulesSettingsViewModel::newRule(const QString &name) const
{
    ClipboardRule::Values v;
    v.name = name;
    v.isEnabled = true;
    v.priority = m_rules->count();
    v.createdAt = Clock::now();
    return std::make_shared<ClipboardRule>(v);
}

QString RulesSettingsViewModel::commit(const QString &failurePrefix)
{
    QString failure;
    if (!m_context) {
        failure = QStringLiteral("No store is open.");
    } else {
        try {
            m_context->save();
        } catch (const StoreError &e) {
            // What the store did not take is dropped, so the list shows what is stored.
            m_context->rollback();
            failure = e.description();
        }
    }
    setErrorMessage(failure.isEmpty() ? QString() : failurePrefix + failure);
    reload();
    return failure;
}

void RulesSettingsViewModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}

void RulesSettingsViewModel::renumber(const QList<std::shared_ptr<ClipboardRule>> &list)
{
    for (int k = 0; k < list.size(); ++k)
        if (list.at(k)->priority() != k)
            list.at(k)->setPriority(k);
}

// --- the editor ---

int RulesSettingsViewModel::position(const RuleEditorTarget &target) const
{
    if (target.rule) {
        const int i = m_rules->indexOf(target.rule->id().toString(QUuid::WithoutBraces));
        if (i >= 0)
            return i + 1;
    }
    return m_rules->count() + 1;
}

void RulesSettingsViewModel::openEditor(RuleEditorTarget target)
{
    closeEditor();
    const int total = m_rules->count() + (target.rule ? 0 : 1);
    const int place = position(target);
    m_editorHost = new ViewHost([this] { closeEditor(); }, {m_container.data()}, this);
    m_editor = new RuleEditorViewModel(
        std::move(target), place, total, m_container.data(),
        [this](const std::shared_ptr<ClipboardRule> &rule, const RuleDraft &draft) { return save(rule, draft); },
        m_editorHost);
    // Saved or cancelled: the sheet goes, whether or not a view shows it.
    connect(m_editor, &RuleEditorViewModel::dismissRequested, this, &RulesSettingsViewModel::closeEditor);
    Q_EMIT editorChanged();
}

void RulesSettingsViewModel::closeEditor()
{
    if (!m_editorHost)
        return;
    // The sheet may be running the close that got here.
    m_editorHost->deleteLater();
    m_editorHost = nullptr;
    m_editor = nullptr;
    Q_EMIT editorChanged();
}

QString RulesSettingsViewModel::save(const std::shared_ptr<ClipboardRule> &rule, const RuleDraft &draft)
{
    if (!m_context)
        return QStringLiteral("No store is open.");
    if (rule) {
        draft.writeTo(*rule);
    } else {
        const auto created = newRule(draft.name);
        draft.writeTo(*created);
        m_context->insert(created);
    }
    return commit(QStringLiteral("Failed to save rule: "));
}

void RulesSettingsViewModel::addRule() { openEditor({QUuid::createUuid(), nullptr, RuleDraft::blank()}); }

void RulesSettingsViewModel::edit(const QString &ruleId)
{
    const auto rule = ruleWithId(ruleId);
    if (!rule)
        return;
    RuleBehaviour::migrateLegacyIfNeeded(*rule);
    openEditor({QUuid::createUuid(), rule, RuleDraft::fromRule(*rule)});
}

void RulesSettingsViewModel::openCell(const QString &presetId)
{
    const auto preset = RulePreset::preset(presetId.isEmpty() ? std::nullopt : std::optional<QString>(presetId));
    if (!preset) {
        addRule();
        return;
    }
    for (const auto &rule : m_rules->rules()) {
        if (rule->presetID() == preset->id) {
            edit(rule->id().toString(QUuid::WithoutBraces));
            return;
        }
    }
    openEditor({QUuid::createUuid(), nullptr, RuleDraft::fromPreset(*preset)});
}

// --- the store writes ---

void RulesSettingsViewModel::addPreset(const QString &presetId)
{
    const auto preset = RulePreset::preset(presetId);
    if (!preset || !m_context)
        return;
    const auto rule = newRule(preset->ruleName);
    RuleDraft::fromPreset(*preset).writeTo(*rule);
    m_context->insert(rule);
    commit(QStringLiteral("Failed to add rule: "));
}

void RulesSettingsViewModel::duplicate(const QString &ruleId)
{
    const auto source = ruleWithId(ruleId);
    if (!source || !m_context)
        return;
    RuleDraft draft = RuleDraft::fromRule(*source);
    draft.name = source->name() + QStringLiteral(" copy");
    draft.presetID.reset();
    const auto copy = newRule(draft.name);
    draft.writeTo(*copy);
    m_context->insert(copy);
    QList<std::shared_ptr<ClipboardRule>> list = m_rules->rules();
    const int k = int(list.indexOf(source));
    list.insert(qMin((k < 0 ? int(list.size()) - 1 : k) + 1, int(list.size())), copy);
    renumber(list);
    commit(QStringLiteral("Failed to duplicate rule: "));
}

void RulesSettingsViewModel::setRuleEnabled(const QString &ruleId, bool enabled)
{
    const auto rule = ruleWithId(ruleId);
    if (!rule)
        return;
    rule->setIsEnabled(enabled);
    commit(enabled ? QStringLiteral("Failed to turn on rule: ") : QStringLiteral("Failed to pause rule: "));
}

void RulesSettingsViewModel::toggleEnabled(const QString &ruleId)
{
    if (const auto rule = ruleWithId(ruleId))
        setRuleEnabled(ruleId, !rule->isEnabled());
}

void RulesSettingsViewModel::moveUp(const QString &ruleId)
{
    const int i = m_rules->indexOf(ruleId);
    if (i > 0)
        move(ruleId, i - 1);
}

void RulesSettingsViewModel::moveDown(const QString &ruleId)
{
    const int i = m_rules->indexOf(ruleId);
    if (i >= 0 && i < m_rules->count() - 1)
        move(ruleId, i + 2);
}

void RulesSettingsViewModel::move(const QString &ruleId, int target)
{
    const int from = m_rules->indexOf(ruleId);
    const std::optional<int> to = RowReorder::destination(from, target, m_rules->count());
    m_drag->end();
    if (!to)
        return;
    QList<std::shared_ptr<ClipboardRule>> list = m_rules->rules();
    list.move(from, *to);
    renumber(list);
    commit(QStringLiteral("Failed to move rule: "));
}

void RulesSettingsViewModel::askDelete(const QString &ruleId)
{
    const auto rule = ruleWithId(ruleId);
    if (!rule || rule == m_pendingDelete)
        return;
    m_pendingDelete = rule;
    Q_EMIT pendingDeleteChanged();
}

void RulesSettingsViewModel::cancelDelete()
{
    if (!m_pendingDelete)
        return;
    m_pendingDelete.reset();
    Q_EMIT pendingDeleteChanged();
}

void RulesSettingsViewModel::confirmDelete()
{
    const auto rule = std::exchange(m_pendingDelete, nullptr);
    if (!rule)
        return;
    Q_EMIT pendingDeleteChanged();
    if (!m_context)
        return;
    m_context->remove(rule);
    QList<std::shared_ptr<ClipboardRule>> list = m_rules->rules();
    list.removeIf([&rule](const auto &r) { return r->id() == rule->id(); });
    renumber(list);
    commit(QStringLiteral("Failed to delete rule: "));
}

void RulesSettingsViewModel::normalizeLegacy()
{
    bool changed = false;
    for (const auto &rule : m_rules->rules())
        changed = RuleBehaviour::migrateLegacyIfNeeded(*rule) || changed;
    if (changed)
        commit(QStringLiteral("Failed to convert older rules: "));
}
