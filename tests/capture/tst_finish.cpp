#include "ContentDetector.h"
#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "NotificationCenter.h"
#include "Text.h"

#include <QTimer>

using namespace capturetest;

// The last steps of a capture: secrets, saving, trimming and announcing.
class TestFinishCapture : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void secretsAreMaskedAndExpireSoon_data()
    {
        QTest::addColumn<QList<Pasteboard::Entry>>("entries");
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("masked");
        const QString secret = QStringLiteral("db password: hunter2 ") + QString(300, u'x');
        QTest::newRow("password in text") << QList<Pasteboard::Entry>{{PasteboardType::utf8String, secret.toUtf8()}}
                                          << "plainText" << true;
        QTest::newRow("rich text becomes plain")
            << QList<Pasteboard::Entry>{{PasteboardType::rtf, "{\\rtf1\\ansi " + secret.toUtf8() + "}"}}
            << "plainText" << true;
        QTest::newRow("key in a link-like text")
            << QList<Pasteboard::Entry>{{PasteboardType::utf8String, "ghp_abcdefghijklmnopqrstuvwxyz0123456789AB"}}
            << "plainText" << true;
        QTest::newRow("ordinary words") << QList<Pasteboard::Entry>{{PasteboardType::utf8String, "nothing to hide"}}
                                        << "plainText" << false;
        QTest::newRow("an image is never read")
            << QList<Pasteboard::Entry>{{PasteboardType::png, encodedImage(QImage(4, 4, QImage::Format_RGB32), "PNG")}}
            << "image" << false;
    }
    void secretsAreMaskedAndExpireSoon()
    {
        QFETCH(QList<Pasteboard::Entry>, entries);
        QFETCH(QString, type);
        QFETCH(bool, masked);
        FixedClock clock;
        CaptureHarness h;
        h.copy(entries);
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), 1);
        const ClipboardItemPtr clip = clips.first();
        QCOMPARE(clip->type(), type);
        QCOMPARE(clip->maskMode(), masked ? std::optional<QString>("listAndPreviews") : std::nullopt);
        QCOMPARE(clip->expiresAt(), masked ? std::optional<QDateTime>(kNow.addSecs(300)) : std::nullopt);
        QCOMPARE(h.signalNames().contains(QStringLiteral("sensitiveContentDetected")), masked);
        if (masked) {
            const QString text = *clip->getContentAsString();
            QCOMPARE(clip->preview(), Text::characterPrefix(text, 200));
            QCOMPARE(clip->size(), text.toUtf8().size());
        }
    }

    void storedClipIsAnnounced()
    {
        CaptureHarness h;
        int posted = 0;
        QObject guard;
        ClipboardItemPtr latestWhenPosted;
        NotificationCenter::defaultCenter().addObserver(NotificationName::clipboardChanged, &guard,
                                                        [&](const Notification &) {
                                                            ++posted;
                                                            latestWhenPosted = h.monitor->latestItem();
                                                        });
        h.copyText(QStringLiteral("announce me"));
        QCOMPARE(posted, 1);
        QVERIFY(latestWhenPosted);
        QCOMPARE(latestWhenPosted->preview(), QStringLiteral("announce me"));
        const auto &captured = h.analytics.sent.last();
        QCOMPARE(captured.name, QStringLiteral("clipboardCaptured"));
        QCOMPARE(captured.parameters.value("type"), QStringLiteral("Text"));
        QCOMPARE(captured.parameters.value("size"), QStringLiteral("<1KB"));
    }

    void historyIsTrimmedToTheLimit()
    {
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("maxItems"), 3);
        {
            ModelContext context(*h.store.container);
            const QDateTime base = QDateTime::currentDateTime().addDays(-1);
            auto pinned = textClip(QStringLiteral("pinned oldest"), base);
            pinned->setIsPinned(true);
            context.insert(pinned);
            for (int i = 0; i < 3; ++i)
                context.insert(textClip(QStringLiteral("old %1").arg(i), base.addSecs(i + 1)));
            context.save();
        }
        h.copyText(QStringLiteral("newest"));
        QStringList left;
        for (const auto &c : h.store.clips())
            left.append(c->preview());
        QCOMPARE(left, QStringList({"newest", "old 2", "old 1", "pinned oldest"}));
    }

    void soundAndNotification_data()
    {
        QTest::addColumn<bool>("sound");
        QTest::addColumn<bool>("notify");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("body");
        QTest::newRow("both off") << false << false << "quiet" << "";
        QTest::newRow("sound only") << true << false << "pop" << "";
        QTest::newRow("notification") << false << true << "hello there" << "hello there";
        QTest::newRow("long text is shortened") << false << true << QString(100, u'a') << QString(80, u'a') + "...";
        QTest::newRow("a secret is never shown") << true << true << "password: hunter2" << "";
    }
    void soundAndNotification()
    {
        QFETCH(bool, sound);
        QFETCH(bool, notify);
        QFETCH(QString, text);
        QFETCH(QString, body);
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("soundNotifications"), sound);
        UserDefaults::standard().set(QStringLiteral("showCopyNotification"), notify);
        h.copyText(text);
        QCOMPARE(h.sound.played, sound ? QStringList{"Pop"} : QStringList());
        QVERIFY(h.notifier.shown.isEmpty());  // shown one turn later
        QCoreApplication::processEvents();
        QCOMPARE(h.notifier.shown.size(), notify ? 1 : 0);
        if (!notify)
            return;
        const auto &shown = h.notifier.shown.first();
        QCOMPARE(shown.title, QStringLiteral("Clipboard Captured"));
        if (text.startsWith(u"password")) {
            // The masked reading of the clip, never the secret.
            QCOMPARE(shown.body, ContentDetector::maskedText(*h.store.clips().first()));
            QVERIFY2(!shown.body.contains(u"hunter2"), qPrintable(shown.body));
        } else {
            QCOMPARE(shown.body, body);
        }
        QCOMPARE(shown.image.size(), QSize(48, 48));  // the source application's icon
        QVERIFY(h.notifier.withdrawn.isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(h.notifier.withdrawn, QList<quint32>{shown.id}, qbtest::kTryMs);
    }
};

QB_TEST(TestFinishCapture)
#include "tst_finish.moc"
