#include "Desktop.h"
#include "HistoryDesktopTest.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "HotkeyService.h"
#include "ModelContainerProvider.h"
#include "ModelContext.h"
#include "OnboardingWindow.h"
#include "ScreenPixels.h"
#include "ViewHost.h"

#include <QElapsedTimer>
#include <QSet>

#include <xcb/xcb.h>
#include <xcb/xcb_keysyms.h>
#include <xcb/xtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace {

constexpr xcb_keysym_t kControl = 0xffe3;
constexpr xcb_keysym_t kAlt = 0xffe9;
constexpr xcb_keysym_t kSpace = 0x20;
// How many openings type at once, over a history of how many clips (for a
// figure, QB_FIRST_KEY_OPENINGS and QB_FIRST_KEY_CLIPS ask for more).
constexpr int kOpenings = 12;
constexpr int kClips = 10000;

int fromEnvironment(const char *name, int otherwise)
{
    const int value = qEnvironmentVariableIntValue(name);
    return value > 0 ? value : otherwise;
}

// Another client's keyboard, as a user types: presses the main hotkey and,
// the moment the window is mapped, types a word. It runs on an X connection
// and a thread of its own, so it types whatever the program's main thread is
// doing.
class QuickTypist
{
public:
    QuickTypist()
    {
        m_c = xcb_connect(nullptr, nullptr);
        m_symbols = xcb_key_symbols_alloc(m_c);
    }
    ~QuickTypist()
    {
        if (m_thread.joinable())
            m_thread.join();
        xcb_key_symbols_free(m_symbols);
        xcb_disconnect(m_c);
    }

    // Starts: the hotkey, then `word` once `window` is mapped.
    void start(xcb_window_t window, const QByteArray &word)
    {
        if (m_thread.joinable())
            m_thread.join();
        m_done = false;
        m_lagUs = -1;
        m_thread = std::thread([this, window, word] {
            press({kControl, kAlt, kSpace});
            const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(desktop::kLaunchMs);
            while (!mapped(window)) {
                if (std::chrono::steady_clock::now() > deadline) {
                    m_done = true;
                    return;
                }
            }
            const auto seen = std::chrono::steady_clock::now();
            for (const char letter : word)
                press({xcb_keysym_t(letter)});
            sync();
            m_lagUs = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - seen).count();
            m_done = true;
        });
    }
    bool done() const { return m_done; }
    // Microseconds from the map seen to the last key sent; -1 when the window
    // was never mapped.
    qint64 lagUs() const { return m_lagUs; }

private:
    bool mapped(xcb_window_t window) const
    {
        xcb_get_window_attributes_reply_t *reply =
            xcb_get_window_attributes_reply(m_c, xcb_get_window_attributes(m_c, window), nullptr);
        const bool viewable = reply && reply->map_state == XCB_MAP_STATE_VIEWABLE;
        free(reply);
        return viewable;
    }
    xcb_keycode_t code(xcb_keysym_t symbol) const
    {
        xcb_keycode_t *codes = xcb_key_symbols_get_keycode(m_symbols, symbol);
        const xcb_keycode_t code = codes ? codes[0] : 0;
        free(codes);
        return code;
    }
    // Presses the keys in turn and lets them go in the reverse order.
    void press(std::initializer_list<xcb_keysym_t> symbols) const
    {
        for (const xcb_keysym_t symbol : symbols)
            xcb_test_fake_input(m_c, XCB_KEY_PRESS, code(symbol), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        for (auto it = std::rbegin(symbols); it != std::rend(symbols); ++it)
            xcb_test_fake_input(m_c, XCB_KEY_RELEASE, code(*it), XCB_CURRENT_TIME, XCB_NONE, 0, 0, 0);
        xcb_flush(m_c);
    }
    void sync() const { free(xcb_get_input_focus_reply(m_c, xcb_get_input_focus(m_c), nullptr)); }

    xcb_connection_t *m_c = nullptr;
    xcb_key_symbols_t *m_symbols = nullptr;
    std::thread m_thread;
    std::atomic<bool> m_done{false};
    std::atomic<qint64> m_lagUs{-1};
};

// A word for each opening (letters only, each the search of its own).
QByteArray word(int opening)
{
    return QByteArray("zq") + char('a' + opening % 26) + char('a' + opening / 26 % 26);
}

} // namespace

// A key typed the moment the history window appears after the hotkey lands in
// its search field, at every opening: the first one after launch, later ones,
// and a new user's first after closing the welcome window.
class TestFirstKeyDesktop : public HistoryDesktopTest
{
    Q_OBJECT

    QQuickItem *searchField() const { return findItem(root(), QStringLiteral("searchField")); }
    QString searchText() const { return searchField() ? searchField()->property("text").toString() : QString(); }

    // Opens the window with the hotkey and types a word as it is mapped,
    // then closes it again: the word, else what the field held instead.
    QString openAndType(QuickTypist &typist, int opening)
    {
        const QByteArray typed = word(opening);
        typist.start(xcb_window_t(panel()->winId()), typed);
        if (!desktop::waitUntil([&] { return typist.done(); }, desktop::kLaunchMs) || typist.lagUs() < 0)
            return QStringLiteral("never shown");
        // On a busy machine the typed keys may reach the field seconds later.
        desktop::waitUntil([&] { return searchText() == QString::fromLatin1(typed); }, 30000);
        const QString found = searchText();
        pressHotkey();
        desktop::waitUntil([&] { return !panel()->isVisible() && !desktop::isViewable(panel()->winId()); });
        return found;
    }

    void storeHistory(int count)
    {
        ModelContext context(ModelContainerProvider::shared().container());
        const QDateTime start = QDateTime::currentDateTime().addDays(-30);
        for (int i = 0; i < count; ++i) {
            ClipboardItem::Values v;
            v.content = QByteArray("stored clip ") + QByteArray::number(i);
            v.preview = QString::fromUtf8(v.content);
            v.size = v.content.size();
            v.timestamp = start.addSecs(i * 60);
            context.insert(std::make_shared<ClipboardItem>(v));
        }
        context.save();
    }

    // Launched as at login: the program waits in the tray, the history
    // window hidden.
    void launchAtLogin()
    {
        testsupport::registerViewModules();
        UserDefaults::standard().set("hasCompletedOnboarding", true);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setStartedAtLogin(true);
        delegate->applicationDidFinishLaunching();
    }

    // The first row is on screen: its clip is `clipId` and the X server
    // shows text drawn where it stands, not a blank row.
    QString rowDrawn(const QString &clipId) const
    {
        QQuickItem *row = shown(QStringLiteral("row0"));
        if (!row)
            return QStringLiteral("no first row");
        if (row->property("clipId").toString() != clipId)
            return QStringLiteral("the first row lists %1").arg(row->property("clipId").toString());
        const QRect area = row->mapRectToScene(QRectF(0, 0, row->width(), row->height())).toRect();
        const QImage pixels = onScreen(panel()).copy(area);
        QSet<QRgb> colours;
        for (int y = 0; y < pixels.height(); ++y)
            for (int x = 0; x < pixels.width(); ++x)
                colours.insert(pixels.pixel(x, y));
        // Text is drawn with its edges blended: many shades.
        return colours.size() >= 8 ? QString() : QStringLiteral("the first row shows %1 colours").arg(colours.size());
    }

    // The word typed as the window appeared is in its search field, the
    // window shown with the keys; taken back, the list's first row is drawn.
    void keptTheWordAndDrawsTheFirstRow(int opening)
    {
        QTRY_COMPARE_WITH_TIMEOUT(searchText(), QString::fromLatin1(word(opening)), 30000);
        QVERIFY(panel()->isVisible() && panel()->isActive());
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}).exitCode == 0);
        QTRY_COMPARE_WITH_TIMEOUT(searchText(), QString(), desktop::kWaitMs);
        QTRY_VERIFY_WITH_TIMEOUT(!topClipId().isEmpty(), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rowDrawn(topClipId()), QString(), desktop::kWaitMs);
    }

private Q_SLOTS:
    void initTestCase() { storeHistory(fromEnvironment("QB_FIRST_KEY_CLIPS", kClips)); }

    void cleanup()
    {
        if (delegate)
            terminateWithDefaults();
    }

    // Each opening, the first one after launch among them: the window is
    // made, shown and reads its history while the keys come.
    void keysTypedAsTheWindowAppearsLandInTheSearchField()
    {
        launch();
        // The window the launch opens is closed again (not by the typist).
        QVERIFY(desktop::waitUntil([&] { return panel() && panel()->isVisible() && panel()->isActive(); },
                                   desktop::kLaunchMs));
        QVERIFY(pressHotkey());
        QVERIFY(desktop::waitUntil([&] { return !panel()->isVisible(); }));
        QuickTypist typist;
        QStringList lost;
        const int openings = fromEnvironment("QB_FIRST_KEY_OPENINGS", kOpenings);
        for (int opening = 0; opening < openings; ++opening) {
            const QString found = openAndType(typist, opening);
            if (found != QString::fromLatin1(word(opening)))
                lost.append(QStringLiteral("%1 → \"%2\"").arg(QString::fromLatin1(word(opening)), found));
        }
        qInfo("typed as the window appeared: %lld of %d kept", openings - lost.size(), openings);
        QVERIFY2(lost.isEmpty(), qPrintable(lost.join(u", ")));
    }

    // Launched by hand, the program draws its history window hidden, then
    // shows it: mapped and active, a word typed as it appears in its search
    // field, and its first row drawn.
    void keysTypedAsTheLaunchShowsTheWindowLandInItsSearchField()
    {
        launch();
        QVERIFY(desktop::waitUntil([&] { return panel() != nullptr; }, desktop::kLaunchMs));
        QuickTypist typist;
        typist.start(xcb_window_t(panel()->winId()), word(3));
        QVERIFY(desktop::waitUntil([&] { return typist.done(); }, desktop::kLaunchMs));
        QVERIFY(typist.lagUs() >= 0);
        keptTheWordAndDrawsTheFirstRow(3);
    }

    // The program is busy for seconds between the hotkey and the window (a
    // loaded machine, a large history): the keys typed once it shows are
    // still its own.
    void keysTypedAsALateWindowAppearsLandInTheSearchField()
    {
        launch();
        QVERIFY(desktop::waitUntil([&] { return panel() && panel()->isVisible() && panel()->isActive(); },
                                   desktop::kLaunchMs));
        QVERIFY(pressHotkey());
        QVERIFY(desktop::waitUntil([&] { return !panel()->isVisible(); }));
        // Runs after the program took the hotkey, before it shows the window.
        const QMetaObject::Connection busy = connect(&HotkeyService::shared(), &HotkeyService::activated, this,
                                                     [] { std::this_thread::sleep_for(std::chrono::seconds(4)); });
        QuickTypist typist;
        const QString found = openAndType(typist, 0);
        disconnect(busy);
        QCOMPARE(found, QString::fromLatin1(word(0)));
    }

    // The program is busy when the hotkey comes (at a login start over a
    // large history, say): its main thread does not turn until the user has
    // pressed the hotkey and typed. What was typed is in the search field.
    void keysTypedWhileTheProgramIsBusyAtTheHotkeyLandInTheSearchField()
    {
        launch();
        QVERIFY(desktop::waitUntil([&] { return panel() && panel()->isVisible() && panel()->isActive(); },
                                   desktop::kLaunchMs));
        QVERIFY(pressHotkey());
        QVERIFY(desktop::waitUntil([&] { return !panel()->isVisible() && !desktop::isViewable(panel()->winId()); }));
        const QByteArray typed = word(2);
        std::atomic<bool> done{false};
        int typing = -1;
        std::thread user([&] {
            // As a user types: the hotkey, then the word.
            const QByteArray keys = "xdotool key ctrl+alt+space && xdotool type --delay 0 " + typed;
            typing = std::system(keys.constData());
            done = true;
        });
        while (!done)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        user.join();
        QCOMPARE(typing, 0);
        QTRY_COMPARE_WITH_TIMEOUT(searchText(), QString::fromLatin1(typed), 30000);
        QVERIFY(panel()->isVisible() && panel()->isActive());
    }

    // Started at login, the program lists and draws the hidden window once it
    // is idle; the window shows nothing meanwhile. A copy made after that is
    // listed first when the hotkey opens the window, drawn with its rows, and
    // the word typed as it appears is in its search field.
    void aWindowDrawnAheadOpensWithItsRowsAndTheKeys()
    {
        launchAtLogin();
        QVERIFY(desktop::waitUntil([&] { return delegate->modalWindowDrawnAhead(); }, desktop::kLaunchMs));
        QVERIFY(panel() && !panel()->isVisible() && !desktop::isViewable(panel()->winId()));
        QVERIFY(!panel()->isActive());
        MainWindowViewModel *history = window()->history();
        const int before = history->allCount();
        QVERIFY(desktop::xclipSet("copied while the program waits in the tray"));
        QTRY_COMPARE_WITH_TIMEOUT(history->allCount(), before + 1, desktop::kWaitMs);
        QVERIFY(!panel()->isVisible());

        QuickTypist typist;
        typist.start(xcb_window_t(panel()->winId()), word(0));
        QVERIFY(desktop::waitUntil([&] { return typist.done(); }, desktop::kLaunchMs));
        QVERIFY(typist.lagUs() >= 0);
        QTRY_COMPARE_WITH_TIMEOUT(searchText(), QString::fromLatin1(word(0)), 30000);
        // The word found nothing: the search is taken back with the keys,
        // and the list shows the newest clip first, selected.
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "ctrl+a", "BackSpace"}).exitCode == 0);
        QTRY_COMPARE_WITH_TIMEOUT(searchText(), QString(), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(window()->visibleClips().isEmpty() ? QString() : window()->visibleClips().first()->preview(),
                                  QStringLiteral("copied while the program waits in the tray"), 10000);
        QTRY_COMPARE_WITH_TIMEOUT(history->selectedItemId(), topClipId(), desktop::kWaitMs);
        QTRY_COMPARE_WITH_TIMEOUT(rowDrawn(topClipId()), QString(), desktop::kWaitMs);
    }

    // The hotkey pressed while the hidden window is being made ready: the
    // window opens at once, lists its rows, and keeps the word typed.
    void theHotkeyDuringTheWarmUpOpensTheWindow()
    {
        launchAtLogin();
        // Watched from the moment the window is made, with its host: its view
        // may be made later, and the preparation follows it within turns.
        ViewHost *host = nullptr;
        QVERIFY(desktop::waitUntil(
            [&] { return panel() && (host = panel()->findChild<ViewHost *>(QString(), Qt::FindDirectChildrenOnly)); },
            desktop::kLaunchMs));
        QuickTypist typist;
        bool asked = false;
        // The keys come as the hidden window is asked to list its rows.
        const QMetaObject::Connection keys = connect(host, &ViewHost::openingPreparationRequested, this, [&] {
            if (!std::exchange(asked, true))
                typist.start(xcb_window_t(panel()->winId()), word(1));
        });
        const bool typed = desktop::waitUntil([&] { return asked && typist.done(); }, desktop::kLaunchMs);
        disconnect(keys);
        QVERIFY(typed);
        QVERIFY(typist.lagUs() >= 0);
        keptTheWordAndDrawsTheFirstRow(1);
    }

    // A new user closes the welcome window and presses the hotkey: what is
    // typed as the history window appears is in its search field.
    void aNewUsersFirstOpeningKeepsTheKeys()
    {
        testsupport::registerViewModules();
        UserDefaults::standard().set("hasCompletedOnboarding", false);
        delegate = std::make_unique<AppDelegate>();
        delegate->setView(AppDelegate::View::History, HistoryWindow::viewSpec());
        delegate->setView(AppDelegate::View::Welcome, OnboardingWindow::viewSpec());
        delegate->applicationDidFinishLaunching();
        QVERIFY(desktop::waitUntil([&] { return delegate->welcomeWindow() && delegate->welcomeWindow()->isActive(); },
                                   desktop::kLaunchMs));
        // Closed as users close windows: by the window manager's close key.
        QVERIFY(desktop::xdotool({"key", "--clearmodifiers", "alt+F4"}).exitCode == 0);
        QVERIFY(desktop::waitUntil([&] { return !delegate->welcomeWindow() || !delegate->welcomeWindow()->isVisible(); }));
        QVERIFY(panel());
        QuickTypist typist;
        QCOMPARE(openAndType(typist, 0), QString::fromLatin1(word(0)));
    }
};

QB_DESKTOP_TEST(TestFirstKeyDesktop)
#include "tst_first_key_desktop.moc"
