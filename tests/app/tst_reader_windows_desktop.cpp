#include "Desktop.h"
#include "PatientClipboardOwner.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "UserDefaults.h"

#include <QRandomGenerator>

#include <xcb/xcb.h>

#include <atomic>
#include <memory>

namespace {

const QString kCapturing = QStringLiteral("✅ Capture started");

// The top-level windows in the X server, of every client.
int topLevelWindows(xcb_connection_t *c)
{
    xcb_screen_t *screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    auto *tree = xcb_query_tree_reply(c, xcb_query_tree(c, screen->root), nullptr);
    const int n = tree ? xcb_query_tree_children_length(tree) : -1;
    std::free(tree);
    return n;
}

bool windowExists(xcb_connection_t *c, xcb_window_t w)
{
    xcb_generic_error_t *error = nullptr;
    auto *r = xcb_get_window_attributes_reply(c, xcb_get_window_attributes(c, w), &error);
    std::free(error);
    std::free(r);
    return r != nullptr;
}

QByteArray noiseBytes(qsizetype n)
{
    QByteArray out(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        out[i] = char(QRandomGenerator::global()->bounded(256));
    return out;
}

} // namespace

// The windows Quillbox reads other programs' copies on are X resources that
// outlive nothing they need not: a window an owner still writes to stays
// until that owner is done, also past a quit; none is left behind otherwise,
// whether the program quits or is killed, however often it is started.
class TestReaderWindowsDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
    }

    // A kill runs no code: what the X server keeps of the program is what
    // it was told to keep. Once the program that never answered is gone,
    // the window set aside for it goes, and a kill then leaves nothing.
    void aKillLeavesNoWindowOnceTheOwnersAreGone()
    {
        XClipboardOwner looker;
        const int before = topLevelWindows(looker.connection());
        Quillbox app;
        QVERIFY2(app.waitForLine(kCapturing), qPrintable(app.lines().join(u'\n')));
        // A program that never answers, asked on this window.
        std::atomic<xcb_window_t> asked{XCB_NONE};
        auto silent = std::make_unique<XClipboardOwner>([&](XClipboardOwner &, const xcb_generic_event_t &e) {
            if ((e.response_type & 0x7f) != XCB_SELECTION_REQUEST)
                return false;
            asked = reinterpret_cast<const xcb_selection_request_event_t &>(e).requestor;
            return true;
        });
        QVERIFY(silent->copyText("never sent"));
        QVERIFY(desktop::waitUntil([&] { return asked != XCB_NONE; }));
        auto next = std::make_unique<XClipboardOwner>();
        QVERIFY(next->copyText("copied after it"));
        QVERIFY2(app.waitForLine(QStringLiteral("⏭️ A copy was replaced before it could be read"), 1, desktop::kWaitMs),
                 qPrintable(app.lines().join(u'\n')));
        QVERIFY(windowExists(looker.connection(), asked));
        silent.reset();
        QVERIFY(desktop::waitUntil([&] { return !windowExists(looker.connection(), asked); }));
        app.crash();
        next.reset();
        QVERIFY2(desktop::waitUntil([&] { return topLevelWindows(looker.connection()) == before; }),
                 qPrintable(QStringLiteral("%1 windows left behind").arg(topLevelWindows(looker.connection()) - before)));
    }

    // A quit while a program is still making its answer (GIMP a large
    // image's PNG): only the window it will write to is left, the program
    // writes to it unharmed, and then it goes. Launch after launch.
    void aQuitLeavesOnlyTheWindowsOwnersStillWriteToUntilTheyAreDone()
    {
        XClipboardOwner looker;
        const int before = topLevelWindows(looker.connection());
        for (int launch = 1; launch <= 3; ++launch) {
            Quillbox app;
            QVERIFY2(app.waitForLine(kCapturing), qPrintable(app.lines().join(u'\n')));
            PatientClipboardOwner::Options options{"image/png", noiseBytes(512 * 1024), 0, 0, {}};
            options.held = true;
            PatientClipboardOwner owner(options);
            QVERIFY(owner.copied());
            QVERIFY(desktop::waitUntil([&] { return owner.requests() == 1; }));
            int code = -1;
            QVERIFY(app.terminate(&code));
            QCOMPARE(code, 0);
            // Beside the owner's own window, only the one it will write to.
            QVERIFY2(desktop::waitUntil([&] { return topLevelWindows(looker.connection()) <= before + 2; }),
                     qPrintable(QStringLiteral("launch %1: %2 windows more than before")
                                    .arg(launch)
                                    .arg(topLevelWindows(looker.connection()) - before)));
            QCOMPARE(topLevelWindows(looker.connection()), before + 2);
            owner.release();
            QVERIFY(desktop::waitUntil([&] { return owner.answers() == 1; }));
            QVERIFY2(desktop::waitUntil([&] { return topLevelWindows(looker.connection()) == before + 1; }),
                     qPrintable(QStringLiteral("launch %1: %2 windows more than before")
                                    .arg(launch)
                                    .arg(topLevelWindows(looker.connection()) - before)));
            QCOMPARE(owner.client().errors(), QList<QByteArray>());
        }
    }
};

QB_DESKTOP_TEST(TestReaderWindowsDesktop)
#include "tst_reader_windows_desktop.moc"
