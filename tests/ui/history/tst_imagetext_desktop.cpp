#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "ClipboardMonitor.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "UserDefaults.h"

#include <QQuickItem>

// Pictures copied in another X client are read as they are copied: the text
// of a dark screenshot is found by the search and marked "Text found"; what
// the engine makes of a picture without writing (writing in a mirror, a photo
// of a brick wall read at the careful level) is neither.
class TestImageTextDesktop : public HistoryDesktopTest
{
    Q_OBJECT


    // The rows the list shows, as their delegates (not those on their way out).
    static void collectRows(QQuickItem *item, QList<QQuickItem *> &rows)
    {
        for (QQuickItem *child : item->childItems()) {
            if (child->metaObject()->indexOfProperty("hasTextFound") >= 0
                && child->metaObject()->indexOfProperty("clipId") >= 0) {
                if (child->isVisible() && child->property("index").toInt() >= 0)
                    rows << child;
            } else {
                collectRows(child, rows);
            }
        }
    }
    QList<QQuickItem *> rows() const
    {
        QList<QQuickItem *> found;
        if (root())
            collectRows(root(), found);
        return found;
    }
    qsizetype textFoundCount() const
    {
        const QList<QQuickItem *> shown = rows();
        return std::count_if(shown.cbegin(), shown.cend(), [](QQuickItem *r) { return showsTextFound(r); });
    }
    static QString subtitleOf(QQuickItem *row)
    {
        QQuickItem *subtitle = findItem(row, QStringLiteral("subtitle"));
        return subtitle && subtitle->isVisible() ? subtitle->property("text").toString() : QString();
    }
    static bool showsTextFound(QQuickItem *row)
    {
        QQuickItem *badge = findItem(row, QStringLiteral("textFound"));
        return badge && badge->isVisible();
    }

    // The newest clip as the capture stored it.
    ClipboardItemPtr newestClip() const
    {
        const QList<ClipboardItemPtr> clips = delegate->clipboardMonitor()->persistenceService().fetchAllItems();
        return clips.isEmpty() ? nullptr : clips.first();
    }
    QString newestRecognitionState() const
    {
        const ClipboardItemPtr clip = newestClip();
        return clip ? clip->ocrStatus() : QString();
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
        QTRY_VERIFY_WITH_TIMEOUT(window(), desktop::kWaitMs);
    }
    void cleanupTestCase() { terminate(); }

    void darkScreenshotIsFoundByItsTextAndNoiseIsNot()
    {
        MainWindowViewModel *history = window()->history();
        // White on slate, as a dark editor shows it, then writing seen in a mirror.
        const QStringList lines{QStringLiteral("Quarterly results"), QStringLiteral("Revenue up 12%")};
        const QImage dark = textpictures::draw(lines, textpictures::font(QStringLiteral("DejaVu Sans"), 36),
                                               Qt::white, QColor(0x22, 0x31, 0x3F));
        QVERIFY(desktop::xclipSet(textpictures::png(dark), QStringLiteral("image/png")));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), 1, desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(newestRecognitionState() != u"processing" && newestRecognitionState() != u"notProcessed",
                                 60000);
        QCOMPARE(newestRecognitionState(), QStringLiteral("completed"));
        QCOMPARE(newestClip()->imageTextContent(), std::optional<QString>(lines.join(u'\n')));

        QVERIFY(desktop::xclipSet(textpictures::png(textpictures::mirroredWriting(QStringLiteral("QB IMAGE 42"))),
                                  QStringLiteral("image/png")));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), 2, desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(newestRecognitionState() != u"processing" && newestRecognitionState() != u"notProcessed",
                                 60000);
        QCOMPARE(newestRecognitionState(), QStringLiteral("failed"));

        // The window as the user opens it once both are read: both pictures,
        // one with text found. (An open list reads what was saved meanwhile at
        // its next reload, 30 s on.)
        if (panel()->isVisible()) {
            delegate->closeModalWindow();
            QTRY_VERIFY(!panel()->isVisible());
        }
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 2, desktop::kWaitMs);
        QTRY_COMPARE(textFoundCount(), 1);
        const QList<QQuickItem *> shown = rows();
        for (QQuickItem *row : shown)
            QCOMPARE(subtitleOf(row) == lines.first(), showsTextFound(row));

        // Typing a word of the dark screenshot finds it.
        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"type", "--delay", "20", "Revenue"});
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("Revenue"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->items()->count(), 1, desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), 1, desktop::kWaitMs);
        QCOMPARE(subtitleOf(rows().first()), lines.first());
        QVERIFY(showsTextFound(rows().first()));
    }

    // Read at the careful level, a brick wall is no text (the engine reads
    // lone marks in it), while light text on dark still reads word for word.
    void aNoisePhotoReadCarefullyIsNoText()
    {
        UserDefaults::standard().set(QStringLiteral("ocrAccuracy"), QStringLiteral("accurate"));
        const qsizetype before = delegate->clipboardMonitor()->persistenceService().fetchAllItems().size();
        const auto copyAndRead = [&](const QImage &image, qsizetype count) {
            QVERIFY(desktop::xclipSet(textpictures::png(image), QStringLiteral("image/png")));
            QTRY_COMPARE_WITH_TIMEOUT(delegate->clipboardMonitor()->persistenceService().fetchAllItems().size(), count,
                                      10000);
            QTRY_VERIFY_WITH_TIMEOUT(newestRecognitionState() != u"processing"
                                         && newestRecognitionState() != u"notProcessed",
                                     120000);
        };
        copyAndRead(textpictures::brickWall({1280, 960}, 5), before + 1);
        QCOMPARE(newestRecognitionState(), QStringLiteral("failed"));
        QVERIFY(!newestClip()->imageTextContent().value_or(QString()).size());

        const QStringList lines{QStringLiteral("Deploy the build tonight")};
        copyAndRead(textpictures::draw(lines, textpictures::font(QStringLiteral("DejaVu Sans"), 20),
                                       QColor(0xD4, 0xD4, 0xD4), QColor(0x1E, 0x1E, 0x1E)),
                    before + 2);
        QCOMPARE(newestRecognitionState(), QStringLiteral("completed"));
        QCOMPARE(newestClip()->imageTextContent(), std::optional<QString>(lines.join(u'\n')));
        UserDefaults::standard().remove(QStringLiteral("ocrAccuracy"));

        // The window opened on them: the dark text marked, the wall not.
        desktop::xdotool({"key", "Escape"});
        if (panel()->isVisible()) {
            delegate->closeModalWindow();
            QTRY_VERIFY(!panel()->isVisible());
        }
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        // The search left from before is selected: one key takes it away.
        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"key", "BackSpace"});
        QTRY_COMPARE_WITH_TIMEOUT(window()->history()->searchQuery(), QString(), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rows().size(), int(before + 2), desktop::kWaitMs);
        QTRY_COMPARE(textFoundCount(), 2);
        const QStringList read{QStringLiteral("Quarterly results"), lines.first()};
        const QList<QQuickItem *> shown = rows();
        for (QQuickItem *row : shown)
            QCOMPARE(read.contains(subtitleOf(row)), showsTextFound(row));
    }
};

QB_DESKTOP_TEST(TestImageTextDesktop)
#include "tst_imagetext_desktop.moc"
