#pragma once

#include "platform/base/SymbolName.h"

#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqmlregistration.h>

class Updater;

// What the software-update row shows: whether a check may start, when the
// last one ran, and the title, subtitle and tile that follow from its outcome.
// "Up to date" is claimed only after a check that succeeded and found nothing
// newer.
class CheckForUpdatesViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made over the program's updater by the window that shows it.")
    Q_PROPERTY(bool canCheckForUpdates READ canCheckForUpdates NOTIFY changed)
    Q_PROPERTY(QDateTime lastCheck READ lastCheck NOTIFY changed)
    Q_PROPERTY(bool upToDate READ upToDate NOTIFY changed)
    Q_PROPERTY(QString title READ title NOTIFY changed)
    Q_PROPERTY(QString lastCheckText READ lastCheckText NOTIFY changed)
    Q_PROPERTY(QString symbol READ symbol NOTIFY changed)
public:
    explicit CheckForUpdatesViewModel(Updater *updater, QObject *parent = nullptr);

    bool canCheckForUpdates() const { return m_canCheckForUpdates; }
    QDateTime lastCheck() const { return m_lastCheck; }
    bool upToDate() const;
    QString title() const;
    QString lastCheckText() const;
    QString symbol() const { return upToDate() ? SymbolName("checkmark.circle.fill")
                                               : SymbolName("arrow.triangle.2.circlepath"); }

    Q_INVOKABLE void checkForUpdates();

    // The subtitle for a last check at `lastCheck`, seen at `now`, in the
    // formats of `localeName` (an ICU locale such as "en_US").
    static QString lastCheckText(const QDateTime &lastCheck, const QDateTime &now, const QString &localeName);

Q_SIGNALS:
    void changed();

private:
    void refresh();

    QPointer<Updater> m_updater;
    bool m_canCheckForUpdates = false;
    QDateTime m_lastCheck;
};
