#include "AppInstance.h"

#include "Diagnostics.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

#include <vector>

namespace {

// A launch asks "reopen DISPLAY"; the instance answers "ok" when it comes
// forward, "elsewhere DISPLAY" when it runs on another display.
const QByteArray kReopen = "reopen";
const QByteArray kAnswer = "ok";
const QByteArray kElsewhere = "elsewhere";
constexpr int kRequestTimeoutMs = 2000;
constexpr qsizetype kLongestLine = 512;
// The longest path a local socket can have (sun_path less its last zero).
constexpr qsizetype kLongestSocketPath = 107;

// The words of one line: the first, and the rest.
std::pair<QByteArray, QString> splitLine(const QByteArray &line)
{
    const QByteArray trimmed = line.trimmed();
    const qsizetype space = trimmed.indexOf(' ');
    if (space < 0)
        return {trimmed, QString()};
    return {trimmed.left(space), QString::fromUtf8(trimmed.mid(space + 1)).trimmed()};
}

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    return descriptor >= 0
        && ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) == 0
        && credentials.uid == ::geteuid();
}

} // namespace

struct AppInstance::Private {
    QStringList paths;
    std::vector<std::unique_ptr<QLocalServer>> servers;
    QString display;
    QString otherDisplay;

    void answer(AppInstance *instance, QLocalSocket *socket);
    // One try at one socket: true when an instance answered.
    bool handOver(const QString &path, const QDeadlineTimer &deadline);
};

void AppInstance::Private::answer(AppInstance *instance, QLocalSocket *socket)
{
    if (!socket->canReadLine()) {
        if (socket->bytesAvailable() > kLongestLine)
            socket->abort();
        return;
    }
    const auto [word, asked] = splitLine(socket->readLine(kLongestLine + 1));
    if (word != kReopen) {
        socket->abort();
        return;
    }
    // Where either side names no display, the launch is taken to be on this one.
    const bool here = asked.isEmpty() || display.isEmpty() || sameDisplay(asked, display);
    socket->write(here ? QByteArray(kAnswer + '\n') : QByteArray(kElsewhere + ' ' + display.toUtf8() + '\n'));
    socket->flush();
    socket->disconnectFromServer();
    if (here)
        Q_EMIT instance->reopenRequested();
}

bool AppInstance::Private::handOver(const QString &path, const QDeadlineTimer &deadline)
{
    QLocalSocket socket;
    socket.connectToServer(path);
    if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;  // nobody listens here
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Diagnostics::printError(QStringLiteral("⚠️ Not handing over to %1: it belongs to another user").arg(path));
        return false;
    }
    socket.write(kReopen + ' ' + display.toUtf8() + '\n');
    socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    if (!socket.canReadLine())
        return false;
    const auto [word, where] = splitLine(socket.readLine(kLongestLine + 1));
    if (word == kAnswer) {
        otherDisplay.clear();
        return true;
    }
    if (word == kElsewhere && !where.isEmpty()) {
        otherDisplay = where;
        return true;
    }
    return false;
}

AppInstance::AppInstance(const QString &key, QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    d->display = thisDisplay();
    const QString folder = QDir::cleanPath(key);
    // The runtime folder is the user's own (0700), when the session names
    // one; the data folder (0700) holds the lock and is found without it.
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QDir::isAbsolutePath(runtime)) {
        const QByteArray id = QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
        d->paths.append(QDir::cleanPath(runtime) + QStringLiteral("/quillbox-") + QString::fromLatin1(id)
                        + QStringLiteral(".socket"));
    }
    const QString beside = folder + QStringLiteral("/Quillbox.socket");
    if (QFile::encodeName(beside).size() <= kLongestSocketPath)
        d->paths.append(beside);
}

AppInstance::~AppInstance() = default;

QStringList AppInstance::socketPaths() const { return d->paths; }

QString AppInstance::otherDisplay() const { return d->otherDisplay; }

QString AppInstance::thisDisplay()
{
    // The X display Qt opened (it reads DISPLAY).
    return qEnvironmentVariable("DISPLAY");
}

bool AppInstance::sameDisplay(const QString &a, const QString &b)
{
    // HOST:NUMBER.SCREEN; no host and "unix" both mean this machine's local
    // socket, and the screen does not change the display.
    auto normal = [](const QString &name) -> QString {
        const qsizetype colon = name.lastIndexOf(u':');
        if (colon < 0)
            return name;
        QString host = name.left(colon);
        if (host == u"unix")
            host.clear();
        QString number = name.mid(colon + 1);
        const qsizetype dot = number.indexOf(u'.');
        if (dot >= 0)
            number.truncate(dot);
        return host + u':' + number;
    };
    return normal(a) == normal(b);
}

bool AppInstance::handOver(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (const QString &path : d->paths)
        if (d->handOver(path, deadline))
            return true;
    return false;  // nobody listens: no instance runs
}

bool AppInstance::handOverOnceListening(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        if (handOver(int(qMax<qint64>(1, deadline.remainingTime()))))
            return true;
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
}

bool AppInstance::listen()
{
    if (!d->servers.empty())
        return true;
    for (const QString &path : d->paths) {
        auto server = std::make_unique<QLocalServer>();
        QLocalServer::removeServer(path);
        server->setSocketOptions(QLocalServer::UserAccessOption);
        if (!server->listen(path)) {
            Diagnostics::printError(QStringLiteral("⚠️ Later launches cannot reach this one at %1: %2")
                                        .arg(path, server->errorString()));
            continue;
        }
        QLocalServer *raw = server.get();
        connect(raw, &QLocalServer::newConnection, this, [this, raw] {
            while (QLocalSocket *socket = raw->nextPendingConnection()) {
                connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
                if (!peerIsThisUser(socket->socketDescriptor())) {
                    socket->abort();
                    continue;
                }
                // A caller that never says anything is let go.
                QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { d->answer(this, socket); });
            }
        });
        d->servers.push_back(std::move(server));
    }
    return !d->servers.empty();
}
