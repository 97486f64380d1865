#include "Desktop.h"
#include "FocusKeys.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "TargetAppTracker.h"

#include <QQuickItem>
#include <QQuickWindow>

// The history window driven from the keyboard on a real desktop: the keys
// still work after a popup closes, and pastes leave the window open.
class TestHistoryKeyboardDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    quint64 panelId() const { return quint64(panel()->winId()); }

    // A shown item of the window or of its popups, by object name or text.
    QQuickItem *shownItem(const QString &name) const
    {
        return shownItemIn(panel()->contentItem(), name);
    }
    static QQuickItem *shownItemIn(QQuickItem *item, const QString &name)
    {
        for (QQuickItem *child : item->childItems()) {
            if (!child->isVisible() || child->opacity() == 0)
                continue;
            if (child->objectName() == name
                || (child->metaObject()->indexOfProperty("text") >= 0 && child->inherits("QQuickAbstractButton")
                    && child->property("text").toString() == name))
                return child;
            if (QQuickItem *found = shownItemIn(child, name))
                return found;
        }
        return nullptr;
    }
    // A real click on a shown item; `names` may offer alternatives ("Pin|Unpin").
    bool click(const QString &names, const char *button = "1")
    {
        QQuickItem *item = nullptr;
        const auto find = [&] {
            for (const QString &name : names.split(u'|'))
                if ((item = shownItem(name)))
                    return true;
            return false;
        };
        if (!desktop::waitUntil(find, 5000))
            return false;
        const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        return desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", button})
                   .exitCode
               == 0;
    }
    // A popup of the window is open (tooltips aside).
    bool popupOpen() const
    {
        const QList<QObject *> objects = panel()->findChildren<QObject *>();
        return std::any_of(objects.cbegin(), objects.cend(), [](QObject *o) {
            return o->inherits("QQuickPopup") && !o->inherits("QQuickToolTip") && o->property("visible").toBool();
        });
    }

    // Where the keyboard focus is inside the window: "search", "list" or
    // the class of whatever else holds it.
    QString focusPlace() const
    {
        QQuickItem *focus = panel()->activeFocusItem();
        for (QQuickItem *item = focus; item; item = item->parentItem()) {
            if (item->objectName() == u"searchField")
                return QStringLiteral("search");
            if (item->objectName() == u"historyList")
                return QStringLiteral("list");
        }
        return focus ? QString::fromLatin1(focus->metaObject()->className()) : QStringLiteral("nothing");
    }

    // The control of `stops` that holds the keyboard focus, by object name.
    QString focusStop(const QStringList &stops) const
    {
        for (QQuickItem *item = panel()->activeFocusItem(); item; item = item->parentItem())
            if (stops.contains(item->objectName()))
                return item->objectName();
        return QStringLiteral("none");
    }
    // The focus ring is drawn around the named control.
    bool ringAround(const QString &name) const
    {
        QQuickItem *ring = shownItem(QStringLiteral("focusRing"));
        QQuickItem *control = shownItem(name);
        if (!ring || !control)
            return false;
        const QRectF around = ring->mapRectToScene(QRectF(0, 0, ring->width(), ring->height()));
        const QRectF inside = control->mapRectToScene(QRectF(0, 0, control->width(), control->height()));
        return around.contains(inside) && around.width() < inside.width() + 12 && around.height() < inside.height() + 12;
    }

    // Opens the window with the hotkey over the whole history, the focus in
    // the search field or, after a click on a row, in the list.
    bool openWithFocusIn(const QString &place)
    {
        // Left open by an earlier step that failed.
        if (panel() && panel()->isVisible()) {
            delegate->closeModalWindow();
            if (!desktop::waitUntil([&] { return !panel()->isVisible(); }))
                return false;
        }
        if (!pressHotkey()
            || !desktop::waitUntil([&] { return panel()->isVisible() && desktop::activeWindow() == panelId(); }))
            return false;
        window()->history()->setSearchQuery(QString());
        if (!desktop::waitUntil([&] { return window()->visibleItems()->count() == 4 && focusPlace() == u"search"; }))
            return false;
        // A clip chosen with the arrows from the search field.
        desktop::xdotool({"key", "Down"});
        if (!desktop::waitUntil([&] { return window()->history()->selectedIndex() >= 0; }))
            return false;
        if (place == u"list") {
            if (!click(QStringLiteral("row0")))
                return false;
            return desktop::waitUntil([&] { return focusPlace() == u"list"; });
        }
        return true;
    }


private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        // A picture first, so that it is the last row; then three texts.
        copyPicture();
        for (const char *text : {"gamma three", "beta two", "alpha one"})
            copyToTop(text);
    }
    void cleanupTestCase() { terminate(); }

    // Each popup of the window, closed by Escape or by choosing in it, gives
    // the keys back to where they went before: the arrows move the selection,
    // typing lands in the search field and Escape closes the window.
    void keysWorkAfterAPopupCloses_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QStringList>("open");
        QTest::addColumn<QStringList>("close");

        const QStringList sortMenu{"click", "sortMenu"};
        const QStringList dateFilter{"click", "dateButton"};
        const QStringList rowMenu{"menu", "row2"};
        const QStringList imageText{"menu", "row3", "click", "Extract Text from Image"};
        const QStringList escape{"key", "Escape"};
        for (const QString &from : {QStringLiteral("search"), QStringLiteral("list")}) {
            const auto row = [&](const char *name) -> QTestData & { return QTest::addRow("%s, from the %s", name, qPrintable(from)); };
            row("sort menu, Escape") << from << sortMenu << escape;
            row("sort menu, an order chosen") << from << sortMenu << QStringList{"click", "sortEntry Newest first"};
            row("date filter, Escape") << from << dateFilter << escape;
            row("date filter, Cancel") << from << dateFilter << QStringList{"click", "cancelButton"};
            row("row menu, Escape") << from << rowMenu << escape;
            row("row menu, Pin chosen") << from << rowMenu << QStringList{"click", "Pin|Unpin"};
            row("detail's expiry menu, Escape") << from << QStringList{"click", "expiryButton"} << escape;
            row("detail's more menu, Escape") << from << QStringList{"click", "moreButton"} << escape;
            row("image text, Escape") << from << imageText << escape;
            row("image text, its close button") << from << imageText << QStringList{"click", "close"};
        }
    }
    void keysWorkAfterAPopupCloses()
    {
        QFETCH(QString, from);
        QFETCH(QStringList, open);
        QFETCH(QStringList, close);
        QVERIFY(openWithFocusIn(from));
        MainWindowViewModel *history = window()->history();

        for (qsizetype i = 0; i + 1 < open.size(); i += 2) {
            if (open[i] == u"click") {
                QVERIFY2(click(open[i + 1]), qPrintable(open[i + 1]));
            } else {
                QVERIFY(click(open[i + 1], "3"));
            }
            QTRY_VERIFY2(popupOpen(), qPrintable(open[i + 1]));
        }
        if (close.first() == u"key")
            desktop::xdotool({"key", close[1]});
        else
            QVERIFY2(click(close[1]), qPrintable(close[1]));
        QTRY_VERIFY(!popupOpen());
        QCOMPARE(desktop::activeWindow(), panelId());
        QTRY_COMPARE(focusPlace(), from);

        // The arrows move the selection.
        const int before = history->selectedIndex();
        const int count = window()->visibleItems()->count();
        QVERIFY2(before >= 0 && before < count, qPrintable(QString::number(before)));
        const bool down = before + 1 < count;
        desktop::xdotool({"key", down ? "Down" : "Up"});
        QTRY_COMPARE(history->selectedIndex(), before + (down ? 1 : -1));
        desktop::xdotool({"key", down ? "Up" : "Down"});
        QTRY_COMPARE(history->selectedIndex(), before);
        // Typing goes into the search field.
        desktop::xdotool({"type", "--delay", "20", "al"});
        QTRY_COMPARE(history->searchQuery(), QStringLiteral("al"));
        QTRY_COMPARE(window()->visibleItems()->count(), 1);
        // Escape closes the window.
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY(!desktop::isViewable(panelId()));
    }

    // Presses Tab until `name` (one of `stops`) has the focus, each press
    // once the one before has moved the focus.
    bool tabTo(const QString &name, const QStringList &stops)
    {
        for (qsizetype i = 0; i <= stops.size(); ++i) {
            if (focusStop(stops) == name)
                return true;
            if (!focuskeys::press(panel(), QStringLiteral("Tab")))
                return false;
        }
        return focusStop(stops) == name;
    }

    // Tab and Shift+Tab go round the window's controls in reading order
    // (the sidebar, the toolbar, the list, the detail pane's buttons), each
    // drawn with the focus ring, and Space or Return works the one reached.
    void tabGoesRoundTheControlsInReadingOrder()
    {
        QVERIFY(openWithFocusIn(QStringLiteral("search")));
        // The text clip "alpha one" is shown in the detail pane: the top row,
        // reached with the arrows (an opening keeps the clip chosen before).
        MainWindowViewModel *history = window()->history();
        for (int at = history->selectedIndex(); at > 0; at = history->selectedIndex()) {
            desktop::xdotool({"key", "Up"});
            QTRY_COMPARE(history->selectedIndex(), at - 1);
        }
        QCOMPARE(window()->visibleClips().at(0)->getContentAsString().value_or(QString()), QStringLiteral("alpha one"));
        const QStringList order{"sidebarAll", "sidebarPinned", "sidebarSnippets", "sidebarPasteStack",
                                "sidebarKind:text", "sidebarKind:link", "sidebarKind:image", "sidebarKind:code",
                                "sidebarKind:color", "sidebarKind:file", "newCollection", "pauseButton",
                                "sidebarToggle", "dateButton", "multiSelectToggle", "searchField", "settingsButton",
                                "closeButton", "sortMenu", "historyList",
                                "pinButton", "editButton", "expiryButton", "deleteButton", "moreButton", "addTagButton",
                                "pasteButton", "copyButton", "plainTextButton", "transformButton"};
        const qsizetype start = order.indexOf(QStringLiteral("searchField"));
        QStringList visited;
        for (qsizetype step = 1; step <= order.size(); ++step) {
            desktop::xdotool({"key", "Tab"});
            const QString expected = order[(start + step) % order.size()];
            QTRY_COMPARE(focusStop(order), expected);
            QTRY_VERIFY2(ringAround(expected), qPrintable(expected));
        }
        for (qsizetype step = order.size() - 1; step >= 0; --step) {
            desktop::xdotool({"key", "shift+Tab"});
            const QString expected = order[(start + step) % order.size()];
            QTRY_COMPARE(focusStop(order), expected);
            QTRY_VERIFY2(ringAround(expected), qPrintable(expected));
        }

        // Into the list: the arrows move the selection; Space on the date
        // filter opens it, and Escape closes only the popover.
        QVERIFY(tabTo(QStringLiteral("historyList"), order));
        const int before = history->selectedIndex();
        desktop::xdotool({"key", "Down"});
        QTRY_COMPARE(history->selectedIndex(), before + 1);
        desktop::xdotool({"key", "Up"});
        QTRY_COMPARE(history->selectedIndex(), before);
        QVERIFY(tabTo(QStringLiteral("dateButton"), order));
        desktop::xdotool({"key", "space"});
        QTRY_VERIFY(popupOpen());
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!popupOpen());
        QVERIFY(panel()->isVisible());
        QTRY_COMPARE(focusStop(order), QStringLiteral("dateButton"));

        // Space and Return choose a sidebar row; the list shows it.
        QQuickItem *title = shownItem(QStringLiteral("listTitle"));
        QVERIFY(title);
        QVERIFY(tabTo(QStringLiteral("sidebarPinned"), order));
        desktop::xdotool({"key", "space"});
        QTRY_COMPARE(title->property("text").toString(), QStringLiteral("Pinned"));
        QVERIFY(tabTo(QStringLiteral("sidebarAll"), order));
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(title->property("text").toString(), QStringLiteral("All history"));
        QVERIFY(panel()->isVisible());

        // Return and Space press the detail pane's pin button.
        QVERIFY(tabTo(QStringLiteral("historyList"), order));
        desktop::xdotool({"key", "Down"});
        QTRY_VERIFY(history->selectedIndex() >= 0);
        QVERIFY(tabTo(QStringLiteral("pinButton"), order));
        QQuickItem *pin = shownItem(QStringLiteral("pinButton"));
        QCOMPARE(pin->property("symbol").toString(), QStringLiteral("pin"));
        desktop::xdotool({"key", "Return"});
        QTRY_COMPARE(pin->property("symbol").toString(), QStringLiteral("pin.fill"));
        QCOMPARE(focusStop(order), QStringLiteral("pinButton"));
        desktop::xdotool({"key", "space"});
        QTRY_COMPARE(pin->property("symbol").toString(), QStringLiteral("pin"));
        QVERIFY(panel()->isVisible());
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

    // Ctrl+digit and the row menu's paste entries paste with the window left
    // open: two clips from one opening land in the target in order, and the
    // window is still in front with the focus after each.
    void pastesLeaveTheWindowOpen_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("title");
        QTest::newRow("Ctrl+1, then Ctrl+2") << QStringLiteral("keys") << QStringLiteral("Digit Target");
        QTest::newRow("row menu, Paste") << QStringLiteral("Paste") << QStringLiteral("Menu Target");
        QTest::newRow("row menu, Paste to the target") << QStringLiteral("Paste to") << QStringLiteral("Named Target");
    }
    void pastesLeaveTheWindowOpen()
    {
        QFETCH(QString, how);
        QFETCH(QString, title);
        desktop::Fixture target({title, "qbkeystarget", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_VERIFY(TargetAppTracker::shared().target().has_value()
                    && TargetAppTracker::shared().target()->pid == target.pid());
        QVERIFY(openWithFocusIn(QStringLiteral("search")));

        QString expected;
        for (int position : {0, 1}) {
            QString text;
            if (how == u"keys") {
                text = window()->visibleClips().at(position)->getContentAsString().value_or(QString());
                desktop::xdotool({"key", "ctrl+" + QString::number(position + 1)});
            } else {
                // The clip of the row clicked.
                QQuickItem *row = shownItem("row" + QString::number(position));
                QVERIFY(row);
                const ClipboardItemPtr clip = window()->history()->item(QUuid::fromString(row->property("clipId").toString()));
                QVERIFY(clip);
                text = clip->getContentAsString().value_or(QString());
                QVERIFY(click("row" + QString::number(position), "3"));
                QTRY_VERIFY(popupOpen());
                const QString entry = how == u"Paste" ? how : how + u' ' + TargetAppTracker::shared().targetAppName();
                QVERIFY2(click(entry), qPrintable(entry));
            }
            QVERIFY(!text.isEmpty());
            expected += text;
            QVERIFY2(target.waitForText(expected), qPrintable(target.text()));
            // The window is back in front with the focus, ready for the next one.
            const QString front = desktop::comesInFrontOf(panelId(), 0);
            QVERIFY2(front.isEmpty(), qPrintable(front));
            QVERIFY(panel()->isVisible());
        }
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }
};

QB_DESKTOP_TEST(TestHistoryKeyboardDesktop)
#include "tst_keyboard_desktop.moc"
