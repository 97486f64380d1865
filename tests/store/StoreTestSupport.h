#pragma once

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "StoreConnection.h"

#include <QDir>
#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// Whether the store file `store` or its write-ahead log holds these bytes.
inline bool storeFilesHold(const QString &store, const QByteArray &needle)
{
    for (const QString &suffix : {QString(), QStringLiteral("-wal")}) {
        QFile f(store + suffix);
        if (f.open(QIODevice::ReadOnly) && f.readAll().contains(needle))
            return true;
    }
    return false;
}

// A fresh store in a new folder in `folder` (the temporary folder, which a
// test may have moved onto a small disk), opened with the program's schema.
struct TempStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;

    explicit TempStore(const QString &folder = QDir::tempPath()) : dir(folder + QStringLiteral("/store-XXXXXX"))
    {
        container = ModelContainer::open(path(), ModelContainer::quillboxSchema());
    }
    QString path() const { return dir.path() + QStringLiteral("/Quillbox.store"); }
    void reopen()
    {
        container.reset();
        container = ModelContainer::open(path(), ModelContainer::quillboxSchema());
    }
    // Whether the store file or its write-ahead log holds these bytes.
    bool filesHold(const QByteArray &needle) const { return storeFilesHold(path(), needle); }
};

// A plain-text clip with the given text, captured at `when`.
inline std::shared_ptr<ClipboardItem> textClip(const QString &text, const QDateTime &when = QDateTime::currentDateTime(),
                                               ClipboardType type = ClipboardType::plainText)
{
    ClipboardItem::Values v;
    v.timestamp = when;
    v.type = type;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = text.toUtf8().size();
    return std::make_shared<ClipboardItem>(v);
}

// The previews of the clips, in their order.
inline QStringList previews(const QList<ClipboardItemPtr> &items)
{
    QStringList out;
    for (const auto &item : items)
        out.append(item->preview());
    return out;
}

// Makes the writes of one table of the store fail, as a full disk would
// ("disk full"), while it lives: every insert, update and delete, or only the
// kinds given ("DELETE").
class RefusedWrites
{
public:
    RefusedWrites(ModelContainer &container, const QByteArray &table,
                  const QList<QByteArray> &kinds = {"INSERT", "UPDATE", "DELETE"})
        : m_container(container)
    {
        for (const QByteArray &kind : kinds) {
            const QByteArray trigger = "refuse_" + table + '_' + kind;
            const QByteArray create = "CREATE TEMP TRIGGER " + trigger + " BEFORE " + kind + " ON " + table
                                      + " BEGIN SELECT RAISE(ABORT, 'disk full'); END";
            m_container.connection()->exec(create.constData());
            m_triggers.append(trigger);
        }
    }
    ~RefusedWrites()
    {
        for (const QByteArray &trigger : std::as_const(m_triggers))
            m_container.connection()->execQuietly(QByteArray("DROP TRIGGER IF EXISTS " + trigger).constData());
    }
    RefusedWrites(const RefusedWrites &) = delete;
    RefusedWrites &operator=(const RefusedWrites &) = delete;

private:
    ModelContainer &m_container;
    QList<QByteArray> m_triggers;
};
