#include "BusService.h"
#include "CaptureTestSupport.h"
#include "Desktop.h"
#include "FakeNotificationServer.h"
#include "FaultyClipboardOwner.h"
#include "PatientClipboardOwner.h"
#include "StoredLanguage.h"
#include "TestSupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

// The whole road of a copy on a private X display: other X clients copy, the
// running monitor stores, and a write-back is served to them.
class TestCaptureDesktop : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const QString apps = qbtest::testHome() + QStringLiteral("/.local/share/applications");
        QDir().mkpath(apps);
        QFile entry(apps + QStringLiteral("/org.example.SourceEditor.desktop"));
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.write("[Desktop Entry]\nType=Application\nName=Source Editor\nStartupWMClass=qbsource\n");
        entry.close();
        QFile other(apps + QStringLiteral("/org.example.Browser.desktop"));
        QVERIFY(other.open(QIODevice::WriteOnly));
        other.write("[Desktop Entry]\nType=Application\nName=Browser\nStartupWMClass=qbbrowser\n");
    }

    void init()
    {
        UserDefaults::standard().clear();
        // Recognition is not what these tests look at; a 4K screenshot's would
        // keep the process from ending for minutes on a busy machine.
        UserDefaults::standard().set(QStringLiteral("autoOCREnabled"), false);
        m_store = std::make_unique<CaptureStore>();
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store->container);
        m_monitor->startMonitoring();
    }
    void cleanup()
    {
        m_monitor.reset();
        m_store.reset();
    }

    void textFromAnotherProgramIsStoredOnceWithItsSource()
    {
        desktop::Fixture editor({QStringLiteral("Source Editor"), QStringLiteral("qbsource"), {}});
        QVERIFY(editor.started());
        QVERIFY(editor.activate());
        // The X server reports every new owner: no poll runs.
        QVERIFY(!m_monitor->isPolling());
        // A copy while the editor is in front.
        QVERIFY(desktop::xclipSet("copied in the editor"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        ClipboardItemPtr clip = m_store->clips().first();
        QCOMPARE(clip->getContentAsString(), std::optional<QString>("copied in the editor"));
        QCOMPARE(clip->sourceAppName(), std::optional<QString>("Source Editor"));
        QCOMPARE(clip->sourceAppBundleID(), std::optional<QString>("org.example.SourceEditor"));
        QCOMPARE(clip->copyCount(), 0);

        // The same text again counts up.
        QVERIFY(desktop::xclipSet("copied in the editor"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().first()->copyCount() == 1; }));
        QCOMPARE(m_store->clips().size(), 1);
    }

    // The language of a copied text is stored with its clip once capture is
    // idle, so that the statistics never read that text again.
    // GIMP takes seconds to answer for a large image, and the user goes on to
    // another window meanwhile: the copy is the editor's, and the editor's
    // place on the ignore list decides.
    void aSlowCopyIsCreditedToTheWindowInFrontWhenItWasMade_data()
    {
        QTest::addColumn<QString>("ignored");
        QTest::addColumn<QString>("source");
        QTest::newRow("the editor's") << "" << "Source Editor";
        QTest::newRow("the editor ignored") << "org.example.SourceEditor" << "";
        QTest::newRow("the browser ignored") << "org.example.Browser" << "Source Editor";
    }
    void aSlowCopyIsCreditedToTheWindowInFrontWhenItWasMade()
    {
        QFETCH(QString, ignored);
        QFETCH(QString, source);
        UserDefaults::standard().set(QStringLiteral("ignoredAppBundleIDs"), ignored);
        desktop::Fixture editor({QStringLiteral("Source Editor"), QStringLiteral("qbsource"), {}});
        desktop::Fixture browser({QStringLiteral("Browser"), QStringLiteral("qbbrowser"), {}});
        QVERIFY(editor.started() && browser.started());
        QVERIFY(editor.activate());
        qbtest::DiagnosticsCapture out;
        Pasteboard &pb = Pasteboard::general();
        const qint64 noticed = pb.noticedChangeCount();
        QImage picture(900, 700, QImage::Format_RGB32);
        picture.fill(QColor(30, 90, 160));
        PatientClipboardOwner owner({"image/png", encodedImage(picture, "PNG"), 2500, 1, {}});
        QVERIFY(owner.copied());
        QVERIFY(desktop::waitUntil([&] { return pb.noticedChangeCount() > noticed; }));
        QVERIFY(browser.activate());
        if (source.isEmpty()) {
            QVERIFY2(desktop::waitUntil([&] { return out.contains(QStringLiteral("Ignoring clipboard from: Source Editor")); },
                                        60000),
                     qPrintable(out.lines().join(u'\n')));
            QVERIFY(m_store->clips().isEmpty());
        } else {
            QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }, 60000));
            const ClipboardItemPtr clip = m_store->clips().first();
            QCOMPARE(clip->type(), QStringLiteral("image"));
            QCOMPARE(clip->sourceAppName(), std::optional<QString>(source));
        }
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    void theLanguageOfACopiedTextIsStoredWithIt_data()
    {
        QTest::addColumn<QByteArray>("copied");
        QTest::addColumn<QString>("language");
        QTest::newRow("python") << QByteArray("import os\n\ndef main():\n    for name in os.listdir('.'):\n"
                                              "        print(name)\n\nif __name__ == '__main__':\n    main()\n")
                                << QStringLiteral("Python");
        QTest::newRow("json") << QByteArray(R"({"name": "quillbox", "tags": ["a", "b"], "size": 3})")
                              << QStringLiteral("JSON");
        QTest::newRow("prose: no language") << QByteArray("See you at the station at noon.") << QStringLiteral("");
    }
    void theLanguageOfACopiedTextIsStoredWithIt()
    {
        QFETCH(QByteArray, copied);
        QFETCH(QString, language);
        QVERIFY(desktop::xclipSet(copied));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        const QUuid id = m_store->clips().first()->id();
        QVERIFY(desktop::waitUntil([&] { return StoredLanguage::stored(*m_store->container, id).has_value(); }));
        QCOMPARE(StoredLanguage::stored(*m_store->container, id), std::optional<QString>(language));
    }

    void aPasswordManagersCopyIsNotKept()
    {
        // As KeePassXC offers it: the text and a hint for clipboard managers.
        // (Captured from the start: the copy is looked at as soon as it is made.)
        qbtest::DiagnosticsCapture out;
        desktop::Fixture vault({{}, {},
                                {{QStringLiteral("text/plain"), "s3cr3t-from-the-vault"},
                                 {QStringLiteral("x-kde-passwordManagerHint"), "secret"}}});
        QVERIFY(vault.started());
        QVERIFY(desktop::waitUntil(
            [&] { return out.contains(QStringLiteral("⏭️ Skipping a copy its owner marked as secret")); }));
        // Then an ordinary copy is kept as usual.
        QVERIFY(desktop::xclipSet("an ordinary copy"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        desktop::waitUntil([] { return false; }, 1000);
        const auto clips = m_store->clips();
        QCOMPARE(clips.size(), 1);
        QCOMPARE(clips.first()->getContentAsString(), std::optional<QString>("an ordinary copy"));
    }

    void aHundredMegabyteTextIsKeptCutWithoutHoldingAllOfIt()
    {
        QByteArray text;
        text.reserve(100000000);
        while (text.size() < 100000000)
            text += "A long line of copied text, over and over again. ";
        text.truncate(100000000);
        desktop::Fixture owner({{}, {}, {{QStringLiteral("text/plain"), text}}});
        text.clear();
        text.squeeze();
        qbtest::resetPeakMemory();
        const qint64 baseline = qbtest::peakMemory();
        QVERIFY(owner.started());
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }, 30000));
        const qint64 grown = qbtest::peakMemory() - baseline;
        QVERIFY2(grown < (qint64(64) << 20), qPrintable(QString::number(grown >> 20) + " MiB"));
        const ClipboardItemPtr clip = m_store->clips().first();
        QVERIFY(clip->isTruncated());
        QCOMPARE(clip->size(), qint64(500000));
        QCOMPARE(clip->originalSize(), std::optional<qint64>(100000000));
        QVERIFY(clip->content().startsWith("A long line of copied text"));
    }

    void aFiftyMegabyteDocumentAndACopyRightAfterAreKeptInOrder()
    {
        QByteArray rtf = longRtf(50 * 1000 * 1000);
        const qint64 size = rtf.size();
        desktop::Fixture writer({{}, {}, {{QStringLiteral("text/rtf"), rtf}}});
        rtf.clear();
        rtf.squeeze();
        QVERIFY(writer.started());
        // The document is read while the event loop goes on (on the main
        // thread the whole read would pass between two turns of it).
        QVERIFY(desktop::waitUntil([&] { return m_monitor->isCapturing(); }, 30000));
        QVERIFY(desktop::xclipSet("copied right after"));
        // Reading and converting 50 MB takes long on a busy machine.
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 2; }, desktop::kLaunchMs));
        const auto clips = m_store->clips();
        QCOMPARE(clips.first()->preview(), QStringLiteral("copied right after"));
        const ClipboardItemPtr document = clips.last();
        QVERIFY(document->preview().startsWith(QStringLiteral("Quarterly report\nThe figures for this quarter are better")));
        QVERIFY(document->isTruncated());
        QCOMPARE(document->originalSize(), std::optional<qint64>(size));
        QVERIFY(document->timestamp() < clips.first()->timestamp());
    }

    // A large copy still coming in pieces when the user copies again (the
    // issue's figures: a 50 MB document and five texts 0.3 s apart; a 3.8 MB
    // web table, a large picture): its program goes on sending it, so it is
    // kept, before the copies made after it.
    void aLargeCopyReplacedWhileItIsReadIsKeptBeforeTheNext_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("chunkMs");
        QTest::addColumn<int>("copiesAfter");
        QTest::addColumn<QString>("preview");
        QTest::newRow("a 50 MB document, five texts") << QByteArray("text/rtf") << longRtf(50 * 1000 * 1000) << 30 << 5
                                                      << QStringLiteral("Quarterly report");
        QByteArray table = "<table><tr><td>Name</td><td>Qty</td><td>Price</td></tr>";
        for (int row = 0; table.size() < 3800 * 1000; ++row)
            table += "<tr><td>Item " + QByteArray::number(row) + "</td><td>" + QByteArray::number(row % 17)
                     + "</td><td>" + QByteArray::number(row % 101) + ".50</td></tr>";
        table += "</table>";
        QTest::newRow("a 3.8 MB table, one text") << QByteArray("text/html") << table << 300 << 1
                                                  << QStringLiteral("Name");
        QTest::newRow("a large picture, one text") << QByteArray("image/png") << encodedImage(screenshot4K(), "PNG")
                                                   << 300 << 1 << QStringLiteral("Image (3840×2160)");
    }
    void aLargeCopyReplacedWhileItIsReadIsKeptBeforeTheNext()
    {
        QFETCH(QByteArray, target);
        QFETCH(QByteArray, bytes);
        QFETCH(int, chunkMs);
        QFETCH(int, copiesAfter);
        QFETCH(QString, preview);
        PatientClipboardOwner owner({target, bytes, 0, chunkMs, {}});
        QVERIFY(owner.copied());
        QVERIFY(desktop::waitUntil([&] { return owner.chunksWritten() >= 2; }));
        // The next copies, made by another program on its own clock.
        QProcess copier;
        copier.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("for i in $(seq 1 %1); do printf 'copied after it %s' $i"
                                     " | xclip -selection clipboard -i; sleep 0.3; done")
                          .arg(copiesAfter)});
        QVERIFY(copier.waitForStarted());
        QVERIFY(desktop::waitUntil([&] { return copier.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(copier.exitCode(), 0);
        QVERIFY2(desktop::waitUntil([&] { return m_store->clips().size() == copiesAfter + 1; }, 2 * desktop::kLaunchMs),
                 qPrintable(previews(m_store->clips()).join(u',')));
        const QStringList stored = previews(m_store->clips());
        QVERIFY2(stored.last().startsWith(preview), qPrintable(stored.last().left(80)));
        QStringList expected;
        for (int i = copiesAfter; i >= 1; --i)
            expected << QStringLiteral("copied after it %1").arg(i);
        QCOMPARE(stored.mid(0, copiesAfter), expected);
        QCOMPARE(owner.transfersDone(), 1);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    // A copy whose program quits in the middle of sending it, after the user
    // copied again: the next copy is kept, and the user is told once that
    // the one before was lost (without a word of what it held).
    void aCopyWhoseProgramQuitsBeforeItIsReadIsToldOnce()
    {
        FakeNotificationServer server;
        BusService served(&server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(served.ok);
        const QByteArray secret = "<p>the lost copy's words</p>" + QByteArray(3 * 1024 * 1024, 'x');
        PatientClipboardOwner::Options options{"text/html", secret, 0, 500, {}};
        options.chunk = 64 * 1024;  // a piece every 0.5 s: far from its end when it quits
        auto owner = std::make_unique<PatientClipboardOwner>(options);
        QVERIFY(owner->copied());
        QVERIFY(desktop::waitUntil([&] { return owner->chunksWritten() >= 2; }));
        QVERIFY(desktop::xclipSet("copied after it"));
        owner.reset();
        QVERIFY(desktop::waitUntil([&] { return previews(m_store->clips()) == QStringList{"copied after it"}; }));
        QVERIFY(desktop::waitUntil([&] { return !server.received.isEmpty(); }));
        QCOMPARE(server.received.first().summary, QStringLiteral("Quillbox couldn’t keep a copy"));
        QVERIFY2(server.received.first().body.endsWith(u"was replaced before Quillbox could read it."),
                 qPrintable(server.received.first().body));
        QVERIFY(!server.received.first().body.contains(u"lost copy"));
        // The next copy is no lost one: nothing more is told.
        QVERIFY(desktop::xclipSet("and another"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 2; }));
        QCOMPARE(server.received.size(), 1);
        QCOMPARE(previews(m_store->clips()), (QStringList{"and another", "copied after it"}));
    }

    // After a program failed one read (a request left unanswered, an answer
    // in another property than asked, a transfer stopped), its next copy
    // from the same window is kept; a copy of which nothing could be read is
    // told once.
    void aProgramsNextCopyIsKeptAfterAFailedRead_data()
    {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("told");
        QTest::newRow("a request left unanswered") << int(FaultyClipboardOwner::Fault::leavesUnanswered) << 1;
        QTest::newRow("an answer in another property")
            << int(FaultyClipboardOwner::Fault::answersInAnotherProperty) << 0;
        QTest::newRow("a transfer stopped") << int(FaultyClipboardOwner::Fault::stopsTransfer) << 1;
    }
    void aProgramsNextCopyIsKeptAfterAFailedRead()
    {
        QFETCH(int, fault);
        QFETCH(int, told);
        FakeNotificationServer server;
        BusService served(&server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(served.ok);
        FaultyClipboardOwner owner;
        QVERIFY(owner.copy("the first copy", FaultyClipboardOwner::Fault(fault)));
        QVERIFY(desktop::waitUntil([&] { return owner.failed(); }));
        QVERIFY(owner.copy("the copy after a failed read", FaultyClipboardOwner::Fault::none));
        QVERIFY2(desktop::waitUntil([&] { return previews(m_store->clips()).contains(u"the copy after a failed read"); }),
                 qPrintable(previews(m_store->clips()).join(u',')));
        QCOMPARE(previews(m_store->clips()), QStringList{"the copy after a failed read"});
        if (told > 0)
            QVERIFY(desktop::waitUntil([&] { return server.received.size() >= told; }));
        QCOMPARE(server.received.size(), told);
        QCOMPARE(owner.client().errors(), QList<QByteArray>());
    }

    void anImageTooLargeToReadIsToldOnce()
    {
        FakeNotificationServer server;
        BusService served(&server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(served.ok);
        qbtest::DiagnosticsCapture out;
        auto toldInLog = [&] {
            return out.lines().filter(QStringLiteral("⏭️ Not keeping a copy too large to read: image/png")).size();
        };
        // Two owners in turn offer an image one byte over the 64 MB read limit.
        const QByteArray png = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray((qint64(64) << 20) - 7, '\0');
        for (int copy = 1; copy <= 2; ++copy) {
            desktop::Fixture owner({{}, {}, {{QStringLiteral("image/png"), png}}});
            QVERIFY(owner.started());
            // Known too large from its answer, before any of it is read; the
            // owner, just launched, may be slow to answer on a busy machine.
            QVERIFY(desktop::waitUntil([&] { return toldInLog() == copy; }, desktop::kLaunchMs));
        }
        QVERIFY(desktop::waitUntil([&] { return !server.received.isEmpty(); }));
        // A copy kept afterwards: by then any second notice would have come.
        QVERIFY(desktop::xclipSet("kept after it"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        QCOMPARE(server.received.size(), 1);
        QCOMPARE(server.received.first().summary, QStringLiteral("Quillbox couldn’t keep a copy"));
        QCOMPARE(server.received.first().body,
                 QStringLiteral("The copy was not kept: it is larger than the 64 MB Quillbox reads from the clipboard."));
        QCOMPARE(m_store->clips().first()->preview(), QStringLiteral("kept after it"));
    }

    void screenshotIsStoredAsAnImageWithinTheBudget()
    {
        const QByteArray png = encodedImage(screenshot4K(), "PNG");
        QVERIFY(png.size() > 1000000);
        QVERIFY(desktop::xclipSet(png, QStringLiteral("image/png")));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }, desktop::kWaitMs));
        const ClipboardItemPtr clip = m_store->clips().first();
        QVERIFY2(clip->type() == u"image", qPrintable(clip->type() + u": " + clip->preview()));
        QCOMPARE(clip->preview(), QStringLiteral("Image (3840×2160)"));
        QVERIFY(clip->size() <= 1000000);
        QCOMPARE(clip->getContentAsImage().size(), QSize(3840, 2160));
    }

    void aCopyStillBeingReadAtStartIsNotCaptured()
    {
        // A screenshot copied just before the monitor starts, whose read is
        // still under way when it does (its owner answers once the monitor
        // runs): it was on the clipboard at start.
        m_monitor.reset();
        Pasteboard &board = Pasteboard::general();
        const qint64 before = board.changeCount();
        PatientClipboardOwner::Options options;
        options.slowTarget = "image/png";
        options.bytes = encodedImage(screenshot4K(), "PNG");
        options.held = true;
        PatientClipboardOwner owner(options);
        QVERIFY(owner.copied());
        QVERIFY(desktop::waitUntil([&] { return board.noticedChangeCount() > before && owner.requests() > 0; }, desktop::kWaitMs));
        QCOMPARE(board.changeCount(), before);
        m_monitor = std::make_unique<ClipboardMonitor>(*m_store->container);
        m_monitor->startMonitoring();
        owner.release();
        QVERIFY(desktop::waitUntil([&] { return board.changeCount() == board.noticedChangeCount(); }, desktop::kWaitMs));
        // The next copy is kept as usual, and alone: clips are stored in the
        // order they were copied, so a kept screenshot would come first.
        QVERIFY(desktop::xclipSet("copied after the start"));
        QVERIFY(desktop::waitUntil([&] { return previews(m_store->clips()).contains(u"copied after the start"); }));
        QCOMPARE(previews(m_store->clips()), QStringList{"copied after the start"});
    }

    void fiftyCopiesATenthOfASecondApartAreAllKept()
    {
        // Another program copies on its own clock while this one runs as usual.
        QProcess copier;
        copier.start(QStringLiteral("bash"),
                     {QStringLiteral("-c"),
                      QStringLiteral("for i in $(seq -w 1 50); do printf 'copy %s' $i | xclip -selection clipboard -i;"
                                     " sleep 0.1; done")});
        QVERIFY(copier.waitForStarted());
        QVERIFY(desktop::waitUntil([&] { return copier.state() == QProcess::NotRunning; }, 60000));
        QCOMPARE(copier.exitCode(), 0);
        QVERIFY2(desktop::waitUntil([&] { return m_store->clips().size() >= 50; }, 10000),
                 qPrintable(previews(m_store->clips()).join(u',')));
        desktop::waitUntil([] { return false; }, 700);  // nothing more comes
        QStringList expected;
        for (int i = 50; i >= 1; --i)
            expected << QStringLiteral("copy %1").arg(i, 2, 10, QChar(u'0'));
        QCOMPARE(previews(m_store->clips()), expected);
    }

    void writeBackIsServedAndNotCapturedAgain()
    {
        QVERIFY(desktop::xclipSet("first from outside — café"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 1; }));
        QVERIFY(desktop::xclipSet("second from outside"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 2; }));

        ClipboardItemPtr first;
        for (const auto &c : m_monitor->persistenceService().fetchAllItems())
            if (c->preview() == u"first from outside — café")
                first = c;
        QVERIFY(first);
        QVERIFY(m_monitor->copyToClipboard(first));
        QByteArray served;
        QVERIFY(desktop::waitUntil([&] {
            served = desktop::xclipGet(QStringLiteral("UTF8_STRING"));
            return served == "first from outside — café";
        }));
        // Well past the own-write mark: still two clips, the first used once.
        QTest::qWait(1500);
        const auto clips = m_store->clips();
        QCOMPARE(clips.size(), 2);
        for (const auto &c : clips)
            QCOMPARE(c->copyCount(), c->preview() == u"first from outside — café" ? 1 : 0);

        // The next outside copy is captured as usual.
        QVERIFY(desktop::xclipSet("third from outside"));
        QVERIFY(desktop::waitUntil([&] { return m_store->clips().size() == 3; }));
    }

private:
    std::unique_ptr<CaptureStore> m_store;
    std::unique_ptr<ClipboardMonitor> m_monitor;
};

QB_DESKTOP_TEST(TestCaptureDesktop)
#include "tst_capture_desktop.moc"
