#pragma once

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>

class ModelContainer;

// Works figures of the store out on a worker thread: at refresh(), when it
// becomes active and, while active, 150 ms after the last of a run of saves.
// `work` runs on the worker and returns what to do with its result on the
// main thread; a result that a newer refresh has overtaken is dropped.
class BackgroundRefresh : public QObject
{
    Q_OBJECT
public:
    using Work = std::function<std::function<void()>()>;

    BackgroundRefresh(ModelContainer *container, Work work, QObject *parent = nullptr);

    void refresh();
    // A page shows the figures: they follow the store.
    bool active() const { return m_active; }
    void setActive(bool active);
    // A computation is under way.
    bool loading() const { return m_running > 0; }

Q_SIGNALS:
    void loadingChanged();

private:
    QPointer<ModelContainer> m_container;
    Work m_work;
    QTimer m_debounce;
    quint64 m_generation = 0;
    int m_running = 0;
    bool m_active = false;
};
