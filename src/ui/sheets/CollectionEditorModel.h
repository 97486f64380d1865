#pragma once

#include "store/ClipboardItem.h"
#include "CollectionMatchCounter.h"
#include "store/SmartCollection.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <QUuid>
#include <QtQml/qqmlregistration.h>

#include <optional>

class ModelContext;

// The smart-collection editor: a new collection or one being edited, its
// name, icon and colour, its five filters, and a live count of the clips it
// would hold. Edits stay here until Save, which updates the collection (or
// inserts a new one) and saves the store; Delete removes the collection
// record, never its clips. A store that refuses the write is rolled back and
// the editor stays open with the reason in `errorMessage`.
class CollectionEditorModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the history window.")
    // An existing collection is edited (else a new one is made).
    Q_PROPERTY(bool editing READ editing NOTIFY loaded)
    Q_PROPERTY(QString headerSymbol READ headerSymbol NOTIFY loaded)
    Q_PROPERTY(QString headerTitle READ headerTitle NOTIFY loaded)
    // The delete confirmation's title, with the stored name.
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY loaded)
    Q_PROPERTY(QString name READ name WRITE setName NOTIFY nameChanged)
    // The name is not blank.
    Q_PROPERTY(bool canSave READ canSave NOTIFY nameChanged)
    Q_PROPERTY(QString icon READ icon WRITE setIcon NOTIFY iconChanged)
    Q_PROPERTY(QString colorHex READ colorHex WRITE setColorHex NOTIFY colorHexChanged)
    Q_PROPERTY(QStringList iconOptions READ iconOptions CONSTANT)
    Q_PROPERTY(QStringList colorOptions READ colorOptions CONSTANT)
    // Empty for any type, else a stored type name.
    Q_PROPERTY(QString filterContentType READ filterContentType WRITE setFilterContentType NOTIFY filtersChanged)
    // "Any type", or the label of the chosen type.
    Q_PROPERTY(QString contentTypeLabel READ contentTypeLabel NOTIFY filtersChanged)
    // The stored type names the menu offers, in order.
    Q_PROPERTY(QStringList contentTypes READ contentTypes CONSTANT)
    Q_PROPERTY(QString filterSourceApp READ filterSourceApp WRITE setFilterSourceApp NOTIFY filtersChanged)
    // The committed tag (shown as a chip) and the tag being typed.
    Q_PROPERTY(QString filterTag READ filterTag WRITE setFilterTag NOTIFY filtersChanged)
    Q_PROPERTY(QString tagDraft READ tagDraft WRITE setTagDraft NOTIFY filtersChanged)
    Q_PROPERTY(QString filterTextPattern READ filterTextPattern WRITE setFilterTextPattern NOTIFY filtersChanged)
    // Numerals only: anything else is dropped as it is typed.
    Q_PROPERTY(QString filterDaysBack READ filterDaysBack WRITE setFilterDaysBack NOTIFY filtersChanged)
    Q_PROPERTY(int matchCount READ matchCount NOTIFY countChanged)
    Q_PROPERTY(int manualCount READ manualCount NOTIFY countChanged)
    // "12 items right now (3 added by hand). New copies that match join automatically."
    Q_PROPERTY(QString countText READ countText NOTIFY countChanged)
    // A count is under way on the counting thread.
    Q_PROPERTY(bool counting READ counting NOTIFY countingChanged)
    Q_PROPERTY(bool showDeleteConfirm READ showDeleteConfirm WRITE setShowDeleteConfirm NOTIFY
                   showDeleteConfirmChanged)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY errorMessageChanged)

public:
    // The five filters as save and the count take them; none where unset.
    struct FilterValues {
        std::optional<QString> contentType;
        std::optional<QString> sourceApp;
        std::optional<QString> tag;
        std::optional<QString> textPattern;
        std::optional<qint64> daysBack;
        bool operator==(const FilterValues &) const = default;
    };

    // `context` is the store context the collection is read from and written
    // to (not owned).
    explicit CollectionEditorModel(ModelContext *context, QObject *parent = nullptr);

    // Starts an editing: of the collection with that id, or of a new one for
    // a null id (or one no longer stored); the count runs over `clips`, or
    // by the counter set with setCounter().
    void open(const QUuid &collectionId, const QList<ClipboardItemPtr> &clips = {});
    // The history changed while the editor is open: count over these clips.
    void setClips(const QList<ClipboardItemPtr> &clips);
    CollectionMatchCounter &counter() { return m_clipCounter; }
    // Counts by `counter` (not owned; it outlives the editor) instead of over
    // the clips handed to it; none: over the clips again.
    void setCounter(CollectionDraftCounter *counter);
    // Counts the draft again (the history it is counted over changed).
    void recount();

    bool editing() const { return m_collection != nullptr; }
    QString headerSymbol() const;
    QString headerTitle() const;
    QString deleteTitle() const;
    QString name() const { return m_name; }
    void setName(const QString &name);
    QString trimmedName() const;
    bool canSave() const { return !trimmedName().isEmpty(); }
    QString icon() const { return m_icon; }
    void setIcon(const QString &icon);
    QString colorHex() const { return m_colorHex; }
    void setColorHex(const QString &hex);
    static QStringList iconOptions();
    // What a screen reader calls an icon of iconOptions ("Code icon").
    Q_INVOKABLE static QString iconTitle(const QString &symbol);
    static QStringList colorOptions();
    // What a screen reader calls a colour of colorOptions ("Blue").
    Q_INVOKABLE static QString colorTitle(const QString &hex);
    QString filterContentType() const { return m_filterContentType; }
    void setFilterContentType(const QString &type);
    QString contentTypeLabel() const;
    static QStringList contentTypes();
    // "Text", "Rich Text", "Image", "File", "Color", "Link"; "Any type" for others.
    Q_INVOKABLE static QString contentTypeTitle(const QString &type);
    QString filterSourceApp() const { return m_filterSourceApp; }
    void setFilterSourceApp(const QString &app);
    QString filterTag() const { return m_filterTag; }
    void setFilterTag(const QString &tag);
    QString tagDraft() const { return m_tagDraft; }
    void setTagDraft(const QString &draft);
    QString filterTextPattern() const { return m_filterTextPattern; }
    void setFilterTextPattern(const QString &pattern);
    QString filterDaysBack() const { return m_filterDaysBack; }
    void setFilterDaysBack(const QString &days);
    int matchCount() const { return int(m_counter->result().matches); }
    int manualCount() const { return int(m_counter->result().manual); }
    QString countText() const;
    bool counting() const { return m_counter->isCounting(); }
    bool showDeleteConfirm() const { return m_showDeleteConfirm; }
    void setShowDeleteConfirm(bool show);
    QString errorMessage() const { return m_errorMessage; }

    // The committed tag, else the typed one without spaces and tabs at its ends.
    QString effectiveTag() const;
    FilterValues filterValues() const;
    // A day count: an optional sign and ASCII digits within 64 bits; else none.
    static std::optional<qint64> parseDays(const QString &text);
    // The count sentence for N clips, M of them added by hand.
    static QString countSentence(qsizetype matches, qsizetype manual);

    // The typed tag becomes the tag filter (when it is not blank).
    Q_INVOKABLE void commitTag();
    // Saves the collection; false (and the editor stays) when the name is
    // blank or the store refused it.
    Q_INVOKABLE bool save();
    Q_INVOKABLE void cancel();
    // Deletes the edited collection after `aboutToDelete`; false when the
    // store refused it.
    Q_INVOKABLE bool deleteCollection();

Q_SIGNALS:
    void loaded();
    void nameChanged();
    void iconChanged();
    void colorHexChanged();
    void filtersChanged();
    void countChanged();
    void countingChanged();
    void showDeleteConfirmChanged();
    void errorMessageChanged();
    // The edited collection is about to be deleted (it still exists).
    void aboutToDelete();
    void saved();
    void closed();

private:
    void setErrorMessage(const QString &message);
    void applyFilters(SmartCollection &collection) const;

    ModelContext *m_context = nullptr;
    SmartCollectionPtr m_collection;
    std::optional<QList<QUuid>> m_manualIDs;
    QString m_storedName;
    QString m_name;
    QString m_icon;
    QString m_colorHex;
    QString m_filterContentType;
    QString m_filterSourceApp;
    QString m_filterTag;
    QString m_tagDraft;
    QString m_filterTextPattern;
    QString m_filterDaysBack;
    bool m_showDeleteConfirm = false;
    QString m_errorMessage;
    CollectionMatchCounter m_clipCounter;
    CollectionDraftCounter *m_counter = nullptr;
};
