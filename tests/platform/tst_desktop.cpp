#include "Desktop.h"
#include "TestSupport.h"

#include "Pasteboard.h"
#include "Symbols.h"

#include <QGuiApplication>

// The desktop harness itself: a private display, xclip, xdotool and the fixture.
class TestDesktopHarness : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void fixtureOwnsTheClipboard()
    {
        desktop::Fixture owner({{}, {}, {{"text/plain", "from fixture"}, {"text/x-custom", "\x01\x02"}}});
        QVERIFY(owner.started());
        QCOMPARE(desktop::xclipGet("text/plain"), QByteArray("from fixture"));
        QCOMPARE(desktop::xclipGet("text/x-custom"), QByteArray("\x01\x02"));
    }

    void typedAndPastedTextIsReported()
    {
        desktop::Fixture window({QStringLiteral("Target One"), QStringLiteral("qbtarget"), {}});
        QVERIFY(window.started());
        QVERIFY(window.activate());
        QCOMPARE(desktop::xdotool({"type", "--delay", "20", "abc"}).exitCode, 0);
        QVERIFY2(window.waitForText("abc"), qPrintable(window.text()));
        QVERIFY(desktop::xclipSet("+pasted"));
        QCOMPARE(desktop::xdotool({"key", "ctrl+v"}).exitCode, 0);
        QVERIFY2(window.waitForText("abc+pasted"), qPrintable(window.text()));
    }

    void pasteboardSeesOtherClientsAndWritesBack()
    {
        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        QVERIFY(desktop::xclipSet("outside text", "text/plain"));
        QVERIFY(desktop::waitUntil([&] { return pb.changeCount() > before; }));
        QVERIFY(pb.types().contains("text/plain"));
        QCOMPARE(pb.data("text/plain"), std::optional<QByteArray>("outside text"));
        QVERIFY(!pb.data("image/png"));

        const qint64 mid = pb.changeCount();
        QVERIFY(pb.write({{"text/plain", "written back"}}));
        QVERIFY(desktop::waitUntil([&] { return pb.changeCount() > mid; }));
        // Another client reads it while this event loop serves the selection.
        QByteArray seen;
        QVERIFY(desktop::waitUntil([&] {
            seen = desktop::xclipGet("text/plain");
            return seen == "written back";
        }));
    }
};

// The symbol table in the resources.
class TestSymbols : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void tableParsesAndResolves()
    {
        const auto table = Symbols::parseTable("# comment\nchevron.left\tchevron-left\n\nbad line\nx\t\ty\n");
        QCOMPARE(table.size(), 2);
        QCOMPARE(table.value("x"), QStringLiteral("y"));
        QVERIFY(Symbols::shared().contains("chevron.left"));
        QCOMPARE(Symbols::shared().url("chevron.left"), QUrl("qrc:/quillbox/symbols/chevron-left.svg"));
        QVERIFY(Symbols::shared().url("no.such.symbol").isEmpty());
        for (auto it = Symbols::shared().table().cbegin(); it != Symbols::shared().table().cend(); ++it)
            QVERIFY2(QFile::exists(":/quillbox/symbols/" + it.value() + ".svg"), qPrintable(it.key()));
    }
};

QB_DESKTOP_TEST(TestDesktopHarness)
QB_TEST(TestSymbols)
#include "tst_desktop.moc"
