#include "AppInstance.h"

#include "Diagnostics.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <vector>

namespace {

// A launch asks "reopen DISPLAY"; the instance answers "ok" when it comes
// forward, "elsewhere DISPLAY" when it runs on another display.
const QByteArray kReopen = "reopen";
const QByteArray kAnswer = "ok";
const QByteArray kElsewhere = "elsewhere";
constexpr int kRequestTimeoutMs = 2000;
// How often a launch looks again at an instance that is starting.
constexpr int kPollMs = 100;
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

bool isSocket(const QString &path)
{
    struct stat info {};
    return ::lstat(QFile::encodeName(path).constData(), &info) == 0 && S_ISSOCK(info.st_mode);
}

} // namespace

struct AppInstance::Private {
    QStringList paths;
    QString abstractName;
    std::vector<std::unique_ptr<QLocalServer>> servers;
    QString display;
    QString otherDisplay;

    struct Channel {
        QString name;
        bool abstract = false;
    };
    QList<Channel> channels() const
    {
        QList<Channel> all;
        for (const QString &path : paths)
            all.append({path, false});
        all.append({abstractName, true});
        return all;
    }

    void answer(AppInstance *instance, QLocalSocket *socket);
    // One try at one socket: true when an instance answered. While
    // `keepWaiting` says so, the answer is waited for beyond the deadline.
    bool handOver(const Channel &channel, QDeadlineTimer &deadline, const std::function<bool()> &keepWaiting,
                  int answerMs);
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

bool AppInstance::Private::handOver(const Channel &channel, QDeadlineTimer &deadline,
                                    const std::function<bool()> &keepWaiting, int answerMs)
{
    QLocalSocket socket;
    if (channel.abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(channel.name);
    if (!socket.waitForConnected(int(qMax<qint64>(1, deadline.remainingTime()))))
        return false;  // nobody listens here
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Diagnostics::printError(QStringLiteral("⚠️ Not handing over to %1: it belongs to another user").arg(channel.name));
        return false;
    }
    socket.write(kReopen + ' ' + display.toUtf8() + '\n');
    socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    // An instance that is still starting answers once its launch is done.
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
        if (keepWaiting && keepWaiting())
            deadline.setRemainingTime(answerMs);
        else if (deadline.hasExpired())
            break;
        socket.waitForReadyRead(int(qBound(qint64(1), deadline.remainingTime(), qint64(kPollMs))));
    }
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
    // Anyone may connect to an abstract socket: both sides check the user.
    d->abstractName = QStringLiteral("quillbox-%1-%2")
                          .arg(::geteuid())
                          .arg(QString::fromLatin1(
                              QCryptographicHash::hash(folder.toUtf8(), QCryptographicHash::Sha256).toHex().left(16)));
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
    QDeadlineTimer deadline(timeoutMs);
    for (const Private::Channel &channel : d->channels())
        if (d->handOver(channel, deadline, {}, timeoutMs))
            return true;
    return false;  // nobody listens: no instance runs
}

bool AppInstance::handOverWhileStarting(const std::function<bool()> &starting, int answerMs)
{
    QDeadlineTimer deadline(answerMs);
    for (;;) {
        for (const Private::Channel &channel : d->channels())
            if (d->handOver(channel, deadline, starting, answerMs))
                return true;
        if (starting())
            deadline.setRemainingTime(answerMs);
        else if (deadline.hasExpired())
            return false;
        QThread::msleep(kPollMs);
    }
}

bool AppInstance::listen()
{
    if (!d->servers.empty())
        return true;
    for (const Private::Channel &channel : d->channels()) {
        const QString &path = channel.name;
        auto server = std::make_unique<QLocalServer>();
        if (channel.abstract) {
            server->setSocketOptions(QLocalServer::AbstractNamespaceOption);
        } else {
            // A socket left by a run that crashed is replaced; anything else
            // in its place is the user's, and stays.
            if (QFileInfo(path).exists() && !QFileInfo(path).isSymLink() && !isSocket(path)) {
                Diagnostics::printError(QStringLiteral("⚠️ Later launches cannot reach this one at %1: something else "
                                                       "is in the way there (move it elsewhere to use that path)")
                                            .arg(path));
                continue;
            }
            QLocalServer::removeServer(path);
            server->setSocketOptions(QLocalServer::UserAccessOption);
        }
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
