#include "TestSupport.h"

#include "../clips/ClipsTestSupport.h"

#include "AppSettings.h"
#include "NotificationCenter.h"
#include "StorageViewModel.h"

#include <QAbstractItemModelTester>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QSignalSpy>

using clipstest::Clip;
using clipstest::makeClip;

namespace {

QStringList rows(const QList<UsageBarListModel::Entry> &entries)
{
    QStringList out;
    for (const auto &e : entries)
        out.append(e.key + QStringLiteral(" ") + QString::number(e.count) + QStringLiteral(" ")
                   + QString::number(e.fraction) + (e.muted ? QStringLiteral(" muted") : QString()));
    return out;
}

// A store with clips, the storage page's model over it, and a file panel
// that answers with `chooser.answer`.
struct StorageHarness : clipstest::ClipsHarness {
    FakeFileChooser chooser;
    ScopedService<FileChooser> fc{&chooser};
    AppSettings settings;
    std::unique_ptr<StorageViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> tester;

    StorageHarness()
    {
        vm = std::make_unique<StorageViewModel>(store.container.get(), settings);
        tester = std::make_unique<QAbstractItemModelTester>(vm->kinds(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    bool counted(qint64 n)
    {
        vm->refresh();
        return QTest::qWaitFor([&] { return vm->itemCount() == n; }, 5000);
    }
};

} // namespace

// The Storage page: the usage bar, export, import and clearing.
class TestStorageViewModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void retentionLabels_data()
    {
        QTest::addColumn<int>("days");
        QTest::addColumn<QString>("label");
        QTest::newRow("1") << 1 << "1 day";
        QTest::newRow("7") << 7 << "1 week";
        QTest::newRow("30") << 30 << "1 month";
        QTest::newRow("180") << 180 << "6 months";
        QTest::newRow("365") << 365 << "1 year";
        QTest::newRow("forever") << -1 << "Forever";
        QTest::newRow("14") << 14 << "14 days";
        QTest::newRow("negative") << -3 << "-3 days";
        QTest::newRow("thousands stay plain") << 1000 << "1000 days";
    }
    void retentionLabels()
    {
        QFETCH(int, days);
        QTEST(StorageViewModel::retentionLabel(days), "label");
    }

    void usageBar_data()
    {
        QTest::addColumn<QList<qint64>>("byKind");  // text, link, image, code, file, color
        QTest::addColumn<qint64>("maxItems");
        QTest::addColumn<QStringList>("rows");
        QTest::newRow("empty history") << QList<qint64>{0, 0, 0, 0, 0, 0} << 500ll << QStringList{};
        QTest::newRow("a quarter of 500")
            << QList<qint64>{100, 25, 0, 0, 0, 0} << 500ll << QStringList{"text 100 0.2 muted", "link 25 0.05"};
        QTest::newRow("unlimited fills the bar")
            << QList<qint64>{3, 1, 0, 0, 0, 0} << 0ll << QStringList{"text 3 0.75 muted", "link 1 0.25"};
        QTest::newRow("more than the limit fills the bar")
            << QList<qint64>{300, 0, 0, 0, 0, 0} << 250ll << QStringList{"text 300 1 muted"};
        QTest::newRow("equal counts keep the base order")
            << QList<qint64>{0, 3, 3, 0, 0, 0} << 0ll << QStringList{"link 3 0.5", "image 3 0.5"};
        QTest::newRow("largest first, base order text code link image color file")
            << QList<qint64>{1, 1, 1, 5, 1, 1} << 0ll
            << QStringList{"code 5 0.5", "text 1 0.1 muted", "link 1 0.1", "image 1 0.1", "color 1 0.1", "file 1 0.1"};
    }
    void usageBar()
    {
        QFETCH(QList<qint64>, byKind);
        QFETCH(qint64, maxItems);
        std::array<qint64, 6> counts{};
        std::copy(byKind.begin(), byKind.end(), counts.begin());
        QTEST(rows(StorageViewModel::kindEntries(counts, maxItems)), "rows");
    }

    void figuresAndTexts()
    {
        StorageHarness h;
        h.settings.setMaxItems(1000);
        h.settings.setRetentionDays(7);
        h.vm->setActive(true);
        QVERIFY(h.counted(0));
        QCOMPARE(h.vm->limitText(), "of " + QLocale().toString(1000) + " items");
        QCOMPARE(h.vm->retentionText(), QStringLiteral("Keeps 1 week"));
        QCOMPARE(h.vm->exportSubtitle(),
                 QStringLiteral("Saves all 0 items to one JSON file, with images, pins, tags and recognized text."));
        h.store_({makeClip(Clip("one")), makeClip(Clip("https://example.org").of(ClipboardType::link))});
        QTRY_COMPARE(h.vm->itemCount(), 2);
        QCOMPARE(h.vm->kinds()->count(), 2);
        QCOMPARE(h.vm->clearSubtitle(),
                 QStringLiteral("Deletes all 2 items, pinned ones included. This can’t be undone."));
        h.settings.setMaxItems(0);
        QCOMPARE(h.vm->limitText(), QStringLiteral("of Unlimited items"));
        QSignalSpy retention(h.vm.get(), &StorageViewModel::retentionTextChanged);
        h.settings.setRetentionDays(-1);
        QCOMPARE(retention.count(), 1);
        QCOMPARE(h.vm->retentionText(), QStringLiteral("Keeps Forever"));
    }

    void exportWritesAPrivateFileAndRemembersIt()
    {
        StorageHarness h;
        h.store_({makeClip(Clip("alpha")), makeClip(Clip("beta").pin())});
        const QString path = h.store.dir.filePath(QStringLiteral("out.json"));
        h.chooser.answer = {path};
        QSignalSpy last(h.vm.get(), &StorageViewModel::lastExportChanged);
        h.vm->exportHistory();
        QTRY_VERIFY(!h.vm->busy());
        QCOMPARE(h.chooser.requests.size(), 1);
        QCOMPARE(h.chooser.requests[0].mode, FileChooser::Mode::saveFile);
        QCOMPARE(h.chooser.requests[0].proposedName,
                 "Quillbox-Export-" + QDate::currentDate().toString("yyyy-MM-dd") + ".json");
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(QJsonDocument::fromJson(file.readAll()).array().size(), 2);
        QCOMPARE(file.permissions() & (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup
                                       | QFileDevice::WriteOther),
                 QFileDevice::Permissions());
        QCOMPARE(last.count(), 1);
        QCOMPARE(h.vm->lastExportFileName(), QStringLiteral("out.json"));
        QCOMPARE(h.vm->lastExportText(), QStringLiteral("Last export: out.json · 2 items"));
        QCOMPARE(h.sound.played, QStringList{"Pop"});
        QVERIFY(!h.vm->showResult());
    }

    void anExportThatCannotBeWrittenIsToldAndChangesNothing()
    {
        StorageHarness h;
        UserDefaults::standard().set("lastExportFileName", "earlier.json");
        UserDefaults::standard().set("lastExportItemCount", 7);
        h.store_({makeClip(Clip("alpha"))});
        h.vm->exportTo(h.store.dir.filePath(QStringLiteral("missing/folder/out.json")));
        QVERIFY(h.vm->showResult());
        QCOMPARE(h.vm->resultTitle(), QStringLiteral("Export Failed"));
        QVERIFY(h.vm->resultMessage().startsWith(QStringLiteral("Export failed: ")));
        QCOMPARE(h.vm->lastExportText(), QStringLiteral("Last export: earlier.json · 7 items"));
        QVERIFY(h.sound.played.isEmpty());
    }

    void cancellingAPanelChangesNothing()
    {
        StorageHarness h;
        h.chooser.answer = {};
        h.vm->exportHistory();
        h.vm->importHistory();
        QCOMPARE(h.chooser.requests.size(), 2);
        QVERIFY(!h.vm->busy());
        QVERIFY(!h.vm->showResult());
        QVERIFY(h.sound.played.isEmpty());
    }

    void importTellsAddedAndSkipped_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        QTest::addColumn<int>("stored");
        const QByteArray one = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FF","timestamp":"2024-03-01T12:00:00Z",
            "type":"plainText","contentBase64":"bmV3","preview":"new","size":3,"isPinned":false,"tags":[],"copyCount":1,"isTruncated":false})";
        const QByteArray present = R"({"id":"6F9619FF-8B86-D011-B42D-00C04FC964FE","timestamp":"2024-03-01T12:00:00Z",
            "type":"plainText","contentBase64":"b2xk","preview":"old","size":3,"isPinned":false,"tags":[],"copyCount":1,"isTruncated":false})";
        QTest::newRow("one new clip") << "[" + one + "]" << "Import Complete" << "Imported 1 item." << 2;
        QTest::newRow("all present already") << "[" + present + "]" << "Import Complete" << "Imported 0 items." << 1;
        QTest::newRow("an unreadable record is skipped")
            << "[" + one + ", {\"type\": 5}]" << "Import Complete"
            << "Imported 1 item. 1 record could not be read and was skipped." << 2;
        QTest::newRow("not JSON") << QByteArray("{oops") << "Import Failed" << "Import failed: " << 1;
        QByteArray hostile = one;
        QStringList tags;
        for (int i = 0; i < 1000; ++i)
            tags.append(QStringLiteral("\"tag %1\"").arg(i));
        hostile.replace("\"preview\":\"new\"", QByteArray("\"preview\":\"" + QByteArray(10000, 'p') + "\""));
        hostile.replace("\"tags\":[]", QByteArray("\"tags\":[" + tags.join(u',').toUtf8() + "]"));
        QTest::newRow("a preview and tags over the limits")
            << "[" + hostile + ", " + hostile + ", {\"type\": 5}]" << "Import Complete"
            << "Imported 2 items. 1 record could not be read and was skipped. 2 previews were cut to 200 characters. "
               "1980 tags were left out (a clip keeps up to 10 tags of at most 30 characters, each once)."
            << 3;
        QByteArray oneCut = one;
        oneCut.replace("\"tags\":[]", "\"tags\":[\"a\",\"A\"]");
        oneCut.replace("\"preview\":\"new\"", QByteArray("\"preview\":\"" + QByteArray(201, 'p') + "\""));
        QTest::newRow("one cut of each")
            << "[" + oneCut + "]" << "Import Complete"
            << "Imported 1 item. 1 preview was cut to 200 characters. "
               "1 tag was left out (a clip keeps up to 10 tags of at most 30 characters, each once)."
            << 2;
    }
    void importTellsAddedAndSkipped()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, title);
        QFETCH(QString, message);
        QFETCH(int, stored);
        StorageHarness h;
        h.store_({makeClip(Clip("old"))});
        const QString path = h.store.dir.filePath(QStringLiteral("in.json"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
        f.close();
        h.chooser.answer = {path};
        h.vm->importHistory();
        QTRY_VERIFY(!h.vm->busy());
        QVERIFY(h.vm->showResult());
        QCOMPARE(h.vm->resultTitle(), title);
        QVERIFY2(h.vm->resultMessage().startsWith(message), qPrintable(h.vm->resultMessage()));
        if (title == "Import Complete")
            QCOMPARE(h.vm->resultMessage(), message);
        QCOMPARE(h.store.clips().size(), stored);
        QCOMPARE(h.sound.played, title == "Import Complete" ? QStringList{"Pop"} : QStringList{});
    }

    void clearPlaysTheSoundOnlyWhenTheHistoryIsGone_data()
    {
        QTest::addColumn<bool>("clears");
        QTest::newRow("cleared") << true;
        QTest::newRow("failed") << false;
    }
    void clearPlaysTheSoundOnlyWhenTheHistoryIsGone()
    {
        QFETCH(bool, clears);
        StorageHarness h;
        h.store_({makeClip(Clip("a")), makeClip(Clip("b").pin())});
        QObject observer;
        ModelContainer *container = h.store.container.get();
        NotificationCenter::defaultCenter().addObserver(NotificationName::clearAllHistory, &observer,
                                                        [container, clears](const Notification &) {
                                                            if (!clears)
                                                                return;
                                                            ModelContext c(*container);
                                                            for (const auto &item : c.fetch<ClipboardItem>())
                                                                c.remove(item);
                                                            c.save();
                                                        });
        QVERIFY(h.vm->canClear());
        h.vm->setShowClearAlert(true);
        h.vm->confirmClear();
        QVERIFY(!h.vm->showClearAlert());
        QCOMPARE(h.store.clips().isEmpty(), clears);
        QCOMPARE(h.sound.played, clears ? QStringList{"Pop"} : QStringList{});
        QCOMPARE(h.vm->showResult(), !clears);
    }

    void commandsWithoutAReceiverAreOff()
    {
        StorageHarness h;
        QCOMPARE(NotificationCenter::defaultCenter().observerCount(NotificationName::clearAllHistory), 0);
        QVERIFY(!h.vm->canClear());
        h.chooser.isAvailable = false;
        QVERIFY(!h.vm->canExport());
        QVERIFY(!h.vm->canImport());
        h.vm->exportHistory();
        QVERIFY(h.chooser.requests.isEmpty());
        AppSettings settings;
        StorageViewModel noStore(nullptr, settings);
        h.chooser.isAvailable = true;
        QVERIFY(!noStore.canExport());
    }
};

QB_TEST(TestStorageViewModel)
#include "tst_storage.moc"
