#include "BrowserURLResolver.h"

#include "platform/BrowserAddressReader.h"
#include "platform/base/Text.h"
#include "platform/base/Workers.h"
#include "platform/Workspace.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMutex>
#include <QPair>
#include <QThread>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <stop_token>

namespace {

using BrowserURLResolver::Method;

// The browsers by their Linux identifiers: desktop-file ids (distribution
// packages, then Flatpak), then the WM_CLASS class they carry without one.
const QList<QPair<QString, Method>> &table()
{
    static const QList<QPair<QString, Method>> rows = [] {
        QList<QPair<QString, Method>> r;
        const QStringList scripted = {
            // Chrome (stable, beta, dev), Brave, Edge, Vivaldi, Chromium
            QStringLiteral("google-chrome"), QStringLiteral("google-chrome-beta"),
            QStringLiteral("google-chrome-unstable"), QStringLiteral("com.google.Chrome"),
            QStringLiteral("brave-browser"), QStringLiteral("com.brave.Browser"), QStringLiteral("microsoft-edge"),
            QStringLiteral("microsoft-edge-beta"), QStringLiteral("com.microsoft.Edge"),
            QStringLiteral("vivaldi-stable"), QStringLiteral("com.vivaldi.Vivaldi"), QStringLiteral("chromium"),
            QStringLiteral("chromium-browser"), QStringLiteral("org.chromium.Chromium"),
            QStringLiteral("Google-chrome"), QStringLiteral("Brave-browser"), QStringLiteral("Microsoft-edge"),
            QStringLiteral("Vivaldi-stable"), QStringLiteral("Chromium"), QStringLiteral("Chromium-browser")};
        const QStringList walked = {
            // Firefox (release, ESR, developer edition, nightly), Opera
            QStringLiteral("firefox"), QStringLiteral("firefox-esr"), QStringLiteral("org.mozilla.firefox"),
            QStringLiteral("firefox-developer-edition"), QStringLiteral("firefox-nightly"),
            QStringLiteral("org.mozilla.firefox_nightly"), QStringLiteral("opera"), QStringLiteral("com.opera.Opera"),
            QStringLiteral("Firefox"), QStringLiteral("Firefox-esr"), QStringLiteral("Opera")};
        for (const QString &id : scripted)
            r.append({id, Method::appleScript});
        for (const QString &id : walked)
            r.append({id, Method::accessibility});
        return r;
    }();
    return rows;
}

// The resolver's reads, one at a time on the Waited pool (a copy waits for
// its page), and what stops the reads it was given. The queue goes with the
// application, once its read under way has ended.
struct Reads {
    std::unique_ptr<Workers::Serial> queue;
    std::stop_source stop;
};
Reads &reads()
{
    static Reads r;
    return r;
}

Workers::Serial &queue()
{
    std::unique_ptr<Workers::Serial> &queue = reads().queue;
    if (!queue) {
        queue = std::make_unique<Workers::Serial>(Workers::Pool::Waited);
        if (QCoreApplication *app = QCoreApplication::instance())
            QObject::connect(app, &QObject::destroyed, [] { reads().queue.reset(); });
    }
    return *queue;
}

constexpr int kReaderTimeoutMs = 1000;

void onMainThread(std::function<void()> fn)
{
    QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(fn), Qt::QueuedConnection);
}

// The running applications, asked on the main thread where the workspace lives.
QList<RunningApp> runningApplications()
{
    QList<RunningApp> apps;
    if (QThread::currentThread() == QCoreApplication::instance()->thread())
        return Workspace::shared().runningApplications();
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&apps] { apps = Workspace::shared().runningApplications(); },
        Qt::BlockingQueuedConnection);
    return apps;
}

} // namespace

std::optional<Method> BrowserURLResolver::method(const QString &bundleID)
{
    for (const auto &[id, m] : table())
        if (id == bundleID)
            return m;
    return std::nullopt;
}

QStringList BrowserURLResolver::appleScriptBrowsers()
{
    QStringList out;
    for (const auto &[id, m] : table())
        if (m == Method::appleScript)
            out.append(id);
    return out;
}

void BrowserURLResolver::resolve(const QString &bundleID, std::optional<qint64> pid, double timeout,
                                 std::function<void(std::optional<QString>)> completion)
{
    const std::optional<Method> m = method(bundleID);
    if (!m) {
        onMainThread([completion] { completion(std::nullopt); });
        return;
    }

    // Whichever of the worker and the deadline delivers first wins.
    struct Delivery {
        QMutex mutex;
        bool delivered = false;
        std::function<void(std::optional<QString>)> completion;
    };
    auto delivery = std::make_shared<Delivery>();
    delivery->completion = std::move(completion);
    auto deliver = [delivery](std::optional<QString> value) {
        {
            QMutexLocker lock(&delivery->mutex);
            if (delivery->delivered)
                return;
            delivery->delivered = true;
        }
        onMainThread([delivery, value] { delivery->completion(value); });
    };
    QTimer::singleShot(qMax(0, int(timeout * 1000)), QCoreApplication::instance(), [deliver] { deliver(std::nullopt); });

    // A browser asked by identifier is found among the running applications
    // (one that is not running is never started); a walked one only in front.
    qint64 readPid = 0;
    if (*m == Method::appleScript) {
        for (const RunningApp &app : Workspace::shared().runningApplications())
            if (app.identifier == bundleID && app.pid > 0) {
                readPid = app.pid;
                break;
            }
    } else if (pid) {
        readPid = *pid;
    }
    // A read is made only while its answer is waited for: one that waited in
    // the queue behind a slow browser past its deadline is not made at all.
    BrowserAddressReader *reader = &BrowserAddressReader::shared();
    const QDeadlineTimer deadline(qMax(0, int(timeout * 1000)));
    queue().start([reader, bundleID, readPid, deliver, deadline, stop = reads().stop.get_token()] {
        std::optional<QString> address;
        const int left = int(qMin<qint64>(kReaderTimeoutMs, deadline.remainingTime()));
        if (readPid > 0 && left > 0 && !stop.stop_requested())
            address = reader->frontAddress(bundleID, readPid, left, stop);
        deliver(normalize(address));
    });
}

void BrowserURLResolver::endReads()
{
    Reads &r = reads();
    if (r.queue)
        r.queue->clear();
    r.stop.request_stop();
    r.stop = std::stop_source();
    if (r.queue)
        r.queue->waitForDone();
}

std::optional<QString> BrowserURLResolver::normalize(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    QString s = Text::trimmed(*text);
    if (s.isEmpty() || s.contains(u' '))
        return std::nullopt;
    if (!s.contains(u"://"))
        s.prepend(u"https://");
    const QUrl url(s, QUrl::StrictMode);
    if (!url.isValid())
        return std::nullopt;
    const QString scheme = url.scheme().toLower();
    if (scheme != u"http" && scheme != u"https")
        return std::nullopt;
    const QString host = url.host();
    if (!host.contains(u'.') && host != u"localhost")
        return std::nullopt;
    return s;
}

QStringList BrowserURLResolver::requestAccessForRunningBrowsers()
{
    const QList<RunningApp> running = runningApplications();
    QStringList names;
    for (const auto &row : table())
        for (const RunningApp &app : running)
            if (app.identifier == row.first) {
                names.append(app.name.isEmpty() ? row.first : app.name);
                break;
            }
    return names;
}
