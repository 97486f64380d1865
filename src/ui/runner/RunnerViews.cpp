#include "RunnerViews.h"

#include "store/ClipboardItem.h"
#include "store/ClipboardRule.h"
#include "ui/detail/CodeBlockViewModel.h"
#include "ui/detail/CodeColorCache.h"
#include "analysis/CodeDetector.h"
#include "ui/detail/CodeHighlighter.h"
#include "ui/detail/CodeText.h"
#include "ui/detail/DetailViewModel.h"
#include "demo/DemoHistory.h"
#include "DetailSamples.h"
#include "ui/history/window/HistoryWindow.h"
#include "ImageTextSamples.h"
#include "ui/history/list/MainWindowViewModel.h"
#include "ui/history/window/ModalWindowViewModel.h"
#include "store/ModelContainer.h"
#include "store/ModelContext.h"
#include "ui/onboarding/OnboardingWindow.h"
#include "ui/pickers/PickerViews.h"
#include "ui/rules/RuleBuilderSheet.h"
#include "rules/RuleBehaviour.h"
#include "rules/RulePreset.h"
#include "ui/rules/RulesSettingsViewModel.h"
#include "ui/settings/SettingsViewModel.h"
#include "ui/settings/SettingsWindow.h"
#include "SheetSamples.h"
#include "store/SmartCollection.h"
#include "SnippetSamples.h"
#include "design/ThemeStore.h"
#include "ThemeSamples.h"
#include "TransformSamples.h"
#include "app/SequenceWindow.h"

#include <QDir>
#include <QEventLoop>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTimer>

#include <functional>
#include <map>

#include <memory>

namespace {

constexpr QSize kSettingsSize{820, 740};

// Colours a text as the code view would and keeps the runs in the colour
// cache, so that the view is drawn coloured at once, as a clip shown a moment
// ago is.
void colourAhead(const QString &code, std::optional<CodeLanguage> language)
{
    const QString shown = CodeText::prepare(code, 400, 1000);
    QEventLoop loop;
    std::optional<CodeColorRuns> runs;
    CodeHighlighter::highlight(shown, language ? language->hljsName() : QString(),
                               std::make_shared<CodeHighlightRequest>(), [&](std::optional<CodeColorRuns> result) {
                                   runs = std::move(result);
                                   loop.quit();
                               });
    loop.exec();
    if (runs)
        CodeColorCache::store(*runs, CodeColorCache::Key::forText(shown, language));
}

// The code view over the newest demo clip in `languageName` of at least
// `minBytes` bytes.
ViewSpec codeView(const QString &languageName, bool wrap, qint64 minBytes = 0)
{
    return {QUrl(QStringLiteral("qrc:/runner/CodeSampleView.qml")), [languageName, wrap, minBytes](ViewHost &host) {
                QString code;
                std::optional<CodeLanguage> language;
                if (host.modelContainer()) {
                    ModelContext context(*host.modelContainer());
                    FetchDescriptor<ClipboardItem> newestFirst;
                    newestFirst.sortBy = {{ClipboardItem::Fields::timestamp, SortDescriptor::Reverse}};
                    for (const auto &item : context.fetch(newestFirst)) {
                        language = CodeDetector::cachedLanguage(*item);
                        if (language && language->rawValue() == languageName && item->content().size() >= minBytes) {
                            code = item->getContentAsString().value_or(QString());
                            break;
                        }
                    }
                }
                colourAhead(code, language);
                return QVariantMap{{QStringLiteral("code"), code},
                                   {QStringLiteral("language"), language ? language->rawValue() : QString()},
                                   {QStringLiteral("wrap"), wrap}};
            }};
}

// The history window over a store of its own in the folder `folder` of the
// home; `fill` fills a new store.
ViewSpec historyOverOwnStore(const QString &folder, const std::function<void(ModelContainer &)> &fill = {},
                             SidebarSelection::Case sidebar = SidebarSelection::Case::all)
{
    return {HistoryWindow::viewSpec().source, [folder, fill, sidebar](ViewHost &host) {
                static std::map<QString, std::unique_ptr<ModelContainer>> stores;
                std::unique_ptr<ModelContainer> &store = stores[folder];
                if (!store) {
                    const QString dir = QDir::homePath() + u'/' + folder;
                    QDir().mkpath(dir);
                    store = ModelContainer::open(dir + QStringLiteral("/Quillbox.store"), ModelContainer::quillboxSchema());
                    if (fill && ModelContext(*store).fetchCount<ClipboardItem>() == 0)
                        fill(*store);
                }
                auto *over = new ViewHost({}, {store.get(), host.clipboardMonitor(), host.pasteStack(), host.updater(), host.shell()},
                                          &host);
                return HistoryWindow::viewSpec(sidebar).properties(*over);
            }};
}

// The demo history with the demo snippets.
void fillWithSnippets(ModelContainer &store)
{
    DemoHistory::fill(store);
    DemoHistory::fillSnippets(store);
}

// The demo history with smart collections: long names, one of no clip, one
// of every clip (and a colour that is none).
void fillWithCollections(ModelContainer &store)
{
    DemoHistory::fill(store);
    ModelContext context(store);
    const QDateTime made = QDateTime::currentDateTime().addDays(-30);
    const struct {
        const char *name, *color, *app, *text;
    } collections[] = {
        {"Work", "#3366FF", "Slack", nullptr},
        {"Release notes and meeting minutes of the quarterly planning", "#E0563B", nullptr, "release"},
        {"Nothing in here yet", "#2FA36B", "No such app", nullptr},
        {"Everything", "not a colour", nullptr, nullptr},
    };
    int n = 0;
    for (const auto &c : collections) {
        auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), QString::fromUtf8(c.name),
                                                            QStringLiteral("folder"), QString::fromUtf8(c.color),
                                                            made.addSecs(++n));
        if (c.app)
            collection->setFilterSourceApp(QString::fromUtf8(c.app));
        if (c.text)
            collection->setFilterTextPattern(QString::fromUtf8(c.text));
        context.insert(collection);
    }
    context.save();
}

// Shows the history window and waits until its history is read (on a thread
// of its own), so that a state set up on its clips finds them.
void appearWithHistory(ModalWindowViewModel &window)
{
    window.appeared();
    MainWindowViewModel *history = window.history();
    if (history->historyReady())
        return;
    QEventLoop loop;
    QObject::connect(history, &MainWindowViewModel::historyReadyChanged, &loop, [&] {
        if (history->historyReady())
            loop.quit();
    });
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    loop.exec();
}

// The history window, loaded, in a state `prepare` sets up.
ViewSpec historyIn(std::function<void(ModalWindowViewModel &)> prepare)
{
    const ViewSpec spec = HistoryWindow::viewSpec();
    return {spec.source, [spec, prepare](ViewHost &host) {
                QVariantMap properties = spec.properties(host);
                if (auto *model = properties.value(QStringLiteral("model")).value<ModalWindowViewModel *>()) {
                    appearWithHistory(*model);
                    prepare(*model);
                }
                return properties;
            }};
}

// ---- what the history views show ----

// The first shown item of the view's window (popups included) that `is` picks.
QQuickItem *shownItem(QQuickItem *root, const std::function<bool(QQuickItem *)> &is)
{
    QQuickItem *top = root && root->window() ? root->window()->contentItem() : root;
    if (!top)
        return nullptr;
    QList<QQuickItem *> queue{top};
    while (!queue.isEmpty()) {
        QQuickItem *item = queue.takeFirst();
        if (!item->isVisible())
            continue;
        if (is(item))
            return item;
        queue.append(item->childItems());
    }
    return nullptr;
}

// The named item of the view's window (popups included), while it is shown.
QQuickItem *shownItem(QQuickItem *root, const QString &name)
{
    return shownItem(root, [&name](QQuickItem *item) { return item->objectName() == name; });
}

ModalWindowViewModel *windowModel(QQuickItem *root)
{
    return root ? root->property("model").value<ModalWindowViewModel *>() : nullptr;
}

// The history read, its kinds counted and its first clips listed.
QString historyShown(QQuickItem *root)
{
    ModalWindowViewModel *window = windowModel(root);
    if (!window)
        return QStringLiteral("no history window");
    MainWindowViewModel *history = window->history();
    if (!history->historyReady())
        return QStringLiteral("the history is not read yet");
    int counted = 0;
    for (const QVariant &count : history->kindCounts())
        counted += count.toInt();
    if (history->allCount() == 0 || counted != history->allCount())
        return QStringLiteral("%1 of %2 clips counted by kind").arg(counted).arg(history->allCount());
    if (!shownItem(root, QStringLiteral("row0")))
        return QStringLiteral("no clip listed");
    if (QQuickItem *list = shownItem(root, QStringLiteral("historyList")); list && !list->property("rowsMade").toBool())
        return QStringLiteral("the list's rows are still being made");
    return {};
}

// The sample's clip in the pane (after the clip it moves on from) and its
// code highlighted, which the highlighter does on a thread of its own.
QString codeHighlighted(QQuickItem *root)
{
    auto *detail = root ? root->property("detail").value<DetailViewModel *>() : nullptr;
    if (!detail || detail->clipId() != root->property("clipId").toString())
        return QStringLiteral("the sample's clip is not in the pane yet");
    auto codeModel = [](QQuickItem *item) { return item->property("model").value<CodeBlockViewModel *>(); };
    QQuickItem *block = shownItem(root, [&](QQuickItem *item) { return codeModel(item) != nullptr; });
    if (!block)
        return QStringLiteral("no code shown");
    return codeModel(block)->highlighted() ? QString() : QStringLiteral("the code is not highlighted yet");
}

// The history and the named items shown.
RunnerSubject historyShowing(const QStringList &names)
{
    return [names](QQuickItem *root) -> QString {
        if (QString missing = historyShown(root); !missing.isEmpty())
            return missing;
        for (const QString &name : names)
            if (!shownItem(root, name))
                return name + QStringLiteral(" is not shown");
        return QString();
    };
}

// Quick Look over the listed clip that `pick` chose.
RunnerSubject quickLookShowing(std::function<bool(const ClipboardItem &)> pick, const QStringList &names)
{
    return [pick, names](QQuickItem *root) -> QString {
        if (QString missing = historyShowing(names)(root); !missing.isEmpty())
            return missing;
        const ClipboardItemPtr clip = windowModel(root)->history()->selectedItem();
        if (!windowModel(root)->showQuickLook() || !clip || !pick(*clip))
            return QStringLiteral("Quick Look is not open on the clip it is for");
        return QString();
    };
}

// The merge panel with `count` clips ticked.
RunnerSubject mergeShowing(int count)
{
    return [count](QQuickItem *root) -> QString {
        if (QString missing = historyShowing({QStringLiteral("mergePanel")})(root); !missing.isEmpty())
            return missing;
        const int ticked = int(windowModel(root)->merge()->selectedForMerge().size());
        if (ticked != count)
            return QStringLiteral("%1 clips ticked, not %2").arg(ticked).arg(count);
        return QString();
    };
}

// The row menu open on its clip, showing `entry`.
RunnerSubject rowMenuShowing(const QString &entry)
{
    return [entry](QQuickItem *root) -> QString {
        // The view is handed a clip once the history is read and holds one of the type.
        if (root->property("clipId").toString().isEmpty())
            return QStringLiteral("no clip of the menu's type");
        const bool shown = shownItem(root, [&entry](QQuickItem *item) {
            return item->inherits("QQuickMenuItem") && item->property("text").toString() == entry;
        });
        return shown ? QString() : QStringLiteral("the menu shows no \"%1\"").arg(entry);
    };
}

// Merge multi-selection with the first `count` listed clips ticked.
ViewSpec historyMerging(int count)
{
    return historyIn([count](ModalWindowViewModel &window) {
        window.merge()->toggleMultiSelect();
        QStringList ids;
        for (const ClipboardItemPtr &item : window.history()->displayItems().mid(0, count))
            ids.append(item->id().toString(QUuid::WithoutBraces));
        window.merge()->setSelectedForMerge(ids);
    });
}

bool isCode(const ClipboardItem &item) { return CodeDetector::cachedLanguage(item).has_value(); }
bool isSecret(const ClipboardItem &item) { return item.masksPreviews(); }
// A clip of a type that is not masked.
std::function<bool(const ClipboardItem &)> isPlain(ClipboardType type)
{
    return [type](const ClipboardItem &item) { return item.clipboardType() == type && !item.masksPreviews(); };
}

// The history window with Quick Look open on the first clip that `pick` chooses.
ViewSpec quickLook(std::function<bool(const ClipboardItem &)> pick)
{
    return historyIn([pick](ModalWindowViewModel &window) {
        for (const ClipboardItemPtr &item : window.history()->displayItems()) {
            if (pick(*item)) {
                window.history()->setSelectedItem(item);
                window.setShowQuickLook(true);
                return;
            }
        }
    });
}

// The row menu of the newest clip of `type`.
ViewSpec rowMenu(ClipboardType type)
{
    return {QUrl(QStringLiteral("qrc:/runner/RowMenuSampleView.qml")), [type](ViewHost &host) {
                // The window's model is made as the window makes it; the view
                // is handed only its row menu.
                const QVariantMap window = HistoryWindow::viewSpec().properties(host);
                QVariantMap properties;
                QString clipId;
                if (auto *model = window.value(QStringLiteral("model")).value<ModalWindowViewModel *>()) {
                    appearWithHistory(*model);
                    for (const ClipboardItemPtr &item : model->history()->displayItems()) {
                        if (item->clipboardType() == type) {
                            clipId = item->id().toString(QUuid::WithoutBraces);
                            break;
                        }
                    }
                    properties.insert(QStringLiteral("menu"), QVariant::fromValue(model->rowMenu()));
                }
                properties.insert(QStringLiteral("clipId"), clipId);
                return properties;
            }};
}

// A picker's view with a search already typed.
ViewSpec searched(const ViewSpec &spec, const QString &query)
{
    return {spec.source, [spec, query](ViewHost &host) {
                QVariantMap properties = spec.properties(host);
                if (auto *model = properties.value(QStringLiteral("model")).value<QObject *>())
                    model->setProperty("searchText", query);
                return properties;
            }};
}

// The rule editor over a target; `menu` opens one of its add menus, or
// "matches" the list of the history check's matches.
ViewSpec ruleEditor(const RuleEditorTarget &target, int position, int total, const QString &menu = {})
{
    const ViewSpec sheet = RuleBuilderSheet::viewSpec(target, position, total, {});
    return {sheet.source, [sheet, menu](ViewHost &host) {
                QVariantMap properties = sheet.properties(host);
                auto *editor = properties.value(QStringLiteral("model")).value<RuleEditorViewModel *>();
                if (menu == u"matches") {
                    // The history check's first answer, then its list of matches.
                    RuleHistoryCheck *check = editor->historyCheck();
                    if (check->busy()) {
                        QEventLoop loop;
                        QObject::connect(check, &RuleHistoryCheck::finished, &loop, &QEventLoop::quit);
                        loop.exec();
                    }
                    check->setShowMatches(true);
                } else if (!menu.isEmpty()) {
                    editor->toggleMenu(menu == u"condition" ? RuleEditorViewModel::Menu::Condition
                                                            : RuleEditorViewModel::Menu::Action);
                }
                return properties;
            }};
}

// A new rule from the password preset.
RuleEditorTarget presetTarget()
{
    const RulePreset preset = *RulePreset::preset(QStringLiteral("password"));
    RuleEditorTarget target;
    target.draft.name = preset.ruleName;
    target.draft.matchAll = preset.matchAll;
    target.draft.conditions = preset.conditions();
    target.draft.actions = preset.actions();
    target.draft.presetID = preset.id;
    return target;
}

// A stored rule with a condition of every field (a bad pattern among them),
// or with an action of every kind that has an editor and a few without.
RuleEditorTarget everyEditorTarget(bool actions)
{
    RuleEditorTarget target;
    target.rule = std::make_shared<ClipboardRule>();
    target.draft.name = QStringLiteral("Work links from the browser, tagged and kept for a week");
    target.draft.matchAll = false;
    for (ConditionField field : actions ? QList<ConditionField>{} : ConditionField::allCases()) {
        RuleCondition c = RuleCondition::blank(field);
        if (field == ConditionField::text) {
            c.op = ConditionOp::matches;
            c.text = QStringLiteral("(invoice");
        } else if (field == ConditionField::sourceApp) {
            c.apps = {{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")},
                      {QStringLiteral("com.slack.Slack"), QStringLiteral("Slack")}};
        } else if (field == ConditionField::website) {
            c.text = QStringLiteral("github.com");
        }
        target.draft.conditions.append(c);
    }
    if (!actions)
        return target;
    RuleAction tags = RuleAction::blank(RuleActionKind::addTag);
    tags.tags = {QStringLiteral("work"), QStringLiteral("links"), QStringLiteral("review"), QStringLiteral("later")};
    RuleAction expire = RuleAction::blank(RuleActionKind::expire);
    expire.amount = 7;
    RuleAction mask = RuleAction::blank(RuleActionKind::mask);
    mask.maskMode = MaskMode::listOnly;
    target.draft.actions = {tags,
                            RuleAction::blank(RuleActionKind::addToCollection),
                            expire,
                            mask,
                            RuleAction::blank(RuleActionKind::changeCase),
                            RuleAction::blank(RuleActionKind::transform),
                            RuleAction::blank(RuleActionKind::pin),
                            RuleAction::blank(RuleActionKind::excludeFromSync),
                            RuleAction::blank(RuleActionKind::stripTracking)};
    return target;
}

// The General page with three custom themes stored (one of a long name).
ViewSpec settingsWithThemes()
{
    const ViewSpec settings = SettingsWindow::viewSpec();
    return {settings.source, [settings](ViewHost &host) {
                ThemeStore &store = ThemeStore::shared();
                if (store.themes().isEmpty()) {
                    CustomTheme dusk = store.newDraft(CustomTheme::builtIn(AppTheme::classic));
                    dusk.name = QStringLiteral("Dusk");
                    dusk.colors[ThemeToken::accent] = {0x7A4FD0, 0xB49BFF};
                    dusk.colors[ThemeToken::sidebar] = {0xEFEAF7, 0x221D2E};
                    CustomTheme sea = store.newDraft(CustomTheme::builtIn(AppTheme::playful));
                    sea.name = QStringLiteral("Deep sea with a name far too long for its tile");
                    sea.colors[ThemeToken::accent] = {0x0F7C8C, 0x3FC6D6};
                    CustomTheme mint = store.newDraft(CustomTheme::builtIn(AppTheme::classic));
                    mint.name = QStringLiteral("Mint");
                    mint.colors[ThemeToken::accent] = {0x1E8E5A, 0x52D69A};
                    for (const CustomTheme &t : {dusk, sea, mint})
                        store.save(t);
                }
                return settings.properties(host);
            }};
}

// A theme as an import gives it: `provided` of the seventeen slots from the file.
ThemeSheet::Value imported(const QString &name, AppTheme base, int provided)
{
    CustomTheme theme = ThemeStore::shared().newDraft(CustomTheme::builtIn(base));
    theme.name = name;
    theme.colors[ThemeToken::accent] = {0xC2410C, 0xFB923C};
    theme.colors[ThemeToken::typeLink] = {0x1D4ED8, 0x93C5FD};
    return ThemeSheet::Imported{{theme, QStringLiteral("%1.quillbox-theme.json").arg(name), provided},
                                QStringLiteral("Classic")};
}

ThemeSheet::Value importError(bool withLine);

// The editor over a new draft of Classic.
ThemeSheet::Value newDraft()
{
    return ThemeSheet::Editor{ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::classic)), true,
                              QStringLiteral("Classic")};
}

// The editor over a stored theme whose accent reads badly on its window.
ThemeSheet::Value editedTheme()
{
    CustomTheme theme = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::playful));
    theme.name = QStringLiteral("Lemonade with an uncommonly long name for a theme");
    theme.colors[ThemeToken::accent] = {0xF5D90A, 0x8A7A00};
    return ThemeSheet::Editor{theme, false, std::nullopt};
}

// The settings window with an import's report open over it.
ViewSpec settingsWithSheet()
{
    const ViewSpec settings = SettingsWindow::viewSpec();
    return {settings.source, [settings](ViewHost &host) {
                QVariantMap properties = settings.properties(host);
                if (auto *model = properties.value(QStringLiteral("model")).value<SettingsViewModel *>())
                    model->themes()->setSheet(importError(true));
                return properties;
            }};
}

// A few stored rules as a user keeps them: from presets, one paused, one of
// their own with a long name, with matches over the last days.
void storeDemoRules(ModelContainer &container)
{
    ModelContext context(container);
    const QDateTime now = QDateTime::currentDateTime();
    int priority = 0;
    const auto add = [&](RuleDraft draft, int matches, bool enabled) {
        ClipboardRule::Values v;
        v.priority = priority++;
        v.createdAt = now.addDays(-30 + priority);
        auto rule = std::make_shared<ClipboardRule>(v);
        draft.isEnabled = enabled;
        draft.writeTo(*rule);
        for (int i = 0; i < matches; ++i)
            RuleBehaviour::recordMatch(*rule, now.addSecs(-3600 * 9 * i - 180));
        context.insert(rule);
    };
    add(RuleDraft::fromPreset(*RulePreset::preset(QStringLiteral("password"))), 12, true);
    add(RuleDraft::fromPreset(*RulePreset::preset(QStringLiteral("apiKey"))), 3, true);
    RuleDraft own = RuleDraft::blank();
    own.name = QStringLiteral("Commands copied from the terminal while deploying the staging servers");
    RuleCondition app = RuleCondition::blank(ConditionField::sourceApp);
    app.apps = {{QStringLiteral("org.gnome.Terminal"), QStringLiteral("Terminal")}};
    RuleCondition pattern = RuleCondition::blank(ConditionField::text);
    pattern.op = ConditionOp::matches;
    pattern.text = QStringLiteral("^(ssh|scp|kubectl) ");
    own.conditions = {app, pattern};
    RuleAction tag = RuleAction::blank(RuleActionKind::addTag);
    tag.tags = {QStringLiteral("deploy"), QStringLiteral("terminal")};
    own.actions = {tag, RuleAction::blank(RuleActionKind::trimWhitespace),
                   RuleAction::blank(RuleActionKind::expire)};
    add(own, 0, true);
    add(RuleDraft::fromPreset(*RulePreset::preset(QStringLiteral("email"))), 1, false);
    add(RuleDraft::fromPreset(*RulePreset::preset(QStringLiteral("trackingURL"))), 27, true);
    context.save();
}

// The settings window on its Rules tab: over the demo history with the demo
// rules added, or over a store of its own without rules; `open` then acts on
// the pane ("edit" opens the editor on the first rule, "delete" asks to
// delete it).
ViewSpec settingsRules(bool withRules, const QString &open = {})
{
    const ViewSpec spec = SettingsWindow::viewSpec(SettingsTab::rules);
    return {spec.source, [spec, withRules, open](ViewHost &host) {
                ModelContainer *store = host.modelContainer();
                if (withRules && store && ModelContext(*store).fetchCount(FetchDescriptor<ClipboardRule>()) == 0)
                    storeDemoRules(*store);
                if (!withRules) {
                    static std::unique_ptr<ModelContainer> empty;
                    if (!empty) {
                        const QString dir = QDir::homePath() + QStringLiteral("/No rules");
                        QDir().mkpath(dir);
                        empty = ModelContainer::open(dir + QStringLiteral("/Quillbox.store"), ModelContainer::quillboxSchema());
                    }
                    store = empty.get();
                }
                QVariantMap properties = spec.properties(host);
                auto *pane = new RulesSettingsViewModel(store, &host);
                properties.insert(QStringLiteral("rules"), QVariant::fromValue(pane));
                const QString first = pane->rules()->count() > 0
                    ? pane->rules()->rules().constFirst()->id().toString(QUuid::WithoutBraces)
                    : QString();
                if (open == u"edit")
                    pane->edit(first);
                else if (open == u"delete")
                    pane->askDelete(first);
                return properties;
            }};
}

ThemeSheet::Value importError(bool withLine)
{
    if (!withLine)
        return ThemeImportError{QStringLiteral("This file isn’t valid JSON."), QStringLiteral("notes.json"), {}, {}, {}};
    return ThemeImportError{
        QStringLiteral("“accent.dark” isn’t a valid hex color. Missing colors fall back to Classic."),
        QStringLiteral("Ember.quillbox-theme.json"),
        14,
        {QStringLiteral("    \"accent\" : {"), QStringLiteral("      \"dark\" : \"#FB92\","),
         QStringLiteral("      \"light\" : \"#C2410C\"")},
        1};
}

} // namespace

// Each view area adds its views here: one line per view, with the ViewSpec its
// window uses (so the runner shows exactly what the program shows).
const QList<RunnerView> &runnerViews()
{
    static const QList<RunnerView> views{
        {QStringLiteral("paste-stack"), SequenceWindow::viewSpec(), {SequenceWindow::windowWidth, 0}},
        {QStringLiteral("code"), codeView(QStringLiteral("Swift"), false), {560, 0}},
        {QStringLiteral("code-wrapped"), codeView(QStringLiteral("Swift"), true), {340, 0}},
        // Long clips: more lines, and a longer line, than the view keeps.
        {QStringLiteral("code-long"), codeView(QStringLiteral("C++"), false, 4000), {560, 0}},
        {QStringLiteral("code-long-line"), codeView(QStringLiteral("JavaScript"), false, 4000), {560, 0}},
        {QStringLiteral("code-long-line-wrapped"), codeView(QStringLiteral("JavaScript"), true, 4000), {340, 0}},
        {QStringLiteral("history"), HistoryWindow::viewSpec(), HistoryWindow::size, historyShown},
        {QStringLiteral("history-empty"), historyOverOwnStore(QStringLiteral("Empty history")), HistoryWindow::size},
        {QStringLiteral("history-collections"), historyOverOwnStore(QStringLiteral("Collections history"), fillWithCollections),
         HistoryWindow::size, historyShown},
        {QStringLiteral("history-quick-look"), quickLook(isCode), HistoryWindow::size,
         quickLookShowing(isCode, {QStringLiteral("quickLookCard")})},
        {QStringLiteral("history-quick-look-secret"), quickLook(isSecret), HistoryWindow::size,
         quickLookShowing(isSecret, {QStringLiteral("quickLookCard"), QStringLiteral("secretBanner")})},
        {QStringLiteral("history-quick-look-image"), quickLook(isPlain(ClipboardType::image)), HistoryWindow::size,
         quickLookShowing(isPlain(ClipboardType::image),
                          {QStringLiteral("quickLookCard"), QStringLiteral("quickLookImage"), QStringLiteral("picture")})},
        {QStringLiteral("history-quick-look-file"), quickLook(isPlain(ClipboardType::file)), HistoryWindow::size,
         quickLookShowing(isPlain(ClipboardType::file), {QStringLiteral("quickLookCard")})},
        {QStringLiteral("history-quick-look-color"), quickLook(isPlain(ClipboardType::color)), HistoryWindow::size,
         quickLookShowing(isPlain(ClipboardType::color), {QStringLiteral("quickLookCard"), QStringLiteral("quickLookSwatch")})},
        {QStringLiteral("history-row-menu"), rowMenu(ClipboardType::link), {340, 760},
         rowMenuShowing(QStringLiteral("Open in Browser"))},
        {QStringLiteral("history-row-menu-image"), rowMenu(ClipboardType::image), {340, 760},
         rowMenuShowing(QStringLiteral("Extract Text from Image"))},
        {QStringLiteral("history-paste-stack"), HistoryWindow::viewSpec(SidebarSelection::Case::pasteStack), HistoryWindow::size},
        {QStringLiteral("history-merge"), historyMerging(4), HistoryWindow::size, mergeShowing(4)},
        {QStringLiteral("history-merge-text"), historyIn([](ModalWindowViewModel &window) {
             // Text clips only: the merge can be made.
             window.merge()->toggleMultiSelect();
             QStringList ids;
             for (const ClipboardItemPtr &item : window.history()->displayItems())
                 if (item->type() == u"plainText" && ids.size() < 3)
                     ids.append(item->id().toString(QUuid::WithoutBraces));
             window.merge()->setSelectedForMerge(ids);
         }),
         HistoryWindow::size, mergeShowing(3)},
        {QStringLiteral("history-date-picker"), historyIn([](ModalWindowViewModel &window) {
             window.history()->setDateRangeStart(QDate::currentDate().addDays(-6));
             window.history()->setDateRangeEnd(QDate::currentDate());
             window.filterBar()->setShowDatePicker(true);
         }),
         HistoryWindow::size, historyShowing({QStringLiteral("datePicker")})},
        {QStringLiteral("history-sorted"), historyIn([](ModalWindowViewModel &window) {
             window.filterBar()->chooseSort(HistoryStates::SortEntry::GroupByApp);
             window.history()->setDateRangeStart(QDate::currentDate().addDays(-29));
         }),
         HistoryWindow::size, [](QQuickItem *root) -> QString {
             if (QString missing = historyShown(root); !missing.isEmpty())
                 return missing;
             return windowModel(root)->history()->isGrouped() ? QString() : QStringLiteral("the list is not grouped");
         }},
        {QStringLiteral("snippets"), historyOverOwnStore(QStringLiteral("Snippets history"), fillWithSnippets, SidebarSelection::Case::snippets),
         HistoryWindow::size},
        {QStringLiteral("snippets-empty"), historyOverOwnStore(QStringLiteral("Empty history"), {}, SidebarSelection::Case::snippets),
         HistoryWindow::size},
        {QStringLiteral("snippet-editor"), SnippetSamples::editorSheet(true), SnippetSamples::editorFrame},
        {QStringLiteral("snippet-editor-new"), SnippetSamples::editorSheet(false), SnippetSamples::editorFrame},
        {QStringLiteral("image-text-sheet"), imageTextSheetSample(QStringLiteral("text")), {600, 550}},
        {QStringLiteral("image-text-sheet-code"), imageTextSheetSample(QStringLiteral("code")), {600, 550}},
        {QStringLiteral("image-text-sheet-processing"), imageTextSheetSample(QStringLiteral("processing")), {600, 550}},
        {QStringLiteral("image-text-sheet-error"), imageTextSheetSample(QStringLiteral("error")), {600, 550}},
        {QStringLiteral("live-text"), liveTextSample(), {560, 340}},
        {QStringLiteral("popover"), PickerViews::popover(), {380, 0}},
        {QStringLiteral("quick-paste"), PickerViews::quickPaste(), {300, 600}},
        {QStringLiteral("settings"), SettingsWindow::viewSpec(), kSettingsSize},
        {QStringLiteral("settings-shortcuts"), SettingsWindow::viewSpec(SettingsTab::shortcuts), kSettingsSize},
        {QStringLiteral("settings-themes"), settingsWithThemes(), kSettingsSize},
        {QStringLiteral("settings-theme-sheet"), settingsWithSheet(), kSettingsSize},
        {QStringLiteral("theme-editor"), ThemeSamples::sheet(newDraft), {ThemeEditorViewModel::width, ThemeEditorViewModel::height}},
        {QStringLiteral("theme-editor-popover"),
         ThemeSamples::sheet(newDraft, [](ThemeSettingsModel &m) { m.sheet()->editor()->toggleCell("accent", false); }),
         {ThemeEditorViewModel::width, ThemeEditorViewModel::height}},
        {QStringLiteral("theme-editor-dark-preview"),
         ThemeSamples::sheet(editedTheme, [](ThemeSettingsModel &m) { m.sheet()->editor()->setPreviewDark(true); }),
         {ThemeEditorViewModel::width, ThemeEditorViewModel::height}},
        {QStringLiteral("theme-import-success"), ThemeSamples::sheet([] { return imported("Ember", AppTheme::classic, 17); }), {460, 0}},
        {QStringLiteral("theme-import-partial"),
         ThemeSamples::sheet([] { return imported("Harbour lights at dusk, second edition 2", AppTheme::playful, 16); }), {460, 0}},
        {QStringLiteral("theme-import-error"), ThemeSamples::sheet([] { return importError(true); }), {300, 0}},
        {QStringLiteral("theme-import-error-plain"), ThemeSamples::sheet([] { return importError(false); }), {300, 0}},
        {QStringLiteral("settings-history"), SettingsWindow::viewSpec(SettingsTab::history), kSettingsSize},
        {QStringLiteral("settings-privacy"), SettingsWindow::viewSpec(SettingsTab::privacy), kSettingsSize},
        {QStringLiteral("settings-rules"), settingsRules(true), kSettingsSize},
        {QStringLiteral("settings-rules-empty"), settingsRules(false), kSettingsSize},
        {QStringLiteral("settings-rules-editor"), settingsRules(true, QStringLiteral("edit")), kSettingsSize},
        {QStringLiteral("settings-rules-delete"), settingsRules(true, QStringLiteral("delete")), kSettingsSize},
        {QStringLiteral("settings-storage"), SettingsWindow::viewSpec(SettingsTab::storage), kSettingsSize},
        {QStringLiteral("settings-stats"), SettingsWindow::viewSpec(SettingsTab::stats), kSettingsSize},
        {QStringLiteral("settings-about"), SettingsWindow::viewSpec(SettingsTab::about), kSettingsSize},
        {QStringLiteral("popover-search"), searched(PickerViews::popover(), QStringLiteral("meeting")), {380, 0}},
        {QStringLiteral("quick-paste-search"), searched(PickerViews::quickPaste(), QStringLiteral("com")), {300, 600}},
        {QStringLiteral("detail-text"), detailSample(QStringLiteral("text")), {560, 0}},
        {QStringLiteral("detail-rich"), detailSample(QStringLiteral("rich")), {560, 0}},
        {QStringLiteral("detail-code"), detailSample(QStringLiteral("code")), {560, 0}, codeHighlighted},
        // Moved on from a short code clip, as a pane does.
        {QStringLiteral("detail-code-long"), detailSample(QStringLiteral("code-long"), false, QStringLiteral("code")),
         {560, 0}, codeHighlighted},
        {QStringLiteral("detail-link"), detailSample(QStringLiteral("link")), {560, 0}},
        {QStringLiteral("detail-file"), detailSample(QStringLiteral("file")), {560, 0}},
        {QStringLiteral("detail-color"), detailSample(QStringLiteral("color")), {560, 0}},
        {QStringLiteral("detail-secret"), detailSample(QStringLiteral("secret")), {560, 0}},
        {QStringLiteral("detail-secret-revealed"), detailSample(QStringLiteral("secret"), true), {560, 0}},
        {QStringLiteral("detail-card"), detailSample(QStringLiteral("card")), {560, 0}},
        {QStringLiteral("detail-card-revealed"), detailSample(QStringLiteral("card"), true), {560, 0}},
        {QStringLiteral("detail-image"), detailSample(QStringLiteral("image")), {560, 0}},
        {QStringLiteral("detail-video"), detailSample(QStringLiteral("video")), {560, 0}},
        {QStringLiteral("detail-picture-file"), detailSample(QStringLiteral("picture-file")), {560, 0}},
        {QStringLiteral("detail-files"), detailSample(QStringLiteral("files")), {560, 0},
         [](QQuickItem *root) -> QString {
             QQuickItem *list = shownItem(root, QStringLiteral("fileList"));
             if (!list || list->property("count").toInt() < 2)
                 return QStringLiteral("no list of files");
             return shownItem(root, QStringLiteral("fileThumbnail")) ? QString() : QStringLiteral("no thumbnail");
         }},
        // Moved on from a rich text clip, as a pane does: its own text.
        {QStringLiteral("detail-text-after-rich"), detailSample(QStringLiteral("text"), false, QStringLiteral("rich")),
         {560, 0}, [](QQuickItem *root) -> QString {
             auto *detail = root->property("detail").value<DetailViewModel *>();
             QQuickItem *text = shownItem(root, QStringLiteral("previewText"));
             if (!detail || detail->clipId() != root->property("clipId").toString() || !text)
                 return QStringLiteral("the pane has not moved on to the plain text");
             return text->property("text").toString() == detail->preview()->text()
                        ? QString()
                        : QStringLiteral("the plain text shows something else");
         }},
        {QStringLiteral("transform-picker"), TransformSamples::sample(QStringLiteral("picker")), {316, 0}},
        {QStringLiteral("transform-picker-case"), TransformSamples::sample(QStringLiteral("picker-case")), {647, 0}},
        {QStringLiteral("transform-picker-lines"), TransformSamples::sample(QStringLiteral("picker-lines")), {647, 0}},
        {QStringLiteral("transform-picker-codec"), TransformSamples::sample(QStringLiteral("picker-codec")), {647, 0}},
        {QStringLiteral("transform-picker-search"), TransformSamples::sample(QStringLiteral("picker-search")), {316, 0}},
        {QStringLiteral("transform-picker-nomatch"), TransformSamples::sample(QStringLiteral("picker-nomatch")), {316, 0}},
        {QStringLiteral("transform-result"), TransformSamples::sample(QStringLiteral("result")), {560, 0}},
        {QStringLiteral("transform-result-applied"), TransformSamples::sample(QStringLiteral("result-applied")), {560, 0}},
        {QStringLiteral("rule-editor"), ruleEditor(presetTarget(), 4, 4), {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-blank"), ruleEditor(RuleEditorTarget{}, 1, 1), {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-conditions"), ruleEditor(everyEditorTarget(false), 2, 5),
         {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-actions"), ruleEditor(everyEditorTarget(true), 2, 5),
         {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-condition-menu"), ruleEditor(presetTarget(), 4, 4, QStringLiteral("condition")),
         {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-matches"), ruleEditor(presetTarget(), 4, 4, QStringLiteral("matches")),
         {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("rule-editor-action-menu"), ruleEditor(presetTarget(), 4, 4, QStringLiteral("action")),
         {RuleBuilderSheet::width, RuleBuilderSheet::height}},
        {QStringLiteral("add-tag-popover"), SheetSamples::addTag(QStringLiteral("typed")), {260, 0}},
        {QStringLiteral("add-tag-popover-duplicate"), SheetSamples::addTag(QStringLiteral("duplicate")), {260, 0}},
        {QStringLiteral("edit-sheet"), SheetSamples::editSheet(QStringLiteral("rich")), {560, 0}},
        {QStringLiteral("edit-sheet-refused"), SheetSamples::editSheet(QStringLiteral("refused")), {560, 0}},
        {QStringLiteral("collection-editor"), SheetSamples::collectionEditor(QStringLiteral("new")), {560, 0}},
        {QStringLiteral("collection-editor-edit"), SheetSamples::collectionEditor(QStringLiteral("edit")), {560, 0}},
        {QStringLiteral("onboarding"), OnboardingWindow::viewSpec(), OnboardingWindow::size},
        {QStringLiteral("onboarding-shortcut"), OnboardingWindow::viewSpec(1), OnboardingWindow::size},
        {QStringLiteral("onboarding-pasting"), OnboardingWindow::viewSpec(2), OnboardingWindow::size},
        {QStringLiteral("onboarding-ready"), OnboardingWindow::viewSpec(3), OnboardingWindow::size},
    };
    return views;
}
