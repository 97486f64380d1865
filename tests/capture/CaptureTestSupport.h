#pragma once

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QTemporaryDir>

#include <memory>

// A fresh store in a temporary folder, opened with the program's schema.
struct TempStore {
    QTemporaryDir dir;
    std::unique_ptr<ModelContainer> container;

    TempStore()
    {
        container = ModelContainer::open(dir.path() + QStringLiteral("/Quillbox.store"), ModelContainer::quillboxSchema());
    }

    // Every stored clip, newest first, seen through a fresh context.
    QList<ClipboardItemPtr> clips() const
    {
        ModelContext context(*container);
        FetchDescriptor<ClipboardItem> all;
        all.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp, SortDescriptor::Reverse)};
        return context.fetch(all);
    }
};

// A plain-text clip (or another kind) with the given text, captured at `when`.
inline ClipboardItemPtr textClip(const QString &text, const QDateTime &when, ClipboardType type = ClipboardType::plainText)
{
    ClipboardItem::Values v;
    v.timestamp = when;
    v.type = type;
    v.content = text.toUtf8();
    v.preview = text;
    v.size = text.toUtf8().size();
    return std::make_shared<ClipboardItem>(v);
}
