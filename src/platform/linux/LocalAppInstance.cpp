#include "AppInstance.h"

#include "Diagnostics.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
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
// After this long without an answer, a launch says that it waits.
constexpr int kBusyNoteMs = 3000;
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

// The process at the other end of a local socket; nullopt when unknown.
std::optional<struct ucred> peerOf(qintptr descriptor)
{
    struct ucred credentials {};
    socklen_t length = sizeof credentials;
    if (descriptor < 0 || ::getsockopt(int(descriptor), SOL_SOCKET, SO_PEERCRED, &credentials, &length) != 0)
        return std::nullopt;
    return credentials;
}

// Whether the process at the other end of a local socket runs as this user.
bool peerIsThisUser(qintptr descriptor)
{
    const std::optional<struct ucred> peer = peerOf(descriptor);
    return peer && peer->uid == ::geteuid();
}

// An abstract name as /proc/net/unix and ss show it.
QString shown(const QString &name, bool abstract) { return abstract ? u'@' + name : name; }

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
    std::optional<TakenName> taken;
    bool toldOfWait = false;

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

    enum class Reached {
        NoOne,      // nobody listens there
        OtherUser,  // another user's process holds the name
        Connected,  // a process of this user's listens (nothing asked yet)
        Answered,   // the instance answered
        NoAnswer,   // it was asked, and hung up without an answer (it ended)
    };

    void answer(AppInstance *instance, QLocalSocket *socket);
    // Connects `socket` to a channel by `connectBy`: NoOne, OtherUser or Connected.
    Reached connect(QLocalSocket &socket, const Channel &channel, const QDeadlineTimer &connectBy);
    // One try at one socket: connects by `connectBy`, asks once and waits for
    // the answer for as long as the instance keeps the connection (as long as
    // it lives: busy or still starting, it answers when it gets to it).
    Reached handOver(const Channel &channel, const QDeadlineTimer &connectBy);
    // Says at once, and once, that another user holds a name of this user's.
    void noteTaken(const Channel &channel, uint uid);
};

void AppInstance::Private::noteTaken(const Channel &channel, uint uid)
{
    const bool known = taken && taken->name == shown(channel.name, channel.abstract);
    taken = TakenName{shown(channel.name, channel.abstract), uid};
    if (!known)
        Diagnostics::printError(QStringLiteral("⚠️ Another user (uid %1) holds the socket name %2, Quillbox's own: "
                                               "Quillbox cannot be reached through it")
                                    .arg(uid)
                                    .arg(taken->name));
}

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

AppInstance::Private::Reached AppInstance::Private::connect(QLocalSocket &socket, const Channel &channel,
                                                           const QDeadlineTimer &connectBy)
{
    if (channel.abstract)
        socket.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    socket.connectToServer(channel.name);
    if (!socket.waitForConnected(int(qMax<qint64>(1, connectBy.remainingTime()))))
        return Reached::NoOne;
    const std::optional<struct ucred> peer = peerOf(socket.socketDescriptor());
    if (!peer || peer->uid != ::geteuid()) {
        noteTaken(channel, peer ? uint(peer->uid) : uint(-1));
        return Reached::OtherUser;
    }
    return Reached::Connected;
}

AppInstance::Private::Reached AppInstance::Private::handOver(const Channel &channel, const QDeadlineTimer &connectBy)
{
    QLocalSocket socket;
    if (const Reached reached = connect(socket, channel, connectBy); reached != Reached::Connected)
        return reached;
    const std::optional<struct ucred> peer = peerOf(socket.socketDescriptor());
    // One request, then its answer: an instance that is busy (a loaded
    // machine) or still starting answers once it gets to it, and one that
    // ends hangs up.
    socket.write(kReopen + ' ' + display.toUtf8() + '\n');
    socket.flush();
    QElapsedTimer waited;
    waited.start();
    while (!socket.canReadLine() && socket.state() == QLocalSocket::ConnectedState) {
        socket.waitForReadyRead(kPollMs);
        if (!toldOfWait && waited.hasExpired(kBusyNoteMs)) {
            toldOfWait = true;
            Diagnostics::print(QStringLiteral("ℹ️ Quillbox (process %1) is busy: waiting for its answer").arg(peer->pid));
        }
    }
    if (!socket.canReadLine())
        return Reached::NoAnswer;
    const auto [word, where] = splitLine(socket.readLine(kLongestLine + 1));
    if (word == kAnswer) {
        otherDisplay.clear();
        return Reached::Answered;
    }
    if (word == kElsewhere && !where.isEmpty()) {
        otherDisplay = where;
        return Reached::Answered;
    }
    return Reached::NoAnswer;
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

QString AppInstance::abstractName() const { return d->abstractName; }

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

std::optional<AppInstance::TakenName> AppInstance::takenName() const { return d->taken; }

bool AppInstance::handOver(int timeoutMs)
{
    const QDeadlineTimer connectBy(timeoutMs);
    for (const Private::Channel &channel : d->channels()) {
        switch (d->handOver(channel, connectBy)) {
        case Private::Reached::Answered:
            return true;
        case Private::Reached::NoAnswer:
            return false;  // asked once: the instance ended meanwhile
        case Private::Reached::NoOne:
        case Private::Reached::OtherUser:
        case Private::Reached::Connected:
            break;
        }
    }
    return false;  // nobody listens: no instance runs
}

bool AppInstance::handOverWhileStarting(const std::function<bool()> &starting, int answerMs)
{
    QDeadlineTimer deadline(answerMs);
    for (;;) {
        bool taken = false;
        for (const Private::Channel &channel : d->channels()) {
            switch (d->handOver(channel, deadline)) {
            case Private::Reached::Answered:
                return true;
            case Private::Reached::NoAnswer:
                return false;
            case Private::Reached::OtherUser:
                taken = true;
                break;
            case Private::Reached::NoOne:
            case Private::Reached::Connected:
                break;
            }
        }
        // Once started, the instance listens where it can: where another
        // user holds the name, it cannot be reached, and waiting is no use.
        if (starting())
            deadline.setRemainingTime(answerMs);
        else if (taken || deadline.hasExpired())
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
            // A name anyone may take: one that another user holds is said as such.
            QLocalSocket holder;
            if (channel.abstract
                && d->connect(holder, channel, QDeadlineTimer(kRequestTimeoutMs)) == Private::Reached::OtherUser)
                continue;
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
                // A caller that never says anything is let go (one whose
                // request came while this one was busy is answered).
                QTimer::singleShot(kRequestTimeoutMs, socket, [this, socket] {
                    socket->waitForReadyRead(0);
                    if (socket->canReadLine())
                        d->answer(this, socket);
                    else
                        socket->abort();
                });
                connect(socket, &QLocalSocket::readyRead, this, [this, socket] { d->answer(this, socket); });
            }
        });
        d->servers.push_back(std::move(server));
    }
    return !d->servers.empty();
}
