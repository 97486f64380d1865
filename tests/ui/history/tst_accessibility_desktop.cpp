#include "Atspi.h"
#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include <QDir>

#include "ClipboardMonitor.h"
#include "CollectionEditorModel.h"
#include "DetailViewModel.h"
#include "HistoryFilterBar.h"
#include "HistoryPanes.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "OnboardingWindow.h"
#include "PickerViews.h"
#include "RuleEditorViewModel.h"
#include "RulesSettingsModels.h"
#include "RulesSettingsViewModel.h"
#include "SettingsTab.h"
#include "SettingsViewModel.h"
#include "SmartCollection.h"
#include "Snippet.h"
#include "SnippetsViewModel.h"
#include "StorageViewModel.h"
#include "ThemeColorPopoverModel.h"
#include "ThemeEditorViewModel.h"
#include "ThemeActions.h"
#include "ThemeSettingsModel.h"
#include "design/ThemeStore.h"

#include <QAccessible>
#include <QFile>
#include <QHash>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSet>

namespace {

// The controls (focusable, or with an action) of these nodes that are shown
// and have no name, described. Scroll bars are read by their role and
// position and need none.
QStringList unnamedControls(const QList<atspi::Node> &nodes, int *controls)
{
    QStringList unnamed;
    *controls = 0;
    for (const atspi::Node &node : nodes) {
        if (!node.isControl() || !node.has(QStringLiteral("visible")) || node.role == QLatin1String("scroll bar"))
            continue;
        ++*controls;
        if (node.name.trimmed().isEmpty()) {
            unnamed << QStringLiteral("no name: ") + node.describe();
            // Each on its own line too: the failure message is cut short.
            qWarning("no name: %s", qPrintable(node.describe()));
        }
    }
    return unnamed;
}

// What the view draws that must never be read as a name: the symbol ids
// of its icons and the placeholders of its text fields.
struct Unsayable {
    QSet<QString> symbols;
    QSet<QString> placeholders;
};

void collectUnsayable(QQuickItem *item, Unsayable &out)
{
    if (!item)
        return;
    if (const QString symbol = item->property("symbol").toString(); !symbol.isEmpty()) {
        out.symbols.insert(symbol);
        out.symbols.insert(QString(symbol).replace(u'.', u' '));
    }
    if (const QString placeholder = item->property("placeholderText").toString(); !placeholder.isEmpty())
        out.placeholders.insert(placeholder);
    for (QQuickItem *child : item->childItems())
        collectUnsayable(child, out);
}

// The shown controls of these nodes whose name says nothing (a symbol id,
// or a text field named by its placeholder), and those reported shown that
// have no place on the screen, described.
QStringList emptyNames(const QList<atspi::Node> &nodes, const Unsayable &unsayable)
{
    QStringList faults;
    for (const atspi::Node &node : nodes) {
        if (!node.isControl() || !node.has(QStringLiteral("showing")) || node.role == QLatin1String("scroll bar"))
            continue;
        const QString name = node.name.trimmed();
        const bool field = node.role == QLatin1String("text") || node.role == QLatin1String("entry")
                           || node.role == QLatin1String("password text");
        if (unsayable.symbols.contains(name))
            faults << QStringLiteral("named by its symbol: ") + node.describe();
        else if (field && unsayable.placeholders.contains(name))
            faults << QStringLiteral("named by its placeholder: ") + node.describe();
        else if (node.extents.width() <= 0 || node.extents.height() <= 0)
            faults << QStringLiteral("reported shown without a place: ") + node.describe();
    }
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults;
}

// The dialogs and alerts of these nodes, shown, that a screen reader cannot
// announce: a dialog or alert without a name, an alert without its message.
QStringList dialogFaults(const QList<atspi::Node> &nodes)
{
    QStringList faults;
    for (const atspi::Node &node : nodes) {
        if (!node.has(QStringLiteral("showing")))
            continue;
        const bool alert = node.role == QLatin1String("alert");
        if ((alert || node.role == QLatin1String("dialog")) && node.name.trimmed().isEmpty())
            faults << QStringLiteral("a dialog without a name: ") + node.describe();
        else if (alert && node.description.trimmed().isEmpty())
            faults << QStringLiteral("an alert without its message: ") + node.describe();
    }
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults;
}

// The shown controls whose name says nothing of what they are for: the name
// of the dialog they are in, or that of a control of another kind beside
// them (the switch and the pop-up of a row both named by the row).
QStringList sharedNames(const QList<atspi::Node> &nodes)
{
    QStringList faults;
    QSet<QString> dialogs;
    for (const atspi::Node &node : nodes)
        if ((node.role == QLatin1String("dialog") || node.role == QLatin1String("alert"))
            && node.has(QStringLiteral("showing")))
            dialogs.insert(node.name);
    QHash<QString, const atspi::Node *> byName;
    for (const atspi::Node &node : nodes) {
        if (!node.isControl() || !node.has(QStringLiteral("showing")) || node.name.trimmed().isEmpty()
            || node.role == QLatin1String("scroll bar"))
            continue;
        // (A button may say what the dialog is for: "Add tag" in "Add tag".)
        if (node.under == node.name && dialogs.contains(node.name) && node.role != QLatin1String("push button"))
            faults << QStringLiteral("named as the dialog it is in: ") + node.describe();
        const QString key = node.under + u'\n' + node.name;
        const atspi::Node *other = byName.value(key);
        if (other && other->role != node.role)
            faults << QStringLiteral("shares its name with %1: ").arg(other->describe()) + node.describe();
        byName.insert(key, &node);
    }
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults;
}

// The item of the node at `path` below the window, as this process has it.
QQuickItem *itemAt(QWindow *window, const QList<int> &path)
{
    QAccessibleInterface *iface = QAccessible::queryAccessibleInterface(window);
    for (int index : path) {
        if (!iface)
            return nullptr;
        iface = iface->child(index);
    }
    return iface ? qobject_cast<QQuickItem *>(iface->object()) : nullptr;
}

// The shown nodes whose state as read differs from what their item draws:
// enabled or disabled (by itself or an ancestor), and the choice a tab, list
// item, radio button, check box or switch shows (its `selected` or `checked`).
QStringList stateFaults(const QList<atspi::Node> &nodes, QWindow *window)
{
    QStringList faults;
    for (const atspi::Node &node : nodes) {
        if (node.path.isEmpty() || !node.has(QStringLiteral("showing")))
            continue;
        const QQuickItem *item = itemAt(window, node.path);
        if (!item)
            continue;
        const bool readEnabled = node.has(QStringLiteral("enabled")) && node.has(QStringLiteral("sensitive"));
        if (readEnabled != item->isEnabled())
            faults << QStringLiteral("drawn %1, read %2: ")
                          .arg(item->isEnabled() ? QStringLiteral("enabled") : QStringLiteral("disabled"),
                               readEnabled ? QStringLiteral("enabled") : QStringLiteral("disabled"))
                          + node.describe();
        const bool choice = node.role == QLatin1String("page tab") || node.role == QLatin1String("list item")
                            || node.role == QLatin1String("radio button");
        const bool check = node.role == QLatin1String("check box") || node.role == QLatin1String("toggle button")
                           || node.role == QLatin1String("radio button");
        const QVariant selected = item->property("selected");
        const QString selectedState =
            node.role == QLatin1String("radio button") ? QStringLiteral("checked") : QStringLiteral("selected");
        if (choice && selected.typeId() == QMetaType::Bool && selected.toBool() != node.has(selectedState))
            faults << QStringLiteral("drawn %1, read %2: ")
                          .arg(selected.toBool() ? QStringLiteral("chosen") : QStringLiteral("not chosen"),
                               node.has(selectedState) ? selectedState : QStringLiteral("not ") + selectedState)
                          + node.describe();
        const QVariant checked = item->property("checked");
        if (check && checked.typeId() == QMetaType::Bool && checked.toBool() != node.has(QStringLiteral("checked")))
            faults << QStringLiteral("drawn %1, read %2: ")
                          .arg(checked.toBool() ? QStringLiteral("on") : QStringLiteral("off"),
                               node.has(QStringLiteral("checked")) ? QStringLiteral("checked")
                                                                    : QStringLiteral("not checked"))
                          + node.describe();
    }
    for (const QString &fault : faults)
        qWarning("%s", qPrintable(fault));
    return faults;
}

} // namespace

// The history window as a screen reader reads it over the accessibility bus:
// the window says it is shown, every control has a name, and each row offers
// the actions Copy, Pin and Delete.
class TestHistoryAccessibilityDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // The history window's nodes as the bus gives them (its own node first),
    // once the bus has the window where it is shown (it follows the window
    // manager's placement later on a busy machine).
    QList<atspi::Node> historyTree()
    {
        QList<atspi::Node> window;
        desktop::waitUntil(
            [&] {
                QString error;
                const std::optional<QList<atspi::Node>> nodes =
                    atspi::tree({}, QCoreApplication::applicationPid(), &error);
                if (!nodes)
                    qWarning("%s", qPrintable(error));
                window = atspi::windowAt(nodes.value_or(QList<atspi::Node>()), panel()->geometry());
                return !window.isEmpty();
            },
            30000);
        return window;
    }
    ClipboardItemPtr storedClip(const QString &text) const
    {
        for (const ClipboardItemPtr &clip : delegate->clipboardMonitor()->persistenceService().fetchAllItems())
            if (clip->getContentAsString() == text)
                return clip;
        return nullptr;
    }
    // The history row whose spoken label holds `text`, on the bus.
    static atspi::Query rowOf(const char *text)
    {
        atspi::Query query;
        query.role = QStringLiteral("list item");
        query.name = QString::fromUtf8(text);
        query.nameContains = true;
        return query;
    }
    // The row that shows `text`, while it is shown.
    QQuickItem *rowShowing(const QString &text) const
    {
        for (int i = 0; QQuickItem *row = shown(QStringLiteral("row%1").arg(i)); ++i)
            if (row->property("title").toString() == text)
                return row;
        return nullptr;
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        copyToTop("first clip");
        copyToTop("second clip");
        // The detail pane with its header shows the selected clip.
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(shown(QStringLiteral("actionBar")));
    }
    void cleanupTestCase() { terminate(); }

    void theShownWindowSaysItIsVisibleAndShowing()
    {
        QVERIFY(panel()->isVisible());
        const QList<atspi::Node> nodes = historyTree();
        QVERIFY(!nodes.isEmpty());
        const atspi::Node &own = nodes.first();
        QVERIFY2(own.path.isEmpty(), qPrintable(own.describe()));
        QVERIFY2(own.has(QStringLiteral("visible")), qPrintable(own.describe()));
        QVERIFY2(own.has(QStringLiteral("showing")), qPrintable(own.describe()));
    }

    // Closed and opened again with the hotkey, as a user does: a screen
    // reader hears the window come back, and reads it shown.
    void theWindowOpenedAgainIsHeardAndReadAsShown()
    {
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());

        atspi::WindowEvents events;
        QVERIFY(events.start(6));
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        const QList<atspi::WindowEvents::Event> heard = events.finish();
        QStringList said;
        bool showing = false;
        for (const atspi::WindowEvents::Event &e : heard) {
            said << QStringLiteral("%1 %2 (%3 '%4')").arg(e.type).arg(e.detail).arg(e.role, e.name);
            showing = showing || (e.type == QLatin1String("object:state-changed:showing") && e.detail == 1);
        }
        QVERIFY2(showing, qPrintable(QStringLiteral("heard: ") + said.join(QStringLiteral("; "))));

        const QList<atspi::Node> nodes = historyTree();
        QVERIFY(!nodes.isEmpty());
        QVERIFY2(nodes.first().has(QStringLiteral("visible")), qPrintable(nodes.first().describe()));
        QVERIFY2(nodes.first().has(QStringLiteral("showing")), qPrintable(nodes.first().describe()));
        // The detail pane shows again for the rows below.
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(shown(QStringLiteral("actionBar")));
    }

    void everyControlHasAName()
    {
        const QList<atspi::Node> nodes = historyTree();
        QVERIFY(nodes.size() > 1);
        int controls = 0;
        const QStringList unnamed = unnamedControls(nodes, &controls);
        QVERIFY(controls > 0);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 controls have no name:\n")
                                                   .arg(unnamed.size())
                                                   .arg(controls) + unnamed.join(u'\n')));
    }

    // What a screen reader reads of the window: its name, the selected
    // clip's text in the detail pane (not only in its row), and one action
    // bar (the others the pane keeps for narrower widths are not shown).
    void theWindowAndTheSelectedClipAreRead()
    {
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(shown(QStringLiteral("actionBar")));
        const QList<atspi::Node> nodes = historyTree();
        QVERIFY(!nodes.isEmpty());
        QVERIFY2(!nodes.first().name.isEmpty(), qPrintable(nodes.first().describe()));
        QStringList read;
        int pasteButtons = 0;
        for (const atspi::Node &node : nodes) {
            if (!node.has(QStringLiteral("showing")))
                continue;
            if (node.role != QLatin1String("list item"))
                read << node.name;
            if (node.role == QLatin1String("push button") && node.name == QLatin1String("Paste"))
                ++pasteButtons;
        }
        QVERIFY2(read.join(u'\n').contains(QStringLiteral("second clip")), qPrintable(read.join(u'|')));
        QCOMPARE(pasteButtons, 1);
    }

    void aRowOffersCopyPinAndDelete()
    {
        QQuickItem *row = rowShowing(QStringLiteral("first clip"));
        QVERIFY(row);
        const std::optional<atspi::Node> node = atspi::find(rowOf("first clip"));
        QVERIFY(node);
        QCOMPARE(node->name, row->property("accessibilityLabel").toString());
        QCOMPARE(node->actions, (QStringList{"Copy", "Pin", "Delete"}));
    }

    // "Pin" flips the pin, as the row menu does; the name stays "Pin".
    void pinPinsAndUnpinsTheClip()
    {
        QVERIFY(!storedClip(QStringLiteral("first clip"))->isPinned());

        QCOMPARE(atspi::doAction(rowOf("first clip"), QStringLiteral("Pin")), QString());
        QTRY_VERIFY(storedClip(QStringLiteral("first clip"))->isPinned());
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = rowShowing(QStringLiteral("first clip"))) && row->property("isPinned").toBool());
        QTRY_VERIFY(findItem(row, QStringLiteral("pin")) && findItem(row, QStringLiteral("pin"))->isVisible());

        QCOMPARE(atspi::actions(rowOf("first clip")), (QStringList{"Copy", "Pin", "Delete"}));
        QCOMPARE(atspi::doAction(rowOf("first clip"), QStringLiteral("Pin")), QString());
        QTRY_VERIFY(!storedClip(QStringLiteral("first clip"))->isPinned());
        QTRY_VERIFY((row = rowShowing(QStringLiteral("first clip"))) && !row->property("isPinned").toBool());
    }

    // "Copy" puts the clip on the clipboard and leaves the window open.
    void copyPutsTheClipOnTheClipboard()
    {
        QVERIFY(desktop::xclipSet("something else"));
        QTRY_VERIFY(rowShowing(QStringLiteral("something else")));
        QCOMPARE(atspi::doAction(rowOf("first clip"), QStringLiteral("Copy")), QString());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), QByteArray("first clip"), desktop::kWaitMs);
        QVERIFY(panel()->isVisible());
    }

    // The window's buttons, pressed by the action a screen reader calls, do
    // what a click does: a symbol button, a text button and the detail
    // pane's own.
    void buttonsArePressedByTheirAction()
    {
        auto button = [](const char *name) {
            atspi::Query query;
            query.role = QStringLiteral("push button");
            query.name = QString::fromUtf8(name);
            return query;
        };
        auto editor = [this] { return shown(QStringLiteral("collectionEditor")); };
        QVERIFY(!editor());
        QCOMPARE(atspi::doAction(button("New smart collection"), QStringLiteral("Press")), QString());
        QTRY_VERIFY(editor());
        // A menu field and its entry.
        atspi::Query field;
        field.role = QStringLiteral("combo box");
        field.name = QStringLiteral("Content type");
        QCOMPARE(atspi::doAction(field, QStringLiteral("Press")), QString());
        atspi::Query link;
        link.role = QStringLiteral("menu item");
        link.name = QStringLiteral("Link");
        QTRY_VERIFY(atspi::find(link) && atspi::find(link)->has(QStringLiteral("showing")));
        QCOMPARE(atspi::doAction(link, QStringLiteral("Press")), QString());
        QTRY_COMPARE(window()->sheets()->collectionEditor()->filterContentType(), QStringLiteral("link"));
        QCOMPARE(atspi::doAction(button("Cancel"), QStringLiteral("Press")), QString());
        QTRY_VERIFY(!editor());

        DetailViewModel *detail = window()->panes()->detail();
        window()->history()->setSelectedIndex(0);
        QTRY_VERIFY(shown(QStringLiteral("actionBar")));
        QCOMPARE(detail->openSheet(), DetailStates::Sheet::NoSheet);
        QCOMPARE(atspi::doAction(button("Transform"), QStringLiteral("Press")), QString());
        QTRY_COMPARE(detail->openSheet(), DetailStates::Sheet::TransformPicker);
        QCOMPARE(atspi::doAction(button("Transform"), QStringLiteral("Press")), QString());
        QTRY_COMPARE(detail->openSheet(), DetailStates::Sheet::NoSheet);

        QVERIFY(shown(QStringLiteral("sidebar")));
        QCOMPARE(atspi::doAction(button("Toggle sidebar"), QStringLiteral("Press")), QString());
        QTRY_VERIFY(!shown(QStringLiteral("sidebar")));
        QCOMPARE(atspi::doAction(button("Toggle sidebar"), QStringLiteral("Press")), QString());
        QTRY_VERIFY(shown(QStringLiteral("sidebar")));
    }

    // "Delete" removes the clip from the store and the list.
    void deleteRemovesTheClip()
    {
        QVERIFY(rowShowing(QStringLiteral("second clip")));
        QCOMPARE(atspi::doAction(rowOf("second clip"), QStringLiteral("Delete")), QString());
        QTRY_VERIFY(!storedClip(QStringLiteral("second clip")));
        QTRY_VERIFY(!rowShowing(QStringLiteral("second clip")));
    }
};

QB_ATSPI_DESKTOP_TEST(TestHistoryAccessibilityDesktop)

// Every window, sheet and alert of the program, opened in turn, as a screen
// reader reads it: each shown control has a name; a dialog has its title as
// name, an alert its message as description; and what is said of each
// control's state (enabled, selected, checked) is what the view draws.
class TestWindowsAccessibilityDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Theme files to import, in the test's home (removed with it).
    static QString themeFile(const QString &name)
    {
        const QString dir = qbtest::testHome() + QStringLiteral("/themes");
        QDir().mkpath(dir);
        return dir + u'/' + name;
    }
    // A stored collection and snippet, whose delete alerts are read.
    QString collectionId;
    QString snippetId;

    AppWindow *settings() const { return delegate->settingsWindow(); }
    // A view model of the settings window's view ("model", "rules", "storage").
    template <typename T>
    T *settingsModel(const char *name) const
    {
        return settings() && settings()->view() ? settings()->view()->property(name).value<T *>() : nullptr;
    }
    ThemeSettingsModel *themes() const
    {
        auto *model = settingsModel<SettingsViewModel>("model");
        return model ? model->themes() : nullptr;
    }
    ThemeEditorViewModel *themeEditor() const
    {
        ThemeSettingsModel *model = themes();
        return model && model->sheet() ? model->sheet()->editor() : nullptr;
    }
    QWindow *settingsPage(const QString &page)
    {
        delegate->showSettingsPage(page);
        desktop::waitUntil([&] { return settingsModel<SettingsViewModel>("model") != nullptr; });
        return settings();
    }
    QString clipOf(ClipboardType type) const
    {
        for (const ClipboardItemPtr &clip : window()->visibleClips())
            if (clip->clipboardType() == type)
                return clip->id().toString(QUuid::WithoutBraces);
        return {};
    }
    // A theme file the import refuses.
    QString badThemeFile()
    {
        const QString path = themeFile(QStringLiteral("broken.quillbox-theme.json"));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly))
            file.write("{\n  \"format\": \"quillbox-theme\",\n  \"colors\": [\n");
        return path;
    }

    // A theme file the import takes.
    QString goodThemeFile()
    {
        CustomTheme coral = ThemeStore::shared().newDraft(CustomTheme::builtIn(AppTheme::playful));
        coral.name = QStringLiteral("Coral");
        const QString path = themeFile(QStringLiteral("coral.quillbox-theme.json"));
        return ThemeActions::exportTheme(coral, path) ? path : QString();
    }

    // Opens what the row names; the window it is in.
    QWindow *open(const QString &what)
    {
        ModalWindowViewModel *model = window();
        const auto history = [&]() -> QWindow * {
            if (!panel()->isVisible())
                delegate->showModalWindow();
            return panel();
        };
        const auto selectText = [&] {
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->history()->setSelectedIndex(0);
        };
        if (what == QLatin1String("history")) {
            selectText();
            return history();
        }
        if (what == QLatin1String("snippets") || what == QLatin1String("pasteStack")) {
            model->selectSidebar(what == QLatin1String("snippets") ? HistoryStates::SidebarRowCase::SnippetsRow
                                                                   : HistoryStates::SidebarRowCase::PasteStackRow);
            return history();
        }
        if (what == QLatin1String("merge")) {
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->merge()->toggleMultiSelect();
            return history();
        }
        if (what == QLatin1String("edit sheet")) {
            selectText();
            model->editSelectedItem();
            return history();
        }
        if (what == QLatin1String("collection editor")) {
            model->collections()->newCollection();
            return history();
        }
        if (what == QLatin1String("collection delete alert")) {
            model->collections()->editCollection(collectionId);
            model->sheets()->collectionEditor()->setShowDeleteConfirm(true);
            return history();
        }
        if (what == QLatin1String("snippet delete alert")) {
            model->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
            model->panes()->snippets()->requestDelete(snippetId);
            return history();
        }
        if (what == QLatin1String("date filter")) {
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->filterBar()->setShowDatePicker(true);
            return history();
        }
        if (what == QLatin1String("snippet editor")) {
            model->sheets()->openSnippetEditor(QString());
            return history();
        }
        if (what == QLatin1String("add tag") || what == QLatin1String("transform picker")
            || what == QLatin1String("delete alert")) {
            selectText();
            model->panes()->detail()->showSheet(what == QLatin1String("add tag") ? DetailStates::Sheet::AddTag
                                                : what == QLatin1String("transform picker")
                                                    ? DetailStates::Sheet::TransformPicker
                                                    : DetailStates::Sheet::DeleteConfirmation);
            return history();
        }
        if (what == QLatin1String("image-text sheet")) {
            QWindow *shownIn = history();
            model->sheets()->openImageText(clipOf(ClipboardType::image));
            return shownIn;
        }
        if (what == QLatin1String("popover")) {
            delegate->showPopover();
            return delegate->statusPopover();
        }
        if (what == QLatin1String("quick-paste")) {
            delegate->showHUDWindow();
            return delegate->hudWindow();
        }
        if (what == QLatin1String("onboarding")) {
            delegate->showWelcomeWindow();
            return delegate->welcomeWindow();
        }
        if (what.startsWith(QLatin1String("settings "))) {
            return settingsPage(what.mid(9));
        }
        if (what == QLatin1String("app chooser")) {
            QWindow *shownIn = settingsPage(QStringLiteral("privacy"));
            // The page is made as it is shown.
            desktop::waitUntil([&] { return appChooser() != nullptr; });
            QObject *chooser = appChooser();
            if (!chooser || !QMetaObject::invokeMethod(chooser, "open"))
                return nullptr;
            return shownIn;
        }
        if (what == QLatin1String("reset alert")) {
            QWindow *shownIn = settingsPage(QStringLiteral("about"));
            settingsModel<SettingsViewModel>("model")->setShowResetAlert(true);
            return shownIn;
        }
        if (what == QLatin1String("clear history alert")) {
            QWindow *shownIn = settingsPage(QStringLiteral("storage"));
            settingsModel<StorageViewModel>("storage")->setShowClearAlert(true);
            return shownIn;
        }
        if (what.startsWith(QLatin1String("rule "))) {
            QWindow *shownIn = settingsPage(QStringLiteral("rules"));
            auto *rules = settingsModel<RulesSettingsViewModel>("rules");
            // A stored rule with a condition and tag, expiry and mask actions.
            if (what != QLatin1String("rule editor menu")) {
                if (rules->rules()->rowCount() == 0)
                    rules->addPreset(rulePreset());
                if (rules->rules()->rowCount() == 0)
                    return nullptr;
                const QString id = rules->rules()->data(rules->rules()->index(0), RuleListModel::RuleIdRole).toString();
                if (what == QLatin1String("rule delete alert"))
                    rules->askDelete(id);
                else
                    rules->edit(id);
                return shownIn;
            }
            rules->addRule();
            if (what == QLatin1String("rule editor menu") && rules->editor())
                rules->editor()->toggleMenu(RuleEditorViewModel::Menu::Action);
            return shownIn;
        }
        if (what.startsWith(QLatin1String("theme "))) {
            QWindow *shownIn = settingsPage(QStringLiteral("general"));
            ThemeSettingsModel *model = themes();
            if (what == QLatin1String("theme import error")) {
                model->importFile(QUrl::fromLocalFile(badThemeFile()));
            } else if (what == QLatin1String("theme import result")) {
                model->importFile(QUrl::fromLocalFile(goodThemeFile()));
            } else if (what == QLatin1String("theme delete alert")) {
                ThemeStore &store = ThemeStore::shared();
                if (model->customThemes()->count() == 0
                    && !store.save(store.newDraft(CustomTheme::builtIn(AppTheme::classic)), nullptr))
                    return nullptr;
                model->requestDelete(
                    model->customThemes()->data(model->customThemes()->index(0), ThemeTileListModel::ThemeIdRole).toString());
            } else {
                model->newTheme();
                if (what == QLatin1String("theme colour popover") && themeEditor())
                    themeEditor()->toggleCell(QStringLiteral("accent"), false);
            }
            return shownIn;
        }
        return nullptr;
    }
    // Closes what open() opened.
    void close(const QString &what)
    {
        ModalWindowViewModel *model = window();
        if (what == QLatin1String("merge"))
            model->merge()->exitMultiSelect();
        else if (what == QLatin1String("edit sheet"))
            model->sheets()->closeSheet(HistoryStates::Sheet::EditItem);
        else if (what == QLatin1String("collection editor"))
            model->sheets()->closeSheet(HistoryStates::Sheet::CollectionEditor);
        else if (what == QLatin1String("collection delete alert")) {
            model->sheets()->collectionEditor()->setShowDeleteConfirm(false);
            model->sheets()->closeSheet(HistoryStates::Sheet::CollectionEditor);
        } else if (what == QLatin1String("snippet delete alert"))
            model->panes()->snippets()->cancelDelete();
        else if (what == QLatin1String("date filter"))
            model->filterBar()->setShowDatePicker(false);
        else if (what == QLatin1String("snippet editor"))
            model->sheets()->closeSheet(HistoryStates::Sheet::SnippetEditor);
        else if (what == QLatin1String("image-text sheet"))
            model->sheets()->closeSheet(HistoryStates::Sheet::ImageText);
        else if (what == QLatin1String("add tag"))
            model->panes()->detail()->closeSheet(DetailStates::Sheet::AddTag);
        else if (what == QLatin1String("transform picker"))
            model->panes()->detail()->closeSheet(DetailStates::Sheet::TransformPicker);
        else if (what == QLatin1String("delete alert"))
            model->panes()->detail()->closeSheet(DetailStates::Sheet::DeleteConfirmation);
        else if (what == QLatin1String("popover"))
            delegate->closePopover();
        else if (what == QLatin1String("quick-paste"))
            delegate->hideHUDWindow();
        else if (what == QLatin1String("onboarding"))
            delegate->welcomeWindow()->hide();
        else if (settings() && settings()->isVisible()) {
            if (QObject *chooser = appChooser())
                QMetaObject::invokeMethod(chooser, "close");
            if (auto *model = settingsModel<SettingsViewModel>("model"))
                model->setShowResetAlert(false);
            if (auto *storage = settingsModel<StorageViewModel>("storage"))
                storage->setShowClearAlert(false);
            if (auto *rules = settingsModel<RulesSettingsViewModel>("rules")) {
                rules->cancelDelete();
                rules->closeEditor();
            }
            if (ThemeSettingsModel *model = themes()) {
                model->cancelDelete();
                model->closeSheet();
            }
            settings()->hide();
        }
    }
    // The privacy page's chooser of applications to ignore.
    QObject *appChooser()
    {
        AppWindow *shownIn = settings();
        return shownIn && shownIn->view() ? shownIn->view()->findChild<QObject *>(QStringLiteral("appChooser"))
                                          : nullptr;
    }
    static QString rulePreset() { return QStringLiteral("password"); }

private Q_SLOTS:
    void initTestCase()
    {
        delegate.reset();
        testsupport::registerViewModules();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Popover, PickerViews::popover());
        delegate->setView(AppDelegate::View::QuickPaste, PickerViews::quickPaste());
        delegate->setView(AppDelegate::View::Settings, SettingsWindow::viewSpec());
        delegate->setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
        // The popover needs the tray icon, made once the session bus is connected.
        QTRY_VERIFY_WITH_TIMEOUT(delegate->statusItem(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isExposed(), desktop::kLaunchMs);
        QTRY_VERIFY(window());
        copyPicture();
        copyToTop("a clip to show");
        copyToTop("https://example.com/page");
        ModelContext writer(*delegate->modelContainer());
        const auto collection = std::make_shared<SmartCollection>(QUuid::createUuid(), QStringLiteral("Invoices"),
                                                                  QStringLiteral("folder"), QStringLiteral("#3D78FF"),
                                                                  QDateTime::currentDateTime());
        const auto snippet = std::make_shared<Snippet>(QStringLiteral("Sign-off"), QStringLiteral("Regards"),
                                                       QStringLiteral("Mail"), std::nullopt);
        writer.insert(collection);
        writer.insert(snippet);
        writer.save();
        collectionId = collection->id().toString(QUuid::WithoutBraces);
        snippetId = snippet->modelID().toString(QUuid::WithoutBraces);
    }
    void cleanupTestCase()
    {
        for (const CustomTheme &theme : ThemeStore::shared().themes())
            ThemeStore::shared().deleteTheme(theme, nullptr);
        terminateWithDefaults();
    }

    // Windows and sheets, then the settings tabs: two functions, each well
    // inside the per-function watchdog (a tree read takes seconds).
    void everyShownControlHasAName_data()
    {
        QTest::addColumn<QString>("what");
        for (const char *what : {"history", "snippets", "pasteStack", "merge", "edit sheet", "collection editor",
                                 "snippet editor", "add tag", "popover", "quick-paste", "onboarding"})
            QTest::newRow(what) << QString::fromLatin1(what);
    }
    void everyShownControlHasAName()
    {
        QFETCH(QString, what);
        checkRead(what);
    }
    void everySettingsTabControlHasAName_data()
    {
        QTest::addColumn<QString>("what");
        for (SettingsTab tab : SettingsTabs::allCases()) {
            const QString what = QStringLiteral("settings ") + SettingsTabs::rawValue(tab);
            QTest::newRow(qPrintable(what)) << what;
        }
    }
    void everySettingsTabControlHasAName()
    {
        QFETCH(QString, what);
        checkRead(what);
    }

    // Each sheet is a dialog named by its title; each alert an alert named
    // by its title with its message as description.
    void everySheetAndAlertIsReadWithItsWords_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("role");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("description");
        const QString dialog = QStringLiteral("dialog");
        const QString alert = QStringLiteral("alert");
        QTest::newRow("edit sheet") << "edit sheet" << dialog << "Edit content" << QString();
        QTest::newRow("collection editor") << "collection editor" << dialog << "New collection"
                                           << "Smart collections update as you copy";
        QTest::newRow("collection delete alert") << "collection delete alert" << alert << "Delete “Invoices”?"
                                                 << "Items stay in your history. Only the collection is removed.";
        QTest::newRow("snippet editor") << "snippet editor" << dialog << "New snippet" << QString();
        QTest::newRow("snippet delete alert") << "snippet delete alert" << alert << "Delete Snippet?"
                                              << "This action cannot be undone.";
        QTest::newRow("date filter") << "date filter" << dialog << "Date range" << QString();
        QTest::newRow("image-text sheet") << "image-text sheet" << dialog << "Extracted Text" << QString();
        QTest::newRow("transform picker") << "transform picker" << dialog << QString() << QString();
        QTest::newRow("delete alert") << "delete alert" << alert << "Delete Item?" << "This action cannot be undone.";
        QTest::newRow("rule editor") << "rule editor" << dialog << "Edit rule" << QString();
        QTest::newRow("rule editor menu") << "rule editor menu" << dialog << "New rule" << QString();
        QTest::newRow("rule delete alert") << "rule delete alert" << alert << "Delete Rule?" << QString();
        QTest::newRow("theme editor") << "theme editor" << dialog << QString() << QString();
        QTest::newRow("theme colour popover") << "theme colour popover" << dialog << QString() << QString();
        QTest::newRow("theme import error") << "theme import error" << alert << "Couldn’t import theme" << QString();
        QTest::newRow("theme import result") << "theme import result" << dialog << QString() << QString();
        QTest::newRow("theme delete alert")
            << "theme delete alert" << alert << QString()
            << "The theme file is moved to the Trash. Windows using it switch to Classic.";
        QTest::newRow("reset alert") << "reset alert" << alert << "Reset to Defaults?"
                                     << "Restores shortcuts, theme, privacy and retention options. History is kept.";
        QTest::newRow("clear history alert") << "clear history alert" << alert << "Clear All History?"
                                             << "This will permanently delete all clipboard history items. This "
                                                "action cannot be undone.";
    }
    void everySheetAndAlertIsReadWithItsWords()
    {
        QFETCH(QString, what);
        QFETCH(QString, role);
        QFETCH(QString, name);
        QFETCH(QString, description);
        checkRead(what, role, name, description);
    }

    // A search field is read by what it searches; its placeholder is a hint.
    void searchFieldsAreReadByWhatTheySearch_data()
    {
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("name");
        QTest::newRow("history") << "history" << "Search history";
        QTest::newRow("snippets") << "snippets" << "Search snippets";
        QTest::newRow("popover") << "popover" << "Search history";
        QTest::newRow("quick-paste") << "quick-paste" << "Search history";
        QTest::newRow("settings") << "settings general" << "Search settings";
        QTest::newRow("app chooser") << "app chooser" << "Filter applications";
    }
    void searchFieldsAreReadByWhatTheySearch()
    {
        QFETCH(QString, what);
        QFETCH(QString, name);
        QWindow *shownWindow = open(what);
        QVERIFY(shownWindow);
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow->isExposed(), desktop::kWaitMs);
        QStringList fields;
        const bool read = desktop::waitUntil(
            [&] {
                const std::optional<QList<atspi::Node>> all = atspi::tree({}, QCoreApplication::applicationPid());
                fields.clear();
                for (const atspi::Node &node : atspi::windowAt(all.value_or(QList<atspi::Node>()),
                                                               shownWindow->geometry())) {
                    if ((node.role != QLatin1String("text") && node.role != QLatin1String("entry"))
                        || !node.has(QStringLiteral("showing")))
                        continue;
                    if (node.name == name)
                        return true;
                    fields << node.describe();
                }
                return false;
            },
            20000);
        close(what);
        QVERIFY2(read, qPrintable(QStringLiteral("no shown field named \"%1\"; the shown fields:\n").arg(name)
                                  + fields.join(u'\n')));
    }

    // The colour popover's sliders read the colour it shows: the hue in
    // degrees, the square's saturation in percent with its brightness.
    void theColourSlidersReadTheColour()
    {
        QWindow *shownWindow = open(QStringLiteral("theme colour popover"));
        QVERIFY(shownWindow);
        ThemeColorPopoverModel *popover = nullptr;
        QTRY_VERIFY((popover = themeEditor() ? themeEditor()->popover() : nullptr));
        const int hue = qRound(popover->hue() * 360);
        const int sat = qRound(popover->sat() * 100);
        const int bri = qRound(popover->bri() * 100);
        QVERIFY2(hue > 0 && sat > 0, "the accent colour has a hue and a saturation");
        const QList<atspi::Node> nodes = windowNodes(shownWindow);
        close(QStringLiteral("theme colour popover"));
        const auto slider = [&](const QString &name) -> std::optional<atspi::Node> {
            for (const atspi::Node &node : nodes)
                if (node.role == QLatin1String("slider") && node.name == name && node.has(QStringLiteral("showing")))
                    return node;
            return std::nullopt;
        };
        const std::optional<atspi::Node> hueSlider = slider(QStringLiteral("Hue"));
        const std::optional<atspi::Node> square = slider(QStringLiteral("Saturation and brightness"));
        QVERIFY(hueSlider && square);
        QCOMPARE(hueSlider->value, (QList<double>{double(hue), 0, 360}));
        QCOMPARE(square->value, (QList<double>{double(sat), 0, 100}));
        QCOMPARE(square->description, QStringLiteral("Saturation %1 %, brightness %2 %").arg(sat).arg(bri));
    }

private:
    // The nodes of the shown window on the bus, once it has them where it
    // is shown.
    QList<atspi::Node> windowNodes(QWindow *shownWindow)
    {
        QList<atspi::Node> nodes;
        QString error;
        desktop::waitUntil(
            [&] {
                const std::optional<QList<atspi::Node>> all =
                    atspi::tree({}, QCoreApplication::applicationPid(), &error);
                nodes = atspi::windowAt(all.value_or(QList<atspi::Node>()), shownWindow->geometry());
                return !nodes.isEmpty();
            },
            30000);
        if (nodes.isEmpty())
            qWarning("%s", qPrintable(error));
        return nodes;
    }
    // Reads the window of `what` over the bus; with a `role`, a shown node of
    // that role must be there, named `name` and described by `description`
    // where they are given (else with any name but an empty one).
    void checkRead(const QString &what, const QString &role = {}, const QString &name = {},
                   const QString &description = {})
    {
        QWindow *shownWindow = open(what);
        QVERIFY(shownWindow);
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow->isExposed(), desktop::kWaitMs);
        // Sheets and pages appear as the next frame is made.
        QVERIFY(waitForLayout(qobject_cast<QQuickWindow *>(shownWindow)));
        QList<atspi::Node> nodes;
        // The sheet or alert comes on its own turn: read again until it is there.
        const auto hasExpected = [&] {
            for (const atspi::Node &node : nodes)
                if (node.role == role && node.has(QStringLiteral("showing")) && (name.isEmpty() || node.name == name))
                    return true;
            return role.isEmpty();
        };
        desktop::waitUntil([&] {
            nodes = windowNodes(shownWindow);
            return hasExpected();
        }, 20000);
        // QB_ATSPI_DUMP=1: every shown node as read, to see what a screen reader says.
        if (qEnvironmentVariableIsSet("QB_ATSPI_DUMP"))
            for (const atspi::Node &node : nodes)
                if (node.has(QStringLiteral("showing")))
                    qInfo("%s", qPrintable(node.describe()));
        QStringList faults;
        int controls = 0;
        faults << unnamedControls(nodes, &controls);
        Unsayable unsayable;
        if (auto *quick = qobject_cast<QQuickWindow *>(shownWindow))
            collectUnsayable(quick->contentItem(), unsayable);
        faults << emptyNames(nodes, unsayable) << sharedNames(nodes) << dialogFaults(nodes)
               << stateFaults(nodes, shownWindow);
        QStringList expected;
        if (!role.isEmpty() && !hasExpected()) {
            expected << QStringLiteral("no shown %1 named '%2'; the dialogs and alerts:").arg(role, name);
            for (const atspi::Node &node : nodes)
                if (node.role == QLatin1String("dialog") || node.role == QLatin1String("alert"))
                    expected << node.describe();
        }
        for (const atspi::Node &node : nodes)
            if (!role.isEmpty() && node.role == role && node.has(QStringLiteral("showing"))
                && (name.isEmpty() || node.name == name) && !description.isEmpty() && node.description != description)
                expected << QStringLiteral("described '%1', not '%2': ").arg(node.description, description)
                                + node.describe();
        close(what);
        QVERIFY2(!nodes.isEmpty(), "the window is not on the accessibility bus");
        // The window's own name: what a screen reader says as it comes up.
        QVERIFY2(!nodes.first().name.trimmed().isEmpty(), qPrintable(nodes.first().describe()));
        QVERIFY(controls > 0);
        QVERIFY2(expected.isEmpty(), qPrintable(expected.join(u'\n')));
        QVERIFY2(faults.isEmpty(), qPrintable(QStringLiteral("%1 faults among %2 controls:\n")
                                                  .arg(faults.size())
                                                  .arg(controls) + faults.join(u'\n')));
    }
};

QB_ATSPI_DESKTOP_TEST(TestWindowsAccessibilityDesktop)
#include "tst_accessibility_desktop.moc"
