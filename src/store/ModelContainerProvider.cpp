#include "ModelContainerProvider.h"

#include "RetentionSweep.h"
#include "platform/base/Dates.h"
#include "platform/base/Diagnostics.h"
#include "platform/base/Timings.h"
#include "StoreError.h"
#include "StoreRecovery.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSaveFile>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QStandardPaths>
#include <QThread>

#include <SQLiteCpp/Database.h>
#include <SQLiteCpp/Statement.h>

#include <cerrno>
#include <csignal>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

namespace {

// How long a lock may stay without its holder's process written in it.
constexpr int kUnwrittenLockMs = 5000;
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

// Whether `pid` is a running process of the program named `app` (as a lock
// file records it); a pid taken over by another program does not count.
bool isRunningProgram(qint64 pid, const QString &app)
{
    if (pid <= 0)
        return false;
    if (::kill(pid_t(pid), 0) != 0 && errno == ESRCH)
        return false;
    const QString exe = QFileInfo(QStringLiteral("/proc/%1/exe").arg(pid)).symLinkTarget();
    return exe.isEmpty() || app.isEmpty() || QFileInfo(exe).fileName() == QFileInfo(app).fileName();
}

// The nearest folder at or above `path` that exists.
QString existingFolder(QString path)
{
    while (!path.isEmpty() && !QFileInfo(path).isDir() && path != QFileInfo(path).path())
        path = QFileInfo(path).path();
    return path;
}

// What the file system says of a store that cannot be opened, which tells
// more than SQLite's "unable to open database file".
QString reasonFor(const QString &storeFile, const StoreError &error)
{
    const QString folder = QFileInfo(storeFile).path();
    struct statvfs fs {};
    const bool known = ::statvfs(QFile::encodeName(existingFolder(folder)).constData(), &fs) == 0;
    const bool readOnly = known && (fs.f_flag & ST_RDONLY);
    if (error.kind() == StoreError::Kind::Full
        || (known && !readOnly && qint64(fs.f_bavail) * qint64(fs.f_frsize) < (qint64(64) << 10)))
        return QStringLiteral("the disk is full");
    if (readOnly)
        return QStringLiteral("the disk is read-only");
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("its folder cannot be created");
    if (::access(QFile::encodeName(folder).constData(), W_OK | X_OK) != 0)
        return QStringLiteral("Quillbox may not write to its folder (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (QFileInfo::exists(storeFile) && ::access(QFile::encodeName(storeFile).constData(), R_OK | W_OK) != 0)
        return QStringLiteral("Quillbox may not read and write the file (%1)").arg(QString::fromLocal8Bit(std::strerror(errno)));
    if (error.kind() == StoreError::Kind::Busy)
        return QStringLiteral("another program holds the file");
    return error.description();
}

QString cannotOpenMessage(const QString &storeFile, const StoreError &error)
{
    return QStringLiteral("Quillbox can’t open its history at %1: %2. Nothing was moved or deleted; once that is "
                          "mended, start Quillbox again.")
        .arg(storeFile, reasonFor(storeFile, error));
}

// Writes a file's (or a folder's) data through to the disk.
bool syncFile(const QString &path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool synced = ::fsync(fd) == 0;
    ::close(fd);
    return synced;
}

bool sameFile(const QString &a, const QString &b)
{
    struct stat first {};
    struct stat second {};
    return ::stat(QFile::encodeName(a).constData(), &first) == 0 && ::stat(QFile::encodeName(b).constData(), &second) == 0
           && first.st_dev == second.st_dev && first.st_ino == second.st_ino;
}

// The clips in a store (ours or a legacy one: both name the table alike).
std::optional<qint64> clipCount(const QString &path)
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
    o.runningMarker = storeFolder() + QStringLiteral("/Quillbox.running");
    o.startingMarker = storeFolder() + QStringLiteral("/Quillbox.starting");
    return o;
}

QString ModelContainerProvider::storeURL() { return storeFolder() + QStringLiteral("/Quillbox.store"); }

ModelContainerProvider &ModelContainerProvider::shared()
{
    static ModelContainerProvider provider(defaultOptions());
    return provider;
}

ModelContainerProvider::ModelContainerProvider(const Options &options) : m_options(options) { createContainer(); }

ModelContainerProvider::~ModelContainerProvider() { stopWork(); }

QStringList ModelContainerProvider::artifactURLs(const QString &storeFile)
{
    const QFileInfo info(storeFile);
    const QString folder = info.path();
    return {storeFile, storeFile + QStringLiteral("-wal"), storeFile + QStringLiteral("-shm"),
            folder + QStringLiteral("/.") + info.completeBaseName() + QStringLiteral("_SUPPORT")};
}

void ModelContainerProvider::fail(const QString &line, const QString &message, qint64 ownerPid)
{
    Diagnostics::print(line);
    m_failure = Failure{message, ownerPid};
}

bool ModelContainerProvider::takeLock()
{
    if (m_options.lockFile.isEmpty())
        return true;
    m_lock = std::make_unique<QLockFile>(m_options.lockFile);
    m_lock->setStaleLockTime(0);
    // Qt makes the lock readable by all; like every file of ours it is the user's alone.
    auto locked = [this] {
        QFile::setPermissions(m_options.lockFile, privateFile);
        markStarting();
        return true;
    };
    if (m_lock->tryLock(0))
        return locked();
    if (m_lock->error() != QLockFile::LockFailedError) {
        // No lock can be made here (a read-only folder): opening tells why.
        m_lock.reset();
        return true;
    }
    // Qt takes over the lock of a process that is gone only when the lock
    // names this host; a crashed instance's lock may name another (the
    // host was renamed, or the home folder is shared).
    // A launch at the same moment may hold the lock and not yet have
    // written its process into it: wait for that, or for the lock to go.
    qint64 pid = 0;
    QString host;
    QString app;
    const QDeadlineTimer unwritten(kUnwrittenLockMs);
    while (!m_lock->getLockInfo(&pid, &host, &app) && !unwritten.hasExpired()) {
        if (m_lock->tryLock(0))
            return locked();
        QThread::msleep(2);
    }
    if (!isRunningProgram(pid, app) && m_lock->removeStaleLockFile() && m_lock->tryLock(0))
        return locked();
    m_lock.reset();
    fail(QStringLiteral("Failed to create ModelContainer: the store is in use by another Quillbox (process %1)").arg(pid),
         QStringLiteral("Quillbox is already running (process %1), but did not answer.").arg(pid), pid);
    return false;
}

void ModelContainerProvider::createContainer()
{
    const StoreSchema &schema = ModelContainer::quillboxSchema();
    const QString folder = QFileInfo(m_options.storeFile).path();
    makePrivateFolder(folder);

    // One program at a time: a second instance must neither open the store
    // nor mistake it for an unreadable one.
    if (!takeLock())
        return;

    // The marker is this run's from here on (the lock is held).
    m_checkedAtOpen = m_options.runningMarker.isEmpty() || QFileInfo::exists(m_options.runningMarker);
    if (!m_options.runningMarker.isEmpty()) {
        const int fd = ::open(QFile::encodeName(m_options.runningMarker).constData(),
                              O_CREAT | O_WRONLY | O_CLOEXEC, 0600);
        if (fd >= 0)
            ::close(fd);
        else
            Diagnostics::print(QStringLiteral("⚠️ Could not write ") + m_options.runningMarker);
    }
    if (m_checkedAtOpen && !m_options.runningMarker.isEmpty())
        Diagnostics::print(QStringLiteral("🔍 The last run did not end cleanly: checking the store"));

    finishInterruptedRepair();
    importLegacyStoreIfNeeded();
    const auto opened = qScopeGuard([this] {
        if (m_container)
            watchForDamage();
    });
    try {
        m_container = ModelContainer::open(m_options.storeFile, schema, m_checkedAtOpen);
        Diagnostics::print(QStringLiteral("✅ ModelContainer created at ") + m_options.storeFile);
        return;
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("⚠️ ModelContainer creation failed: ") + e.description());
        if (e.kind() == StoreError::Kind::Damaged) {
            rebuildDamagedStore();
            return;
        }
        if (e.kind() != StoreError::Kind::Unreadable) {
            // Only a file that is no store of ours goes aside. A full or
            // read-only disk, missing rights or a busy store leave the
            // history where it is, to be opened once that is mended.
            fail(QStringLiteral("Failed to create ModelContainer: ") + e.description(),
                 cannotOpenMessage(m_options.storeFile, e));
            return;
        }
    }
    Diagnostics::print(QStringLiteral("Backing up the database and starting fresh..."));
    backUpStoreArtifacts(QStringLiteral("Unreadable database"));
    try {
        m_container = ModelContainer::open(m_options.storeFile, schema);
        Diagnostics::print(QStringLiteral("✅ ModelContainer created after backup"));
    } catch (const StoreError &e) {
        fail(QStringLiteral("Failed to create ModelContainer even after backup: ") + e.description(),
             cannotOpenMessage(m_options.storeFile, e));
    }
}

QString ModelContainerProvider::rebuildingFile() const { return m_options.storeFile + QStringLiteral(".rebuilding"); }

QString ModelContainerProvider::rebuiltFile() const { return m_options.storeFile + QStringLiteral(".rebuilt"); }

StoreRecovery::Result ModelContainerProvider::rebuildInto(const QString &store, const QString &target,
                                                          const std::atomic<bool> *cancelled)
{
    StoreRecovery::removeStore(target);
    return StoreRecovery::rebuild(store, target, ModelContainer::quillboxSchema(), cancelled);
}

bool ModelContainerProvider::finishRebuiltFile()
{
    // The log of the new store was written back into it as it closed; a
    // file left beside it would not follow it.
    const QString from = rebuildingFile();
    if (QFileInfo(from + QStringLiteral("-wal")).size() > 0)
        return false;
    QFile::remove(from + QStringLiteral("-wal"));
    QFile::remove(from + QStringLiteral("-shm"));
    QFile::remove(rebuiltFile());
    // Under its final name only once it is complete and on the disk.
    if (!syncFile(from) || ::rename(QFile::encodeName(from).constData(), QFile::encodeName(rebuiltFile()).constData()) != 0)
        return false;
    syncFile(QFileInfo(from).path());
    return true;
}

bool ModelContainerProvider::putRebuiltInPlace(QString *backup)
{
    // The damaged store stays where it is (linked into the backup folder)
    // until the rebuilt one takes its name in one step: a kill before that
    // leaves the complete rebuilt file beside it, put in place at the next
    // launch.
    const QString rebuilt = rebuiltFile();
    if (!backUpStoreArtifacts(QStringLiteral("Damaged store"), backup, true)
        || ::rename(QFile::encodeName(rebuilt).constData(), QFile::encodeName(m_options.storeFile).constData()) != 0) {
        QFile::remove(rebuilt);
        return false;
    }
    syncFile(QFileInfo(m_options.storeFile).path());
    QFile::setPermissions(m_options.storeFile, privateFile);
    return true;
}

void ModelContainerProvider::finishInterruptedRepair()
{
    // A rebuild cut short: the damage is found again.
    StoreRecovery::removeStore(rebuildingFile());
    if (!QFileInfo(rebuiltFile()).isFile())
        return;
    Diagnostics::print(QStringLiteral("🔧 Putting in place the history rebuilt by the last run..."));
    QString backup;
    if (!putRebuiltInPlace(&backup)) {
        Diagnostics::print(QStringLiteral("⚠️ Could not put the rebuilt store in place"));
        return;
    }
    const qint64 clips = clipCount(m_options.storeFile).value_or(0);
    Diagnostics::print(QStringLiteral("✅ Rebuilt store put in place: %1 clips, the damaged store kept in %2")
                           .arg(clips)
                           .arg(backup));
    m_repair = Repair{clips, backup};
}

void ModelContainerProvider::rebuildDamagedStore()
{
    const StoreSchema &schema = ModelContainer::quillboxSchema();
    Diagnostics::print(QStringLiteral("🔧 Rebuilding the damaged store from what can be read..."));
    StoreRecovery::Result result;
    try {
        result = rebuildInto(m_options.storeFile, rebuildingFile(), nullptr);
        if (!finishRebuiltFile())
            throw StoreError(QStringLiteral("The rebuilt store could not be completed."));
    } catch (const StoreError &e) {
        StoreRecovery::removeStore(rebuildingFile());
        fail(QStringLiteral("Failed to rebuild the damaged store: ") + e.description(),
             QStringLiteral("Quillbox’s history at %1 is damaged and could not be repaired: %2. Nothing was moved or "
                             "deleted; once that is mended, start Quillbox again.")
                 .arg(m_options.storeFile, reasonFor(m_options.storeFile, e)));
        return;
    }
    QString backup;
    if (!putRebuiltInPlace(&backup)) {
        fail(QStringLiteral("Failed to put the rebuilt store in place"),
             QStringLiteral("Quillbox’s history at %1 is damaged and could not be replaced by the repaired copy.")
                 .arg(m_options.storeFile));
        return;
    }
    try {
        m_container = ModelContainer::open(m_options.storeFile, schema);
    } catch (const StoreError &e) {
        fail(QStringLiteral("Failed to create ModelContainer after the rebuild: ") + e.description(),
             cannotOpenMessage(m_options.storeFile, e));
        return;
    }
    Diagnostics::print(QStringLiteral("✅ ModelContainer rebuilt: %1 clips saved, the damaged store kept in %2")
                           .arg(result.clips)
                           .arg(backup));
    m_repair = Repair{result.clips, backup};
}

void ModelContainerProvider::watchForDamage()
{
    // A save that meets a damaged page has the store rebuilt at once.
    QObject::connect(m_container.get(), &ModelContainer::damageFound, m_container.get(), [this] {
        if (m_container->isRepairing())
            return;
        // Not again in this run: whoever waits for a repair goes on without.
        if (m_repairGaveUp) {
            Q_EMIT m_container->repairFinished(false);
            return;
        }
        Diagnostics::print(QStringLiteral("⚠️ A save found the store damaged"));
        startRepair();
    });
}

void ModelContainerProvider::startRepair()
{
    if (!m_container || m_container->isRepairing())
        return;
    Diagnostics::print(QStringLiteral("🔧 Rebuilding the damaged store from what can be read, in the background..."));
    // The old clips are deleted by the next launch, from the rebuilt store:
    // nothing writes to the damaged one behind the container's back.
    stopSweep();
    Timings::mark(QStringLiteral("repair start"));
    // What is saved from now on is carried over into the rebuilt store.
    m_changedDuringRepair.clear();
    m_tracking = QObject::connect(m_container.get(), &ModelContainer::didSave, m_container.get(),
                                  [this](const ModelChanges &changes) { m_changedDuringRepair += changes.changes; });
    m_container->setRepairing(true);
    const QString store = m_options.storeFile;
    const QString target = rebuildingFile();
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_rebuild.start([this, store, target, cancelled] {
        std::optional<StoreError> error;
        try {
            rebuildInto(store, target, cancelled.get());
        } catch (const StoreError &e) {
            error = e;
        }
        if (*cancelled)
            return;
        QMetaObject::invokeMethod(
            m_container.get(),
            [this, error, cancelled] {
                // Not after a quit stopped it meanwhile.
                if (!*cancelled && m_container->isRepairing())
                    finishRepair(error);
            },
            Qt::QueuedConnection);
    });
}

void ModelContainerProvider::finishRepair(const std::optional<StoreError> &rebuildError)
{
    QObject::disconnect(m_tracking);
    const QList<ModelChange> changes = std::exchange(m_changedDuringRepair, {});
    bool repaired = false;
    try {
        if (rebuildError)
            throw *rebuildError;
        const int unreadable = m_container->carryChangesInto(rebuildingFile(), changes);
        if (unreadable > 0)
            Diagnostics::print(QStringLiteral("⚠️ %1 records changed during the rebuild could not be read").arg(unreadable));
        if (!finishRebuiltFile())
            throw StoreError(QStringLiteral("The rebuilt store could not be completed."));
        // The container lets go of the files while they are swapped, and
        // goes on with whatever is in place then.
        m_container->close();
        QString backup;
        repaired = putRebuiltInPlace(&backup);
        if (!repaired)
            Diagnostics::print(QStringLiteral("Failed to put the rebuilt store in place"));
        m_container->adoptConnection(*ModelContainer::open(m_options.storeFile, ModelContainer::quillboxSchema(), false));
        if (repaired) {
            const qint64 clips = clipCount(m_options.storeFile).value_or(0);
            Diagnostics::print(QStringLiteral("✅ ModelContainer rebuilt: %1 clips saved, the damaged store kept in %2")
                                   .arg(clips)
                                   .arg(backup));
            m_repair = Repair{clips, backup};
        }
    } catch (const StoreError &e) {
        Diagnostics::print(QStringLiteral("⚠️ The damaged store could not be rebuilt: ") + e.description());
        StoreRecovery::removeStore(rebuildingFile());
        QFile::remove(rebuiltFile());
        repaired = false;
    }
    // Once is enough: a store that cannot be rebuilt now is tried again at
    // the next launch.
    m_repairGaveUp = !repaired;
    m_container->setRepairing(false, repaired);
    Timings::mark(QStringLiteral("repair end"));
    if (m_repairDone)
        std::exchange(m_repairDone, {})();
}

void ModelContainerProvider::checkInBackground(QObject *context, std::function<void()> done)
{
    if (!m_container || m_checkedAtOpen || m_backgroundCheckStarted)
        return;
    m_backgroundCheckStarted = true;
    const QString path = m_options.storeFile;
    const QPointer<QObject> guard(context);
    const std::shared_ptr<std::atomic<bool>> cancelled = m_cancelled;
    m_check.start([this, path, guard, cancelled, done = std::move(done)] {
        std::optional<StoreError> damage;
        try {
            ModelContainer::checkPages(path, cancelled.get());
        } catch (const StoreError &e) {
            if (e.kind() == StoreError::Kind::Damaged)
                damage = e;
            else if (!*cancelled)
                Diagnostics::print(QStringLiteral("⚠️ The store could not be checked: ") + e.description());
        }
        if (*cancelled)
            return;
        QObject *target = guard.data();
        if (!target)
            return;
        QMetaObject::invokeMethod(
            target,
            [this, damage, done, cancelled] {
                if (*cancelled)
                    return;
                if (damage && m_container && !m_container->isRepairing()) {
                    Diagnostics::print(QStringLiteral("⚠️ The store check found damage: ") + damage->description());
                    startRepair();
                }
                // A rebuild under way (this one's, or a save's) ends first:
                // what comes next reads the rebuilt store, not the damaged one.
                if (m_container && m_container->isRepairing()) {
                    m_repairDone = done;
                    return;
                }
                if (done)
                    done();
            },
            Qt::QueuedConnection);
    });
}

void ModelContainerProvider::deleteOldItemsInBackground(int days)
{
    if (!m_container)
        return;
    stopSweep();  // one at a time
    const std::shared_ptr<StoreConnection> connection = m_container->connection();
    const QPointer<ModelContainer> container(m_container.get());
    // What is stored from now on is the next launch's to look at.
    qint64 lastRow = 0;
    try {
        lastRow = RetentionSweep::lastRowIfAnyOlderThan(connection, days);
    } catch (const StoreError &e) {
        // A damaged store is rebuilt; the next launch deletes what is old.
        if (e.kind() == StoreError::Kind::Damaged)
            m_container->reportDamage();
        else
            Diagnostics::print(QStringLiteral("Failed to cleanup old items: ") + e.description());
        return;
    }
    if (lastRow == 0)
        return;
    const auto stop = std::make_shared<std::atomic<bool>>(false);
    m_sweepStop = stop;
    m_sweeper.start([connection, container, stop, days, lastRow] {
        try {
            RetentionSweep::deleteItemsOlderThan(
                connection, days, *stop,
                [container](const ModelChanges &changes, bool masked) {
                    // Told of on the container's thread as a save of the deletions is.
                    QMetaObject::invokeMethod(
                        container.data(),
                        [container, changes, masked] {
                            if (!container)
                                return;
                            if (masked)
                                container->emptyLogOfDeleted();
                            Q_EMIT container->didSave(changes);
                        },
                        Qt::QueuedConnection);
                },
                {}, lastRow);
        } catch (const StoreError &e) {
            if (e.kind() != StoreError::Kind::Damaged)  // reported as damage: the store is rebuilt
                Diagnostics::print(QStringLiteral("Failed to cleanup old items: ") + e.description());
        }
    });
}

void ModelContainerProvider::stopSweep()
{
    if (m_sweepStop)
        *m_sweepStop = true;
    m_sweeper.waitForDone();
}

void ModelContainerProvider::stopWork()
{
    *m_cancelled = true;
    stopSweep();
    m_check.waitForDone();
    m_rebuild.waitForDone();
    // A rebuild cut short: the damaged store goes on as it is.
    if (m_container && m_container->isRepairing()) {
        QObject::disconnect(m_tracking);
        StoreRecovery::removeStore(rebuildingFile());
        m_container->setRepairing(false, false);
    }
}

void ModelContainerProvider::markCleanQuit()
{
    // Only the run that holds the store owns the markers.
    if (!m_container)
        return;
    markStarted();
    if (!m_options.runningMarker.isEmpty())
        QFile::remove(m_options.runningMarker);
}

std::function<void()> ModelContainerProvider::holdAtExit() const
{
    if (!m_container)
        return {};
    // The markers as markCleanQuit() removes them, and the lock as close()
    // lets it go (a new launch need not wait for this process to be gone);
    // by name, as the process goes. Once close() has closed the store, they
    // may be a new launch's: they stay.
    QList<QByteArray> files;
    for (const QString &file : {m_options.runningMarker, m_lock ? m_options.startingMarker : QString(),
                                m_lock ? m_options.lockFile : QString()})
        if (!file.isEmpty())
            files.append(QFile::encodeName(file));
    return [hold = m_container->holdAtExit(), files] {
        if (!hold())
            return;
        for (const QByteArray &file : files)
            ::unlink(file.constData());
    };
}

void ModelContainerProvider::close()
{
    stopWork();
    if (m_container)
        m_container->close();
    m_lock.reset();
}

void ModelContainerProvider::markStarting()
{
    if (m_options.startingMarker.isEmpty())
        return;
    QSaveFile file(m_options.startingMarker);
    if (!file.open(QIODevice::WriteOnly) || file.write(QByteArray::number(QCoreApplication::applicationPid())) < 0
        || !file.setPermissions(privateFile) || !file.commit())
        Diagnostics::print(QStringLiteral("⚠️ Could not write ") + m_options.startingMarker);
}

void ModelContainerProvider::markStarted()
{
    if (m_lock && !m_options.startingMarker.isEmpty())
        QFile::remove(m_options.startingMarker);
}

ModelContainerProvider::Holder ModelContainerProvider::holder() const
{
    Holder holder;
    if (m_options.lockFile.isEmpty())
        return holder;
    QLockFile lock(m_options.lockFile);
    QString host;
    QString app;
    if (!lock.getLockInfo(&holder.pid, &host, &app) || !isRunningProgram(holder.pid, app))
        return {};
    QFile marker(m_options.startingMarker);
    holder.starting = !m_options.startingMarker.isEmpty() && marker.open(QIODevice::ReadOnly)
                      && marker.readAll().trimmed().toLongLong() == holder.pid;
    return holder;
}

bool ModelContainerProvider::retryOpen()
{
    if (!m_container) {
        m_failure.reset();
        createContainer();
    }
    return hasContainer();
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
        const auto count = clipCount(candidate);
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

bool ModelContainerProvider::backUpStoreArtifacts(const QString &what, QString *backupFolder, bool keepStoreFile)
{
    bool storeMoved = true;
    const QString folder = QFileInfo(m_options.storeFile).path();
    const QString backups = folder + QStringLiteral("/Backups");
    const QString target = backups + u'/' + Clock::now().toLocalTime().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    makePrivateFolder(backups);
    makePrivateFolder(target);
    // The store file last: without it, its companions are no store.
    QStringList artifacts = artifactURLs(m_options.storeFile);
    artifacts.move(0, artifacts.size() - 1);
    for (const QString &artifact : std::as_const(artifacts)) {
        const QFileInfo info(artifact);
        if (!info.exists())
            continue;
        const QString name = info.fileName();
        const QString destination = target + u'/' + name;
        QString error;
        if (keepStoreFile && artifact == m_options.storeFile && sameFile(artifact, destination)) {
            // Linked there already, by a run that was stopped before it was done.
        } else if (QFileInfo::exists(destination) || QFileInfo(destination).isSymLink()) {
            error = QStringLiteral("“%1” couldn’t be moved because an item with the same name already exists.").arg(name);
        } else if (keepStoreFile && artifact == m_options.storeFile
                   && ::link(QFile::encodeName(artifact).constData(), QFile::encodeName(destination).constData()) == 0) {
            // Kept in place too, until the rebuilt store replaces it.
        } else if (info.isDir()) {
            if (!QDir().rename(artifact, destination))
                error = QStringLiteral("“%1” couldn’t be moved.").arg(name);
        } else {
            QFile file(artifact);
            if (!file.rename(destination))
                error = file.errorString();
        }
        if (!error.isEmpty()) {
            Diagnostics::print(QStringLiteral("⚠️ Could not back up ") + name + QStringLiteral(": ") + error);
            storeMoved = storeMoved && artifact != m_options.storeFile;
        }
    }
    Diagnostics::print(QStringLiteral("ℹ️ ") + what + QStringLiteral(" moved to ") + target);
    if (backupFolder)
        *backupFolder = target;
    return storeMoved;
}
