#include "Desktop.h"
#include "Fakes.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"

#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"

#include <QQuickItem>
#include <QQuickWindow>

// The desktop's Reduce Motion reaches the history list: a row chosen with the
// arrows off screen is centred at once instead of in an eased scroll.
class TestReduceMotionDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    FakeAppearance appearance;

    QQuickItem *list() const { return findItem(root(), QStringLiteral("list")); }

private Q_SLOTS:
    void initTestCase()
    {
        PlatformService<Appearance>::install(&appearance);
        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
        MainWindowViewModel *history = window()->history();
        for (int i = 0; i < 30; ++i) {
            const int before = history->allCount();
            QVERIFY(desktop::xclipSet(QByteArray("motion clip ") + QByteArray::number(i)));
            QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        }
        delegate->closeModalWindow();
        QTRY_VERIFY(!panel()->isVisible());
    }
    void cleanupTestCase()
    {
        terminate();
        PlatformService<Appearance>::install(nullptr);
    }

    void scrollingToARowFollowsReduceMotion_data()
    {
        QTest::addColumn<bool>("reduce");
        QTest::newRow("Reduce Motion on") << true;
        QTest::newRow("Reduce Motion off") << false;
    }
    void scrollingToARowFollowsReduceMotion()
    {
        QFETCH(bool, reduce);
        // Switched on the desktop while Quillbox runs.
        appearance.setReducesMotion(reduce);
        if (!panel()->isVisible())
            QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && desktop::activeWindow() == quint64(panel()->winId()), desktop::kWaitMs);
        MainWindowViewModel *history = window()->history();
        QTRY_VERIFY(list() && list()->isVisible());
        // From the top of the list.
        history->setSelectedIndex(0);
        QTRY_COMPARE(list()->property("contentY").toReal(), list()->property("originY").toReal());

        // The list's position after every animation step of the window.
        QList<qreal> positions;
        const auto sampling = connect(panel(), &QQuickWindow::afterAnimating, this,
                                      [&] { positions << list()->property("contentY").toReal(); });
        int between = 0, scrolled = 0;
        for (int press = 0; press < 16; ++press) {
            const int before = history->selectedIndex();
            const qreal from = list()->property("contentY").toReal();
            positions.clear();
            QVERIFY(desktop::xdotool({"key", "Down"}).exitCode == 0);
            QTRY_COMPARE(history->selectedIndex(), before + 1);
            QTest::qWait(300);  // twice the scroll's time
            const qreal to = list()->property("contentY").toReal();
            if (qAbs(to - from) < 1)
                continue;
            ++scrolled;
            for (qreal y : std::as_const(positions))
                if (y > qMin(from, to) + 0.5 && y < qMax(from, to) - 0.5)
                    ++between;
        }
        disconnect(sampling);
        QVERIFY2(scrolled >= 5, qPrintable(QString::number(scrolled)));
        if (reduce)
            QCOMPARE(between, 0);
        else
            QVERIFY2(between > 0, "the eased scroll was not seen");

        delegate->closeModalWindow();
        QTRY_VERIFY(!panel()->isVisible());
    }
};

QB_DESKTOP_TEST(TestReduceMotionDesktop)
#include "tst_motion_desktop.moc"
