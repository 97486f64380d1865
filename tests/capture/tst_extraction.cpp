#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include "HtmlText.h"
#include "RtfReader.h"
#include "Text.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImageReader>
#include <QPainter>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QImage picture(int w, int h, QColor color = QColor(40, 120, 200))
{
    QImage image(w, h, QImage::Format_RGB32);
    image.fill(color);
    QPainter p(&image);
    p.fillRect(w / 4, h / 4, w / 2, h / 2, Qt::yellow);
    return image;
}

QByteArray rtfOf(const QString &body) { return "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0 " + body.toUtf8() + "}"; }

// LibreOffice Calc 7.4's copy of A1:C3, as it offers it.
const QByteArray kCalcHtml =
    "<!DOCTYPE html>\n\n<html>\n<head>\n\t\n\t<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"/>\n"
    "\t<title></title>\n\t<meta name=\"generator\" content=\"LibreOffice 7.4.7.2 (Linux)\"/>\n</head>\n\n<body>\n"
    "<table cellspacing=\"0\" border=\"0\">\n\t<colgroup width=\"52\"></colgroup>\n"
    "\t<tr>\n\t\t<td height=\"17\" align=\"left\">Name</td>\n\t\t<td align=\"left\">Qty</td>\n"
    "\t\t<td align=\"left\">Price</td>\n\t</tr>\n"
    "\t<tr>\n\t\t<td height=\"17\" align=\"left\">Bolt</td>\n\t\t<td align=\"right\" sdval=\"4\">4</td>\n"
    "\t\t<td align=\"right\" sdval=\"0.25\">0.25</td>\n\t</tr>\n"
    "\t<tr>\n\t\t<td height=\"17\" align=\"left\">Nut</td>\n\t\t<td align=\"right\" sdval=\"10\">10</td>\n"
    "\t\t<td align=\"right\" sdval=\"0.1\">0.1</td>\n\t</tr>\n</table>\n</body>\n\n</html>\n";
const QByteArray kCalcRtf =
    "{\\rtf\\ansi\n{\n"
    "\\trowd\\trgaph30\\trleft-30\\trrh256\\clvertalb\\cellx777\\clvertalb\\cellx1307\\clvertalb\\cellx1976\\pard\\plain\\intbl\n"
    "\\ql Name\\cell\\ql Qty\\cell\\ql Price\\cell\\row\n"
    "\\trowd\\trgaph30\\trleft-30\\trrh256\\clvertalb\\cellx777\\clvertalb\\cellx1307\\clvertalb\\cellx1976\\pard\\plain\\intbl\n"
    "\\ql Bolt\\cell\\qr 4\\cell\\qr 0.25\\cell\\row\n"
    "\\trowd\\trgaph30\\trleft-30\\trrh256\\clvertalb\\cellx777\\clvertalb\\cellx1307\\clvertalb\\cellx1976\\pard\\plain\\intbl\n"
    "\\ql Nut\\cell\\qr 10\\cell\\qr 0.1\\cell\\row\n}\n}\n";

// A table selected in a page (Ctrl+A) and copied, as Chromium 156 and Firefox
// ESR 153 offer it: the table as HTML, and their own text of it, a tab
// between the cells of a row.
const QByteArray kChromiumTableHtml =
    "<table border=\"1\" id=\"parts\" style=\"color: rgb(0, 0, 0); font-family: &quot;Times New Roman&quot;; "
    "font-size: medium; font-style: normal; font-weight: 400; white-space: normal;\"><tbody><tr><th>Name</th>"
    "<th>Qty</th><th>Price</th></tr><tr><td>Bolt</td><td>4</td><td>0.25</td></tr><tr><td>Nut</td><td>10</td>"
    "<td>0.1</td></tr></tbody></table>";
const QByteArray kChromiumTableText = "Name\tQty\tPrice\nBolt\t4\t0.25\nNut\t10\t0.1";
const QByteArray kFirefoxTableHtml =
    "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\"><table border=\"1\" id=\"parts\">\n"
    "<tbody><tr><th>Name</th><th>Qty</th><th>Price</th></tr>\n<tr><td>Bolt</td><td>4</td><td>0.25</td></tr>\n"
    "<tr><td>Nut</td><td>10</td><td>0.1</td></tr>\n</tbody></table>";
const QByteArray kFirefoxTableText = " Name\tQty\tPrice\nBolt\t4\t0.25\nNut\t10\t0.1\n";

QByteArray utf16(const QString &text)
{
    return QByteArray(reinterpret_cast<const char *>(text.utf16()), text.size() * 2);
}

QByteArray uriList(const QStringList &paths)
{
    QByteArray out;
    for (const QString &p : paths)
        out += QUrl::fromLocalFile(p).toEncoded() + "\r\n";
    return out;
}

// A PNG that declares the given size and holds no pixels: its header says
// how much memory decoding would take.
QByteArray pngHeaderOnly(quint32 width, quint32 height)
{
    auto crc32 = [](const QByteArray &bytes) {
        quint32 c = 0xFFFFFFFFu;
        for (char ch : bytes) {
            c ^= quint8(ch);
            for (int k = 0; k < 8; ++k)
                c = (c >> 1) ^ (0xEDB88320u & (0u - (c & 1u)));
        }
        return ~c;
    };
    auto be32 = [](quint32 v) -> QByteArray {
        const char bytes[] = {char(v >> 24), char(v >> 16), char(v >> 8), char(v)};
        return QByteArray(bytes, 4);
    };
    auto chunk = [&](const QByteArray &type, const QByteArray &data) -> QByteArray {
        return be32(quint32(data.size())) + type + data + be32(crc32(type + data));
    };
    const QByteArray ihdr = be32(width) + be32(height) + QByteArray("\x08\x06\x00\x00\x00", 5);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", ihdr)
        + chunk("IDAT", QByteArray("\x78\x9c\x03\x00\x00\x00\x00\x01", 8)) + chunk("IEND", QByteArray());
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

} // namespace

// Reading the clipboard into a new clip (no rules, nothing stored yet).
class TestClipboardExtraction : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void strings_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("type");  // empty: nothing is captured
        QTest::addColumn<QString>("preview");
        QTest::addColumn<qint64>("size");
        QTest::addColumn<qint64>("originalSize");  // -1: not truncated

        QTest::newRow("plain text") << "Hello world" << "plainText" << "Hello world" << qint64(11) << qint64(-1);
        QTest::newRow("empty string") << "" << "" << "" << qint64(0) << qint64(-1);
        QTest::newRow("address and a word") << "https://example.com more" << "plainText" << "https://example.com more"
                                            << qint64(24) << qint64(-1);
        QTest::newRow("address with spaces and a line break")
            << "   https://example.com/a\n" << "link" << "https://example.com/a" << qint64(25) << qint64(-1);
        QTest::newRow("bare host is a link") << "example.org/page" << "link" << "example.org/page" << qint64(16)
                                             << qint64(-1);
        QTest::newRow("three digits with #") << "#abc" << "color" << "#abc" << qint64(4) << qint64(-1);
        QTest::newRow("six digits") << "A0B1C2" << "color" << "A0B1C2" << qint64(6) << qint64(-1);
        QTest::newRow("eight digits, spaced") << "  #AABBCCDD  " << "color" << "#AABBCCDD" << qint64(13) << qint64(-1);
        QTest::newRow("four digits") << "#abcd" << "plainText" << "#abcd" << qint64(5) << qint64(-1);
        QTest::newRow("not hexadecimal") << "#abcdeg" << "plainText" << "#abcdeg" << qint64(7) << qint64(-1);
        QTest::newRow("seven digits") << "1234567" << "plainText" << "1234567" << qint64(7) << qint64(-1);
        QTest::newRow("ten characters") << "#aabbccdd0" << "plainText" << "#aabbccdd0" << qint64(10) << qint64(-1);
        QTest::newRow("250 spaces first") << QString(250, u' ') + u"tail" << "plainText" << "" << qint64(254)
                                          << qint64(-1);
        QTest::newRow("exactly 500000 bytes") << QString(500000, u'a') << "plainText" << QString(200, u'a')
                                              << qint64(500000) << qint64(-1);
        QTest::newRow("one byte more") << QString(500001, u'a') << "plainText" << QString(200, u'a')
                                       << qint64(500000) << qint64(500001);
        QTest::newRow("three-byte characters") << QString(200000, QChar(0x20AC)) << "plainText"
                                               << QString(200, QChar(0x20AC)) << qint64(499998) << qint64(600000);
        // A byte-order mark stays in the clip; a link or a colour is read past it.
        const QString mark = QStringLiteral("\uFEFF");
        QTest::newRow("byte-order mark kept") << mark + u"Hello" << "plainText" << mark + u"Hello" << qint64(8)
                                              << qint64(-1);
        QTest::newRow("byte-order mark kept when cut") << mark + QString(500000, u'a') << "plainText"
                                                       << mark + QString(199, u'a') << qint64(500000) << qint64(500003);
        QTest::newRow("link after a byte-order mark") << mark + u"https://example.com/a" << "link"
                                                      << mark + u"https://example.com/a" << qint64(24) << qint64(-1);
        QTest::newRow("colour after a byte-order mark") << mark + u"#abc" << "color" << "#abc" << qint64(7)
                                                        << qint64(-1);
        // Family emoji of 25 bytes: a character is never cut in half.
        const QString family = QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467\u200D\U0001F466");
        QString families;
        for (int i = 0; i < 20001; ++i)
            families += family;
        QTest::newRow("grapheme clusters stay whole") << families << "plainText" << Text::characterPrefix(families, 200)
                                                      << qint64(20000 * 25) << qint64(20001 * 25);
    }
    void strings()
    {
        QFETCH(QString, text);
        QFETCH(QString, type);
        QFETCH(QString, preview);
        QFETCH(qint64, size);
        QFETCH(qint64, originalSize);
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::utf8String, text.toUtf8()}});
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QCOMPARE(clip ? clip->type() : QString(), type);
        if (!clip)
            return;
        QCOMPARE(clip->preview(), preview);
        QCOMPARE(clip->size(), size);
        QCOMPARE(clip->content().size(), size);
        QCOMPARE(clip->isTruncated(), originalSize >= 0);
        QCOMPARE(clip->originalSize().value_or(-1), originalSize);
        QVERIFY(clip->content() == text.toUtf8().left(size));  // the copied text, untrimmed
        QCOMPARE(clip->copyCount(), 0);
        QCOMPARE(clip->ocrStatus(), QStringLiteral("notProcessed"));
    }

    void textReadOnlyInPart_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QString>("unit");  // repeated to a little over the text read limit
        QTest::newRow("UTF-8 text cut inside a character") << PasteboardType::utf8String << QStringLiteral("€");
        QTest::newRow("plain text cut inside a character") << PasteboardType::string << QStringLiteral("é");
        QTest::newRow("ASCII") << PasteboardType::utf8String << QStringLiteral("a");
    }
    void textReadOnlyInPart()
    {
        QFETCH(QString, mime);
        QFETCH(QString, unit);
        // What the clipboard layer gives of a 100 MB text: its first bytes
        // (cut wherever the limit fell) and the size its owner announced.
        QByteArray read = unit.repeated(int(Pasteboard::maxTextReadBytes / unit.toUtf8().size()) + 1).toUtf8();
        read.truncate(qsizetype(Pasteboard::maxTextReadBytes));
        CaptureHarness h;
        h.pasteboard.fullSizes.insert(mime, 100000000);
        h.pasteboard.setContents({{mime, read}});
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY(clip);
        QCOMPARE(clip->type(), QStringLiteral("plainText"));
        QVERIFY(clip->isTruncated());
        QCOMPARE(clip->originalSize(), std::optional<qint64>(100000000));
        QVERIFY(clip->size() <= 500000 && clip->size() > 500000 - 4);
        const std::optional<QString> kept = Text::decodeUtf8(clip->content());
        QVERIFY(kept);
        QCOMPARE(*kept, unit.repeated(int(kept->size() / unit.size())));
    }

    void sourceApplication_data()
    {
        QTest::addColumn<bool>("front");
        QTest::addColumn<QString>("identifier");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("expectedName");
        QTest::addColumn<QString>("firstLine");
        QTest::newRow("editor") << true << "org.example.Editor" << "Text Editor" << "Text Editor"
                                << "📋 Captured from: Text Editor";
        QTest::newRow("no identifier") << true << "" << "xterm" << "xterm" << "📋 Captured from: xterm";
        QTest::newRow("no name") << true << "tool" << "" << "Unknown" << "📋 Captured from: Unknown";
        QTest::newRow("nothing in front") << false << "" << "" << "" << "⚠️ No source application: no active window names its program";
    }
    void sourceApplication()
    {
        QFETCH(bool, front);
        QFETCH(QString, identifier);
        QFETCH(QString, name);
        QFETCH(QString, expectedName);
        QFETCH(QString, firstLine);
        CaptureHarness h;
        h.workspace.setFront(front ? std::optional<RunningApp>(RunningApp{identifier, name, 9, 9, true}) : std::nullopt);
        h.pasteboard.setText(QStringLiteral("text"));
        qbtest::DiagnosticsCapture out;
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY(clip);
        QCOMPARE(out.lines().value(0), firstLine);
        if (!front) {
            QVERIFY(!clip->sourceAppName() && !clip->sourceAppBundleID() && !clip->sourceAppIcon());
            return;
        }
        QCOMPARE(clip->sourceAppName(), std::optional<QString>(expectedName));
        QCOMPARE(clip->sourceAppBundleID(), std::optional<QString>(identifier));
        const bool hasIcon = identifier == u"org.example.Editor";
        QCOMPARE(clip->sourceAppIcon().has_value(), hasIcon);
        if (hasIcon) {
            QImage icon;
            QVERIFY(icon.loadFromData(*clip->sourceAppIcon(), "PNG"));
            QCOMPARE(icon.size(), QSize(48, 48));
            QCOMPARE(icon.pixelColor(24, 24), QColor(Qt::darkCyan));
            QVERIFY(out.lines().contains(QStringLiteral("   Icon data size: %1 bytes").arg(clip->sourceAppIcon()->size())));
        } else {
            QVERIFY(out.contains(QStringLiteral("⚠️ No icon for ") + expectedName));
            QVERIFY(out.contains(QStringLiteral("   Icon data size: 0 bytes")));
        }
    }

    void richText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<qint64>("originalSize");
        QTest::addColumn<QString>("message");
        QTest::newRow("rich text") << rtfOf("\\b Bold\\b0  words\\par second") << "richText" << "Bold words\nsecond"
                                   << qint64(-1) << "";
        QTest::newRow("only white space, even with a string") << rtfOf("   \\par  ") << "" << "" << qint64(-1)
                                                               << "RTF parsing succeeded but extracted text is empty";
        QTest::newRow("no RTF at all") << QByteArray("plain bytes") << "" << "" << qint64(-1)
                                       << "Failed to parse RTF data";
        QTest::newRow("empty") << QByteArray() << "" << "" << qint64(-1) << "RTF data is empty";
        // Over the limit: kept as its plain text, not as RTF cut anywhere.
        const QByteArray big = rtfOf("start " + QString(600000, u'x'));
        QTest::newRow("over the limit") << big << "plainText" << "start " + QString(194, u'x') << qint64(big.size())
                                        << "⚠️ RTF content size (" + QString::number(big.size())
                                               + " bytes) exceeds limit. Truncating...";
    }
    void richText()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QString, type);
        QFETCH(QString, preview);
        QFETCH(qint64, originalSize);
        QFETCH(QString, message);
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::rtf, rtf}, {PasteboardType::utf8String, "fallback text"}});
        qbtest::DiagnosticsCapture out;
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        if (!message.isEmpty())
            QVERIFY2(out.contains(message), qPrintable(out.lines().join(u'\n')));
        QCOMPARE(clip ? clip->type() : QString(), type);
        if (!clip) {
            QVERIFY(out.contains(QStringLiteral("Warning: Failed to extract text from RTF or RTF is empty")));
            return;
        }
        QCOMPARE(clip->preview(), preview);
        QCOMPARE(clip->originalSize().value_or(-1), originalSize);
        QCOMPARE(clip->isTruncated(), originalSize >= 0);
        if (type == u"richText") {
            QCOMPARE(clip->content(), rtf);
        } else {
            QCOMPARE(clip->size(), qint64(500000));
            QVERIFY(clip->content().startsWith("start xxx"));
            QVERIFY(Text::decodeUtf8(clip->content()).has_value());
        }
    }

    void images_data()
    {
        QTest::addColumn<QString>("mime");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QString>("preview");  // empty: nothing is captured
        QImage retina = picture(400, 300);
        retina.setDotsPerMeterX(5669);  // 144 dpi
        retina.setDotsPerMeterY(5669);
        QTest::newRow("PNG") << PasteboardType::png << encodedImage(picture(64, 48), "PNG") << false << "Image (64×48)";
        QTest::newRow("PNG at 144 dpi shows points") << PasteboardType::png << encodedImage(retina, "PNG") << false
                                                     << "Image (200×150)";
        QTest::newRow("TIFF") << PasteboardType::tiff << encodedImage(picture(30, 20), "TIFF") << false
                              << "Image (30×20)";
        QTest::newRow("PNG while images are off") << PasteboardType::png << encodedImage(picture(8, 8), "PNG") << true
                                                  << "";
        QTest::newRow("bytes that are no image fall through") << PasteboardType::png << QByteArray("not a png")
                                                              << false << "<img src=\"a.png\">";
    }
    void images()
    {
        QFETCH(QString, mime);
        QFETCH(QByteArray, bytes);
        QFETCH(bool, disabled);
        QFETCH(QString, preview);
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("disableImageCopy"), disabled);
        // Beside the picture, its markup as text: no text that was copied.
        h.pasteboard.setContents({{mime, bytes}, {PasteboardType::utf8String, "<img src=\"a.png\">"}});
        qbtest::DiagnosticsCapture out;
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QCOMPARE(clip ? clip->preview() : QString(), preview);
        if (disabled)
            QVERIFY(out.contains(QStringLiteral("Image copying is disabled, skipping PNG image")));
        if (!clip || clip->type() != u"image")
            return;
        QVERIFY(clip->size() <= 1000000);
        QCOMPARE(clip->size(), clip->content().size());
        QVERIFY(!clip->getContentAsImage().isNull());
        QVERIFY(!clip->sourceFilePath());
    }

    // What an owner offers beside a picture decides what was copied: text
    // that shows something is the copy (a spreadsheet offers its cells as a
    // picture first); the picture is kept when the text shows nothing or is
    // the picture alone (a browser's Copy Image). Targets in the owner's order.
    void aPictureBesideTextIsKeptAsTheText_data()
    {
        QTest::addColumn<QList<Pasteboard::Entry>>("offered");
        QTest::addColumn<bool>("imagesOff");
        QTest::addColumn<QString>("type");        // empty: nothing is captured
        QTest::addColumn<QString>("text");        // the clip's plain text (image: its preview)
        QTest::addColumn<bool>("ownerHtmlKept");  // the owner's HTML goes back with the clip
        const QByteArray png = encodedImage(picture(129, 51), "PNG");
        const QByteArray bmp = encodedImage(picture(129, 51), "BMP");
        const QString cells = QStringLiteral("Name\tQty\tPrice\nBolt\t4\t0.25\nNut\t10\t0.1\n");
        const QByteArray empty = "\t\t\n\t\t\n";
        const QByteArray lonePicture = "<meta http-equiv=\"content-type\" content=\"text/html; charset=utf-8\">"
                                       "<img src=\"http://127.0.0.1:8719/pic.png\" id=\"alone\">";
        const QByteArray bigTable = "<table>" + QByteArray(70000 / 20, 'x').replace('x', "<tr><td>4</td></tr>")
                                    + "<tr><td>Total</td></tr></table>";
        const QByteArray bigPicture = "<img src=\"data:image/png;base64," + png.toBase64().repeated(40) + "\">";
        const QByteArray pictureRtf = "{\\rtf1\\ansi{\\pict\\pngblip " + png.toHex().repeated(40) + "}\\par}";
        using L = QList<Pasteboard::Entry>;
        QTest::newRow("LibreOffice Calc's cells")
            << L{{PasteboardType::png, png}, {QStringLiteral("image/bmp"), bmp}, {PasteboardType::html, kCalcHtml},
                 {PasteboardType::rtf, kCalcRtf}, {PasteboardType::utf8String, cells.toUtf8()}}
            << false << "richText" << cells << true;
        QTest::newRow("Calc's cells while images are off")
            << L{{PasteboardType::png, png}, {PasteboardType::html, kCalcHtml}, {PasteboardType::rtf, kCalcRtf},
                 {PasteboardType::utf8String, cells.toUtf8()}}
            << true << "richText" << cells << true;
        QTest::newRow("Calc's empty cells")
            << L{{PasteboardType::png, png}, {PasteboardType::html, "<table><tr><td></td><td></td></tr></table>"},
                 {PasteboardType::rtf, "{\\rtf\\ansi\\trowd\\cellx1\\cellx2\\pard\\intbl\\cell\\cell\\row}"},
                 {PasteboardType::utf8String, empty}}
            << false << "image" << "Image (129×51)" << false;
        QTest::newRow("Firefox's Copy Image")
            << L{{PasteboardType::html, lonePicture}, {PasteboardType::png, png}, {QStringLiteral("image/jpeg"), "…"}}
            << false << "image" << "Image (129×51)" << false;
        QTest::newRow("Chromium's Copy image")
            << L{{PasteboardType::png, png}, {PasteboardType::html, "<img src=\"http://127.0.0.1:8719/pic.png\"/>"}}
            << false << "image" << "Image (129×51)" << false;
        QTest::newRow("Copy Image with the picture's address as text")
            << L{{PasteboardType::png, png}, {PasteboardType::html, lonePicture},
                 {PasteboardType::utf8String, "http://127.0.0.1:8719/pic.png"}}
            << false << "image" << "Image (129×51)" << false;
        QTest::newRow("GIMP's picture") << L{{PasteboardType::png, png}} << false << "image" << "Image (129×51)" << false;
        QTest::newRow("a picture with a caption")
            << L{{PasteboardType::png, png}, {PasteboardType::utf8String, "Figure 1: sales by month"}}
            << false << "plainText" << "Figure 1: sales by month" << false;
        QTest::newRow("a picture with blank text")
            << L{{PasteboardType::png, png}, {PasteboardType::utf8String, " \n\t"}} << false << "image"
            << "Image (129×51)" << false;
        QTest::newRow("RTF that shows nothing beside a picture: the picture, not nothing")
            << L{{PasteboardType::png, png}, {PasteboardType::rtf, "{\\rtf1\\ansi \\par}"},
                 {PasteboardType::utf8String, "words"}}
            << false << "image" << "Image (129×51)" << false;
        QTest::newRow("a picture as TIFF beside HTML")
            << L{{PasteboardType::tiff, encodedImage(picture(30, 20), "TIFF")}, {PasteboardType::html, "<p>Hello</p>"}}
            << false << "richText" << "Hello" << true;
        QTest::newRow("files come first")
            << L{{PasteboardType::fileURL, "file:///tmp/report.pdf\r\n"}, {PasteboardType::png, png},
                 {PasteboardType::utf8String, "/tmp/report.pdf"}}
            << false << "file" << "/tmp/report.pdf" << false;
        // Large documents are read on the worker, and come back to the picture.
        QTest::newRow("a large table beside a picture")
            << L{{PasteboardType::png, png}, {PasteboardType::html, bigTable}} << false << "richText"
            << QString() << true;
        QTest::newRow("a large picture alone in HTML")
            << L{{PasteboardType::png, png}, {PasteboardType::html, bigPicture}} << false << "image"
            << "Image (129×51)" << false;
        QTest::newRow("a large RTF of a picture alone")
            << L{{PasteboardType::png, png}, {PasteboardType::rtf, pictureRtf}, {PasteboardType::utf8String, "x"}}
            << false << "image" << "Image (129×51)" << false;
    }
    void aPictureBesideTextIsKeptAsTheText()
    {
        QFETCH(QList<Pasteboard::Entry>, offered);
        QFETCH(bool, imagesOff);
        QFETCH(QString, type);
        QFETCH(QString, text);
        QFETCH(bool, ownerHtmlKept);
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("disableImageCopy"), imagesOff);
        h.copy(offered);
        const QList<ClipboardItemPtr> clips = h.store.clips();
        QCOMPARE(clips.isEmpty() ? QString() : clips.first()->type(), type);
        if (type.isEmpty())
            return;
        QCOMPARE(clips.size(), 1);
        const ClipboardItemPtr clip = clips.first();
        const QString plain = type == u"image" ? clip->preview() : clip->getContentAsString().value_or(QString());
        if (!text.isEmpty())
            QCOMPARE(plain, text);
        else
            QVERIFY2(Text::trimmed(plain).endsWith(QStringLiteral("4\nTotal")), qPrintable(plain.right(40)));
        QByteArray html;
        for (const Pasteboard::Entry &entry : offered)
            if (entry.first == PasteboardType::html)
                html = entry.second;
        // What a paste gets back: the owner's web formatting, and the text
        // for editors and terminals.
        const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(*clip);
        QCOMPARE(entries.contains(Pasteboard::Entry(PasteboardType::html, html)), ownerHtmlKept);
        if (type != u"image" && type != u"file")
            QVERIFY(entries.contains(Pasteboard::Entry(PasteboardType::string, plain.toUtf8())));
        else
            QVERIFY(!entries.contains(Pasteboard::Entry(PasteboardType::string, plain.toUtf8())));
    }

    // A table copied in a browser keeps its rows: the text made of its web
    // formatting (searched, pasted into an editor or a terminal once the
    // browser has quit) has a line for each row and a tab between cells, as
    // the browser's own text; the formatting goes back as it came.
    void aBrowsersTableKeepsItsRowsAsText_data()
    {
        QTest::addColumn<QList<Pasteboard::Entry>>("offered");
        QTest::addColumn<QString>("text");  // the clip's plain text
        using L = QList<Pasteboard::Entry>;
        const QString page = QStringLiteral("http://127.0.0.1:8731/table.html");
        QTest::newRow("Chromium's table")
            << L{{PasteboardType::utf8String, kChromiumTableText}, {PasteboardType::string, kChromiumTableText},
                 {PasteboardType::chromiumSourceURL, page.toUtf8()}, {PasteboardType::html, kChromiumTableHtml}}
            << QString::fromUtf8(kChromiumTableText) + u'\n';
        QTest::newRow("Firefox's table")
            << L{{PasteboardType::html, kFirefoxTableHtml}, {PasteboardType::utf8String, kFirefoxTableText},
                 {PasteboardType::string, kFirefoxTableText}, {PasteboardType::mozillaSourceURL, utf16(page)}}
            << QString::fromUtf8(kChromiumTableText) + u'\n';
        QTest::newRow("a paragraph, a picture and a table")
            << L{{PasteboardType::html, "<p>Parts <b>list</b></p><img src=\"http://127.0.0.1:8731/bolt.png\">"
                                        "<table><tr><td>Bolt</td><td>4</td></tr></table><p>End</p>"},
                 {PasteboardType::utf8String, "Parts list\n\nBolt\t4\nEnd"}}
            << "Parts list\nBolt\t4\n\nEnd";
        // Cells spanning others, empty cells and a cell of two paragraphs.
        QTest::newRow("spans and empty cells")
            << L{{PasteboardType::html, "<table><tr><td colspan=\"2\">Wide</td><td>x</td></tr>"
                                        "<tr><td rowspan=\"2\">Tall</td><td></td><td><p>p1</p><p>p2</p></td></tr>"
                                        "<tr><td>2</td><td></td></tr></table>"}}
            << "Wide\tx\nTall\t\tp1\np2\n2\t\n";
    }
    void aBrowsersTableKeepsItsRowsAsText()
    {
        QFETCH(QList<Pasteboard::Entry>, offered);
        QFETCH(QString, text);
        CaptureHarness h;
        h.copy(offered);
        QCOMPARE(h.store.clips().size(), 1);
        const ClipboardItemPtr clip = h.store.clips().first();
        QCOMPARE(clip->type(), QStringLiteral("richText"));
        QCOMPARE(clip->getContentAsString().value_or(QStringLiteral("(none)")), text);
        QCOMPARE(clip->preview(), Text::trimmed(text));
        QByteArray html;
        for (const Pasteboard::Entry &entry : offered)
            if (entry.first == PasteboardType::html)
                html = entry.second;
        const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(*clip);
        QVERIFY(entries.contains(Pasteboard::Entry(PasteboardType::html, html)));
        QVERIFY(entries.contains(Pasteboard::Entry(PasteboardType::string, text.toUtf8())));
    }

    void imageOverTheDecodeLimitSaysWhy_data()
    {
        QTest::addColumn<bool>("asFile");
        QTest::addColumn<QString>("line");
        QTest::newRow("PNG on the clipboard")
            << false << "⚠️ Skipping a PNG image: 30000×30000 pixels is over the image decode limit of %1 MB";
        QTest::newRow("image file")
            << true << "⚠️ Skipping the image file huge.png: 30000×30000 pixels is over the image decode limit of %1 MB";
    }
    void imageOverTheDecodeLimitSaysWhy()
    {
        QFETCH(bool, asFile);
        QFETCH(QString, line);
        line = line.arg(QImageReader::allocationLimit());
        const QByteArray huge = pngHeaderOnly(30000, 30000);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/huge.png");
        QVERIFY(writeFile(path, huge));
        CaptureHarness h;
        // The picture also as TIFF, or the file's name as text.
        h.pasteboard.setContents({asFile ? Pasteboard::Entry{PasteboardType::fileURL, uriList({path})}
                                         : Pasteboard::Entry{PasteboardType::png, huge},
                                  asFile ? Pasteboard::Entry{PasteboardType::utf8String, "with text"}
                                         : Pasteboard::Entry{PasteboardType::tiff, encodedImage(picture(30, 20), "TIFF")}});
        qbtest::DiagnosticsCapture out;
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY2(out.contains(line), qPrintable(out.lines().join(u'\n')));
        // As with any image that cannot be read, the next type is taken.
        QVERIFY(clip);
        QCOMPARE(clip->preview(), asFile ? QStringLiteral("with text") : QStringLiteral("Image (30×20)"));

        // An image that is simply damaged says nothing of the kind.
        out.clear();
        h.pasteboard.setContents({{PasteboardType::png, "not a png"}, {PasteboardType::utf8String, "<img src=\"x.png\">"}});
        QVERIFY(h.monitor->extractClipboardData());
        for (const QString &l : out.lines())
            QVERIFY2(!l.contains(QStringLiteral("decode limit")), qPrintable(l));
    }

    void bigScreenshotFitsTheBudget()
    {
        CaptureHarness h;
        const QByteArray png = encodedImage(screenshot4K(), "PNG");
        QVERIFY(png.size() > 1000000);
        h.pasteboard.setContents({{PasteboardType::png, png}});
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY(clip);
        QCOMPARE(clip->preview(), QStringLiteral("Image (3840×2160)"));
        QVERIFY(clip->size() <= 1000000);
        QCOMPARE(clip->getContentAsImage().size(), QSize(3840, 2160));
    }

    void files_data()
    {
        QTest::addColumn<QStringList>("names");  // created in a temporary folder; "/" ends a folder
        QTest::addColumn<bool>("disabled");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("extension");
        QTest::newRow("document") << QStringList{"report.pdf"} << false << "file" << "report.pdf" << "PDF";
        QTest::newRow("three files are one clip") << QStringList{"a.txt", "b.txt", "c.txt"} << false << "file"
                                                  << "a.txt, b.txt, c.txt" << "TXT";
        QTest::newRow("folder") << QStringList{"Photos/"} << false << "file" << "Photos" << "";
        QTest::newRow("image in capitals") << QStringList{"shot.PNG"} << false << "image" << "shot.PNG" << "PNG";
        QTest::newRow("image while images are off") << QStringList{"shot.png"} << true << "" << "" << "";
        QTest::newRow("broken image falls through") << QStringList{"broken.jpg"} << false << "plainText"
                                                    << "fallback" << "";
    }
    void files()
    {
        QFETCH(QStringList, names);
        QFETCH(bool, disabled);
        QFETCH(QString, type);
        QFETCH(QString, preview);
        QFETCH(QString, extension);
        QTemporaryDir dir;
        QStringList paths;
        for (const QString &name : names) {
            const QString path = dir.path() + u'/' + name;
            if (name.endsWith(u'/')) {
                QVERIFY(QDir().mkpath(path));
            } else if (name.startsWith(u"shot")) {
                QVERIFY(picture(20, 10).save(path, "PNG"));
            } else {
                QVERIFY(writeFile(path, name == u"broken.jpg" ? QByteArray("garbage") : QByteArray("contents of " + name.toUtf8())));
            }
            paths << path;
        }
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("disableImageCopy"), disabled);
        h.pasteboard.setContents({{PasteboardType::fileURL, uriList(paths)}, {PasteboardType::utf8String, "fallback"}});
        qbtest::DiagnosticsCapture out;
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QCOMPARE(clip ? clip->type() : QString(), type);
        if (disabled)
            QVERIFY(out.contains(QStringLiteral("Image copying is disabled, skipping image file")));
        if (!clip || type == u"plainText")
            return;
        QCOMPARE(clip->preview(), preview);
        // The first file names the clip; the content lists every path.
        QCOMPARE(clip->sourceFileName(), std::optional<QString>(preview.section(QStringLiteral(", "), 0, 0)));
        QCOMPARE(clip->sourceFilePath(), std::optional<QString>(paths.first()));
        QCOMPARE(clip->fileExtension(), std::optional<QString>(extension));
        if (type == u"file") {
            QCOMPARE(clip->content(), paths.join(u'\n').toUtf8());
            QCOMPARE(clip->filePaths(), paths);
            qint64 size = 0;
            for (const QString &path : paths)
                size += QFileInfo(path).size();
            QCOMPARE(clip->size(), size);
        } else {
            QCOMPARE(clip->size(), clip->content().size());
            QCOMPARE(clip->getContentAsImage().size(), QSize(20, 10));
        }
    }

    void onlyRegularFilesAreRead_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("line");
        QTest::newRow("FIFO named like an image") << "fifo" << "⚠️ Not reading the image file x.png: it is not a regular file";
        QTest::newRow("link to a FIFO") << "link" << "⚠️ Not reading the image file x.png: it is not a regular file";
        QTest::newRow("file over the read limit")
            << "huge" << "⚠️ Not reading the image file x.png: it is larger than 67108864 bytes";
    }
    void onlyRegularFilesAreRead()
    {
        QFETCH(QString, kind);
        QFETCH(QString, line);
        QTemporaryDir dir;
        const QString path = dir.path() + QStringLiteral("/x.png");
        std::unique_ptr<qbtest::FifoTrap> fifo;
        if (kind == u"huge") {
            QFile big(path);
            QVERIFY(big.open(QIODevice::WriteOnly) && big.write(encodedImage(picture(8, 8), "PNG")) > 0);
            QVERIFY(big.resize(Pasteboard::maxReadBytes + 1));  // sparse: no disk taken
        } else {
            fifo = std::make_unique<qbtest::FifoTrap>(kind == u"fifo" ? path : dir.path() + QStringLiteral("/pipe"));
            QVERIFY(fifo->ok());
            if (kind == u"link")
                QVERIFY(QFile::link(dir.path() + QStringLiteral("/pipe"), path));
        }
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::fileURL, uriList({path})}, {PasteboardType::utf8String, "fallback"}});
        qbtest::DiagnosticsCapture out;
        QElapsedTimer clock;
        clock.start();
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QVERIFY2(out.contains(line), qPrintable(out.lines().join(u'\n')));
        // Like any image file that cannot be read: the other types are tried.
        QVERIFY(clip);
        QCOMPARE(clip->preview(), QStringLiteral("fallback"));
    }

    // LibreOffice offers a table as RTF and as its own HTML: both are kept,
    // and the HTML goes back as it was (browsers read it, not RTF).
    void richTextKeepsTheWebFormattingItsOwnerOffered()
    {
        CaptureHarness h;
        const QByteArray rtf = rtfOf("\\trowd\\cellx1000\\cellx2000 A1\\cell B1\\cell\\row");
        const QByteArray html = "<!DOCTYPE HTML><html><body><table border=\"1\"><tr><td>A1</td><td>B1</td></tr>"
                                "</table></body></html>";
        h.copy({{PasteboardType::rtf, rtf}, {PasteboardType::html, html}, {PasteboardType::utf8String, "A1\tB1"}});
        QCOMPARE(h.store.clips().size(), 1);
        const ClipboardItemPtr clip = h.store.clips().first();  // read back from the store
        QCOMPARE(clip->type(), QStringLiteral("richText"));
        QCOMPARE(clip->content(), rtf);
        QCOMPARE(clip->richTextHTML(), std::optional<QByteArray>(html));
        const QList<Pasteboard::Entry> entries = ClipboardMonitor::clipboardEntries(*clip);
        QVERIFY(entries.contains(Pasteboard::Entry(PasteboardType::rtf, rtf)));
        QVERIFY(entries.contains(Pasteboard::Entry(PasteboardType::html, html)));
        // The preview draws the owner's table, with its rules.
        QVERIFY(clip->getRichTextAttributedString().value_or(QString()).contains(QStringLiteral("<table")));

        // A new content drops formatting that belonged to the old one.
        clip->setContent(rtfOf("other"));
        QVERIFY(!clip->richTextHTML());
    }

    void webFormattingOfferedWithRtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<bool>("kept");
        QTest::newRow("a secret in the table: masked as plain text, formatting gone")
            << rtfOf("password: hunter2-Sekret99") << QByteArray("<p>password: hunter2-Sekret99</p>") << false;
        QTest::newRow("formatting over the limit is left out")
            << rtfOf("short") << "<p>" + QByteArray(600000, 'x') + "</p>" << false;
        QTest::newRow("UTF-16 formatting is kept as UTF-8")
            << rtfOf("caf\\'e9") << QByteArray("\xff\xfe<\0p\0>\0c\0a\0f\0\xe9\0<\0/\0p\0>\0", 24) << true;
        // LibreOffice ends its HTML with a NUL, as it does its RTF.
        QTest::newRow("LibreOffice's closing NUL is left out")
            << rtfOf("caf\\'e9") << QByteArray("<p>caf\xc3\xa9</p>\0", 13) << true;
        QTest::newRow("a closing NUL of UTF-16 is left out")
            << rtfOf("caf\\'e9") << QByteArray("\xff\xfe<\0p\0>\0c\0a\0f\0\xe9\0<\0/\0p\0>\0\0\0", 26) << true;
    }
    void webFormattingOfferedWithRtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(QByteArray, html);
        QFETCH(bool, kept);
        CaptureHarness h;
        h.copy({{PasteboardType::rtf, rtf}, {PasteboardType::html, html}});
        QCOMPARE(h.store.clips().size(), 1);
        const ClipboardItemPtr clip = h.store.clips().first();
        QCOMPARE(clip->richTextHTML().has_value(), kept);
        if (kept)
            QCOMPARE(Text::decodeUtf8(*clip->richTextHTML()), std::optional<QString>(QStringLiteral("<p>café</p>")));
        else
            QVERIFY(!ClipboardMonitor::clipboardEntries(*clip).contains(Pasteboard::Entry(PasteboardType::html, html)));
    }

    // HTML alone, ended by a NUL: the document without it.
    void htmlEndedByANulIsKeptWithoutIt()
    {
        CaptureHarness h;
        h.copy({{PasteboardType::html, QByteArray("<p>caf\xc3\xa9</p>\0\0", 14)}});
        QCOMPARE(h.store.clips().size(), 1);
        QCOMPARE(h.store.clips().first()->content(), QByteArray("<p>caf\xc3\xa9</p>"));
    }

    // An RTF document over the limit is kept as the start of its text, cut
    // where the whole text is: a reading that stops early gives the same clip.
    void aLargeRtfKeepsTheStartOfItsText_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        // Body pieces repeated past the limit, around what is being cut.
        const auto repeated = [](const QByteArray &piece, qsizetype bytes) {
            QByteArray out;
            out.reserve(bytes + piece.size());
            while (out.size() < bytes)
                out += piece;
            return out;
        };
        const auto rtf = [](const QByteArray &body) { return rtfOf(QString::fromLatin1(body)); };
        const qsizetype limit = ClipboardMonitor::maxTextContentSize;
        QTest::newRow("the cut inside a group")
            << rtf(repeated("words ", limit - 10) + "{\\b bold words that go on past the cut}" + repeated("tail ", 4000));
        QTest::newRow("the cut inside \\u escapes (three bytes each)") << rtf(repeated("\\u8364?", 3 * limit));
        // U+1F600 as the pair of \u escapes a word processor writes for it.
        QTest::newRow("the cut inside a pair of \\u escapes")
            << rtf("a" + repeated("\\u-10179?\\u-8704?", 5 * limit));
        // ASCII up to the cut, where the text's length in characters counts.
        QTest::newRow("a pair of \\u escapes right after the cut")
            << rtf(QByteArray(limit, 'x') + repeated("\\u-10179?\\u-8704?", 100000));
        QTest::newRow("a combining mark right after the cut")
            << rtf(QByteArray(limit - 1, 'x') + "e\\u769?" + QByteArray(1000, 'y'));
        QTest::newRow("the cut inside a character of combining marks")
            << rtf(repeated("e\\u769?\\u770?\\u771?", 4 * limit));
        QTest::newRow("the cut inside an emoji sequence")
            << rtf(repeated("\\u-10179?\\u-9112?\\u8205?\\u-10179?\\u-9111?\\u8205?\\u-10179?\\u-9113? ", 4 * limit));
        QTest::newRow("a picture group at the cut")
            << rtf(repeated("text ", limit - 3) + "{\\pict\\pngblip " + QByteArray(1 << 20, 'a') + "}more\\par "
                     + repeated("after ", 4000));
        QTest::newRow("table cells at the cut")
            << rtf("\\trowd\\cellx1\\cellx2 " + repeated("A1\\cell B1\\cell\\row\n", 12 * limit));
        QTest::newRow("blank past the limit, then text") << rtf(repeated("\\par ", 6 * limit) + "text");
        QTest::newRow("little text in a large document")
            << rtf("short text{\\pict\\pngblip " + QByteArray(limit + 1000, 'a') + "} and its end");
    }
    void aLargeRtfKeepsTheStartOfItsText()
    {
        QFETCH(QByteArray, rtf);
        const std::optional<RtfReader::Document> whole = RtfReader::read(rtf);
        QVERIFY(whole);
        const ClipboardMonitor::TruncatedText expected = ClipboardMonitor::truncateContentIfNeeded(whole->plainText);
        QVERIFY(!expected.data.isEmpty());
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::rtf, rtf}});
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY(clip);
        QCOMPARE(clip->type(), QStringLiteral("plainText"));
        QVERIFY(clip->content() == expected.data);
        QVERIFY(clip->isTruncated());
        QCOMPARE(clip->originalSize(), std::optional<qint64>(rtf.size()));
        QVERIFY2(Text::trimmed(whole->plainText).startsWith(clip->preview()), qPrintable(clip->preview()));
    }

    // A \u escape naming half a surrogate pair, alone: the text around it is
    // kept, the half read as U+FFFD.
    void aLargeRtfWithALoneSurrogateKeepsItsText()
    {
        QByteArray body = "a\\u-10179?b ";
        while (body.size() < ClipboardMonitor::maxTextContentSize + 1000)
            body += "words ";
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::rtf, rtfOf(QString::fromLatin1(body))}});
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        QVERIFY(clip);
        QVERIFY(clip->isTruncated());
        QVERIFY2(clip->content().startsWith("a\xEF\xBF\xBD" "b words"), clip->content().left(40).constData());
    }

    // Of a large RTF document only the text kept is made, not its whole text.
    void aLargeRtfIsReadOnlyAsFarAsItIsKept()
    {
        QByteArray rtf = "{\\rtf1\\ansi{\\fonttbl\\f0 Helvetica;}\\f0\\pard ";
        const QByteArray paragraph = "The figures for this quarter are {\\b better} than last year's.\\par\n";
        while (rtf.size() < 30'000'000)
            rtf += paragraph;
        rtf += '}';
        CaptureHarness h;
        h.pasteboard.setContents({{PasteboardType::rtf, rtf}});
        qbtest::resetPeakMemory();
        const qint64 baseline = qbtest::peakMemory();
        const ClipboardItemPtr clip = h.monitor->extractClipboardData();
        const qint64 grown = qbtest::peakMemory() - baseline;
        QVERIFY(clip);
        QCOMPARE(clip->size(), qint64(ClipboardMonitor::maxTextContentSize));
        // Its whole text, 26 million characters, takes over 50 MB as a string.
        QVERIFY2(grown < (qint64(16) << 20), qPrintable(QString::number(grown >> 20) + " MiB"));
    }

    // Large HTML (any web page can put such on the clipboard) is read on the
    // worker thread, in memory far below what a document built of it takes.
    void largeHtmlIsReadOffTheMainThreadInBoundedMemory_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<bool>("withText");
        QTest::newRow("16 MB, HTML only") << qint64(16000000) << false;
        QTest::newRow("16 MB, with its text") << qint64(16000000) << true;
        QTest::newRow("300 KB, HTML only") << qint64(300000) << false;
    }
    void largeHtmlIsReadOffTheMainThreadInBoundedMemory()
    {
        QFETCH(qint64, bytes);
        QFETCH(bool, withText);
        CaptureHarness h;
        QByteArray html = "<html><head><style>td { border: 1px solid }</style></head><body><table>";
        QByteArray text;
        for (int row = 0; html.size() < bytes - 100; ++row) {
            html += "<tr><td>row " + QByteArray::number(row) + "</td><td>&amp; more</td></tr>\n";
            text += "row " + QByteArray::number(row) + "\t& more\n";
        }
        html += "</table></body></html>";
        QList<Pasteboard::Entry> entries{{PasteboardType::html, html}};
        if (withText)
            entries.append({PasteboardType::utf8String, text});
        h.pasteboard.setContents(entries);
        qbtest::resetPeakMemory();
        const qint64 baseline = qbtest::peakMemory();
        h.monitor->checkClipboard();
        // Only a document read in place could be done by now.
        QCOMPARE(h.monitor->isCapturing(), !withText);
        QVERIFY(h.settle());
        const qint64 grown = qbtest::peakMemory() - baseline;
        QVERIFY2(grown < 3 * bytes + (qint64(64) << 20), qPrintable(QString::number(grown >> 20) + " MiB"));
        QCOMPARE(h.store.clips().size(), 1);
        const ClipboardItemPtr clip = h.store.clips().first();
        QVERIFY2(clip->preview().startsWith(QStringLiteral("row 0\t& more\nrow 1")), qPrintable(clip->preview()));
        if (bytes > ClipboardMonitor::maxTextContentSize) {
            QCOMPARE(clip->type(), QStringLiteral("plainText"));
            QVERIFY(clip->isTruncated());
            QCOMPARE(clip->originalSize(), std::optional<qint64>(html.size()));
            QVERIFY2(clip->size() > 499900 && clip->size() <= 500000, qPrintable(QString::number(clip->size())));
        } else {
            QCOMPARE(clip->type(), QStringLiteral("richText"));
            QCOMPARE(clip->content(), html);
        }
    }

    void htmlText_data()
    {
        QTest::addColumn<QByteArray>("html");
        QTest::addColumn<QString>("text");
        QTest::newRow("blocks, cells and breaks")
            << QByteArray("<h1>Title</h1><p>One   two\nthree</p><table><tr><td>a</td><td>b</td></tr></table>x<br>y")
            << "Title\nOne two three\na\tb\nx\ny";
        // A row is a line, a tab between its cells, also empty ones; a block
        // at the start of a cell stays in its row.
        QTest::newRow("table rows")
            << QByteArray("<table>\n<tr>\n<th>Name</th> <th>Qty</th></tr>\n<tr><td></td><td>4</td><td></td>"
                          "<td><p>x</p><p>y</p></td><td>z</td></tr></table>after")
            << "Name\tQty\n\t4\t\tx\ny\tz\nafter";
        QTest::newRow("a table in a cell")
            << QByteArray("<table><tr><td>out</td><td><table><tr><td>in1</td><td>in2</td></tr></table></td>"
                          "<td>last</td></tr></table>")
            << "out\tin1\tin2\tlast";
        QTest::newRow("hidden parts") << QByteArray("<head><title>T</title><style>p{}</style></head><!-- c --><script>"
                                                    "if (a < b) x()</script><p>shown</p>")
                                      << "shown";
        QTest::newRow("references") << QByteArray("a&amp;b &lt;c&gt; &#233;&#x263A;&nbsp;&bogus; &copy") << "a&b <c> é☺ &bogus; &copy";
        QTest::newRow("preformatted") << QByteArray("<pre>  two\n  lines</pre>") << "  two\n  lines";
        QTest::newRow("UTF-16 with a byte order mark") << QByteArray("\xfe\xff\0<\0p\0>\0h\0i", 12) << "hi";
        // A tag cut by the end of a piece of the reading.
        QTest::newRow("tag across a piece") << QByteArray(QByteArray((1 << 20) - 3, ' ') + "<b>bold</b> end")
                                            << "bold end";
    }
    void htmlText()
    {
        QFETCH(QByteArray, html);
        QFETCH(QString, text);
        const HtmlText::Result read = HtmlText::extract(html, 1000);
        QCOMPARE(read.text, text);
        QVERIFY(!read.cut);
    }

    void htmlTextStopsAtItsLimit()
    {
        QByteArray html;
        for (int i = 0; i < 100000; ++i)
            html += "<p>paragraph " + QByteArray::number(i) + "</p>";
        const HtmlText::Result read = HtmlText::extract(html, 5000);
        QVERIFY(read.cut);
        QVERIFY(read.text.size() > 5000 && read.text.size() < 5100);
        QVERIFY(read.text.startsWith(QStringLiteral("paragraph 0\nparagraph 1\n")));
    }

    // A copy made in one of the program's own windows (Live Text's, Quick
    // Look's) is the program's own, not that of the window in front before.
    void aCopyMadeInTheProgramsOwnWindowsIsItsOwn()
    {
        CaptureHarness h;
        h.monitor->startMonitoring();
        QVERIFY(Pasteboard::general().write({{PasteboardType::string, "words from a picture"}}));
        QVERIFY(QTest::qWaitFor([&] { return h.store.clips().size() == 1; }));
        const ClipboardItemPtr clip = h.store.clips().first();
        QCOMPARE(clip->sourceAppName(), std::optional<QString>(QStringLiteral("Quillbox")));
        QCOMPARE(clip->sourceAppBundleID(), std::optional<QString>(QStringLiteral("quillbox")));
        // Another program's copy is that program's again.
        h.pasteboard.setText(QStringLiteral("from the editor"));
        QVERIFY(QTest::qWaitFor([&] { return h.store.clips().size() == 2; }));
        QCOMPARE(h.store.clips().first()->sourceAppName(), std::optional<QString>(QStringLiteral("Text Editor")));
    }

    // The application of a copy is the one in front when the copy was made,
    // and the ignore list is asked then: a slow copy is read after the user
    // went on to another window.
    void theSourceIsTakenWhenTheCopyIsMade_data()
    {
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("stored");
        QTest::newRow("credited to the editor") << "" << "Text Editor";
        QTest::newRow("editor ignored") << "org.example.Editor" << "";
        QTest::newRow("the browser gone to is ignored") << "org.example.Browser" << "Text Editor";
    }
    void theSourceIsTakenWhenTheCopyIsMade()
    {
        QFETCH(QString, ignored);
        QFETCH(QString, stored);
        CaptureHarness h;
        UserDefaults::standard().set(QStringLiteral("ignoredAppBundleIDs"), ignored);
        h.monitor->startMonitoring();
        // The change is noticed while the editor is in front; its contents
        // come when the browser is.
        QObject::connect(&h.pasteboard, &Pasteboard::changeNoticed, &h.pasteboard, [&] {
            h.workspace.setFront(RunningApp{QStringLiteral("org.example.Browser"), QStringLiteral("Browser"), 5, 5, true});
        });
        h.pasteboard.setText(QStringLiteral("copied in the editor"));
        QVERIFY(qbtest::timersStartedBeforeHaveRun());  // the queued look at the change
        QVERIFY(h.settle());
        QCoreApplication::processEvents();
        const auto clips = h.store.clips();
        QCOMPARE(clips.size(), stored.isEmpty() ? 0 : 1);
        if (!stored.isEmpty())
            QCOMPARE(clips.first()->sourceAppName(), std::optional<QString>(stored));
    }

    void nothingUsable()
    {
        CaptureHarness h;
        h.pasteboard.setContents({{QStringLiteral("text/html"), "<img src=\"x.png\">"}});  // HTML with no text
        QVERIFY(!h.monitor->extractClipboardData());
        h.pasteboard.setContents({});
        QVERIFY(!h.monitor->extractClipboardData());
        // A URI list without a local file is no file.
        h.pasteboard.setContents({{PasteboardType::fileURL, "https://example.org/\r\n"}});
        QVERIFY(!h.monitor->extractClipboardData());
    }
};

QB_TEST(TestClipboardExtraction)
#include "tst_extraction.moc"
