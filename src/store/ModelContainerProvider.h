#pragma once

#include "ModelContainer.h"

#include <QObject>
#include <QString>
#include <QStringList>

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
    // damaged store is then rebuilt as at open, the container going on with
    // the rebuilt file (repair() tells of it). `done` runs on `context`'s
    // thread afterwards, unless the check was not needed.
    void checkInBackground(QObject *context, std::function<void()> done);
    // The run ends cleanly: the next launch need not check the pages.
    void markCleanQuit();

    // The four locations handled together as one store: the file, "-wal",
    // "-shm" and the hidden support folder "." + stem + "_SUPPORT".
    static QStringList artifactURLs(const QString &storeFile);

private:
    void createContainer();
    bool takeLock();
    void importLegacyStoreIfNeeded();
    QStringList legacyStoreURLs() const { return m_options.legacyStores; }
    // Copies one store's artifacts onto another's; throws the first failure.
    static void copyStoreArtifacts(const QString &from, const QString &to);
    // Moves the store's artifacts into a new backup folder; false when the
    // store file itself stayed.
    bool backUpStoreArtifacts(const QString &what, QString *folder = nullptr);
    void rebuildDamagedStore();
    void fail(const QString &line, const QString &message, qint64 ownerPid = 0);

    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<ModelContainer> m_container;
    std::optional<Failure> m_failure;
    std::optional<Repair> m_repair;
    bool m_checkedAtOpen = false;
    bool m_backgroundCheckStarted = false;
};
