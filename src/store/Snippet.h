#pragma once

#include "PersistentModel.h"
#include "Predicate.h"

#include <QDateTime>
#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

// A reusable text: a titled template filed under a group, optionally bound
// to a quick-paste slot (0 to 8), pasted with its placeholders filled in.
class Snippet final : public PersistentModel
{
public:
    enum FieldIndex : int { Id, Title, Content, CollectionName, ShortcutIndex, CreatedAt, UpdatedAt, IsPinned, FieldCount };

    static const EntitySchema &schema();
    struct Fields {
        static inline const Field<QUuid> id{&schema, Id};
        static inline const Field<QString> title{&schema, Title};
        static inline const Field<QString> content{&schema, Content};
        static inline const Field<QString> collectionName{&schema, CollectionName};
        static inline const Field<qint64> shortcutIndex{&schema, ShortcutIndex};
        static inline const Field<QDateTime> createdAt{&schema, CreatedAt};
        static inline const Field<QDateTime> updatedAt{&schema, UpdatedAt};
        static inline const Field<bool> isPinned{&schema, IsPinned};
    };

    // A new snippet: a random id, createdAt now and updatedAt now (read again).
    Snippet(const QString &title, const QString &content, const QString &collectionName,
            std::optional<qint64> shortcutIndex, bool isPinned = false);

    const EntitySchema &entitySchema() const override { return schema(); }
    QUuid modelID() const override { return m_id; }

    QUuid id() const { return m_id; }
    void setId(const QUuid &v) { setField(m_id, v, Id); }
    QString title() const { return m_title; }
    void setTitle(const QString &v) { setField(m_title, v, Title); }
    QString content() const { return m_content; }
    void setContent(const QString &v) { setField(m_content, v, Content); }
    QString collectionName() const { return m_collectionName; }
    void setCollectionName(const QString &v) { setField(m_collectionName, v, CollectionName); }
    std::optional<qint64> shortcutIndex() const { return m_shortcutIndex; }
    void setShortcutIndex(const std::optional<qint64> &v) { setField(m_shortcutIndex, v, ShortcutIndex); }
    QDateTime createdAt() const { return m_createdAt; }
    void setCreatedAt(const QDateTime &v) { setField(m_createdAt, v, CreatedAt); }
    QDateTime updatedAt() const { return m_updatedAt; }
    void setUpdatedAt(const QDateTime &v) { setField(m_updatedAt, v, UpdatedAt); }
    bool isPinned() const { return m_isPinned; }
    void setIsPinned(bool v) { setField(m_isPinned, v, IsPinned); }

    // The content with "{{date}}" (medium date), "{{time}}" (short time) and
    // "{{clipboard}}" (the pasteboard's plain text, when it has one) filled
    // in, in that order; text inserted by a step is never expanded again.
    QString processedContent() const;
    // What "{{date}}" and "{{time}}" become at `when`: the medium date and the
    // short time of the user's locale.
    static QString dateText(const QDateTime &when);
    static QString timeText(const QDateTime &when);

protected:
    void readRow(const RowReader &row) override;
    void readLazy(const RowReader &, int) override {}
    void unloadLazy(int) override {}
    void writeField(RowWriter &writer, int field) const override;

private:
    Snippet() = default;
    static std::shared_ptr<PersistentModel> create();

    QUuid m_id;
    QString m_title;
    QString m_content;
    QString m_collectionName;
    std::optional<qint64> m_shortcutIndex;
    QDateTime m_createdAt;
    QDateTime m_updatedAt;
    bool m_isPinned = false;
};

using SnippetPtr = std::shared_ptr<Snippet>;
