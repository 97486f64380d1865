#pragma once

#include "ModelChanges.h"
#include "Schema.h"

#include <QObject>
#include <QString>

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
    // own (any thread). Throws StoreError: Damaged when pages are damaged.
    static void checkPages(const QString &path);
    // How many page checks this process has run (at open or alone).
    static int pageChecksRun();
    // The schema of Quillbox's store: version 1.0.0 with its four models.
    static const StoreSchema &quillboxSchema();

    ~ModelContainer() override;

    QString path() const { return m_path; }

    // Writes the write-ahead log back into the store file and empties it, so
    // that nothing deleted lingers in either (deleted rows are zeroed in the
    // store file). Throws StoreError.
    void checkpoint();
    // Gives back what the connection holds for pages read earlier: its page
    // cache and the pages of the store file mapped into memory (the map is
    // made again by the next read). Errors are ignored: nothing is lost.
    void releaseMemory();
    const StoreSchema &schema() const { return m_schema; }

    // Closes the connection: until adoptConnection(), every read and save
    // fails with StoreError.
    void close();
    // Takes over the connection of another container on the same path (a
    // store put in place of this one's file); `other` is left closed.
    void adoptConnection(ModelContainer &other);

    // Internal: the shared connection of every context made on the container.
    const std::shared_ptr<StoreConnection> &connection() const { return m_connection; }

Q_SIGNALS:
    // After any context on this container saved (the changes are in the file).
    void didSave(const ModelChanges &changes);

private:
    friend class ModelContext;
    ModelContainer(QString path, StoreSchema schema, std::shared_ptr<StoreConnection> connection);

    QString m_path;
    StoreSchema m_schema;
    std::shared_ptr<StoreConnection> m_connection;
};
