#pragma once

#include <QString>
#include <QUuid>

#include <memory>
#include <optional>

class ClipboardItem;
class ModelContainer;
struct StoreConnection;
namespace SQLite {
class Database;
}

// The language guessed from a text clip, kept in the clip's row (column
// "codeLanguage": a language's raw name, "" for none, NULL while not
// guessed) so that no later count or launch guesses it again. The store
// itself forgets a guess whenever what it was made from changes (type,
// content, preview, size, file extension or file name), whoever writes.
namespace StoredLanguage {

// One clip as it was when its text was read for a guess.
struct Target {
    std::weak_ptr<StoreConnection> connection;
    QUuid id;
    qint64 timestampMs = 0;
    qint64 size = 0;
    QString preview;
};
Target targetOf(const ModelContainer &container, const ClipboardItem &item);

// Stores `language` for the clip, unless it went, changed or has a guess
// meanwhile; returns whether it did. Any thread. Throws StoreError.
bool store(const Target &target, const QString &language);

// The stored guess of the clip `id`: nothing while there is none (or no
// such clip). Throws StoreError.
std::optional<QString> stored(const ModelContainer &container, const QUuid &id);

// Internal: adds the column and the triggers that forget a guess (in the
// store's schema transaction).
void prepare(SQLite::Database &db);

} // namespace StoredLanguage
