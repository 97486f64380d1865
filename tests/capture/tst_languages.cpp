#include "CaptureTestSupport.h"
#include "StoreLockProbe.h"
#include "TestSupport.h"

#include "LanguageGuesser.h"
#include "PersistenceService.h"
#include "StoredLanguage.h"

using namespace Qt::StringLiterals;

namespace {

using OptString = std::optional<QString>;

const QString python = QStringLiteral("import os\n\ndef main():\n    for name in os.listdir('.'):\n"
                                      "        print(name)\n\nif __name__ == '__main__':\n    main()\n");

// Stores clips the way an older version did: without a guess.
void storeAll(CaptureStore &store, const QList<ClipboardItemPtr> &clips)
{
    ModelContext context(*store.container);
    for (const ClipboardItemPtr &clip : clips)
        context.insert(clip);
    context.save();
}

bool settle(const LanguageGuesser &guesser)
{
    return QTest::qWaitFor([&] { return guesser.isIdle(); }, 60000);
}

} // namespace

// Languages are guessed off capture's way, and stored with the clips only
// while capture is idle.
class TestLanguageGuesser : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }

    // A stored clip without a guess gets the one a fresh look at it gives.
    void aStoredClipWithoutALanguageGetsOne_data()
    {
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::addColumn<OptString>("stored");
        QTest::newRow("python") << textClip(python) << OptString(u"Python"_s);
        QTest::newRow("prose") << textClip(QStringLiteral("milk and eggs")) << OptString(u""_s);
        ClipboardItemPtr rust = textClip(QStringLiteral("plain words"));
        rust->setFileExtension(QStringLiteral("rs"));
        QTest::newRow("by its file extension") << rust << OptString(u"Rust"_s);
        // Larger than the guess reads: judged by the preview.
        ClipboardItemPtr large = textClip(python + QString(10000, u'#'));
        large->setPreview(python);
        QTest::newRow("large: by its preview") << large << OptString(u"Python"_s);
        QTest::newRow("an image is no text")
            << textClip(QStringLiteral("Image (40×30)"), QDateTime::currentDateTime(), ClipboardType::image) << OptString();
    }
    void aStoredClipWithoutALanguageGetsOne()
    {
        QFETCH(ClipboardItemPtr, clip);
        QFETCH(OptString, stored);
        CaptureStore store;
        storeAll(store, {clip});
        LanguageGuesser guesser(*store.container, [] { return false; });
        guesser.guessStoredClips();
        QVERIFY(settle(guesser));
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), stored);
    }

    // More clips than one turn takes: every one is guessed, turn after turn,
    // none while a copy is on its way.
    void everyStoredClipIsGuessedWhenCaptureIsIdle()
    {
        CaptureStore store;
        QList<ClipboardItemPtr> clips;
        for (int i = 0; i < LanguageGuesser::backlogBatch * 2 + 10; ++i)
            clips.append(i % 2 ? textClip(python) : textClip(QStringLiteral("note %1").arg(i)));
        storeAll(store, clips);
        bool busy = true;
        int asked = 0;  // turns that found capture busy
        LanguageGuesser guesser(*store.container, [&] {
            asked += busy;
            return busy;
        });
        guesser.guessStoredClips();
        QVERIFY(QTest::qWaitFor([&] { return asked >= 2; }, 60000));
        QCOMPARE(StoredLanguage::stored(*store.container, clips.first()->id()), OptString());
        busy = false;
        // A copy held up a turn: it goes on after a pause.
        guesser.copyComing();
        QVERIFY(settle(guesser));
        int code = 0;
        for (const ClipboardItemPtr &clip : std::as_const(clips)) {
            const OptString stored = StoredLanguage::stored(*store.container, clip->id());
            QVERIFY2(stored, qPrintable(clip->preview()));
            code += !stored->isEmpty();
        }
        QCOMPARE(code, LanguageGuesser::backlogBatch + 5);
    }

    // A guess only sets the language: written before or after its clip is
    // copied again, it leaves the repeat on top, counted once.
    void aGuessWrittenAroundARepeatLeavesTheRepeatOnTop_data()
    {
        QTest::addColumn<bool>("writtenFirst");
        QTest::newRow("written before the repeat") << true;
        QTest::newRow("written after the repeat") << false;
    }
    void aGuessWrittenAroundARepeatLeavesTheRepeatOnTop()
    {
        QFETCH(bool, writtenFirst);
        CaptureHarness h;
        LanguageGuesser &guesser = h.monitor->languageGuesser();
        h.copyText(python);
        const QUuid code = h.monitor->latestItem()->id();
        h.copyText(u"milk and eggs"_s);
        if (writtenFirst)
            QVERIFY(settle(guesser));
        h.copyText(python);
        QVERIFY(settle(guesser));
        const QList<ClipboardItemPtr> clips = h.store.clips();
        QCOMPARE(clips.size(), 2);
        QCOMPARE(clips[0]->id(), code);
        QCOMPARE(clips[0]->copyCount(), 1);
        QVERIFY(clips[0]->timestamp() > clips[1]->timestamp());
        QCOMPARE(StoredLanguage::stored(*h.store.container, clips[1]->id()), OptString(u""_s));
        if (writtenFirst)
            QCOMPARE(StoredLanguage::stored(*h.store.container, code), OptString(u"Python"_s));
    }

    // The guesses are written off the main thread: the write may wait for
    // another writer (the retention clean-up), the main thread must not.
    void guessesAreWrittenOffTheMainThread_data()
    {
        QTest::addColumn<bool>("newCopies");
        QTest::newRow("new copies") << true;
        QTest::newRow("stored clips") << false;
    }
    void guessesAreWrittenOffTheMainThread()
    {
        QFETCH(bool, newCopies);
        qbtest::StoreLockProbe probe;
        CaptureStore store;
        const QList<ClipboardItemPtr> clips{textClip(python), textClip(u"milk and eggs"_s)};
        storeAll(store, clips);
        LanguageGuesser guesser(*store.container, [] { return false; });
        probe.clear();
        if (newCopies) {
            for (const ClipboardItemPtr &clip : clips)
                guesser.guess(*clip);
        } else {
            guesser.guessStoredClips();
        }
        QVERIFY(settle(guesser));
        QCOMPARE(StoredLanguage::stored(*store.container, clips[0]->id()), OptString(u"Python"_s));
        QCOMPARE(StoredLanguage::stored(*store.container, clips[1]->id()), OptString(u""_s));
        QVERIFY2(probe.writes.onMain == 0,
                 qPrintable(u"store writes on the main thread: %1"_s.arg(probe.writes.onMain.load())));
        QVERIFY(probe.writes.elsewhere > 0);
    }

    // A guess waits while capture is busy; a clip deleted or changed
    // meanwhile keeps no guess of what it was.
    void aGuessIsStoredOnlyForTheClipAsItWasGuessed()
    {
        CaptureStore store;
        const QList<ClipboardItemPtr> clips{textClip(python), textClip(python + u"# edited later\n"_s),
                                            textClip(python + u"# deleted later\n"_s)};
        storeAll(store, clips);
        bool busy = true;
        int asked = 0;  // writes put off while capture is busy
        LanguageGuesser guesser(*store.container, [&] {
            asked += busy;
            return busy;
        });
        for (const ClipboardItemPtr &clip : clips)
            guesser.guess(*clip);
        QVERIFY(QTest::qWaitFor([&] { return asked >= 3; }, 60000));
        QVERIFY(!guesser.isIdle());
        QCOMPARE(StoredLanguage::stored(*store.container, clips[0]->id()), OptString());

        ModelContext context(*store.container);
        PersistenceService service(context);
        const QList<ClipboardItemPtr> stored = service.fetchAllItems();
        for (const ClipboardItemPtr &clip : stored) {
            if (clip->id() == clips[1]->id())
                service.updateItemContent(*clip, "See you at noon.", ClipboardType::plainText);
            else if (clip->id() == clips[2]->id())
                context.remove(clip);
        }
        context.save();
        busy = false;
        QVERIFY(settle(guesser));
        QCOMPARE(StoredLanguage::stored(*store.container, clips[0]->id()), OptString(u"Python"_s));
        QCOMPARE(StoredLanguage::stored(*store.container, clips[1]->id()), OptString());
        QCOMPARE(StoredLanguage::stored(*store.container, clips[2]->id()), OptString());
        QCOMPARE(service.fetchAllItems().size(), 2);
    }
};

QB_TEST(TestLanguageGuesser)
#include "tst_languages.moc"
