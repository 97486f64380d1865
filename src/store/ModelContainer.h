#pragma once

#include "ModelChanges.h"
#include "Schema.h"
#include "platform/base/Workers.h"

#include <QObject>
#include <QString>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>

struct StoreConnection;

// One store file (SQLite in WAL mode) with the tables of its schema. Records
// are read and written through model contexts made on the container; several
// contexts may exist at once and each sees the others' saved changes on its
// next fetch. Main thread only.
class ModelContainer : public QObject
{
    Q_OBJECT
public:
    // Opens (creating when missing) the store file, checks its pages and
    // creates or migrates its tables. Throws StoreError: Busy when another
    // connection holds the file, Unreadable when it is no database or another
    // program's, Damaged when pages of it are damaged, Full or Failed when the
    // file system does not let it be opened or written (or a newer version
    // wrote it).
    // `checkPages` false leaves out the check of every page (which reads the
    // whole file): a damaged page then shows when it is read.
    static std::unique_ptr<ModelContainer> open(const QString &path, const StoreSchema &schema,
                                                bool checkPages = true);
    // Checks every page of the store file over a read-only connection of its
    // own (any thread). Throws StoreError: Damaged when pages are damaged,
    // Failed when `cancelled` was set meanwhile.
    static void checkPages(const QString &path, const std::atomic<bool> *cancelled = nullptr);
    // How many page checks this process has run (at open or alone).
    static int pageChecksRun();
    // The schema of Quillbox's store: version 1.0.0 with its four models.
    static const StoreSchema &quillboxSchema();

    ~ModelContainer() override;

    QString path() const { return m_path; }

    // Writes the write-ahead log back into the store file and empties it, so
    // that nothing deleted lingers in either (deleted rows are zeroed in the
    // store file). Never waits for another connection: while one reads the
    // store the log cannot be emptied, and Busy is thrown. Throws StoreError.
    void checkpoint();
    // After something secret was deleted: empties the log as checkpoint()
    // does, off the calling thread, and when that cannot finish now (another
    // program reads the store, the disk is full) tries again after every
    // save and every few seconds until it does.
    void emptyLogOfDeleted();
    // Whether the log may still hold something deleted that it should not.
    bool logHoldsDeleted() const { return m_logHoldsDeleted; }
    // Whether a try at emptying it is under way.
    bool isEmptyingLog() const { return m_logEmptying; }
    // Gives back what the connection holds for pages read earlier: its page
    // cache and the pages of the store file mapped into memory (the map is
    // made again by the next read). Errors are ignored: nothing is lost.
    void releaseMemory();
    const StoreSchema &schema() const { return m_schema; }

    // While a damaged store is rebuilt (by the store's owner, off the main
    // thread): reads and saves go on in this container's file as far as its
    // damage lets them; what is saved meanwhile is carried over into the
    // rebuilt store.
    bool isRepairing() const { return m_repairing; }
    void setRepairing(bool repairing, bool repaired = false);
    // A save met a damaged page (any thread): the owner rebuilds the store.
    void reportDamage();
    // Copies the current rows of the records `changes` name (or deletes
    // them, when they are gone here) into the store file `other`, which has
    // this schema. A record that cannot be read here is left as it is there;
    // returns how many could not be read. Throws StoreError when `other`
    // cannot be written.
    int carryChangesInto(const QString &other, const QList<ModelChange> &changes);

    // Closes the connection: until adoptConnection(), every read and save
    // fails with StoreError.
    void close();
    // Takes over the connection of another container on the same path (a
    // store put in place of this one's file); `other` is left closed.
    void adoptConnection(ModelContainer &other);

    // For a process that ends before it closes the store: what to run, on
    // any thread and also once the container is gone, as it ends. It waits
    // up to kExitHoldMs for the write under way to end and keeps every later
    // read and write from beginning, so that nothing is half written when
    // the process goes. False when the store was closed already, or a write
    // was still under way (SQLite's log rolls it back at the next open).
    std::function<bool()> holdAtExit() const;
    static constexpr int kExitHoldMs = 400;

    // Internal: the shared connection of every context made on the container.
    const std::shared_ptr<StoreConnection> &connection() const { return m_connection; }

Q_SIGNALS:
    // After any context on this container saved (the changes are in the file).
    void didSave(const ModelChanges &changes);
    // A save met a damaged page (delivered on the container's thread).
    void damageFound();
    // A rebuild of the damaged store began, and ended: with `repaired`, the
    // container goes on with the rebuilt store.
    void repairStarted();
    void repairFinished(bool repaired);

private:
    friend class ModelContext;
    ModelContainer(QString path, StoreSchema schema, std::shared_ptr<StoreConnection> connection);
    // One try at emptying the log for emptyLogOfDeleted(); arms the next.
    void retryEmptyLog();
    // A try ended; `failure` says why it could not empty the log ("": it did).
    void logTried(quint64 asked, const QString &failure);

    QString m_path;
    StoreSchema m_schema;
    std::shared_ptr<StoreConnection> m_connection;
    bool m_logHoldsDeleted = false;
    bool m_repairing = false;
    QString m_logFailure;  // why the last try failed, told once
    QTimer *m_logRetry = nullptr;
    int m_logRetryMs = 0;
    quint64 m_logDeletions = 0;  // secrets deleted, counted by emptyLogOfDeleted()
    bool m_logEmptying = false;
    Workers::Serial m_logWorker{Workers::Pool::Waited};
};
