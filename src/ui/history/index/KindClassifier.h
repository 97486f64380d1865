#pragma once

#include "store/ClipboardItem.h"
#include "design/QBContentKind.h"

#include <QList>
#include <QObject>
#include <QUuid>

#include <atomic>
#include <memory>
#include <thread>

// Works out the display kinds of many clips into the shared ContentKindCache
// without reading their contents on the main thread: a text clip whose kind
// depends on its content (the language guess) has that content read through
// a store connection of its own and guessed on a thread of its own. Clips
// whose kind needs no content, and the few whose content is in memory, are
// done at once. `finished` follows (on the main thread) once every clip
// handed to the last classify() has its kind in the cache. Main thread only.
class KindClassifier : public QObject
{
    Q_OBJECT

public:
    explicit KindClassifier(QObject *parent = nullptr);
    ~KindClassifier() override;

    // Starts on `items`, cancelling a classification under way. True when
    // every kind is known at once (no `finished` then).
    bool classify(const QList<ClipboardItemPtr> &items);
    bool isBusy() const { return m_job != nullptr; }
    // Waits for the classification under way and takes its kinds.
    void finishNow();

    // The kind of a clip when it can be told without its content.
    static std::optional<QBContentKind> kindWithoutContent(const ClipboardItem &item);

Q_SIGNALS:
    void finished();

private:
    struct Job;
    void take(Job &job);
    void stop();

    std::unique_ptr<Job> m_job;
    quint64 m_generation = 0;
};
