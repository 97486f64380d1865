#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "Dates.h"
#include "Formatters.h"
#include "RtfReader.h"
#include "StoredLanguage.h"
#include "Text.h"

#include <QBuffer>
#include <QImage>

#include <SQLiteCpp/Database.h>

namespace {
std::shared_ptr<ClipboardItem> clipOf(ClipboardType type, const QByteArray &content, const QString &preview = {})
{
    ClipboardItem::Values v;
    v.type = type;
    v.content = content;
    v.preview = preview;
    return std::make_shared<ClipboardItem>(v);
}

// A text clip inserted through `context` and saved.
std::shared_ptr<ClipboardItem> savedText(ModelContext &context, const QString &text)
{
    auto clip = textClip(text);
    context.insert(clip);
    context.save();
    return clip;
}
// The same through a context of its own, gone on return.
std::shared_ptr<ClipboardItem> savedText(ModelContainer &container, const QString &text)
{
    ModelContext context(container);
    return savedText(context, text);
}

using OptString = std::optional<QString>;
} // namespace

Q_DECLARE_METATYPE(ClipboardType)
Q_DECLARE_METATYPE(OptString)

class TestClipRecord : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void newClipDefaults()
    {
        ClipboardItem::Values v;
        v.type = ClipboardType::link;
        ClipboardItem clip(v);
        QCOMPARE(clip.type(), QStringLiteral("link"));
        QVERIFY(!clip.maskMode() && !clip.sourceURL());
        QVERIFY(!clip.excludeFromSync() && !clip.hideFromPopover() && !clip.deleteAfterPaste());
        QCOMPARE(clip.ocrStatus(), QStringLiteral("notProcessed"));
        QCOMPARE(clip.deviceOrigin(), QStringLiteral("mac"));
        QCOMPARE(clip.syncStatus(), QStringLiteral("pending"));
        QCOMPARE(clip.copyCount(), 0);
        QVERIFY(!clip.id().isNull());
        QVERIFY(!clip.modelContext());
    }

    void typedViewsAreLenient_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<ClipboardType>("kind");
        QTest::addColumn<QString>("ocr");
        QTest::addColumn<int>("status");
        QTest::newRow("known") << "richText" << ClipboardType::richText << "noTextFound"
                               << int(ClipboardItem::OCRStatus::noTextFound);
        QTest::newRow("other case") << "Image" << ClipboardType::plainText << "Completed"
                                    << int(ClipboardItem::OCRStatus::notProcessed);
        QTest::newRow("empty") << "" << ClipboardType::plainText << "" << int(ClipboardItem::OCRStatus::notProcessed);
        QTest::newRow("unknown") << "video" << ClipboardType::plainText << "queued"
                                 << int(ClipboardItem::OCRStatus::notProcessed);
    }
    void typedViewsAreLenient()
    {
        QFETCH(QString, type);
        QFETCH(ClipboardType, kind);
        QFETCH(QString, ocr);
        QFETCH(int, status);
        ClipboardItem clip;
        clip.setType(type);
        clip.setOcrStatus(ocr);
        QCOMPARE(clip.clipboardType(), kind);
        QCOMPARE(int(clip.currentOCRStatus()), status);
        QCOMPARE(clip.type(), type);
    }

    void addTag_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("after");
        const QString thirty(30, u'x');
        QStringList ten;
        for (int i = 0; i < 10; ++i)
            ten.append(QStringLiteral("t%1").arg(i));
        QString emoji;
        for (int i = 0; i < 30; ++i)
            emoji += QStringLiteral("👍🏽");
        QTest::newRow("trimmed") << QStringList{} << " work \n" << QStringList{"work"};
        QTest::newRow("other case refused") << QStringList{"work"} << "WORK" << QStringList{"work"};
        QTest::newRow("case kept") << QStringList{} << "Urgent" << QStringList{"Urgent"};
        QTest::newRow("30 characters") << QStringList{} << thirty << QStringList{thirty};
        QTest::newRow("31 characters") << QStringList{} << thirty + u'x' << QStringList{};
        QTest::newRow("30 emoji are 30 characters") << QStringList{} << emoji << QStringList{emoji};
        QTest::newRow("empty") << QStringList{} << "" << QStringList{};
        QTest::newRow("only spaces") << QStringList{} << "   " << QStringList{};
        QTest::newRow("eleventh refused") << ten << "new" << ten;
    }
    void addTag()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, tag);
        QFETCH(QStringList, after);
        ClipboardItem clip;
        clip.setTags(before);
        clip.addTag(tag);
        QCOMPARE(clip.tags(), after);
    }

    void removeTag_data()
    {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("every copy") << QStringList{"Work", "x", "Work"} << "Work" << QStringList{"x"};
        QTest::newRow("case-sensitive") << QStringList{"Work"} << "work" << QStringList{"Work"};
        QTest::newRow("not trimmed") << QStringList{"Work"} << " Work" << QStringList{"Work"};
        QTest::newRow("absent") << QStringList{"a", "b"} << "c" << QStringList{"a", "b"};
    }
    void removeTag()
    {
        QFETCH(QStringList, before);
        QFETCH(QString, tag);
        QFETCH(QStringList, after);
        ClipboardItem clip;
        clip.setTags(before);
        clip.removeTag(tag);
        QCOMPARE(clip.tags(), after);
    }

    void recordCopyCountsUses()
    {
        QDateTime now(QDate(2024, 1, 1), QTime(9, 0));
        Clock::setNowFunction([&now] { return now; });
        ClipboardItem clip;
        clip.recordCopy();
        QCOMPARE(clip.copyCount(), 1);
        QCOMPARE(clip.firstCopyDate(), std::optional<QDateTime>(now));
        QCOMPARE(clip.lastCopyDate(), std::optional<QDateTime>(now));
        const QDateTime first = now;
        now = now.addSecs(60);
        clip.recordCopy();
        Clock::setNowFunction({});
        QCOMPARE(clip.copyCount(), 2);
        QCOMPARE(clip.firstCopyDate(), std::optional<QDateTime>(first));
        QCOMPARE(clip.lastCopyDate(), std::optional<QDateTime>(now));
    }

    void changesAreTrackedInTheContext()
    {
        TempStore store;
        ModelContext context(*store.container);
        auto clip = savedText(context, QStringLiteral("tags"));
        clip->addTag(QStringLiteral("a"));
        clip->recordCopy();
        context.save();
        ModelContext other(*store.container);
        const auto stored = other.find<ClipboardItem>(clip->id());
        QCOMPARE(stored->tags(), QStringList{"a"});
        QCOMPARE(stored->copyCount(), 1);
    }

    // A language guess stored with a clip holds only as long as what it was
    // guessed from: the store forgets it at any change of that, whoever
    // writes, and keeps it at a change of anything else.
    void aStoredLanguageIsForgottenWithWhatItWasGuessedFrom_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<bool>("forgotten");
        for (const char *field : {"content", "preview", "type", "size", "fileExtension", "sourceFileName"})
            QTest::newRow(field) << QString::fromLatin1(field) << true;
        QTest::newRow("pin") << QStringLiteral("isPinned") << false;
        QTest::newRow("copy count and time") << QStringLiteral("copy") << false;
        QTest::newRow("same preview") << QStringLiteral("same preview") << false;
    }
    void aStoredLanguageIsForgottenWithWhatItWasGuessedFrom()
    {
        QFETCH(QString, change);
        QFETCH(bool, forgotten);
        TempStore store;
        ModelContext context(*store.container);
        auto clip = savedText(context, QStringLiteral("{\"a\": 1}"));
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), OptString());
        QVERIFY(StoredLanguage::store(StoredLanguage::targetOf(*store.container, *clip), QStringLiteral("JSON")));
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), OptString(QStringLiteral("JSON")));

        ModelContext other(*store.container);
        const auto stored = other.find<ClipboardItem>(clip->id());
        if (change == u"content")
            stored->setContent(QByteArrayLiteral("plain words"));
        else if (change == u"preview")
            stored->setPreview(QStringLiteral("plain words"));
        else if (change == u"type")
            stored->setType(ClipboardTypes::rawValue(ClipboardType::richText));
        else if (change == u"size")
            stored->setSize(stored->size() + 1);
        else if (change == u"fileExtension")
            stored->setFileExtension(QStringLiteral("txt"));
        else if (change == u"sourceFileName")
            stored->setSourceFileName(QStringLiteral("notes"));
        else if (change == u"isPinned")
            stored->setIsPinned(true);
        else if (change == u"copy")
            stored->recordCopy();
        else
            stored->setPreview(stored->preview() + QStringLiteral(" "));
        if (change == u"same preview")
            stored->setPreview(stored->preview().chopped(1));
        other.save();
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()),
                 forgotten ? OptString() : OptString(QStringLiteral("JSON")));
    }

    // A guess made from a clip as it was is not stored once it changed.
    void aGuessOfAChangedClipIsNotStored()
    {
        TempStore store;
        std::shared_ptr<ClipboardItem> clip;
        {
            ModelContext context(*store.container);
            clip = savedText(context, QStringLiteral("{\"a\": 1}"));
            const StoredLanguage::Target before = StoredLanguage::targetOf(*store.container, *clip);
            clip->setContent(QByteArrayLiteral("plain words"));
            clip->setPreview(QStringLiteral("plain words"));
            context.save();
            QVERIFY(!StoredLanguage::store(before, QStringLiteral("JSON")));
            QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), OptString());
            // Nor once the clip is gone, or the store closed.
            context.remove(clip);
            context.save();
            QVERIFY(!StoredLanguage::store(StoredLanguage::targetOf(*store.container, *clip), QString()));
        }
        const StoredLanguage::Target closed = StoredLanguage::targetOf(*store.container, *clip);
        store.container.reset();
        QVERIFY(!StoredLanguage::store(closed, QString()));
    }

    // A store of an earlier version gets the column and keeps its clips.
    void anEarlierStoreGetsTheLanguageColumn()
    {
        TempStore store;
        const auto clip = savedText(*store.container, QStringLiteral("kept"));
        store.container.reset();
        {
            SQLite::Database db(store.path().toStdString(), SQLite::OPEN_READWRITE);
            for (const char *sql : {"DROP INDEX \"ZCLIPBOARDITEM_codeLanguage\"",
                                    "DROP TRIGGER \"ZCLIPBOARDITEM_forgetLanguage\"",
                                    "DROP TRIGGER \"ZCLIPBOARDITEM_forgetLanguageOfContent\"",
                                    "DROP TRIGGER \"ZCLIPBOARDITEM_forgetLanguageOfNewContent\"",
                                    "ALTER TABLE \"ZCLIPBOARDITEM\" DROP COLUMN \"codeLanguage\""})
                db.exec(sql);
        }
        store.reopen();
        ModelContext context(*store.container);
        QCOMPARE(::previews(context.fetch(FetchDescriptor<ClipboardItem>())), QStringList{"kept"});
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), OptString());
        QVERIFY(StoredLanguage::store(StoredLanguage::targetOf(*store.container, *clip), QString()));
        QCOMPARE(StoredLanguage::stored(*store.container, clip->id()), OptString(QString()));
    }

    // ---- read-outs ----

    void contentAsString_data()
    {
        QTest::addColumn<ClipboardType>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<OptString>("expected");
        QTest::newRow("image gives nothing") << ClipboardType::image << QByteArray("text") << OptString();
        QTest::newRow("rich text that is plain UTF-8") << ClipboardType::richText << QByteArray("plain ü")
                                                       << OptString(QStringLiteral("plain ü"));
        QTest::newRow("rich text RTF") << ClipboardType::richText << QByteArray("{\\rtf1\\ansi Hi\\par there}")
                                       << OptString(QStringLiteral("Hi\nthere"));
        QTest::newRow("rich text RTF ended by NULs") << ClipboardType::richText << QByteArray("{\\rtf1\\ansi Hi}\0\0", 17)
                                                     << OptString(QStringLiteral("Hi"));
        QTest::newRow("rich text HTML gives its text, not its markup")
            << ClipboardType::richText << QByteArray("<meta charset='utf-8'><p>Hello <b>w\xc3\xb6rld</b><img src=\"x.png\"></p>")
            << OptString(QStringLiteral("Hello wörld"));
        QTest::newRow("invalid UTF-8") << ClipboardType::plainText << QByteArray("a\xff\xfe") << OptString();
        QTest::newRow("file path") << ClipboardType::file << QByteArray("/home/u/a b.txt")
                                   << OptString(QStringLiteral("/home/u/a b.txt"));
        QTest::newRow("empty text") << ClipboardType::plainText << QByteArray() << OptString(QString());
        QTest::newRow("byte-order mark kept") << ClipboardType::plainText << QByteArray("\xEF\xBB\xBF" "abc")
                                              << OptString(QStringLiteral("\uFEFFabc"));
    }
    void contentAsString()
    {
        QFETCH(ClipboardType, type);
        QFETCH(QByteArray, content);
        QFETCH(OptString, expected);
        const auto clip = clipOf(type, content, QStringLiteral("preview"));
        QCOMPARE(clip->getContentAsString(), expected);
    }

    void typeSpecificReadouts()
    {
        const auto text = clipOf(ClipboardType::plainText, "#ff0000");
        QVERIFY(!text->getColorValue());
        QVERIFY(!text->getPlainTextFromRTF());
        QVERIFY(!text->getRichTextAttributedString());
        QVERIFY(text->getContentAsImage().isNull());
        const auto color = clipOf(ClipboardType::color, "#ff0000");
        QCOMPARE(color->getColorValue(), OptString(QStringLiteral("#ff0000")));

        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        QImage(3, 2, QImage::Format_RGB32).save(&buffer, "PNG");
        QCOMPARE(clipOf(ClipboardType::image, png)->getContentAsImage().size(), QSize(3, 2));
        QVERIFY(clipOf(ClipboardType::image, "not an image")->getContentAsImage().isNull());
    }

    void filePaths_data()
    {
        QTest::addColumn<ClipboardType>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<OptString>("path");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("one file") << ClipboardType::file << QByteArray("/a/x.pdf") << OptString("/a/x.pdf")
                                  << QStringList{"/a/x.pdf"};
        QTest::newRow("several files") << ClipboardType::file << QByteArray("/a/x.pdf\n/a/y z.txt\n/b")
                                       << OptString("/a/x.pdf") << QStringList{"/a/x.pdf", "/a/y z.txt", "/b"};
        QTest::newRow("a path with a line break is one path")
            << ClipboardType::file << QByteArray("/a/x\n/etc/passwd") << OptString("/a/x\n/etc/passwd")
            << QStringList{"/a/x\n/etc/passwd"};
        QTest::newRow("content not listing the path") << ClipboardType::file << QByteArray("/other\n/b")
                                                      << OptString("/a/x.pdf") << QStringList{"/a/x.pdf"};
        QTest::newRow("no path") << ClipboardType::file << QByteArray("/a/x.pdf") << OptString() << QStringList{};
        QTest::newRow("not a file") << ClipboardType::plainText << QByteArray("/a/x.pdf") << OptString("/a/x.pdf")
                                    << QStringList{};
    }
    void filePaths()
    {
        QFETCH(ClipboardType, type);
        QFETCH(QByteArray, content);
        QFETCH(OptString, path);
        QFETCH(QStringList, expected);
        const auto clip = clipOf(type, content);
        clip->setSourceFilePath(path);
        QCOMPARE(clip->filePaths(), expected);
    }

    void richTextReadsRtfThenHtml()
    {
        const auto rtf = clipOf(ClipboardType::richText, "{\\rtf1\\ansi{\\colortbl;\\red255\\green0\\blue0;}"
                                                         "plain {\\b bold} \\cf1 red}");
        const QString html = rtf->getRichTextAttributedString().value();
        QVERIFY(html.contains(QStringLiteral("font-weight:bold;\">bold")));
        QVERIFY(html.contains(QStringLiteral("color:#ff0000;\">red")));
        const auto htmlClip = clipOf(ClipboardType::richText,
                                     "<p>Hello <b>world</b><img src=\"file:///etc/passwd\"></p>");
        const QString read = htmlClip->getRichTextAttributedString().value();
        QVERIFY(read.contains(QStringLiteral("world")));
        QVERIFY(!clipOf(ClipboardType::richText, "\xff\xfe")->getRichTextAttributedString());
    }

    void utf8StringPrefix_data()
    {
        QTest::addColumn<ClipboardType>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<int>("maxBytes");
        QTest::addColumn<OptString>("expected");
        const QByteArray hello("h\xc3\xa9llo");  // é is two bytes
        QTest::newRow("fits") << ClipboardType::plainText << hello << 6 << OptString(QString::fromUtf8(hello));
        QTest::newRow("cut inside é") << ClipboardType::plainText << hello << 2 << OptString(QStringLiteral("h"));
        QTest::newRow("cut after é") << ClipboardType::link << hello << 3 << OptString(QStringLiteral("hé"));
        QTest::newRow("limit 1 on a two-byte start") << ClipboardType::plainText << QByteArray("\xc3\xa9x") << 1
                                                     << OptString();
        QTest::newRow("invalid byte ends the prefix") << ClipboardType::color << QByteArray("ab\xff" "cdef") << 5
                                                      << OptString(QStringLiteral("ab"));
        QTest::newRow("limit 0") << ClipboardType::plainText << hello << 0 << OptString();
        QTest::newRow("empty content") << ClipboardType::plainText << QByteArray() << 10 << OptString();
        QTest::newRow("file") << ClipboardType::file << hello << 100 << OptString();
        QTest::newRow("image") << ClipboardType::image << hello << 100 << OptString();
        QTest::newRow("rich text") << ClipboardType::richText << hello << 100 << OptString();
        QTest::newRow("invalid but short") << ClipboardType::plainText << QByteArray("\xff") << 4 << OptString();
    }
    void utf8StringPrefix()
    {
        QFETCH(ClipboardType, type);
        QFETCH(QByteArray, content);
        QFETCH(int, maxBytes);
        QFETCH(OptString, expected);
        QCOMPARE(clipOf(type, content)->utf8StringPrefix(maxBytes), expected);
    }

    void previews_data()
    {
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("displayLength");
        QTest::addColumn<int>("shortLength");
        QTest::newRow("80") << 80 << 80 << 80;
        QTest::newRow("81") << 81 << 81 << 83;
        QTest::newRow("200") << 200 << 200 << 83;
        QTest::newRow("201") << 201 << 203 << 83;
    }
    void previews()
    {
        QFETCH(int, length);
        QFETCH(int, displayLength);
        QFETCH(int, shortLength);
        QString preview;
        for (int i = 0; i < length; ++i)
            preview += QStringLiteral("é");  // e + combining accent: one character, two units
        const auto clip = clipOf(ClipboardType::plainText, {}, preview);
        QCOMPARE(Text::characterCount(clip->displayPreview()), displayLength);
        QCOMPARE(Text::characterCount(clip->shortPreview()), shortLength);
        QCOMPARE(clip->displayPreview().endsWith(QStringLiteral("...")), displayLength != length);
    }

    void formattedSize_data()
    {
        QTest::addColumn<qint64>("size");
        QTest::addColumn<bool>("truncated");
        QTest::addColumn<qint64>("original");  // -1: absent
        QTest::addColumn<QString>("expected");
        QTest::newRow("bytes") << qint64(532) << false << qint64(-1) << "532 bytes";
        QTest::newRow("truncated") << qint64(500000) << true << qint64(2500000) << "500 KB (truncated from 2.5 MB)";
        QTest::newRow("truncated without original") << qint64(500000) << true << qint64(-1) << "500 KB";
        QTest::newRow("original without flag") << qint64(1000) << false << qint64(2000) << "1 KB";
    }
    void formattedSize()
    {
        QFETCH(qint64, size);
        QFETCH(bool, truncated);
        QFETCH(qint64, original);
        QFETCH(QString, expected);
        ClipboardItem clip;
        clip.setSize(size);
        clip.setIsTruncated(truncated);
        if (original >= 0)
            clip.setOriginalSize(original);
        QCOMPARE(clip.formattedSize(), expected);
    }

    void maskAndRecognitionReadouts()
    {
        ClipboardItem clip;
        QVERIFY(!clip.masksPreviews());
        clip.setMaskMode(QStringLiteral("listOnly"));
        QVERIFY(!clip.masksPreviews());
        clip.setMaskMode(QStringLiteral("listAndPreviews"));
        QVERIFY(clip.masksPreviews());

        clip.setPreview(QStringLiteral("Screenshot"));
        QCOMPARE(clip.searchableContent(), QStringLiteral("Screenshot"));
        clip.setOcrStatus(QStringLiteral("processing"));
        clip.setImageTextContent(QStringLiteral("Total 12"));
        QVERIFY(!clip.hasOCRResults());
        clip.setOcrStatus(QStringLiteral("completed"));
        QVERIFY(clip.hasOCRResults());
        clip.setOcrDetectedColors(QStringList{});
        clip.setOcrDetectedURLs(QStringList{QStringLiteral("a.example"), QStringLiteral("b.example")});
        QCOMPARE(clip.searchableContent(), QStringLiteral("Screenshot Total 12  a.example b.example"));
        clip.setImageTextContent(std::nullopt);
        QVERIFY(!clip.hasOCRResults());
    }

    void formattedDateIsRelativeToNow()
    {
        const QDateTime now(QDate(2024, 6, 1), QTime(12, 0));
        Clock::setNowFunction([now] { return now; });
        ClipboardItem clip;
        clip.setTimestamp(now.addSecs(-7200));
        QCOMPARE(clip.formattedDate(), QStringLiteral("2 hours ago"));
        Clock::setNowFunction({});
    }

    // ---- formatters ----

    void byteCounts_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("zero") << qint64(0) << "Zero KB";
        QTest::newRow("one") << qint64(1) << "1 byte";
        QTest::newRow("999") << qint64(999) << "999 bytes";
        QTest::newRow("1000") << qint64(1000) << "1 KB";
        QTest::newRow("1499") << qint64(1499) << "1 KB";
        QTest::newRow("1500") << qint64(1500) << "2 KB";
        QTest::newRow("rounds up a unit") << qint64(999500) << "1 MB";
        QTest::newRow("1.5 MB") << qint64(1500000) << "1.5 MB";
        QTest::newRow("GB") << qint64(1234567890) << "1.23 GB";
    }
    void byteCounts()
    {
        QFETCH(qint64, bytes);
        QFETCH(QString, text);
        QCOMPARE(Formatters::byteCount(bytes), text);
    }

    void relativeDates_data()
    {
        QTest::addColumn<qint64>("offset");  // seconds from now
        QTest::addColumn<QString>("text");
        QTest::newRow("now") << qint64(0) << "in 0 seconds";
        QTest::newRow("seconds") << qint64(-30) << "30 seconds ago";
        QTest::newRow("a minute") << qint64(-60) << "1 minute ago";
        QTest::newRow("59 minutes") << qint64(-3599) << "59 minutes ago";
        QTest::newRow("future hour") << qint64(3600) << "in 1 hour";
        QTest::newRow("days") << qint64(-3 * 86400) << "3 days ago";
        QTest::newRow("a week") << qint64(-8 * 86400) << "1 week ago";
        QTest::newRow("a month") << qint64(-40 * 86400) << "1 month ago";
        QTest::newRow("a year") << qint64(-400 * 86400) << "1 year ago";
    }
    void relativeDates()
    {
        QFETCH(qint64, offset);
        QFETCH(QString, text);
        const QDateTime now(QDate(2024, 6, 15), QTime(12, 0));
        QCOMPARE(Formatters::relativeDate(now.addSecs(offset), now), text);
    }

    // Months and days are counted by the local clock across a change of the
    // zone's offset (TZ is Berlin's: summer time from 31 March 2024 02:00 to
    // 27 October 03:00).
    void relativeDatesAcrossSummerTime_data()
    {
        QTest::addColumn<QDateTime>("date");
        QTest::addColumn<QDateTime>("now");
        QTest::addColumn<QString>("text");
        const auto at = [](int month, int day, int hour, int minute) {
            return QDateTime(QDate(2024, month, day), QTime(hour, minute));
        };
        QTest::newRow("into summer time, two months") << at(2, 15, 12, 30) << at(4, 15, 13, 15) << "2 months ago";
        QTest::newRow("into summer time, under two months") << at(2, 15, 12, 30) << at(4, 15, 12, 15) << "1 month ago";
        QTest::newRow("into summer time, five days") << at(3, 30, 12, 30) << at(4, 4, 13, 15) << "5 days ago";
        QTest::newRow("out of summer time, under four days") << at(10, 25, 13, 15) << at(10, 29, 12, 30) << "3 days ago";
        QTest::newRow("out of summer time, four days") << at(10, 25, 12, 15) << at(10, 29, 12, 30) << "4 days ago";
        QTest::newRow("to the change's day") << at(3, 28, 12, 0) << at(3, 31, 12, 30) << "3 days ago";
        QTest::newRow("from the change's day") << at(3, 31, 1, 30) << at(4, 3, 1, 15) << "2 days ago";
        QTest::newRow("a day short of a month") << at(2, 2, 12, 0) << at(3, 1, 11, 0) << "3 weeks ago";
        QTest::newRow("in two months") << at(4, 15, 13, 15) << at(2, 15, 12, 30) << "in 2 months";
    }
    void relativeDatesAcrossSummerTime()
    {
        QFETCH(QDateTime, date);
        QFETCH(QDateTime, now);
        QFETCH(QString, text);
        // Again, as a listing's rows are: the local days met are kept.
        for (int pass = 0; pass < 2; ++pass)
            QCOMPARE(Formatters::relativeDate(date.toUTC(), now.toUTC()), text);
    }

    // ---- RTF ----

    void rtf_data()
    {
        QTest::addColumn<QByteArray>("rtf");
        QTest::addColumn<OptString>("text");
        QTest::newRow("paragraphs") << QByteArray("{\\rtf1\\ansi{\\fonttbl\\f0\\fswiss Helvetica;}\\f0\\pard Hello\\par World}")
                                    << OptString(QStringLiteral("Hello\nWorld"));
        QTest::newRow("escapes") << QByteArray("{\\rtf1\\ansi\\ansicpg1252 caf\\'e9 \\u8364?\\{x\\}\\\\}")
                                 << OptString(QStringLiteral("café €{x}\\"));
        QTest::newRow("skipped destinations")
            << QByteArray("{\\rtf1{\\colortbl;\\red255\\green0\\blue0;}{\\*\\generator Foo;}{\\info{\\title T}}"
                          "{\\pict\\pngblip 89504e}Text}")
            << OptString(QStringLiteral("Text"));
        QTest::newRow("unicode without fallback") << QByteArray("{\\rtf1\\uc0\\u233 x}") << OptString(QStringLiteral("éx"));
        QTest::newRow("surrogate pair") << QByteArray("{\\rtf1\\u-10179?\\u-8704?}") << OptString(QStringLiteral("😀"));
        QTest::newRow("binary data skipped") << QByteArray("{\\rtf1 a{\\pict\\bin4 }}{}}b}") << OptString(QStringLiteral("ab"));
        QTest::newRow("field result kept") << QByteArray("{\\rtf1 {\\field{\\*\\fldinst HYPERLINK \"http://x\"}{\\fldrslt link}}}")
                                           << OptString(QStringLiteral("link"));
        QTest::newRow("symbols") << QByteArray("{\\rtf1 a\\tab b\\emdash c\\line d}") << OptString(QStringLiteral("a\tb—c\nd"));
        // A table's cells are separated by tabs, as spreadsheets write them
        // as text; an empty cell keeps its place.
        QTest::newRow("table rows")
            << QByteArray("{\\rtf\\ansi\\trowd\\cellx1\\cellx2\\pard\\intbl Name\\cell Qty\\cell\\row\n"
                          "\\trowd\\cellx1\\cellx2\\pard\\intbl Bolt\\cell 4\\cell\\row}")
            << OptString(QStringLiteral("Name\tQty\nBolt\t4\n"));
        QTest::newRow("table with empty cells")
            << QByteArray("{\\rtf\\ansi\\trowd\\pard\\intbl\\cell b\\cell\\cell\\row\\trowd\\pard\\intbl a\\cell\\cell c\\cell\\row}")
            << OptString(QStringLiteral("\tb\t\na\t\tc\n"));
        QTest::newRow("mac code page") << QByteArray("{\\rtf1\\mac caf\\'8e}") << OptString(QStringLiteral("café"));
        QTest::newRow("unclosed") << QByteArray("{\\rtf1 abc") << OptString(QStringLiteral("abc"));
        QTest::newRow("leading blanks") << QByteArray("\n {\\rtf1 x}") << OptString(QStringLiteral("x"));
        QTest::newRow("not RTF") << QByteArray("hello {\\rtf1}") << OptString();
        QByteArray deep("{\\rtf1 ");
        deep += QByteArray(20000, '{') + "x" + QByteArray(20000, '}') + "}";
        QTest::newRow("deep nesting") << deep << OptString(QStringLiteral("x"));
    }
    void rtf()
    {
        QFETCH(QByteArray, rtf);
        QFETCH(OptString, text);
        const auto doc = RtfReader::read(rtf);
        QCOMPARE(doc.has_value(), text.has_value());
        if (doc)
            QCOMPARE(doc->plainText, *text);
    }
};

QB_TEST(TestClipRecord)
#include "tst_cliprecord.moc"
