#pragma once

#include <QList>
#include <QString>

#include <memory>

class PersistentModel;

// How a stored field is kept in its column.
enum class ColumnType : quint8 {
    Uuid,        // TEXT, upper-case with hyphens
    Text,        // TEXT
    Integer,     // INTEGER (64-bit)
    Boolean,     // INTEGER 0 or 1
    Date,        // INTEGER, milliseconds since 1970-01-01 UTC
    Real,        // REAL
    Bytes,       // BLOB
    StringList,  // TEXT, a JSON array of strings
    UuidList,    // TEXT, a JSON array of UUID texts
};

// One stored field. Columns are listed in the field order of their model; the
// column name is the field name.
struct ColumnDef {
    const char *name;
    ColumnType type;
    bool optional = false;
    // Loaded on first access rather than with every fetch (big byte fields).
    bool lazy = false;
    // SQL literal of the declared default, used when a migration adds the column.
    const char *defaultSql = nullptr;
};

// One model: its entity name, table, columns and indexes. Field 0 is always
// the model's unique `id`.
struct EntitySchema {
    QString name;
    QString table;
    QList<ColumnDef> columns;
    QList<QList<int>> indexes;  // each a list of field numbers
    std::shared_ptr<PersistentModel> (*create)() = nullptr;

    int fieldCount() const { return int(columns.size()); }
};

// The schema of the store: its version and models, in order.
struct StoreSchema {
    int majorVersion = 1;
    int minorVersion = 0;
    int patchVersion = 0;
    QList<const EntitySchema *> entities;

    // The number kept in PRAGMA user_version.
    int userVersion() const { return majorVersion * 10000 + minorVersion * 100 + patchVersion; }
};
