#pragma once

#include <QList>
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
    qint64 row = 0;  // the clip's row, when it is known by that and not by `id`
};
Target targetOf(const ModelContainer &container, const ClipboardItem &item);

// Stores `language` for the clip, unless it went, changed or has a guess
// meanwhile; returns whether it did. Any thread: it writes on a connection
// of its own, which may wait for another writer (the retention clean-up),
// but never holds the container's connection. Throws StoreError.
bool store(const Target &target, const QString &language);

struct Guess {
    Target target;
    QString language;  // a raw name, "" for none
};
// Stores guesses of clips of one store in one write, each as store() does;
// returns how many it stored. Any thread. Throws StoreError (and stores none).
int store(const QList<Guess> &guesses);

// The stored guess of the clip `id`: nothing while there is none (or no
// such clip). Throws StoreError.
std::optional<QString> stored(const ModelContainer &container, const QUuid &id);

// Internal: adds the column and the triggers that forget a guess (in the
// store's schema transaction).
void prepare(SQLite::Database &db);

} // namespace StoredLanguage
