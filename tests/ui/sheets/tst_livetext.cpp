#include "DemoImageText.h"
#include "Fakes.h"
#include "LiveTextViewModel.h"
#include "OCRService.h"
#include "SheetsTestSupport.h"
#include "TestSupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

using namespace sheetstest;

namespace {

struct Overlay {
    FakePasteboard pasteboard;
    FakeUrlOpener urls;
    ScopedService<Pasteboard> pb{&pasteboard};
    ScopedService<UrlOpener> uo{&urls};
    LiveTextViewModel model;
    QAbstractItemModelTester wordsTester{model.words(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester linesTester{model.lines(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester codesTester{model.codes(), QAbstractItemModelTester::FailureReportingMode::QtTest};
    QAbstractItemModelTester detectedTester{model.detected(), QAbstractItemModelTester::FailureReportingMode::QtTest};

    // The sample's analysis, made from its known places.
    void showSample()
    {
        model.setImage(png(DemoImageText::sample().image), QStringLiteral("sample"));
        model.applyOutcome(DemoImageText::analysis());
    }
    int word(const QString &text) const
    {
        const auto &words = const_cast<LiveTextViewModel &>(model).words()->words();
        for (int i = 0; i < words.size(); ++i)
            if (words[i].text == text)
                return i;
        return -1;
    }
    QPointF centre(int index) const { return const_cast<LiveTextViewModel &>(model).words()->words()[index].box.center(); }
};

} // namespace

class TestLiveTextViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The fixture recognised for real: every word the overlay places sits
    // on a known word of the picture, and the code's box on the QR code.
    void boxesSitOnTheWords()
    {
        const DemoImageText::TextSample sample = DemoImageText::sample();
        Overlay overlay;
        overlay.model.setActive(true);
        overlay.model.setImage(png(sample.image), QStringLiteral("fixture"));
        QVERIFY(overlay.model.analyzing());
        QTRY_VERIFY_WITH_TIMEOUT(overlay.model.hasAnalysis(), 90000);
        QVERIFY(!overlay.model.analyzing());

        const double w = sample.image.width(), h = sample.image.height();
        const auto &words = overlay.model.words()->words();
        int matched = 0;
        for (const DemoImageText::TextSample::Word &known : sample.words) {
            const QPointF expected(known.box.center().x() / w, known.box.center().y() / h);
            const auto found = std::find_if(words.cbegin(), words.cend(), [&](const LiveTextWordModel::Word &word) {
                return word.text == known.text;
            });
            if (found == words.cend())
                continue;  // a word read differently is not placed at all
            ++matched;
            const QPointF at = found->box.center();
            QVERIFY2(qAbs(at.x() - expected.x()) < 0.02 && qAbs(at.y() - expected.y()) < 0.03,
                     qPrintable(QStringLiteral("%1 at %2,%3, expected %4,%5")
                                    .arg(known.text).arg(at.x()).arg(at.y()).arg(expected.x()).arg(expected.y())));
        }
        QVERIFY2(matched >= sample.words.size() - 2, qPrintable(QString::number(matched)));

        QCOMPARE(overlay.model.codes()->rowCount(), 1);
        const LiveTextBoxModel::Box &code = overlay.model.codes()->boxes().first();
        QCOMPARE(code.text, sample.codePayload);
        QCOMPARE(code.name, QStringLiteral("QR Code"));
        QVERIFY(code.openable);
        const QPointF codeCentre(sample.codeBox.center().x() / w, sample.codeBox.center().y() / h);
        QVERIFY(qAbs(code.box.center().x() - codeCentre.x()) < 0.02);
        QVERIFY(qAbs(code.box.center().y() - codeCentre.y()) < 0.03);
        // Nothing the recogniser made of the code's modules is taken for text.
        for (const LiveTextWordModel::Word &word : words)
            QVERIFY2(!code.box.contains(word.box.center()), qPrintable(word.text));
    }

    void samePictureStartsNoNewAnalysis()
    {
        Overlay overlay;
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("a"));
        QCOMPARE(overlay.model.analysesStarted(), 0);  // waits until shown
        overlay.model.setActive(true);
        QCOMPARE(overlay.model.analysesStarted(), 1);
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("a"));
        overlay.model.setActive(false);
        overlay.model.setActive(true);
        QCOMPARE(overlay.model.analysesStarted(), 1);
    }

    // A new picture while the last one is analysed: the old result never
    // reaches the overlay, nor do its boxes stay over the new picture.
    void newPictureDropsTheOldAnalysis()
    {
        Overlay overlay;
        overlay.showSample();
        QVERIFY(overlay.model.words()->rowCount() > 0);
        overlay.model.selectAll();
        QSignalSpy selection(&overlay.model, &LiveTextViewModel::selectionChanged);
        overlay.model.setActive(true);
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("b"));
        QCOMPARE(overlay.model.words()->rowCount(), 0);
        QVERIFY(!overlay.model.hasAnalysis());
        QVERIFY(!overlay.model.hasSelection());
        QCOMPARE(selection.count(), 1);
        overlay.model.setImage({}, QStringLiteral("none"));  // no picture at all
        QVERIFY(!overlay.model.analyzing());
        // Recognitions run one at a time: one asked for now answers once the
        // dropped analysis has ended, after anything that one handed back.
        bool probed = false;
        QObject context;
        QImage blank(8, 8, QImage::Format_RGB32);
        blank.fill(Qt::white);
        OCRService::extractText(blank, OCRService::RecognitionLevel::fast, &context,
                                [&](const OCROutcome &) { probed = true; });
        QVERIFY(QTest::qWaitFor([&] { return probed; }, 120000));
        QVERIFY(!overlay.model.hasAnalysis());
        QCOMPARE(overlay.model.words()->rowCount(), 0);
    }

    void failedAnalysisLeavesThePlainPicture()
    {
        Overlay overlay;
        overlay.model.setActive(true);
        overlay.model.setImage(QByteArray("no picture"), QStringLiteral("bad"));
        QTRY_VERIFY_WITH_TIMEOUT(overlay.model.hasAnalysis(), 30000);
        QCOMPARE(overlay.model.words()->rowCount(), 0);
        QCOMPARE(overlay.model.codes()->rowCount(), 0);
    }

    void wordsUnderThePointer()
    {
        Overlay overlay;
        overlay.showSample();
        const int pay = overlay.word(QStringLiteral("Pay")), before = overlay.word(QStringLiteral("before"));
        QVERIFY(pay >= 0 && before == pay + 1);
        const QPointF onPay = overlay.centre(pay);
        QCOMPARE(overlay.model.wordAt(onPay.x(), onPay.y()), pay);
        // Between two words of a line: the nearer one, inside the line's box.
        const QPointF gap((overlay.model.words()->words()[pay].box.right()
                           + overlay.model.words()->words()[before].box.left()) / 2 - 0.001,
                          onPay.y());
        QCOMPARE(overlay.model.wordAt(gap.x(), gap.y()), pay);
        // Far off any text: nothing, or with `nearest` the closest word.
        QCOMPARE(overlay.model.wordAt(0.5, 0.98), -1);
        QVERIFY(overlay.model.wordAt(0.5, 0.98, true) >= 0);
        QCOMPARE(overlay.model.wordAt(0.01, onPay.y(), true), pay);
        // The code, and beside it nothing.
        const QPointF code = overlay.model.codes()->boxes().first().box.center();
        QCOMPARE(overlay.model.codeAt(code.x(), code.y()), 0);
        QCOMPARE(overlay.model.codeAt(onPay.x(), onPay.y()), -1);
    }

    void selectionAndCopy()
    {
        Overlay overlay;
        overlay.showSample();
        QSignalSpy selection(&overlay.model, &LiveTextViewModel::selectionChanged);
        const int ready = overlay.word(QStringLiteral("ready")), friday = overlay.word(QStringLiteral("Friday"));
        overlay.model.select(friday, ready);  // dragged backwards
        QCOMPARE(overlay.model.selectedText(), QStringLiteral("ready\nPay before Friday"));
        QCOMPARE(selection.count(), 1);
        overlay.model.select(ready, friday);  // the same range: no change
        QCOMPARE(selection.count(), 1);
        QVERIFY(overlay.model.words()->index(ready).data(LiveTextWordModel::SelectedRole).toBool());
        QVERIFY(!overlay.model.words()->index(0).data(LiveTextWordModel::SelectedRole).toBool());

        QVERIFY(overlay.model.copySelection());
        QCOMPARE(overlay.pasteboard.data(PasteboardType::string), QByteArray("ready\nPay before Friday"));

        overlay.model.selectLine(friday);
        QCOMPARE(overlay.model.selectedText(), QStringLiteral("Pay before Friday"));
        overlay.model.selectAll();
        QCOMPARE(overlay.model.selectedText(), DemoImageText::sample().lines.join(u'\n'));
        overlay.model.select(0, 999);  // out of range clears
        QVERIFY(!overlay.model.hasSelection());
        QVERIFY(!overlay.model.copySelection());
    }

    // What a screen reader reads of the picture: every word recognised, a
    // line break between lines, readable as the change is told; another
    // picture reads as nothing until its analysis arrives.
    void theTextReadsEveryWordByLine()
    {
        Overlay overlay;
        QStringList told;
        QObject::connect(&overlay.model, &LiveTextViewModel::changed, &overlay.model,
                         [&] { told << overlay.model.text(); });
        QCOMPARE(overlay.model.text(), QString());
        overlay.showSample();
        const QString all = DemoImageText::sample().lines.join(u'\n');
        QCOMPARE(overlay.model.text(), all);
        QCOMPARE(told.last(), all);
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("another"));
        QCOMPARE(overlay.model.text(), QString());
        QCOMPARE(told.last(), QString());
    }

    // A code's payload opens only when it is an http, https or mailto address.
    void codesOpenOnlyWebAndMail_data()
    {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("opens");
        QTest::newRow("https") << "https://example.com/quillbox" << true;
        QTest::newRow("mailto") << "mailto:team@example.com" << true;
        QTest::newRow("javascript") << "javascript:alert(1)" << false;
        QTest::newRow("file") << "file:///home/user/.ssh/id_rsa" << false;
        QTest::newRow("plain text") << "WIFI:S:home;T:WPA;P:secret;;" << false;
    }
    void codesOpenOnlyWebAndMail()
    {
        QFETCH(QString, payload);
        QFETCH(bool, opens);
        Overlay overlay;
        OCRResult result;
        result.type = OCRResult::ContentType::qrCode;
        result.text = payload;
        result.codes << OCRCode{payload, QStringLiteral("QR Code"), 0.1, 0.1, 0.5, 0.5};
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("code"));
        overlay.model.applyOutcome(result);
        QCOMPARE(overlay.model.codes()->index(0).data(LiveTextBoxModel::OpenableRole).toBool(), opens);
        QCOMPARE(overlay.model.openCode(0), opens);
        QCOMPARE(overlay.urls.opened.size(), opens ? 1 : 0);
        overlay.model.copyCode(0);
        QCOMPARE(overlay.pasteboard.data(PasteboardType::string), payload.toUtf8());
        QVERIFY(!overlay.model.openCode(3));
    }

    // Web addresses, e-mail addresses and phone numbers in the text are marked
    // over their words and act: a link and a mail address open with the
    // desktop, each is copied; a phone number is copied only.
    void detectedDataSitOnTheirWordsAndAct()
    {
        Overlay overlay;
        OCRResult result;
        result.text = QStringLiteral("Mail a@b.io or call +1 555 123 4567 https://127.0.0.1:8080/pay");
        OCRLine line{result.text, 0.95f, 0.05, 0.4, 0.9, 0.2, {}};
        double x = 0.05;
        for (const QString &word : result.text.split(u' ')) {
            line.words << OCRWord{word, 0.95f, x, 0.4, 0.05, 0.2};
            x += 0.07;
        }
        result.lines << line;
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("data"));
        overlay.model.applyOutcome(result);

        LiveTextBoxModel *detected = overlay.model.detected();
        QCOMPARE(detected->rowCount(), 3);
        const auto at = [&](int row, int role) { return detected->index(row).data(role); };
        QCOMPARE(at(0, LiveTextBoxModel::KindRole).toInt(), int(LiveTextBoxModel::Email));
        QCOMPARE(at(0, LiveTextBoxModel::TextRole).toString(), QStringLiteral("a@b.io"));
        QCOMPARE(at(1, LiveTextBoxModel::KindRole).toInt(), int(LiveTextBoxModel::Phone));
        QCOMPARE(at(1, LiveTextBoxModel::NameRole).toString(), QStringLiteral("Phone Number"));
        QCOMPARE(at(2, LiveTextBoxModel::KindRole).toInt(), int(LiveTextBoxModel::Link));
        // The phone number spans its four words: from "+1" to "4567".
        const QRectF plus = overlay.model.words()->words()[overlay.word(QStringLiteral("+1"))].box;
        const QRectF last = overlay.model.words()->words()[overlay.word(QStringLiteral("4567"))].box;
        QCOMPARE(at(1, LiveTextBoxModel::BoxXRole).toDouble(), plus.left());
        QCOMPARE(at(1, LiveTextBoxModel::BoxXRole).toDouble() + at(1, LiveTextBoxModel::BoxWidthRole).toDouble(),
                 last.right());
        const QPointF onNumber = overlay.centre(overlay.word(QStringLiteral("123")));
        QCOMPARE(overlay.model.detectedAt(onNumber.x(), onNumber.y()), 1);
        const QPointF onOr = overlay.centre(overlay.word(QStringLiteral("or")));
        QCOMPARE(overlay.model.detectedAt(onOr.x(), onOr.y()), -1);

        QVERIFY(overlay.model.openDetected(0));
        QVERIFY(!overlay.model.openDetected(1));
        QVERIFY(overlay.model.openDetected(2));
        QCOMPARE(overlay.urls.opened, (QList<QUrl>{QUrl(QStringLiteral("mailto:a@b.io")),
                                                   QUrl(QStringLiteral("https://127.0.0.1:8080/pay"))}));
        overlay.model.copyDetected(1);
        QCOMPARE(overlay.pasteboard.data(PasteboardType::string), QByteArray("+1 555 123 4567"));

        // A new picture takes them away.
        overlay.model.setImage(png(DemoImageText::sample().image), QStringLiteral("other"));
        QCOMPARE(detected->rowCount(), 0);
        QVERIFY(!overlay.model.openDetected(0));
    }

    // The sample's web address, mail address and phone number, in reading order.
    void theSampleMarksItsData()
    {
        Overlay overlay;
        overlay.showSample();
        QStringList marked;
        for (const LiveTextBoxModel::Box &box : overlay.model.detected()->boxes())
            marked << box.name + QStringLiteral(": ") + box.text;
        QCOMPARE(marked, (QStringList{QStringLiteral("Link: www.example.com"),
                                      QStringLiteral("Email Address: help@example.com"),
                                      QStringLiteral("Phone Number: +1 555 123 4567")}));
    }

    // A third click on a double-clicked word takes its line; "Select Line"
    // from the keyboard's menu takes the selection's line.
    void lineByTripleClickOrMenu()
    {
        Overlay overlay;
        overlay.showSample();
        const int pay = overlay.word(QStringLiteral("Pay")), friday = overlay.word(QStringLiteral("Friday"));
        QVERIFY(!overlay.model.tripleClickWord(pay));
        overlay.model.doubleClickWord(pay);
        QCOMPARE(overlay.model.selectedText(), QStringLiteral("Pay"));
        QVERIFY(!overlay.model.tripleClickWord(friday));  // another word
        overlay.model.doubleClickWord(pay);
        QVERIFY(overlay.model.tripleClickWord(pay));
        QCOMPARE(overlay.model.selectedText(), QStringLiteral("Pay before Friday"));

        overlay.model.select(friday, friday);
        overlay.model.selectLine(-1);
        QCOMPARE(overlay.model.selectedText(), QStringLiteral("Pay before Friday"));
    }
};

QB_TEST(TestLiveTextViewModel)

#include "tst_livetext.moc"
