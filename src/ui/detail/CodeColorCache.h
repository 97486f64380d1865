#pragma once

#include "CodeColorRun.h"
#include "analysis/CodeLanguage.h"

#include <QByteArray>
#include <QHash>
#include <QStringView>

#include <optional>

// The runs of the last eight highlighted texts, so that going back to a
// recently shown clip colours it at once. Main thread only.
namespace CodeColorCache {

// A text and its language. The text is held as a SHA-256 digest, so two
// different texts never share an entry.
struct Key {
    QByteArray digest;
    std::optional<CodeLanguage> language;

    static Key forText(QStringView text, std::optional<CodeLanguage> language);
    bool operator==(const Key &) const = default;
};

size_t qHash(const Key &key, size_t seed = 0);

inline constexpr int capacity = 8;

// The runs stored for the key, which becomes the most recently used; nothing
// when there are none.
std::optional<CodeColorRuns> get(const Key &key);
// Stores the runs as the most recently used entry; the least recently used
// entry beyond the capacity goes.
void store(const CodeColorRuns &runs, const Key &key);

// Forgets every entry (tests).
void clear();
// The keys from least to most recently used (tests).
QList<Key> order();

} // namespace CodeColorCache
