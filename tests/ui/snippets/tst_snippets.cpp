#include "SnippetsTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"
#include "HistorySheets.h"
#include "MainWindowViewModel.h"

#include <QDir>
#include <QRandomGenerator>

using namespace snippetstest;

// The snippets pane: the live list, selection, pin, duplicate, delete, the
// editor's save into the store, paste and copy, and the quick-paste slots.
class TestSnippetsPane : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void listsGroupsAndFollowsTheStore()
    {
        SnippetsHarness h;
        h.stored(QStringLiteral("Sign-off"), QStringLiteral("Regards"), QStringLiteral("Work"));
        h.stored(QStringLiteral("Address"), QStringLiteral("1 Main St"));
        h.pane->appeared();
        QCOMPARE(h.rows(), (QStringList{"# Uncategorized", "Address", "# Work", "Sign-off"}));
        QCOMPARE(h.pane->totalCount(), 2);

        // A save anywhere shows at once; the count stays that of the store.
        h.stored(QStringLiteral("Apology"), QStringLiteral("Sorry"), QStringLiteral("Work"));
        QCOMPARE(h.rows(), (QStringList{"# Uncategorized", "Address", "# Work", "Apology", "Sign-off"}));
        h.pane->setSearchText(QStringLiteral("sorry"));
        QCOMPARE(h.rows(), (QStringList{"# Work", "Apology"}));
        QCOMPARE(h.pane->totalCount(), 3);
        h.pane->setSearchText(QStringLiteral("zzz"));
        QVERIFY(h.pane->listEmpty());
        QCOMPARE(h.pane->emptyTitle(), QStringLiteral("No matching snippets"));
    }

    void emptyStore()
    {
        SnippetsHarness h;
        h.pane->appeared();
        QVERIFY(h.pane->listEmpty());
        QCOMPARE(h.pane->emptyTitle(), QStringLiteral("No snippets yet"));
        QVERIFY(!h.pane->hasDetail());
        QVERIFY(h.pane->selectedId().isEmpty());
    }

    // The first snippet of the first group, unless one is already selected.
    void initialSelection()
    {
        SnippetsHarness h;
        const SnippetPtr b = h.stored(QStringLiteral("B"), QStringLiteral("x"));
        const SnippetPtr a = h.stored(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("Alpha"));
        h.pane->appeared();
        QCOMPARE(h.pane->selectedId(), h.id(a));
        QVERIFY(h.pane->hasDetail());

        h.pane->select(h.id(b));
        h.pane->appeared();
        QCOMPARE(h.pane->selectedId(), h.id(b));

        // A search that hides the selection keeps the detail, no row lit.
        h.pane->setSearchText(QStringLiteral("Alpha"));
        QVERIFY(h.pane->hasDetail());
        QCOMPARE(h.pane->detailTitle(), QStringLiteral("B"));
        for (int i = 0; i < h.pane->list()->rowCount(); ++i)
            QVERIFY(!h.pane->list()->index(i).data(SnippetListModel::SelectedRole).toBool());
    }

    void detailTexts()
    {
        SnippetsHarness h;
        h.pasteboard.setText(QStringLiteral("Ada"));
        const SnippetPtr s = h.stored(QStringLiteral(""), QStringLiteral("Hi {{clipboard}},\nsee you {{date}}\n"),
                                      QStringLiteral("Work"), 4);
        h.pane->appeared();
        QCOMPARE(h.pane->detailTitle(), QStringLiteral("Untitled"));
        QCOMPARE(h.pane->countsText(), QStringLiteral("3 lines · 2 placeholders"));
        QVERIFY2(h.pane->metaLine().startsWith(QStringLiteral("Work · Edited today at ")), qPrintable(h.pane->metaLine()));
        QCOMPARE(h.pane->collectionText(), QStringLiteral("Work"));
        QCOMPARE(h.pane->slotKeys(), (QStringList{"Ctrl", "Shift", "5"}));
        QCOMPARE(h.pane->clipboardNow(), QStringLiteral("Clipboard now: Ada"));
        QCOMPARE(h.pane->lines()->rowCount(), 3);
        auto *first = qobject_cast<SnippetChunkModel *>(
            h.pane->lines()->index(0).data(SnippetLinesModel::ChunksRole).value<QObject *>());
        QVERIFY(first);
        QAbstractItemModelTester tester(first, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(first->index(1).data(SnippetChunkModel::ExpandedRole).toString(), QStringLiteral("Ada"));
        QCOMPARE(first->index(1).data(SnippetChunkModel::TextRole).toString(), QStringLiteral("{{clipboard}}"));
        QAbstractItemModelTester linesTester(h.pane->lines(), QAbstractItemModelTester::FailureReportingMode::QtTest);

        SnippetsViewModel titled(nullptr, &h.tracker);
        h.tracker.updateTargetApp();
        QCOMPARE(titled.pasteTitle(), QStringLiteral("Paste to Text Editor"));
    }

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
        // The program's own write is not captured as a clip.
        QTest::qWait(700);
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
        QTest::qWait(300);
        QCOMPARE(h.keys.pasteCount, 0);
    }

    void pinChangesNoEditTimeAndIsStored()
    {
        SnippetsHarness h;
        const SnippetPtr s = h.stored(QStringLiteral("A"), QStringLiteral("x"), {}, std::nullopt, 3600);
        h.pane->appeared();
        const QDateTime edited = h.pane->selectedSnippet()->updatedAt();
        h.pane->togglePin(h.id(s));
        QVERIFY(h.pane->pinned());
        QCOMPARE(h.pane->selectedSnippet()->updatedAt(), edited);
        ModelContext other(*h.store.container);
        QVERIFY(other.find<Snippet>(s->id())->isPinned());
        QCOMPARE(h.pane->list()->index(1).data(SnippetListModel::PinnedRole).toBool(), true);
    }

    void duplicateMakesAnUnpinnedCopyWithoutSlot()
    {
        SnippetsHarness h;
        const SnippetPtr s = h.stored(QStringLiteral(""), QStringLiteral("body"), QStringLiteral("Work"), 2);
        h.pane->appeared();
        h.pane->togglePin(h.id(s));
        h.pane->duplicate(h.id(s));
        const SnippetPtr copy = h.pane->selectedSnippet();
        QVERIFY(copy && copy->id() != s->id());
        QCOMPARE(copy->title(), QStringLiteral(" copy"));
        QCOMPARE(copy->content(), QStringLiteral("body"));
        QCOMPARE(copy->collectionName(), QStringLiteral("Work"));
        QVERIFY(!copy->shortcutIndex());
        QVERIFY(!copy->isPinned());
        QCOMPARE(h.storedTitles(), (QStringList{"", " copy"}));
    }

    void deleteAsksThenDeletes()
    {
        SnippetsHarness h;
        const SnippetPtr a = h.stored(QStringLiteral("A"), QStringLiteral("x"));
        const SnippetPtr b = h.stored(QStringLiteral("B"), QStringLiteral("x"));
        h.pane->appeared();
        QCOMPARE(h.pane->selectedId(), h.id(a));

        // Another one: the selection stays.
        h.pane->requestDelete(h.id(b));
        QVERIFY(h.pane->showDeleteConfirmation());
        h.pane->cancelDelete();
        QCOMPARE(h.storedTitles(), (QStringList{"A", "B"}));
        h.pane->requestDelete(h.id(b));
        h.pane->confirmDelete();
        QVERIFY(!h.pane->showDeleteConfirmation());
        QCOMPARE(h.storedTitles(), QStringList{"A"});
        QCOMPARE(h.pane->selectedId(), h.id(a));

        // The selected one: nothing is selected after.
        h.pane->requestDelete(h.id(a));
        h.pane->confirmDelete();
        QVERIFY(h.storedTitles().isEmpty());
        QVERIFY(h.pane->selectedId().isEmpty());
        QVERIFY(!h.pane->hasDetail());
    }

    void editorCreatesAndEdits()
    {
        SnippetsHarness h;
        const SnippetPtr old = h.stored(QStringLiteral("Old"), QStringLiteral("x"), QStringLiteral("Work"), 0, 3600);
        h.stored(QStringLiteral("Other"), QStringLiteral("y"), QStringLiteral("work"));
        h.pane->appeared();

        h.pane->newSnippet();
        SnippetEditorViewModel *editor = h.pane->editor();
        QVERIFY(editor);
        QVERIFY(!editor->editing());
        QCOMPARE(editor->headerTitle(), QStringLiteral("New snippet"));
        QCOMPARE(editor->sortedCollections(), (QStringList{"work", "Work"}));   // as given: newest edit first
        editor->setContent(QStringLiteral(" \n "));
        QVERIFY(!editor->canSave());
        QVERIFY(!editor->save());
        editor->setContent(QStringLiteral("On {{date}}"));
        editor->chooseSlot(0);
        QVERIFY(editor->save());
        QVERIFY(!h.pane->editor());
        const SnippetPtr made = h.pane->selectedSnippet();
        QVERIFY(made && made->id() != old->id());
        QCOMPARE(made->title(), QString());
        QCOMPARE(made->shortcutIndex(), std::optional<qint64>(0));
        QCOMPARE(h.storedTitles(), (QStringList{"", "Old", "Other"}));
        // Both hold slot 0; the newer answers the key.
        QCOMPARE(h.window->snippetInSlot(0), h.id(made));

        h.pane->edit(h.id(old));
        editor = h.pane->editor();
        QVERIFY(editor->editing());
        QVERIFY2(editor->headerSubtitle().startsWith(QStringLiteral("Work · created ")), qPrintable(editor->headerSubtitle()));
        QCOMPARE(editor->slotTitle(), QStringLiteral("Ctrl+Shift+1"));
        editor->setTitle(QStringLiteral("Renamed"));
        // Edited a minute later.
        Clock::setNowFunction([] { return QDateTime::currentDateTime().addSecs(60); });
        const QDateTime before = Clock::now();
        QVERIFY(editor->save());
        Clock::setNowFunction({});
        QCOMPARE(h.pane->selectedId(), h.id(made));
        ModelContext other(*h.store.container);
        const SnippetPtr saved = other.find<Snippet>(old->id());
        QCOMPARE(saved->title(), QStringLiteral("Renamed"));
        QVERIFY(saved->updatedAt() >= before.addSecs(-1));
        QCOMPARE(h.window->snippetInSlot(0), h.id(old));

        // Cancel stores nothing.
        h.pane->edit(h.id(old));
        h.pane->editor()->setTitle(QStringLiteral("Dropped"));
        h.pane->editor()->cancel();
        QVERIFY(!h.pane->editor());
        QCOMPARE(h.storedTitles(), (QStringList{"", "Other", "Renamed"}));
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

    // A save its host's saver turns down keeps the editor open, with the text.
    void editorStaysOpenOnFailure()
    {
        SnippetEditorViewModel editor;
        editor.reset(nullptr, {}, QStringLiteral("from a clip"));
        QVERIFY(editor.canSave());
        QSignalSpy finished(&editor, &SnippetEditorViewModel::finished);
        editor.setSaver([](const SnippetEditorViewModel::Values &) {
            return QStringLiteral("Failed to save snippet: disk full");
        });
        QVERIFY(!editor.save());
        QCOMPARE(finished.size(), 0);
        QCOMPARE(editor.errorMessage(), QStringLiteral("Failed to save snippet: disk full"));
        QCOMPARE(editor.content(), QStringLiteral("from a clip"));
    }

    void quickPasteKeys_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<quint32>("scanCode");
        QTest::addColumn<int>("slot");
        const int cs = int(Qt::ControlModifier | Qt::ShiftModifier);
        QTest::newRow("digit") << int(Qt::Key_1) << cs << 0u << 0;
        QTest::newRow("US shifted 1") << int(Qt::Key_Exclam) << cs << 10u << 0;
        QTest::newRow("US shifted 9") << int(Qt::Key_ParenLeft) << cs << 18u << 8;
        QTest::newRow("other layout: key code") << int(Qt::Key_section) << cs << 12u << 2;
        QTest::newRow("keypad digit") << int(Qt::Key_5) << (cs | int(Qt::KeypadModifier)) << 0u << 4;
        QTest::newRow("zero is no slot") << int(Qt::Key_0) << cs << 19u << -1;
        QTest::newRow("without Shift") << int(Qt::Key_1) << int(Qt::ControlModifier) << 10u << -1;
        QTest::newRow("with Alt too") << int(Qt::Key_Exclam) << (cs | int(Qt::AltModifier)) << 10u << -1;
        QTest::newRow("letter") << int(Qt::Key_A) << cs << 38u << -1;
    }
    void quickPasteKeys()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(quint32, scanCode);
        QFETCH(int, slot);
        QCOMPARE(HistoryKeyMap::quickPasteSlot(key, modifiers, scanCode), slot);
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

QB_TEST(TestSnippetsPane)

// On a disk that is full: a failed save keeps the editor with what was
// typed, says why and leaves nothing half stored.
class TestSnippetsOnAFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qbtest::freeTmpfs(); }

    void aFailedSaveKeepsTheEditorOpen()
    {
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        const QString folder = qbtest::tmpfs() + QStringLiteral("/tmp");
        QDir().mkpath(folder);
        qputenv("TMPDIR", folder.toUtf8());
        SnippetsHarness h;
        h.stored(QStringLiteral("Kept"), QStringLiteral("x"));
        h.pane->appeared();

        QVERIFY(qbtest::fillTmpfs(64 * 1024));
        QString big;
        QRandomGenerator gen(7);
        for (int i = 0; i < 400000; ++i)
            big += QChar(u'a' + gen.bounded(26));
        h.pane->newSnippet();
        SnippetEditorViewModel *editor = h.pane->editor();
        editor->setTitle(QStringLiteral("Large"));
        editor->setContent(big);
        QVERIFY(!editor->save());
        QCOMPARE(h.pane->editor(), editor);
        QVERIFY2(editor->errorMessage().startsWith(QStringLiteral("Failed to save snippet: ")),
                 qPrintable(editor->errorMessage()));
        QCOMPARE(editor->title(), QStringLiteral("Large"));
        QCOMPARE(editor->content(), big);
        QCOMPARE(h.storedTitles(), QStringList{"Kept"});
        QCOMPARE(h.rows(), (QStringList{"# Uncategorized", "Kept"}));

        // With room again the same sheet saves, once.
        qbtest::freeTmpfs();
        QVERIFY(editor->save());
        QCOMPARE(h.storedTitles(), (QStringList{"Kept", "Large"}));
        qunsetenv("TMPDIR");
    }
};

QB_TMPFS_TEST(TestSnippetsOnAFullDisk)
#include "tst_snippets.moc"
