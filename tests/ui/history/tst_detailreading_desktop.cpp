#include "Atspi.h"
#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "TextPictures.h"

#include "DetailPreviewModel.h"
#include "DetailStates.h"
#include "DetailViewModel.h"
#include "HistoryPanes.h"
#include "LiveTextViewModel.h"

#include <QQuickItem>

// What a screen reader reads of the detail pane's content over the
// accessibility bus, beside what it draws: a code clip's code, an image
// clip's extracted text (under its heading, with its confidence) and the
// text its Live Text found in the picture, each as text where it is drawn.
class TestDetailReadingDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    const QString code = QStringLiteral(
        "import sys\n"
        "\n"
        "def greet(name):\n"
        "    \"\"\"Say hello.\"\"\"\n"
        "    return f\"Hello, {name}!\"\n"
        "\n"
        "if __name__ == \"__main__\":\n"
        "    for arg in sys.argv[1:]:\n"
        "        print(greet(arg))");

    // Where an item of the window lies on the screen.
    QRect onScreen(QQuickItem *item) const
    {
        const QRectF scene = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
        return QRect(panel()->mapToGlobal(scene.topLeft().toPoint()), scene.size().toSize());
    }
    // The shown nodes of the history window, as the bus reads them.
    QList<atspi::Node> shownNodes() const
    {
        QString error;
        const std::optional<QList<atspi::Node>> all = atspi::tree({}, QCoreApplication::applicationPid(), &error);
        if (!all)
            qWarning("%s", qPrintable(error));
        QList<atspi::Node> shownOnes;
        for (const atspi::Node &node : atspi::windowAt(all.value_or(QList<atspi::Node>()), panel()->geometry()))
            if (node.has(QStringLiteral("showing")))
                shownOnes << node;
        return shownOnes;
    }
    // Waits for a shown node whose text reads `text`, read where `item` is
    // drawn; a message naming what was read instead, empty once found.
    QString readAsText(const QString &text, QQuickItem *item)
    {
        QStringList read;
        const bool found = desktop::waitUntil(
            [&] {
                read.clear();
                const QRect drawn = onScreen(item);
                for (const atspi::Node &node : shownNodes()) {
                    // Qt reads a text document's line breaks as paragraph separators.
                    const QString nodeText = QString(node.text).replace(QChar(0x2029), u'\n');
                    if (nodeText == text && drawn.contains(node.extents.center()))
                        return true;
                    if (!node.text.isEmpty())
                        read << node.describe() + QStringLiteral(" reading '") + node.text + u'\'';
                }
                return false;
            },
            desktop::kWaitMs);
        return found ? QString()
                     : QStringLiteral("no text '%1' read where %2 is drawn; texts read:\n")
                           .arg(text, item->objectName())
                           + read.join(u'\n');
    }
    DetailPreviewModel *preview() const { return window()->panes()->detail()->preview(); }

private Q_SLOTS:
    void initTestCase()
    {
        const QString launched = launchFocused();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase() { terminate(); }

    // A code clip: the code itself, not only its title and counts.
    void theCodeIsRead()
    {
        copyToTop(code.toUtf8());
        window()->history()->setSelectedIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(preview()->previewKind(), DetailStates::PreviewKind::Code, desktop::kWaitMs);
        QQuickItem *codeView = nullptr;
        QTRY_VERIFY((codeView = shown(QStringLiteral("codePreview"))));
        const QString problem = readAsText(code, codeView);
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }

    // An image clip: its extracted text under the heading "Extracted text"
    // with its confidence, and the text Live Text found in the picture.
    void thePicturesTextIsRead()
    {
        const QImage picture = textpictures::draw({QStringLiteral("Meeting at noon")},
                                                  textpictures::font(QStringLiteral("DejaVu Sans"), 36), Qt::black,
                                                  Qt::white);
        copyToTop(textpictures::png(picture), QStringLiteral("image/png"));
        window()->history()->setSelectedIndex(0);
        QTRY_COMPARE_WITH_TIMEOUT(preview()->ocrSection(), DetailStates::OcrSection::OcrRecognised, 120000);
        QQuickItem *section = nullptr;
        QTRY_VERIFY((section = shown(QStringLiteral("extractedText"))));
        QVERIFY(preview()->recognisedText().contains(QStringLiteral("noon")));

        const QString extracted = readAsText(preview()->recognisedText(), findItem(section, QStringLiteral("recognisedText")));
        QVERIFY2(extracted.isEmpty(), qPrintable(extracted));
        const QList<atspi::Node> nodes = shownNodes();
        const auto read = [&](const QString &role, const QString &name) {
            return std::any_of(nodes.cbegin(), nodes.cend(),
                               [&](const atspi::Node &node) { return node.role == role && node.name == name; });
        };
        QVERIFY(read(QStringLiteral("heading"), QStringLiteral("Extracted text")));
        QVERIFY2(read(QStringLiteral("label"), preview()->confidenceText()), qPrintable(preview()->confidenceText()));

        QQuickItem *image = findItem(shown(QStringLiteral("imagePreview")), QStringLiteral("image"));
        QVERIFY(image);
        auto *live = image->property("model").value<LiveTextViewModel *>();
        QVERIFY(live);
        QTRY_VERIFY_WITH_TIMEOUT(live->hasAnalysis(), 120000);
        QVERIFY(live->text().contains(QStringLiteral("noon")));
        const QString inPicture = readAsText(live->text(), image);
        QVERIFY2(inPicture.isEmpty(), qPrintable(inPicture));
    }
};

QB_ATSPI_DESKTOP_TEST(TestDetailReadingDesktop)
#include "tst_detailreading_desktop.moc"
