#include "Atspi.h"
#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "ClipboardMonitor.h"
#include "ModelContext.h"

#include <QQuickItem>
#include <QQuickWindow>

#include <algorithm>

// The history list as a screen reader reads it over the accessibility bus,
// against the rows drawn on the screen: after a search, a scroll and a
// delete, the list items read as showing are the rows drawn, from the top
// down, with their current names; no other row is read as showing, and
// none of a clip that is no longer listed is read at all.
class TestHistoryListReadingDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    static constexpr int kClips = 40;

    struct Row {
        QString name;
        QRect extents;  // on the screen
    };

    // The clip's text, by number; one of them alone has a word of its own.
    static QString ticket(int n)
    {
        return QStringLiteral("loop ticket %1").arg(n, 4, 10, QLatin1Char('0'))
               + (n == 17 ? QStringLiteral(" wombat") : QString());
    }

    QQuickItem *listView() const
    {
        QQuickItem *history = shown(QStringLiteral("historyList"));
        return history ? findItem(history, QStringLiteral("list")) : nullptr;
    }
    // Where the list's rows are drawn, on the screen.
    QRect viewport() const
    {
        QQuickItem *list = listView();
        if (!list)
            return {};
        const QRectF scene = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        return QRect(panel()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    // The rows the list draws now (of the clips it lists, those whose row
    // lies in its viewport), from the top down, each named by its label.
    QList<Row> drawnRows() const
    {
        QList<Row> rows;
        QQuickItem *list = listView();
        if (!list || !list->isVisible())
            return rows;
        const QRect shownPart = viewport();
        const int count = list->property("count").toInt();
        for (int i = 0; i < count; ++i) {
            QQuickItem *row = nullptr;
            QMetaObject::invokeMethod(list, "itemAtIndex", Q_RETURN_ARG(QQuickItem *, row), Q_ARG(int, i));
            if (!row || !row->isVisible())
                continue;
            const QRectF scene = row->mapRectToScene(QRectF(0, 0, row->width(), row->height()));
            const QRect screen(panel()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
            if (screen.intersects(shownPart))
                rows << Row{row->property("accessibilityLabel").toString(), screen};
        }
        std::sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) { return a.extents.y() < b.extents.y(); });
        return rows;
    }
    // The labels of every clip the list lists.
    QStringList listedLabels() const
    {
        QStringList labels;
        HistoryPageModel *page = window()->visibleItems();
        for (int i = 0; i < page->rowCount(); ++i)
            labels << page->data(page->index(i), page->roleNames().key("accessibilityLabel")).toString();
        return labels;
    }

    // What is wrong with the list as the bus reads it, against the rows
    // drawn; empty when nothing is.
    QString readingFaults()
    {
        QString error;
        const std::optional<QList<atspi::Node>> all = atspi::tree({}, QCoreApplication::applicationPid(), &error);
        if (!all)
            return QStringLiteral("no tree: ") + error;
        const QList<atspi::Node> nodes = atspi::windowAt(*all, panel()->geometry());
        const QList<Row> drawn = drawnRows();
        const QStringList listed = listedLabels();
        const QRect shownPart = viewport();
        QStringList faults;
        QList<Row> showing;
        bool listFound = false;
        for (const atspi::Node &node : nodes) {
            if (node.role == QLatin1String("list") && node.name == QLatin1String("History"))
                listFound = true;
            if (node.role != QLatin1String("list item") || node.under != QLatin1String("History"))
                continue;
            if (!listed.contains(node.name))
                faults << QStringLiteral("a row of a clip not listed: ") + node.describe();
            if (!node.has(QStringLiteral("showing")))
                continue;
            if (!node.extents.intersects(shownPart))
                faults << QStringLiteral("read as showing, not on the screen: ") + node.describe();
            showing << Row{node.name, node.extents};
        }
        if (!listFound)
            faults << QStringLiteral("no list named \"History\"");
        QStringList drawnNames, showingNames;
        for (const Row &row : drawn)
            drawnNames << row.name;
        for (const Row &row : showing)
            showingNames << row.name;
        if (drawnNames.isEmpty())
            faults << QStringLiteral("no row drawn");
        if (showingNames != drawnNames)
            faults << QStringLiteral("read as showing:\n  %1\ndrawn:\n  %2")
                          .arg(showingNames.join(QStringLiteral("\n  ")), drawnNames.join(QStringLiteral("\n  ")));
        else
            for (int i = 0; i < drawn.size(); ++i)
                if (showing[i].extents != drawn[i].extents)
                    faults << QStringLiteral("'%1' read at (%2,%3), drawn at (%4,%5)")
                                  .arg(drawn[i].name)
                                  .arg(showing[i].extents.x())
                                  .arg(showing[i].extents.y())
                                  .arg(drawn[i].extents.x())
                                  .arg(drawn[i].extents.y());
        return faults.join(u'\n');
    }
    // Waits until the bus reads the list as drawn (a tree read takes
    // seconds, and the list may still be settling): the last faults.
    QString readAsDrawn()
    {
        QString faults;
        desktop::waitUntil(
            [&] {
                faults = readingFaults();
                return faults.isEmpty();
            },
            desktop::kWaitMs);
        if (!faults.isEmpty())
            qWarning("%s", qPrintable(faults));
        return faults;
    }
    bool stored(const QString &text) const
    {
        for (const ClipboardItemPtr &clip : delegate->clipboardMonitor()->persistenceService().fetchAllItems())
            if (clip->getContentAsString() == text)
                return true;
        return false;
    }
    bool rowsMade() const
    {
        QQuickItem *history = shown(QStringLiteral("historyList"));
        return history && history->property("rowsMade").toBool();
    }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        {
            // Four and a half days old: their spoken times ("4 days ago")
            // stand still for hours, however long the test runs.
            ModelContext context(*delegate->modelContainer());
            const QDateTime oldest = QDateTime::currentDateTime().addDays(-5).addSecs(12 * 3600);
            for (int i = 1; i <= kClips; ++i) {
                ClipboardItem::Values v;
                v.timestamp = oldest.addSecs(60 * i);
                v.content = ticket(i).toUtf8();
                v.preview = ticket(i);
                v.size = v.content.size();
                context.insert(std::make_shared<ClipboardItem>(v));
            }
            context.save();
        }
        QTRY_COMPARE_WITH_TIMEOUT(window()->history()->allCount(), kClips, desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(window()->visibleItems()->rowCount() >= 30 && rowsMade(), desktop::kWaitMs);
    }
    void cleanupTestCase() { terminate(); }

    void theListIsReadAsDrawn() { QCOMPARE(readAsDrawn(), QString()); }

    // A search that leaves one row: the rows it no longer shows are not read.
    void afterASearchOnlyItsRowIsRead()
    {
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+f"}).exitCode == 0);
        QVERIFY(desktop::xdotool({"type", "--delay", "30", "wombat"}).exitCode == 0);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->rowCount(), 1, desktop::kWaitMs);
        QTRY_COMPARE(drawnRows().size(), 1);
        QVERIFY2(drawnRows().first().name.contains(ticket(17)), qPrintable(drawnRows().first().name));
        QCOMPARE(readAsDrawn(), QString());

        // The search emptied, every row is back and read again.
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}).exitCode == 0);
        QTRY_VERIFY_WITH_TIMEOUT(window()->visibleItems()->rowCount() >= 30, desktop::kWaitMs);
        QTRY_VERIFY(drawnRows().size() > 5);
        QCOMPARE(readAsDrawn(), QString());
    }

    // Scrolled down by the wheel: the rows that scrolled in are read, in
    // their order, those that scrolled out are not read as showing.
    void afterAScrollTheNewRowsAreRead()
    {
        // Every clip listed, from the top.
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+f", "ctrl+a", "BackSpace"}).exitCode == 0);
        QTRY_VERIFY_WITH_TIMEOUT(window()->visibleItems()->rowCount() >= 30, desktop::kWaitMs);
        QTRY_VERIFY(drawnRows().size() > 5);
        const QList<Row> before = drawnRows();
        QVERIFY(!before.isEmpty());
        const QPoint over = viewport().center();
        QVERIFY(desktop::xdotool({"mousemove", QString::number(over.x()), QString::number(over.y())}).exitCode == 0);
        QVERIFY(desktop::xdotool({"click", "--repeat", "8", "--delay", "40", "5"}).exitCode == 0);
        QTRY_VERIFY_WITH_TIMEOUT(!drawnRows().isEmpty() && drawnRows().first().name != before.first().name,
                                 desktop::kWaitMs);
        QCOMPARE(readAsDrawn(), QString());
    }

    // A row deleted through its "Delete" action: no row reads as that clip
    // any more, and the rows that moved up are read where they are drawn.
    void afterADeleteTheClipIsNotRead()
    {
        const QList<Row> rows = drawnRows();
        QVERIFY(rows.size() > 2);
        const QString name = rows[1].name;
        const QString text = name.section(QStringLiteral(": "), 1).section(QStringLiteral(", "), 0, 0);
        QVERIFY2(stored(text), qPrintable(text));
        atspi::Query row;
        row.role = QStringLiteral("list item");
        row.name = name;
        QCOMPARE(atspi::doAction(row, QStringLiteral("Delete")), QString());
        QTRY_VERIFY_WITH_TIMEOUT(!stored(text), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!listedLabels().contains(name), desktop::kWaitMs);
        const auto drawnStill = [&] {
            const QList<Row> drawn = drawnRows();
            return std::any_of(drawn.cbegin(), drawn.cend(), [&](const Row &r) { return r.name == name; });
        };
        QTRY_VERIFY(!drawnStill());
        QCOMPARE(readAsDrawn(), QString());
    }
};

QB_ATSPI_DESKTOP_TEST(TestHistoryListReadingDesktop)
#include "tst_listreading_desktop.moc"
