#pragma once

#include "ui/sheets/CollectionEditorModel.h"
#include "ui/sheets/EditItemSheetModel.h"
#include "HistoryStates.h"

#include <QObject>
#include <QPointer>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

class IndexDraftCounter;
class MainWindowViewModel;

// The sheets of the history window: which one stands over it (one at a time),
// what it was opened on, and the view models of the edit sheet and the
// collection editor. Opening a sheet loads its view model afresh; a sheet
// that closes itself (saved, cancelled) closes here too. Main thread only.
class HistorySheets : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    Q_PROPERTY(HistoryStates::Sheet openSheet READ openSheet NOTIFY openSheetChanged FINAL)
    // The clip whose edit sheet is open, or empty.
    Q_PROPERTY(QString editingItemId READ editingItemId NOTIFY openSheetChanged FINAL)
    // The image clip the image-text sheet reads (row menu "Extract Text from
    // Image"), or empty.
    Q_PROPERTY(QString ocrItemId READ ocrItemId NOTIFY openSheetChanged FINAL)
    // The text the new-snippet sheet opens with.
    Q_PROPERTY(QString snippetPrefillContent READ snippetPrefillContent NOTIFY openSheetChanged FINAL)
    // The collection the collection editor edits (empty: a new one).
    Q_PROPERTY(QString editingCollectionId READ editingCollectionId NOTIFY openSheetChanged FINAL)
    Q_PROPERTY(EditItemSheetModel *editSheet READ editSheet CONSTANT FINAL)
    Q_PROPERTY(CollectionEditorModel *collectionEditor READ collectionEditor CONSTANT FINAL)

public:
    explicit HistorySheets(MainWindowViewModel *history, QObject *parent = nullptr);

    HistoryStates::Sheet openSheet() const { return m_open; }
    bool isOpen() const { return m_open != HistoryStates::Sheet::NoSheet; }
    QString editingItemId() const;
    QString ocrItemId() const;
    QString snippetPrefillContent() const { return m_snippetPrefill; }
    QString editingCollectionId() const;
    EditItemSheetModel *editSheet() const { return m_editSheet; }
    CollectionEditorModel *collectionEditor() const { return m_collectionEditor; }

    // The edit sheet over a clip's text.
    Q_INVOKABLE void openEditSheet(const QString &clipId);
    // The image-text sheet over an image clip.
    Q_INVOKABLE void openImageText(const QString &clipId);
    // The new-snippet sheet with this text; one already open keeps its text.
    Q_INVOKABLE void openSnippetEditor(const QString &prefill);
    // The collection editor on a collection, or on a new one (null id).
    void openCollectionEditor(const QUuid &collectionId);
    // Closes that sheet when it is the one open.
    Q_INVOKABLE void closeSheet(HistoryStates::Sheet sheet);

    // The image-text sheet's Copy: the text as a copy from another
    // application, so the capture records it.
    Q_INVOKABLE void copyRecognisedText(const QString &text);
    // Its "Save as new item": closes the sheet, then stores the text as a
    // new clip with the image clip's source.
    Q_INVOKABLE void saveRecognisedText(const QString &text);

Q_SIGNALS:
    void openSheetChanged();
    // The collection editor is about to delete the collection it edits.
    void editedCollectionAboutToBeDeleted(const QUuid &collectionId);

private:
    void open(HistoryStates::Sheet sheet, const QUuid &subject);

    QPointer<MainWindowViewModel> m_history;
    HistoryStates::Sheet m_open = HistoryStates::Sheet::NoSheet;
    QUuid m_subject;   // the clip or collection the open sheet is about
    QString m_snippetPrefill;
    EditItemSheetModel *m_editSheet = nullptr;
    CollectionEditorModel *m_collectionEditor = nullptr;
    IndexDraftCounter *m_indexCounter = nullptr;  // the editor's, over the index
};
