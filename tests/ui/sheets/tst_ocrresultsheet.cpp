#include "DemoImageText.h"
#include "Fakes.h"
#include "OCRResultSheetModel.h"
#include "SheetsTestSupport.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <cmath>
#include <limits>

using namespace sheetstest;

namespace {

// An image clip that carries a stored background result.
ClipboardItemPtr storedClip(const QString &text)
{
    ClipboardItemPtr clip = imageClip(png(DemoImageText::sample().image));
    clip->setImageTextContent(text);
    return clip;
}

QStringList lineTexts(const OCRLineListModel &model)
{
    QStringList texts;
    for (int row = 0; row < model.rowCount(); ++row)
        texts << model.index(row).data(OCRLineListModel::TextRole).toString();
    return texts;
}

struct Sheet {
    FakePasteboard pasteboard;
    FakeUrlOpener urls;
    ScopedService<Pasteboard> pb{&pasteboard};
    ScopedService<UrlOpener> uo{&urls};
    OCRResultSheetModel model;
    QAbstractItemModelTester linesTester{model.lines(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester linksTester{model.links(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    explicit Sheet(const ClipboardItemPtr &clip) { model.setItem(clip); }
};

} // namespace

class TestOCRResultSheetModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void storedResultIsShownAtOnce()
    {
        qbtest::DiagnosticsCapture diagnostics;
        ClipboardItemPtr clip = storedClip(QStringLiteral("https://example.com/quillbox"));
        clip->setOcrConfidence(0.95f);
        clip->setOcrDetectedColors(QStringList{QStringLiteral("#3D78FF")});
        clip->setOcrDetectedURLs(QStringList{QStringLiteral("https://example.com/quillbox"), QStringLiteral("http://[::1")});
        clip->setOcrCodeLanguage(QStringLiteral("Python"));
        clip->setOcrLinesData(OCRLine::encodeList({{QStringLiteral("one"), 0.8f, 0, 0, 1, 0.5, {}},
                                                   {QStringLiteral("two"), 0.81f, 0, 0.5, 1, 0.5, {}}}));
        Sheet sheet(clip);
        QSignalSpy focus(&sheet.model, &OCRResultSheetModel::focusTextRequested);
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Processing);
        sheet.model.start();

        // A stored result always reads as text, even a code's payload.
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Result);
        QCOMPARE(sheet.model.title(), QStringLiteral("Extracted Text"));
        QCOMPARE(sheet.model.symbol(), QStringLiteral("text.viewfinder"));
        QCOMPARE(sheet.model.calloutText(), QStringLiteral("The extracted text can be edited before copying or saving"));
        QCOMPARE(sheet.model.extractedText(), QStringLiteral("https://example.com/quillbox"));
        QCOMPARE(sheet.model.subtitle(), QStringLiteral("28 characters"));
        QCOMPARE(sheet.model.confidenceText(), QStringLiteral("95%"));
        QCOMPARE(sheet.model.detectedColors(), QStringList{QStringLiteral("#3D78FF")});
        QCOMPARE(sheet.model.links()->rowCount(), 1);  // the unparsable address is left out
        QCOMPARE(sheet.model.codeLanguage(), QStringLiteral("Python"));
        QCOMPARE(lineTexts(*sheet.model.lines()), (QStringList{QStringLiteral("one"), QStringLiteral("two")}));
        QCOMPARE(focus.count(), 1);
        QCOMPARE(diagnostics.lines().count(QStringLiteral("✅ Using pre-extracted OCR text from background processing")), 1);
    }

    void storedFieldsReadLeniently()
    {
        ClipboardItemPtr clip = storedClip(QStringLiteral("text"));
        clip->setOcrCodeLanguage(QStringLiteral("Klingon"));
        clip->setOcrLinesData(QByteArray("[{\"text\": 3}]"));
        Sheet sheet(clip);
        sheet.model.start();
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Result);
        QCOMPARE(sheet.model.confidenceText(), QStringLiteral("0%"));
        QCOMPARE(sheet.model.confidenceLevel(), OCRResultSheetModel::Low);
        QCOMPARE(sheet.model.codeLanguage(), QString());
        QCOMPARE(sheet.model.lines()->rowCount(), 0);
        QCOMPARE(sheet.model.links()->rowCount(), 0);
    }

    void confidenceDisplay_data()
    {
        QTest::addColumn<float>("confidence");
        QTest::addColumn<QString>("text");
        QTest::addColumn<OCRResultSheetModel::ConfidenceLevel>("level");
        QTest::newRow("0.956") << 0.956f << "95%" << OCRResultSheetModel::High;
        QTest::newRow("0.95") << 0.95f << "95%" << OCRResultSheetModel::High;
        QTest::newRow("0.9 exactly") << 0.9f << "90%" << OCRResultSheetModel::Medium;
        QTest::newRow("0.75") << 0.75f << "75%" << OCRResultSheetModel::Medium;
        QTest::newRow("0.7 exactly") << 0.7f << "70%" << OCRResultSheetModel::Low;
        QTest::newRow("not a number") << std::numeric_limits<float>::quiet_NaN() << "0%" << OCRResultSheetModel::Low;
        QTest::newRow("infinite") << std::numeric_limits<float>::infinity() << "0%" << OCRResultSheetModel::Low;
    }
    void confidenceDisplay()
    {
        QFETCH(float, confidence);
        QFETCH(QString, text);
        QFETCH(OCRResultSheetModel::ConfidenceLevel, level);
        ClipboardItemPtr clip = storedClip(QStringLiteral("x"));
        clip->setOcrConfidence(confidence);
        Sheet sheet(clip);
        sheet.model.start();
        QCOMPARE(sheet.model.confidenceText(), text);
        QCOMPARE(sheet.model.confidenceLevel(), level);
    }

    void lineBadges()
    {
        ClipboardItemPtr clip = storedClip(QStringLiteral("x"));
        clip->setOcrLinesData(OCRLine::encodeList({{QStringLiteral("a"), 0.8f, 0, 0, 1, 1, {}},
                                                   {QStringLiteral("b"), 0.81f, 0, 0, 1, 1, {}}}));
        Sheet sheet(clip);
        sheet.model.start();
        const OCRLineListModel &lines = *sheet.model.lines();
        QCOMPARE(lines.index(0).data(OCRLineListModel::NumberRole).toInt(), 1);
        QCOMPARE(lines.index(1).data(OCRLineListModel::NumberRole).toInt(), 2);
        QCOMPARE(lines.index(0).data(OCRLineListModel::HighConfidenceRole).toBool(), false);
        QCOMPARE(lines.index(1).data(OCRLineListModel::HighConfidenceRole).toBool(), true);
        QCOMPARE(lines.index(1).data(OCRLineListModel::BadgeTextRole).toString(), QStringLiteral("81%"));
    }

    void noImageGivesAnErrorAndRetryAgain_data()
    {
        QTest::addColumn<ClipboardItemPtr>("clip");
        QTest::newRow("text clip") << sheetstest::textClip(QStringLiteral("hello"));
        QTest::newRow("bytes that are no image") << imageClip(QByteArray("not a picture at all"));
        QTest::newRow("no bytes") << imageClip(QByteArray());
        QTest::newRow("no clip") << ClipboardItemPtr();
    }
    void noImageGivesAnErrorAndRetryAgain()
    {
        QFETCH(ClipboardItemPtr, clip);
        Sheet sheet(clip);
        sheet.model.start();
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Error);
        QCOMPARE(sheet.model.errorMessage(), QStringLiteral("Unable to load image"));
        QCOMPARE(sheet.model.title(), QStringLiteral("Extracted Text"));
        QCOMPARE(sheet.model.subtitle(), QStringLiteral("0 characters"));
        QVERIFY(!sheet.model.canSubmit());
        sheet.model.retry();
        QCOMPARE(sheet.model.errorMessage(), QStringLiteral("Unable to load image"));
    }

    void blankPictureReportsNothingFound()
    {
        QImage blank(200, 120, QImage::Format_RGB32);
        blank.fill(Qt::white);
        Sheet sheet(imageClip(png(blank)));
        sheet.model.start();
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Processing);
        QCOMPARE(sheet.model.subtitle(), QStringLiteral("Reading image…"));
        QTRY_COMPARE_WITH_TIMEOUT(sheet.model.state(), OCRResultSheetModel::Error, 60000);
        QCOMPARE(sheet.model.errorMessage(), QStringLiteral("No text or QR code was found in this image."));
    }

    // The fixture: a QR code beside lines of text. The code leads the sheet;
    // the text around it is listed line by line.
    void fixtureListsTheCodeAndTheText()
    {
        const DemoImageText::TextSample sample = DemoImageText::sample();
        ClipboardItemPtr clip = sampleClip();
        clip->setImageTextContent(QString());  // an empty stored text counts as none
        Sheet sheet(clip);
        QSignalSpy focus(&sheet.model, &OCRResultSheetModel::focusTextRequested);
        sheet.model.start();
        QTRY_COMPARE_WITH_TIMEOUT(sheet.model.state(), OCRResultSheetModel::Result, 90000);
        QCOMPARE(sheet.model.contentType(), OCRResultSheetModel::QrCode);
        QCOMPARE(sheet.model.title(), QStringLiteral("QR Code"));
        QCOMPARE(sheet.model.symbol(), QStringLiteral("qrcode"));
        QCOMPARE(sheet.model.calloutText(),
                 QStringLiteral("QR code detected and decoded. You can edit before copying or saving"));
        QCOMPARE(sheet.model.extractedText(), sample.codePayload);
        QCOMPARE(sheet.model.confidenceText(), QStringLiteral("100%"));
        QCOMPARE(sheet.model.links()->rowCount(), 1);
        QCOMPARE(focus.count(), 1);
        const QStringList lines = lineTexts(*sheet.model.lines());
        for (const QString &expected : sample.lines.mid(0, 2))
            QVERIFY2(lines.contains(expected), qPrintable(lines.join(u'|')));
    }

    void copyAndSaveHandOnTheEditedText_data()
    {
        QTest::addColumn<QString>("edited");
        QTest::addColumn<bool>("enabled");
        QTest::newRow("edited") << "edited text" << true;
        QTest::newRow("blanks only") << " \n " << true;
        QTest::newRow("empty") << "" << false;
    }
    void copyAndSaveHandOnTheEditedText()
    {
        QFETCH(QString, edited);
        QFETCH(bool, enabled);
        Sheet sheet(storedClip(QStringLiteral("recognised")));
        sheet.model.start();
        sheet.model.setExtractedText(edited);
        QCOMPARE(sheet.model.canSubmit(), enabled);
        QSignalSpy copied(&sheet.model, &OCRResultSheetModel::copyRequested);
        QSignalSpy saved(&sheet.model, &OCRResultSheetModel::saveRequested);
        QSignalSpy closed(&sheet.model, &OCRResultSheetModel::closeRequested);
        sheet.model.copy();
        sheet.model.saveAsNewItem();
        if (!enabled) {
            QCOMPARE(copied.count() + saved.count() + closed.count(), 0);
            sheet.model.cancel();  // Escape still closes
            QCOMPARE(closed.count(), 1);
            return;
        }
        QCOMPARE(copied.value(0).value(0).toString(), edited);
        QCOMPARE(saved.value(0).value(0).toString(), edited);
        QCOMPARE(closed.count(), 2);
    }

    // Only http, https and mailto addresses open; the sheet stays open.
    void linksOpenOnlyForWebAndMail_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.com/a" << true;
        QTest::newRow("http") << "http://example.com" << true;
        QTest::newRow("mailto") << "mailto:someone@example.com" << true;
        QTest::newRow("file") << "file:///etc/passwd" << false;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("custom handler") << "steam://run/10" << false;
        QTest::newRow("http without host") << "http:relative" << false;
    }
    void linksOpenOnlyForWebAndMail()
    {
        QFETCH(QString, address);
        QFETCH(bool, opens);
        ClipboardItemPtr clip = storedClip(address);
        clip->setOcrDetectedURLs(QStringList{address});
        Sheet sheet(clip);
        sheet.model.start();
        QCOMPARE(sheet.model.links()->rowCount(), 1);
        QCOMPARE(sheet.model.links()->index(0).data(OCRLinkListModel::OpenableRole).toBool(), opens);
        QSignalSpy closed(&sheet.model, &OCRResultSheetModel::closeRequested);
        QCOMPARE(sheet.model.openLink(0), opens);
        QCOMPARE(sheet.urls.opened.size(), opens ? 1 : 0);
        QVERIFY(!sheet.model.openLink(1));
        QCOMPARE(closed.count(), 0);
    }

    void colourChipReplacesTheClipboard()
    {
        Sheet sheet(storedClip(QStringLiteral("#3D78FF")));
        sheet.model.start();
        sheet.pasteboard.setText(QStringLiteral("before"));
        QSignalSpy closed(&sheet.model, &OCRResultSheetModel::closeRequested);
        sheet.model.copyColor(QStringLiteral("#3D78FF"));
        QCOMPARE(sheet.pasteboard.data(PasteboardType::string), QByteArray("#3D78FF"));
        QCOMPARE(closed.count(), 0);
    }

    // Closing the sheet ends its recognition: the result never arrives.
    void closingCancelsTheRecognition()
    {
        Sheet sheet(sampleClip());
        QSignalSpy focus(&sheet.model, &OCRResultSheetModel::focusTextRequested);
        sheet.model.start();
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Processing);
        sheet.model.cancel();
        // A later recognition is served, so the cancelled one has ended.
        OCRResultSheetModel other;
        QImage blank(100, 60, QImage::Format_RGB32);
        blank.fill(Qt::white);
        other.setItem(imageClip(png(blank)));
        other.start();
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), OCRResultSheetModel::Error, 90000);
        QCoreApplication::processEvents();
        QCOMPARE(sheet.model.state(), OCRResultSheetModel::Processing);
        QCOMPARE(focus.count(), 0);
    }

    void destroyedSheetGetsNoResult()
    {
        auto model = std::make_unique<OCRResultSheetModel>();
        model->setItem(sampleClip());
        model->start();
        model.reset();
        // A later recognition is served, so the first one has ended and its
        // answer, had it been sent to the destroyed model, would have crashed.
        OCRResultSheetModel other;
        other.setItem(sampleClip());
        other.start();
        QTRY_COMPARE_WITH_TIMEOUT(other.state(), OCRResultSheetModel::Result, 90000);
        QCoreApplication::processEvents();
    }
};

QB_TEST(TestOCRResultSheetModel)

#include "tst_ocrresultsheet.moc"
