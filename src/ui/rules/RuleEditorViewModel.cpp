#include "RuleEditorViewModel.h"

#include "store/ClipboardItem.h"
#include "store/ClipboardType.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "rules/RulePreset.h"
#include "RuleWidgets.h"
#include "store/SmartCollection.h"
#include "store/StoreError.h"
#include "platform/base/SymbolName.h"

#include <QSet>

namespace {

const QString invalidPatternText = QStringLiteral("Fix the regular expression first");

} // namespace

// --- RuleCollectionsModel ---

int RuleCollectionsModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant RuleCollectionsModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const Entry &e = m_entries.at(index.row());
    switch (role) {
    case CollectionIdRole: return e.id.toString(QUuid::WithoutBraces);
    case Qt::DisplayRole:
    case NameRole: return e.name;
    default: return {};
    }
}

QHash<int, QByteArray> RuleCollectionsModel::roleNames() const
{
    return {{CollectionIdRole, "collectionId"}, {NameRole, "name"}};
}

void RuleCollectionsModel::setEntries(const QList<Entry> &entries)
{
    const int before = count();
    beginResetModel();
    m_entries = entries;
    endResetModel();
    if (count() != before)
        Q_EMIT countChanged();
}

// --- RuleEditorViewModel ---

RuleEditorViewModel::RuleEditorViewModel(RuleEditorTarget target, int position, int total, ModelContainer *container,
                                         SaveHandler onSave, QObject *parent, int actionRowHeight)
    : QObject(parent),
      m_target(std::move(target)),
      m_position(position),
      m_total(total),
      m_container(container),
      m_onSave(std::move(onSave)),
      m_actionRowHeight(actionRowHeight),
      m_name(m_target.draft.name),
      m_enabled(m_target.draft.isEnabled),
      m_matchAll(m_target.draft.matchAll),
      m_conditions(new RuleConditionListModel(this)),
      m_actions(new RuleActionListModel(this)),
      m_knownApps(new KnownAppsModel(this)),
      m_appChoices(new KnownAppsModel(this)),
      m_installedApps(new ApplicationChooserModel(this)),
      m_collections(new RuleCollectionsModel(this)),
      m_actionDrag(new RowReorder([this](const QString &id) { return m_actions->indexOf(id); }, this)),
      m_liveTest(new RuleLiveTestModel(this)),
      m_historyCheck(new RuleHistoryCheck(this))
{
    m_conditions->setConditions(m_target.draft.conditions);
    m_actions->setActions(m_target.draft.actions);
    connect(m_actionDrag, &RowReorder::moveRequested, this, &RuleEditorViewModel::moveAction);
    connect(m_actions, &RuleActionListModel::edited, m_actionDrag, &RowReorder::listChanged);
    // A new rule is tried on its preset's sample; a stored one starts empty.
    if (!m_target.rule)
        m_liveTest->setSample(RuleLiveTest::sampleText(m_target.draft.presetID));
    m_hasInvalidPattern = std::any_of(m_target.draft.conditions.cbegin(), m_target.draft.conditions.cend(),
                                      &RuleConditionListModel::hasInvalidPattern);
    connect(m_conditions, &RuleConditionListModel::edited, this, &RuleEditorViewModel::onConditionsEdited);
    connect(m_actions, &RuleActionListModel::edited, this, &RuleEditorViewModel::refreshMenu);
    connect(m_actions, &RuleActionListModel::edited, this, &RuleEditorViewModel::updateLiveTest);
    connect(this, &RuleEditorViewModel::matchingChanged, this, [this] {
        updateLiveTest();
        m_historyCheck->recompute(m_conditions->conditions(), m_matchAll);
    });
    load();
    updateLiveTest();
    m_historyCheck->recompute(m_conditions->conditions(), m_matchAll, true);
    if (m_container) {
        connect(m_container, &ModelContainer::didSave, this, [this](const ModelChanges &changes) {
            if (changes.touches(SmartCollection::schema().name))
                loadCollections();
        });
    }
}

RuleEditorViewModel::~RuleEditorViewModel() = default;

QString RuleEditorViewModel::titleFor(const RuleEditorTarget &target)
{
    return target.rule ? QStringLiteral("Edit rule") : QStringLiteral("New rule");
}

QString RuleEditorViewModel::subtitleFor(const RuleEditorTarget &target, int position, int total)
{
    const QString base = QStringLiteral("runs ") + ordinal(position) + QStringLiteral(" of ")
                         + QString::number(qMax(position, total));
    const std::optional<RulePreset> preset = RulePreset::preset(target.draft.presetID);
    if (!preset)
        return base.at(0).toUpper() + base.mid(1);
    QString name = preset->title;
    const QList<RuleCondition> conditions = preset->conditions();
    if (!conditions.isEmpty() && conditions.first().detector)
        name = conditions.first().detector->summaryName();
    const QString middle = QStringLiteral(" preset \u00B7 ");
    return target.rule ? QString(name + middle + base) : QString(QStringLiteral("From the ") + name + middle + base);
}

QString RuleEditorViewModel::title() const { return titleFor(m_target); }
QString RuleEditorViewModel::subtitle() const { return subtitleFor(m_target, m_position, m_total); }

QString RuleEditorViewModel::headerGlyph() const
{
    if (const auto preset = RulePreset::preset(m_target.draft.presetID))
        return RuleDisplay::glyphName(preset->symbol);
    return SymbolName("point.bottomleft.forward.to.point.topright.scurvepath");
}

QBTint::Tint RuleEditorViewModel::headerTint() const
{
    if (const auto preset = RulePreset::preset(m_target.draft.presetID))
        return RuleDisplay::colour(preset->tint);
    return QBTint::Tint::Accent;
}

int RuleEditorViewModel::headerIconSize() const { return RulePreset::preset(m_target.draft.presetID) ? 18 : 16; }

void RuleEditorViewModel::setName(const QString &name)
{
    if (name == m_name)
        return;
    m_name = name;
    Q_EMIT nameChanged();
}

void RuleEditorViewModel::setRuleEnabled(bool enabled)
{
    if (enabled == m_enabled)
        return;
    m_enabled = enabled;
    Q_EMIT ruleEnabledChanged();
}

void RuleEditorViewModel::setMatchAll(bool matchAll)
{
    if (matchAll == m_matchAll)
        return;
    m_matchAll = matchAll;
    Q_EMIT matchAllChanged();
    Q_EMIT matchingChanged();
}

QStringList RuleEditorViewModel::fieldTitles() const
{
    QStringList out;
    for (ConditionField f : ConditionField::allCases())
        out.append(RuleDisplay::fieldTitle(f));
    return out;
}

QStringList RuleEditorViewModel::detectorTitles() const
{
    QStringList out;
    for (DetectorKind k : DetectorKind::allCases())
        out.append(k.menuTitle());
    return out;
}

QStringList RuleEditorViewModel::contentTypeTitles() const
{
    QStringList out;
    for (ClipboardType t : ClipboardTypes::allCases())
        out.append(ClipboardTypes::displayName(t));
    return out;
}

QStringList RuleEditorViewModel::maskTitles() const
{
    return {QStringLiteral("In list and previews"), QStringLiteral("In the list only")};
}

QString RuleEditorViewModel::saveHelp() const
{
    return m_hasInvalidPattern ? invalidPatternText : QStringLiteral("Save rule (Ctrl+Enter)");
}

RuleDraft RuleEditorViewModel::draft() const
{
    RuleDraft d;
    d.name = m_name;
    d.isEnabled = m_enabled;
    d.matchAll = m_matchAll;
    d.conditions = m_conditions->conditions();
    d.actions = m_actions->actions();
    d.presetID = m_target.draft.presetID;
    return d;
}

void RuleEditorViewModel::load()
{
    if (!m_container)
        return;
    try {
        ModelContext context(*m_container);
        FetchDescriptor<ClipboardItem> newest;
        newest.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        newest.fetchLimit = newestClipCount;
        m_recentItems = context.fetch(newest);
    } catch (const StoreError &) {
        m_recentItems.clear();  // a history that cannot be read offers no applications
    }
    m_knownApps->setApps(KnownApps::from(m_recentItems, knownAppLimit));
    QList<RuleInput> inputs;
    inputs.reserve(m_recentItems.size());
    for (const auto &item : std::as_const(m_recentItems))
        inputs.append(RuleInput::fromItem(*item));
    m_historyCheck->setHistory(m_recentItems, inputs);
    // A new rule pretends to come from the application of the newest clip that names one.
    if (!m_target.rule && !m_liveTest->sampleApp() && m_knownApps->count() > 0)
        m_liveTest->setSampleApp(m_knownApps->apps().constFirst());
    loadCollections();
}

void RuleEditorViewModel::updateLiveTest()
{
    m_liveTest->setDraft(m_conditions->conditions(), m_matchAll, m_actions->actions());
}

void RuleEditorViewModel::loadCollections()
{
    QList<RuleCollectionsModel::Entry> entries;
    m_collectionRecords.clear();
    if (m_container) {
        try {
            ModelContext context(*m_container);
            FetchDescriptor<SmartCollection> byName;
            byName.sortBy = {SortDescriptor(SmartCollection::Fields::name)};
            m_collectionRecords = context.fetch(byName);
            for (const auto &c : std::as_const(m_collectionRecords))
                entries.append({c->id(), c->name()});
        } catch (const StoreError &) {
            entries.clear();
            m_collectionRecords.clear();
        }
    }
    m_collections->setEntries(entries);
    m_liveTest->setCollections(m_collectionRecords);
}

void RuleEditorViewModel::onConditionsEdited()
{
    const QList<RuleCondition> &conditions = m_conditions->conditions();
    const bool invalid = std::any_of(conditions.cbegin(), conditions.cend(), &RuleConditionListModel::hasInvalidPattern);
    if (invalid != m_hasInvalidPattern) {
        m_hasInvalidPattern = invalid;
        Q_EMIT hasInvalidPatternChanged();
    }
    if (!invalid && m_errorMessage == invalidPatternText)
        setErrorMessage({});
    refreshMenu();
    Q_EMIT matchingChanged();
}

// --- add menus ---

void RuleEditorViewModel::toggleMenu(Menu menu)
{
    setOpenMenu(menu == m_openMenu ? Menu::None : menu);
}

void RuleEditorViewModel::closeMenu() { setOpenMenu(Menu::None); }

void RuleEditorViewModel::setOpenMenu(Menu menu)
{
    if (menu == m_openMenu)
        return;
    m_openMenu = menu;
    // The old panel may be running the entry that closed it.
    if (m_menuPanel)
        m_menuPanel->deleteLater();
    m_menuPanel = nullptr;
    if (menu == Menu::Condition)
        m_menuPanel = new RuleMenuPanelModel(QStringLiteral("Filter conditions"), 500, RuleMenu::Opening::below,
                                             conditionMenuColumns(), this);
    else if (menu == Menu::Action)
        m_menuPanel = new RuleMenuPanelModel(QStringLiteral("Filter actions"), 300, RuleMenu::Opening::above,
                                             actionMenuColumns(), this);
    if (m_menuPanel) {
        if (const auto it = m_anchors.constFind(int(m_openMenu)); it != m_anchors.cend())
            m_menuPanel->setAnchor(*it);
    }
    Q_EMIT openMenuChanged();
}

void RuleEditorViewModel::setMenuAnchor(Menu menu, const QRectF &frame)
{
    m_anchors.insert(int(menu), frame);
    if (m_menuPanel && menu == m_openMenu)
        m_menuPanel->setAnchor(frame);
}

void RuleEditorViewModel::refreshMenu()
{
    if (m_openMenu == Menu::Condition)
        m_menuPanel->setColumns(conditionMenuColumns());
    else if (m_openMenu == Menu::Action)
        m_menuPanel->setColumns(actionMenuColumns());
}

QList<RuleMenuColumn> RuleEditorViewModel::conditionMenuColumns()
{
    const QList<RuleCondition> &conditions = m_conditions->conditions();
    const auto hasField = [&conditions](ConditionField field) {
        return std::any_of(conditions.cbegin(), conditions.cend(),
                           [field](const RuleCondition &c) { return c.field == field; });
    };

    RuleMenuSection detected{QStringLiteral("detected"), QStringLiteral("Detected content"), {}};
    for (DetectorKind kind : DetectorKind::allCases()) {
        const bool added = std::any_of(conditions.cbegin(), conditions.cend(), [kind](const RuleCondition &c) {
            return c.field == ConditionField::content && c.detector == kind;
        });
        const RuleTint tint = RuleDisplay::tint(kind);
        detected.items.append({kind.rawValue(), kind.menuTitle(), RuleDisplay::glyphName(glyph(kind)),
                               tint == RuleTint::gray ? QBTint::Tint::Text2 : RuleDisplay::colour(tint), QString(), added,
                               [this, kind] {
                                   RuleCondition c = RuleCondition::blank(ConditionField::content);
                                   c.detector = kind;
                                   addCondition(c);
                               }});
    }

    // One entry of the second column: `unique` marks it added while the
    // draft has a condition on that field.
    const auto item = [&](const char *id, const char *title, SymbolName symbol, const char *detail,
                          std::optional<ConditionField> unique, ConditionField field, ConditionOp op) {
        RuleMenuItem entry{QString::fromLatin1(id), QString::fromUtf8(title), symbol,
                           QBTint::Tint::Text2, QString::fromUtf8(detail), unique && hasField(*unique), {}};
        entry.action = [this, field, op] {
            RuleCondition c = RuleCondition::blank(field);
            c.op = op;
            addCondition(c);
        };
        return entry;
    };
    using F = ConditionField;
    using O = ConditionOp;
    const RuleMenuSection text{QStringLiteral("text"), QStringLiteral("Text"),
                               {item("contains", "Contains…", "textformat", "", {}, F::text, O::contains),
                                item("regex", "Matches regex…", "chevron.left.forwardslash.chevron.right",
                                     "Advanced", {}, F::text, O::matches),
                                item("length", "Length is…", "ruler", "", F::length, F::length, O::between)}};
    const RuleMenuSection source{QStringLiteral("source"), QStringLiteral("Source"),
                                 {item("app", "Source app…", "macwindow", "", F::sourceApp, F::sourceApp, O::is),
                                  item("website", "Copied from website…", "globe", "", F::website, F::website,
                                       O::is)}};
    const RuleMenuSection clip{QStringLiteral("item"), QStringLiteral("Item"),
                               {item("type", "Content type…", "square.on.circle", "Text, link…",
                                     F::contentType, F::contentType, O::is),
                                item("size", "Size is…", "internaldrive", "", F::size, F::size, O::between),
                                item("time", "Copied between…", "clock", "Time", F::time, F::time, O::between)}};
    return {{detected}, {text, source, clip}};
}

QList<RuleMenuColumn> RuleEditorViewModel::actionMenuColumns()
{
    struct Entry {
        RuleActionKind kind;
        const char *title;
        QBTint::Tint tint;
        const char *detail;
        bool unique;
    };
    using K = RuleActionKind;
    const QList<std::pair<const char *, QList<Entry>>> groups{
        {"Organize",
         {{K::addTag, "Add tag", QBTint::Tint::Text2, "", true},
          {K::pin, "Pin to top", QBTint::Tint::Text2, "", true},
          {K::addToCollection, "Add to collection…", QBTint::Tint::Text2, "", true}}},
        {"Lifetime",
         {{K::expire, "Expire after…", QBTint::Tint::Text2, "", true},
          {K::deleteAfterPaste, "Delete after first paste", QBTint::Tint::Text2, "", true},
          {K::dontSave, "Don't save to history", QBTint::Tint::Red, "Stops other actions", true}}},
        {"Privacy",
         {{K::mask, "Mask content", QBTint::Tint::Text2, "", true},
          {K::excludeFromSync, "Mark as local only", QBTint::Tint::Text2, "", true},
          {K::hideFromPopover, "Hide from tray popover", QBTint::Tint::Text2, "", true}}},
        {"Transform",
         {{K::stripFormatting, "Strip formatting", QBTint::Tint::Text2, "", true},
          {K::trimWhitespace, "Trim whitespace", QBTint::Tint::Text2, "", true},
          {K::stripTracking, "Strip tracking parameters", QBTint::Tint::Text2, "", true},
          {K::changeCase, "Change case…", QBTint::Tint::Text2, "8 styles", false},
          {K::transform, "Other transform…", QBTint::Tint::Text2, "Base64, JSON…", false}}},
    };
    RuleMenuColumn column;
    for (const auto &[group, entries] : groups) {
        RuleMenuSection section{QString::fromLatin1(group), QString::fromLatin1(group), {}};
        for (const Entry &e : entries) {
            const RuleActionKind kind = e.kind;
            section.items.append({kind.rawValue(), QString::fromUtf8(e.title), RuleDisplay::symbol(kind),
                                  e.tint, QString::fromUtf8(e.detail),
                                  e.unique && m_actions->contains(kind), [this, kind] { addAction(kind); }});
        }
        column.append(section);
    }
    return {column};
}

void RuleEditorViewModel::addCondition(const RuleCondition &condition)
{
    m_conditions->append(condition);
    closeMenu();
}

void RuleEditorViewModel::addAction(RuleActionKind kind)
{
    m_actions->append(RuleAction::blank(kind));
    closeMenu();
}

void RuleEditorViewModel::prepareAppMenu(int row)
{
    const QList<RuleCondition> &conditions = m_conditions->conditions();
    if (row < 0 || row >= conditions.size()) {
        m_appChoices->setApps({});
        return;
    }
    QList<KnownApp> choices;
    QSet<QString> ids;
    for (const RuleAppRef &app : conditions.at(row).apps) {
        choices.append({app.bundleID, app.name});
        ids.insert(app.bundleID);
    }
    const QSet<QString> selected = ids;
    for (const KnownApp &app : m_knownApps->apps()) {
        if (!ids.contains(app.bundleID)) {
            choices.append(app);
            ids.insert(app.bundleID);
        }
    }
    m_appChoices->setApps(choices, selected);
}

void RuleEditorViewModel::moveAction(const QString &actionId, int target)
{
    m_actions->move(actionId, target);
    m_actionDrag->end();
}

// --- save and cancel ---

bool RuleEditorViewModel::save()
{
    if (m_closed)
        return false;
    if (m_hasInvalidPattern) {
        setErrorMessage(invalidPatternText);
        return false;
    }
    QString failure;
    if (m_onSave) {
        try {
            failure = m_onSave(m_target.rule, draft());
        } catch (const std::exception &e) {
            failure = QString::fromUtf8(e.what());
            if (failure.isEmpty())
                failure = QStringLiteral("unknown error");
        }
    }
    if (!failure.isEmpty()) {
        setErrorMessage(QStringLiteral("Failed to save rule: ") + failure);
        return false;
    }
    setErrorMessage({});
    m_closed = true;
    closeMenu();
    Q_EMIT dismissRequested();
    return true;
}

void RuleEditorViewModel::cancel()
{
    m_closed = true;
    closeMenu();
    Q_EMIT dismissRequested();
}

void RuleEditorViewModel::setErrorMessage(const QString &message)
{
    if (message == m_errorMessage)
        return;
    m_errorMessage = message;
    Q_EMIT errorMessageChanged();
}
