#include "FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

// org.freedesktop.FileManager1 where a file manager offers it, else the
// folder opened with the desktop's default handler. Never a shell string.
class DesktopFileManager final : public FileManager
{
public:
    bool reveal(const QString &path) override
    {
        const QUrl url = QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath());
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (bus.isConnected()) {
            QDBusMessage call = QDBusMessage::createMethodCall(
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
                QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
            call << QStringList{url.toString()} << QString();
            const QDBusMessage reply = bus.call(call, QDBus::Block, 3000);
            if (reply.type() == QDBusMessage::ReplyMessage)
                return true;
        }
        return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath()));
    }

    bool moveToTrash(const QString &path) override { return QFile::moveToTrash(path); }
};

} // namespace

std::unique_ptr<FileManager> FileManager::createDefault() { return std::make_unique<DesktopFileManager>(); }
