#pragma once

#include "ModelContainer.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class QLockFile;

// Owner of the one model container over "Quillbox.store". Made on first use,
// during launch; opening it imports an older store from a legacy location when
// there is no store yet, or moves an unreadable store to a backup folder and
// starts with an empty one. Main thread only.
class ModelContainerProvider
{
public:
    struct Options {
        QString storeFile;          // the store file's path
        QStringList legacyStores;   // older store files, in order of preference
        QString lockFile;           // single-instance lock beside the store
        // Called when the store cannot be opened at all; must not return in
        // the program (the default prints the message and aborts).
        std::function<void(const QString &message)> fatal;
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

    // The opened container; always present once the program runs.
    ModelContainer &container() const { return *m_container; }
    bool hasContainer() const { return m_container != nullptr; }

    // The four locations handled together as one store: the file, "-wal",
    // "-shm" and the hidden support folder "." + stem + "_SUPPORT".
    static QStringList artifactURLs(const QString &storeFile);

private:
    void createContainer();
    void importLegacyStoreIfNeeded();
    QStringList legacyStoreURLs() const { return m_options.legacyStores; }
    // Copies one store's artifacts onto another's; throws the first failure.
    static void copyStoreArtifacts(const QString &from, const QString &to);
    void backUpStoreArtifacts();
    void stop(const QString &message);

    Options m_options;
    std::unique_ptr<QLockFile> m_lock;
    std::unique_ptr<ModelContainer> m_container;
};
