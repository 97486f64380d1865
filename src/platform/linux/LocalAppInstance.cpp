#include "AppInstance.h"

#include "Diagnostics.h"

#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <sys/socket.h>
#include <unistd.h>

namespace {

const QByteArray kReopen = "reopen\n";
const QByteArray kAnswer = "ok\n";
constexpr int kRequestTimeoutMs = 2000;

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
    QString path;
    QLocalServer server;
};

AppInstance::AppInstance(const QString &key, QObject *parent) : QObject(parent), d(std::make_unique<Private>())
{
    // The runtime folder is the user's own (0700); Qt makes one when the
    // session names none.
    const QString runtime = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    const QByteArray id = QCryptographicHash::hash(QDir::cleanPath(key).toUtf8(), QCryptographicHash::Sha256).toHex().left(16);
    d->path = runtime + QStringLiteral("/quillbox-") + QString::fromLatin1(id) + QStringLiteral(".socket");

    connect(&d->server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket *socket = d->server.nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            if (!peerIsThisUser(socket->socketDescriptor())) {
                socket->abort();
                continue;
            }
            // A caller that never says anything is let go.
            QTimer::singleShot(kRequestTimeoutMs, socket, [socket] { socket->abort(); });
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kReopen.size())
                        socket->abort();
                    return;
                }
                if (socket->readLine().trimmed() != kReopen.trimmed()) {
                    socket->abort();
                    return;
                }
                socket->write(kAnswer);
                socket->flush();
                socket->disconnectFromServer();
                Q_EMIT reopenRequested();
            });
        }
    });
}

AppInstance::~AppInstance() = default;

QString AppInstance::socketPath() const { return d->path; }

bool AppInstance::handOver(int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QLocalSocket socket;
    socket.connectToServer(d->path);
    if (!socket.waitForConnected(int(deadline.remainingTime())))
        return false;  // nobody listens: no instance runs
    if (!peerIsThisUser(socket.socketDescriptor())) {
        Diagnostics::printError(QStringLiteral("⚠️ Not handing over to %1: it belongs to another user").arg(d->path));
        return false;
    }
    socket.write(kReopen);
    socket.waitForBytesWritten(int(qMax<qint64>(1, deadline.remainingTime())));
    while (!socket.canReadLine() && !deadline.hasExpired() && socket.state() == QLocalSocket::ConnectedState)
        socket.waitForReadyRead(int(qMax<qint64>(1, deadline.remainingTime())));
    return socket.canReadLine() && socket.readLine().trimmed() == kAnswer.trimmed();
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
    if (d->server.isListening())
        return true;
    QLocalServer::removeServer(d->path);
    d->server.setSocketOptions(QLocalServer::UserAccessOption);
    if (!d->server.listen(d->path)) {
        Diagnostics::printError(QStringLiteral("⚠️ Later launches cannot reach this one: ") + d->server.errorString());
        return false;
    }
    return true;
}
