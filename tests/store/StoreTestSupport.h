#pragma once

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"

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

// A fresh store in a temporary folder, opened with the program's schema.
struct TempStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;

    TempStore() { container = ModelContainer::open(path(), ModelContainer::quillboxSchema()); }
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
