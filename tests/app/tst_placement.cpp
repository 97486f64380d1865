#include "TestSupport.h"

#include "WindowPlacement.h"

using namespace WindowPlacement;
Q_DECLARE_METATYPE(WindowPlacement::Point)
Q_DECLARE_METATYPE(WindowPlacement::Rect)

namespace WindowPlacement {
char *toString(const Point &p) { return QTest::toString(QStringLiteral("(%1, %2)").arg(p.x).arg(p.y)); }
char *toString(const Rect &r)
{
    return QTest::toString(QStringLiteral("(%1, %2, %3 x %4)").arg(r.x).arg(r.y).arg(r.width).arg(r.height));
}
} // namespace WindowPlacement

namespace {
const Rect kScreen{0, 0, 1920, 1080};
}

// Where the windows and panels go, in flipped coordinates (origin at the
// lower left).
class TestWindowPlacement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void historyWindowSitsAboveTheMiddle_data()
    {
        QTest::addColumn<Rect>("visible");
        QTest::addColumn<Point>("origin");
        QTest::newRow("one screen") << Rect{0, 0, 1920, 1050} << Point{320, 225};
        QTest::newRow("second screen with a dock: below its top") << Rect{1920, 40, 1280, 984} << Point{1920, 224};
        // Raised by the full 100 the top would leave the screen.
        QTest::newRow("low screen: the top at its top") << Rect{0, 0, 1440, 900} << Point{80, 100};
        QTest::newRow("low screen with a bar: below the bar") << Rect{0, 0, 1440, 876} << Point{80, 76};
        QTest::newRow("lower than the window: the top shown") << Rect{0, 0, 1024, 768} << Point{-128, -32};
    }
    void historyWindowSitsAboveTheMiddle()
    {
        QFETCH(Rect, visible);
        QFETCH(Point, origin);
        QCOMPARE(centeredOrigin(visible, QSizeF(1280, 800)), origin);
    }

    void quickPastePanelBesideThePointer_data()
    {
        QTest::addColumn<Rect>("visible");
        QTest::addColumn<Point>("pointer");
        QTest::addColumn<Point>("origin");
        QTest::newRow("right of the pointer, top 12 above it") << kScreen << Point{500, 700} << Point{512, 112};
        QTest::newRow("left of it near the right edge") << kScreen << Point{1700, 700} << Point{1388, 112};
        QTest::newRow("right edge exactly fits") << kScreen << Point{1600, 700} << Point{1612, 112};
        QTest::newRow("narrow screen: 8 inside the left edge") << Rect{0, 0, 400, 1080} << Point{200, 700}
                                                               << Point{8, 112};
        QTest::newRow("near the bottom") << kScreen << Point{500, 100} << Point{512, 8};
        QTest::newRow("near the top") << kScreen << Point{500, 1079} << Point{512, 472};
        QTest::newRow("offset screen") << Rect{1920, 0, 1280, 1024} << Point{3100, 500} << Point{2788, 8};
    }
    void quickPastePanelBesideThePointer()
    {
        QFETCH(Rect, visible);
        QFETCH(Point, pointer);
        QFETCH(Point, origin);
        QCOMPARE(nearPointerOrigin(pointer, visible, QSizeF(300, 600)), origin);
    }

    void pasteStackWindowBelowThePointer_data()
    {
        QTest::addColumn<Point>("pointer");
        QTest::addColumn<Point>("topLeft");
        QTest::newRow("20 right, 40 below") << Point{500, 700} << Point{520, 660};
        QTest::newRow("right edge ends 20 inside") << Point{1700, 700} << Point{1560, 660};
        QTest::newRow("bottom: the window sits higher") << Point{500, 100} << Point{520, 260};
        QTest::newRow("pointer left of the area") << Point{-1000, 700} << Point{20, 660};
        QTest::newRow("pointer above the area") << Point{500, 1500} << Point{520, 1060};
    }
    void pasteStackWindowBelowThePointer()
    {
        QFETCH(Point, pointer);
        QFETCH(Point, topLeft);
        QCOMPARE(sequenceWindowTopLeft(pointer, kScreen, QSizeF(340, 240)), topLeft);
    }

    void popoverBesideTheTrayIcon_data()
    {
        QTest::addColumn<Rect>("anchor");
        QTest::addColumn<Rect>("visible");
        QTest::addColumn<Point>("origin");
        // A tray in a top panel of 30: below the icon, kept on the screen.
        QTest::newRow("top panel") << Rect{1000, 1054, 24, 24} << Rect{0, 0, 1920, 1050} << Point{822, 518};
        QTest::newRow("top panel, right corner") << Rect{1800, 1054, 24, 24} << Rect{0, 0, 1920, 1050}
                                                 << Point{1540, 518};
        // A tray in a bottom panel: no room below, so above the icon.
        QTest::newRow("bottom panel") << Rect{1800, 6, 24, 24} << Rect{0, 36, 1920, 1044} << Point{1540, 36};
        QTest::newRow("left edge") << Rect{0, 1054, 24, 24} << Rect{0, 0, 1920, 1050} << Point{0, 518};
        // No tray geometry: the pointer, as an empty rectangle.
        QTest::newRow("pointer") << Rect{500, 800, 0, 0} << kScreen << Point{310, 268};
        QTest::newRow("pointer low") << Rect{500, 300, 0, 0} << kScreen << Point{310, 300};
    }
    void popoverBesideTheTrayIcon()
    {
        QFETCH(Rect, anchor);
        QFETCH(Rect, visible);
        QFETCH(Point, origin);
        QCOMPARE(popoverOrigin(anchor, visible, QSizeF(380, 532)), origin);
    }

    void resizeKeepsTheTopEdge()
    {
        QCOMPARE(keepTopEdge(Rect{100, 200, 800, 500}, QSizeF(820, 740)), (Rect{100, -40, 820, 740}));
        QCOMPARE(keepTopEdge(Rect{0, 0, 340, 240}, QSizeF(340, 100)), (Rect{0, 140, 340, 100}));
    }

    void conversionFromQtAndBack()
    {
        const QRectF qt(10, 20, 300, 400);
        const Rect flippedRect = flipped(qt, 1080);
        QCOMPARE(flippedRect, (Rect{10, 660, 300, 400}));
        QCOMPARE(toQt(flippedRect, 1080), qt);
        QCOMPARE(flipped(QPointF(5, 80), 1080), (Point{5, 1000}));
        // A window at the top of the screen has its flipped top at the flip height.
        QCOMPARE(flipped(QRectF(0, 0, 100, 50), 1080).maxY(), 1080.0);
    }
};

QB_TEST(TestWindowPlacement)
#include "tst_placement.moc"
