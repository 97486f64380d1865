#include "../snippets/SnippetsTestSupport.h"
#include "TestSupport.h"
#include "WindowTestSupport.h"

#include "Dates.h"
#include "HistorySheets.h"

#include <QSignalSpy>

namespace {

// The history window on its snippets pane, over a fresh store.
struct SnippetsHarness : historytest::WindowHarness, snippetstest::SnippetStore {
    SnippetsViewModel *pane = nullptr;
    std::unique_ptr<QAbstractItemModelTester> listTester;

    SnippetsHarness() : SnippetStore{*store.container}
    {
        window->selectSidebar(HistoryStates::SidebarRowCase::SnippetsRow);
        pane = window->panes()->snippets();
        listTester = std::make_unique<QAbstractItemModelTester>(pane->list(),
                                                                QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
};

} // namespace

// The history window with its snippets pane: what the pane's paste and copy
// put on the clipboard, the window's keys over the pane's selection, the
// quick-paste slots, and "Save as Snippet" from a clip.
class TestSnippetsWindow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // The preview, the clipboard line and the editor's sample show the
    // clipboard's text as the paste inserts it, also text a detector takes
    // for a secret.
    void theClipboardShowsAsItPastes_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("now");
        QTest::addColumn<QString>("sample");
        QTest::newRow("token-like word") << "CLIPVALUE-42" << "Clipboard now: CLIPVALUE-42" << "CLIPVALUE-42";
        const QString key = QStringLiteral("sk_live_4eC39HqLyjWDarjtT1zdp7dc");
        QTest::newRow("API key") << key << "Clipboard now: " + key << key;
        QTest::newRow("one-time code") << "482913" << "Clipboard now: 482913" << "482913";
        QTest::newRow("white space only") << "  \t " << "" << "Empty";
    }
    void theClipboardShowsAsItPastes()
    {
        QFETCH(QString, text);
        QFETCH(QString, now);
        QFETCH(QString, sample);
        SnippetsHarness h;
        h.pasteboard.setText(text);
        const SnippetPtr s = h.stored(QStringLiteral("Key"), QStringLiteral("key={{clipboard}}"));
        h.pane->appeared();
        auto *line = qobject_cast<SnippetChunkModel *>(
            h.pane->lines()->index(0).data(SnippetLinesModel::ChunksRole).value<QObject *>());
        QVERIFY(line);
        QCOMPARE(line->index(1).data(SnippetChunkModel::ExpandedRole).toString(), text);
        QCOMPARE(h.pane->clipboardNow(), now);

        auto editor = std::make_unique<SnippetEditorViewModel>();
        editor->reset(s, {});
        QCOMPARE(editor->clipboardSample(), sample);

        h.pane->paste(h.id(s));
        QCOMPARE(h.clipboardText(), QStringLiteral("key=") + text);
        QCOMPARE(h.closes, 1);
        QTRY_COMPARE(h.keys.pasteCount, 1);
        // The program's own write is not captured as a clip: not once the
        // monitor's own-write mark is gone and it looks at the clipboard again.
        QTRY_VERIFY(!h.monitor->isInternalCopy());
        h.monitor->checkClipboard();
        QTRY_VERIFY(!h.monitor->isCapturing());
        QCOMPARE(h.store.clips().size(), 0);
    }

    void copyLeavesTheWindowOpen()
    {
        SnippetsHarness h;
        h.pasteboard.setText(QStringLiteral("before"));
        const SnippetPtr s = h.stored(QStringLiteral("Quote"), QStringLiteral("“{{clipboard}}”"));
        h.pane->appeared();
        h.pane->copy(h.id(s));
        QCOMPARE(h.clipboardText(), QStringLiteral("“before”"));
        QCOMPARE(h.closes, 0);
        QVERIFY(clipstest::pasteKeystrokeDue());
        QCOMPARE(h.keys.pasteCount, 0);
    }

    // The window's keys paste and copy the snippet selected in the pane.
    void theWindowsKeysUseThePanesSelection_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("closes");
        QTest::newRow("Return pastes") << int(Qt::Key_Return) << 0 << 1;
        QTest::newRow("Ctrl+C copies") << int(Qt::Key_C) << int(Qt::ControlModifier) << 0;
    }
    void theWindowsKeysUseThePanesSelection()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, closes);
        SnippetsHarness h;
        h.stored(QStringLiteral("A"), QStringLiteral("first"));
        const SnippetPtr b = h.stored(QStringLiteral("B"), QStringLiteral("second"));
        h.pane->appeared();
        QSignalSpy selected(h.pane, &SnippetsViewModel::selectedIdChanged);
        QString seen;
        connect(h.pane, &SnippetsViewModel::selectedIdChanged, h.pane, [&] { seen = h.pane->selectedId(); });
        h.pane->select(h.id(b));
        QCOMPARE(selected.size(), 1);
        QCOMPARE(seen, h.id(b));
        QCOMPARE(h.pane->detailTitle(), QStringLiteral("B"));

        QVERIFY(h.window->handleKey(key, modifiers));
        QCOMPARE(h.clipboardText(), QStringLiteral("second"));
        QCOMPARE(h.closes, closes);

        // A snippet deleted elsewhere is no longer the selection.
        ModelContext other(*h.store.container);
        other.remove(other.find<Snippet>(b->id()));
        other.save();
        QVERIFY(h.pane->selectedId().isEmpty());
        QCOMPARE(selected.size(), 2);
    }

    // "Save as Snippet" of the detail pane, or of a row's menu: the window's
    // editor over that clip's text stores a new snippet, and closes.
    void saveAsSnippetEditsTheClipsText_data()
    {
        QTest::addColumn<bool>("fromDetail");
        QTest::newRow("detail pane") << true;
        QTest::newRow("row menu") << false;
    }
    void saveAsSnippetEditsTheClipsText()
    {
        QFETCH(bool, fromDetail);
        SnippetsHarness h;
        h.window->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        h.show(2);
        h.select(1);
        HistoryPanes *panes = h.window->panes();
        DetailViewModel *detail = panes->detail();
        QTRY_COMPARE(detail->preview()->text(), QStringLiteral("clip 1"));
        QVERIFY(!panes->clipSnippet());
        QString seen;
        connect(panes, &HistoryPanes::clipSnippetChanged, panes, [&] {
            seen = panes->clipSnippet() ? panes->clipSnippet()->content() : QStringLiteral("(closed)");
        });
        const auto open = [&] {
            if (fromDetail)
                detail->saveAsSnippet();
            else
                h.window->sheets()->openSnippetEditor(QStringLiteral("clip 1"));
        };

        open();
        SnippetEditorViewModel *editor = panes->clipSnippet();
        QVERIFY(editor);
        QCOMPARE(seen, QStringLiteral("clip 1"));
        QVERIFY(!editor->editing());
        QCOMPARE(editor->content(), QStringLiteral("clip 1"));
        editor->setTitle(QStringLiteral("Dropped"));
        editor->cancel();
        QVERIFY(!panes->clipSnippet());
        QCOMPARE(seen, QStringLiteral("(closed)"));
        QVERIFY(detail->openSheet() != DetailStates::Sheet::SnippetEditor);
        QVERIFY(!h.window->sheetOpen());

        // Opened again, it starts over.
        open();
        editor = panes->clipSnippet();
        QVERIFY(editor);
        QCOMPARE(editor->title(), QString());
        editor->setTitle(QStringLiteral("From a clip"));
        editor->chooseSlot(2);
        QVERIFY(editor->save());
        QVERIFY(!panes->clipSnippet());
        QVERIFY(!h.window->sheetOpen());
        QCOMPARE(h.storedTitles(), QStringList{"From a clip"});
        QCOMPARE(h.window->snippetInSlot(2).isEmpty(), false);
        QCOMPARE(h.window->history()->selectedItem()->getContentAsString(), std::optional<QString>(QStringLiteral("clip 1")));
    }

    // A snippet made or edited last answers the key of its slot.
    void theLastEditInASlotAnswersItsKey()
    {
        SnippetsHarness h;
        const SnippetPtr old = h.stored(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("Work"), 0, 3600);
        h.pane->appeared();
        QCOMPARE(h.window->snippetInSlot(0), h.id(old));

        h.pane->newSnippet();
        SnippetEditorViewModel *editor = h.pane->editor();
        editor->setContent(QStringLiteral("On {{date}}"));
        editor->chooseSlot(0);
        QVERIFY(editor->save());
        const SnippetPtr made = h.pane->selectedSnippet();
        QVERIFY(made && made->id() != old->id());
        // Both hold slot 0; the newer answers the key.
        QCOMPARE(h.window->snippetInSlot(0), h.id(made));

        h.pane->edit(h.id(old));
        editor = h.pane->editor();
        editor->setTitle(QStringLiteral("Renamed"));
        // Edited a minute later.
        Clock::setNowFunction([] { return QDateTime::currentDateTime().addSecs(60); });
        QVERIFY(editor->save());
        Clock::setNowFunction({});
        QCOMPARE(h.window->snippetInSlot(0), h.id(old));
    }

    // The key of a slot pastes the snippet edited last in it; an empty slot does nothing.
    void quickPasteKeyPastesTheNewestInItsSlot()
    {
        SnippetsHarness h;
        h.stored(QStringLiteral("Older"), QStringLiteral("o"), {}, 0, 60);
        const SnippetPtr newer = h.stored(QStringLiteral("Newer"), QStringLiteral("n {{clipboard}}"), {}, 0, 0);
        h.stored(QStringLiteral("Nine"), QStringLiteral("9"), {}, 8, 0);
        h.pasteboard.setText(QStringLiteral("x"));
        h.pane->appeared();
        QCOMPARE(h.window->snippetInSlot(0), h.id(newer));
        QVERIFY(h.window->snippetInSlot(4).isEmpty());

        const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(h.window->handleKey(Qt::Key_Percent, cs, 14));
        QCOMPARE(h.closes, 0);
        QCOMPARE(h.clipboardText(), QStringLiteral("x"));
        QVERIFY(h.window->handleKey(Qt::Key_Exclam, cs, 10));
        QCOMPARE(h.clipboardText(), QStringLiteral("n x"));
        QCOMPARE(h.closes, 1);
        QTRY_COMPARE(h.keys.pasteCount, 1);

        // Elsewhere in the window the keys are not the snippets'.
        h.window->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
        QVERIFY(!h.window->handleKey(Qt::Key_Exclam, cs, 10));
    }
};

QB_TEST(TestSnippetsWindow)
#include "tst_snippetswindow.moc"
