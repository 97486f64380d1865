#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "UserDefaults.h"

#include <QGuiApplication>
#include <QPixmap>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QScreen>
#include <QStandardPaths>

#include <csignal>

namespace {

// The shown windows of a process with this size (a height of 0: any).
QList<quint64> shownWindows(qint64 pid, const QSize &size)
{
    QList<quint64> windows;
    for (const auto &[window, rect] : desktop::shownWindowsOf(pid))
        if (rect.width() == size.width() && (!size.height() || rect.height() == size.height()))
            windows.append(window);
    return windows;
}

// The pixels of the screen in `rect` that are within `tolerance` of `color`.
int pixelsNear(const QRect &rect, const QColor &color, int tolerance = 48)
{
    const QImage shot = QGuiApplication::primaryScreen()->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height()).toImage();
    int n = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            n += qAbs(c.red() - color.red()) <= tolerance && qAbs(c.green() - color.green()) <= tolerance
                 && qAbs(c.blue() - color.blue()) <= tolerance;
        }
    return n;
}

// Where the program's shown windows are.
QList<QRect> shownWindowRects(qint64 pid)
{
    QList<QRect> rects;
    for (const auto &[window, rect] : desktop::shownWindowsOf(pid))
        rects.append(rect);
    return rects;
}

// The pointer goes there, then clicks, as a hand does.
bool click(const QPoint &at, int button)
{
    return desktop::xdotool({"mousemove", QString::number(at.x()), QString::number(at.y())}).exitCode == 0
        && desktop::xdotool({"click", QString::number(button)}).exitCode == 0;
}

} // namespace

// The tray icon in a real tray (trayer): drawn light on its dark panel; a
// right click opens the menu of the popover's gear (Open Quillbox,
// Settings…, Check for Updates…, Pause Recording, Quit Quillbox), whose
// entries are chosen by the pointer and by keys; a left click still opens
// the popover.
class TestTrayMenu : public QObject
{
    Q_OBJECT
    QProcess m_tray;
    std::unique_ptr<Quillbox> m_app;
    QRect m_icon;

    // The tray's panel, which holds the one icon.
    QRect panel() const
    {
        const QByteArray id = desktop::xdotool({"search", "--onlyvisible", "--name", "^panel$"}).out.trimmed().split('\n').value(0);
        const QByteArray out = desktop::xdotool({"getwindowgeometry", QString::fromLatin1(id)}).out;
        const QRegularExpression position(QStringLiteral("Position: (\\d+),(\\d+)")), size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
        const auto p = position.match(QString::fromLatin1(out)), s = size.match(QString::fromLatin1(out));
        if (!p.hasMatch() || !s.hasMatch())
            return {};
        return QRect(p.captured(1).toInt(), p.captured(2).toInt(), s.captured(1).toInt(), s.captured(2).toInt());
    }
    // The program's menu: a window that was not shown before, beside the icon.
    QRect shownMenu(const QList<QRect> &before) const
    {
        for (const QRect &r : shownWindowRects(m_app->pid()))
            if (!before.contains(r) && r != m_icon && r.height() > 60 && r.height() < 300
                && qAbs(r.top() - m_icon.bottom()) < 40)
                return r;
        return {};
    }
    // Right-clicks the icon; the menu shown, or an empty rectangle.
    QRect openMenu()
    {
        const QList<QRect> before = shownWindowRects(m_app->pid());
        if (!click(m_icon.center(), 3))
            return {};
        QRect menu;
        desktop::waitUntil([&] { return (menu = shownMenu(before)).isValid(); });
        return menu;
    }
    bool menuCloses(const QRect &menu) const
    {
        return desktop::waitUntil([&] { return !shownWindowRects(m_app->pid()).contains(menu); });
    }
    static bool paused()
    {
        UserDefaults::standard().sync();
        return UserDefaults::standard().boolValue(QStringLiteral("monitoringPaused"));
    }

private Q_SLOTS:
    void initTestCase()
    {
        if (QStandardPaths::findExecutable(QStringLiteral("trayer")).isEmpty())
            QSKIP("trayer is not installed");
        // A dark panel at the top right, as wide as its icons.
        m_tray.start(QStringLiteral("trayer"), {"--edge", "top", "--align", "right", "--widthtype", "request",
                                                "--height", "24", "--tint", "0x202020", "--transparent", "true",
                                                "--alpha", "0", "--SetDockType", "true"});
        QVERIFY(m_tray.waitForStarted(5000));
        QVERIFY(desktop::waitUntil([&] { return panel().isValid(); }));
        const int emptyWidth = panel().width();

        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().set(QStringLiteral("monitoringPaused"), false);
        UserDefaults::standard().sync();
        // Started as at login: no window in the way.
        m_app = std::make_unique<Quillbox>(QStringList{QStringLiteral("--autostart")});
        QVERIFY2(m_app->waitForLine(kReady), qPrintable(m_app->lines().join(u'\n')));
        QVERIFY2(desktop::waitUntil([&] { return panel().width() > emptyWidth; }), "the icon is not docked");
        m_icon = panel();
    }
    void cleanupTestCase()
    {
        m_app.reset();
        m_tray.kill();
        m_tray.waitForFinished(3000);
    }

    void theGlyphIsLightOnTheDarkPanel()
    {
        QVERIFY2(desktop::waitUntil([&] { return pixelsNear(m_icon, QColor(0xF2, 0xF2, 0xF2)) >= 12; }),
                 "no light glyph on the dark panel");
    }

    // Pause Recording, the fourth entry, by keys; chosen again it resumes.
    // Escape closes the menu and changes nothing.
    void pauseAndResumeRecordingByKeys()
    {
        for (const bool pausedAfter : {true, false}) {
            const QRect menu = openMenu();
            QVERIFY(menu.isValid());
            QCOMPARE(desktop::xdotool({"key", "Down", "Down", "Down", "Down", "Return"}).exitCode, 0);
            QVERIFY(menuCloses(menu));
            QVERIFY(desktop::waitUntil([&] { return paused() == pausedAfter; }));
        }
        const QRect menu = openMenu();
        QVERIFY(menu.isValid());
        QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
        QVERIFY(menuCloses(menu));
        QVERIFY(!paused());
    }

    // Closed by Escape, the menu opens again at the next right click, made
    // as soon as it has gone (within a double click's time of the last one).
    void theMenuOpensAgainAtOnce()
    {
        const QRect menu = openMenu();
        QVERIFY(menu.isValid());
        QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
        QVERIFY(menuCloses(menu));
        const QRect again = openMenu();
        QVERIFY2(again.isValid(), "a right click soon after the last one opened no menu");
        QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
        QVERIFY(menuCloses(again));
        QVERIFY(!paused());
    }

    // Open Quillbox, the first entry, by the pointer.
    void openQuillboxByThePointer()
    {
        const QRect menu = openMenu();
        QVERIFY(menu.isValid());
        QVERIFY(click(QPoint(menu.center().x(), menu.top() + 12), 1));
        QList<quint64> history;
        QVERIFY(desktop::waitUntil([&] { return !(history = shownWindows(m_app->pid(), {1280, 800})).isEmpty(); }));
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == history.first(); }));
        QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
        QVERIFY(desktop::waitUntil([&] { return shownWindows(m_app->pid(), {1280, 800}).isEmpty(); }));
    }

    // With the history window open (by its hotkey) the menu opens and stays
    // up until an entry is chosen.
    void theMenuOpensOverTheHistoryWindow()
    {
        QCOMPARE(desktop::xdotool({"key", "ctrl+alt+space"}).exitCode, 0);
        QVERIFY(desktop::waitUntil([&] { return !shownWindows(m_app->pid(), {1280, 800}).isEmpty(); }));
        for (const bool pausedAfter : {true, false}) {
            const QRect menu = openMenu();
            QVERIFY(menu.isValid());
            QCOMPARE(desktop::xdotool({"key", "Down", "Down", "Down", "Down", "Return"}).exitCode, 0);
            QVERIFY(menuCloses(menu));
            QVERIFY(desktop::waitUntil([&] { return paused() == pausedAfter; }));
        }
        QCOMPARE(desktop::xdotool({"key", "ctrl+alt+space"}).exitCode, 0);
        QVERIFY(desktop::waitUntil([&] { return shownWindows(m_app->pid(), {1280, 800}).isEmpty(); }));
    }

    void settingsByKeys()
    {
        const QRect menu = openMenu();
        QVERIFY(menu.isValid());
        QCOMPARE(desktop::xdotool({"key", "Down", "Down", "Return"}).exitCode, 0);
        QList<quint64> settings;
        QVERIFY(desktop::waitUntil([&] { return !(settings = shownWindows(m_app->pid(), {820, 740})).isEmpty(); }));
        QVERIFY(desktop::waitUntil([&] { return desktop::activeWindow() == settings.first(); }));
    }

    void aLeftClickStillOpensThePopover()
    {
        QVERIFY(click(m_icon.center(), 1));
        QVERIFY(desktop::waitUntil([&] { return !shownWindows(m_app->pid(), {380, 0}).isEmpty(); }));
        QCOMPARE(desktop::xdotool({"key", "Escape"}).exitCode, 0);
        QVERIFY(desktop::waitUntil([&] { return shownWindows(m_app->pid(), {380, 0}).isEmpty(); }));
    }

    // Quit Quillbox, the fifth entry.
    void quitQuillboxByKeys()
    {
        QVERIFY(openMenu().isValid());
        QCOMPARE(desktop::xdotool({"key", "Down", "Down", "Down", "Down", "Down", "Return"}).exitCode, 0);
        QCOMPARE(m_app->exitCode(), 0);
    }
};

// The glyph follows the tray it is in: dark on a light tray, in the colour
// a tray asks its icons for, and again when another tray takes over.
class TestTrayGlyphColour : public QObject
{
    Q_OBJECT

    struct Tray {
        QProcess process;
        QRect icon;
        explicit Tray(const QStringList &arguments)
        {
            process.start(QStringLiteral(QB_TRAY_HOST), arguments);
        }
        ~Tray()
        {
            process.kill();
            process.waitForFinished(3000);
        }
        bool ready() { return desktop::waitUntil([&] { return process.canReadLine(); }) && process.readLine().trimmed() == "READY"; }
        bool docked()
        {
            if (!desktop::waitUntil([&] { return process.canReadLine(); })) {
                qWarning() << "no icon docked; the tray:" << process.state() << process.readAllStandardError();
                return false;
            }
            const QList<QByteArray> line = process.readLine().trimmed().split(' ');
            icon = QRect(line.value(1).toInt() - 12, line.value(2).toInt() - 12, 24, 24);
            return line.value(0) == "DOCKED";
        }
    };

private Q_SLOTS:
    void followsTheTray_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::newRow("in turn") << false;
        // The new tray is there before the program has seen the old one go.
        QTest::newRow("while the program is busy") << true;
    }

    void followsTheTray()
    {
        QFETCH(bool, busy);
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
        auto light = std::make_unique<Tray>(QStringList{"--background", "EEEEEE"});
        QVERIFY(light->ready());
        Quillbox app(QStringList{QStringLiteral("--autostart")});
        QVERIFY2(app.waitForLine(kReady), qPrintable(app.lines().join(u'\n')));
        QVERIFY(light->docked());
        QVERIFY2(desktop::waitUntil([&] { return pixelsNear(light->icon, QColor(0x24, 0x24, 0x24)) >= 12; }),
                 "no dark glyph on the light tray");

        // Another tray, which asks for blue, takes over.
        const auto resume = qScopeGuard([&] { ::kill(pid_t(app.pid()), SIGCONT); });
        if (busy)
            ::kill(pid_t(app.pid()), SIGSTOP);
        light.reset();
        Tray blue({"--background", "EEEEEE", "--colors", "3060C0"});
        QVERIFY(blue.ready());
        ::kill(pid_t(app.pid()), SIGCONT);
        QVERIFY(blue.docked());
        QVERIFY2(desktop::waitUntil([&] { return pixelsNear(blue.icon, QColor(0x30, 0x60, 0xC0), 24) >= 12; }),
                 "the glyph is not in the colour the tray asks for");
        int exitCode = -1;
        QVERIFY(app.terminate(&exitCode));
    }
};

QB_DESKTOP_TEST(TestTrayMenu)
QB_DESKTOP_TEST(TestTrayGlyphColour)
#include "tst_tray_desktop.moc"
