#include "Desktop.h"
#include "TestSupport.h"

#include "BrowserAddressReader.h"
#include "BusService.h"
#include "FakeNotificationServer.h"
#include "Notifier.h"
#include "Pasteboard.h"
#include "Workspace.h"
#include "XClipboardOwner.h"
#include "linux/DesktopEntries.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusMetaType>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRandomGenerator>
#include <QSignalSpy>
#include <QThread>
#include <QTimer>

#include <xcb/xcb.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>
#include <vector>

namespace {

QByteArray randomBytes(qsizetype n)
{
    QByteArray out(n, Qt::Uninitialized);
    QRandomGenerator gen(42);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(gen.bounded(256));
    return out;
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// An X client that takes the clipboard and, asked for `target`, answers
// with an incremental transfer that goes on and on: `total` bytes in chunks
// of 256 KiB, announced as `announced` bytes (the least it will send).
class StreamingOwner
{
public:
    StreamingOwner(const QByteArray &target, qint64 total, quint32 announced)
        : m_total(total), m_announced(announced), m_owner([this](XClipboardOwner &owner, const xcb_generic_event_t &e) { return serve(owner, e); })
    {
        m_incr = m_owner.atom("INCR");
        m_target = m_owner.atom(target);
        m_owner.copy({{target, {}}});
    }
    // Bytes handed to the reader so far.
    qint64 served() const { return m_served; }

private:
    // Requests for `target` and the reader's deletions; TARGETS is the owner's.
    bool serve(XClipboardOwner &owner, const xcb_generic_event_t &e)
    {
        xcb_connection_t *c = owner.connection();
        const int type = e.response_type & 0x7f;
        if (type == XCB_SELECTION_REQUEST) {
            const auto &r = reinterpret_cast<const xcb_selection_request_event_t &>(e);
            if (r.target != m_target)
                return false;
            m_requestor = r.requestor;
            m_property = r.property;
            m_sent = 0;
            const uint32_t mask = XCB_EVENT_MASK_PROPERTY_CHANGE;
            xcb_change_window_attributes(c, m_requestor, XCB_CW_EVENT_MASK, &mask);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_incr, 32, 1, &m_announced);
            owner.notify(r, m_property);
            return true;
        }
        if (type == XCB_PROPERTY_NOTIFY) {
            const auto &p = reinterpret_cast<const xcb_property_notify_event_t &>(e);
            if (p.window != m_requestor || p.atom != m_property || p.state != XCB_PROPERTY_DELETE)
                return false;
            const qint64 n = qMin<qint64>(m_chunk.size(), m_total - m_sent);
            xcb_change_property(c, XCB_PROP_MODE_REPLACE, m_requestor, m_property, m_target, 8, uint32_t(n),
                                m_chunk.constData());
            xcb_flush(c);
            m_sent += n;
            m_served = m_sent;
            return true;
        }
        return false;
    }

    const QByteArray m_chunk = QByteArray(256 * 1024, 'x');
    qint64 m_total;
    quint32 m_announced;
    std::atomic<xcb_atom_t> m_incr{XCB_ATOM_NONE}, m_target{XCB_ATOM_NONE};
    // Serving thread only.
    xcb_window_t m_requestor = XCB_NONE;
    xcb_atom_t m_property = XCB_ATOM_NONE;
    qint64 m_sent = 0;
    std::atomic<qint64> m_served{0};
    XClipboardOwner m_owner;  // last: its thread goes first
};

} // namespace

// The clipboard backend against other X clients.
class TestPasteboardBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readsWhatOthersOffer_data()
    {
        QTest::addColumn<bool>("viaFixture");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("types");
        QTest::addColumn<QByteArray>("expected");
        const QStringList utf8{PasteboardType::utf8String};
        QTest::newRow("UTF8_STRING") << false << "UTF8_STRING" << QByteArray("h\xc3\xa9llo") << utf8
                                     << QByteArray("h\xc3\xa9llo");
        QTest::newRow("Latin-1 STRING becomes UTF-8") << false << "STRING" << QByteArray("\xe9t\xe9")
                                                      << QStringList{PasteboardType::string}
                                                      << QByteArray("\xc3\xa9t\xc3\xa9");
        QTest::newRow("file list") << false << "text/uri-list" << QByteArray("file:///tmp/a%20b.txt\r\n")
                                   << QStringList{PasteboardType::fileURL} << QByteArray("file:///tmp/a%20b.txt\r\n");
        QTest::newRow("web formatting") << false << "text/html" << QByteArray("<b>x</b>")
                                        << QStringList{PasteboardType::html} << QByteArray("<b>x</b>");
        QTest::newRow("type the program does not read") << false << "text/x-unknown" << QByteArray("<b>x</b>")
                                                        << QStringList() << QByteArray();
        const QByteArray big = randomBytes(5 * 1024 * 1024 + 7);
        QTest::newRow("5 MB in pieces from xclip") << false << "image/png" << big
                                                   << QStringList{PasteboardType::png} << big;
        QTest::newRow("2 MB in pieces from a Qt program") << true << "image/tiff" << big.left(2 * 1024 * 1024)
                                                          << QStringList{PasteboardType::tiff}
                                                          << big.left(2 * 1024 * 1024);
    }
    void readsWhatOthersOffer()
    {
        QFETCH(bool, viaFixture);
        QFETCH(QString, target);
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, types);
        QFETCH(QByteArray, expected);
        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        std::unique_ptr<desktop::Fixture> owner;
        if (viaFixture) {
            owner = std::make_unique<desktop::Fixture>(desktop::Fixture::Options{{}, {}, {{target, bytes}}});
            QVERIFY(owner->started());
        } else {
            QVERIFY(desktop::xclipSet(bytes, target));
        }
        QVERIFY(desktop::waitUntil([&] { return pb.changeCount() > before; }, desktop::kWaitMs));
        QCOMPARE(pb.types(), types);
        if (!types.isEmpty())
            QCOMPARE(pb.data(types.first()).value_or(QByteArray()), expected);
        QVERIFY(!pb.data(QStringLiteral("text/x-unknown")));
    }

    void ownerThatNeverAnswersHoldsUpNobody()
    {
        Pasteboard &pb = Pasteboard::general();
        QVERIFY(desktop::xclipSet("before"));
        QVERIFY(desktop::waitUntil([&] { return pb.data(PasteboardType::utf8String) == QByteArray("before"); }));
        const qint64 before = pb.changeCount();

        // While the read waits for the silent owner, the event loop keeps turning.
        int ticks = 0;
        QTimer timer;
        connect(&timer, &QTimer::timeout, [&] { ++ticks; });
        timer.start(50);
        XClipboardOwner silent;
        silent.setSilent(true);
        QVERIFY(silent.copyText("never sent"));
        // It is waited for as long as it keeps the clipboard.
        QVERIFY(desktop::waitUntil([&] { return ticks >= 10; }, desktop::kWaitMs));
        QCOMPARE(pb.changeCount(), before);
        QCOMPARE(pb.data(PasteboardType::utf8String), std::optional<QByteArray>("before"));

        // The next owner is read as usual.
        const qint64 after = pb.changeCount();
        QVERIFY(desktop::xclipSet("after"));
        QVERIFY(desktop::waitUntil([&] { return pb.changeCount() > after; }, desktop::kWaitMs));
        QCOMPARE(pb.data(PasteboardType::utf8String), std::optional<QByteArray>("after"));
    }

    // `mostServed`: what the owner may be asked for at most. A picture
    // announced over the limit is known too large at once: none of it is
    // asked for (once it was read to the limit, at a busy machine's pace).
    void anOwnerThatStreamsOnIsReadOnlyToTheLimit_data()
    {
        QTest::addColumn<QByteArray>("target");
        QTest::addColumn<QString>("mime");
        QTest::addColumn<quint32>("announced");
        QTest::addColumn<qint64>("mostServed");
        const qint64 piece = qint64(1) << 20;
        QTest::newRow("text") << QByteArray("UTF8_STRING") << PasteboardType::utf8String << quint32(100000000)
                              << Pasteboard::maxTextReadBytes + piece;
        QTest::newRow("image announced over the limit")
            << QByteArray("image/png") << PasteboardType::png << quint32(100000000) << qint64(0);
        QTest::newRow("image announced under the limit")
            << QByteArray("image/png") << PasteboardType::png << quint32(1000) << Pasteboard::maxReadBytes + piece;
    }
    void anOwnerThatStreamsOnIsReadOnlyToTheLimit()
    {
        QFETCH(QByteArray, target);
        QFETCH(QString, mime);
        QFETCH(quint32, announced);
        QFETCH(qint64, mostServed);
        const qint64 limit = Pasteboard::readLimit(mime);
        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        qbtest::DiagnosticsCapture out;
        qbtest::resetPeakMemory();
        const qint64 baseline = qbtest::peakMemory();
        StreamingOwner owner(target, qint64(512) << 20, announced);
        // The change that brings this owner's offer: the one of the last
        // owner going (the row before) may still come first.
        QVERIFY(desktop::waitUntil(
            [&] { return pb.changeCount() > before && (pb.data(mime) || pb.typesOverLimit().contains(mime)); },
            desktop::kLaunchMs));
        // Read to the limit and given up there: no more is asked for, neither
        // to the end nor until a read's time runs out.
        const qint64 served = owner.served();
        QVERIFY2(served <= mostServed, qPrintable(QString::number(served)));
        QVERIFY(!desktop::waitUntil([&] { return owner.served() > served; }, 500));
        const qint64 grown = qbtest::peakMemory() - baseline;
        QVERIFY2(grown < limit + (qint64(96) << 20), qPrintable(QString::number(grown >> 20) + " MiB"));
        if (mime == PasteboardType::utf8String) {
            // A text comes cut, with the size its owner announced.
            QCOMPARE(pb.data(mime).value_or(QByteArray()).size(), limit);
            QCOMPARE(pb.fullSize(mime), std::optional<qint64>(announced));
        } else {
            // Anything else is left out, and a line says why.
            QVERIFY(!pb.data(mime));
            QVERIFY2(out.contains(QStringLiteral("⚠️ Not reading image/png from the clipboard: it is larger than 64 MB")),
                     qPrintable(out.lines().join(u'\n')));
        }
    }

    void ownWriteCountsAtOnceAndIsServed()
    {
        Pasteboard &pb = Pasteboard::general();
        const qint64 before = pb.changeCount();
        const QList<Pasteboard::Entry> entries{{PasteboardType::rtf, "{\\rtf1 hi}"}, {PasteboardType::string, "hi"}};
        QVERIFY(pb.write(entries));
        const qint64 written = pb.changeCount();
        QVERIFY(written > before);
        QCOMPARE(pb.types(), QStringList({PasteboardType::rtf, PasteboardType::string}));
        QCOMPARE(pb.data(PasteboardType::string), std::optional<QByteArray>("hi"));
        QCOMPARE(desktop::xclipGet("text/rtf"), QByteArray("{\\rtf1 hi}"));
        QCOMPARE(desktop::xclipGet("UTF8_STRING"), QByteArray("hi"));
        // Serving it to others is no change.
        QCOMPARE(pb.changeCount(), written);
    }

    // Other programs' copies the reader is told of only after our own write
    // (its thread kept busy) came before it: none of them counts as a change
    // or replaces what was written, and the copy made after the write is
    // the next change.
    void copiesToldOfLateDoNotReplaceOurWrite()
    {
        Pasteboard &pb = Pasteboard::general();
        {
            // A burst of new owners the reader is still telling of when the
            // write is done, and the program quits (the clipboard is emptied).
            XClipboardOwner burst;
            QVERIFY(burst.copyText("burst"));
            for (int i = 0; i < 5000; ++i)
                xcb_set_selection_owner(burst.connection(), burst.window(), burst.atom("CLIPBOARD"), XCB_CURRENT_TIME);
            QCOMPARE(burst.owner(), burst.window());
        }
        QVERIFY(pb.write({{PasteboardType::string, "ours"}}));
        const qint64 written = pb.changeCount();
        QList<QByteArray> seen;
        QObject looker;
        connect(&pb, &Pasteboard::changed, &looker, [&] {
            seen.append(pb.data(PasteboardType::utf8String).value_or("(none)"));
        });
        auto after = std::make_unique<XClipboardOwner>();
        QVERIFY(after->copyText("after"));
        QTRY_VERIFY_WITH_TIMEOUT(pb.data(PasteboardType::utf8String) == QByteArray("after"), 60000);
        QCOMPARE(seen, QList<QByteArray>{"after"});
        QCOMPARE(pb.changeCount(), written + 1);

        // It quits: the clipboard is empty, told before the next test looks.
        after.reset();
        QTRY_VERIFY_WITH_TIMEOUT(pb.changeCount() > written + 1 && pb.types().isEmpty(), 60000);
    }

    // Copies made one after another while the main thread is busy (launching,
    // say) are each read while their program still holds the clipboard, and
    // handed on in order, each looked at (in a queued call, as capture does)
    // before the next one replaces it.
    void copiesMadeWhileTheMainThreadIsBusyAreEachHandedOn()
    {
        Pasteboard &pb = Pasteboard::general();
        QStringList seen;
        QObject looker;
        connect(&pb, &Pasteboard::changed, &looker, [&] {
            seen.append(QString::fromUtf8(pb.data(PasteboardType::utf8String).value_or("(none)")));
        }, Qt::QueuedConnection);

        const QStringList copies{QStringLiteral("busy 1"), QStringLiteral("busy 2"), QStringLiteral("busy 3")};
        std::vector<std::unique_ptr<XClipboardOwner>> owners;
        for (const QString &text : copies) {
            // A program that tells when its text was taken.
            auto served = std::make_shared<std::atomic<bool>>(false);
            const QByteArray bytes = text.toUtf8();
            owners.push_back(std::make_unique<XClipboardOwner>(
                [served, bytes](XClipboardOwner &owner, const xcb_generic_event_t &e) {
                    if ((e.response_type & 0x7f) != XCB_SELECTION_REQUEST)
                        return false;
                    const auto &r = reinterpret_cast<const xcb_selection_request_event_t &>(e);
                    if (r.target != owner.atom("UTF8_STRING"))
                        return false;
                    xcb_change_property(owner.connection(), XCB_PROP_MODE_REPLACE, r.requestor, r.property, r.target,
                                        8, uint32_t(bytes.size()), bytes.constData());
                    owner.notify(r, r.property);
                    *served = true;
                    return true;
                }));
            QVERIFY(owners.back()->copy({{"UTF8_STRING", bytes}}));
            // No event is handled here meanwhile.
            QElapsedTimer waited;
            waited.start();
            while (!*served && waited.elapsed() < 30000)
                std::this_thread::sleep_for(std::chrono::milliseconds(5));
            QVERIFY2(*served, qPrintable(text + QStringLiteral(" was not read while the main thread was busy")));
        }
        QVERIFY2(desktop::waitUntil([&] { return seen.size() >= copies.size(); }, desktop::kWaitMs), qPrintable(seen.join(u", ")));
        QCOMPARE(seen, copies);

        // The last program quits: the clipboard is empty, and says so.
        owners.clear();
        QVERIFY(desktop::waitUntil([&] { return seen.last() == u"(none)"; }, desktop::kWaitMs));
        QVERIFY(pb.types().isEmpty());
    }
};

// Desktop entries: parsing and the icon lookup by name.
class TestDesktopEntries : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void parse_data()
    {
        QTest::addColumn<QByteArray>("contents");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("icon");
        const QByteArray editor = "# comment\n[Desktop Entry]\nType=Application\nName=Text Editor\n"
                                  "Name[de]=Texteditor\nName[de_CH]=Texteditor CH\nIcon=org.example.Editor\n"
                                  "StartupWMClass=Editor\n[Desktop Action new]\nName=New Window\nIcon=other\n";
        QTest::newRow("untranslated") << editor << "C.UTF-8" << true << "Text Editor" << "org.example.Editor";
        QTest::newRow("language") << editor << "de_DE.UTF-8" << true << "Texteditor" << "org.example.Editor";
        QTest::newRow("language and country") << editor << "de_CH.UTF-8@euro" << true << "Texteditor CH"
                                              << "org.example.Editor";
        QTest::newRow("escapes") << QByteArray("[Desktop Entry]\nType=Application\nName=A\\sB\\\\C\n") << "C"
                                 << true << "A B\\C" << "";
        QTest::newRow("hidden") << QByteArray("[Desktop Entry]\nType=Application\nName=X\nHidden=true\n") << "C"
                                << false << "" << "";
        QTest::newRow("link, not an application")
            << QByteArray("[Desktop Entry]\nType=Link\nName=X\nURL=https://example.com\n") << "C" << false << ""
            << "";
        QTest::newRow("no name") << QByteArray("[Desktop Entry]\nType=Application\nIcon=x\n") << "C" << false << ""
                                 << "";
    }
    void parse()
    {
        QFETCH(QByteArray, contents);
        QFETCH(QString, locale);
        QFETCH(bool, valid);
        QFETCH(QString, name);
        QFETCH(QString, icon);
        const auto entry = DesktopEntryIndex::parse(contents, QStringLiteral("org.example.Editor"), locale);
        QCOMPARE(entry.has_value(), valid);
        if (entry) {
            QCOMPARE(entry->name, name);
            QCOMPARE(entry->icon, icon);
        }
    }

    void indexFindsEntriesAndIcons()
    {
        const QString apps = qbtest::testHome() + QStringLiteral("/.local/share/applications");
        const QString iconPath = qbtest::testHome() + QStringLiteral("/icons/notes.png");
        QImage red(64, 64, QImage::Format_ARGB32);
        red.fill(Qt::red);
        QDir().mkpath(QFileInfo(iconPath).absolutePath());
        QVERIFY(red.save(iconPath));
        QVERIFY(writeFile(apps + QStringLiteral("/org.example.Notes.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Notes\nIcon=" + iconPath.toUtf8() + "\n"));
        QVERIFY(writeFile(apps + QStringLiteral("/vendor/term.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Terminal\nStartupWMClass=XTerm\nIcon=../../x\n"));
        DesktopEntryIndex &index = DesktopEntryIndex::shared();
        QCOMPARE(index.byId(QStringLiteral("vendor-term")).value_or(DesktopEntry()).name, QStringLiteral("Terminal"));
        QCOMPARE(index.forWindowClass(QStringLiteral("xterm"), QStringLiteral("XTerm"))->id,
                 QStringLiteral("vendor-term"));
        QCOMPARE(index.forWindowClass(QStringLiteral("notes"), QStringLiteral("Notes"))->id,
                 QStringLiteral("org.example.Notes"));
        QCOMPARE(index.byName(QStringLiteral("Notes"))->id, QStringLiteral("org.example.Notes"));
        QVERIFY(!index.forWindowClass(QStringLiteral("nothing"), QStringLiteral("Nothing")));

        const QImage icon = DesktopEntryIndex::iconImage(index.byId(QStringLiteral("org.example.Notes"))->icon, 48);
        QCOMPARE(icon.size(), QSize(48, 48));
        QCOMPARE(icon.pixelColor(24, 24), QColor(Qt::red));
        // Icon names are names, never paths to be made up.
        QVERIFY(DesktopEntryIndex::iconImage(QStringLiteral("../../x"), 48).isNull());
        QVERIFY(DesktopEntryIndex::iconImage(QStringLiteral("no-such-icon-anywhere"), 48).isNull());
    }
};

// The workspace backend with fixture windows under a real window manager.
class TestWorkspaceBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        const QString apps = qbtest::testHome() + QStringLiteral("/.local/share/applications");
        const QString iconPath = qbtest::testHome() + QStringLiteral("/icons/alpha.png");
        QImage blue(32, 32, QImage::Format_ARGB32);
        blue.fill(Qt::blue);
        QDir().mkpath(QFileInfo(iconPath).absolutePath());
        QVERIFY(blue.save(iconPath));
        QVERIFY(writeFile(apps + QStringLiteral("/org.example.Alpha.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Alpha Editor\nStartupWMClass=qbalpha\nIcon="
                              + iconPath.toUtf8() + "\n"));
        QVERIFY(writeFile(apps + QStringLiteral("/org.example.Helper.desktop"),
                          "[Desktop Entry]\nType=Application\nName=Alpha Helper\nNoDisplay=true\n"));
    }

    void frontApplicationFollowsTheActiveWindow()
    {
        Workspace &ws = Workspace::shared();
        desktop::Fixture alpha({QStringLiteral("Alpha"), QStringLiteral("qbalpha"), {}});
        desktop::Fixture beta({QStringLiteral("Beta"), QStringLiteral("qbbeta"), {}});
        QVERIFY(alpha.started() && beta.started());
        QSignalSpy spy(&ws, &Workspace::frontmostApplicationChanged);

        QVERIFY(alpha.activate());
        QVERIFY(desktop::waitUntil([&] { return ws.frontmostApplication() && ws.frontmostApplication()->pid == alpha.pid(); }));
        const RunningApp a = *ws.frontmostApplication();
        QCOMPARE(a.identifier, QStringLiteral("org.example.Alpha"));
        QCOMPARE(a.name, QStringLiteral("Alpha Editor"));
        QVERIFY(a.regular);
        QVERIFY(a.window != 0);
        QCOMPARE(ws.iconForApplication(a, 48).pixelColor(10, 10), QColor(Qt::blue));

        QVERIFY(beta.activate());
        QVERIFY(desktop::waitUntil([&] { return ws.frontmostApplication() && ws.frontmostApplication()->pid == beta.pid(); }));
        const RunningApp b = *ws.frontmostApplication();
        // No desktop entry: the WM_CLASS class stands in.
        QCOMPARE(b.identifier, QStringLiteral("qbbeta"));
        QCOMPARE(b.name, QStringLiteral("qbbeta"));
        QVERIFY(desktop::waitUntil([&] { return spy.count() >= 2; }));

        const QList<RunningApp> running = ws.runningApplications();
        QVERIFY(running.contains(a));
        QVERIFY(running.contains(b));

        // Handing the focus back to a window.
        QVERIFY(ws.activateWindow(a.window));
        QVERIFY(desktop::waitUntil([&] { return ws.frontmostApplication() == a; }));
    }

    // A change of the active window that arrives while the backend waits for
    // an answer of its own is told all the same.
    void aChangeArrivingWithAnAnswerIsTold_data()
    {
        QTest::addColumn<QString>("asking");
        QTest::newRow("focused window") << QStringLiteral("focused window");
        QTest::newRow("running applications") << QStringLiteral("running applications");
        QTest::newRow("front application") << QStringLiteral("front application");
    }
    void aChangeArrivingWithAnAnswerIsTold()
    {
        QFETCH(QString, asking);
        Workspace &ws = Workspace::shared();
        ws.frontmostApplication();
        QCoreApplication::processEvents();
        QSignalSpy spy(&ws, &Workspace::frontmostApplicationChanged);
        // Another client sets the property and knows the server has done so
        // before the backend asks its question; no other X traffic follows.
        xcb_connection_t *c = xcb_connect(nullptr, nullptr);
        QVERIFY(c && !xcb_connection_has_error(c));
        const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
        std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, 18, "_NET_ACTIVE_WINDOW"), nullptr), &std::free);
        QVERIFY(atom);
        const uint32_t none = 0;
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, root, atom->atom, XCB_ATOM_WINDOW, 32, 1, &none);
        std::free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
        xcb_disconnect(c);
        if (asking == u"focused window")
            ws.focusedWindow();
        else if (asking == u"running applications")
            ws.runningApplications();
        else
            ws.frontmostApplication();
        QVERIFY(spy.wait(3000));
    }

    void installedApplicationNames()
    {
        Workspace &ws = Workspace::shared();
        QCOMPARE(ws.applicationName(QStringLiteral("org.example.Alpha")), std::optional<QString>("Alpha Editor"));
        QVERIFY(!ws.applicationName(QStringLiteral("org.example.Missing")));
        // The ones a user can start; entries hidden from menus are not.
        const QList<InstalledApp> installed = ws.installedApplications();
        QVERIFY(installed.contains(InstalledApp{QStringLiteral("org.example.Alpha"), QStringLiteral("Alpha Editor")}));
        QVERIFY(std::none_of(installed.cbegin(), installed.cend(),
                             [](const InstalledApp &a) { return a.identifier == u"org.example.Helper"; }));
    }
};

class TestNotifierBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void deliversPlainTextAndWithdraws_data()
    {
        QTest::addColumn<QStringList>("capabilities");
        QTest::addColumn<QString>("expectedBody");
        QTest::newRow("server reads markup") << QStringList{"body", "body-markup"}
                                             << "a &lt;b&gt;bold&lt;/b&gt; &amp; more";
        QTest::newRow("plain server") << QStringList{"body"} << "a <b>bold</b> & more";
    }
    void deliversPlainTextAndWithdraws()
    {
        QFETCH(QStringList, capabilities);
        QFETCH(QString, expectedBody);
        FakeNotificationServer server(capabilities);
        BusService served(&server, QStringLiteral("org.freedesktop.Notifications"),
                          QStringLiteral("/org/freedesktop/Notifications"));
        QVERIFY(served.ok);

        std::unique_ptr<Notifier> notifier = Notifier::createDefault();
        // Withdrawn while it still waits for the server: never shown.
        const quint32 dropped = notifier->deliver(QStringLiteral("Dropped"), QStringLiteral("x"));
        QVERIFY(dropped != 0);
        notifier->withdraw(dropped);
        QImage icon(48, 48, QImage::Format_ARGB32);
        icon.fill(QColor(0, 255, 0));
        const quint32 shown = notifier->deliver(QStringLiteral("Clipboard Captured"),
                                                QStringLiteral("a <b>bold</b> & more"), icon);
        const quint32 plain = notifier->deliver(QStringLiteral("Plain"), QStringLiteral("text"));
        QVERIFY(desktop::waitUntil([&] { return server.received.size() == 2; }));
        QCOMPARE(server.received.first().summary, QStringLiteral("Clipboard Captured"));
        notifier->withdraw(shown);
        notifier->withdraw(plain);
        QVERIFY(desktop::waitUntil([&] { return server.closed == QList<uint>({101, 102}); }));

        const auto &r = server.received.first();
        QCOMPARE(r.body, expectedBody);
        QCOMPARE(r.hints.value(QStringLiteral("suppress-sound")).toBool(), true);
        QCOMPARE(r.image.width, 48);
        QCOMPARE(r.image.channels, 4);
        QCOMPARE(r.image.data.size(), 48 * r.image.stride);
        QCOMPARE(QByteArray(r.image.data.constData(), 4), QByteArray("\x00\xff\x00\xff", 4));
        QVERIFY(!server.received.last().hints.contains(QStringLiteral("image-data")));
    }
};

// The accessibility reader against a Qt program that exposes its tree: the
// fixture's text window is itself an editable text whose name is the title.
class TestBrowserAddressReaderBackend : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase()
    {
        qputenv("QT_LINUX_ACCESSIBILITY_ALWAYS_ON", "1");
        // Start the accessibility bus before the fixtures look for it.
        BrowserAddressReader::shared().frontAddress(QString(), 1, 1000, {});
    }

    void readsTheAddressField_data()
    {
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("withPid");
        QTest::addColumn<QString>("expected");
        QTest::newRow("address field") << "Address and search bar" << true << "example.org/page";
        QTest::newRow("URL field") << "Enter URL" << true << "example.org/page";
        QTest::newRow("other text field") << "Notes" << true << "";
        QTest::newRow("no process id") << "Address and search bar" << false << "";
    }
    void readsTheAddressField()
    {
        QFETCH(QString, title);
        QFETCH(bool, withPid);
        QFETCH(QString, expected);
        desktop::Fixture browser({title, QStringLiteral("qbbrowser"), {}});
        QVERIFY(browser.started());
        QVERIFY(browser.activate());
        QCOMPARE(desktop::xdotool({"type", "--delay", "10", "example.org/page"}).exitCode, 0);
        QVERIFY(browser.waitForText("example.org/page"));
        std::optional<QString> address;
        // The window registers with the accessibility bus shortly after it
        // shows; where nothing is expected, nothing may come for a while.
        // Read off the main thread, as the resolver does.
        BrowserAddressReader &reader = BrowserAddressReader::shared();
        const qint64 pid = withPid ? browser.pid() : 0;
        desktop::waitUntil([&] {
            std::unique_ptr<QThread> worker(QThread::create(
                [&] { address = reader.frontAddress(QStringLiteral("qbbrowser"), pid, 800, {}); }));
            worker->start();
            worker->wait();
            return address.has_value();
        }, expected.isEmpty() ? 2000 : 10000);
        QCOMPARE(address.value_or(QString()), expected);
    }
};

QB_DESKTOP_TEST(TestBrowserAddressReaderBackend)
QB_DESKTOP_TEST(TestPasteboardBackend)
QB_TEST(TestDesktopEntries)
QB_DESKTOP_TEST(TestWorkspaceBackend)
QB_DESKTOP_TEST(TestNotifierBackend)
#include "tst_layers.moc"
