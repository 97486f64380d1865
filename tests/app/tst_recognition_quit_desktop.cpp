#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "UserDefaults.h"


// A quit while a copied picture's text is read (SIGTERM, as at logout) leaves
// the clip "processing" in the store; the next launch reads it again, so the
// detail pane ends with the text instead of "Recognizing text…" for ever.
class TestRecognitionCutByQuit : public HistoryDesktopTest
{
    Q_OBJECT

    // The picture's clip as stored (read without the running program).
    static QString storedState()
    {
        auto container = ModelContainer::open(ModelContainerProvider::storeURL(), ModelContainer::quillboxSchema());
        if (!container)
            return {};
        ModelContext context(*container);
        for (const ClipboardItemPtr &clip : context.fetch(FetchDescriptor<ClipboardItem>()))
            if (clip->clipboardType() == ClipboardType::image)
                return clip->ocrStatus();
        return {};
    }
    bool shows(const QString &name) const { return shown(name) != nullptr; }
    // The newest clip's state as the running program holds it.
    QString runningState() const
    {
        const QList<ClipboardItemPtr> clips = delegate->clipboardMonitor()->persistenceService().fetchAllItems();
        return clips.isEmpty() ? QString() : clips.first()->ocrStatus();
    }

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    void recognitionCutByAQuitEndsAtTheNextLaunch()
    {
        // A page long enough to be read for a while.
        QStringList page;
        for (int i = 0; i < 24; ++i)
            page << QStringLiteral("Line %1 of the minutes, read after the meeting").arg(i + 1);
        {
            Quillbox first;
            QVERIFY2(first.waitForLine(QStringLiteral("✅ Capture started")), qPrintable(first.lines().join(u'\n')));
            QVERIFY(desktop::xclipSet(textpictures::png(textPicture(page, 1400)), QStringLiteral("image/png")));
            QVERIFY2(first.waitForLine(QStringLiteral("🔄 Starting background OCR for image...")),
                     qPrintable(first.lines().join(u'\n')));
            int exitCode = -1;
            QVERIFY(first.terminate(&exitCode));
            QCOMPARE(exitCode, 0);
            QVERIFY2(!first.lines().contains(QStringLiteral("✅ OCR metadata saved to database")),
                     "the picture was read before the quit");
        }
        QCOMPARE(storedState(), QStringLiteral("processing"));

        // The next launch shows the picture first; its reading ends.
        QVERIFY2(launchShown().isEmpty(), "the history window is not on screen");
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("imageBox")), desktop::kWaitMs);
        QVERIFY(shows(QStringLiteral("recognisingRow")));
        QTRY_COMPARE_WITH_TIMEOUT(runningState(), QStringLiteral("completed"), 240000);
        // The window opened again reads what was saved.
        delegate->closeModalWindow();
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(shows(QStringLiteral("extractedText")), desktop::kWaitMs);
        QVERIFY(!shows(QStringLiteral("recognisingRow")));
        QQuickItem *text = shown(QStringLiteral("recognisedText"));
        QVERIFY(text);
        QVERIFY2(text->property("text").toString().startsWith(QStringLiteral("Line 1 of the minutes")),
                 qPrintable(text->property("text").toString()));
        terminate();
        QCOMPARE(storedState(), QStringLiteral("completed"));
    }
};

QB_DESKTOP_TEST(TestRecognitionCutByQuit)
#include "tst_recognition_quit_desktop.moc"
