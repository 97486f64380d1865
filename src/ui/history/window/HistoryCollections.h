#pragma once

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class HistorySheets;
class MainWindowViewModel;

// The sidebar's smart collections: a new one and a change open the
// collection editor; a deletion removes one from the store. Showing a
// collection that goes, the sidebar goes back to All history. Main thread only.
class HistoryCollections : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
public:
    HistoryCollections(MainWindowViewModel *history, HistorySheets *sheets, QObject *parent = nullptr);

    Q_INVOKABLE void newCollection();
    Q_INVOKABLE void editCollection(const QString &collectionId);
    // Deletes a collection from the store; nothing is left half deleted.
    Q_INVOKABLE void deleteCollection(const QString &collectionId);

private:
    // A collection goes: the sidebar leaves it when it shows it.
    void leave(const QUuid &collectionId);

    QPointer<MainWindowViewModel> m_history;
    QPointer<HistorySheets> m_sheets;
};
