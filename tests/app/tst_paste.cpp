#include "AppTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "ModelContainerProvider.h"
#include "PasteHelper.h"
#include "SequenceItem.h"
#include "SequentialPasteManager.h"

namespace {

// A clip stored in the program's own store (the delete-after-paste effect
// works on that one).
ClipboardItemPtr storedClip(ClipboardType type, const QByteArray &content, bool deleteAfterPaste = false,
                            const std::optional<QString> &path = std::nullopt)
{
    ClipboardItem::Values v;
    v.timestamp = Clock::now();
    v.type = type;
    v.content = content;
    v.preview = QString::fromUtf8(content.left(80));
    v.size = content.size();
    v.sourceFilePath = path;
    auto clip = std::make_shared<ClipboardItem>(v);
    clip->setDeleteAfterPaste(deleteAfterPaste);
    ModelContext context(ModelContainerProvider::shared().container());
    context.insert(clip);
    context.save();
    return clip;
}

bool clipExists(const QUuid &id)
{
    ModelContext context(ModelContainerProvider::shared().container());
    return context.find<ClipboardItem>(id) != nullptr;
}

const QByteArray kRtf("{\\rtf1\\ansi {\\b Bold} words}");

} // namespace

// A chosen clip pasted into the application in front.
class TestPasteOutput : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<ClipboardMonitor> monitor;  // on the program's own store
    QList<QStringList> typesAtPaste;            // the clipboard's types at each keystroke

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<ShellHarness>();
        monitor = std::make_unique<ClipboardMonitor>(ModelContainerProvider::shared().container());
        typesAtPaste.clear();
        h->keys.onPaste = [this] { typesAtPaste.append(h->pasteboard.types()); };
    }
    void cleanup()
    {
        monitor.reset();
        h.reset();
    }

    // Every own write of the program is marked while it writes, so that a poll
    // tick that runs meanwhile takes nothing, and none comes back as a clip.
    void ownWritesAreMarkedWhileTheyWrite_data()
    {
        QTest::addColumn<QString>("writer");
        QTest::newRow("paste of a clip") << "paste";
        QTest::newRow("plain text of a masked clip") << "plain";
        // Called with no monitor: the running program's one takes the write.
        QTest::newRow("plain text of a masked clip, the program's monitor") << "plainRunning";
        QTest::newRow("paste stack") << "stack";
    }
    void ownWritesAreMarkedWhileTheyWrite()
    {
        QFETCH(QString, writer);
        const auto clip = storedClip(ClipboardType::richText, kRtf);
        if (writer.startsWith(u"plain"))
            clip->setMaskMode(QStringLiteral("listAndPreviews"));
        SequentialPasteManager stack(monitor.get());
        FakePasteboard source;
        source.setContents({{PasteboardType::rtf, kRtf}, {PasteboardType::string, "Bold words"}});
        stack.setQueue({*SequenceItem::read(source)});
        ModelContext context(ModelContainerProvider::shared().container());
        const qint64 before = context.fetchCount<ClipboardItem>();
        monitor->checkClipboard();  // nothing new so far
        std::optional<bool> markedWhileWriting;
        h->pasteboard.duringWrite = [&] {
            markedWhileWriting = monitor->isInternalCopy();
            monitor->checkClipboard();
        };
        if (writer == u"paste")
            PasteHelper::paste(clip, monitor.get());
        else if (writer == u"plain")
            ClipboardItemActions::copyUnformattedAndPaste(clip, monitor.get());
        else if (writer == u"plainRunning") {
            ClipboardItemActions::setRunningMonitor(monitor.get());
            ClipboardItemActions::copyUnformattedAndPaste(clip);
            ClipboardItemActions::setRunningMonitor(nullptr);
        } else
            stack.handleSequentialPaste();
        h->pasteboard.duringWrite = {};
        QCOMPARE(markedWhileWriting, std::optional<bool>(true));
        QCOMPARE(monitor->changeCount(), h->pasteboard.changeCount());
        QTRY_VERIFY(!monitor->isInternalCopy());
        monitor->checkClipboard();
        QCOMPARE(context.fetchCount<ClipboardItem>(), before);
    }

    void pasteWritesThenPostsTheKeystrokeLater_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("types");
        QTest::newRow("text") << int(ClipboardType::plainText) << QByteArray("hello") << QStringList{PasteboardType::string};
        QTest::newRow("rich text: RTF, HTML and its text")
            << int(ClipboardType::richText) << kRtf
            << QStringList{PasteboardType::rtf, PasteboardType::applicationRtf, PasteboardType::html, PasteboardType::string};
        QTest::newRow("link") << int(ClipboardType::link) << QByteArray("https://example.org")
                              << QStringList{PasteboardType::string};
    }
    void pasteWritesThenPostsTheKeystrokeLater()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QStringList, types);
        const auto clip = storedClip(ClipboardType(type), content);
        qbtest::ReadLater early(PasteHelper::pasteDelayMs - 1, [this] { return h->keys.pasteCount; });
        PasteHelper::paste(clip, monitor.get());
        QCOMPARE(h->signalNames(), QStringList{"itemPasted"});
        QCOMPARE(h->pasteboard.types(), types);
        QCOMPARE(clip->copyCount(), 1);  // counted through the monitor
        QVERIFY(monitor->isInternalCopy());
        QCOMPARE(early.value(), 0);
        QTRY_COMPARE(h->keys.pasteCount, 1);
        QCOMPARE(typesAtPaste.first(), types);
    }

    // Terminals take another keystroke, past the program's own hotkeys
    // (a hotkey may be Ctrl+Shift+V, as users stored it), and the xterm family pastes
    // PRIMARY, which gets the clip too.
    void theKeystrokeFollowsTheWindowInFront_data()
    {
        using Keys = KeySynthesizer::PasteKeys;
        QTest::addColumn<QString>("windowClass");
        QTest::addColumn<Keys>("keys");
        QTest::newRow("an editor") << "Gedit" << Keys::controlV;
        QTest::newRow("kitty") << "kitty" << Keys::controlShiftV;
        QTest::newRow("xterm") << "XTerm" << Keys::shiftInsert;
    }
    void theKeystrokeFollowsTheWindowInFront()
    {
        QFETCH(QString, windowClass);
        QFETCH(KeySynthesizer::PasteKeys, keys);
        RunningApp front = ShellHarness::editor();
        front.windowClass = windowClass;
        h->workspace.setFront(front);
        std::optional<bool> grabsLetGo;
        h->keys.onPaste = [&] { grabsLetGo = h->hotkeys.grabsLetGo; };
        PasteHelper::paste(storedClip(ClipboardType::plainText, "for the shell"), monitor.get());
        QTRY_COMPARE(h->keys.pasteCount, 1);
        QCOMPARE(h->keys.lastPasteKeys, keys);
        const bool terminal = keys != KeySynthesizer::PasteKeys::controlV;
        QCOMPARE(grabsLetGo, std::optional<bool>(terminal));
        const QList<Pasteboard::Entry> onPrimary{{PasteboardType::string, "for the shell"}};
        QCOMPARE(h->pasteboard.selection, terminal ? onPrimary : QList<Pasteboard::Entry>());
    }

    void withoutTrustOnlyTheClipboardChanges()
    {
        h->trust.trusted = false;
        PasteHelper::paste(storedClip(ClipboardType::plainText, "quiet"), monitor.get());
        QVERIFY(qbtest::timersStartedBeforeHaveRun(PasteHelper::pasteDelayMs));
        QCOMPARE(h->keys.pasteCount, 0);
        QCOMPARE(h->clipboardText(), QStringLiteral("quiet"));
    }

    void aClipWithNothingToWriteIsNotPasted()
    {
        // A file clip without its path: pasting would paste what the clipboard still holds.
        h->pasteboard.setText("older");
        PasteHelper::paste(storedClip(ClipboardType::file, "", false, std::nullopt), monitor.get());
        QVERIFY(qbtest::timersStartedBeforeHaveRun(PasteHelper::pasteDelayMs));
        QCOMPARE(h->keys.pasteCount, 0);
        QCOMPARE(h->beeps(), 1);
        QCOMPARE(h->clipboardText(), QStringLiteral("older"));
    }

    void withoutAMonitorTheHelperWritesItself()
    {
        const auto clip = storedClip(ClipboardType::richText, kRtf);
        PasteHelper::paste(clip, nullptr);
        QCOMPARE(h->pasteboard.types(),
                 (QStringList{PasteboardType::rtf, PasteboardType::applicationRtf, PasteboardType::html, PasteboardType::string}));
        QCOMPARE(clip->copyCount(), 0);  // the fallback does not count the use
        QTRY_COMPARE(h->keys.pasteCount, 1);
    }

    void deleteAfterPasteRemovesTheClipWhicheverWriter_data()
    {
        QTest::addColumn<bool>("throughMonitor");
        QTest::newRow("monitor") << true;
        QTest::newRow("fallback writer") << false;
    }
    void deleteAfterPasteRemovesTheClipWhicheverWriter()
    {
        QFETCH(bool, throughMonitor);
        const auto clip = storedClip(ClipboardType::plainText, "one-time secret", true);
        // Still there half a second on: read before any later timer of a longer delay.
        qbtest::ReadLater existsLater(500, [&] { return int(clipExists(clip->id())); });
        PasteHelper::paste(clip, throughMonitor ? monitor.get() : nullptr);
        QCOMPARE(existsLater.value(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!clipExists(clip->id()), qbtest::kTryMs);
    }

    // The plain text of a clip is recorded like a copy; not that of a
    // masked or delete-after-paste clip, which must not stay behind as a new
    // clip once the original is hidden or gone.
    void plainTextPasteIsRecordedUnlessTheClipIsGuarded_data()
    {
        QTest::addColumn<bool>("deleteAfterPaste");
        QTest::addColumn<bool>("masked");
        QTest::addColumn<int>("added");
        QTest::newRow("rich text") << false << false << 1;
        QTest::newRow("delete after paste") << true << false << -1;
        QTest::newRow("masked") << false << true << 0;
    }
    void plainTextPasteIsRecordedUnlessTheClipIsGuarded()
    {
        QFETCH(bool, deleteAfterPaste);
        QFETCH(bool, masked);
        QFETCH(int, added);
        const auto clip = storedClip(ClipboardType::richText, kRtf, deleteAfterPaste);
        if (masked)
            clip->setMaskMode(QStringLiteral("listAndPreviews"));
        ModelContext context(ModelContainerProvider::shared().container());
        const qint64 before = context.fetchCount<ClipboardItem>();
        qbtest::ReadLater early(PasteHelper::pasteDelayMs - 1, [this] { return h->keys.pasteCount; });
        ClipboardItemActions::copyUnformattedAndPaste(clip, monitor.get());
        QCOMPARE(h->pasteboard.types(), QStringList{PasteboardType::string});
        QCOMPARE(h->clipboardText(), QStringLiteral("Bold words"));
        QCOMPARE(monitor->isInternalCopy(), deleteAfterPaste || masked);
        QCOMPARE(early.value(), 0);  // not before its delay
        QTRY_COMPARE(h->keys.pasteCount, 1);
        // Past the own-write mark and the deletion.
        QTRY_VERIFY(!monitor->isInternalCopy());
        if (deleteAfterPaste)
            QTRY_COMPARE(context.fetchCount<ClipboardItem>(), before - 1);
        monitor->checkClipboard();
        QCOMPARE(context.fetchCount<ClipboardItem>(), before + added);
        if (added > 0)
            QCOMPARE(monitor->latestItem()->content(), QByteArray("Bold words"));
        // The paste itself sends no usage signal.
        QCOMPARE(h->signalNames(), added > 0 ? QStringList{"clipboardCaptured"} : QStringList{});
    }

    void canCopyUnformatted_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<bool>("can");
        QTest::newRow("rich text") << int(ClipboardType::richText) << true;
        QTest::newRow("link") << int(ClipboardType::link) << true;
        QTest::newRow("text") << int(ClipboardType::plainText) << false;
        QTest::newRow("image") << int(ClipboardType::image) << false;
        QTest::newRow("file") << int(ClipboardType::file) << false;
        QTest::newRow("colour") << int(ClipboardType::color) << false;
    }
    void canCopyUnformatted()
    {
        QFETCH(int, type);
        QFETCH(bool, can);
        QCOMPARE(ClipboardItemActions::canCopyUnformatted(*textClip("x", Clock::now(), ClipboardType(type))), can);
    }

    void viewInFinderShowsTheFile()
    {
        FakeFileManager files;
        ScopedService<FileManager> scope(&files);
        ClipboardItemActions::viewInFinder(*storedClip(ClipboardType::file, "/tmp/report.pdf", false, "/tmp/report.pdf"));
        ClipboardItemActions::viewInFinder(*storedClip(ClipboardType::plainText, "no path"));
        QCOMPARE(files.revealed, QStringList{"/tmp/report.pdf"});
    }
};

QB_TEST(TestPasteOutput)
#include "tst_paste.moc"
