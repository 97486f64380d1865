#include "HistoryTestSupport.h"
#include "TestSupport.h"

#include "ClipDrag.h"

#include <QUrl>

using namespace historytest;

namespace {

ClipboardItem clip(ClipboardType type, const QByteArray &content, const std::optional<QString> &path = {})
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = QStringLiteral("preview");
    v.size = content.size();
    v.sourceFilePath = path;
    return ClipboardItem(v);
}

QImage redSquare()
{
    QImage image(6, 4, QImage::Format_ARGB32);
    image.fill(Qt::red);
    return image;
}

} // namespace

// What a history row offers when it is dragged out, by the clip's type.
class TestClipDrag : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void offersByType_data()
    {
        const QByteArray rtf = "{\\rtf1\\ansi {\\b bold} text}";
        QTest::addColumn<int>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("formats");
        QTest::addColumn<QString>("text");
        QTest::newRow("text") << int(ClipboardType::plainText) << QByteArray("héllo") << QString()
                              << QStringList{"text/plain"} << "héllo";
        QTest::newRow("link") << int(ClipboardType::link) << QByteArray("https://example.org") << QString()
                              << QStringList{"text/plain"} << "https://example.org";
        QTest::newRow("colour") << int(ClipboardType::color) << QByteArray("#FF5733") << QString()
                                << QStringList{"text/plain"} << "#FF5733";
        QTest::newRow("rich text: RTF first, then HTML and plain text")
            << int(ClipboardType::richText) << rtf << QString() << QStringList{"text/rtf", "text/html", "text/plain"}
            << "bold text";
        QTest::newRow("rich text kept as HTML: no RTF")
            << int(ClipboardType::richText) << QByteArray("<p><b>bold</b> text</p>") << QString()
            << QStringList{"text/html", "text/plain"} << "bold text";
        QTest::newRow("text that is no UTF-8 offers nothing")
            << int(ClipboardType::plainText) << QByteArray("\xff\xfe") << QString() << QStringList{} << QString();
        QTest::newRow("file") << int(ClipboardType::file) << QByteArray("/home/u/a b.pdf") << "/home/u/a b.pdf"
                              << QStringList{"text/uri-list"} << QString();
        QTest::newRow("file whose path was never stored")
            << int(ClipboardType::file) << QByteArray("/home/u/a.pdf") << QString() << QStringList{} << QString();
        QTest::newRow("image that does not decode")
            << int(ClipboardType::image) << QByteArray("not an image") << QString() << QStringList{} << QString();
    }
    void offersByType()
    {
        QFETCH(int, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, path);
        QFETCH(QStringList, formats);
        QFETCH(QString, text);
        const auto data = ClipDrag::mimeData(
            clip(ClipboardType(type), content, path.isEmpty() ? std::nullopt : std::optional<QString>(path)));
        QCOMPARE(data->formats(), formats);
        if (formats.contains(QStringLiteral("text/plain")))
            QCOMPARE(data->text(), text);
        if (formats.contains(QStringLiteral("text/rtf")))
            QCOMPARE(data->data(QStringLiteral("text/rtf")), content);
        if (formats.contains(QStringLiteral("text/uri-list")))
            QCOMPARE(data->urls(), QList<QUrl>{QUrl::fromLocalFile(path)});
    }

    void imagesAreOfferedAsPng_data()
    {
        QTest::addColumn<QByteArray>("format");
        QTest::newRow("stored as PNG") << QByteArray("PNG");
        QTest::newRow("stored as JPEG") << QByteArray("JPEG");
    }
    void imagesAreOfferedAsPng()
    {
        QFETCH(QByteArray, format);
        const QByteArray stored = encodedImage(redSquare(), format.constData());
        const auto data = ClipDrag::mimeData(clip(ClipboardType::image, stored));
        QCOMPARE(data->formats(), QStringList{QStringLiteral("image/png")});
        const QByteArray png = data->data(QStringLiteral("image/png"));
        QVERIFY(png.startsWith("\x89PNG"));
        if (format == "PNG")
            QCOMPARE(png, stored);
        QCOMPARE(QImage::fromData(png).size(), QSize(6, 4));
    }
};

QB_TEST(TestClipDrag)
#include "tst_clipdrag.moc"
