#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "XClipboardOwner.h"

#include "ClipboardMonitor.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "PersistentModel.h"
#include "SmartCollection.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QPointer>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QThread>
#include <QQuickItem>
#include <QQuickWindow>

#include <atomic>
#include <memory>

#include <xcb/xcb.h>

// The running program on a real desktop: the main hotkey opens the history
// window, the keys drive it and Return pastes into the window that had the
// focus before.
class TestHistoryWindowDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    bool shows(const QString &name) const
    {
        QQuickItem *item = findItem(root(), name);
        return item && item->isVisible();
    }
    // Opens the window with the main hotkey (closing it first with Escape
    // if a test left it open).
    void openWithHotkey()
    {
        if (panel() && panel()->isVisible()) {
            desktop::xdotool({"key", "Escape"});
            QTRY_VERIFY(!panel()->isVisible());
        }
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
    }
    void closeWithEscape()
    {
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }
    // The ticking timer of the expiry badge of the first row.
    QObject *expiryTimerOfFirstRow() const
    {
        QQuickItem *row = findItem(root(), QStringLiteral("row0"));
        QQuickItem *badge = row ? findItem(row, QStringLiteral("expiry")) : nullptr;
        if (!badge || !badge->isVisible())
            return nullptr;
        for (QObject *child : badge->children())
            if (qstrcmp(child->metaObject()->className(), "QQmlTimer") == 0)
                return child;
        return nullptr;
    }
    QStringList listedIds() const
    {
        QStringList ids;
        for (const ClipboardItemPtr &clip : window()->history()->displayItems())
            ids << clip->id().toString();
        return ids;
    }

private Q_SLOTS:
    void initTestCase()
    {
        launch();
        QVERIFY(delegate->isHotkeyRegistered(AppDelegate::mainHotkeyId));
    }
    void cleanupTestCase()
    {
        terminate();
    }

    // The window opens by itself at launch, over a store that holds nothing.
    void anEmptyHistoryShowsThePlaceholder()
    {
        QTRY_VERIFY_WITH_TIMEOUT(panel() && panel()->isExposed(), desktop::kWaitMs);
        QTRY_VERIFY(window());
        QTRY_VERIFY(shows(QStringLiteral("placeholder")));
        QVERIFY(!shows(QStringLiteral("columns")));
        QTRY_VERIFY(panel()->isActive());
        QCOMPARE(panel()->size(), HistoryWindow::size);
    }

    void hotkeyTypingArrowsAndReturnPasteIntoTheTarget()
    {
        // Three copies made in another X client are captured.
        MainWindowViewModel *history = window()->history();
        for (const char *text : {"beta two", "alpha one", "beta four"}) {
            const int before = history->allCount();
            QVERIFY(desktop::xclipSet(text));
            QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        }
        // The list replaces the placeholder as soon as something is stored.
        QTRY_VERIFY(shows(QStringLiteral("columns")));

        desktop::Fixture target({"Paste Target", "qbtarget", {}});
        QVERIFY(target.started());
        // The window manager can refuse while the new window is still being mapped.
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        // The window gives way to the application the user went to.
        QTRY_VERIFY(!panel()->isVisible());
        desktop::xdotool({"type", ">"});
        QVERIFY(target.waitForText(">"));

        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_VERIFY(window()->searchFocused());
        QCOMPARE(history->items()->count(), 3);

        // Typing goes into the search field and narrows the list.
        desktop::xdotool({"type", "--delay", "20", "beta"});
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("beta"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->items()->count(), 2, desktop::kWaitMs);
        QTRY_VERIFY(history->selectedIndex() >= 0);

        // The arrows move the selection, also while the field has the focus.
        desktop::xdotool({"key", "Up"});
        QTRY_COMPARE(history->selectedIndex(), 0);
        desktop::xdotool({"key", "Down"});
        QTRY_COMPARE(history->selectedIndex(), 1);
        const QString chosen = history->selectedItem()->getContentAsString().value_or(QString());
        QVERIFY(chosen.startsWith(QStringLiteral("beta")));

        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY2(target.waitForText(QStringLiteral(">") + chosen, 10000), qPrintable(target.text()));
    }

    // The detail pane's Paste button takes the same way as Return: the
    // window gives way and the selected clip lands in the target.
    void detailPasteButtonPastesIntoTheTarget()
    {
        MainWindowViewModel *history = window()->history();
        desktop::Fixture target({"Button Target", "qbbutton", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        QTRY_VERIFY(!panel()->isVisible());

        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        history->setSearchQuery(QString());
        QTRY_COMPARE(history->items()->count(), 3);
        history->setSelectedIndex(2);
        const QString chosen = history->selectedItem()->getContentAsString().value_or(QString());
        QVERIFY(!chosen.isEmpty());

        // The bar shows one of its three layouts; the others are see-through.
        QQuickItem *bar = findItem(root(), QStringLiteral("actionBar"));
        QVERIFY(bar);
        QQuickItem *button = nullptr;
        QTRY_VERIFY(button = [&]() -> QQuickItem * {
            for (QQuickItem *item : bar->findChildren<QQuickItem *>(QStringLiteral("pasteButton")))
                if (item->isVisible() && item->isEnabled() && item->parentItem()->opacity() == 1.0)
                    return item;
            return nullptr;
        }());
        const QPointF centre = button->mapToGlobal(QPointF(button->width() / 2, button->height() / 2));
        desktop::xdotool({"mousemove", "--sync", QString::number(qRound(centre.x())), QString::number(qRound(centre.y()))});
        desktop::xdotool({"click", "1"});

        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY2(target.waitForText(chosen, 10000), qPrintable(target.text()));
    }

    void escapeClosesTheWindow()
    {
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

    // The detail pane's pencil opens the window's edit sheet over the
    // selected clip; the sheet's Cancel closes it again.
    void theDetailPanesPencilOpensTheWindowsEditSheet()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QTRY_COMPARE(history->items()->count(), 3);
        history->setSelectedIndex(1);
        const QString selected = history->selectedItemId();
        QQuickItem *header = findItem(root(), QStringLiteral("detailHeader"));
        QVERIFY(header);
        QQuickItem *pencil = findItem(header, QStringLiteral("editButton"));
        QVERIFY(pencil);
        QTRY_VERIFY(pencil->isVisible() && header->isVisible());
        QVERIFY(!shows(QStringLiteral("editSheet")));

        clickOnScreen(pencil);
        QTRY_VERIFY(shows(QStringLiteral("editSheet")));
        QCOMPARE(window()->sheets()->editingItemId(), selected);
        QVERIFY(panel()->isVisible());

        QQuickItem *cancel = findItem(findItem(root(), QStringLiteral("editSheet")), QStringLiteral("cancel"));
        QVERIFY(cancel);
        clickOnScreen(cancel);
        QTRY_VERIFY(!shows(QStringLiteral("editSheet")));
        QVERIFY(window()->sheets()->editingItemId().isEmpty());
        closeWithEscape();
    }

    // A row dragged with the mouse onto another application's window drops its text there.
    void aRowDraggedOntoAnotherWindowDropsItsText()
    {
        desktop::Fixture target({"Drop Target", "qbdrop", {}});
        QVERIFY(target.started());
        // Bottom left, clear of the history window in the middle of the screen.
        const QString title = QStringLiteral("^Drop Target$");
        QVERIFY(desktop::xdotool({"search", "--sync", "--name", title, "windowmove", "--sync", "%1", "0", "760"}).exitCode == 0);
        const desktop::Result geometry = desktop::xdotool({"search", "--name", title, "getwindowgeometry", "--shell"});
        QVariantMap at;
        for (const QByteArray &line : geometry.out.split('\n'))
            if (const qsizetype eq = line.indexOf('='); eq > 0)
                at.insert(QString::fromLatin1(line.left(eq)), line.mid(eq + 1).toInt());
        const QPoint drop(at.value("X").toInt() + at.value("WIDTH").toInt() / 2,
                          at.value("Y").toInt() + at.value("HEIGHT").toInt() / 2);

        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QVERIFY2(!panel()->geometry().contains(drop), "the drop target is under the history window");
        window()->history()->setSearchQuery(QString());
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 3, desktop::kWaitMs);
        const QString text = window()->visibleClips().first()->getContentAsString().value_or(QString());
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        const QPoint from = row->mapToGlobal(QPointF(row->width() / 2, row->height() / 2)).toPoint();

        // One gesture, its steps apart in time: the drag runs while it goes on.
        const auto n = [](int v) { return QString::number(v); };
        QStringList gesture{"mousemove", n(from.x()), n(from.y()), "sleep", "0.2", "mousedown", "1", "sleep", "0.2"};
        for (int step = 1; step <= 8; ++step)
            gesture << "mousemove" << n(from.x() + (drop.x() - from.x()) * step / 8)
                    << n(from.y() + (drop.y() - from.y()) * step / 8) << "sleep" << "0.15";
        gesture << "mousemove" << n(drop.x() + 5) << n(drop.y() + 5) << "sleep" << "0.3" << "mouseup" << "1";
        QCOMPARE(desktop::xdotool(gesture).exitCode, 0);
        QVERIFY2(target.waitForText(text, 10000), qPrintable(target.text()));
        // The clip stays where it was.
        QCOMPARE(window()->visibleItems()->count(), 3);
    }

    // The countdown of a clip that expires ticks while its row is on the
    // screen, not while the window is closed.
    void theExpiryBadgeTicksOnlyWhileTheWindowShows()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 3, desktop::kWaitMs);
        const QString id = history->displayItems().first()->id().toString(QUuid::WithoutBraces);
        history->clipActions()->setExpiry(id, 1800);
        QPointer<QObject> timer;
        QTRY_VERIFY_WITH_TIMEOUT((timer = expiryTimerOfFirstRow()), desktop::kWaitMs);
        QTRY_VERIFY(timer->property("running").toBool());
        QQuickItem *text = findItem(findItem(root(), QStringLiteral("row0")), QStringLiteral("expiryText"));
        QVERIFY(text && !text->property("text").toString().isEmpty());

        closeWithEscape();
        QTRY_VERIFY(!timer || !timer->property("running").toBool());

        openWithHotkey();
        QTRY_VERIFY_WITH_TIMEOUT((timer = expiryTimerOfFirstRow()) && timer->property("running").toBool(), desktop::kWaitMs);
        history->clipActions()->setExpiry(id, 0);
        QTRY_VERIFY(!expiryTimerOfFirstRow());
        closeWithEscape();
    }

    // A window closed long enough lets go of what it can do without, but
    // keeps its list: a copy made and deleted meanwhile comes and goes in
    // it, and opened again it lists the same clips with the same one
    // selected, reading no history, and typing searches.
    void aReleasedWindowComesBackWithItsListAndSelection()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 3, desktop::kWaitMs);
        desktop::xdotool({"key", "Down"});
        desktop::xdotool({"key", "Down"});
        QTRY_COMPARE(history->selectedIndex(), 2);
        const QStringList ids = listedIds();
        const QString selected = history->selectedItem()->id().toString();
        const int count = history->allCount();

        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        QCOMPARE(listedIds(), ids);
        QCOMPARE(window()->visibleItems()->count(), 3);
        QCOMPARE(history->selectedItem()->id().toString(), selected);
        QCOMPARE(history->allCount(), count);

        QVERIFY(desktop::xclipSet("copied after the let-go"));
        QTRY_COMPARE_WITH_TIMEOUT(listedIds().size(), 4, desktop::kWaitMs);
        QCOMPARE(listedIds().mid(1), ids);
        QCOMPARE(history->displayItems().first()->preview(), QStringLiteral("copied after the let-go"));
        {
            ModelContext writer(*delegate->modelContainer());
            writer.remove(writer.find<ClipboardItem>(QUuid::fromString(listedIds().first())));
            writer.save();
        }
        QTRY_COMPARE_WITH_TIMEOUT(listedIds(), ids, desktop::kWaitMs);
        QCOMPARE(history->selectedItem()->id().toString(), selected);

        openWithHotkey();
        QVERIFY(!history->isReleased());
        QCOMPARE(listedIds(), ids);
        QCOMPARE(history->selectedItem()->id().toString(), selected);
        // The row drawn selected is the same one.
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row2"))));
        QTRY_VERIFY(row->property("isSelected").toBool());
        QCOMPARE(row->property("clipId").toString(), history->selectedItem()->id().toString(QUuid::WithoutBraces));

        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"type", "--delay", "20", "alpha"});
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("alpha"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 1, desktop::kWaitMs);
        history->setSearchQuery(QString());
        closeWithEscape();
    }

    // The periodic reload runs only while the window is shown: Escape stops
    // it at once, long before the loaded history is let go, and the hotkey
    // starts it again. A copy made while the window is hidden is still
    // captured and listed first when it comes back.
    void theHiddenWindowDoesNotReloadPeriodically()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QVERIFY(history->reloadsPeriodically());
        closeWithEscape();
        QTRY_VERIFY(!history->reloadsPeriodically());
        QVERIFY(!history->isReleased());

        const int before = history->allCount();
        QVERIFY(desktop::xclipSet("copied while the window was hidden"));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        QVERIFY(!history->reloadsPeriodically());

        openWithHotkey();
        QVERIFY(history->reloadsPeriodically());
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        const ClipboardItemPtr first = history->displayItems().first();
        QCOMPARE(first->preview(), QStringLiteral("copied while the window was hidden"));
        QTRY_COMPARE(row->property("clipId").toString(), first->id().toString(QUuid::WithoutBraces));
        closeWithEscape();
    }

    // Copies made while the window was hidden: it opens on the newest, drawn
    // selected, and Return pastes what was just copied.
    void aWindowShownAgainAfterNewCopiesOpensOnTheNewest()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QTRY_VERIFY(window()->visibleItems()->count() >= 3);
        desktop::xdotool({"key", "Up"});
        desktop::xdotool({"key", "Down"});
        desktop::xdotool({"key", "Down"});
        QTRY_COMPARE(history->selectedIndex(), 2);
        closeWithEscape();

        desktop::Fixture target({"Paste Target", "qbtarget", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        const int before = history->allCount();
        QVERIFY(desktop::xclipSet("just copied"));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);

        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        QTRY_VERIFY(row->property("isSelected").toBool());
        QCOMPARE(row->property("title").toString(), QStringLiteral("just copied"));
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY2(target.waitForText(QStringLiteral("just copied"), 10000), qPrintable(target.text()));
    }

    // The search left from the last opening is selected when the window
    // opens again: typing replaces it.
    void typingReplacesTheLastSearch()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        QQuickItem *field = findItem(root(), QStringLiteral("searchField"));
        QVERIFY(field);
        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"type", "--delay", "20", "alpha"});
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QStringLiteral("alpha"), desktop::kWaitMs);
        closeWithEscape();

        openWithHotkey();
        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"type", "--delay", "20", "beta"});
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QStringLiteral("beta"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("beta"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 2, desktop::kWaitMs);
        // Closed on the whole list again, its selection kept.
        history->setSearchQuery(QString());
        QTRY_VERIFY(window()->visibleItems()->count() > 2);
        closeWithEscape();
    }

    // A program that owns the clipboard and hangs (as a busy one does) is
    // never asked anything on the main thread: the copy is read on the
    // reader's own connection, and typing in the search field is answered
    // at once. Qt's text fields asked the owner for its formats whenever the
    // clipboard changed, each waiting up to 5 s for an owner that does not
    // answer.
    void typingWhileTheClipboardsOwnerHangsIsAnsweredAtOnce()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        QQuickItem *field = findItem(root(), QStringLiteral("searchField"));
        QVERIFY(field);
        QTRY_VERIFY(window()->searchFocused());
        // Windows of Qt's own connection are the main thread's.
        auto *x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        QVERIFY(x11);
        const xcb_setup_t *setup = xcb_get_setup(x11->connection());
        const uint32_t mainBase = setup->resource_id_base, mask = setup->resource_id_mask;
        std::atomic<int> askedOnMainThread{0};
        XClipboardOwner owner([&](XClipboardOwner &, const xcb_generic_event_t &e) {
            if ((e.response_type & 0x7f) != XCB_SELECTION_REQUEST)
                return false;
            const auto &r = reinterpret_cast<const xcb_selection_request_event_t &>(e);
            if ((r.requestor & ~mask) != mainBase)
                return false;
            ++askedOnMainThread;  // left unanswered: the owner hangs for the main thread
            return true;
        });
        const int before = history->allCount();
        QVERIFY(owner.copyText("hanging owner's words"));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);

        desktop::xdotool({"type", "--delay", "20", "hanging"});
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QStringLiteral("hanging"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("hanging"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 1, desktop::kWaitMs);
        QCOMPARE(askedOnMainThread.load(), 0);
        history->setSearchQuery(QString());
        closeWithEscape();
    }

    // A selection past the rows the window shows is not kept: the let-go
    // keeps the rows shown, but a clip deleted while the window is hidden
    // starts the paging again; shown again, the window opens on the first
    // row, and Return pastes the row the user sees selected.
    void aSelectionNoLongerShownIsNotKept()
    {
        ModelContext capture(*delegate->modelContainer());
        const QDateTime oldest = QDateTime::currentDateTime().addDays(-30);
        ClipboardItemPtr oldestClip;
        for (int i = 0; i < 40; ++i) {
            ClipboardItem::Values v;
            v.timestamp = oldest.addSecs(i);
            v.content = QByteArray("older clip ") + QByteArray::number(i);
            v.preview = QString::fromUtf8(v.content);
            v.size = v.content.size();
            const auto clip = std::make_shared<ClipboardItem>(v);
            capture.insert(clip);
            if (i == 0)
                oldestClip = clip;
        }
        capture.save();
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        QTRY_VERIFY(window()->visibleItems()->count() >= 30);
        QTRY_VERIFY(!history->isLoading());
        // The selection the window kept from before: Up to the first row.
        const int kept = history->selectedIndex();
        QVERIFY(kept >= 0);
        desktop::xdotool({"key", "--delay", "15", "--repeat", QString::number(kept + 1), "Up"});
        QTRY_COMPARE(history->selectedIndex(), 0);
        desktop::xdotool({"key", "--delay", "15", "--repeat", "36", "Down"});
        QTRY_COMPARE_WITH_TIMEOUT(history->selectedIndex(), 36, desktop::kWaitMs);
        const int listed = history->items()->count();
        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        QVERIFY(window()->visibleItems()->count() > 36);
        QCOMPARE(history->selectedIndex(), 36);
        capture.remove(oldestClip);
        capture.save();
        QTRY_COMPARE_WITH_TIMEOUT(history->items()->count(), listed - 1, desktop::kWaitMs);
        QCOMPARE(window()->visibleItems()->count(), ModalWindowViewModel::loadBatchSize);

        desktop::Fixture target({"Paste Target", "qbtarget", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }, desktop::kWaitMs));
        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!history->isLoading(), desktop::kWaitMs);
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findShown(root(), QStringLiteral("row0"))), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(row->property("isSelected").toBool(), desktop::kWaitMs);
        const QString first = row->property("title").toString();
        QCOMPARE(history->selectedIndex(), 0);
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY_WITH_TIMEOUT(!panel()->isVisible(), desktop::kWaitMs);
        QVERIFY2(target.waitForText(first, desktop::kWaitMs), qPrintable(target.text()));
    }

    // Last, as it leaves a large history behind: a window that let its
    // history go, over a large history, opens at once, listed by its index;
    // the word typed searches the index: the matching rows are drawn,
    // newest first.
    void aReleasedWindowSearchesALargeHistoryByItsIndex()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        constexpr int many = 20000;
        {
            ModelContext capture(*delegate->modelContainer());
            const QDateTime oldest = QDateTime::currentDateTime().addDays(-60);
            for (int i = 0; i < many; ++i) {
                ClipboardItem::Values v;
                v.timestamp = oldest.addSecs(i);
                v.content = (i % 5000 == 7 ? QByteArray("quokka sighting ") : QByteArray("weekly notes "))
                    + QByteArray::number(i);
                v.preview = QString::fromUtf8(v.content);
                v.size = v.content.size();
                const auto clip = std::make_shared<ClipboardItem>(v);
                capture.insert(clip);
            }
            capture.save();
        }
        QTRY_VERIFY_WITH_TIMEOUT(history->allCount() >= many, 30000);
        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);

        openWithHotkey();
        QVERIFY(desktop::isViewable(panel()->winId()));
        QVERIFY(history->historyReady());
        QTRY_VERIFY(window()->searchFocused());
        desktop::xdotool({"type", "--delay", "20", "quokka"});
        QQuickItem *field = findItem(root(), QStringLiteral("searchField"));
        QVERIFY(field);
        QTRY_COMPARE_WITH_TIMEOUT(field->property("text").toString(), QStringLiteral("quokka"), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 4, 30000);
        QVERIFY(!shows(QStringLiteral("emptyList")));
        // What the screen shows: the hits, newest first.
        for (int row = 0; row < 4; ++row) {
            QQuickItem *item = nullptr;
            QTRY_VERIFY((item = findItem(root(), QStringLiteral("row%1").arg(row))) && item->isVisible());
            QCOMPARE(item->property("title").toString(),
                     QStringLiteral("quokka sighting %1").arg(7 + 5000 * (3 - row)));
        }
        QVERIFY(history->historyReady());
        history->setSearchQuery(QString());
        closeWithEscape();
    }

    // With a smart collection stored, a window shown again over a large
    // history still lists by its index: the collection's row, clicked,
    // lists its members, "Group by app", chosen from the sort menu, groups
    // the list, and the collection's editor counts what its filters would
    // hold as they are typed, none of them reading the whole history.
    void aLargeHistoryListsACollectionAndGroupsByAppByItsIndex()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        constexpr int many = 20000;
        const QString name = QStringLiteral("Wombats");
        QHash<int, QUuid> marks;  // a few clips, by number
        {
            ModelContext capture(*delegate->modelContainer());
            capture.insert(std::make_shared<SmartCollection>(
                QUuid::createUuid(), name, QStringLiteral("folder"), QStringLiteral("#3D78FF"),
                QDateTime::currentDateTime(), std::nullopt, std::nullopt, std::nullopt, QStringLiteral("WOMBAT")));
            const QDateTime oldest = QDateTime::currentDateTime().addDays(-90);
            for (int i = 0; i < many; ++i) {
                ClipboardItem::Values v;
                v.timestamp = oldest.addSecs(i);
                v.content = (i % 5000 == 11 ? QByteArray("wombat burrow ") : QByteArray("daily log ")) + QByteArray::number(i);
                v.preview = QString::fromUtf8(v.content);
                v.size = v.content.size();
                v.sourceAppName = (i / 5000) % 2 ? QStringLiteral("Zz Editor") : QStringLiteral("Aa Notes");
                const auto clip = std::make_shared<ClipboardItem>(v);
                capture.insert(clip);
                if (i == 0 || i == 5000 || i == 14999 || i == 19999)
                    marks.insert(i, clip->id());
            }
            capture.save();
        }
        QTRY_VERIFY_WITH_TIMEOUT(history->allCount() >= many, 30000);
        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        const auto restore = qScopeGuard([history, name, this] {
            history->setSortOption(SortOption::copyTime);
            history->selectSidebar(HistoryStates::SidebarRowCase::AllRow);
            ModelContext writer(*delegate->modelContainer());
            for (const SmartCollectionPtr &c : writer.fetch<SmartCollection>())
                if (c->name() == name)
                    writer.remove(c);
            writer.save();
        });

        openWithHotkey();
        QVERIFY(history->historyReady());
        QQuickItem *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((row = findItem(root(), u"collection:" + name)) && row->isVisible(), desktop::kWaitMs);
        // Its count, as the sidebar draws it.
        QQuickItem *countShown = findItem(row, QStringLiteral("item"));
        QVERIFY(countShown);
        QTRY_COMPARE_WITH_TIMEOUT(countShown->property("count").toInt(), 4, 30000);
        clickOnScreen(row);
        QTRY_VERIFY(!history->sidebarCollectionId().isEmpty());
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleItems()->count(), 4, 30000);
        QVERIFY(!shows(QStringLiteral("emptyList")));
        auto titles = [this](int rows) {
            QStringList out;
            for (int r = 0; r < rows; ++r) {
                QQuickItem *item = findItem(root(), QStringLiteral("row%1").arg(r));
                out << (item && item->isVisible() ? item->property("title").toString() : QString());
            }
            return out;
        };
        const QStringList newestFirst{"wombat burrow 15011", "wombat burrow 10011", "wombat burrow 5011", "wombat burrow 11"};
        QTRY_COMPARE(titles(4), newestFirst);

        // Grouped by app, from the sort menu: "Aa Notes" before "Zz Editor", newest first in each.
        clickOnScreen(findItem(root(), QStringLiteral("sortMenu")));
        QQuickItem *entry = nullptr;
        QTRY_VERIFY((entry = findShown(panel()->contentItem(), QStringLiteral("sortEntry Group by app"))));
        clickOnScreen(entry);
        QTRY_COMPARE(history->sortOption(), SortOption::app);
        QTRY_VERIFY(history->isGrouped());
        QTRY_COMPARE_WITH_TIMEOUT(titles(4), (QStringList{"wombat burrow 10011", "wombat burrow 11",
                                                          "wombat burrow 15011", "wombat burrow 5011"}), 30000);
        QVERIFY(!shows(QStringLiteral("emptyList")));

        // The whole history, grouped the same way.
        clickOnScreen(findItem(root(), QStringLiteral("sidebarAll")));
        QTRY_COMPARE_WITH_TIMEOUT(history->items()->count(), history->allCount(), 30000);
        // Each app's clips in one run, newest first, "Aa Notes" before "Zz Editor".
        HistoryListModel *listed = history->items();
        QTRY_VERIFY(listed->rowOf(marks[14999]) >= 0);
        QCOMPARE(listed->rowOf(marks[0]), listed->rowOf(marks[14999]) + 9999);
        QCOMPARE(listed->rowOf(marks[5000]), listed->rowOf(marks[19999]) + 9999);
        QVERIFY(listed->rowOf(marks[19999]) > listed->rowOf(marks[0]));
        QVERIFY(history->isGrouped());
        QVERIFY(history->historyReady());

        // The collection's editor, from its row's menu: its count as drawn,
        // then again as its text filter is typed.
        const QPoint at = centreOnScreen(row);
        desktop::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y()), "click", "3"});
        QQuickItem *edit = nullptr;
        QTRY_VERIFY((edit = findShownWithText(panel()->contentItem(), QStringLiteral("Edit…"))));
        clickOnScreen(edit);
        QQuickItem *editor = nullptr;
        QTRY_VERIFY((editor = findShown(panel()->contentItem(), QStringLiteral("collectionEditor"))));
        QQuickItem *countText = findItem(editor, QStringLiteral("countText"));
        QVERIFY(countText);
        QTRY_COMPARE_WITH_TIMEOUT(countText->property("text").toString(),
                                  QStringLiteral("4 items right now. New copies that match join automatically."), 30000);
        QQuickItem *pattern = findItem(editor, QStringLiteral("textPattern"));
        QVERIFY(pattern);
        clickOnScreen(pattern);
        desktop::xdotool({"key", "ctrl+a"});
        desktop::xdotool({"type", "--delay", "20", "burrow 1"});
        QTRY_COMPARE_WITH_TIMEOUT(countText->property("text").toString(),
                                  QStringLiteral("3 items right now. New copies that match join automatically."), 30000);
        // A copy that matches, made while the editor is open, is counted.
        {
            ModelContext capture(*delegate->modelContainer());
            ClipboardItem::Values v;
            v.timestamp = QDateTime::currentDateTime();
            v.content = QByteArray("wombat burrow 1 more");
            v.preview = QString::fromUtf8(v.content);
            v.size = v.content.size();
            capture.insert(std::make_shared<ClipboardItem>(v));
            capture.save();
        }
        QTRY_COMPARE_WITH_TIMEOUT(countText->property("text").toString(),
                                  QStringLiteral("4 items right now. New copies that match join automatically."), 30000);
        QVERIFY(history->historyReady());
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!findShown(panel()->contentItem(), QStringLiteral("collectionEditor")));
        closeWithEscape();
    }

    // Over a large history, a window hidden long enough to let go keeps its
    // list: a copy made meanwhile by another X client tops it, and the
    // hotkey shows that copy first and selected over the older rows drawn as
    // before, their delegates kept, with no history read and no list made anew.
    void aLetGoWindowOverALargeHistoryOpensOnItsKeptList()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        constexpr int many = 20000;
        if (history->allCount() < many) {
            ModelContext capture(*delegate->modelContainer());
            const QDateTime oldest = QDateTime::currentDateTime().addDays(-120);
            for (int i = 0; i < many; ++i) {
                ClipboardItem::Values v;
                v.timestamp = oldest.addSecs(i);
                v.content = QByteArray("kept row ") + QByteArray::number(i);
                v.preview = QString::fromUtf8(v.content);
                v.size = v.content.size();
                capture.insert(std::make_shared<ClipboardItem>(v));
            }
            capture.save();
        }
        QTRY_VERIFY_WITH_TIMEOUT(history->allCount() >= many, 30000);
        QTRY_VERIFY_WITH_TIMEOUT(history->historyReady() && !history->isOrdering()
                                     && history->items()->count() == history->allCount(), 30000);
        auto titles = [this](int from, int rows) {
            QStringList out;
            for (int r = from; r < from + rows; ++r) {
                QQuickItem *item = findItem(root(), QStringLiteral("row%1").arg(r));
                out << (item && item->isVisible() ? item->property("title").toString() : QString());
            }
            return out;
        };
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row4"))));
        const QStringList drawn = titles(0, 5);
        QVERIFY(!drawn.contains(QString()));
        const QPointer<QQuickItem> firstRow = findItem(root(), QStringLiteral("row0"));
        const QString firstId = firstRow->property("clipId").toString();
        const int count = history->allCount();

        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased(), desktop::kWaitMs);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);
        QSignalSpy resets(history->items(), &QAbstractItemModel::modelReset);
        QSignalSpy removed(history->items(), &QAbstractItemModel::rowsRemoved);
        const quint64 made = PersistentModel::madeCount();
        const char *copied = "copied while the window had let go";
        QVERIFY(desktop::xclipSet(copied));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), count + 1, desktop::kWaitMs);

        QVERIFY(pressHotkey());
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QVERIFY(desktop::isViewable(panel()->winId()));
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row0"))));
        QTRY_COMPARE(row->property("title").toString(), QString::fromUtf8(copied));
        QTRY_VERIFY(row->property("isSelected").toBool());
        QCOMPARE(history->selectedIndex(), 0);
        QTRY_COMPARE(titles(1, 5), drawn);
        // The row drawn first before is the same delegate, one row down.
        QVERIFY(firstRow);
        QCOMPARE(firstRow->property("clipId").toString(), firstId);
        QCOMPARE(firstRow->objectName(), QStringLiteral("row1"));
        QCOMPARE(history->items()->count(), count + 1);
        QCOMPARE(resets.size(), 0);
        QCOMPARE(removed.size(), 0);
        QVERIFY2(PersistentModel::madeCount() - made < 500,
                 qPrintable(QStringLiteral("%1 clip objects made").arg(PersistentModel::madeCount() - made)));
        closeWithEscape();
    }

    // Over a large history, a window hidden past the let-go holds its search
    // texts packed: the hotkey and a search typed at once list the clips
    // that match, never "No matching clips".
    void aSearchTypedAtOnceAfterTheLetGoListsItsClips()
    {
        openWithHotkey();
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        constexpr int many = 20000;
        constexpr int matching = 40;
        QStringList expected;  // newest first
        {
            ModelContext capture(*delegate->modelContainer());
            const QDateTime oldest = QDateTime::currentDateTime().addDays(-90);
            for (int i = 0; i < many; ++i) {
                ClipboardItem::Values v;
                v.timestamp = oldest.addSecs(i);
                if (i % (many / matching) == 7)
                    v.content = QByteArray("the quokkaxylophone sighting ") + QByteArray::number(i);
                else
                    v.content = QByteArray("packed note ") + QByteArray::number(i)
                                + QByteArray(" lorem ipsum dolor sit amet").repeated(1 + i % 5);
                if (v.content.startsWith("the quokkaxylophone"))
                    expected.prepend(QString::fromUtf8(v.content));
                v.preview = QString::fromUtf8(v.content);
                v.size = v.content.size();
                capture.insert(std::make_shared<ClipboardItem>(v));
            }
            capture.save();
        }
        QCOMPARE(expected.size(), matching);
        QTRY_VERIFY_WITH_TIMEOUT(history->historyReady() && !history->isOrdering() && history->index().isSearchReady()
                                     && history->items()->count() == history->allCount()
                                     && history->allCount() >= many,
                                 30000);

        window()->setReleaseDelay(100);
        closeWithEscape();
        QTRY_VERIFY_WITH_TIMEOUT(history->isReleased() && history->index().isSearchPacked(), 30000);
        window()->setReleaseDelay(ModalWindowViewModel::defaultReleaseDelayMs);

        QQuickItem *empty = findItem(root(), QStringLiteral("emptyList"));
        QVERIFY(empty);
        QVERIFY(!empty->isVisible());
        bool emptyShown = false;
        connect(empty, &QQuickItem::visibleChanged, this, [&] { emptyShown |= empty->isVisible(); });
        const auto disconnectEmpty = qScopeGuard([&] { disconnect(empty, nullptr, this, nullptr); });

        QVERIFY(pressHotkey());
        QVERIFY(desktop::xdotool({"type", "--delay", "5", "quokkaxylophone"}).exitCode == 0);
        QTRY_VERIFY_WITH_TIMEOUT(panel()->isVisible() && panel()->isActive(), desktop::kWaitMs);
        QVERIFY(desktop::isViewable(panel()->winId()));
        QTRY_COMPARE_WITH_TIMEOUT(history->searchQuery(), QStringLiteral("quokkaxylophone"), desktop::kWaitMs);
        QTRY_VERIFY2_WITH_TIMEOUT(history->items()->count() == matching && !history->isLoading(),
                                  qPrintable(QStringLiteral("%1 rows for \"%2\", loading %3, ordering %4, texts ready %5")
                                                 .arg(history->items()->count())
                                                 .arg(history->searchQuery())
                                                 .arg(history->isLoading())
                                                 .arg(history->isOrdering())
                                                 .arg(history->index().isSearchReady())),
                                  30000);
        // Searched as they are held, packed.
        QVERIFY(history->index().isSearchPacked());
        QQuickItem *count = findItem(root(), QStringLiteral("listCount"));
        QVERIFY(count);
        QTRY_VERIFY(count->isVisible() && count->property("text").toString() == QString::number(matching));
        QStringList drawn;
        QQuickItem *row = nullptr;
        QTRY_VERIFY((row = findShown(root(), QStringLiteral("row4"))));
        for (int r = 0; r < 5; ++r)
            drawn << findItem(root(), QStringLiteral("row%1").arg(r))->property("title").toString();
        QCOMPARE(drawn, expected.mid(0, 5));
        QVERIFY(!emptyShown);
        QVERIFY(!empty->isVisible());
        closeWithEscape();
        history->setSearchQuery(QString());
    }
};

QB_DESKTOP_TEST(TestHistoryWindowDesktop)
#include "tst_window_desktop.moc"
