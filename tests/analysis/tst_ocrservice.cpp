#include "TestSupport.h"

#include "OCRService.h"
#include "TextPictures.h"

#include <QBuffer>
#include <QFont>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>

#define ZX_USE_UTF8 1
#include <ZXing/BarcodeFormat.h>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>

namespace {

using Level = OCRService::RecognitionLevel;

using textpicture::lineHeight;
using textpicture::margin;

// A code drawn by ZXing's writer, each module `scale` pixels, with a quiet zone.
QImage codeImage(ZXing::BarcodeFormat format, const std::string &payload, int scale = 4)
{
    const bool linear = format != ZXing::BarcodeFormat::QRCode;
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(format).setMargin(linear ? 10 : 4).encode(payload, 0, 0);
    const int rows = linear ? 30 : bits.height();
    QImage image(bits.width() * scale, rows * scale, QImage::Format_RGB32);
    image.fill(Qt::white);
    for (int y = 0; y < rows; ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, linear ? 0 : y))
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx)
                        image.setPixel(x * scale + dx, y * scale + dy, qRgb(0, 0, 0));
    return image;
}

// Images placed side by side on white, with a gap.
QImage sideBySide(const QList<QImage> &parts)
{
    int width = 40, height = 0;
    for (const QImage &p : parts) {
        width += p.width() + 40;
        height = qMax(height, p.height());
    }
    QImage image(width, height + 80, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    int x = 40;
    for (const QImage &p : parts) {
        painter.drawImage(x, 40, p);
        x += p.width() + 40;
    }
    return image;
}

QByteArray encoded(const QImage &image, const char *format = "PNG")
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

QStringList lineTexts(const OCRResult &result)
{
    QStringList texts;
    for (const OCRLine &line : result.lines)
        texts << line.text;
    return texts;
}

QStringList urlTexts(const QList<QUrl> &urls)
{
    QStringList texts;
    for (const QUrl &url : urls)
        texts << url.toString();
    return texts;
}

} // namespace

class TestOCRService : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void recognisesDrawnText_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<Level>("level");
        QTest::addColumn<int>("pixelSize");
        QTest::newRow("one line, fast") << QStringList{"Quarterly report ready"} << Level::fast << 30;
        QTest::newRow("three lines, accurate")
            << QStringList{"Meeting moved to Friday", "Bring the blue folder", "Room twelve"} << Level::accurate << 30;
        QTest::newRow("small screen text, accurate")
            << QStringList{"seven wizards quietly pack boxes of liquor jugs", "near the lazy zebra vans"}
            << Level::accurate << 11;
    }
    void recognisesDrawnText()
    {
        QFETCH(QStringList, lines);
        QFETCH(Level, level);
        QFETCH(int, pixelSize);
        const QImage image = textPicture(lines, 640, pixelSize);
        const OCROutcome outcome = OCRService::recognize(image, level);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.succeeded() ? QString() : outcome.error().errorDescription()));
        const OCRResult &result = outcome.result();
        QCOMPARE(result.type, OCRResult::ContentType::ocrText);
        QCOMPARE(lineTexts(result), lines);
        QCOMPARE(result.text, lines.join(u'\n'));

        float sum = 0;
        for (int i = 0; i < result.lines.size(); ++i) {
            const OCRLine &line = result.lines[i];
            QVERIFY(line.confidence > 0.5f && line.confidence <= 1.0f);
            sum += line.confidence;
            // The band the line was drawn in, with the origin at the lower left.
            const double bandTop = 1.0 - double(margin + i * lineHeight) / image.height();
            const double bandBottom = 1.0 - double(margin + (i + 1) * lineHeight) / image.height();
            QVERIFY2(line.y >= bandBottom && line.y + line.height <= bandTop,
                     qPrintable(QStringLiteral("line %1: y %2 height %3").arg(i).arg(line.y).arg(line.height)));
            QVERIFY(qAbs(line.x - double(margin) / image.width()) < 0.02);
            QVERIFY(line.width > 0.1 && line.x + line.width <= 1.0);
        }
        QVERIFY(qFuzzyCompare(result.confidence, sum / float(result.lines.size())));
        QVERIFY(result.detectedURLs.isEmpty());
        QVERIFY(!result.detectedCodeLanguage);
    }

    // Screenshots of documents, dark editors, terminals and coloured banners:
    // both polarities, two faces, three sizes, at the capture's fast level.
    void readsTextInBothPolarities_data()
    {
        QTest::addColumn<QString>("family");
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<QColor>("ink");
        QTest::addColumn<QColor>("paper");
        for (const QString &family : textpictures::families())
            for (const int size : textpictures::pixelSizes())
                for (const textpictures::Ground &ground : textpictures::grounds())
                    QTest::addRow("%s %d px, %s", qPrintable(family), size, ground.name)
                        << family << size << ground.ink << ground.paper;
    }
    void readsTextInBothPolarities()
    {
        QFETCH(QString, family);
        QFETCH(int, pixelSize);
        QFETCH(QColor, ink);
        QFETCH(QColor, paper);
        QVERIFY2(textpictures::fontAvailable(family), qPrintable(family + QStringLiteral(" is not installed")));
        const QStringList lines = textpictures::sampleLines();
        const QImage image = textpictures::draw(lines, textpictures::font(family, pixelSize), ink, paper);
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.succeeded() ? QString() : outcome.error().errorDescription()));
        const double accuracy = textpictures::wordAccuracy(lines, outcome.result().text);
        QVERIFY2(accuracy >= 0.9, qPrintable(QStringLiteral("%1 %% of the words in \"%2\"")
                                                 .arg(accuracy * 100, 0, 'f', 0)
                                                 .arg(outcome.result().text)));
    }

    // A light page over a dark bar: each part read in its own polarity.
    void readsMixedPolarities_data()
    {
        QTest::addColumn<int>("pixelSize");
        QTest::addColumn<Level>("level");
        QTest::newRow("20 px, fast") << 20 << Level::fast;
        QTest::newRow("36 px, fast") << 36 << Level::fast;
        QTest::newRow("20 px, accurate") << 20 << Level::accurate;
    }
    void readsMixedPolarities()
    {
        QFETCH(int, pixelSize);
        QFETCH(Level, level);
        const QStringList page{QStringLiteral("Quarterly results"), QStringLiteral("Revenue up 12% on last year")};
        const QStringList bar{QStringLiteral("Deploy the build to staging tonight")};
        const QFont face = textpictures::font(QStringLiteral("DejaVu Sans"), pixelSize);
        const QImage image =
            textpictures::stacked(textpictures::draw(page, face, QColor(0x1E, 0x1E, 0x1E), Qt::white),
                                  textpictures::draw(bar, face, Qt::white, QColor(0x22, 0x31, 0x3F)));
        const OCROutcome outcome = OCRService::recognize(image, level);
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.result().text, (page + bar).join(u'\n'));
    }

    // What the engine makes of pictures without writing is not text.
    void noiseIsNoText_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<Level>("level");
        const QImage mirrored = textpictures::mirroredWriting(QStringLiteral("QB IMAGE 42"));
        QTest::newRow("mirrored writing, fast") << mirrored << Level::fast;
        QTest::newRow("mirrored writing, accurate") << mirrored << Level::accurate;
        QTest::newRow("symbols, fast") << textpictures::symbolRow() << Level::fast;
    }
    void noiseIsNoText()
    {
        QFETCH(QImage, image);
        QFETCH(Level, level);
        const OCROutcome outcome = OCRService::recognize(image, level);
        QVERIFY2(!outcome.succeeded(), qPrintable(outcome.succeeded() ? outcome.result().text : QString()));
        QCOMPARE(outcome.error().kind, OCRError::Kind::noTextFound);
    }

    // The floor a picture passes to have text: photos of brick walls, where
    // the engine reads lone marks with confidence, do not pass it; light text
    // on dark grounds still reads word for word, at the careful level too.
    void noisePhotosHaveNoTextWhileDarkGroundsRead_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<Level>("level");
        QTest::addColumn<QStringList>("text");  // none: no text found
        for (const quint32 seed : {5u, 7u, 8u})
            QTest::addRow("brick wall photo %u, accurate", seed)
                << textpictures::brickWall({1280, 960}, seed) << Level::accurate << QStringList{};
        const QFont face = textpictures::font(QStringLiteral("DejaVu Sans"), 20);
        for (const textpictures::Ground &ground : textpictures::grounds())
            if (ground.paper.lightness() < ground.ink.lightness())
                QTest::addRow("%s, accurate", ground.name)
                    << textpictures::draw(textpictures::sampleLines(), face, ground.ink, ground.paper)
                    << Level::accurate << textpictures::sampleLines();
    }
    void noisePhotosHaveNoTextWhileDarkGroundsRead()
    {
        QFETCH(QImage, image);
        QFETCH(Level, level);
        QFETCH(QStringList, text);
        const OCROutcome outcome = OCRService::recognize(image, level);
        if (text.isEmpty()) {
            QVERIFY2(!outcome.succeeded(), qPrintable(outcome.succeeded() ? outcome.result().text : QString()));
            QCOMPARE(outcome.error().kind, OCRError::Kind::noTextFound);
            return;
        }
        QVERIFY2(outcome.succeeded(), qPrintable(outcome.succeeded() ? QString() : outcome.error().errorDescription()));
        QCOMPARE(outcome.result().text, text.join(u'\n'));
    }

    // Writing beside pictograms: the writing is kept, the pictograms' reading is not.
    void noiseBesideWritingIsDropped()
    {
        const QImage writing = textPicture({"Meeting moved to Friday"});
        const QImage image = textpictures::stacked(writing, textpictures::symbolRow());
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.result().text, QStringLiteral("Meeting moved to Friday"));
        QCOMPARE(outcome.result().lines.size(), 1);
        QVERIFY(outcome.result().confidence >= OCRService::minimumConfidence);
    }

    void derivesColoursAddressesAndLanguageFromText()
    {
        const QStringList lines{"const total = sum(prices)", "return await fetch(url)",
                                "Docs at example.com/guide", "Accent #3366CC"};
        const OCROutcome outcome = OCRService::recognize(textPicture(lines, 760), Level::accurate);
        QVERIFY(outcome.succeeded());
        const OCRResult &result = outcome.result();
        QCOMPARE(lineTexts(result), lines);
        QCOMPARE(result.detectedColors, QStringList{"#3366CC"});
        QCOMPARE(urlTexts(result.detectedURLs), QStringList{"example.com/guide"});
        QCOMPARE(result.detectedCodeLanguage, std::optional<QString>(QStringLiteral("JavaScript")));
    }

    void readsCodes_data()
    {
        QTest::addColumn<QImage>("image");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OCRResult::ContentType>("type");
        QTest::addColumn<QString>("barcodeName");
        QTest::newRow("QR code") << codeImage(ZXing::BarcodeFormat::QRCode, "https://example.com/menu?table=4")
                                 << "https://example.com/menu?table=4" << OCRResult::ContentType::qrCode << "";
        QTest::newRow("EAN-13") << codeImage(ZXing::BarcodeFormat::EAN13, "4006381333931") << "4006381333931"
                                << OCRResult::ContentType::barcode << "EAN-13";
        QTest::newRow("Code 128") << codeImage(ZXing::BarcodeFormat::Code128, "QB-2024-0042", 3) << "QB-2024-0042"
                                  << OCRResult::ContentType::barcode << "Code 128";
        QTest::newRow("QR code beside printed text wins over the text")
            << sideBySide({codeImage(ZXing::BarcodeFormat::QRCode, "WIFI:S:Home;T:WPA;P:pass;;"),
                           textPicture({"Scan to join"}, 360)})
            << "WIFI:S:Home;T:WPA;P:pass;;" << OCRResult::ContentType::qrCode << "";
    }
    void readsCodes()
    {
        QFETCH(QImage, image);
        QFETCH(QString, text);
        QFETCH(OCRResult::ContentType, type);
        QFETCH(QString, barcodeName);
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY(outcome.succeeded());
        const OCRResult &result = outcome.result();
        QCOMPARE(result.text, text);
        QCOMPARE(result.type, type);
        QCOMPARE(result.barcodeName, barcodeName);
        QCOMPARE(result.confidence, 1.0f);
        QVERIFY(result.lines.isEmpty());
    }

    void twoCodesAreJoinedAndTheFirstDecides()
    {
        const QImage image = sideBySide({codeImage(ZXing::BarcodeFormat::EAN13, "4006381333931"),
                                         codeImage(ZXing::BarcodeFormat::QRCode, "Hello from the QR code")});
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY(outcome.succeeded());
        const OCRResult &result = outcome.result();
        QCOMPARE(result.text, QStringLiteral("4006381333931\n\nHello from the QR code"));
        QCOMPARE(result.type, OCRResult::ContentType::barcode);
        QCOMPARE(result.barcodeName, QStringLiteral("EAN-13"));
        QVERIFY(result.lines.isEmpty());
    }

    void failures_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("description");
        QImage blank(400, 200, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QImage clear(300, 120, QImage::Format_ARGB32);
        clear.fill(Qt::transparent);
        QTest::newRow("blank image") << encoded(blank) << "No text or QR code was found in this image.";
        QTest::newRow("transparent image") << encoded(clear) << "No text or QR code was found in this image.";
        QTest::newRow("not an image") << QByteArray("GIF89a but not really")
                                      << "Unable to process image. The image format may be corrupted.";
        QTest::newRow("no bytes") << QByteArray() << "Unable to process image. The image format may be corrupted.";
        QTest::newRow("truncated PNG") << encoded(textPicture({"Cut short"})).left(60)
                                       << "Unable to process image. The image format may be corrupted.";
        QTest::newRow("header over the pixel limit") << QByteArray("P5\n8000 7500\n255\n")
                                                     << "Unable to process image. The image format may be corrupted.";
    }
    void failures()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, description);
        std::optional<OCROutcome> outcome;
        QObject context;
        OCRService::extractText(bytes, Level::fast, &context, [&](const OCROutcome &o) { outcome = o; });
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), qbtest::kTryMs);
        QVERIFY(!outcome->succeeded());
        QCOMPARE(outcome->error().errorDescription(), description);
    }

    void imageOverThePixelLimitIsRefused()
    {
        QImage huge(10000, 5001, QImage::Format_Grayscale8);
        huge.fill(255);
        const OCROutcome outcome = OCRService::recognize(huge, Level::fast);
        QVERIFY(!outcome.succeeded());
        QCOMPARE(outcome.error().kind, OCRError::Kind::invalidImage);
    }

    void transparentTextIsReadOnWhite()
    {
        QImage image(520, 110, QImage::Format_ARGB32);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        QFont font(QStringLiteral("DejaVu Sans"));
        font.setPixelSize(30);
        painter.setFont(font);
        painter.setPen(Qt::black);
        painter.drawText(image.rect(), Qt::AlignCenter, QStringLiteral("Copied from a slide"));
        painter.end();
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY(outcome.succeeded());
        QCOMPARE(outcome.result().text, QStringLiteral("Copied from a slide"));
    }

    void resultComesBackOnTheMainThread()
    {
        std::optional<OCROutcome> outcome;
        QThread *deliveredOn = nullptr;
        QObject context;
        OCRService::extractText(encoded(textPicture({"Hello world"}), "JPEG"), Level::fast, &context,
                                [&](const OCROutcome &o) {
                                    outcome = o;
                                    deliveredOn = QThread::currentThread();
                                });
        QVERIFY(!outcome);
        QTRY_VERIFY_WITH_TIMEOUT(outcome.has_value(), qbtest::kTryMs);
        QCOMPARE(deliveredOn, QThread::currentThread());
        QVERIFY(outcome->succeeded());
        QCOMPARE(outcome->result().text, QStringLiteral("Hello world"));
    }

    void destroyedContextGetsNoResult()
    {
        bool called = false;
        auto *context = new QObject;
        OCRService::extractText(textPicture({"Never delivered"}), Level::fast, context,
                                [&](const OCROutcome &) { called = true; });
        delete context;
        // A later recognition finishes after the first one: the queue is drained.
        bool later = false;
        QObject other;
        OCRService::extractText(QImage(), Level::fast, &other, [&](const OCROutcome &) { later = true; });
        QTRY_VERIFY_WITH_TIMEOUT(later, qbtest::kTryMs);
        QVERIFY(!called);
    }

    // Words come with boxes inside their line's box, in reading order.
    void wordsHaveBoxesInTheirLine()
    {
        const QImage image = textPicture({"Meeting moved to Friday", "Bring the blue folder"});
        const OCROutcome outcome = OCRService::recognize(image, Level::fast);
        QVERIFY(outcome.succeeded());
        for (const OCRLine &line : outcome.result().lines) {
            QStringList texts;
            double previousX = -1;
            for (const OCRWord &word : line.words) {
                texts << word.text;
                QVERIFY(word.x >= line.x - 1e-9 && word.x + word.width <= line.x + line.width + 1e-9);
                QVERIFY(word.y >= line.y - 1e-9 && word.y + word.height <= line.y + line.height + 1e-9);
                QVERIFY(word.x > previousX);
                previousX = word.x;
            }
            QCOMPARE(texts.join(u' '), line.text);
        }
    }

    // The analysis reads a code and, unlike recognize(), the text beside it;
    // the code's box stands where it was drawn.
    void analysisReadsCodesAndTheTextBeside()
    {
        const QImage code = codeImage(ZXing::BarcodeFormat::QRCode, "WIFI:S:Home;T:WPA;P:pass;;");
        const QImage image = sideBySide({code, textPicture({"Scan to join"}, 360)});
        const OCROutcome outcome = OCRService::analyzeImage(image, Level::accurate);
        QVERIFY(outcome.succeeded());
        const OCRResult &result = outcome.result();
        QCOMPARE(result.type, OCRResult::ContentType::qrCode);
        QCOMPARE(result.text, QStringLiteral("WIFI:S:Home;T:WPA;P:pass;;"));
        QCOMPARE(result.codes.size(), 1);
        const OCRCode &found = result.codes.first();
        QCOMPARE(found.name, QStringLiteral("QR Code"));
        // Drawn at (40, 40) from the top left; boxes count from the lower left.
        const double centreX = (40 + code.width() / 2.0) / image.width();
        const double centreY = 1.0 - (40 + code.height() / 2.0) / image.height();
        QVERIFY(qAbs(found.x + found.width / 2 - centreX) < 0.02);
        QVERIFY(qAbs(found.y + found.height / 2 - centreY) < 0.03);
        QVERIFY(found.width > 0.5 * code.width() / image.width());
        QStringList lines;
        for (const OCRLine &line : result.lines)
            lines << line.text;
        QCOMPARE(lines, QStringList{QStringLiteral("Scan to join")});
        // recognize() keeps to the code.
        QVERIFY(OCRService::recognize(image, Level::fast).result().lines.isEmpty());
    }

    // A cancelled request never answers; the worker goes on to the next one.
    void cancelledAnalysisNeverAnswers()
    {
        bool cancelledCalled = false, runningCalled = false, later = false;
        QObject context;
        const OCRService::Cancellation queued;
        queued.cancel();
        OCRService::analyze(encoded(textPicture({"Never read"})), Level::accurate, &context, queued,
                            [&](const OCROutcome &) { cancelledCalled = true; });
        const OCRService::Cancellation running;
        OCRService::analyze(encoded(textPicture({"Stopped on the way", "with a second line"})), Level::accurate,
                            &context, running, [&](const OCROutcome &) { runningCalled = true; });
        running.cancel();
        OCRService::analyze(encoded(QImage()), Level::fast, &context, OCRService::Cancellation(),
                            [&](const OCROutcome &outcome) {
                                later = true;
                                QVERIFY(!outcome.succeeded());
                            });
        QTRY_VERIFY_WITH_TIMEOUT(later, 30000);
        QVERIFY(!cancelledCalled);
        QVERIFY(!runningCalled);
    }

    void colours_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("colors");
        QTest::newRow("same code with and without #") << "bg #ff8800; fg ff8800" << QStringList{"#FF8800"};
        QTest::newRow("three digits") << "#abc" << QStringList{"#ABC"};
        QTest::newRow("eight digits") << "#11223344" << QStringList{"#11223344"};
        QTest::newRow("word ending in hex letters") << "we added it" << QStringList{};
        QTest::newRow("end of a number") << "Invoice 4711" << QStringList{};
        QTest::newRow("three letters alone") << "def" << QStringList{};
        QTest::newRow("four digits alone") << "beef 4711 cafe" << QStringList{};
        QTest::newRow("three letters with #") << "#DEF" << QStringList{"#DEF"};
        QTest::newRow("three digits with #") << "Invoice #711" << QStringList{"#711"};
        QTest::newRow("six with #") << "brand #A1B2C3." << QStringList{"#A1B2C3"};
        QTest::newRow("six without #") << "brand a1b2c3" << QStringList{"#A1B2C3"};
        QTest::newRow("eight without #") << "11223344" << QStringList{"#11223344"};
        QTest::newRow("six inside a word") << "order x123456 done" << QStringList{};
        QTest::newRow("seven with #") << "#1234567" << QStringList{};
        QTest::newRow("rgb() is not a code") << "rgb(255, 0, 0)" << QStringList{};
        QTest::newRow("mixed line") << "Invoice 4711 def #abc fff ABCDEF" << QStringList{"#ABC", "#ABCDEF"};
        QTest::newRow("order of first appearance") << "#000 #FFF #000" << QStringList{"#000", "#FFF"};
        QTest::newRow("none") << "nothing to see here" << QStringList{};
    }
    void colours()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, colors);
        QCOMPARE(OCRService::extractColors(text), colors);
    }

    void addresses_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("urls");
        QTest::newRow("scheme, full stop after") << "Go to https://example.com/a?b=1." << QStringList{"https://example.com/a?b=1"};
        QTest::newRow("bare names in brackets and lists")
            << "(see www.example.org) or docs.example.com, then shop.example.net/x!"
            << QStringList{"www.example.org", "docs.example.com", "shop.example.net/x"};
        QTest::newRow("bracket belongs to the address")
            << "https://en.wikipedia.org/wiki/Tea_(drink)" << QStringList{"https://en.wikipedia.org/wiki/Tea_(drink)"};
        QTest::newRow("duplicates kept") << "a.com a.com" << QStringList{"a.com", "a.com"};
        QTest::newRow("file names and mail are not addresses") << "readme.md notes.txt me@example.com"
                                                               << QStringList{};
        QTest::newRow("other schemes") << "ftp://example.com/file" << QStringList{};
    }
    void addresses()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, urls);
        QCOMPARE(urlTexts(OCRService::extractURLs(text)), urls);
    }

    void codeLanguage_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("language");  // empty: none
        QTest::newRow("19 characters") << "  const x=async()=>1;\n" << "";
        QTest::newRow("20 characters") << "const x=async()=>12;" << "JavaScript";
        QTest::newRow("JavaScript, not TypeScript")
            << "const add = (a, b) => a + b;\nconsole.log(add(1, 2));" << "JavaScript";
        QTest::newRow("TypeScript") << "interface User { name: string; age: number }\nconst u: User = load();"
                                    << "TypeScript";
        QTest::newRow("Python") << "def greet(self):\n    print(\"hi\")\n    return None" << "Python";
        QTest::newRow("C") << "#include <stdio.h>\nint main(void) { printf(\"x\"); }" << "C";
        QTest::newRow("best score of two") << "The function will return soon enough." << "";
    }
    void codeLanguage()
    {
        QFETCH(QString, text);
        QFETCH(QString, language);
        QCOMPARE(OCRService::detectCodeLanguage(text).value_or(QString()), language);
    }

    void barcodeNames_data()
    {
        QTest::addColumn<int>("format");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("name");
        QTest::newRow("Aztec") << int(ZXing::BarcodeFormat::Aztec) << "" << "Aztec Code";
        QTest::newRow("Data Matrix") << int(ZXing::BarcodeFormat::DataMatrix) << "" << "Data Matrix";
        QTest::newRow("EAN-8") << int(ZXing::BarcodeFormat::EAN8) << "" << "EAN-8";
        QTest::newRow("PDF417") << int(ZXing::BarcodeFormat::PDF417) << "" << "PDF417";
        QTest::newRow("UPC-E") << int(ZXing::BarcodeFormat::UPCE) << "" << "UPC-E";
        QTest::newRow("ITF of 14 digits") << int(ZXing::BarcodeFormat::ITF) << "15400141288763" << "ITF14";
        QTest::newRow("shorter ITF") << int(ZXing::BarcodeFormat::ITF) << "123456" << "I2of5";
        QTest::newRow("unnamed symbology") << int(ZXing::BarcodeFormat::Codabar) << "" << "Barcode";
        QTest::newRow("none") << -1 << "" << "Barcode";
    }
    void barcodeNames()
    {
        QFETCH(int, format);
        QFETCH(QString, payload);
        QFETCH(QString, name);
        const std::optional<int> f = format < 0 ? std::nullopt : std::optional<int>(format);
        QCOMPARE(OCRService::barcodeTypeName(f, payload), name);
    }

    void storedLines()
    {
        const QList<OCRLine> lines{{"Total: \"42\"", 0.95f, 0.125, 0.5, 0.25, 0.0625}, {"ünïcode", 1.0f, 0, 0, 1, 1}};
        const QByteArray json = OCRLine::encodeList(lines);
        QCOMPARE(json, QByteArray("[{\"text\":\"Total: \\\"42\\\"\",\"confidence\":0.95,\"x\":0.125,\"y\":0.5,"
                                  "\"width\":0.25,\"height\":0.0625},{\"text\":\"ünïcode\",\"confidence\":1,"
                                  "\"x\":0,\"y\":0,\"width\":1,\"height\":1}]"));
        QCOMPARE(OCRLine::decodeList(json), std::optional<QList<OCRLine>>(lines));
        QCOMPARE(OCRLine::encodeList({}), QByteArray("[]"));
    }

    void storedLinesReadStrictly_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("count");  // -1: unreadable
        QTest::newRow("extra keys ignored")
            << QByteArray(R"([{"height":1,"width":1,"y":0,"x":0,"confidence":0.5,"text":"a","extra":true}])") << 1;
        QTest::newRow("empty array") << QByteArray("[]") << 0;
        QTest::newRow("missing key") << QByteArray(R"([{"text":"a","confidence":1,"x":0,"y":0,"width":1}])") << -1;
        QTest::newRow("number as text")
            << QByteArray(R"([{"text":"a","confidence":"1","x":0,"y":0,"width":1,"height":1}])") << -1;
        QTest::newRow("one bad element fails all")
            << QByteArray(R"([{"text":"a","confidence":1,"x":0,"y":0,"width":1,"height":1},{"text":2}])") << -1;
        QTest::newRow("not an array") << QByteArray(R"({"text":"a"})") << -1;
        QTest::newRow("not JSON") << QByteArray("[{") << -1;
    }
    void storedLinesReadStrictly()
    {
        QFETCH(QByteArray, json);
        QFETCH(int, count);
        const auto lines = OCRLine::decodeList(json);
        QCOMPARE(lines ? int(lines->size()) : -1, count);
    }

    // Every language the Privacy page offers reads its own writing once
    // chosen: as copies are read (fast) at two sizes, and small screen text
    // at the accurate level.
    void readsEachOfferedLanguage_data()
    {
        QTest::addColumn<QString>("language");
        QTest::addColumn<QString>("family");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<bool>("byCharacter");
        QTest::addColumn<Level>("level");
        QTest::addColumn<int>("pixelSize");
        const QString latin = QStringLiteral("DejaVu Sans");
        const QString cjk = QStringLiteral("WenQuanYi Micro Hei");
        struct Sample {
            const char *name, *language;
            QString family;
            QStringList lines;
            bool byCharacter;
        };
        const QList<Sample> samples{
            {"English", "en-US", latin, {"Quarterly results are ready", "Send them to finance"}, false},
            {"Spanish", "es-ES", latin, {"¿Dónde está la reunión?", "Mañana en la oficina pequeña"}, false},
            {"French", "fr-FR", latin, {"Où êtes-vous allé à Noël?", "Le déjeuner était très réussi"}, false},
            {"German", "de-DE", latin, {"Größere Übungen für Bücher", "Die Straße ist völlig gesperrt"}, false},
            {"Chinese", "zh-Hans", cjk, {"季度报告已经准备好了", "请发送给财务部门"}, true},
            {"Japanese", "ja-JP", cjk, {"四半期の報告書ができました", "明日の会議は中止です"}, true},
        };
        for (const Sample &sample : samples) {
            for (int size : {20, 36})
                QTest::addRow("%s, %d px", sample.name, size) << QString::fromLatin1(sample.language) << sample.family
                                                              << sample.lines << sample.byCharacter << Level::fast << size;
            QTest::addRow("%s, 14 px, accurate", sample.name) << QString::fromLatin1(sample.language) << sample.family
                                                              << sample.lines << sample.byCharacter << Level::accurate << 14;
        }
    }
    void readsEachOfferedLanguage()
    {
        QFETCH(QString, language);
        QFETCH(QString, family);
        QFETCH(QStringList, lines);
        QFETCH(bool, byCharacter);
        QFETCH(Level, level);
        QFETCH(int, pixelSize);
        QVERIFY2(OCRService::isLanguageInstalled(language), qPrintable(language));
        QVERIFY2(textpictures::fontAvailable(family), qPrintable(family));
        OCRService::setLanguage(language);
        const auto back = qScopeGuard([] { OCRService::setLanguage(QStringLiteral("auto")); });
        const QImage picture = textpictures::draw(lines, textpictures::font(family, pixelSize), Qt::black, Qt::white);
        const OCROutcome outcome = OCRService::recognize(picture, level);
        QVERIFY2(outcome.succeeded(), qPrintable(language));
        const QString read = outcome.result().text;
        double accuracy = 0;
        if (byCharacter) {
            // Ideographs come back with or without spaces between them.
            QString found = read;
            found.remove(QRegularExpression(QStringLiteral("\\s")));
            const QString expected = lines.join(QString());
            int matched = 0;
            for (const QChar c : expected) {
                const qsizetype at = found.indexOf(c);
                if (at >= 0) {
                    ++matched;
                    found.remove(at, 1);
                }
            }
            accuracy = double(matched) / double(expected.size());
        } else {
            accuracy = textpictures::wordAccuracy(lines, read);
        }
        QVERIFY2(accuracy >= 0.8, qPrintable(QStringLiteral("%1 read %2 (%3)").arg(language, read).arg(accuracy)));
    }

    // The engine's languages for each setting; a language without data reads
    // as the automatic choice and is not offered as installed.
    void languagesFollowTheInstalledData()
    {
        QCOMPARE(OCRService::engineLanguages(QStringLiteral("en-US")), QStringLiteral("eng"));
        QCOMPARE(OCRService::engineLanguages(QStringLiteral("es-ES")), QStringLiteral("spa+eng"));
        QCOMPARE(OCRService::engineLanguages(QStringLiteral("zh-Hans")), QStringLiteral("chi_sim+eng"));
        QCOMPARE(OCRService::engineLanguages(QStringLiteral("ja-JP")), QStringLiteral("jpn+eng"));
        QVERIFY(OCRService::engineLanguages(QStringLiteral("auto")).startsWith(QStringLiteral("eng")));

        QTemporaryDir data;
        QVERIFY(QFile::link(QStringLiteral(QB_TESSDATA_DIR "/eng.traineddata"), data.filePath("eng.traineddata")));
        const QByteArray before = qgetenv("TESSDATA_PREFIX");
        qputenv("TESSDATA_PREFIX", data.path().toLocal8Bit());
        const auto restore = qScopeGuard([before] {
            if (before.isEmpty())
                qunsetenv("TESSDATA_PREFIX");
            else
                qputenv("TESSDATA_PREFIX", before);
        });
        QVERIFY(OCRService::isLanguageInstalled(QStringLiteral("auto")));
        QVERIFY(OCRService::isLanguageInstalled(QStringLiteral("en-US")));
        QVERIFY(!OCRService::isLanguageInstalled(QStringLiteral("ja-JP")));
        QCOMPARE(OCRService::engineLanguages(QStringLiteral("ja-JP")), OCRService::engineLanguages(QStringLiteral("auto")));
        QVERIFY(!OCRService::engineLanguages(QStringLiteral("auto")).contains(QStringLiteral("jpn")));
    }

    void errorDescriptions()
    {
        QCOMPARE((OCRError{OCRError::Kind::recognitionFailed, "no data"}).errorDescription(),
                 QStringLiteral("Recognition failed: no data"));
        QCOMPARE((OCRError{OCRError::Kind::invalidImage, {}}).errorDescription(),
                 QStringLiteral("Unable to process image. The image format may be corrupted."));
    }
};

QB_TEST(TestOCRService)
#include "tst_ocrservice.moc"
