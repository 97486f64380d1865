#pragma once

#include <QObject>
#include <QPointer>
#include <QQmlIncubationController>
#include <QTimer>
#include <QtQmlIntegration>

class QQmlEngine;

// While views are made in slices, the engine makes what it makes
// asynchronously a few milliseconds at a time between events. Once they are
// made and nothing else is being made, the engine makes everything at once
// again, as other views expect (a sheet's fields are there when it opens).
class IncubationSlices final : public QObject, public QQmlIncubationController
{
public:
    // The engine's, installed for the first view made in slices; null when
    // the engine has a controller of another kind. Each hold is ended by
    // release().
    static IncubationSlices *hold(QQmlEngine &engine);
    // The engine's, while it has one.
    static IncubationSlices *of(QQmlEngine *engine);
    ~IncubationSlices() override;

    // A view held for is made: the slices end once none is left and nothing
    // is being made.
    void release();
    // Makes all that is being made, now.
    void finish();

protected:
    void incubatingObjectCountChanged(int count) override;

private:
    explicit IncubationSlices(QQmlEngine &engine);
    // Never called from inside an incubation: the engine is let go only
    // between them.
    void slice();
    void uninstall();

    static constexpr int kSliceMs = 4;
    QPointer<QQmlEngine> m_engine;
    QTimer m_tick;
    int m_views = 0;
};

// Holds its engine's incubation slices while `active`: what is begun
// asynchronously meanwhile is made a slice at a time between events also
// when no window is being made (without a controller the engine makes it at
// once).
class IncubationHold : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool active READ isActive WRITE setActive NOTIFY activeChanged)
public:
    explicit IncubationHold(QObject *parent = nullptr);
    ~IncubationHold() override;

    bool isActive() const { return m_active; }
    void setActive(bool active);

Q_SIGNALS:
    void activeChanged();

private:
    bool m_active = false;
    QPointer<IncubationSlices> m_slices;
};
