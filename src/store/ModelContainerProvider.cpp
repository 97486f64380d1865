#include "ModelContainerProvider.h"

#include "Dates.h"
#include "Diagnostics.h"
#include "StoreError.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

namespace {

constexpr QFileDevice::Permissions privateFile = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
constexpr QFileDevice::Permissions privateFolder =
    QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;

QString storeFolder() { return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillbox"); }

void makePrivateFolder(const QString &path)
{
    QDir().mkpath(path);
    QFile::setPermissions(path, privateFolder);
}

void makePrivate(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir()) {
        QFile::setPermissions(path, privateFolder);
        QDirIterator it(path, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString p = it.next();
            QFile::setPermissions(p, QFileInfo(p).isDir() ? privateFolder : privateFile);
        }
    } else if (info.exists()) {
        QFile::setPermissions(path, privateFile);
    }
}

// Copies a file or a folder with its contents; never replaces an existing target.
void copyItem(const QString &from, const QString &to)
{
    if (QFileInfo::exists(to) || QFileInfo(to).isSymLink())
        throw StoreError(QStringLiteral("“%1” couldn’t be copied because an item with the same name already exists.")
                             .arg(QFileInfo(to).fileName()));
    const QFileInfo source(from);
    if (!source.isDir()) {
        QFile file(from);
        if (!file.copy(to))
            throw StoreError(QStringLiteral("“%1” couldn’t be copied: %2").arg(source.fileName(), file.errorString()));
        return;
    }
    if (!QDir().mkdir(to))
        throw StoreError(QStringLiteral("The folder “%1” couldn’t be created.").arg(QFileInfo(to).fileName()));
    const QDir dir(from);
    for (const QFileInfo &entry : dir.entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot | QDir::System))
        copyItem(entry.filePath(), to + u'/' + entry.fileName());
}

std::optional<qint64> legacyClipCount(const QString &path)
{
    try {
        SQLite::Database db(QFile::encodeName(path).toStdString(), SQLite::OPEN_READONLY);
        SQLite::Statement count(db, "SELECT count(*) FROM ZCLIPBOARDITEM");
        if (!count.executeStep())
            return std::nullopt;
        return count.getColumn(0).getInt64();
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

} // namespace

ModelContainerProvider::Options ModelContainerProvider::defaultOptions()
{
    const QString home = QDir::homePath();
    Options o;
    o.storeFile = storeURL();
    o.legacyStores = {
        home + QStringLiteral("/Library/Application Support/default.store"),
        home + QStringLiteral("/Library/Containers/com.vostrel.Quillbox/Data/Library/Application Support/default.store"),
    };
    o.lockFile = storeFolder() + QStringLiteral("/Quillbox.lock");
    return o;
}

QString ModelContainerProvider::storeURL() { return storeFolder() + QStringLiteral("/Quillbox.store"); }

ModelContainerProvider &ModelContainerProvider::shared()
{
    static ModelContainerProvider provider(defaultOptions());
    return provider;
}

ModelContainerProvider::ModelContainerProvider(const Options &options) : m_options(options) { createContainer(); }

ModelContainerProvider::~ModelContainerProvider() = default;

QStringList ModelContainerProvider::artifactURLs(const QString &storeFile)
{
    const QFileInfo info(storeFile);
    const QString folder = info.path();
    return {storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"),
            folder + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("_SUPPORT")};
}

void ModelContainerProvider::stop(const QString &message)
{
    m_container.reset();
    if (m_options.fatal) {
        m_options.fatal(message);
        return;
    }
    qFatal("%s", qUtf8Printable(message));
}

void ModelContainerProvider::createContainer()
{
    const StoreSchema &schema = ModelContainer::quillboxSchema();
    const QString folder = QFileInfo(m_options.storeFile).path();
    makePrivateFolder(folder);

    // One program at a time: a second instance must neither open the store
    // nor mistake it for an unreadable one.
    if (!m_options.lockFile.isEmpty()) {
        m_lock = std::make_unique<QLockFile>(m_options.lockFile);
        m_lock->setStaleLockTime(0);
        if (!m_lock->tryLock(0)) {
            if (m_lock->error() == QLockFile::LockFailedError) {
                qint64 pid = 0;
                QString host;
                QString app;
                m_lock->getLockInfo(&pid, &host, &app);
                m_lock.reset();
                stop(QStringLiteral("Failed to create ModelContainer: the store is in use by another Quillbox "
                                    "(process %1)")
                         .arg(pid));
                return;
            }
            m_lock.reset();
        }
    }

    importLegacyStoreIfNeeded();
    try {
        m_container = ModelContainer::open(m_options.storeFile, schema);
        Diagnostics::print(QStringLiteral("✅ ModelContainer created at ") + m_options.storeFile);
        return;
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("⚠️ ModelContainer creation failed: ") + e.description());
        if (e.kind() == StoreError::Kind::Busy) {
            // Busy or locked is not unreadable: the history stays where it is.
            stop(QStringLiteral("Failed to create ModelContainer: ") + e.description());
            return;
        }
    }
    Diagnostics::print(QStringLiteral("Backing up the database and starting fresh..."));
    backUpStoreArtifacts();
    try {
        m_container = ModelContainer::open(m_options.storeFile, schema);
        Diagnostics::print(QStringLiteral("✅ ModelContainer created after backup"));
    } catch (const StoreError &e) {
        stop(QStringLiteral("Failed to create ModelContainer even after backup: ") + e.description());
    }
}

void ModelContainerProvider::importLegacyStoreIfNeeded()
{
    if (QFileInfo::exists(m_options.storeFile))
        return;
    QString chosen;
    qint64 chosenCount = -1;
    for (const QString &candidate : legacyStoreURLs()) {
        if (!QFileInfo(candidate).isFile())
            continue;
        const auto count = legacyClipCount(candidate);
        if (!count)
            continue;
        if (*count > chosenCount) {
            chosen = candidate;
            chosenCount = *count;
        }
    }
    if (chosen.isEmpty())
        return;
    try {
        copyStoreArtifacts(chosen, m_options.storeFile);
        for (const QString &artifact : artifactURLs(m_options.storeFile))
            makePrivate(artifact);
        Diagnostics::print(QStringLiteral("✅ Imported ") + QString::number(chosenCount) + QStringLiteral(" items from ")
                           + chosen);
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("⚠️ Legacy import failed: ") + e.description());
        for (const QString &artifact : artifactURLs(m_options.storeFile)) {
            if (QFileInfo(artifact).isDir())
                QDir(artifact).removeRecursively();
            else
                QFile::remove(artifact);
        }
    }
}

void ModelContainerProvider::copyStoreArtifacts(const QString &from, const QString &to)
{
    const QStringList sources = artifactURLs(from);
    const QStringList targets = artifactURLs(to);
    for (int i = 0; i < sources.size(); ++i)
        if (QFileInfo::exists(sources[i]))
            copyItem(sources[i], targets[i]);
}

void ModelContainerProvider::backUpStoreArtifacts()
{
    const QString folder = QFileInfo(m_options.storeFile).path();
    const QString backups = folder + QStringLiteral("/Backups");
    const QString target = backups + u'/' + Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    makePrivateFolder(backups);
    makePrivateFolder(target);
    for (const QString &artifact : artifactURLs(m_options.storeFile)) {
        const QFileInfo info(artifact);
        if (!info.exists())
            continue;
        const QString name = info.fileName();
        const QString destination = target + u'/' + name;
        QString error;
        if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
            error = QStringLiteral("“%1” couldn’t be moved because an item with the same name already exists.").arg(name);
        } else if (info.isDir()) {
            if (!QDir().rename(artifact, destination))
                error = QStringLiteral("“%1” couldn’t be moved.").arg(name);
        } else {
            QFile file(artifact);
            if (!file.rename(destination))
                error = file.errorString();
        }
        if (!error.isEmpty())
            Diagnostics::print(QStringLiteral("⚠️ Could not back up ") + name + QStringLiteral(": ") + error);
    }
    Diagnostics::print(QStringLiteral("ℹ️ Unreadable database moved to ") + target);
}
