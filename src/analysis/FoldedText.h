#pragma once

// A lower-cased text as the search keeps it: one byte per unit when the text
// is all ASCII (most clips), else its UTF-16 units.

#include "FuzzyScoring.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

#include <QMutex>

#include <memory>
#include <optional>

namespace FuzzySearch {

// Memory for many folded texts at once: blocks of 2 MiB (huge pages where
// the system gives them), handed out a text at a time. A block is freed when
// the last text in it is gone. Making the texts of a whole history this way
// touches far fewer pages than one allocation per text. Thread-safe.
class TextArena
{
public:
    static constexpr qsizetype blockBytes = qsizetype(2) << 20;
    // Texts longer than this keep memory of their own.
    static constexpr qsizetype largestText = qsizetype(256) << 10;

    TextArena() = default;
    TextArena(const TextArena &) = delete;
    TextArena &operator=(const TextArena &) = delete;

    struct Span {
        char *data = nullptr;
        std::shared_ptr<void> block;  // keeps the block
    };
    // Room for `bytes` bytes (1 to largestText); none when no block can be had.
    Span allocate(qsizetype bytes);
    // Blocks taken so far.
    qsizetype blockCount() const;

private:
    mutable QMutex m_mutex;
    std::shared_ptr<void> m_block;
    char *m_base = nullptr;
    qsizetype m_used = 0;
    qsizetype m_blocks = 0;
};

// A part of a folded text, or a whole one.
class FoldedView
{
public:
    FoldedView() = default;
    FoldedView(const char *data, qsizetype units, bool ascii) : m_data(data), m_units(units), m_ascii(ascii) {}

    bool isAscii() const { return m_ascii; }
    bool isEmpty() const { return m_units == 0; }
    // Length in UTF-16 units.
    qsizetype size() const { return m_units; }
    QByteArrayView ascii() const { return QByteArrayView(m_data, m_units); }
    QStringView utf16() const { return QStringView(reinterpret_cast<const char16_t *>(m_data), m_units); }
    FoldedView sliced(qsizetype pos, qsizetype units) const
    {
        return FoldedView(m_data + pos * (m_ascii ? 1 : 2), units, m_ascii);
    }
    // The text as UTF-16.
    QString toString() const { return m_ascii ? QString::fromLatin1(ascii()) : utf16().toString(); }

    // Where `other` first occurs in this text, in units, or -1.
    qsizetype indexOf(FoldedView other) const;
    bool operator==(FoldedView other) const;

    // The field score of this text; -1 when it does not match.
    qint64 score(const Query &query, qint64 weight) const
    {
        if (m_ascii)
            return scoreAscii(query, ascii(), weight);
        const auto match = scoreLowered(query, utf16(), weight, false, false);
        return match ? match->score : -1;
    }
    // The same with the matched ranges.
    std::optional<FieldMatch> match(const Query &query, qint64 weight) const;
    // Every non-overlapping occurrence of the whole query, appended to `out`;
    // how many.
    qsizetype appendOccurrences(const Query &query, QList<Utf16Range> *out) const;

private:
    const char *m_data = nullptr;
    qsizetype m_units = 0;
    bool m_ascii = true;
};

class FoldedText
{
public:
    FoldedText() = default;
    // Lower-cases a text (the full Unicode mapping, locale-free).
    static FoldedText fromText(QStringView text);
    // Lower-cases UTF-8 bytes as the text they decode to; nothing when they
    // are not valid UTF-8.
    static std::optional<FoldedText> fromUtf8(QByteArrayView bytes);
    // The same for bytes that are all ASCII; nothing for any other.
    static std::optional<FoldedText> fromAscii(QByteArrayView bytes);

    FoldedView view() const
    {
        return FoldedView(m_data.constData(), m_ascii ? m_data.size() : m_data.size() / 2, m_ascii);
    }
    bool isEmpty() const { return m_data.isEmpty(); }
    // Bytes held.
    qsizetype memoryBytes() const { return m_block ? m_data.size() : m_data.capacity(); }

    // Moves the text into `arena` (nothing when it is empty, there already,
    // or too long for it).
    void moveInto(TextArena &arena);
    bool isInArena() const { return m_block != nullptr; }

private:
    QByteArray m_data;  // Latin-1 bytes, or UTF-16 units; raw data in the block when in an arena
    std::shared_ptr<void> m_block;
    bool m_ascii = true;
};

} // namespace FuzzySearch
