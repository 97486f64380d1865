#pragma once

#include "Predicate.h"

#include <QDateTime>
#include <QObject>
#include <QTimer>

#include <memory>

class ModelContainer;
class ModelContext;

// Deletes every clip whose expiry time has passed, once a minute, and tells
// the windows ("expiredItemsDeleted"). One per process; main thread only.
class ExpiryManager : public QObject
{
    Q_OBJECT
public:
    static ExpiryManager &shared();

    static constexpr int sweepIntervalMs = 60000;

    // Makes the manager's own context on the store and starts the sweeps; the
    // first runs one interval later.
    void start(ModelContainer &modelContainer);
    void stop();
    bool isRunning() const { return m_timer.isActive(); }

    // One sweep (run by the timer).
    void checkExpiredItems();
    // The clips a sweep at `now` deletes: those whose expiry time lies
    // strictly before it.
    static Predicate expiredBy(const QDateTime &now);

    explicit ExpiryManager(QObject *parent = nullptr);
    ~ExpiryManager() override;

private:
    QTimer m_timer;
    std::unique_ptr<ModelContext> m_context;
};
