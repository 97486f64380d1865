#include "PickersTestSupport.h"
#include "TestSupport.h"

#include "MenuBarPopoverViewModel.h"
#include "PasteHelper.h"
#include "PickerText.h"
#include "Formatters.h"
#include "PopoverListModel.h"

using namespace pickerstest;

namespace {

struct Popover : PickerHarness {
    std::unique_ptr<MenuBarPopoverViewModel> vm;
    std::unique_ptr<QAbstractItemModelTester> tester;

    explicit Popover(bool withMonitor = true) { make(withMonitor); }
    void make(bool withMonitor = true)
    {
        tester.reset();
        vm = std::make_unique<MenuBarPopoverViewModel>(store.container.get(), withMonitor ? monitor.get() : nullptr,
                                                       &shell, dismiss());
        tester = std::make_unique<QAbstractItemModelTester>(vm->rows(),
                                                            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }
    // The store's saves reach the list on the next turn of the event loop.
    void settleList() { QCoreApplication::processEvents(); }
    QStringList listed() const { return previews(vm->flatItems()); }
    bool key(int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) { return vm->handleKey(key, modifiers); }
};

ClipboardItemPtr clip(const QString &text, const QDateTime &when, const std::optional<QString> &app = std::nullopt,
                      ClipboardType type = ClipboardType::plainText)
{
    return std::make_shared<ClipboardItem>(values(text, type, when, app));
}

} // namespace

// The tray popover's list, search, keys and paste roads over a real store.
class TestMenuBarPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void listsTheNineNewestNotHiddenClips()
    {
        Popover p;
        p.addNumbered(12);
        ClipboardItemPtr hidden = clip(QStringLiteral("hidden"), QDateTime::currentDateTime().addSecs(10));
        hidden->setHideFromPopover(true);
        p.store_({hidden});
        p.settleList();
        QCOMPARE(p.listed(), (QStringList{"c12", "c11", "c10", "c9", "c8", "c7", "c6", "c5", "c4"}));
        QCOMPARE(p.vm->sectionTitle(), QStringLiteral("Recent"));
        QVERIFY(!p.vm->showsSectionHeader());
        QCOMPARE(p.vm->rows()->data(p.vm->rows()->index(8), PopoverListModel::ShortcutRole).toString(),
                 QStringLiteral("Ctrl+9"));
    }

    void search_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("empty: every clip") << QString() << QStringList{"Masked secret", "plain words", "Other words"};
        QTest::newRow("case ignored") << "WORDS" << QStringList{"plain words", "Other words"};
        QTest::newRow("a blank is a query") << " " << QStringList{"plain words", "Other words"};
        QTest::newRow("masked clip not by its preview") << "secret" << QStringList{};
        QTest::newRow("masked clip by its application") << "vault" << QStringList{"Masked secret"};
        QTest::newRow("nothing") << "zzz" << QStringList{};
    }
    void search()
    {
        QFETCH(QString, query);
        QFETCH(QStringList, found);
        Popover p;
        const QDateTime now = QDateTime::currentDateTime();
        ClipboardItemPtr masked = clip(QStringLiteral("Masked secret"), now, QStringLiteral("Vault"));
        masked->setMaskMode(QStringLiteral("full"));
        p.store_({clip(QStringLiteral("Other words"), now.addSecs(-120)), clip(QStringLiteral("plain words"), now.addSecs(-60)),
                  masked});
        p.settleList();
        p.vm->setSearchText(query);
        QCOMPARE(p.listed(), found);
    }

    void resultsCountAllMatchesButListNine()
    {
        Popover p;
        p.addNumbered(23);
        p.settleList();
        p.vm->setSearchText(QStringLiteral("c"));
        QCOMPARE(p.vm->flatItems().size(), 9);
        QCOMPARE(p.vm->sectionTitle(), QStringLiteral("Results"));
        QCOMPARE(p.vm->sectionCount(), QStringLiteral("23"));
        QVERIFY(p.vm->showsSectionHeader());
        QVERIFY(p.key(Qt::Key_9, Qt::ControlModifier));
        QTRY_COMPARE(p.events, (QStringList{"dismiss", "write", "paste"}));
        QCOMPARE(p.clipboardText(), QStringLiteral("c15"));
    }

    void heightFollowsWhatIsListed_data()
    {
        QTest::addColumn<int>("clips");
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("height");
        QTest::newRow("no search, no clips") << 0 << QString() << 197;
        QTest::newRow("no search, 9 clips") << 12 << QString() << 565;
        QTest::newRow("search, no match") << 3 << "zzz" << 225;
        QTest::newRow("search, 3 matches") << 3 << "c" << 305;
        QTest::newRow("search, 9 or more") << 12 << "c" << 593;
    }
    void heightFollowsWhatIsListed()
    {
        QFETCH(int, clips);
        QFETCH(QString, query);
        QFETCH(int, height);
        Popover p;
        p.addNumbered(clips);
        p.settleList();
        p.vm->setSearchText(query);
        QCOMPARE(p.vm->preferredHeight(), height);
        QCOMPARE(p.vm->emptyText(), query.isEmpty() ? QStringLiteral("No items yet") : QStringLiteral("No results"));
    }

    void keysOnAnEmptyStore()
    {
        Popover p;
        QVERIFY(p.key(Qt::Key_Return));
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Up));
        QCOMPARE(p.vm->selectedIndex(), 0);
        QVERIFY(!p.key(Qt::Key_1, Qt::ControlModifier));  // on to the search field
        QCoreApplication::processEvents();
        QVERIFY(p.events.isEmpty());
    }

    void keys()
    {
        Popover p;
        p.addNumbered(3);
        p.settleList();
        QSignalSpy focus(p.vm.get(), &MenuBarPopoverViewModel::focusSearchRequested);

        QVERIFY(p.key(Qt::Key_Up));
        QCOMPARE(p.vm->selectedIndex(), 0);
        for (int i = 0; i < 4; ++i)
            QVERIFY(p.key(Qt::Key_Down));
        QCOMPARE(p.vm->selectedIndex(), 2);  // stops at the last row

        QVERIFY(p.key(Qt::Key_F, Qt::ControlModifier));
        QCOMPARE(focus.count(), 1);
        // Only Ctrl alone counts; other keys go on to the search field.
        QVERIFY(!p.key(Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier));
        QVERIFY(!p.key(Qt::Key_3, Qt::ControlModifier | Qt::AltModifier));
        QVERIFY(!p.key(Qt::Key_5, Qt::ControlModifier));  // three rows only
        QVERIFY(!p.key(Qt::Key_0, Qt::ControlModifier));
        QVERIFY(!p.key(Qt::Key_A));

        // Escape clears the search first (back to the first row), then closes.
        p.vm->setSearchText(QStringLiteral("c"));
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Escape));
        QCOMPARE(p.vm->searchText(), QString());
        QCOMPARE(p.vm->selectedIndex(), 0);
        QVERIFY(p.events.isEmpty());
        QVERIFY(p.key(Qt::Key_Escape));
        QCOMPARE(p.events, QStringList{"dismiss"});
        QVERIFY(p.shell.calls.isEmpty());
    }

    void returnPastesTheSelectedClipAfterClosing()
    {
        Popover p;
        p.addNumbered(3);
        p.settleList();
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Enter));
        QTRY_COMPARE(p.events, (QStringList{"dismiss", "write", "paste"}));
        QCOMPARE(p.clipboardText(), QStringLiteral("c2"));
        QCOMPARE(p.signalNames().count(QStringLiteral("itemPasted")), 1);
        // The write was the program's own: nothing new is captured.
        p.monitor->checkClipboard();
        p.settle();
        QCOMPARE(p.store.clips().size(), 3);
    }

    void controlReturnOpensTheHistoryWindow()
    {
        Popover p;
        p.addNumbered(2);
        p.settleList();
        QVERIFY(p.key(Qt::Key_Return, Qt::ControlModifier));
        QCOMPARE(p.events, QStringList{"dismiss"});
        QCOMPARE(p.shell.calls, QStringList{"history"});
        QCOMPARE(p.pasteboard.writeCount, 0);
    }

    void shiftReturnPastesPlainTextOnlyForRichTextAndLinks()
    {
        Popover p;
        const QDateTime now = QDateTime::currentDateTime();
        ClipboardItemPtr rich = clip(QStringLiteral("{\\rtf1\\ansi {\\b bold} text}"), now, std::nullopt,
                                     ClipboardType::richText);
        rich->setPreview(QStringLiteral("bold text"));
        p.store_({clip(QStringLiteral("plain"), now.addSecs(-60)), rich});
        p.settleList();

        QVERIFY(p.key(Qt::Key_Return, Qt::ShiftModifier));
        QTRY_COMPARE(p.events, (QStringList{"dismiss", "write", "paste"}));
        QCOMPARE(p.pasteboard.contents().size(), 1);  // the plain string alone
        QVERIFY(!p.clipboardText().contains(QStringLiteral("rtf")));
        QVERIFY(!p.signalNames().contains(QStringLiteral("itemPasted")));

        // A plain-text clip goes the normal road, with the usage signal.
        p.events.clear();
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Return, Qt::ShiftModifier));
        QTRY_COMPARE(p.events, (QStringList{"dismiss", "write", "paste"}));
        QCOMPARE(p.clipboardText(), QStringLiteral("plain"));
        QCOMPARE(p.signalNames().count(QStringLiteral("itemPasted")), 1);
    }

    // The keystroke would paste what the clipboard still holds.
    void aClipTheClipboardRefusedIsNotPasted_data()
    {
        QTest::addColumn<bool>("withMonitor");
        QTest::addColumn<bool>("plain");
        QTest::newRow("through the monitor") << true << false;
        QTest::newRow("without a monitor") << false << false;
        QTest::newRow("plain text") << true << true;
    }
    void aClipTheClipboardRefusedIsNotPasted()
    {
        QFETCH(bool, withMonitor);
        QFETCH(bool, plain);
        Popover p(withMonitor);
        p.add(Clip(QStringLiteral("https://example.org")).of(ClipboardType::link));
        p.settleList();
        p.pasteboard.setText(QStringLiteral("stale"));
        p.pasteboard.refuseWrites = true;
        QVERIFY(p.key(Qt::Key_Return, plain ? Qt::ShiftModifier : Qt::NoModifier));
        QVERIFY(clipstest::pasteKeystrokeDue());
        QCOMPARE(p.keys.pasteCount, 0);
        QCOMPARE(p.beeps(), 1);
        QCOMPARE(p.clipboardText(), QStringLiteral("stale"));
        QCOMPARE(p.store.clips().first()->copyCount(), 0);
    }

    // The selection stays on the clip the user chose when a copy arrives.
    void selectionStaysOnItsClipWhenTheListChanges()
    {
        Popover p;
        p.addNumbered(3);
        p.settleList();
        QVERIFY(p.key(Qt::Key_Down));
        QCOMPARE(p.listed().at(1), QStringLiteral("c2"));
        p.add(Clip(QStringLiteral("arrived meanwhile")).at(QDateTime::currentDateTime().addSecs(30)));
        p.settleList();
        QCOMPARE(p.listed().first(), QStringLiteral("arrived meanwhile"));
        QCOMPARE(p.vm->selectedIndex(), 2);
        QVERIFY(p.key(Qt::Key_Return));
        QTRY_COMPARE(p.keys.pasteCount, 1);
        QCOMPARE(p.clipboardText(), QStringLiteral("c2"));
    }

    // Copies made while the popover was hidden: it opens on the newest, so
    // Return pastes what was just copied; without new copies the selection stays.
    void itOpensOnTheNewestAfterCopiesMadeWhileHidden()
    {
        Popover p;
        p.addNumbered(3);
        p.settleList();
        p.vm->appeared();
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Down));
        p.vm->disappeared();
        p.vm->appeared();
        QCOMPARE(p.vm->selectedIndex(), 2);
        p.vm->disappeared();
        p.add(Clip(QStringLiteral("just copied")).at(QDateTime::currentDateTime().addSecs(30)));
        // Shown before the save reached the list.
        p.vm->appeared();
        QCOMPARE(p.listed().first(), QStringLiteral("just copied"));
        QCOMPARE(p.vm->selectedIndex(), 0);
        QVERIFY(p.key(Qt::Key_Return));
        QTRY_COMPARE(p.keys.pasteCount, 1);
        QCOMPARE(p.clipboardText(), QStringLiteral("just copied"));
    }

    // A clip copied again (it moves to the top, the same clip) counts as a new copy.
    void aClipCopiedAgainWhileHiddenIsSelected()
    {
        Popover p;
        p.addNumbered(3);
        p.settleList();
        p.vm->appeared();
        QVERIFY(p.key(Qt::Key_Down));
        p.vm->disappeared();
        ModelContext capture(*p.store.container);
        FetchDescriptor<ClipboardItem> c1;
        c1.predicate = ClipboardItem::Fields::preview == QStringLiteral("c1");
        const ClipboardItemPtr oldest = capture.fetch(c1).first();
        oldest->setTimestamp(QDateTime::currentDateTime().addSecs(60));
        capture.save();
        p.settleList();
        p.vm->appeared();
        QCOMPARE(p.vm->selectedIndex(), 0);
        QCOMPARE(p.vm->flatItems().first()->id(), oldest->id());
    }

    void searchAndSelectionLastFromOneShowingToTheNext()
    {
        Popover p;
        p.addNumbered(5);
        p.settleList();
        p.vm->setSearchText(QStringLiteral("c"));
        QVERIFY(p.key(Qt::Key_Down));
        QVERIFY(p.key(Qt::Key_Escape));  // clears
        p.vm->setSearchText(QStringLiteral("c4"));
        p.vm->appeared();
        QCOMPARE(p.vm->searchText(), QStringLiteral("c4"));
        QCOMPARE(p.listed(), QStringList{"c4"});
    }

    void hoverSelectsOnlyWhenThePointerMoves()
    {
        Popover p;
        p.addNumbered(4);
        p.settleList();
        p.vm->pointerMoved(2, {10, 10});
        QCOMPARE(p.vm->selectedIndex(), 2);
        QVERIFY(p.key(Qt::Key_Up));
        // A row that comes under a still pointer is not selected.
        p.vm->pointerMoved(3, {10, 10});
        QCOMPARE(p.vm->selectedIndex(), 1);
        p.vm->pointerMoved(3, {10, 12});
        QCOMPARE(p.vm->selectedIndex(), 3);
        p.vm->pasteRow(0);
        QTRY_COMPARE(p.events, (QStringList{"dismiss", "write", "paste"}));
        QCOMPARE(p.clipboardText(), QStringLiteral("c4"));
    }

    void menuCommands()
    {
        Popover p;
        p.vm->openHistoryWindow();
        p.vm->openSettings();
        p.vm->checkForUpdates();
        QCOMPARE(p.events, (QStringList{"dismiss", "dismiss", "dismiss"}));
        QCOMPARE(p.shell.calls, (QStringList{"history", "settings", "updates"}));
        QSignalSpy paused(p.vm.get(), &MenuBarPopoverViewModel::monitoringPausedChanged);
        p.vm->toggleRecording();
        QVERIFY(p.vm->monitoringPaused());
        QVERIFY(UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused")));
        QCOMPARE(paused.count(), 1);
        QCOMPARE(p.events.size(), 3);  // stays open
        p.vm->toggleRecording();
        QVERIFY(!p.vm->monitoringPaused());
        p.vm->quit();
        QCOMPARE(p.shell.calls.last(), QStringLiteral("quit"));
    }
};

// The words of the popover's rows.
class TestPopoverText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void times_data()
    {
        QTest::addColumn<qint64>("secondsAgo");
        QTest::addColumn<QString>("relative");
        QTest::addColumn<QString>("shortRelative");
        QTest::newRow("30 s") << qint64(30) << "now" << "30s";
        QTest::newRow("59 min") << qint64(59 * 60) << "59 min" << "59m";
        QTest::newRow("23 h 59 min") << qint64(23 * 3600 + 59 * 60) << "23 hr" << "23h";
        QTest::newRow("3.5 days") << qint64(3 * 86400 + 43200) << "3d" << "3d";
        QTest::newRow("in the future") << qint64(-5) << "now" << "-5s";
    }
    void times()
    {
        QFETCH(qint64, secondsAgo);
        QFETCH(QString, relative);
        QFETCH(QString, shortRelative);
        const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
        QCOMPARE(PopoverText::relativeTime(now.addSecs(-secondsAgo), now), relative);
        QCOMPARE(PopoverText::shortRelative(now.addSecs(-secondsAgo), now), shortRelative);
    }

    void previewText()
    {
        ClipboardItem longText(values(QString(120, u'a') + u'\n' + QString(80, u'b')));
        longText.setPreview(QString(70, u'a') + u'\n' + QString(129, u'b'));
        QCOMPARE(PopoverText::previewText(longText), QString(70, u'a') + u' ' + QString(9, u'b') + QStringLiteral("..."));

        ClipboardItem link(values(QStringLiteral("https://www.example.org/page"), ClipboardType::link));
        link.setLinkTitle(QString(100, u'T'));
        QCOMPARE(PopoverText::previewText(link), QString(100, u'T'));  // whole
        QCOMPARE(PopoverText::extraMeta(link, QBContentKind::link)->text, QStringLiteral("example.org"));
        QVERIFY(PopoverText::extraMeta(link, QBContentKind::link)->medium);
        QCOMPARE(PopoverText::extraMeta(link, QBContentKind::link)->color, QBTint::Tint::Text3);

        ClipboardItem masked(values(QStringLiteral("hunter2 is the password")));
        masked.setMaskMode(QStringLiteral("full"));
        QVERIFY(!PopoverText::previewText(masked).contains(QStringLiteral("hunter2")));
        QVERIFY(!PopoverText::accessibilityLabel(masked, QDateTime::currentDateTime()).contains(QStringLiteral("hunter2")));

        ClipboardItem color(values(QStringLiteral("#FF5733"), ClipboardType::color));
        QCOMPARE(PopoverText::previewText(color), QStringLiteral("#FF5733"));
        QCOMPARE(PopoverText::extraMeta(color, QBContentKind::color)->text, QStringLiteral("255, 87, 51"));
        QCOMPARE(PopoverText::extraMeta(color, QBContentKind::color)->color, QBTint::Tint::Text3);

        ClipboardItem image(values(QString(), ClipboardType::image));
        image.setContent(QByteArray(40, 'x'));
        image.setSize(40);
        QCOMPARE(PopoverText::previewText(image), QStringLiteral("Image · ") + image.formattedSize());
        image.setImageTextContent(QStringLiteral("Quarterly numbers"));
        QCOMPARE(PopoverText::extraMeta(image, QBContentKind::image)->text, QStringLiteral("Text found"));
        QCOMPARE(PopoverText::extraMeta(image, QBContentKind::image)->color, QBTint::Tint::Purple);

        // Several files: the first, how many more, and their size together.
        ClipboardItem files(values(QStringLiteral("/n/a.txt\n/n/b.txt\n/n/c.txt"), ClipboardType::file));
        files.setSourceFilePath(QStringLiteral("/n/a.txt"));
        files.setSourceFileName(QStringLiteral("a.txt"));
        files.setSize(3000);
        QCOMPARE(PopoverText::previewText(files), QStringLiteral("a.txt and 2 more"));
        QCOMPARE(PopoverText::extraMeta(files, QBContentKind::file)->text,
                 QStringLiteral("3 files · ") + Formatters::byteCount(3000));
        ClipboardItem file(values(QStringLiteral("/n/a.txt"), ClipboardType::file));
        file.setSourceFilePath(QStringLiteral("/n/a.txt"));
        file.setSourceFileName(QStringLiteral("a.txt"));
        QCOMPARE(PopoverText::previewText(file), QStringLiteral("a.txt"));
        QCOMPARE(PopoverText::extraMeta(file, QBContentKind::file)->text, Formatters::byteCount(file.size()));
    }

    void metaLine_data()
    {
        QTest::addColumn<bool>("pinned");
        QTest::addColumn<qint64>("copies");
        QTest::addColumn<QString>("usage");
        QTest::newRow("pinned, used 3 times") << true << qint64(3) << "used 3×";
        QTest::newRow("pinned, used once") << true << qint64(1) << "5 min";
        QTest::newRow("unpinned, used 5 times") << false << qint64(5) << "5 min";
    }
    void metaLine()
    {
        QFETCH(bool, pinned);
        QFETCH(qint64, copies);
        QFETCH(QString, usage);
        const QDateTime now(QDate(2024, 3, 10), QTime(12, 0));
        ClipboardItem item(values(QStringLiteral("text"), ClipboardType::plainText, now.addSecs(-300)));
        item.setIsPinned(pinned);
        item.setCopyCount(copies);
        const PopoverText::MetaLine line = PopoverText::metaLine(item, QBContentKind::text, now);
        QCOMPARE(line.usage, usage);
        QCOMPARE(line.sourceApp, QString());
        QCOMPARE(line.parts().size(), 1);  // no application: starts with the time
    }
};

QB_TEST(TestMenuBarPopover)
QB_TEST(TestPopoverText)
#include "tst_popover.moc"
