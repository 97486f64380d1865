#include "FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QUrl>

namespace {

void openFolder(const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(path).absolutePath())); }

// org.freedesktop.FileManager1 where a file manager offers it, else the
// folder opened with the desktop's default handler. Never a shell string.
class DesktopFileManager final : public FileManager
{
public:
    bool reveal(const QString &path) override
    {
        QDBusConnection bus = QDBusConnection::sessionBus();
        if (!bus.isConnected()) {
            openFolder(path);
            return true;
        }
        QDBusMessage call = QDBusMessage::createMethodCall(
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
        call << QStringList{QUrl::fromLocalFile(QFileInfo(path).absoluteFilePath()).toString()} << QString();
        auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 5000));
        QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher, [path](QDBusPendingCallWatcher *w) {
            if (w->isError())
                openFolder(path);
            w->deleteLater();
        });
        return true;
    }

    bool moveToTrash(const QString &path) override { return QFile::moveToTrash(path); }
};

} // namespace

std::unique_ptr<FileManager> FileManager::createDefault() { return std::make_unique<DesktopFileManager>(); }
