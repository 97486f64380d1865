#pragma once

#include <QList>
#include <QMetaType>
#include <QString>
#include <QUuid>

#include <algorithm>

// What one save changed: one entry per record.
struct ModelChange {
    enum Kind : quint8 { Inserted, Updated, Deleted };
    QString entity;  // model name, e.g. "ClipboardItem"
    QUuid id;
    Kind kind;
};

struct ModelChanges {
    QList<ModelChange> changes;

    bool isEmpty() const { return changes.isEmpty(); }
    // Whether any record of `entity` was inserted, updated or deleted.
    bool touches(const QString &entity) const
    {
        return std::any_of(changes.cbegin(), changes.cend(), [&](const ModelChange &c) { return c.entity == entity; });
    }
    QList<QUuid> ids(const QString &entity, ModelChange::Kind kind) const
    {
        QList<QUuid> out;
        for (const ModelChange &c : changes)
            if (c.entity == entity && c.kind == kind)
                out.append(c.id);
        return out;
    }
};

Q_DECLARE_METATYPE(ModelChanges)
