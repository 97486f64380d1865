#pragma once

#include "ModelContainer.h"
#include "StoreError.h"
#include "StoreRecovery.h"
#include "platform/base/Workers.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>

class QLockFile;

// Owner of the one model container over "Quillbox.store". Made on first use,
// during launch; opening it imports an older store from a legacy location when
// there is no store yet, moves a file that is no store of ours to a backup
// folder and starts with an empty one, and rebuilds a damaged store from what
// can still be read (keeping the damaged one in a backup folder). Any other
// failure (a full or read-only disk, missing rights, the store in use) leaves
// every file where it is: there is then no container, and failure() says
// what is wrong and where, for the program to tell the user and stop.
// Main thread only.
class ModelContainerProvider
{
public:
    struct Options {
        QString storeFile;          // the store file's path
        QStringList legacyStores;   // older store files, in order of preference
        QString lockFile;           // single-instance lock beside the store
        // Present while a launch runs, removed by a clean quit: when a launch
        // finds it, the last run ended uncleanly and the store's pages are
        // checked at open. Empty: they are checked at every open.
        QString runningMarker;
        // Holds the process id while the instance that holds the lock is
        // starting, so that another launch knows to wait for it.
        QString startingMarker;
    };

    // Why the store could not be opened.
    struct Failure {
        QString message;        // what is wrong and where, as the user reads it
        qint64 ownerPid = 0;    // the running Quillbox that holds the store, if that is why
    };
    // A damaged store rebuilt at open.
    struct Repair {
        qint64 clips = 0;       // clips saved into the new store
        QString backupFolder;   // where the damaged store is kept
    };

    // The Quillbox that holds the store, as another launch sees it.
    struct Holder {
        qint64 pid = 0;         // 0: no running Quillbox holds it
        bool starting = false;  // it has not finished its launch yet
    };

    static ModelContainerProvider &shared();
    // The locations of the program's store, worked out afresh.
    static Options defaultOptions();
    static QString storeURL();

    // Opens the store at once (tests use their own options).
    explicit ModelContainerProvider(const Options &options);
    ~ModelContainerProvider();
    ModelContainerProvider(const ModelContainerProvider &) = delete;
    ModelContainerProvider &operator=(const ModelContainerProvider &) = delete;

    // The opened container; present unless failure() says why not.
    ModelContainer &container() const { return *m_container; }
    bool hasContainer() const { return m_container != nullptr; }
    const std::optional<Failure> &failure() const { return m_failure; }
    const std::optional<Repair> &repair() const { return m_repair; }

    // Whether the store's pages were checked at open (after an unclean end
    // of the last run, or when there was no marker to tell).
    bool checkedAtOpen() const { return m_checkedAtOpen; }
    // The pages not checked at open are checked once on a worker thread; a
    // damaged store is then rebuilt on the worker too, while the program
    // goes on: what is saved meanwhile is carried over into the rebuilt
    // store, which the container then goes on with (repair() tells of it).
    // `done` runs on `context`'s thread once the check (and any rebuild) is
    // over, unless the check was not needed. A save that meets a damaged
    // page starts the same rebuild.
    void checkInBackground(QObject *context, std::function<void()> done);
    // Deletes the unpinned clips captured more than `days` calendar days ago
    // on a worker thread, over a connection of its own, a short transaction
    // at a time, while the program goes on (reads never wait for it, a save
    // for one transaction at most); the container tells of the deletions as
    // of a save, a few times a second. stopWork() or a rebuild of the store
    // ends it; the next launch deletes the rest.
    void deleteOldItemsInBackground(int days);
    // Stops the check, rebuild or deletion under way, and waits for it (at
    // quit): the store goes on as it is.
    void stopWork();
    // The run ends cleanly: the next launch need not check the pages.
    void markCleanQuit();
    // For a process that ends before it closes the store: what to run as it
    // ends (any thread, also once the provider is gone). The store's write
    // under way ends and no later one begins (ModelContainer::holdAtExit()),
    // the run is marked as ended cleanly, as the store is left whole, and
    // the lock is let go; a write that does not end in time is left to
    // SQLite's log, and the run is left marked as unclean (the next launch
    // checks the store). Nothing without a store.
    std::function<void()> holdAtExit() const;
    // At quit, once nothing reads or writes records any more: the store is
    // closed (every later read or save fails) and the lock let go, so that
    // a new launch can take over at once.
    void close();
    // The launch is done: another launch no longer waits for it to start.
    void markStarted();
    // Who holds the store now (read afresh).
    Holder holder() const;
    // Tries again to open the store after it was held by another Quillbox
    // that has since ended; whether it is open now.
    bool retryOpen();

    // The four locations handled together as one store: the file, "-wal",
    // "-shm" and the hidden support folder "." + stem + "_SUPPORT".
    static QStringList artifactURLs(const QString &storeFile);

private:
    void createContainer();
    bool takeLock();
    void markStarting();
    void importLegacyStoreIfNeeded();
    QStringList legacyStoreURLs() const { return m_options.legacyStores; }
    // Copies one store's artifacts onto another's; throws the first failure.
    static void copyStoreArtifacts(const QString &from, const QString &to);
    // Moves the store's artifacts into a new backup folder, the store file
    // last (only linked there with `keepStoreFile`, where the file system
    // allows it); false when the store file was not backed up.
    bool backUpStoreArtifacts(const QString &what, QString *folder = nullptr, bool keepStoreFile = false);

    // A rebuild is written to "<store>.rebuilding" and renamed
    // "<store>.rebuilt" once it is complete; that file takes the store's
    // name in one step once the damaged files are in a backup folder.
    QString rebuildingFile() const;
    QString rebuiltFile() const;
    static StoreRecovery::Result rebuildInto(const QString &store, const QString &target,
                                             const std::atomic<bool> *cancelled);
    bool finishRebuiltFile();
    bool putRebuiltInPlace(QString *backup);
    // At launch: a rebuilt file that a killed run did not put in place.
    void finishInterruptedRepair();
    // At open, before anything runs.
    void rebuildDamagedStore();
    // While the program runs: on a worker thread.
    void watchForDamage();
    void startRepair();
    void finishRepair(const std::optional<StoreError> &rebuildError);
    void fail(const QString &line, const QString &message, qint64 ownerPid = 0);
    // Ends the deletion of old clips under way, and waits for it.
    void stopSweep();

    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<ModelContainer> m_container;
    std::optional<Failure> m_failure;
    std::optional<Repair> m_repair;
    bool m_checkedAtOpen = false;
    bool m_backgroundCheckStarted = false;
    bool m_repairGaveUp = false;
    // The check of the pages and the rebuild, each apart, behind the main thread.
    Workers::Serial m_check{Workers::Pool::Background};
    Workers::Serial m_rebuild{Workers::Pool::Background};
    // As the main thread: a save of the program waits for the sweep's
    // transaction under way, which a lowered thread could be kept from ending.
    Workers::Serial m_sweeper{Workers::Pool::Waited};
    std::shared_ptr<std::atomic<bool>> m_sweepStop;
    std::shared_ptr<std::atomic<bool>> m_cancelled = std::make_shared<std::atomic<bool>>(false);
    QMetaObject::Connection m_tracking;
    QList<ModelChange> m_changedDuringRepair;
    std::function<void()> m_repairDone;
};
