#include "AppTestSupport.h"
#include "TestSupport.h"

#include "SequenceItem.h"
#include "AppSettings.h"
#include "PasteStackViewModel.h"
#include "SequenceWindow.h"
#include "SequentialPasteManager.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

namespace {
using Entries = QList<Pasteboard::Entry>;
const QByteArray kPng("\x89PNG\r\n\x1a\nfake png", 16);
const QByteArray kTiff("II*\0fake tiff", 13);
} // namespace

// One paste-stack entry: read from the clipboard, shown, written back.
class TestSequenceItem : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void previewAndSymbol_data()
    {
        QTest::addColumn<Entries>("clipboard");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("symbol");
        QTest::newRow("text, trimmed") << Entries{{PasteboardType::utf8String, "  \n hello world \n"}} << "hello world"
                                       << "doc.text";
        QTest::newRow("text cut to 100 characters")
            << Entries{{PasteboardType::string, QByteArray(150, 'x')}} << QString(100, u'x') << "doc.text";
        QTest::newRow("rich text with text") << Entries{{PasteboardType::rtf, "{\\rtf1 x}"}, {PasteboardType::string, "x"}}
                                             << "x" << "doc.richtext";
        QTest::newRow("rich text alone") << Entries{{PasteboardType::rtf, "{\\rtf1 x}"}} << "[Rich Text]"
                                         << "doc.richtext";
        QTest::newRow("image") << Entries{{PasteboardType::png, kPng}} << "[Image]" << "photo";
        // A copied file brings its name and icon too: the text previews, the image decides the symbol.
        QTest::newRow("file with name and icon")
            << Entries{{PasteboardType::fileURL, "file:///home/u/Report%20Q3.pdf\r\n"},
                       {PasteboardType::string, "Report Q3.pdf"},
                       {PasteboardType::png, kPng}}
            << "Report Q3.pdf" << "photo";
        QTest::newRow("file alone") << Entries{{PasteboardType::fileURL, "# comment\r\nfile:///tmp/a%20b.txt\r\n"}}
                                    << "a b.txt" << "doc";
    }
    void previewAndSymbol()
    {
        QFETCH(Entries, clipboard);
        QFETCH(QString, preview);
        QFETCH(QString, symbol);
        FakePasteboard pb;
        pb.setContents(clipboard);
        const auto item = SequenceItem::read(pb);
        QVERIFY(item);
        QCOMPARE(item->preview(), preview);
        QCOMPARE(item->typeIcon(), symbol);
    }

    void nothingReadableIsNoEntry()
    {
        FakePasteboard pb;
        pb.setContents({{QStringLiteral("text/html"), "<b>x</b>"}});
        QVERIFY(!SequenceItem::read(pb));
        SequenceItem empty;
        QCOMPARE(empty.preview(), QStringLiteral("[Empty]"));
    }

    void writesBackWhatWasRead_data()
    {
        QTest::addColumn<Entries>("clipboard");
        QTest::addColumn<QStringList>("written");
        QTest::newRow("text") << Entries{{PasteboardType::utf8String, "plain"}} << QStringList{PasteboardType::string};
        QTest::newRow("text with a byte-order mark") << Entries{{PasteboardType::string, "\xEF\xBB\xBF" "plain"}}
                                                     << QStringList{PasteboardType::string};
        QTest::newRow("rich text and text")
            << Entries{{PasteboardType::applicationRtf, "{\\rtf1 b}"}, {PasteboardType::string, "b"}}
            << QStringList{PasteboardType::rtf, PasteboardType::applicationRtf, PasteboardType::string};
        QTest::newRow("TIFF stays TIFF") << Entries{{PasteboardType::tiff, kTiff}} << QStringList{PasteboardType::tiff};
        QTest::newRow("PNG stays PNG") << Entries{{PasteboardType::png, kPng}} << QStringList{PasteboardType::png};
        QTest::newRow("TIFF taken over PNG") << Entries{{PasteboardType::png, kPng}, {PasteboardType::tiff, kTiff}}
                                             << QStringList{PasteboardType::tiff};
        QTest::newRow("file") << Entries{{PasteboardType::fileURL, "file:///tmp/a.txt\r\n"}}
                              << QStringList{PasteboardType::fileURL, PasteboardType::gnomeCopiedFiles};
    }
    void writesBackWhatWasRead()
    {
        QFETCH(Entries, clipboard);
        QFETCH(QStringList, written);
        FakePasteboard pb;
        pb.setContents(clipboard);
        const auto item = SequenceItem::read(pb);
        QVERIFY(item);
        pb.setText(QStringLiteral("something else"));
        QVERIFY(pb.write(item->entries()));
        QCOMPARE(pb.types(), written);
        for (const auto &[type, bytes] : clipboard)
            if (written.contains(type))
                QCOMPARE(pb.data(type).value_or(QByteArray()), bytes);
        // Read again, it is the same selection.
        QVERIFY(SequenceItem::read(pb)->sameContentAs(*item));
    }

    void theFileAddressTakesNoPartInTheComparison()
    {
        FakePasteboard pb;
        pb.setContents({{PasteboardType::fileURL, "file:///a/x.txt"}, {PasteboardType::string, "x.txt"}});
        const auto a = SequenceItem::read(pb);
        pb.setContents({{PasteboardType::fileURL, "file:///b/x.txt"}, {PasteboardType::string, "x.txt"}});
        const auto b = SequenceItem::read(pb);
        QVERIFY(a->fileURL != b->fileURL);
        QVERIFY(a->sameContentAs(*b));
        pb.setContents({{PasteboardType::string, "x.txt"}, {PasteboardType::png, kPng}});
        QVERIFY(!SequenceItem::read(pb)->sameContentAs(*a));
    }

    void keyLabels_data()
    {
        QTest::addColumn<QString>("display");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("defaults") << "Ctrl+Super+V" << QStringList{"Ctrl", "Super", "V"};
        QTest::newRow("drawn in one order") << "Super+Ctrl+V" << QStringList{"Ctrl", "Super", "V"};
        QTest::newRow("all four") << "Super+Alt+Shift+Ctrl+Space" << QStringList{"Ctrl", "Alt", "Shift", "Super", "Space"};
        QTest::newRow("plus key") << "Ctrl++" << QStringList{"Ctrl", "+"};
        QTest::newRow("key alone") << "F5" << QStringList{"F5"};
        QTest::newRow("empty") << "" << QStringList{};
        QTest::newRow("glyphs are written as words") << "⌃⌘V" << QStringList{"Ctrl", "Super", "V"};
        QTest::newRow("glyphs only") << "⌃⌥" << QStringList{"Alt", "Super"};
        QTest::newRow("named key glyph") << "Ctrl+⌫" << QStringList{"Ctrl", "Backspace"};
        QTest::newRow("the rest is one label") << "Ctrl+Page Down" << QStringList{"Ctrl", "Page Down"};
    }
    void keyLabels()
    {
        QFETCH(QString, display);
        QFETCH(QStringList, labels);
        QCOMPARE(PasteStackViewModel::keys(display), labels);
    }
};

// The paste stack: adds through a synthetic copy, pastes one entry per press.
class TestSequentialPasteManager : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<SequentialPasteManager> manager;
    std::unique_ptr<SequenceWindowController> windows;
    QStringList pasted;  // the clipboard's text at each synthetic paste

    // The application in front copies `text` when asked.
    void frontCopies(const QString &text)
    {
        h->keys.onCopy = [this, text] { h->pasteboard.setContents({{PasteboardType::utf8String, text.toUtf8()}}); };
    }
    bool add(const QString &text)
    {
        const int before = manager->count();
        frontCopies(text);
        manager->handleSequentialCopy();
        return QTest::qWaitFor([&] { return manager->count() == before + 1 && !manager->isBusy(); }, 3000);
    }
    void pasteNext()
    {
        manager->handleSequentialPaste();
        QVERIFY(qbtest::timersStartedBeforeHaveRun(SequentialPasteManager::pasteCooldownMs));
    }
    QString counterText() const
    {
        SequenceWindow *window = windows->window();
        QQuickItem *counter = window ? findItem(window->rootItem(), "counter") : nullptr;
        return counter ? counter->property("text").toString() : QString();
    }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<ShellHarness>();
        manager = std::make_unique<SequentialPasteManager>(h->monitor.get());
        windows = std::make_unique<SequenceWindowController>(manager.get());
        pasted.clear();
        h->keys.onPaste = [this] { pasted.append(h->clipboardText()); };
    }
    void cleanup()
    {
        windows.reset();
        manager.reset();
        h.reset();
    }

    void addsWhatTheFrontApplicationCopies()
    {
        QSignalSpy changed(manager.get(), &SequentialPasteManager::queueChanged);
        QVERIFY(add("first selection"));
        QCOMPARE(h->keys.copyCount, 1);
        QCOMPARE(manager->queue().first().stringContent, std::optional<QString>("first selection"));
        QCOMPARE(manager->queue().first().preview(), QStringLiteral("first selection"));
        QCOMPARE(h->sound.played, QStringList{"Tink"});
        QVERIFY(changed.size() >= 1);
        QVERIFY(windows->window() && windows->window()->isVisible());
        QCOMPARE(counterText(), QStringLiteral("0 of 1 pasted"));
        // The copy the add made reaches the capture like any other copy.
        h->monitor->checkClipboard();
        QCOMPARE(h->store.clips().size(), 1);
    }

    void refusedAdds_data()
    {
        QTest::addColumn<bool>("trusted");
        QTest::addColumn<Entries>("copied");  // what the front application copies; none: nothing
        QTest::addColumn<int>("copies");
        QTest::newRow("not trusted: no keystroke, nothing changes") << false << Entries{{"text/plain", "x"}} << 0;
        QTest::newRow("the application copies nothing") << true << Entries{} << 1;
        QTest::newRow("nothing readable") << true << Entries{{"text/html", "<i>x</i>"}} << 1;
        QTest::newRow("same as the last entry") << true << Entries{{PasteboardType::utf8String, "last"}} << 1;
    }
    void refusedAdds()
    {
        QFETCH(bool, trusted);
        QFETCH(Entries, copied);
        QFETCH(int, copies);
        QVERIFY(add("last"));
        h->keys.copyCount = 0;
        h->trust.trusted = trusted;
        h->keys.onCopy = [this, copied] {
            if (!copied.isEmpty())
                h->pasteboard.setContents(copied);
        };
        manager->handleSequentialCopy();
        QTRY_VERIFY_WITH_TIMEOUT(!manager->isBusy(), qbtest::kTryMs);
        QCOMPARE(h->keys.copyCount, copies);
        QCOMPARE(h->beeps(), 1);
        QCOMPARE(manager->count(), 1);
    }

    void aPressWhileAnAddWaitsIsDropped()
    {
        h->keys.onCopy = {};
        // 31 looks at the clipboard, about 1.5 s, then the refusal: still
        // busy a second on (read before any later timer of a longer delay).
        qbtest::ReadLater busyLater(1000, [&] { return int(manager->isBusy()); });
        manager->handleSequentialCopy();
        QVERIFY(manager->isBusy());
        manager->handleSequentialCopy();
        manager->handleSequentialPaste();
        QCOMPARE(h->keys.copyCount, 1);
        QCOMPARE(h->beeps(), 0);
        QCOMPARE(busyLater.value(), 1);
        QTRY_VERIFY_WITH_TIMEOUT(!manager->isBusy(), qbtest::kTryMs);
        QCOMPARE(h->beeps(), 1);
    }

    void onlyTheLastEntryIsCompared()
    {
        QVERIFY(add("A"));
        QVERIFY(add("B"));
        QVERIFY(add("A"));
        QCOMPARE(manager->count(), 3);
        QCOMPARE(h->beeps(), 0);
    }

    void pastesInOrderThenEnds()
    {
        for (const char *t : {"one", "two", "three"})
            QVERIFY(add(t));
        QCOMPARE(counterText(), QStringLiteral("0 of 3 pasted"));
        pasteNext();
        QCOMPARE(counterText(), QStringLiteral("1 of 3 pasted"));
        pasteNext();
        pasteNext();
        QCOMPARE(pasted, (QStringList{"one", "two", "three"}));
        QCOMPARE(manager->currentIndex(), 3);
        QCOMPARE(counterText(), QStringLiteral("3 of 3 pasted"));
        // The window stays 2 s with everything pasted, then the stack is gone.
        QTRY_COMPARE_WITH_TIMEOUT(manager->count(), 0, qbtest::kTryMs);
        QVERIFY(!windows->window());
        QCOMPARE(manager->currentIndex(), 0);
        QCOMPARE(h->beeps(), 0);
    }

    void pastesFromTheStackAreNotCaptured()
    {
        QVERIFY(add("kept out of history"));
        h->monitor->checkClipboard();
        const int clips = h->store.clips().size();
        h->pasteboard.setText("something newer");
        h->monitor->checkClipboard();
        pasteNext();
        QCOMPARE(pasted, QStringList{"kept out of history"});
        QVERIFY(h->monitor->isInternalCopy());
        QCOMPARE(h->monitor->changeCount(), h->pasteboard.changeCount());
        QTRY_VERIFY(!h->monitor->isInternalCopy());
        h->monitor->checkClipboard();
        QCOMPARE(h->store.clips().size(), clips + 1);  // "something newer" only
    }

    void aSecondPressWithinTheCooldownIsDropped()
    {
        QVERIFY(add("a"));
        QVERIFY(add("b"));
        manager->handleSequentialPaste();
        manager->handleSequentialPaste();
        // Not put off either: nothing more once the cooldown is over.
        QVERIFY(qbtest::timersStartedBeforeHaveRun(SequentialPasteManager::pasteCooldownMs));
        QCOMPARE(pasted, QStringList{"a"});
        QCOMPARE(manager->currentIndex(), 1);
        QCOMPARE(h->beeps(), 0);
    }

    void refusedPastes()
    {
        manager->handleSequentialPaste();  // empty
        QCOMPARE(h->beeps(), 1);
        QVERIFY(add("only"));
        pasteNext();
        manager->handleSequentialPaste();  // past the end, before the reset
        QCOMPARE(h->beeps(), 2);
        QCOMPARE(manager->count(), 0);
        QVERIFY(!windows->window());
        QCOMPARE(h->keys.pasteCount, 1);
    }

    void anEntryAddedBeforeTheEndOfStackResetIsKept()
    {
        QVERIFY(add("one"));
        pasteNext();  // the end: the reset is 2 s away
        QVERIFY(add("late"));
        QVERIFY(qbtest::timersStartedBeforeHaveRun(SequentialPasteManager::endOfStackResetMs));
        QCOMPARE(manager->count(), 2);
        QCOMPARE(counterText(), QStringLiteral("1 of 2 pasted"));
        pasteNext();
        QCOMPARE(pasted, (QStringList{"one", "late"}));
        QTRY_COMPARE_WITH_TIMEOUT(manager->count(), 0, qbtest::kTryMs);
    }

    void clearingWhileAnAddPollsStartsANewStack()
    {
        QVERIFY(add("old"));
        h->keys.onCopy = {};  // the copy comes late
        manager->handleSequentialCopy();
        manager->resetQueue();
        QCOMPARE(manager->count(), 0);
        h->pasteboard.setContents({{PasteboardType::utf8String, "arrives late"}});
        QTRY_COMPARE(manager->count(), 1);
        QCOMPARE(manager->queue().first().preview(), QStringLiteral("arrives late"));
    }

    void clearStackAndEscEndTheStack_data()
    {
        QTest::addColumn<QString>("button");
        QTest::newRow("Clear stack") << "clearButton";
        QTest::newRow("Esc") << "escButton";
    }
    void clearStackAndEscEndTheStack()
    {
        QFETCH(QString, button);
        QVERIFY(add("x"));
        QVERIFY(add("y"));
        QQuickItem *b = findItem(windows->window()->rootItem(), button);
        QVERIFY(b);
        QMetaObject::invokeMethod(b, "clicked");
        QCOMPARE(manager->count(), 0);
        QVERIFY(!windows->window());
        QVERIFY(qbtest::timersStartedBeforeHaveRun());  // the window goes after the click has returned
        QVERIFY(add("fresh"));
        QCOMPARE(counterText(), QStringLiteral("0 of 1 pasted"));
    }
};

// The paste stack as views see it: rows that follow the stack, their states as
// pasting goes on, and the hotkeys as the settings hold them.
class TestPasteStackViewModel : public QObject
{
    Q_OBJECT

    std::unique_ptr<ShellHarness> h;
    std::unique_ptr<SequentialPasteManager> manager;
    std::unique_ptr<AppSettings> settings;
    std::unique_ptr<PasteStackViewModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void add(const QString &text)
    {
        const int before = manager->count();
        h->keys.onCopy = [this, text] { h->pasteboard.setContents({{PasteboardType::utf8String, text.toUtf8()}}); };
        manager->handleSequentialCopy();
        QVERIFY(QTest::qWaitFor([&] { return manager->count() == before + 1 && !manager->isBusy(); }, 3000));
    }
    QVariant at(int row, PasteStackViewModel::Role role) const { return model->data(model->index(row), role); }

private Q_SLOTS:
    void init()
    {
        h = std::make_unique<ShellHarness>();
        manager = std::make_unique<SequentialPasteManager>(h->monitor.get());
        settings = std::make_unique<AppSettings>();
        model = std::make_unique<PasteStackViewModel>(manager.get(), *settings);
        tester = std::make_unique<QAbstractItemModelTester>(model.get(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    void cleanup()
    {
        tester.reset();
        model.reset();
        manager.reset();
        settings.reset();
        h.reset();
    }

    void rowsFollowTheStack()
    {
        QSignalSpy inserted(model.get(), &QAbstractItemModel::rowsInserted);
        QCOMPARE(model->count(), 0);
        QCOMPARE(model->progress(), 0.0);
        add("first");
        add("second\nline");
        QCOMPARE(inserted.size(), 2);
        QCOMPARE(model->rowCount(), 2);
        QCOMPARE(at(1, PasteStackViewModel::PreviewRole).toString(), QStringLiteral("second\nline"));
        QCOMPARE(at(1, PasteStackViewModel::PreviewLineRole).toString(), QStringLiteral("second line"));
        QCOMPARE(at(1, PasteStackViewModel::TypeIconRole).toString(), QStringLiteral("doc.text"));
        QCOMPARE(at(1, PasteStackViewModel::PositionRole).toInt(), 2);
        QCOMPARE(at(0, PasteStackViewModel::IdRole).toString(), manager->queue().first().id.toString(QUuid::WithoutBraces));
        QCOMPARE(model->counterText(), QStringLiteral("0 of 2 pasted"));
    }

    void pastingMovesTheCurrentRow()
    {
        add("a");
        add("b");
        add("c");
        QVERIFY(at(0, PasteStackViewModel::CurrentRole).toBool());
        QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
        manager->handleSequentialPaste();
        QCOMPARE(model->currentIndex(), 1);
        QCOMPARE(changed.size(), 1);
        QCOMPARE(changed.first().at(0).toModelIndex().row(), 0);
        QCOMPARE(changed.first().at(1).toModelIndex().row(), 1);
        QVERIFY(at(0, PasteStackViewModel::PastedRole).toBool());
        QVERIFY(!at(0, PasteStackViewModel::CurrentRole).toBool());
        QVERIFY(at(1, PasteStackViewModel::CurrentRole).toBool());
        QVERIFY(!at(2, PasteStackViewModel::PastedRole).toBool());
        QCOMPARE(model->counterText(), QStringLiteral("1 of 3 pasted"));
        QCOMPARE(model->progress(), 1.0 / 3);
    }

    void endingTheStackEmptiesTheList_data()
    {
        QTest::addColumn<bool>("clearAll");
        QTest::newRow("Clear stack") << true;
        QTest::newRow("Esc") << false;
    }
    void endingTheStackEmptiesTheList()
    {
        QFETCH(bool, clearAll);
        add("a");
        add("b");
        manager->handleSequentialPaste();
        QSignalSpy count(model.get(), &PasteStackViewModel::countChanged);
        clearAll ? model->clearAll() : model->close();
        QCOMPARE(manager->count(), 0);
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->currentIndex(), 0);
        QVERIFY(count.size() >= 1);
        QCOMPARE(model->counterText(), QStringLiteral("0 of 0 pasted"));
    }

    void theKeysFollowTheSettings()
    {
        QCOMPARE(model->addKeys(), PasteStackViewModel::keys(settings->sequentialCopyDisplayString()));
        QSignalSpy changed(model.get(), &PasteStackViewModel::shortcutsChanged);
        settings->setSequentialPasteModifiers(0x0200 | 0x0100);  // Shift, Command
        QVERIFY(changed.size() >= 1);
        QCOMPARE(model->pasteShortcut(), settings->sequentialPasteDisplayString());
        QCOMPARE(model->pasteKeys(), PasteStackViewModel::keys(settings->sequentialPasteDisplayString()));
        QVERIFY(model->pasteKeys().contains(QStringLiteral("Shift")));
    }
};

QB_TEST(TestSequenceItem)
QB_TEST(TestSequentialPasteManager)
QB_TEST(TestPasteStackViewModel)
#include "tst_sequence.moc"
