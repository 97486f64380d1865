#pragma once

#include "store/ModelChanges.h"
#include "store/Predicate.h"

#include <QDateTime>
#include <QMetaObject>
#include <QObject>
#include <QTimer>

#include <memory>
#include <optional>

class ModelContainer;
class ModelContext;

// Deletes every clip whose expiry time has passed and tells the windows
// ("expiredItemsDeleted"). It sleeps until the earliest expiry time in the
// store (looked up again whenever clips are saved, the clock is set or the
// machine wakes) and not at all while no clip can expire. One per process;
// main thread only.
class ExpiryManager : public QObject
{
    Q_OBJECT
public:
    static ExpiryManager &shared();

    // No sweep runs sooner than this after start; a sweep that failed is
    // tried again this much later.
    static constexpr int sweepIntervalMs = 60000;
    // The longest single wait. The timer counts neither time the machine
    // sleeps nor a change of the clock: both wake the manager, which works
    // out the wait again; a distant expiry is also looked at this often.
    static constexpr int longestWaitMs = 10 * 60 * 1000;

    // Makes the manager's own context on the store and waits for the first
    // clip to expire; the first sweep runs one interval after start at the
    // soonest.
    void start(ModelContainer &modelContainer);
    void stop();
    bool isRunning() const { return m_context != nullptr; }
    // Milliseconds until the next sweep, or -1 when none is due.
    int nextSweepInMs() const { return m_timer.isActive() ? m_timer.remainingTime() : -1; }

    // One sweep (run by the timer); then waits for the next expiry.
    void checkExpiredItems();
    // The clips a sweep at `now` deletes: those whose expiry time lies
    // strictly before it.
    static Predicate expiredBy(const QDateTime &now);

    explicit ExpiryManager(QObject *parent = nullptr);
    ~ExpiryManager() override;

private:
    // Arms the timer for the earliest expiry in the store (none: stopped).
    void scheduleNextSweep();
    bool sweep();
    void storeSaved(const ModelChanges &changes);
    void clockJumped();

    QTimer m_timer;
    std::unique_ptr<ModelContext> m_context;
    QMetaObject::Connection m_saves;
    QMetaObject::Connection m_clockChanges;
    QMetaObject::Connection m_resumes;
    QDateTime m_firstSweepAt;
};
