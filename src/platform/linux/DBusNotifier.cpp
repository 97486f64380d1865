#include "Notifier.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QThread>
#include <QDBusConnection>
#include <QDBusMetaType>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>

namespace {

// The "image-data" hint: raw RGBA pixels.
struct NotificationImage {
    int width = 0;
    int height = 0;
    int rowStride = 0;
    bool hasAlpha = true;
    int bitsPerSample = 8;
    int channels = 4;
    QByteArray data;
};

QDBusArgument &operator<<(QDBusArgument &arg, const NotificationImage &image)
{
    arg.beginStructure();
    arg << image.width << image.height << image.rowStride << image.hasAlpha << image.bitsPerSample << image.channels
        << image.data;
    arg.endStructure();
    return arg;
}

const QDBusArgument &operator>>(const QDBusArgument &arg, NotificationImage &image)
{
    arg.beginStructure();
    arg >> image.width >> image.height >> image.rowStride >> image.hasAlpha >> image.bitsPerSample >> image.channels
        >> image.data;
    arg.endStructure();
    return arg;
}

} // namespace

Q_DECLARE_METATYPE(NotificationImage)

namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");

// org.freedesktop.Notifications over the session bus. Nothing waits for the
// notification server: calls are asynchronous, and notifications asked for
// before the server's capabilities are known wait for them.
class DBusNotifier final : public QObject, public Notifier
{
public:
    DBusNotifier()
    {
        qDBusRegisterMetaType<NotificationImage>();
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            m_capabilitiesKnown = true;
            return;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("GetCapabilities"));
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000), this);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            QDBusPendingReply<QStringList> reply = *w;
            if (!reply.isError())
                m_markup = reply.value().contains(QStringLiteral("body-markup"));
            m_capabilitiesKnown = true;
            const QList<Pending> queued = std::exchange(m_queue, {});
            for (const Pending &p : queued)
                send(p);
        });
    }

    quint32 deliver(const QString &title, const QString &body, const QImage &image) override
    {
        if (!QDBusConnection::sessionBus().isConnected())
            return 0;
        const Pending p{++m_lastHandle, title, body, image};
        if (m_capabilitiesKnown)
            send(p);
        else
            m_queue.append(p);
        return p.handle;
    }

    void withdraw(quint32 handle) override
    {
        for (qsizetype i = 0; i < m_queue.size(); ++i)
            if (m_queue[i].handle == handle) {
                m_queue.removeAt(i);
                return;
            }
        if (const auto it = m_serverIds.constFind(handle); it != m_serverIds.cend()) {
            close(*it);
            m_serverIds.erase(it);
        } else if (m_awaitingId.contains(handle)) {
            m_withdrawnEarly.insert(handle);  // closed once the server answers
        }
    }

    void waitForDelivery(int timeoutMs) override
    {
        const QDeadlineTimer deadline(timeoutMs);
        while ((!m_queue.isEmpty() || !m_awaitingId.isEmpty()) && !deadline.hasExpired()) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
            QThread::msleep(10);
        }
    }

private:
    struct Pending {
        quint32 handle;
        QString title;
        QString body;
        QImage image;
    };

    void send(const Pending &p)
    {
        QVariantMap hints;
        hints.insert(QStringLiteral("suppress-sound"), true);
        // The installed desktop entry: its name and icon stand for the sender.
        if (const QString id = QGuiApplication::desktopFileName(); !id.isEmpty())
            hints.insert(QStringLiteral("desktop-entry"), id);
        if (!p.image.isNull()) {
            const QImage rgba = p.image.convertToFormat(QImage::Format_RGBA8888);
            NotificationImage img;
            img.width = rgba.width();
            img.height = rgba.height();
            img.rowStride = int(rgba.bytesPerLine());
            img.data = QByteArray(reinterpret_cast<const char *>(rgba.constBits()), rgba.sizeInBytes());
            hints.insert(QStringLiteral("image-data"), QVariant::fromValue(img));
        }
        QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("Notify"));
        call << QStringLiteral("Quillbox") << quint32(0) << QString() << p.title
             << (m_markup ? p.body.toHtmlEscaped() : p.body) << QStringList() << hints << qint32(-1);
        auto *watcher = new QDBusPendingCallWatcher(QDBusConnection::sessionBus().asyncCall(call, 5000), this);
        const quint32 handle = p.handle;
        m_awaitingId.insert(handle);
        connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, handle](QDBusPendingCallWatcher *w) {
            w->deleteLater();
            m_awaitingId.remove(handle);
            const bool withdrawn = m_withdrawnEarly.remove(handle);
            QDBusPendingReply<quint32> reply = *w;
            if (reply.isError())
                return;
            if (withdrawn)
                close(reply.value());
            else
                m_serverIds.insert(handle, reply.value());
        });
    }

    void close(quint32 serverId)
    {
        QDBusMessage call =
            QDBusMessage::createMethodCall(kService, kPath, kService, QStringLiteral("CloseNotification"));
        call << serverId;
        QDBusConnection::sessionBus().asyncCall(call, 5000);
    }

    QList<Pending> m_queue;
    QHash<quint32, quint32> m_serverIds;  // our handle -> the server's id
    QSet<quint32> m_awaitingId;           // sent, the server's id not known yet
    QSet<quint32> m_withdrawnEarly;       // of those, withdrawn meanwhile
    quint32 m_lastHandle = 0;
    bool m_capabilitiesKnown = false;
    bool m_markup = false;
};

} // namespace

std::unique_ptr<Notifier> Notifier::createDefault() { return std::make_unique<DBusNotifier>(); }
