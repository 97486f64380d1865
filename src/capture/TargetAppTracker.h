#pragma once

#include "platform/Workspace.h"

#include <QObject>
#include <QString>

#include <optional>

// The application a paste goes to: the last regular application other than
// this program that came to the front, with its window, so that a paste can
// hand the focus back to it. One per process, made on first use.
class TargetAppTracker : public QObject
{
    Q_OBJECT
    Q_PROPERTY(QString targetAppName READ targetAppName NOTIFY targetChanged)
    Q_PROPERTY(QString targetAppBundleID READ targetAppBundleID NOTIFY targetChanged)
public:
    static TargetAppTracker &shared();

    // Null strings while there is no target.
    QString targetAppName() const { return m_targetAppName; }
    QString targetAppBundleID() const { return m_targetAppBundleID; }
    // The target's window (0 when unknown).
    quint32 targetWindow() const { return m_targetWindow; }
    // The target as the workspace reported it; nothing while there is none.
    std::optional<RunningApp> target() const { return m_target; }

    // Brings the target's window to the front again; false when there is none.
    bool activateTarget();

    // Picks a target from the running applications: the one in front when it
    // qualifies, else the first that does (used at construction).
    void updateTargetApp();

    // For tests: a tracker that takes `identifier` and `pid` as its own.
    TargetAppTracker(const QString &myBundleID, qint64 myPid, QObject *parent = nullptr);

Q_SIGNALS:
    void targetChanged();

private:
    void setupObservers();
    void applicationActivated();
    void windowClassChanged(quint32 window);
    void windowClosed(quint32 window);
    bool isOwn(const RunningApp &app) const;
    void setTarget(const RunningApp &app);
    void clearTarget();

    QString m_targetAppName;
    QString m_targetAppBundleID;
    quint32 m_targetWindow = 0;
    std::optional<RunningApp> m_target;
    QString m_myBundleID;
    qint64 m_myPid = 0;
};
