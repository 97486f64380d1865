#pragma once

#include "store/ClipboardItem.h"
#include "analysis/DetectorKind.h"
#include "design/QBContentKind.h"

#include <QHash>
#include <QUuid>

#include <functional>

#include <optional>

// The display kind of each clip, remembered by id and revision so that list
// rows do not run the language guess again on every redraw. Any change of
// the clip (content, type, file name) gives a new revision and a fresh answer.
// Main thread only.
class ContentKindCache
{
public:
    static ContentKindCache &shared();

    QBContentKind kind(const ClipboardItem &item);
    // The kind of a clip: text clips are code when `recognisesLanguage`
    // (asked for text clips only) says so, text otherwise.
    static QBContentKind classify(const ClipboardItem &item, const std::function<bool()> &recognisesLanguage);
    // The kind a clip's type fixes; none for text types (text or code).
    static std::optional<QBContentKind> kindOfType(ClipboardType type);
    // The remembered kind of the clip as it is now, without working it out.
    std::optional<QBContentKind> known(const ClipboardItem &item) const;
    // Remembers a kind worked out elsewhere for the clip at `revision`.
    void remember(const QUuid &id, quint64 revision, QBContentKind kind);
    void remember(const ClipboardItem &item, QBContentKind kind) { remember(item.id(), item.revision(), kind); }

private:
    struct Entry {
        quint64 revision;
        QBContentKind kind;
    };
    QHash<QUuid, Entry> m_cache;
};

// The first sensitive-data kind found in a text clip, in `DetectorKind::tileOrder()`,
// remembered by id and revision (also when nothing was found). Reads at most
// 4096 characters of a clip of up to 8192 bytes and only the preview of a
// larger one. Main thread only.
class DetectorKindCache
{
public:
    static DetectorKindCache &shared();

    std::optional<DetectorKind> kind(const ClipboardItem &item);
    // The same scan without the memo.
    static std::optional<DetectorKind> detect(const ClipboardItem &item);

private:
    struct Entry {
        quint64 revision;
        std::optional<DetectorKind> kind;
    };
    QHash<QUuid, Entry> m_cache;
};
