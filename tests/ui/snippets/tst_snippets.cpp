#include "SnippetsTestSupport.h"
#include "TestSupport.h"

#include "Dates.h"

#include <QDir>
#include <QRandomGenerator>
#include <QSignalSpy>

using namespace snippetstest;

// The snippets pane: the live list, selection, pin, duplicate, delete, the
// editor's save into the store, and paste and copy asked of its window.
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
        // Both hold slot 0: the one edited last answers its key (the window's test).
        QVERIFY(made->updatedAt() > old->updatedAt());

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
        QVERIFY(saved->updatedAt() > made->updatedAt());

        // Cancel stores nothing.
        h.pane->edit(h.id(old));
        h.pane->editor()->setTitle(QStringLiteral("Dropped"));
        h.pane->editor()->cancel();
        QVERIFY(!h.pane->editor());
        QCOMPARE(h.storedTitles(), (QStringList{"", "Other", "Renamed"}));
    }

    // Paste and copy of a stored snippet are asked of the window, by id; a
    // snippet no longer stored asks nothing.
    void pasteAndCopyAreAskedOfTheWindow()
    {
        SnippetsHarness h;
        const SnippetPtr s = h.stored(QStringLiteral("Key"), QStringLiteral("key={{clipboard}}"));
        h.pane->appeared();
        QSignalSpy pastes(h.pane, &SnippetsViewModel::pasteRequested);
        QSignalSpy copies(h.pane, &SnippetsViewModel::copyRequested);
        h.pane->paste(h.id(s));
        h.pane->copy(h.id(s));
        QCOMPARE(pastes.size(), 1);
        QCOMPARE(pastes.first().first().toString(), h.id(s));
        QCOMPARE(copies.size(), 1);
        QCOMPARE(copies.first().first().toString(), h.id(s));

        ModelContext other(*h.store.container);
        other.remove(other.find<Snippet>(s->id()));
        other.save();
        h.pane->paste(h.id(s));
        h.pane->copy(h.id(s));
        QCOMPARE(pastes.size(), 1);
        QCOMPARE(copies.size(), 1);
        // The pane writes no clipboard of its own.
        QCOMPARE(h.pasteboard.writeCount, 0);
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
