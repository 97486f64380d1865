#include "TestSupport.h"

#include "StoreTestSupport.h"

#include "ExportableClipboardItem.h"
#include "PersistenceService.h"
#include "StoreError.h"

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTimeZone>

namespace {
const QDateTime t0(QDate(2024, 3, 5), QTime(14, 7, 9), QTimeZone::utc());

QString writeTemp(const QTemporaryDir &dir, const QByteArray &bytes, const QString &name = QStringLiteral("in.json"))
{
    const QString path = dir.path() + u'/' + name;
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(bytes);
    return path;
}

// One valid record, with `patch` applied ("key": value pairs, or key without value to drop it).
QByteArray record(const QString &patch = {}, const QString &drop = {})
{
    QJsonObject o{{"id", "6F9619FF-8B86-D011-B42D-00C04FC964FF"},
                  {"timestamp", "2024-03-05T14:07:09Z"},
                  {"type", "plainText"},
                  {"contentBase64", "aGVsbG8="},
                  {"preview", "hello"},
                  {"size", 5},
                  {"isPinned", false},
                  {"tags", QJsonArray{}},
                  {"copyCount", 0},
                  {"isTruncated", false}};
    if (!patch.isEmpty()) {
        const QJsonObject extra = QJsonDocument::fromJson(patch.toUtf8()).object();
        for (auto it = extra.begin(); it != extra.end(); ++it)
            o.insert(it.key(), it.value());
    }
    if (!drop.isEmpty())
        o.remove(drop);
    return QJsonDocument(o).toJson(QJsonDocument::Compact);
}
} // namespace

class TestHistoryExport : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void exportFileLayout()
    {
        ClipboardItem::Values v;
        v.id = QUuid::fromString(QStringLiteral("6f9619ff-8b86-d011-b42d-00c04fc964ff"));
        v.timestamp = t0.addMSecs(750);  // fractions are lost
        v.type = ClipboardType::link;
        v.content = "https://a.example/x?y=1";
        v.preview = QStringLiteral("https://a.example/x?y=1");
        v.sourceAppName = QStringLiteral("Firefox");
        v.size = 23;
        v.tags = {QStringLiteral("web")};
        v.copyCount = 2;
        v.lastCopyDate = t0.addSecs(60);
        v.sourceAppIcon = QByteArray("not exported");
        v.ocrStatus = QStringLiteral("completed");
        ClipboardItem clip(v);
        clip.setSourceURL(QStringLiteral("https://a.example/"));
        const QByteArray json = HistoryExport::encode(QList<ExportableClipboardItem>{clip.toExportable()});
        QFile fixture(QStringLiteral(QB_FIXTURES_DIR "/store/export-one-clip.json"));
        QVERIFY(fixture.open(QIODevice::ReadOnly));
        const QByteArray expected = fixture.readAll();
        QCOMPARE(json, expected);
        QCOMPARE(HistoryExport::fileName(QDate(2024, 3, 5)), QStringLiteral("Quillbox-Export-2024-03-05.json"));
        QCOMPARE(HistoryExport::encode(QList<ExportableClipboardItem>{}), QByteArray("[]"));
    }

    void exportThenImportGivesTheSameClips()
    {
        TempStore source;
        QList<ClipboardItemPtr> originals;
        {
            ModelContext context(*source.container);
            int i = 0;
            for (ClipboardType type : ClipboardTypes::allCases()) {
                auto c = textClip(QStringLiteral("clip %1 “ü”").arg(i), t0.addSecs(-3600 * i).addMSecs(123), type);
                c->setContent(QByteArray(3000 + i, char('a' + i)) + "\x00\xff");
                c->setSourceAppName(QStringLiteral("App %1").arg(i));
                c->setTags(i % 2 ? QStringList{QStringLiteral("a"), QStringLiteral("b")} : QStringList{});
                c->setIsPinned(i == 2);
                c->setExpiresAt(i == 3 ? std::optional<QDateTime>(t0.addDays(-1)) : std::nullopt);
                c->setIsTruncated(i == 4);
                c->setOriginalSize(i == 4 ? std::optional<qint64>(9999999) : std::nullopt);
                c->setMaskMode(i == 1 ? std::optional<QString>(QStringLiteral("listOnly")) : std::nullopt);
                c->setDeleteAfterPaste(i == 5);
                c->setLinkTitle(type == ClipboardType::link ? std::optional<QString>(QStringLiteral("T")) : std::nullopt);
                c->setImageTextContent(type == ClipboardType::image ? std::optional<QString>(QStringLiteral("ocr")) : std::nullopt);
                c->setOcrStatus(QStringLiteral("completed"));
                c->setSourceAppIcon(QByteArray("icon"));
                context.insert(c);
                originals.append(c);
                ++i;
            }
            context.save();
        }
        QTemporaryDir dir;
        const QString path = dir.path() + u'/' + HistoryExport::fileName(QDate(2024, 3, 5));
        {
            ModelContext context(*source.container);
            HistoryExport::writeFile(path, PersistenceService(context).fetchAllItems());
        }
        QCOMPARE(QFile::permissions(path) & (QFileDevice::ReadGroup | QFileDevice::ReadOther), QFileDevice::Permissions());

        TempStore target;
        ModelContext context(*target.container);
        PersistenceService service(context);
        const HistoryImportResult result = service.importHistory(path);
        QCOMPARE(result.added, originals.size());
        QCOMPARE(result.skipped, 0);
        const auto imported = service.fetchAllItems();
        QCOMPARE(imported.size(), originals.size());
        for (int i = 0; i < originals.size(); ++i) {
            const auto &a = originals[i];
            const auto &b = imported[i];
            QCOMPARE(b->preview(), a->preview());
            QVERIFY(b->id() != a->id());
            QCOMPARE(b->timestamp(), a->timestamp().addMSecs(-123));
            QCOMPARE(b->type(), a->type());
            QCOMPARE(b->content(), a->content());
            QCOMPARE(b->sourceAppName(), a->sourceAppName());
            QCOMPARE(b->tags(), a->tags());
            QCOMPARE(b->isPinned(), a->isPinned());
            QCOMPARE(b->expiresAt(), a->expiresAt());
            QCOMPARE(b->isTruncated(), a->isTruncated());
            QCOMPARE(b->originalSize(), a->originalSize());
            QCOMPARE(b->maskMode(), a->maskMode());
            QCOMPARE(b->deleteAfterPaste(), a->deleteAfterPaste());
            QCOMPARE(b->linkTitle(), a->linkTitle());
            QCOMPARE(b->imageTextContent(), a->imageTextContent());
            QCOMPARE(b->size(), a->size());
            QCOMPARE(b->ocrStatus(), QStringLiteral("notProcessed"));
            QVERIFY(!b->sourceAppIcon());
            QCOMPARE(b->deviceOrigin(), QStringLiteral("mac"));
        }

        // The same file again, or into the history it came from: nothing new.
        QSignalSpy saves(&context, &ModelContext::didSave);
        QCOMPARE(service.importHistory(path).added, 0);
        QCOMPARE(saves.size(), 0);
        ModelContext sourceContext(*source.container);
        QCOMPARE(PersistenceService(sourceContext).importHistory(path).added, 0);
    }

    void sameBeginningIsNotADuplicate()
    {
        // Two clips that share their first 2,000 bytes are different clips.
        TempStore store;
        ModelContext context(*store.container);
        auto stored = textClip(QStringLiteral("one"), t0);
        stored->setContent(QByteArray(2000, 'x') + "one");
        context.insert(stored);
        context.save();
        ExportableClipboardItem other = stored->toExportable();
        other.contentBase64 = QString::fromLatin1(QByteArray(QByteArray(2000, 'x') + "two").toBase64());
        other.preview = QStringLiteral("two");
        QTemporaryDir dir;
        const QString path = writeTemp(dir, HistoryExport::encode(QList<ExportableClipboardItem>{stored->toExportable(), other}));
        const auto result = PersistenceService(context).importHistory(path);
        QCOMPARE(result.added, 1);
        QCOMPARE(previews(PersistenceService(context).fetchAllItems()), (QStringList{"two", "one"}));
    }

    void records_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<int>("added");
        QTest::addColumn<int>("skipped");
        QTest::newRow("empty array") << QByteArray("[]") << 0 << 0;
        QTest::newRow("two equal records") << "[" + record() + "," + record() + "]" << 2 << 0;
        QTest::newRow("missing preview is skipped, the rest imported")
            << "[" + record({}, "preview") + "," + record() + "]" << 1 << 1;
        QTest::newRow("invalid Base64") << "[" + record("{\"contentBase64\":\"aGVs bG8=\"}") + "]" << 0 << 1;
        QTest::newRow("Base64 without padding") << "[" + record("{\"contentBase64\":\"aGVsbG8\"}") + "]" << 0 << 1;
        QTest::newRow("unknown type") << "[" + record("{\"type\":\"video\"}") + "]" << 0 << 1;
        QTest::newRow("type in other case") << "[" + record("{\"type\":\"PlainText\"}") + "]" << 0 << 1;
        QTest::newRow("malformed date") << "[" + record("{\"timestamp\":\"2024-13-05T14:07:09Z\"}") + "]" << 0 << 1;
        QTest::newRow("size as text") << "[" + record("{\"size\":\"5\"}") + "]" << 0 << 1;
        QTest::newRow("fractional count") << "[" + record("{\"copyCount\":1.5}") + "]" << 0 << 1;
        QTest::newRow("id not a UUID") << "[" + record("{\"id\":\"42\"}") + "]" << 0 << 1;
        QTest::newRow("optional with the wrong type") << "[" + record("{\"linkTitle\":7}") + "]" << 0 << 1;
        QTest::newRow("optional null") << "[" + record("{\"linkTitle\":null,\"expiresAt\":null}") + "]" << 1 << 0;
        QTest::newRow("unknown keys ignored") << "[" + record("{\"colour\":\"teal\"}") + "]" << 1 << 0;
        QTest::newRow("not an object") << QByteArray("[1, \"x\"]") << 0 << 2;
        QTest::newRow("empty content") << "[" + record("{\"contentBase64\":\"\"}") + "]" << 1 << 0;
    }
    void records()
    {
        QFETCH(QByteArray, file);
        QFETCH(int, added);
        QFETCH(int, skipped);
        TempStore store;
        ModelContext context(*store.container);
        QTemporaryDir dir;
        const auto result = PersistenceService(context).importHistory(writeTemp(dir, file));
        QCOMPARE(result.added, added);
        QCOMPARE(result.skipped, skipped);
        QCOMPARE(context.fetchCount<ClipboardItem>(), added);
    }

    void importKeepsWhatCaptureKeeps_data()
    {
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<QString>("keptPreview");
        QTest::addColumn<QStringList>("keptTags");
        QTest::addColumn<int>("shortened");
        QTest::addColumn<int>("droppedTags");
        const QString tag30(30, u'a');
        QStringList thousand;
        for (int i = 0; i < 1000; ++i)
            thousand.append(QStringLiteral("tag%1").arg(i));
        const QString flags = QStringLiteral("\U0001F1E9\U0001F1EA");  // one character, four code units
        QTest::newRow("within the limits")
            << QString(200, u'p') << QStringList{"a", tag30} << QString(200, u'p') << QStringList{"a", tag30} << 0 << 0;
        QTest::newRow("10,000-character preview")
            << QStringLiteral("  ") + QString(9998, u'p') << QStringList{} << QString(198, u'p') << QStringList{} << 1 << 0;
        QTest::newRow("200 characters in more code units") << flags.repeated(200) << QStringList{} << flags.repeated(200)
                                                           << QStringList{} << 0 << 0;
        QTest::newRow("201 characters") << flags.repeated(201) << QStringList{} << flags.repeated(200) << QStringList{}
                                        << 1 << 0;
        QTest::newRow("1,000 tags") << QStringLiteral("hello") << thousand << QStringLiteral("hello") << thousand.mid(0, 10)
                                    << 0 << 990;
        QTest::newRow("long, blank and repeated tags")
            << QStringLiteral("hello") << QStringList{tag30 + u'a', " ", " Work ", "work", "WORK", QString(100000, u'x'), "b"}
            << QStringLiteral("hello") << QStringList{"Work", "b"} << 0 << 5;
    }
    void importKeepsWhatCaptureKeeps()
    {
        QFETCH(QString, preview);
        QFETCH(QStringList, tags);
        QFETCH(QString, keptPreview);
        QFETCH(QStringList, keptTags);
        QFETCH(int, shortened);
        QFETCH(int, droppedTags);
        TempStore store;
        ModelContext context(*store.container);
        QTemporaryDir dir;
        QJsonObject o = QJsonDocument::fromJson(record()).object();
        o.insert(QStringLiteral("preview"), preview);
        o.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
        // The same clip again: it is not imported, so nothing of it is cut.
        const QByteArray file = "[" + QJsonDocument(o).toJson() + "," + QJsonDocument(o).toJson() + "]";
        context.insert(textClip(QStringLiteral("x"), t0.addDays(1)));
        context.save();
        const auto result = PersistenceService(context).importHistory(writeTemp(dir, file));
        QCOMPARE(result.added, 2);
        QCOMPARE(result.skipped, 0);
        QCOMPARE(result.shortenedPreviews, 2 * shortened);
        QCOMPARE(result.droppedTags, 2 * droppedTags);
        ModelContext fresh(*store.container);
        const auto all = PersistenceService(fresh).fetchAllItems();
        QCOMPARE(all.size(), 3);
        QCOMPARE(all.last()->preview(), keptPreview);
        QCOMPARE(all.last()->tags(), keptTags);

        // Clips already stored are not imported and not counted as cut.
        const auto again = PersistenceService(context).importHistory(writeTemp(dir, file, QStringLiteral("again.json")));
        QCOMPARE(again.added, 0);
        QCOMPARE(again.shortenedPreviews, 0);
        QCOMPARE(again.droppedTags, 0);
    }

    void importedRecordDefaults()
    {
        TempStore store;
        ModelContext context(*store.container);
        QTemporaryDir dir;
        const QByteArray file = "[" + record("{\"type\":\"image\",\"expiresAt\":\"2001-01-01T00:00:00Z\",\"timestamp\":\"2020-01-01T10:00:00+02:00\"}") + "]";
        context.insert(textClip(QStringLiteral("newer"), t0));
        context.save();
        PersistenceService(context).importHistory(writeTemp(dir, file));
        const auto all = PersistenceService(context).fetchAllItems();
        QCOMPARE(previews(all), (QStringList{"newer", "hello"}));  // sorted in at its own time
        const auto &image = all.last();
        QCOMPARE(image->clipboardType(), ClipboardType::image);
        QCOMPARE(image->content(), QByteArray("hello"));
        QCOMPARE(image->timestamp(), QDateTime(QDate(2020, 1, 1), QTime(8, 0), QTimeZone::utc()));
        QCOMPARE(image->expiresAt(), std::optional<QDateTime>(QDateTime(QDate(2001, 1, 1), QTime(0, 0), QTimeZone::utc())));
        QVERIFY(!image->excludeFromSync() && !image->hideFromPopover() && !image->deleteAfterPaste());
        QCOMPARE(image->ocrStatus(), QStringLiteral("notProcessed"));
        QVERIFY(!image->sourceAppIcon() && !image->linkImageData() && !image->ocrConfidence());
        QVERIFY(image->id() != QUuid::fromString(QStringLiteral("6F9619FF-8B86-D011-B42D-00C04FC964FF")));
    }

    void badFilesChangeNothing_data()
    {
        QTest::addColumn<QByteArray>("file");  // "-": no file at all; "huge": too large
        QTest::addColumn<QString>("reason");
        QTest::newRow("missing file") << QByteArray("-") << "couldn’t be opened";
        QTest::newRow("not JSON") << QByteArray("[{\"id\": ") << "is not valid JSON";
        QTest::newRow("an object") << record() << "does not hold a list of clips";
        QTest::newRow("too large") << QByteArray("huge") << "is too large to import";
    }
    void badFilesChangeNothing()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        TempStore store;
        ModelContext context(*store.container);
        context.insert(textClip(QStringLiteral("kept")));
        context.save();
        QTemporaryDir dir;
        QString path = dir.path() + QStringLiteral("/missing.json");
        if (file == "huge") {
            path = writeTemp(dir, "[");
            QFile f(path);
            QVERIFY(f.resize(PersistenceService::maxImportFileSize + 1));  // sparse: costs no disk
        } else if (file != "-") {
            path = writeTemp(dir, file);
        }
        try {
            PersistenceService(context).importHistory(path);
            QFAIL("imported");
        } catch (const StoreError &e) {
            QVERIFY2(e.description().contains(reason), qPrintable(e.description()));
        }
        QVERIFY(!context.hasChanges());
        QCOMPARE(context.fetchCount<ClipboardItem>(), 1);
    }

    void base64IsStrict_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("valid");
        QTest::newRow("padded") << "aGk=" << true;
        QTest::newRow("empty") << "" << true;
        QTest::newRow("no padding") << "aGk" << false;
        QTest::newRow("line break") << "aGVs\nbG8=" << false;
        QTest::newRow("padding inside") << "aG=k" << false;
        QTest::newRow("url alphabet") << "a-_k" << false;
    }
    void base64IsStrict()
    {
        QFETCH(QString, text);
        QFETCH(bool, valid);
        QCOMPARE(HistoryExport::decodeBase64(text).has_value(), valid);
    }
};

QB_TEST(TestHistoryExport)
#include "tst_history.moc"
