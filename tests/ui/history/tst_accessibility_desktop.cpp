#include "Atspi.h"
#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ClipboardMonitor.h"
#include "DetailViewModel.h"
#include "HistoryPanes.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "OnboardingWindow.h"
#include "PickerViews.h"
#include "SettingsTab.h"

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
            unnamed << node.describe();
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
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), 10000);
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
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), QByteArray("first clip"), 5000);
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

// Every window and sheet of the program, opened in turn: each shown control
// has a name a screen reader can say.
class TestWindowsAccessibilityDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Opens what the row names; the window it is in.
    QWindow *open(const QString &what)
    {
        ModalWindowViewModel *model = window();
        const auto history = [&]() -> QWindow * {
            if (!panel()->isVisible())
                delegate->showModalWindow();
            return panel();
        };
        if (what == QLatin1String("history")) {
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->history()->setSelectedIndex(0);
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
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->history()->setSelectedIndex(0);
            model->editSelectedItem();
            return history();
        }
        if (what == QLatin1String("collection editor")) {
            model->collections()->newCollection();
            return history();
        }
        if (what == QLatin1String("snippet editor")) {
            model->sheets()->openSnippetEditor(QString());
            return history();
        }
        if (what == QLatin1String("add tag")) {
            model->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            model->history()->setSelectedIndex(0);
            model->panes()->detail()->showSheet(DetailStates::Sheet::AddTag);
            return history();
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
            delegate->showSettingsPage(what.mid(9));
            return delegate->settingsWindow();
        }
        if (what == QLatin1String("app chooser")) {
            QWindow *settings = open(QStringLiteral("settings privacy"));
            // The page is made as it is shown.
            desktop::waitUntil([&] { return appChooser() != nullptr; });
            QObject *chooser = appChooser();
            if (!chooser || !QMetaObject::invokeMethod(chooser, "open"))
                return nullptr;
            return settings;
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
        else if (what == QLatin1String("snippet editor"))
            model->sheets()->closeSheet(HistoryStates::Sheet::SnippetEditor);
        else if (what == QLatin1String("add tag"))
            model->panes()->detail()->closeSheet(DetailStates::Sheet::AddTag);
        else if (what == QLatin1String("popover"))
            delegate->closePopover();
        else if (what == QLatin1String("quick-paste"))
            delegate->hideHUDWindow();
        else if (what == QLatin1String("onboarding"))
            delegate->welcomeWindow()->hide();
        else if (what.startsWith(QLatin1String("settings ")))
            delegate->settingsWindow()->hide();
        else if (what == QLatin1String("app chooser")) {
            if (QObject *chooser = appChooser())
                QMetaObject::invokeMethod(chooser, "close");
            delegate->settingsWindow()->hide();
        }
    }
    // The privacy page's chooser of applications to ignore.
    QObject *appChooser()
    {
        AppWindow *settings = delegate->settingsWindow();
        return settings && settings->view() ? settings->view()->findChild<QObject *>(QStringLiteral("appChooser"))
                                            : nullptr;
    }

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
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isExposed(), 10000);
        QTRY_VERIFY(window());
        copyToTop("a clip to show");
        copyToTop("https://example.com/page");
    }
    void cleanupTestCase() { terminate(); }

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
        checkNames(what);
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
        checkNames(what);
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
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow->isExposed(), 10000);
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

private:
    void checkNames(const QString &what)
    {
        QWindow *shownWindow = open(what);
        QVERIFY(shownWindow);
        QTRY_VERIFY_WITH_TIMEOUT(shownWindow->isExposed(), 10000);
        // Let the view settle (sheets and pages appear in one frame or two).
        QTest::qWait(300);

        QString error;
        const std::optional<QList<atspi::Node>> all = atspi::tree({}, QCoreApplication::applicationPid(), &error);
        QVERIFY2(all, qPrintable(error));
        const QList<atspi::Node> nodes = atspi::windowAt(*all, shownWindow->geometry());
        QVERIFY2(!nodes.isEmpty(), "the window is not on the accessibility bus");
        int controls = 0;
        const QStringList unnamed = unnamedControls(nodes, &controls);
        Unsayable unsayable;
        if (auto *quick = qobject_cast<QQuickWindow *>(shownWindow))
            collectUnsayable(quick->contentItem(), unsayable);
        const QStringList saidNothing = emptyNames(nodes, unsayable);
        close(what);
        // The window's own name: what a screen reader says as it comes up.
        QVERIFY2(!nodes.first().name.trimmed().isEmpty(), qPrintable(nodes.first().describe()));
        QVERIFY(controls > 0);
        QVERIFY2(unnamed.isEmpty(), qPrintable(QStringLiteral("%1 of %2 controls have no name:\n")
                                                   .arg(unnamed.size())
                                                   .arg(controls) + unnamed.join(u'\n')));
        QVERIFY2(saidNothing.isEmpty(), qPrintable(saidNothing.join(u'\n')));
    }
};

QB_ATSPI_DESKTOP_TEST(TestWindowsAccessibilityDesktop)
#include "tst_accessibility_desktop.moc"
