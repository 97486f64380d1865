#include "Desktop.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QTimer>
#include <QWindow>

#include <functional>

#ifndef QB_FIXTURE_APP
#define QB_FIXTURE_APP "qb_fixture"
#endif

desktop::Result desktop::run(const QString &program, const QStringList &args, int timeoutMs,
                             const QByteArray &input, Serving serving)
{
    Result r;
    QProcess p;
    p.start(program, args);
    if (!p.waitForStarted(timeoutMs))
        return r;
    if (!input.isEmpty())
        p.write(input);
    p.closeWriteChannel();
    // Keep serving this process's own events meanwhile: the program may be
    // the clipboard owner the other client is asking.
    const auto ended = [&] { return p.state() == QProcess::NotRunning; };
    if (!(serving == Serving::AtOnce ? waitServing(ended, timeoutMs) : waitUntil(ended, timeoutMs))) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    r.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

desktop::Result desktop::searchWindows(const QStringList &args)
{
    // xdotool walks the window tree and gives up when a window goes away
    // under it (BadWindow): another client's window closing is no answer.
    Result found;
    waitUntil([&] {
        found = xdotool(QStringList{QStringLiteral("search")} + args);
        return !found.err.contains("BadWindow");
    });
    return found;
}

// xdotool is starved on a busy machine too, and this process may be held
// meanwhile (a key it sent shows a window here): a bound as for a launch.
desktop::Result desktop::xdotool(const QStringList &args) { return run(QStringLiteral("xdotool"), args, kLaunchMs); }

bool desktop::xclipSet(const QByteArray &bytes, const QString &mimeType)
{
    // xclip forks into the background to serve the selection; its foreground
    // process ends once the selection is owned.
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    p.setStandardErrorFile(QProcess::nullDevice());
    p.start(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                      QStringLiteral("-t"), mimeType, QStringLiteral("-i")});
    if (!p.waitForStarted(5000))
        return false;
    p.write(bytes);
    p.closeWriteChannel();
    if (!p.waitForFinished(10000) || p.exitCode() != 0)
        return false;
    // xclip takes the selection only after it has gone to the background:
    // wait until it answers (small contents only, a large read-back would
    // keep it busy for the reader under test).
    if (bytes.size() > 64 * 1024)
        return true;
    // Both xclips are starved on a busy machine (5 s was seen to run out at
    // load 30): a bound as for a launch, never a wait of its own.
    return waitUntil([&] { return xclipGet(mimeType) == bytes; }, kLaunchMs);
}

QByteArray desktop::xclipGet(const QString &mimeType)
{
    return run(QStringLiteral("xclip"), {QStringLiteral("-selection"), QStringLiteral("clipboard"),
                                          QStringLiteral("-t"), mimeType, QStringLiteral("-o")})
        .out;
}

bool desktop::waitUntil(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
    }
    return true;
}

bool desktop::waitWhileMoving(const std::function<qint64()> &value, qint64 target, int stallMs)
{
    qint64 last = value();
    QDeadlineTimer stalled(stallMs);
    while (last != target) {
        if (stalled.hasExpired())
            return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(10);
        const qint64 now = value();
        if (now != last) {
            last = now;
            stalled.setRemainingTime(stallMs);
        }
    }
    return true;
}

bool desktop::waitServing(const std::function<bool()> &pred, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    QEventLoop loop;
    QTimer tick;
    tick.setSingleShot(true);
    QObject::connect(&tick, &QTimer::timeout, &loop, &QEventLoop::quit);
    while (!pred()) {
        if (deadline.hasExpired())
            return false;
        tick.start(10);
        loop.exec();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return true;
}

desktop::Fixture::Fixture(const Options &options) : m_title(options.title)
{
    static int serial = 0;
    m_dir = QDir::tempPath() + QStringLiteral("/qb-fixture-%1-%2").arg(QCoreApplication::applicationPid()).arg(++serial);
    QDir().mkpath(m_dir);
    m_report = m_dir + QStringLiteral("/report.txt");
    QStringList args;
    if (!options.title.isEmpty())
        args << QStringLiteral("--title") << options.title << QStringLiteral("--report") << m_report;
    if (!options.wmClass.isEmpty())
        args << QStringLiteral("--class") << options.wmClass;
    int i = 0;
    for (const auto &[mime, bytes] : options.clipboard) {
        const QString file = m_dir + QStringLiteral("/clip%1").arg(i++);
        QFile f(file);
        if (f.open(QIODevice::WriteOnly))
            f.write(bytes);
        args << QStringLiteral("--own") << mime + u'=' + file;
    }
    m_process = std::make_unique<QProcess>();
    m_process->setProcessChannelMode(QProcess::SeparateChannels);
    m_process->start(QStringLiteral(QB_FIXTURE_APP), args);
    if (!m_process->waitForStarted(5000))
        return;
    m_started = waitUntil([this] { return m_process->canReadLine() || m_process->state() != QProcess::Running; },
                          kLaunchMs)
                && m_process->readLine().trimmed() == "READY";
}

desktop::Fixture::~Fixture()
{
    if (m_process && m_process->state() != QProcess::NotRunning) {
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(3000);
        }
    }
    QDir(m_dir).removeRecursively();
}

QString desktop::Fixture::text() const
{
    QFile f(m_report);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

bool desktop::Fixture::waitForText(const QString &expected, int timeoutMs) const
{
    return waitUntil([&] { return text() == expected; }, timeoutMs);
}

bool desktop::Fixture::activate() const
{
    if (m_title.isEmpty())
        return false;
    const Result found = searchWindows({QStringLiteral("--sync"), QStringLiteral("--name"),
                                        QStringLiteral("^") + m_title + QStringLiteral("$")});
    const quint64 window = found.out.split('\n').value(0).trimmed().toULongLong();
    if (found.exitCode != 0 || !window)
        return false;
    // The window manager activates only a window it manages: the window
    // exists before it is mapped and managed.
    if (!waitUntil([&] { return stackingOrder().contains(window); }))
        return false;
    return xdotool({QStringLiteral("windowactivate"), QStringLiteral("--sync"), QString::number(window)}).exitCode == 0;
}

qint64 desktop::Fixture::pid() const { return m_process ? m_process->processId() : 0; }

namespace {

// The window ids in xprop's output for a property of type WINDOW.
QList<quint64> windowIds(const QByteArray &xpropOut)
{
    QList<quint64> ids;
    const qsizetype hash = xpropOut.indexOf('#');
    if (hash < 0)
        return ids;
    for (const QByteArray &part : xpropOut.mid(hash + 1).split(',')) {
        bool ok = false;
        const quint64 id = part.trimmed().toULongLong(&ok, 16);
        if (ok)
            ids.append(id);
    }
    return ids;
}

QString hex(quint64 window) { return QStringLiteral("0x%1").arg(window, 0, 16); }

} // namespace

quint64 desktop::activeWindow()
{
    const QList<quint64> ids = windowIds(run(QStringLiteral("xprop"), {"-root", "_NET_ACTIVE_WINDOW"}).out);
    return ids.isEmpty() ? 0 : ids.first();
}

QList<quint64> desktop::stackingOrder()
{
    return windowIds(run(QStringLiteral("xprop"), {"-root", "_NET_CLIENT_LIST_STACKING"}).out);
}

bool desktop::isViewable(quint64 window)
{
    return run(QStringLiteral("xwininfo"), {"-id", hex(window)}).out.contains("Map State: IsViewable");
}

QString desktop::inFrontOf(quint64 window, quint64 below)
{
    if (!isViewable(window))
        return hex(window) + QStringLiteral(" is not shown");
    if (const quint64 active = activeWindow(); active != window)
        return QStringLiteral("the focus is on %1, not on %2").arg(hex(active), hex(window));
    if (below == 0)
        return {};
    const QList<quint64> order = stackingOrder();
    const qsizetype at = order.indexOf(window), other = order.indexOf(below);
    if (at < 0 || other < 0 || at < other)
        return QStringLiteral("%1 is not stacked above %2 (bottom to top: %3)")
            .arg(hex(window), hex(below), [&] {
                QStringList all;
                for (quint64 id : order)
                    all << hex(id);
                return all.join(u' ');
            }());
    return {};
}

quint64 desktop::transientFor(quint64 window)
{
    const QList<quint64> ids = windowIds(run(QStringLiteral("xprop"), {"-id", hex(window), "WM_TRANSIENT_FOR"}).out);
    return ids.isEmpty() ? 0 : ids.first();
}

QRect desktop::placeOf(quint64 window)
{
    static const QRegularExpression position(QStringLiteral("Position: (-?\\d+),(-?\\d+)"));
    static const QRegularExpression size(QStringLiteral("Geometry: (\\d+)x(\\d+)"));
    const QString out = QString::fromLatin1(xdotool({"getwindowgeometry", QString::number(window)}).out);
    const QRegularExpressionMatch p = position.match(out), s = size.match(out);
    if (!p.hasMatch() || !s.hasMatch())
        return {};
    return {p.captured(1).toInt(), p.captured(2).toInt(), s.captured(1).toInt(), s.captured(2).toInt()};
}

bool desktop::waitUntilPlaced(QWindow *window, int timeoutMs)
{
    return window && waitUntil([&] { return placeOf(window->winId()) == window->geometry(); }, timeoutMs);
}

QList<QPair<quint64, QRect>> desktop::shownWindowsOf(qint64 pid)
{
    QList<QPair<quint64, QRect>> windows;
    const Result found = searchWindows({"--all", "--onlyvisible", "--pid", QString::number(pid), "--name", ".*"});
    for (const QByteArray &id : found.out.split('\n')) {
        if (id.trimmed().isEmpty())
            continue;
        const quint64 window = id.trimmed().toULongLong();
        if (const QRect place = placeOf(window); place.isValid())
            windows.append({window, place});
    }
    return windows;
}

QFileDialog *desktop::filepanel::shown()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        if (auto *dialog = qobject_cast<QFileDialog *>(widget); dialog && dialog->isVisible())
            return dialog;
    return nullptr;
}

QString desktop::filepanel::comesOver(QWindow *parent, QFileDialog **panel)
{
    QFileDialog *dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shown()) && dialog->windowHandle(); }))
        return QStringLiteral("no file panel is shown");
    if (panel)
        *panel = dialog;
    const quint64 window = dialog->windowHandle()->winId();
    const quint64 owner = parent->winId();
    if (const quint64 transient = transientFor(window); transient != owner)
        return QStringLiteral("the panel is transient for %1, not for %2").arg(hex(transient), hex(owner));
    return comesInFrontOf(window, owner);
}

bool desktop::filepanel::answer(const QString &path)
{
    QFileDialog *dialog = nullptr;
    if (!waitUntil([&] { return (dialog = shown()) && dialog->isActiveWindow(); }))
        return false;
    xdotool({"key", "ctrl+a"});
    xdotool({"type", "--delay", "5", path});
    // The keys go back to the window it was over: what is typed next reaches it.
    const QPointer<QWindow> over = dialog->windowHandle() ? dialog->windowHandle()->transientParent() : nullptr;
    xdotool({"key", "Return"});
    return waitUntil([&] {
        return !shown()
            && (!over || (QGuiApplication::focusWindow() == over && activeWindow() == quint64(over->winId())));
    });
}

QString desktop::comesInFrontOf(quint64 window, quint64 below, int holdMs, int timeoutMs)
{
    QString problem;
    if (!waitUntil([&] { return (problem = inFrontOf(window, below)).isEmpty(); }, timeoutMs))
        return problem;
    QDeadlineTimer hold(holdMs);
    while (problem.isEmpty() && !hold.hasExpired()) {
        waitUntil([] { return false; }, 100);
        problem = inFrontOf(window, below);
    }
    return problem;
}

void desktop::Fixture::send(const QByteArray &command) const
{
    if (m_process) {
        m_process->write(command + '\n');
        m_process->waitForBytesWritten(1000);
    }
}

bool desktop::Fixture::waitForExit(int timeoutMs) const
{
    return m_process && waitUntil([this] { return m_process->state() == QProcess::NotRunning; }, timeoutMs);
}
