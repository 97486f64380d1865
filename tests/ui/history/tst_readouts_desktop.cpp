#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>

// What the history window shows of a copied text: its line count in Quick
// Look and the detail pane, and the tile of its row.
class TestClipReadoutsDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // Copies `text` in another X client and waits until the window lists it first.
    void copy(const QByteArray &text) { copyToTop(text); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase() { terminate(); }

    // Text copied with CR LF line ends: each pair is one break.
    void quickLookCountsACrLfPairAsOneBreak()
    {
        copy("first\r\nsecond\r\n\r\nfourth");

        // The row clicked takes the keys from the search field; Space opens Quick Look.
        clickOnScreen(shown(QStringLiteral("row0")));
        QTRY_VERIFY(!window()->searchFocused());
        QTRY_COMPARE(window()->history()->selectedIndex(), 0);
        QVERIFY(desktop::xdotool({"key", "space"}).exitCode == 0);
        QTRY_VERIFY_WITH_TIMEOUT(shown(QStringLiteral("quickLookCard")), desktop::kWaitMs);

        QQuickItem *meta = shown(QStringLiteral("quickLookMeta"));
        QVERIFY(meta);
        QTRY_COMPARE(meta->property("text").toString(), QStringLiteral("4 lines · 23 bytes"));
        QQuickItem *lines = shown(QStringLiteral("quickLookLines"));
        QVERIFY(lines);
        QTRY_COMPARE(lines->property("count").toInt(), 4);

        // The detail pane beside the list counts the same.
        QQuickItem *info = shown(QStringLiteral("infoLineText"));
        QVERIFY(info);
        QVERIFY2(info->property("text").toString().startsWith(QStringLiteral("4 lines · ")),
                 qPrintable(info->property("text").toString()));

        QVERIFY(desktop::xdotool({"key", "Escape"}).exitCode == 0);
        QTRY_VERIFY(!shown(QStringLiteral("quickLookCard")));
        QVERIFY(panel()->isVisible());
    }

    // An IPv4 address is shown with the private-address tile, never the phone one.
    void aPrivateAddressGetsTheNetworkTile_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("detector");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("private address") << QByteArray("192.168.1.44") << "privateIP" << "network";
        QTest::newRow("phone number") << QByteArray("+49 30 1234567") << "phone" << "phone";
    }
    void aPrivateAddressGetsTheNetworkTile()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, detector);
        QFETCH(QString, symbol);
        copy(text);
        QQuickItem *row = shown(QStringLiteral("row0"));
        QVERIFY(row);
        QQuickItem *tile = nullptr;
        QTRY_VERIFY((tile = findItem(row, QStringLiteral("detectorTile"))) && tile->isVisible());
        QCOMPARE(tile->property("kind").toString(), detector);
        QQuickItem *icon = findItem(tile, QStringLiteral("detectorSymbol"));
        QVERIFY(icon);
        QCOMPARE(icon->property("symbol").toString(), symbol);
    }
};

QB_DESKTOP_TEST(TestClipReadoutsDesktop)
#include "tst_readouts_desktop.moc"
