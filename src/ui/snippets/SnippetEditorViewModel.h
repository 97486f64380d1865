#pragma once

#include "store/Snippet.h"

#include <QObject>
#include <QStringList>
#include <QtQml/qqmlregistration.h>

#include <functional>
#include <optional>

// The snippet editor sheet: one snippet's title, content, collection and
// quick-paste slot as the user edits them. It stores nothing: save() hands
// the four values to the saver its host set, and closes only when that did
// not fail; a failure keeps every field and shows why.
class SnippetEditorViewModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("The view model that shows the editor makes it")
    Q_PROPERTY(bool editing READ editing NOTIFY resetDone)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY resetDone)
    Q_PROPERTY(QString headerSubtitle READ headerSubtitle NOTIFY resetDone)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString content READ content WRITE setContent NOTIFY contentChanged)
    Q_PROPERTY(QString collectionName READ collectionName WRITE setCollectionName NOTIFY collectionNameChanged)
    // 0 to 8, or -1 for none.
    Q_PROPERTY(int shortcutIndex READ shortcutIndex WRITE setShortcutIndex NOTIFY shortcutIndexChanged)
    Q_PROPERTY(QString slotTitle READ slotTitle NOTIFY shortcutIndexChanged)
    Q_PROPERTY(bool canSave READ canSave NOTIFY contentChanged)
    Q_PROPERTY(QStringList sortedCollections READ sortedCollections NOTIFY resetDone)
    Q_PROPERTY(QString collectionHelp READ collectionHelp NOTIFY resetDone)
    Q_PROPERTY(QString dateSample READ dateSample NOTIFY resetDone)
    Q_PROPERTY(QString timeSample READ timeSample NOTIFY resetDone)
    Q_PROPERTY(QString clipboardSample READ clipboardSample NOTIFY resetDone)
    // Why the last save failed; empty otherwise.
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    struct Values {
        QString title;
        QString content;
        QString collectionName;
        std::optional<qint64> shortcutIndex;
    };
    // Stores the values; an empty answer is success, else the reason it failed.
    using Saver = std::function<QString(const Values &)>;

    explicit SnippetEditorViewModel(QObject *parent = nullptr);

    // Starts over: editing `snippet` (or a new one with `prefill`), offering
    // these collections; the clipboard's text is read now.
    void reset(const SnippetPtr &snippet, const QStringList &existingCollections, const QString &prefill = {});
    void setSaver(Saver saver) { m_saver = std::move(saver); }

    // Hands the values over; true when they were stored and the sheet closes.
    Q_INVOKABLE bool save();
    // Closes without saving.
    Q_INVOKABLE void cancel();
    // "None" is -1, slot n (1 to 9) is n - 1.
    Q_INVOKABLE void chooseSlot(int index) { setShortcutIndex(index); }

    bool editing() const { return m_editing; }
    QString headerTitle() const;
    QString headerSubtitle() const { return m_headerSubtitle; }
    QString title() const { return m_title; }
    void setTitle(const QString &v);
    QString content() const { return m_content; }
    void setContent(const QString &v);
    QString collectionName() const { return m_collectionName; }
    void setCollectionName(const QString &v);
    int shortcutIndex() const { return m_shortcutIndex; }
    void setShortcutIndex(int v);
    QString slotTitle() const;
    bool canSave() const;
    QStringList sortedCollections() const { return m_sortedCollections; }
    QString collectionHelp() const;
    QString dateSample() const { return m_dateSample; }
    QString timeSample() const { return m_timeSample; }
    QString clipboardSample() const { return m_clipboardSample; }
    QString errorMessage() const { return m_errorMessage; }

    Values values() const;

Q_SIGNALS:
    void resetDone();
    void titleChanged();
    void contentChanged();
    void collectionNameChanged();
    void shortcutIndexChanged();
    void errorMessageChanged();
    // The sheet closes: after a successful save, or cancelled.
    void finished(bool saved);

private:
    void setErrorMessage(const QString &message);

    Saver m_saver;
    bool m_editing = false;
    QString m_headerSubtitle;
    QString m_title;
    QString m_content;
    QString m_collectionName;
    int m_shortcutIndex = -1;
    QStringList m_sortedCollections;
    QString m_dateSample;
    QString m_timeSample;
    QString m_clipboardSample;
    QString m_errorMessage;
};
