#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "QuickItems.h"
#include "TestSupport.h"
#include "XClipboardOwner.h"

#include "ClipboardItem.h"
#include "MainWindowViewModel.h"
#include "ModalWindowViewModel.h"
#include "ModelContext.h"
#include "TargetAppTracker.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QQuickItem>
#include <QTemporaryDir>

// The running program and the applications it pastes into: a terminal, an
// application that renames its window after start-up, copies made in the
// history window, and programs that quit while they own the clipboard.
class TestPasteTargetsDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    // The stored clips, newest first, as a fresh context reads them.
    QList<ClipboardItemPtr> storedClips() const
    {
        ModelContext context(*delegate->modelContainer());
        FetchDescriptor<ClipboardItem> all;
        all.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        return context.fetch(all);
    }
    int storedCount() const { return int(storedClips().size()); }

    using Entries = QList<QPair<QString, QByteArray>>;

    // Another program copies; waits until the store holds one clip more.
    bool copyElsewhere(const Entries &entries)
    {
        const int before = storedCount();
        desktop::Fixture owner({{}, {}, entries});
        return owner.started() && desktop::waitUntil([&] { return storedCount() == before + 1; }, 10000);
    }

    // The hotkey opens the window over the application in front; typing
    // narrows the list to the clip to use.
    bool openAndFind(const QString &query)
    {
        if (!pressHotkey())
            return false;
        if (!desktop::waitUntil([&] { return panel()->isVisible() && panel()->isActive() && window()->searchFocused(); }))
            return false;
        MainWindowViewModel *history = window()->history();
        history->setSearchQuery(QString());
        desktop::xdotool({"type", "--delay", "20", query});
        // The selection moves onto what the search found.
        return desktop::waitUntil([&] {
            const ClipboardItemPtr selected = history->selectedItem();
            return history->searchQuery() == query && selected
                   && selected->getContentAsString().value_or(QString()).contains(query);
        });
    }

    // What the window's paste button says (its widest layout names the target).
    QStringList pasteTitles() const
    {
        QStringList titles;
        if (QQuickItem *bar = findItem(root(), QStringLiteral("actionBar")))
            for (QQuickItem *button : bar->findChildren<QQuickItem *>(QStringLiteral("pasteButton")))
                titles.append(button->property("text").toString());
        return titles;
    }

    static bool activateWindowNamed(const QString &title)
    {
        return desktop::waitUntil([&] {
            return desktop::xdotool({"search", "--sync", "--name", "^" + title + "$", "windowactivate", "--sync"})
                       .exitCode
                   == 0;
        });
    }

private Q_SLOTS:
    void initTestCase()
    {
        // An installed office suite that names its window "soffice" first.
        const QString applications = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
        QVERIFY(QDir().mkpath(applications));
        QFile entry(applications + QStringLiteral("/libreoffice-writer.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=LibreOffice Writer\nExec=true\n"
                    "StartupWMClass=libreoffice-writer\n");
        entry.close();

        const QString launched = launchShown();
        QVERIFY2(launched.isEmpty(), qPrintable(launched));
    }
    void cleanupTestCase()
    {
        terminate();
    }

    // xterm pastes with Shift+Insert, and from PRIMARY: Return in the
    // history window lands the clip in the shell xterm runs.
    void pasteIntoXtermArrivesInTheProgramItRuns()
    {
        QVERIFY(copyElsewhere({{"text/plain", "echo from the history"}}));
        QTemporaryDir dir;
        const QString file = dir.filePath(QStringLiteral("typed"));
        QProcess xterm;
        // Without line editing the shell's reader gets each byte as it comes.
        xterm.start(QStringLiteral("xterm"), {"-T", "Terminal Target", "-e", "sh", "-c",
                                              "stty -icanon -echo; exec cat > '" + file + "'"});
        QVERIFY(xterm.waitForStarted(5000));
        QVERIFY(activateWindowNamed(QStringLiteral("Terminal Target")));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(TargetAppTracker::shared().target().value_or(RunningApp{}).windowClass, QStringLiteral("XTerm"));

        QVERIFY(openAndFind(QStringLiteral("echo from")));
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!panel()->isVisible());
        const auto typed = [&] {
            QFile f(file);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        };
        QVERIFY2(desktop::waitUntil([&] { return typed() == "echo from the history"; }), typed().toHex().constData());
        xterm.kill();
        xterm.waitForFinished(3000);
    }

    // Plain text copied in the history window (Ctrl+Shift+C) is Quillbox's
    // own copy, not one of the application the window was opened over.
    void plainTextCopiedInTheWindowIsQuillboxs()
    {
        QVERIFY(copyElsewhere({{"text/rtf", "{\\rtf1\\ansi {\\b bold} copy}"}, {"text/plain", "bold copy"}}));
        desktop::Fixture target({"Copy Target", "qbcopytarget", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_VERIFY(TargetAppTracker::shared().target().has_value()
                    && TargetAppTracker::shared().target()->pid == target.pid());
        const QString targetName = TargetAppTracker::shared().targetAppName();
        QVERIFY(!targetName.isEmpty());

        QVERIFY(openAndFind(QStringLiteral("bold copy")));
        QCOMPARE(window()->history()->selectedItem()->type(), QStringLiteral("richText"));
        const int before = storedCount();
        desktop::xdotool({"key", "ctrl+shift+c"});
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, desktop::kWaitMs);
        const ClipboardItemPtr copied = storedClips().first();
        QCOMPARE(copied->type(), QStringLiteral("plainText"));
        QCOMPARE(copied->content(), QByteArray("bold copy"));
        QCOMPARE(copied->sourceAppName(), std::optional<QString>(QStringLiteral("Quillbox")));
        QVERIFY(copied->sourceAppName() != std::optional<QString>(targetName));
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

    // Shift+Return pastes a rich clip as plain text, and that plain text is
    // recorded like any copy; the plain-paste hotkey is not (the end-to-end
    // test of the program sees to that).
    void plainPasteOfARichClipIsRecorded()
    {
        QVERIFY(copyElsewhere({{"text/rtf", "{\\rtf1\\ansi {\\i slanted} words}"}, {"text/plain", "slanted words"}}));
        desktop::Fixture target({"Plain Target", "qbplaintarget", {}});
        QVERIFY(target.started());
        QVERIFY(desktop::waitUntil([&] { return target.activate(); }));
        QTRY_VERIFY(!panel()->isVisible());

        QVERIFY(openAndFind(QStringLiteral("slanted")));
        QCOMPARE(window()->history()->selectedItem()->type(), QStringLiteral("richText"));
        const int before = storedCount();
        desktop::xdotool({"key", "shift+Return"});
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY2(target.waitForText(QStringLiteral("slanted words")), qPrintable(target.text()));
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, desktop::kWaitMs);
        const ClipboardItemPtr recorded = storedClips().first();
        QCOMPARE(recorded->type(), QStringLiteral("plainText"));
        QCOMPARE(recorded->content(), QByteArray("slanted words"));
        // Once, not again after the own-write mark is gone.
        QVERIFY(!desktop::waitUntil([&] { return storedCount() != before + 1; }, 1500));
    }

    // An application that renames its window after start-up (LibreOffice
    // starts as "soffice") is named from the desktop entry of its new name.
    void aTargetThatRenamesItsWindowIsNamedAfterItsDesktopEntry()
    {
        desktop::Fixture office({"Office Document", "soffice", {}});
        QVERIFY(office.started());
        QVERIFY(desktop::waitUntil([&] { return office.activate(); }));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_VERIFY(TargetAppTracker::shared().target().has_value()
                    && TargetAppTracker::shared().target()->pid == office.pid());
        QVERIFY(!TargetAppTracker::shared().targetAppName().contains(QStringLiteral("LibreOffice")));

        QCOMPARE(desktop::xdotool({"search", "--name", "^Office Document$", "set_window", "--classname",
                                   "libreoffice-writer", "--class", "libreoffice-writer"})
                     .exitCode,
                 0);

        QVERIFY(openAndFind(QStringLiteral("slanted")));
        QTRY_VERIFY2_WITH_TIMEOUT(pasteTitles().contains(QStringLiteral("Paste to LibreOffice W…")),
                                  qPrintable(pasteTitles().join(u'|')), 5000);
        QCOMPARE(TargetAppTracker::shared().targetAppName(), QStringLiteral("LibreOffice Writer"));
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

    // The application the window was opened over closes: the paste button
    // names the window in front of the rest, and with none left it reads
    // "Paste".
    void theTargetFollowsItsWindowClosing()
    {
        QVERIFY(copyElsewhere({{"text/plain", "pasted after closing"}}));
        desktop::Fixture browser({"Browser Behind", "qbbrowser", {}});
        auto vault = std::make_unique<desktop::Fixture>(desktop::Fixture::Options{"Vault", "qbvault", {}});
        QVERIFY(browser.started() && vault->started());
        QVERIFY(desktop::waitUntil([&] { return browser.activate(); }));
        QVERIFY(desktop::waitUntil([&] { return vault->activate(); }));
        QTRY_VERIFY(!panel()->isVisible());
        QTRY_COMPARE(TargetAppTracker::shared().targetAppName(), QStringLiteral("qbvault"));

        QVERIFY(openAndFind(QStringLiteral("pasted after")));
        QTRY_VERIFY2(pasteTitles().contains(QStringLiteral("Paste to qbvault")), qPrintable(pasteTitles().join(u'|')));
        vault->send("quit");
        QVERIFY(vault->waitForExit(4000));
        vault.reset();
        QTRY_VERIFY2(pasteTitles().contains(QStringLiteral("Paste to qbbrowser")), qPrintable(pasteTitles().join(u'|')));
        QVERIFY(panel()->isVisible() && panel()->isActive());

        // Return pastes into it.
        desktop::xdotool({"key", "Return"});
        QTRY_VERIFY(!panel()->isVisible());
        QVERIFY2(browser.waitForText(QStringLiteral("pasted after closing")), qPrintable(browser.text()));

        // With no other window left there is nothing to name.
        QVERIFY(openAndFind(QStringLiteral("pasted after")));
        browser.send("quit");
        QVERIFY(browser.waitForExit(4000));
        QTRY_VERIFY2(!pasteTitles().isEmpty() && !pasteTitles().join(u'|').contains(QStringLiteral("Paste to")),
                     qPrintable(pasteTitles().join(u'|')));
        QVERIFY(TargetAppTracker::shared().targetAppName().isNull());
        desktop::xdotool({"key", "Escape"});
        QTRY_VERIFY(!panel()->isVisible());
    }

    // A program that quits while it owns the clipboard leaves the newest
    // clip behind, offered by Quillbox and not stored twice; a secret, or a
    // clipboard its owner emptied on purpose, stays gone.
    void aProgramThatQuitsLeavesTheNewestClip_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<bool>("clearFirst");
        QTest::addColumn<QByteArray>("left");
        QTest::newRow("a copy") << Entries{{"text/plain", "left behind"}} << true << false
                                << QByteArray("left behind");
        QTest::newRow("a password manager's secret")
            << Entries{{"text/plain", "hunter2-secret"},
                                                  {"x-kde-passwordManagerHint", "secret"}}
            << false << false << QByteArray();
        QTest::newRow("emptied by its owner first")
            << Entries{{"text/plain", "short lived"}} << true << true << QByteArray();
    }
    void aProgramThatQuitsLeavesTheNewestClip()
    {
        QFETCH(Entries, entries);
        QFETCH(bool, stored);
        QFETCH(bool, clearFirst);
        QFETCH(QByteArray, left);
        const int before = storedCount();
        desktop::Fixture owner({{}, {}, entries});
        QVERIFY(owner.started());
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), entries.first().second, desktop::kWaitMs);
        if (stored)
            QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, desktop::kWaitMs);
        else
            QVERIFY(!desktop::waitUntil([&] { return storedCount() != before; }, 1500));
        if (clearFirst) {
            owner.send("clear");
            QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), QByteArray(), desktop::kWaitMs);
        }
        owner.send("quit");
        // The owner hands its contents over before it goes, and is answered at once.
        QVERIFY(owner.waitForExit(4000));
        if (!left.isEmpty())
            QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), left, desktop::kWaitMs);
        else
            QVERIFY(!desktop::waitUntil([] { return !desktop::xclipGet().isEmpty(); }, 1500));
        // Offered as Quillbox's own write: no clip more.
        QVERIFY(!desktop::waitUntil([&] { return storedCount() != before + int(stored); }, 1500));
    }

    // GTK programs such as GIMP ask the clipboard manager to keep their copy,
    // then empty the clipboard themselves and quit: the newest clip is left
    // on the clipboard all the same. Emptied without asking, it stays empty.
    void aProgramThatEmptiesTheClipboardAsItQuitsLeavesTheNewestClip_data()
    {
        QTest::addColumn<bool>("asksToKeep");
        QTest::newRow("GIMP: asks to keep, empties, quits") << true;
        QTest::newRow("empties without asking, quits") << false;
    }
    void aProgramThatEmptiesTheClipboardAsItQuitsLeavesTheNewestClip()
    {
        QFETCH(bool, asksToKeep);
        const QColor colour = asksToKeep ? QColor(20, 60, 200) : QColor(30, 160, 40);  // a new clip each row
        QImage picture(64, 48, QImage::Format_RGB32);
        picture.fill(colour);
        QByteArray png, bmp;
        QBuffer pngBuffer(&png), bmpBuffer(&bmp);
        QVERIFY(picture.save(&pngBuffer, "PNG") && picture.save(&bmpBuffer, "BMP"));
        const int before = storedCount();
        {
            // GIMP's targets after Edit > Copy.
            XClipboardOwner gimp;
            QVERIFY(gimp.copy({{"TIMESTAMP", QByteArray(4, '\0')},
                               {"SAVE_TARGETS", {}},
                               {"image/png", png},
                               {"image/bmp", bmp},
                               {"image/x-bmp", bmp},
                               {"image/x-MS-bmp", bmp}}));
            QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, desktop::kWaitMs);
            QCOMPARE(storedClips().first()->type(), QStringLiteral("image"));
            if (asksToKeep) {
                gimp.askManagerToKeep();
                QVERIFY(desktop::waitUntil([&] { return gimp.managerAnswered(); }, desktop::kWaitMs));
            }
            gimp.empty();
        }
        if (asksToKeep) {
            QVERIFY2(desktop::waitUntil([] { return desktop::xclipGet(QStringLiteral("image/png")).startsWith("\x89PNG"); }),
                     desktop::xclipGet(QStringLiteral("TARGETS")).constData());
            const QImage offered = QImage::fromData(desktop::xclipGet(QStringLiteral("image/png")));
            QCOMPARE(offered.size(), picture.size());
            QCOMPARE(offered.pixelColor(10, 10), colour);
        } else {
            QVERIFY(!desktop::waitUntil([] { return !desktop::xclipGet(QStringLiteral("TARGETS")).isEmpty(); }, 1500));
        }
        // Offered as Quillbox's own write: no clip more.
        QVERIFY(!desktop::waitUntil([&] { return storedCount() != before + 1; }, 1500));
    }

    // xclip -loops 1 answers one read and quits at once: its going is seen
    // while its copy is still on the way to the store. The copy is left on
    // the clipboard all the same.
    void aProgramThatQuitsAsItsCopyIsReadLeavesIt()
    {
        const int before = storedCount();
        const QByteArray text = "read once, then gone " + QByteArray::number(QDateTime::currentMSecsSinceEpoch());
        QProcess owner;
        owner.start(QStringLiteral("xclip"), {"-quiet", "-loops", "1", "-selection", "clipboard"});
        QVERIFY(owner.waitForStarted());
        owner.write(text);
        owner.closeWriteChannel();
        QVERIFY(owner.waitForFinished(20000));
        QTRY_COMPARE_WITH_TIMEOUT(storedCount(), before + 1, desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(desktop::xclipGet(), text, desktop::kWaitMs);
        // Offered as Quillbox's own write: no clip more.
        QVERIFY(!desktop::waitUntil([&] { return storedCount() != before + 1; }, 1500));
    }
};

QB_DESKTOP_TEST(TestPasteTargetsDesktop)
#include "tst_paste_targets_desktop.moc"
