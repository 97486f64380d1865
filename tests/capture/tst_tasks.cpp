#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "FuzzySearch.h"
#include "NotificationCenter.h"

#include <QFile>
#include <QPointer>

namespace {

// Stand-ins for recognition and link previews that answer when told to.
struct FakeTasks {
    struct Recognition {
        QImage image;
        OCRService::RecognitionLevel level;
        QPointer<QObject> context;
        OCRService::Completion done;
    };
    struct Preview {
        QString address;
        QPointer<QObject> context;
        LinkPreviewFetcher::Completion done;
    };
    struct EncodedRecognition {
        QByteArray bytes;
        QPointer<QObject> context;
        OCRService::Completion done;
    };
    QList<Recognition> recognitions;
    QList<EncodedRecognition> encoded;
    QList<Preview> previews;

    void install(ClipboardMonitor &monitor)
    {
        monitor.taskServices.recognize = [this](const QImage &image, OCRService::RecognitionLevel level,
                                                QObject *context, OCRService::Completion done) {
            recognitions.append({image, level, context, std::move(done)});
        };
        monitor.taskServices.recognizeEncoded = [this](const QByteArray &bytes, OCRService::RecognitionLevel,
                                                       QObject *context, OCRService::Completion done) {
            encoded.append({bytes, context, std::move(done)});
        };
        monitor.taskServices.fetchPreview = [this](const QString &address, QObject *context,
                                                   LinkPreviewFetcher::Completion done) {
            previews.append({address, context, std::move(done)});
        };
    }
    void answer(int i, const OCROutcome &outcome)
    {
        if (recognitions[i].context)
            recognitions[i].done(outcome);
    }
    void answer(int i, const std::optional<LinkPreviewData> &data)
    {
        if (previews[i].context)
            previews[i].done(data);
    }
};

QImage picture(QColor color)
{
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(color);
    return image;
}

OCRResult result(const QString &text, float confidence)
{
    OCRResult r;
    r.text = text;
    r.confidence = confidence;
    r.detectedColors = {QStringLiteral("#FF0000")};
    r.detectedURLs = {QUrl(QStringLiteral("https://example.org/a"))};
    r.detectedCodeLanguage = QStringLiteral("Swift");
    r.lines = {OCRLine{text, confidence, 0.1, 0.2, 0.5, 0.1, {}}};
    return r;
}

// Smooth shades with a few sharp panels: a large picture whose PNG keeps
// within the image budget.
QImage shades(QSize size, QImage::Format format)
{
    QImage image(size, QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        auto *line = reinterpret_cast<quint32 *>(image.scanLine(y));
        for (int x = 0; x < size.width(); ++x)
            line[x] = qRgba(x * 255 / size.width(), y * 255 / size.height(), (x / 64 + y / 64) % 2 ? 200 : 40,
                            255 - (y % 256) / 2);
    }
    for (int i = 0; i < 6; ++i)
        for (int y = 40 + i * 90; y < 100 + i * 90; ++y)
            for (int x = 30 + i * 150; x < 140 + i * 150; ++x)
                image.setPixel(x, y, qRgba(i * 40, 255 - i * 40, 128, 255));
    if (format == QImage::Format_Indexed8)
        return image.convertToFormat(format, Qt::ThresholdDither | Qt::AvoidDither);
    return image.convertToFormat(format);
}

// Whether the image's pixels lie in memory advised for huge pages ("hg"
// among the flags of their mapping).
bool inHugePages(const QImage &image)
{
    const auto address = reinterpret_cast<quintptr>(image.constBits());
    QFile maps(QStringLiteral("/proc/self/smaps"));
    if (!maps.open(QIODevice::ReadOnly))
        return false;
    bool inside = false;
    for (QByteArray line : maps.readAll().split('\n')) {  // its size reads as 0: no atEnd()
        line = line.trimmed();
        if (line.startsWith("VmFlags:")) {
            if (inside)
                return line.split(' ').contains("hg");
            continue;
        }
        const qsizetype dash = line.indexOf('-');
        const qsizetype space = line.indexOf(' ');
        bool startOk = false, endOk = false;
        const quintptr start = dash > 0 ? line.left(dash).toULongLong(&startOk, 16) : 0;
        const quintptr end = space > dash ? line.mid(dash + 1, space - dash - 1).toULongLong(&endOk, 16) : 0;
        if (startOk && endOk)
            inside = start <= address && address < end;
    }
    return false;
}

ClipboardItemPtr clipWith(CaptureHarness &h, const QString &preview)
{
    for (const auto &c : h.store.clips())
        if (c->preview() == preview)
            return c;
    return nullptr;
}

} // namespace

class TestCaptureTasks : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recognitionResultLandsOnItsOwnClip()
    {
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        qbtest::DiagnosticsCapture out;
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::red), "PNG")}});
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::blue).scaled(41, 30), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 2);
        QCOMPARE(tasks.recognitions[0].image.pixelColor(1, 1), QColor(Qt::red));
        QCOMPARE(tasks.recognitions[0].level, OCRService::RecognitionLevel::fast);
        const ClipboardItemPtr red = clipWith(h, QStringLiteral("Image (40×30)"));
        const ClipboardItemPtr blue = clipWith(h, QStringLiteral("Image (41×30)"));
        QVERIFY(red && blue);
        QCOMPARE(red->ocrStatus(), QStringLiteral("processing"));

        // Answers in the other order still land on their own clips.
        tasks.answer(1, OCROutcome(result(QStringLiteral("blue words"), 0.876f)));
        tasks.answer(0, OCROutcome(result(QString(), 0.5f)));
        const auto b = clipWith(h, QStringLiteral("Image (41×30)"));
        QCOMPARE(b->ocrStatus(), QStringLiteral("completed"));
        QCOMPARE(b->imageTextContent(), std::optional<QString>("blue words"));
        QCOMPARE(b->ocrConfidence(), std::optional<float>(0.876f));
        QCOMPARE(b->ocrDetectedColors(), std::optional<QStringList>(QStringList{"#FF0000"}));
        QCOMPARE(b->ocrDetectedURLs(), std::optional<QStringList>(QStringList{"https://example.org/a"}));
        QCOMPARE(b->ocrCodeLanguage(), std::optional<QString>("Swift"));
        QVERIFY(b->ocrProcessedDate());
        QCOMPARE(OCRLine::decodeList(b->ocrLinesData().value_or(QByteArray())).value_or(QList<OCRLine>()).size(), 1);
        const auto r = clipWith(h, QStringLiteral("Image (40×30)"));
        QCOMPARE(r->ocrStatus(), QStringLiteral("noTextFound"));
        QCOMPARE(r->imageTextContent(), std::optional<QString>(QString()));

        // What was read is never printed: only its length and confidence.
        QVERIFY(out.contains(QStringLiteral("🔄 Starting background OCR for image...")));
        QVERIFY(out.contains(QStringLiteral("✅ OCR completed: 10 characters")));
        QVERIFY(out.contains(QStringLiteral("   Confidence: 87%")));
        QVERIFY(out.contains(QStringLiteral("   Detected code: Swift")));
        QVERIFY(out.contains(QStringLiteral("✅ OCR metadata saved to database")));
        for (const QString &line : out.lines())
            QVERIFY2(!line.contains(u"blue words"), qPrintable(line));
        QVERIFY(h.signalNames().contains(QStringLiteral("ocrCompleted")));
        for (const auto &s : h.analytics.sent)
            if (s.name == u"ocrCompleted" && s.parameters.value("confidence") == u"87")
                return;
        QFAIL("no ocrCompleted with confidence 87");
    }

    // A large copied picture is read into memory the system may back with
    // huge pages (a 4K screen shot is otherwise faulted in page by page, which
    // took longer than decoding it), every pixel as offered, in each of the
    // forms a PNG is read into.
    void aLargePictureIsReadWholeIntoHugePages_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<int>("format");
        QTest::newRow("screen shot") << QSize(2560, 1440) << int(QImage::Format_RGB32);
        QTest::newRow("with transparency") << QSize(1800, 1200) << int(QImage::Format_ARGB32);
        QTest::newRow("grey") << QSize(2400, 2000) << int(QImage::Format_Grayscale8);
        QTest::newRow("palette") << QSize(2500, 2000) << int(QImage::Format_Indexed8);
        QTest::newRow("16 bits a channel") << QSize(1400, 1000) << int(QImage::Format_RGBA64);
    }
    void aLargePictureIsReadWholeIntoHugePages()
    {
        QFETCH(QSize, size);
        QFETCH(int, format);
        const QByteArray png = encodedImage(shades(size, QImage::Format(format)), "PNG");
        const QImage offered = QImage::fromData(png, "PNG");
        QVERIFY(!offered.isNull());
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        h.copy({{PasteboardType::png, png}});
        QCOMPARE(tasks.recognitions.size(), 1);
        const QImage &read = tasks.recognitions[0].image;
        QCOMPARE(read.format(), offered.format());
        QVERIFY(read == offered);
        // Where the system has them at all.
        if (QFile::exists(QStringLiteral("/sys/kernel/mm/transparent_hugepage/enabled")))
            QVERIFY(inHugePages(read));
        const ClipboardItemPtr clip = clipWith(h, QStringLiteral("Image (%1×%2)").arg(size.width()).arg(size.height()));
        QVERIFY(clip);
        QVERIFY(QImage::fromData(clip->content(), "PNG") == offered);
    }

    // "Process All": the stored images without text are read one after
    // another, newest first; masked ones and one under way are left alone.
    void processAllReadsTheStoredImagesWithoutText()
    {
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        UserDefaults::standard().set(QStringLiteral("autoOCREnabled"), false);
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::red), "PNG")}});
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::blue).scaled(41, 30), "PNG")}});
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::green).scaled(42, 30), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 0);
        {
            ModelContext context(*h.store.container);
            const auto green = context.find<ClipboardItem>(clipWith(h, QStringLiteral("Image (42×30)"))->id());
            green->setMaskMode(QStringLiteral("listAndPreviews"));
            context.save();
        }
        UserDefaults::standard().set(QStringLiteral("autoOCREnabled"), true);
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::yellow).scaled(43, 30), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 1);  // read as it was copied

        h.monitor->processAllImages();
        QCOMPARE(tasks.encoded.size(), 1);  // one at a time
        QCOMPARE(h.monitor->imagesWaitingForText(), 2);
        const ClipboardItemPtr blue = clipWith(h, QStringLiteral("Image (41×30)"));
        QCOMPARE(tasks.encoded[0].bytes, blue->content());
        QCOMPARE(blue->ocrStatus(), QStringLiteral("processing"));
        h.monitor->processAllImages();  // asked again meanwhile
        QCOMPARE(tasks.encoded.size(), 1);
        QCOMPARE(h.monitor->imagesWaitingForText(), 2);

        tasks.encoded[0].done(OCROutcome(result(QStringLiteral("blue words"), 0.9f)));
        QCOMPARE(clipWith(h, QStringLiteral("Image (41×30)"))->imageTextContent(), std::optional<QString>("blue words"));
        QCOMPARE(tasks.encoded.size(), 2);
        const ClipboardItemPtr red = clipWith(h, QStringLiteral("Image (40×30)"));
        QCOMPARE(tasks.encoded[1].bytes, red->content());
        tasks.encoded[1].done(OCROutcome(OCRError{OCRError::Kind::recognitionFailed, QStringLiteral("broken")}));
        QCOMPARE(clipWith(h, QStringLiteral("Image (40×30)"))->ocrStatus(), QStringLiteral("failed"));
        QCOMPARE(h.monitor->imagesWaitingForText(), 0);
        QCOMPARE(tasks.encoded.size(), 2);  // the masked one was never read
        QCOMPARE(clipWith(h, QStringLiteral("Image (42×30)"))->ocrStatus(), QStringLiteral("notProcessed"));

        // A failed one is tried again at the next request.
        h.monitor->processAllImages();
        QCOMPARE(tasks.encoded.size(), 3);
        QCOMPARE(tasks.encoded[2].bytes, red->content());
    }

    // A run that quit while images were read leaves them "processing": the
    // next run reads them again, newest first, one at a time; one masked
    // meanwhile is not read and no longer said to be.
    void imagesCutShortByAQuitAreReadAgain()
    {
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::red), "PNG")}});
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::blue).scaled(41, 30), "PNG")}});
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::green).scaled(42, 30), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 3);
        QCoreApplication::processEvents();  // the state is saved by itself
        h.monitor.reset();  // quit before any answer
        {
            ModelContext context(*h.store.container);
            for (const ClipboardItemPtr &clip : context.fetch(FetchDescriptor<ClipboardItem>()))
                QCOMPARE(clip->ocrStatus(), QStringLiteral("processing"));
            const auto green = context.find<ClipboardItem>(clipWith(h, QStringLiteral("Image (42×30)"))->id());
            green->setMaskMode(QStringLiteral("listAndPreviews"));
            context.save();
        }

        // The next launch.
        h.monitor = std::make_unique<ClipboardMonitor>(*h.store.container);
        FakeTasks next;
        next.install(*h.monitor);
        h.monitor->readInterruptedImages();
        QCOMPARE(next.encoded.size(), 1);
        QCOMPARE(next.encoded[0].bytes, clipWith(h, QStringLiteral("Image (41×30)"))->content());
        QCOMPARE(h.monitor->imagesWaitingForText(), 2);
        QCOMPARE(clipWith(h, QStringLiteral("Image (42×30)"))->ocrStatus(), QStringLiteral("notProcessed"));
        h.monitor->readInterruptedImages();  // asked again meanwhile
        QCOMPARE(next.encoded.size(), 1);

        next.encoded[0].done(OCROutcome(result(QStringLiteral("blue words"), 0.9f)));
        QCOMPARE(clipWith(h, QStringLiteral("Image (41×30)"))->ocrStatus(), QStringLiteral("completed"));
        QCOMPARE(next.encoded.size(), 2);
        QCOMPARE(next.encoded[1].bytes, clipWith(h, QStringLiteral("Image (40×30)"))->content());
        next.encoded[1].done(OCROutcome(OCRError{OCRError::Kind::noTextFound, {}}));
        QCOMPARE(clipWith(h, QStringLiteral("Image (40×30)"))->ocrStatus(), QStringLiteral("failed"));
        QCOMPARE(h.monitor->imagesWaitingForText(), 0);
    }

    void recognitionErrors_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("no text") << int(OCRError::Kind::noTextFound)
                                 << "⚠️ OCR failed: No text or QR code was found in this image.";
        QTest::newRow("bad image") << int(OCRError::Kind::invalidImage)
                                   << "⚠️ OCR failed: Unable to process image. The image format may be corrupted.";
    }
    void recognitionErrors()
    {
        QFETCH(int, kind);
        QFETCH(QString, line);
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        UserDefaults::standard().set(QStringLiteral("ocrAccuracy"), QStringLiteral("accurate"));
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::green), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 1);
        QCOMPARE(tasks.recognitions[0].level, OCRService::RecognitionLevel::accurate);
        qbtest::DiagnosticsCapture out;
        OCRError error;
        error.kind = OCRError::Kind(kind);
        tasks.answer(0, OCROutcome(error));
        QVERIFY(out.contains(line));
        const auto clip = h.store.clips().first();
        QCOMPARE(clip->ocrStatus(), QStringLiteral("failed"));
        QVERIFY(!clip->imageTextContent());
    }

    // Text read with too little confidence is kept as no text: not stored,
    // not shown as found, not searched.
    void textBelowTheConfidenceFloorIsNotKept_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<float>("confidence");
        QTest::addColumn<bool>("kept");
        QTest::newRow("garbage of light text on blue") << "@)S BING] ar #ABCDEF" << 0.09f << false;
        QTest::newRow("just below the floor") << "Quarterly results #ABCDEF" << 0.59f << false;
        QTest::newRow("at the floor") << "Quarterly results #ABCDEF" << OCRService::minimumConfidence << true;
        QTest::newRow("clear writing") << "Quarterly results #ABCDEF" << 0.96f << true;
    }
    void textBelowTheConfidenceFloorIsNotKept()
    {
        QFETCH(QString, text);
        QFETCH(float, confidence);
        QFETCH(bool, kept);
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::blue), "PNG")}});
        QCOMPARE(tasks.recognitions.size(), 1);
        qbtest::DiagnosticsCapture out;
        OCRResult answer = result(text, confidence);
        answer.detectedColors = OCRService::extractColors(text);
        tasks.answer(0, OCROutcome(answer));

        // As the store has it, read afresh.
        ModelContext fresh(*h.store.container);
        const QList<ClipboardItemPtr> clips = fresh.fetch(FetchDescriptor<ClipboardItem>());
        QCOMPARE(clips.size(), 1);
        const ClipboardItemPtr clip = clips.first();
        QCOMPARE(clip->hasOCRResults(), kept);
        QCOMPARE(clip->imageTextContent().has_value(), kept);
        QCOMPARE(clip->ocrDetectedColors().has_value(), kept);
        QCOMPARE(clip->ocrDetectedURLs().has_value(), kept);
        QCOMPARE(clip->ocrLinesData().has_value(), kept);
        QCOMPARE(clip->ocrStatus(), kept ? QStringLiteral("completed") : QStringLiteral("failed"));
        QCOMPARE(!FuzzySearch::search(QStringLiteral("#abcdef"), clips).isEmpty(), kept);
        QCOMPARE(!FuzzySearch::search(text.section(u' ', 0, 0), clips).isEmpty(), kept);
        if (!kept)
            QVERIFY(out.contains(QStringLiteral("⚠️ OCR failed: No text or QR code was found in this image.")));
    }

    void aClipDeletedMeanwhileIsLeftAlone()
    {
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        h.copy({{PasteboardType::png, encodedImage(picture(Qt::red), "PNG")}});
        h.copyText(QStringLiteral("https://example.org/page"));
        QCOMPARE(tasks.recognitions.size(), 1);
        QCOMPARE(tasks.previews.size(), 1);
        {
            // The history window deletes both in its own context.
            ModelContext other(*h.store.container);
            for (const auto &c : other.fetch(FetchDescriptor<ClipboardItem>()))
                other.remove(c);
            other.save();
        }
        int posted = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::linkPreviewUpdated, &guard,
                                                        [&](const Notification &) { ++posted; });
        tasks.answer(0, OCROutcome(result(QStringLiteral("late"), 0.9f)));
        tasks.answer(0, std::optional<LinkPreviewData>(LinkPreviewData{QStringLiteral("Title"), {}, {}, {}}));
        QCoreApplication::processEvents();
        QVERIFY(h.store.clips().isEmpty());
        QCOMPARE(posted, 0);
    }

    void linkPreviewLandsAndIsAnnounced()
    {
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        h.copyText(QStringLiteral("  example.org/story\n"));
        h.copyText(QStringLiteral("https://unreachable.example/"));
        QCOMPARE(tasks.previews.size(), 2);
        QCOMPARE(tasks.previews[0].address, QStringLiteral("https://example.org/story"));
        int posted = 0;
        QObject guard;
        NotificationCenter::defaultCenter().addObserver(NotificationName::linkPreviewUpdated, &guard,
                                                        [&](const Notification &) { ++posted; });
        tasks.answer(1, std::nullopt);
        tasks.answer(0, std::optional<LinkPreviewData>(LinkPreviewData{QStringLiteral("A Story"), QStringLiteral("About it"),
                                                                       QStringLiteral("https://example.org/i.png"),
                                                                       QByteArray("img")}));
        QCOMPARE(posted, 0);  // posted one turn later
        QCoreApplication::processEvents();
        QCOMPARE(posted, 1);
        const auto story = clipWith(h, QStringLiteral("example.org/story"));
        QCOMPARE(story->linkTitle(), std::optional<QString>("A Story"));
        QCOMPARE(story->linkDescription(), std::optional<QString>("About it"));
        QCOMPARE(story->linkImageURL(), std::optional<QString>("https://example.org/i.png"));
        QCOMPARE(story->linkImageData(), std::optional<QByteArray>("img"));
        const auto unreachable = clipWith(h, QStringLiteral("https://unreachable.example/"));
        QVERIFY(!unreachable->linkTitle() && !unreachable->linkImageData());
    }

    void noTaskForAClipThatIsNotKept_data()
    {
        QTest::addColumn<QString>("setting");  // a Boolean setting switched on, or a list
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("repeat");      // the copy repeats a stored clip
        QTest::addColumn<bool>("secret");      // the link carries a secret
        QTest::addColumn<int>("recognitions");
        QTest::addColumn<int>("previews");
        QTest::newRow("ignored application") << "ignoredAppBundleIDs" << "org.example.Editor" << false << false << 0
                                             << 0;
        QTest::newRow("duplicate") << "" << "" << true << false << 0 << 0;
        QTest::newRow("link masked as sensitive") << "" << "" << false << true << 1 << 0;
        // Switching recognition off does not stop link previews.
        QTest::newRow("recognition switched off") << "autoOCREnabled" << "false" << false << false << 0 << 1;
    }
    void noTaskForAClipThatIsNotKept()
    {
        QFETCH(QString, setting);
        QFETCH(QString, value);
        QFETCH(bool, repeat);
        QFETCH(bool, secret);
        QFETCH(int, recognitions);
        QFETCH(int, previews);
        CaptureHarness h;
        FakeTasks tasks;
        tasks.install(*h.monitor);
        const QByteArray png = encodedImage(picture(Qt::cyan), "PNG");
        const QString link = secret ? QStringLiteral("https://example.org/reset?token=abc123")
                                    : QStringLiteral("https://example.org/page");
        if (repeat) {
            h.copy({{PasteboardType::png, png}});
            h.copyText(link);
            tasks.recognitions.clear();
            tasks.previews.clear();
        }
        if (value == u"false")
            UserDefaults::standard().set(setting, false);
        else if (!setting.isEmpty())
            UserDefaults::standard().set(setting, value);
        h.copy({{PasteboardType::png, png}});
        h.copyText(link);
        QCOMPARE(tasks.recognitions.size(), recognitions);
        QCOMPARE(tasks.previews.size(), previews);
    }
};

QB_TEST(TestCaptureTasks)
#include "tst_tasks.moc"
