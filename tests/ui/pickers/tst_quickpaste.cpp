#include "PickersTestSupport.h"
#include "TestSupport.h"

#include "PasteHelper.h"
#include "PickerText.h"
#include "QuickPasteListModel.h"
#include "QuickPasteViewModel.h"

#include <QDir>

using namespace pickerstest;

namespace {

struct QuickPaste : PickerHarness {
    std::unique_ptr<QuickPasteViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit QuickPaste(bool withMonitor = true)
    {
        vm = std::make_unique<QuickPasteViewModel>(store.container.get(), withMonitor ? monitor.get() : nullptr,
                                                   dismiss());
        tester = std::make_unique<QAbstractItemModelTester>(vm->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void settleList() { QCoreApplication::processEvents(); }
    QStringList listed() const { return previews(vm->filteredItems()); }
    bool key(int key) { return vm->handleKey(key, Qt::NoModifier); }
    QString row(int row, int role) const { return vm->rows()->data(vm->rows()->index(row), role).toString(); }
};

} // namespace

// The quick-paste panel's list, search, keys and paste road over a real store.
class TestQuickPastePanel : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::addColumn<QString>("count");
        QTest::newRow("empty: every clip") << QString() << QStringList{"Screenshot", "Two Words", "oneword"} << "3 of 3";
        QTest::newRow("capitals match any case") << "WORD" << QStringList{"Two Words", "oneword"} << "2 of 3";
        // The recognised text follows the preview after a blank.
        QTest::newRow("a blank is never trimmed") << " " << QStringList{"Screenshot", "Two Words"} << "2 of 3";
        QTest::newRow("recognised text of an image") << "invoice" << QStringList{"Screenshot"} << "1 of 3";
        QTest::newRow("no results") << "zzz" << QStringList{} << "0 of 3";
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        QFETCH(QString, count);
        QuickPaste q;
        const QDateTime now = QDateTime::currentDateTime();
        auto image = std::make_shared<ClipboardItem>(values(QStringLiteral("Screenshot"), ClipboardType::image, now));
        image->setImageTextContent(QStringLiteral("INVOICE 2024"));
        q.store_({std::make_shared<ClipboardItem>(values(QStringLiteral("oneword"), ClipboardType::plainText, now.addSecs(-120))),
                  std::make_shared<ClipboardItem>(values(QStringLiteral("Two Words"), ClipboardType::plainText, now.addSecs(-60))),
                  image});
        q.settleList();
        q.vm->setSearchText(query);
        QCOMPARE(q.listed(), found);
        QCOMPARE(q.vm->countText(), count);
        QCOMPARE(q.vm->emptyText(), query.isEmpty() ? QStringLiteral("No items yet") : QStringLiteral("No results"));
    }

    void downThenEnterPastesTheSecondClip()
    {
        QuickPaste q;
        q.addNumbered(3);
        q.settleList();
        QVERIFY(q.key(Qt::Key_Down));
        QVERIFY(q.key(Qt::Key_Return));
        // Written, closed, then pasted: the application in front has the focus back.
        QTRY_COMPARE(q.events, (QStringList{"write", "dismiss", "paste"}));
        QCOMPARE(q.clipboardText(), QStringLiteral("c2"));
        QVERIFY(!q.signalNames().contains(QStringLiteral("itemPasted")));
        q.monitor->checkClipboard();
        q.settle();
        QCOMPARE(q.store.clips().size(), 3);  // the program's own write is not captured
    }

    void arrowsStopAtBothEnds()
    {
        QuickPaste q;
        q.addNumbered(3);
        q.settleList();
        QVERIFY(q.key(Qt::Key_Up));
        QCOMPARE(q.vm->selectedIndex(), 0);
        for (int i = 0; i < 5; ++i)
            QVERIFY(q.key(Qt::Key_Down));
        QCOMPARE(q.vm->selectedIndex(), 2);
        QVERIFY(!q.key(Qt::Key_A));  // on to the search field
        QCOMPARE(q.row(2, QuickPasteListModel::IsSelectedRole), QStringLiteral("true"));
        QCOMPARE(q.row(0, QuickPasteListModel::IsSelectedRole), QStringLiteral("false"));
    }

    void keysOnAnEmptyStore()
    {
        QuickPaste q;
        QCOMPARE(q.vm->countText(), QStringLiteral("0 of 0"));
        QCOMPARE(q.vm->emptySymbol(), QStringLiteral("clipboard"));
        QVERIFY(q.key(Qt::Key_Return));
        QVERIFY(q.key(Qt::Key_Down));
        QVERIFY(q.key(Qt::Key_Up));
        QCOMPARE(q.vm->selectedIndex(), 0);
        QCoreApplication::processEvents();
        QVERIFY(q.events.isEmpty());
        QVERIFY(q.key(Qt::Key_Escape));
        QCOMPARE(q.events, QStringList{"dismiss"});
    }

    // A clip captured while the panel is open never changes what Enter pastes.
    void selectionStaysOnItsClipWhenACopyArrives()
    {
        QuickPaste q;
        q.addNumbered(3);
        q.settleList();
        QVERIFY(q.key(Qt::Key_Down));
        q.add(Clip(QStringLiteral("arrived meanwhile")).at(QDateTime::currentDateTime().addSecs(30)));
        q.settleList();
        QCOMPARE(q.listed().first(), QStringLiteral("arrived meanwhile"));
        QCOMPARE(q.vm->selectedIndex(), 2);
        QCOMPARE(q.row(2, QuickPasteListModel::IsSelectedRole), QStringLiteral("true"));
        QVERIFY(q.key(Qt::Key_Return));
        QTRY_COMPARE(q.keys.pasteCount, 1);
        QCOMPARE(q.clipboardText(), QStringLiteral("c2"));
    }

    // When the selected clip goes, the place counts: past the end nothing is
    // selected and Enter does nothing; Down brings the last row back.
    void selectedClipDeletedElsewhere()
    {
        QuickPaste q;
        q.addNumbered(3);
        q.settleList();
        QVERIFY(q.key(Qt::Key_Down));
        QVERIFY(q.key(Qt::Key_Down));
        {
            ModelContext other(*q.store.container);
            for (const ClipboardItemPtr &item : other.fetch(FetchDescriptor<ClipboardItem>{}))
                if (item->preview() != QStringLiteral("c3"))
                    other.remove(item);
            other.save();
        }
        q.settleList();
        QCOMPARE(q.listed(), QStringList{"c3"});
        QCOMPARE(q.vm->selectedIndex(), 2);
        QVERIFY(q.key(Qt::Key_Return));
        QVERIFY(clipstest::pasteKeystrokeDue());
        QCOMPARE(q.keys.pasteCount, 0);
        QVERIFY(q.key(Qt::Key_Down));
        QCOMPARE(q.vm->selectedIndex(), 0);
    }

    // Only the clips saved meanwhile are read again, each where its time puts it.
    void clipsSavedElsewhereAreReadAgain()
    {
        QuickPaste q;
        q.addNumbered(4);
        q.settleList();
        {
            ModelContext other(*q.store.container);
            for (const ClipboardItemPtr &item : other.fetch(FetchDescriptor<ClipboardItem>{})) {
                if (item->preview() == QStringLiteral("c2"))
                    item->setPreview(QStringLiteral("c2 edited"));
                if (item->preview() == QStringLiteral("c3"))
                    item->setTimestamp(item->timestamp().addSecs(-3600));
            }
            other.save();
        }
        q.settleList();
        QCOMPARE(q.listed(), (QStringList{"c4", "c2 edited", "c1", "c3"}));
        // Hidden, it only notes the changes; shown again, it reads them.
        q.vm->setShown(false);
        q.add(Clip(QStringLiteral("while hidden")).at(QDateTime::currentDateTime().addSecs(60)));
        q.settleList();
        QCOMPARE(q.listed().size(), 4);
        q.vm->becameKey();
        QCOMPARE(q.listed().first(), QStringLiteral("while hidden"));
    }

    void searchLastsButSelectionStartsAgainWhenShown()
    {
        QuickPaste q;
        q.addNumbered(5);
        q.settleList();
        q.vm->setSearchText(QStringLiteral("c"));
        QVERIFY(q.key(Qt::Key_Down));
        QVERIFY(q.key(Qt::Key_Escape));
        QCOMPARE(q.events, QStringList{"dismiss"});
        QSignalSpy focus(q.vm.get(), &QuickPasteViewModel::focusSearchRequested);
        q.vm->becameKey();
        QCOMPARE(q.vm->searchText(), QStringLiteral("c"));
        QCOMPARE(q.vm->selectedIndex(), 0);
        QCOMPARE(focus.count(), 1);
        q.vm->setSearchText(QStringLiteral("c4"));
        QCOMPARE(q.vm->selectedIndex(), 0);
    }

    // The keystroke would paste what the clipboard still holds.
    void aClipTheClipboardRefusedIsNotPasted_data()
    {
        QTest::addColumn<bool>("withMonitor");
        QTest::newRow("through the monitor") << true;
        QTest::newRow("without a monitor") << false;
    }
    void aClipTheClipboardRefusedIsNotPasted()
    {
        QFETCH(bool, withMonitor);
        QuickPaste q(withMonitor);
        q.addNumbered(2);
        q.settleList();
        q.pasteboard.setText(QStringLiteral("stale"));
        q.pasteboard.refuseWrites = true;
        QVERIFY(q.key(Qt::Key_Return));
        QVERIFY(clipstest::pasteKeystrokeDue());
        QCOMPARE(q.events.last(), QStringLiteral("dismiss"));
        QCOMPARE(q.keys.pasteCount, 0);
        QCOMPARE(q.beeps(), 1);
        QCOMPARE(q.clipboardText(), QStringLiteral("stale"));
    }

    void rowsFollowTheQuery()
    {
        QuickPaste q;
        auto link = std::make_shared<ClipboardItem>(values(QStringLiteral("https://example.org/docs/page"), ClipboardType::link));
        link->setLinkTitle(QStringLiteral("Example Docs"));
        q.store_({link});
        q.settleList();
        QCOMPARE(q.row(0, QuickPasteListModel::TitleRole), QStringLiteral("Example Docs"));
        q.vm->setSearchText(QStringLiteral("DOCS"));
        QCOMPARE(q.row(0, QuickPasteListModel::TitleRole), QStringLiteral("https://example.org/docs/page"));
        QCOMPARE(q.vm->rows()->data(q.vm->rows()->index(0), QuickPasteListModel::TitleHighlightsRole).toList().size(), 1);
        QCOMPARE(q.row(0, QuickPasteListModel::MatchContextRole), QString());
    }
};

// The words of the quick-paste rows.
class TestQuickPasteText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void titleAndContext()
    {
        ClipboardItem image(values(QStringLiteral("img"), ClipboardType::image));
        image.setPreview(QString());
        image.setImageTextContent(QStringLiteral("Total due: 42 EUR"));
        QCOMPARE(QuickPasteText::title(image, QString()), QStringLiteral("Image"));
        QCOMPARE(QuickPasteText::matchContext(image, QStringLiteral("due"), QStringLiteral("Image")).value_or(QString()),
                 QStringLiteral("Text found: Total due: 42 EUR"));

        ClipboardItem masked(values(QStringLiteral("secret token abc")));
        masked.setMaskMode(QStringLiteral("full"));
        const QString maskedTitle = QuickPasteText::title(masked, QStringLiteral("token"));
        QVERIFY(!maskedTitle.contains(QStringLiteral("secret")));
        QVERIFY(!QuickPasteText::matchContext(masked, QStringLiteral("token"), maskedTitle));

        ClipboardItem text(values(QStringLiteral("first line\nsecond line with match")));
        QCOMPARE(QuickPasteText::title(text, QString()), QStringLiteral("first line"));
        QVERIFY(!QuickPasteText::matchContext(text, QStringLiteral("FIRST"), QStringLiteral("first line")));
        QCOMPARE(QuickPasteText::matchContext(text, QStringLiteral("match"), QStringLiteral("first line")).value_or(QString()),
                 QStringLiteral("…ne second line with match"));

        ClipboardItem file(values(QStringLiteral("report.pdf"), ClipboardType::file));
        file.setSourceFileName(QStringLiteral("report.pdf"));
        file.setSourceFilePath(QDir::homePath() + QStringLiteral("/Projects/report.pdf"));
        QCOMPARE(QuickPasteText::matchContext(file, QStringLiteral("projects"), QStringLiteral("report.pdf")).value_or(QString()),
                 QStringLiteral("~/Projects/report.pdf"));
    }

    void snippet_data()
    {
        QTest::addColumn<int>("matchAt");
        QTest::addColumn<QString>("expected");
        const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789") + QString(200, u'.');
        QTest::newRow("match at the 5th character: no ellipsis") << 4 << text.left(120);
        QTest::newRow("match at the 30th: from the 10th") << 29 << QStringLiteral("…") + text.mid(9, 120);
    }
    void snippet()
    {
        QFETCH(int, matchAt);
        QFETCH(QString, expected);
        const QString text = QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789") + QString(200, u'.');
        QCOMPARE(QuickPasteText::snippet(text, text.mid(matchAt, 2).toUpper()), expected);
    }

    void occurrencesIgnoreCase()
    {
        const QList<Utf16Range> found = QuickPasteText::occurrences(QStringLiteral("Abc abc ABC"), QStringLiteral("aBc"));
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[2].location, 8);
    }

    void timeString_data()
    {
        QTest::addColumn<QDateTime>("when");
        QTest::addColumn<QString>("expected");
        const QDateTime now(QDate(2024, 3, 13), QTime(15, 0));
        QTest::newRow("59 s") << now.addSecs(-59) << "now";
        QTest::newRow("61 s") << now.addSecs(-61) << "1 min";
        QTest::newRow("3.5 h today") << now.addSecs(-3 * 3600 - 1800) << "3 h";
        QTest::newRow("yesterday 23:10") << QDateTime(QDate(2024, 3, 12), QTime(23, 10)) << "yesterday 23:10";
        QTest::newRow("three weeks ago") << now.addDays(-21)
                                         << QLocale().toString(now.addDays(-21), QStringLiteral("d MMM"));
    }
    void timeString()
    {
        QFETCH(QDateTime, when);
        QFETCH(QString, expected);
        QCOMPARE(QuickPasteText::timeString(when, QDateTime(QDate(2024, 3, 13), QTime(15, 0))), expected);
    }

    void meta_data()
    {
        QTest::addColumn<QString>("app");
        QTest::addColumn<qint64>("copies");
        QTest::addColumn<QString>("expected");
        QTest::newRow("used once") << "Firefox" << qint64(1) << "Firefox · now";
        QTest::newRow("used three times") << "Firefox" << qint64(3) << "Firefox · used 3× · now";
        QTest::newRow("no application") << QString() << qint64(3) << "used 3× · now";
    }
    void meta()
    {
        QFETCH(QString, app);
        QFETCH(qint64, copies);
        QFETCH(QString, expected);
        const QDateTime now = QDateTime::currentDateTime();
        ClipboardItem item(values(QStringLiteral("x"), ClipboardType::plainText, now,
                                  app.isEmpty() ? std::nullopt : std::optional<QString>(app)));
        item.setCopyCount(copies);
        QCOMPARE(QuickPasteText::meta(item, now), expected);
    }
};

QB_TEST(TestQuickPastePanel)
QB_TEST(TestQuickPasteText)
#include "tst_quickpaste.moc"
