#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "Desktop.h"
#include "ModelContainerProvider.h"
#include "NotificationCenter.h"
#include "RuleEffects.h"

#include <QUrl>

namespace {

ClipboardItemPtr storedClip(CaptureHarness &h, ClipboardItem::Values v)
{
    auto clip = std::make_shared<ClipboardItem>(v);
    h.monitor->persistenceService().modelContext().insert(clip);
    h.monitor->persistenceService().modelContext().save();
    return clip;
}

ClipboardItem::Values values(ClipboardType type, const QByteArray &content)
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = QString::fromUtf8(content.left(50));
    v.size = content.size();
    return v;
}

} // namespace

// Writing stored clips back to the clipboard.
class TestCopyToClipboard : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writesEachKind_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("filePath");
        QTest::addColumn<QList<Pasteboard::Entry>>("written");  // empty: nothing can be written
        QTest::newRow("text") << int(ClipboardType::plainText) << QByteArray("h\xc3\xa9llo") << QString()
                              << QList<Pasteboard::Entry>{{PasteboardType::string, "h\xc3\xa9llo"}};
        QTest::newRow("link") << int(ClipboardType::link) << QByteArray("https://example.org") << QString()
                              << QList<Pasteboard::Entry>{{PasteboardType::string, "https://example.org"}};
        const QByteArray rtf = "{\\rtf1\\ansi {\\b bold} text}";
        QTest::newRow("rich text offers RTF, HTML and its plain text")
            << int(ClipboardType::richText) << rtf << QString()
            << QList<Pasteboard::Entry>{{PasteboardType::rtf, rtf}, {PasteboardType::applicationRtf, rtf},
                                        {PasteboardType::html, "<meta charset=\"utf-8\"><html><body><span "
                                                               "style=\"font-weight:bold;\">bold</span><span "
                                                               "style=\"\"> text</span></body></html>"},
                                        {PasteboardType::string, "bold text"}};
        const QByteArray html = "<meta charset='utf-8'><p><b>bold</b> text</p>";
        QTest::newRow("HTML offers itself and its plain text")
            << int(ClipboardType::richText) << html << QString()
            << QList<Pasteboard::Entry>{{PasteboardType::html, html}, {PasteboardType::string, "bold text"}};
        QTest::newRow("moved file keeps its old path")
            << int(ClipboardType::file) << QByteArray("ignored") << "/nowhere/Old Report.pdf"
            << QList<Pasteboard::Entry>{{PasteboardType::fileURL, "file:///nowhere/Old%20Report.pdf\r\n"},
                                        {PasteboardType::gnomeCopiedFiles, "copy\nfile:///nowhere/Old%20Report.pdf"}};
        QTest::newRow("text that is no UTF-8") << int(ClipboardType::plainText) << QByteArray("\xff\xfe bad")
                                               << QString() << QList<Pasteboard::Entry>{};
        QTest::newRow("file without a path") << int(ClipboardType::file) << QByteArray("/x") << QString()
                                             << QList<Pasteboard::Entry>{};
        QTest::newRow("image bytes that are no image") << int(ClipboardType::image) << QByteArray("junk")
                                                       << QString() << QList<Pasteboard::Entry>{};
    }
    void writesEachKind()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, filePath);
        QFETCH(QList<Pasteboard::Entry>, written);
        CaptureHarness h;
        h.pasteboard.setText(QStringLiteral("what was there"));
        ClipboardItem::Values v = values(ClipboardType(type), content);
        if (!filePath.isEmpty())
            v.sourceFilePath = filePath;
        const ClipboardItemPtr clip = storedClip(h, v);
        const qint64 before = h.pasteboard.changeCount();

        const bool ok = h.monitor->copyToClipboard(clip);
        QCOMPARE(ok, !written.isEmpty());
        if (written.isEmpty()) {
            // Nothing written counts as no use, and the clipboard keeps what it had.
            QCOMPARE(h.pasteboard.changeCount(), before);
            QCOMPARE(h.pasteboard.data(PasteboardType::string), std::optional<QByteArray>("what was there"));
            QCOMPARE(clip->copyCount(), 0);
            QVERIFY(!clip->lastCopyDate());
            QVERIFY(!h.monitor->isInternalCopy());
            return;
        }
        QCOMPARE(h.pasteboard.contents(), written);
        QCOMPARE(clip->copyCount(), 1);
        QVERIFY(h.monitor->isInternalCopy());
        // The write is not captured, neither now nor once the mark is gone.
        h.monitor->checkClipboard();
        QVERIFY(desktop::waitUntil([&] { return !h.monitor->isInternalCopy(); }, desktop::kWaitMs));
        h.monitor->checkClipboard();
        QCOMPARE(h.store.clips().size(), 1);
    }

    void imageIsWrittenAsPng()
    {
        CaptureHarness h;
        QImage image(10, 6, QImage::Format_RGB32);
        image.fill(Qt::magenta);
        const ClipboardItemPtr clip = storedClip(h, values(ClipboardType::image, encodedImage(image, "JPEG")));
        QVERIFY(h.monitor->copyToClipboard(clip));
        QCOMPARE(h.pasteboard.types(), QStringList{PasteboardType::png});
        QImage back;
        QVERIFY(back.loadFromData(*h.pasteboard.data(PasteboardType::png), "PNG"));
        QCOMPARE(back.size(), QSize(10, 6));
    }

    void everyCopyIsAUse()
    {
        CaptureHarness h;
        const ClipboardItemPtr clip = storedClip(h, values(ClipboardType::plainText, "reuse me"));
        const QDateTime first(QDate(2025, 2, 1), QTime(8, 0));
        Clock::setNowFunction([first] { return first; });
        QVERIFY(h.monitor->copyToClipboard(clip));
        const QDateTime second = first.addSecs(3600);
        Clock::setNowFunction([second] { return second; });
        QVERIFY(h.monitor->copyToClipboard(clip));
        Clock::setNowFunction({});
        const auto stored = h.store.clips();
        QCOMPARE(stored.size(), 1);
        QCOMPARE(stored.first()->copyCount(), 2);
        QCOMPARE(stored.first()->firstCopyDate(), std::optional<QDateTime>(first));
        QCOMPARE(stored.first()->lastCopyDate(), std::optional<QDateTime>(second));
    }

    void refusedWriteIsAFailure()
    {
        CaptureHarness h;
        const ClipboardItemPtr clip = storedClip(h, values(ClipboardType::plainText, "refused"));
        h.pasteboard.refuseWrites = true;
        qbtest::DiagnosticsCapture out;
        QVERIFY(!h.monitor->copyToClipboard(clip));
        QCOMPARE(clip->copyCount(), 0);
        QVERIFY(out.contains(QStringLiteral("❌ Failed to copy item: the clipboard did not take it")));
    }

    void anotherProgramsCopyRightAfterIsCaptured()
    {
        CaptureHarness h;
        const ClipboardItemPtr clip = storedClip(h, values(ClipboardType::plainText, "written back"));
        QVERIFY(h.monitor->copyToClipboard(clip));
        // 0.3 s later, on a timer started after the mark's (so before its end
        // however late both fire), another program copies and a tick comes.
        QObject guard;
        bool copied = false;
        QTimer::singleShot(300, Qt::PreciseTimer, &guard, [&] {
            QVERIFY(h.monitor->isInternalCopy());
            h.pasteboard.setContents({{PasteboardType::utf8String, QByteArrayLiteral("copied elsewhere")}});
            h.monitor->checkClipboard();  // does nothing while marked
            copied = true;
        });
        QTRY_VERIFY(copied);
        QVERIFY(h.settle());
        QCOMPARE(h.store.clips().size(), 1);
        QVERIFY(desktop::waitUntil([&] { return !h.monitor->isInternalCopy(); }, desktop::kWaitMs));
        h.monitor->checkClipboard();
        QCOMPARE(h.store.clips().size(), 2);
    }

    void markedClipIsDeletedASecondAfterItsUse()
    {
        // The deletion goes through the program's own store.
        CaptureHarness h;
        ModelContainer &container = ModelContainerProvider::shared().container();
        h.monitor = std::make_unique<ClipboardMonitor>(container);
        ClipboardItem::Values v = values(ClipboardType::plainText, "one-time code 123456");
        auto marked = std::make_shared<ClipboardItem>(v);
        marked->setDeleteAfterPaste(true);
        h.monitor->persistenceService().modelContext().insert(marked);
        h.monitor->persistenceService().modelContext().save();
        int posted = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::expiredItemsDeleted, &guard,
                                                        [&](const Notification &) { ++posted; });
        auto storedCount = [&] {
            ModelContext context(container);
            return context.find<ClipboardItem>(marked->id()) ? 1 : 0;
        };
        // Read just before the deletion is due: the clip is still stored.
        qbtest::ReadLater early(RuleEffects::deleteDelayMs - 1, storedCount);
        QVERIFY(h.monitor->copyToClipboard(marked));
        QCOMPARE(h.pasteboard.data(PasteboardType::string), std::optional<QByteArray>("one-time code 123456"));
        QCOMPARE(early.value(), 1);
        QVERIFY(desktop::waitUntil([&] { return storedCount() == 0; }, desktop::kWaitMs));
        QVERIFY(desktop::waitUntil([&] { return posted == 1; }, 1000));

        // A clip whose copy failed is not used, so it is not deleted.
        auto unwritable = std::make_shared<ClipboardItem>(values(ClipboardType::plainText, "\xff broken"));
        unwritable->setContent(QByteArray("\xff\xfe"));
        unwritable->setDeleteAfterPaste(true);
        h.monitor->persistenceService().modelContext().insert(unwritable);
        h.monitor->persistenceService().modelContext().save();
        QVERIFY(!h.monitor->copyToClipboard(unwritable));
        QVERIFY(qbtest::timersStartedBeforeHaveRun(RuleEffects::deleteDelayMs));
        ModelContext context(container);
        QVERIFY(context.find<ClipboardItem>(unwritable->id()));
        QCOMPARE(posted, 1);
    }

    void otherWritersSyncTheChangeCount()
    {
        CaptureHarness h;
        h.pasteboard.write({{PasteboardType::string, "paste stack entry"}});
        h.monitor->syncChangeCount();
        QVERIFY(h.monitor->isInternalCopy());
        QVERIFY(desktop::waitUntil([&] { return !h.monitor->isInternalCopy(); }, desktop::kWaitMs));
        h.monitor->checkClipboard();
        QVERIFY(h.store.clips().isEmpty());
    }
};

QB_TEST(TestCopyToClipboard)
#include "tst_writeback.moc"
