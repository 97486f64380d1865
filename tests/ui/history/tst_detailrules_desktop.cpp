#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "ScreenPixels.h"
#include "TestSupport.h"

#include "AppSettings.h"
#include "Appearance.h"
#include "ClipListModel.h"
#include "DetailViewModel.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "QBTokens.h"

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>

// The rules between the detail pane's metadata rows as the X server shows
// them (the window is drawn by the software renderer, which repaints only
// what changed): in the line colour over the pane, in every look, however
// often the search, the transform picker with a submenu, the sort menu and a
// tooltip have been open over or beside them and the clip changed meanwhile.
class TestDetailRulesDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    static constexpr int rounds = 3;

    QQuickItem *pane() const { return shown(QStringLiteral("detailPane")); }
    DetailViewModel *detail() const
    {
        QQuickItem *item = pane();
        return item ? item->property("model").value<DetailViewModel *>() : nullptr;
    }
    // The visible, usable one among the items of this name (the action bar
    // keeps its three layouts laid out).
    QQuickItem *usable(const QString &name) const
    {
        const QList<QQuickItem *> items = root()->findChildren<QQuickItem *>(name);
        for (QQuickItem *item : items)
            if (item->isVisible() && item->isEnabled() && item->parentItem()->opacity() == 1.0)
                return item;
        return nullptr;
    }
    static void collectRules(QQuickItem *item, QList<QQuickItem *> &out)
    {
        const QList<QQuickItem *> children = item->childItems();
        for (QQuickItem *child : children) {
            if (!child->isVisible())
                continue;
            if (QByteArray(child->metaObject()->className()).startsWith("QBHairline"))
                out.append(child);
            collectRules(child, out);
        }
    }
    static bool near(const QColor &a, const QColor &b) { return nearColor(a, b, 3); }
    // A colour between two others, channel by channel (an edge blended over them).
    static bool between(const QColor &c, const QColor &a, const QColor &b)
    {
        auto in = [](int v, int x, int y) { return v >= qMin(x, y) - 3 && v <= qMax(x, y) + 3; };
        return in(c.red(), a.red(), b.red()) && in(c.green(), a.green(), b.green()) && in(c.blue(), a.blue(), b.blue());
    }
    // Every metadata rule, where the pane's body shows it, read from the
    // screen: the pixel row under the rule in the rule's colour blended over
    // the pane, and the rows beside it in the pane's colour (or a blend of the
    // two, never darker or lighter): a message naming the first pixel that
    // is not so, empty when all are.
    QString rulesOnScreen() const
    {
        QQuickItem *table = shown(QStringLiteral("metadataTable"));
        QQuickItem *body = shown(QStringLiteral("detailBody"));
        if (!table || !body || !pane())
            return QStringLiteral("no metadata shown");
        QList<QQuickItem *> rules;
        collectRules(table, rules);
        if (rules.size() < 2)
            return QStringLiteral("%1 metadata rules shown").arg(rules.size());
        const QImage shot = onScreen(panel());
        const QRectF inBody = body->mapRectToScene(QRectF(0, 0, body->width(), body->height()));
        const QColor paneColor = pane()->property("color").value<QColor>();
        int read = 0;
        for (QQuickItem *rule : std::as_const(rules)) {
            const QColor want = over(rule->property("color").value<QColor>(), paneColor);
            const QRectF at = rule->mapRectToScene(QRectF(0, 0, rule->width(), rule->height())).intersected(inBody);
            if (at.height() < 1 || at.top() - 1 < inBody.top() || at.bottom() + 1 > inBody.bottom())
                continue;
            // The pixel rows the rule touches, and one on either side.
            const int first = qFloor(at.top()) - 1, last = qCeil(at.bottom());
            for (int x = qCeil(at.left()) + 1; x < qFloor(at.right()) - 1; x += 5, ++read) {
                bool ruled = false;
                for (int y = first; y <= last; ++y) {
                    const QColor got = shot.pixelColor(x, y);
                    ruled = ruled || near(got, want);
                    if (!between(got, want, paneColor))
                        return QStringLiteral("the rule at y %1 shows %2 at %3,%4, neither %5 nor the pane's %6")
                            .arg(at.top())
                            .arg(got.name(), QString::number(x), QString::number(y), want.name(), paneColor.name());
                }
                if (!ruled)
                    return QStringLiteral("the rule at y %1 is not drawn at x %2 (%3)")
                        .arg(at.top())
                        .arg(x)
                        .arg(shot.pixelColor(x, qFloor(at.center().y())).name());
            }
        }
        return read > 0 ? QString() : QStringLiteral("no rule inside the pane's body");
    }
    // The rules drawn so once the window has repainted (a stale area never
    // comes right by itself); else `problem` says what is shown.
    bool rulesSettle(QString *problem) const
    {
        return desktop::waitUntil([&] { return (*problem = rulesOnScreen()).isEmpty(); }, 3000);
    }
    bool sortMenuShown() const
    {
        // Shown, and the keys go to it.
        QQuickItem *entry = findItem(panel()->contentItem(), QStringLiteral("sortEntry Oldest first"));
        QQuickItem *menu = entry;
        while (menu && !QByteArray(menu->metaObject()->className()).contains("PopupItem"))
            menu = menu->parentItem();
        QQuickItem *focus = panel()->activeFocusItem();
        return entry && entry->isVisible() && menu && focus && (focus == menu || menu->isAncestorOf(focus));
    }
    static void pointAt(QQuickItem *item)
    {
        const QPoint p = item->mapToGlobal(QPointF(item->width() / 2, item->height() / 2)).toPoint();
        desktop::xdotool({"mousemove", "--sync", QString::number(p.x()), QString::number(p.y())});
    }
    // The list's index of the long clip, -1 while it is not listed.
    int longClip() const
    {
        ClipListModel *items = window()->history()->items();
        for (int i = 0; i < items->count(); ++i)
            if (items->itemAt(i)->getContentAsString().value_or(QString()).startsWith(QStringLiteral("line 1 ")))
                return i;
        return -1;
    }
    // Clicks the row; true once its clip is in the pane.
    bool selectRow(int index)
    {
        QQuickItem *row = shown(QStringLiteral("row%1").arg(index));
        if (!row)
            return false;
        clickOnScreen(row);
        return desktop::waitUntil([&] {
            return window()->history()->selectedIndex() == index && detail() && detail()->preview()->showMetadata();
        }, 5000);
    }
    // Escape until the picker has closed (a submenu or a query goes first);
    // true once it has and the window is still shown.
    bool closePicker()
    {
        for (int i = 0; i < 3 && detail()->openSheet() == DetailStates::Sheet::TransformPicker; ++i) {
            desktop::xdotool({"key", "Escape"});
            desktop::waitUntil([&] { return detail()->openSheet() != DetailStates::Sheet::TransformPicker; }, 700);
        }
        return detail()->openSheet() != DetailStates::Sheet::TransformPicker && panel()->isVisible();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        copyToTop("third clip, short");
        copyToTop("second clip, short");
        // Long enough to put the metadata where the picker opens.
        QByteArray lines;
        for (int i = 1; i <= 14; ++i)
            lines += "line " + QByteArray::number(i) + " of a longer clip\n";
        copyToTop(lines.trimmed());
    }
    void cleanupTestCase() { terminateWithDefaults(); }

    void rulesStayDrawnAfterPopups_data()
    {
        QTest::addColumn<QString>("theme");
        QTest::addColumn<bool>("dark");
        QTest::newRow("classic light") << "classic" << false;
        QTest::newRow("classic dark") << "classic" << true;
        QTest::newRow("playful light") << "playful" << false;
        QTest::newRow("playful dark") << "playful" << true;
    }
    void rulesStayDrawnAfterPopups()
    {
        QFETCH(QString, theme);
        QFETCH(bool, dark);
        Appearance::setApplicationAppearance(dark ? Appearance::Choice::dark : Appearance::Choice::light);
        AppSettings::shared().setAppThemeID(theme);
        QTRY_COMPARE(QBTokens::shared().playful(), theme == QStringLiteral("playful"));
        QTRY_VERIFY(panel()->isVisible() && panel()->isActive());
        QTRY_COMPARE(window()->history()->items()->count(), 3);
        QVERIFY(selectRow(longClip()));
        QString drawn;
        QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("at the start: ") + drawn));

        for (int round = 1; round <= rounds; ++round) {
            const QString in = QStringLiteral(" (round %1): ").arg(round);

            // A search that keeps the clip, one that shows another, cleared.
            clickOnScreen(shown(QStringLiteral("searchField")));
            QTRY_VERIFY(window()->searchFocused());
            desktop::xdotool({"type", "--delay", "20", "longer"});
            QTRY_COMPARE(window()->history()->searchQuery(), QStringLiteral("longer"));
            QTRY_COMPARE(window()->history()->items()->count(), 1);
            QCOMPARE(longClip(), 0);
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("searching") + in + drawn));
            desktop::xdotool({"key", "ctrl+a", "BackSpace"});
            desktop::xdotool({"type", "--delay", "20", "second"});
            QTRY_COMPARE(window()->history()->searchQuery(), QStringLiteral("second"));
            QTRY_COMPARE(window()->history()->items()->count(), 1);
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("another clip found") + in + drawn));
            desktop::xdotool({"key", "ctrl+a", "BackSpace"});
            QTRY_COMPARE(window()->history()->searchQuery(), QString());
            QTRY_COMPARE(window()->history()->items()->count(), 3);
            QVERIFY(selectRow(longClip()));
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the search") + in + drawn));

            // The transform picker over the rules, a submenu open in it.
            clickOnScreen(usable(QStringLiteral("transformButton")));
            QTRY_COMPARE(detail()->openSheet(), DetailStates::Sheet::TransformPicker);
            desktop::xdotool({"key", "Down", "Right"});
            QQuickItem *submenu = nullptr;
            QTRY_VERIFY((submenu = findItem(panel()->contentItem(), QStringLiteral("submenu"))) && submenu->isVisible());
            QVERIFY(closePicker());
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the picker") + in + drawn));

            // The sort menu, its highlight moved.
            clickOnScreen(shown(QStringLiteral("sortMenu")));
            QTRY_VERIFY(sortMenuShown());
            desktop::xdotool({"key", "Down", "Down", "Escape"});
            QTRY_VERIFY(!sortMenuShown());
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the sort menu") + in + drawn));

            // The clip changed with the arrows while a tooltip shows.
            QVERIFY(selectRow(longClip()));
            QQuickItem *button = usable(QStringLiteral("transformButton"));
            pointAt(button);
            QTRY_VERIFY_WITH_TIMEOUT(popupTextShown(panel()->contentItem(), QStringLiteral("Transform")), desktop::kWaitMs);
            const int at = window()->history()->selectedIndex();
            const bool last = at == window()->history()->items()->count() - 1;
            desktop::xdotool({"key", last ? "Up" : "Down"});
            QTRY_COMPARE(window()->history()->selectedIndex(), last ? at - 1 : at + 1);
            desktop::xdotool({"key", last ? "Down" : "Up"});
            QTRY_COMPARE(window()->history()->selectedIndex(), at);
            desktop::xdotool({"mousemove", "--sync", "0", "0"});
            QTRY_VERIFY(!popupTextShown(panel()->contentItem(), QStringLiteral("Transform")));
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the tooltip") + in + drawn));
        }
    }

    // The rules of short clips, and those under a title cut after two lines of
    // its font (which puts them between pixel rows), stay drawn after the
    // sort menu, the date popover and a row menu closed over or beside them.
    void rulesStayDrawnAfterMenus_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("one line") << QByteArray("one short line");
        QTest::newRow("two lines") << QByteArray("two lines\nof a short clip");
        // A title cut after two lines is as high as two lines of its font.
        QTest::newRow("a long title") << QByteArray("A first line long enough to be cut after two lines of the title: it "
                                                    "goes on about the weather, the trains and the meeting moved to "
                                                    "Thursday afternoon, and on for a while longer still\nsecond line");
    }
    void rulesStayDrawnAfterMenus()
    {
        QFETCH(QByteArray, text);
        Appearance::setApplicationAppearance(Appearance::Choice::light);
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
        QTRY_VERIFY(panel()->isVisible() && panel()->isActive());
        copyToTop(text);
        QVERIFY(selectRow(0));
        QString drawn;
        QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("at the start: ") + drawn));

        for (int round = 1; round <= rounds; ++round) {
            const QString in = QStringLiteral(" (round %1): ").arg(round);

            clickOnScreen(shown(QStringLiteral("sortMenu")));
            QTRY_VERIFY(sortMenuShown());
            desktop::xdotool({"key", "Escape"});
            QTRY_VERIFY(!sortMenuShown());
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the sort menu") + in + drawn));

            clickOnScreen(shown(QStringLiteral("dateButton")));
            QTRY_VERIFY(window()->filterBar()->showDatePicker());
            QQuickItem *picker = nullptr;
            QTRY_VERIFY((picker = findItem(panel()->contentItem(), QStringLiteral("datePicker"))) && picker->isVisible());
            desktop::xdotool({"key", "Escape"});
            QTRY_VERIFY(!window()->filterBar()->showDatePicker());
            QTRY_VERIFY(!picker->isVisible());
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after the date popover") + in + drawn));

            QQuickItem *row = shown(QStringLiteral("row1"));
            QVERIFY(row);
            const QPoint p = row->mapToGlobal(QPointF(row->width() - 40, row->height() / 2)).toPoint();
            desktop::xdotool({"mousemove", QString::number(p.x()), QString::number(p.y()), "click", "3"});
            QObject *menu = root()->findChild<QObject *>(QStringLiteral("rowMenu"));
            QVERIFY(menu);
            QTRY_VERIFY(menu->property("opened").toBool());
            desktop::xdotool({"key", "Escape"});
            QTRY_VERIFY(!menu->property("visible").toBool());
            QCOMPARE(window()->history()->selectedIndex(), 0);
            QVERIFY2(rulesSettle(&drawn), qPrintable(QStringLiteral("after a row menu") + in + drawn));
        }
    }
};

QB_DESKTOP_TEST(TestDetailRulesDesktop)
#include "tst_detailrules_desktop.moc"
