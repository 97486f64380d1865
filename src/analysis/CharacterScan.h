#pragma once

#include <QStringView>

// Small helpers for scanning UTF-16 text by characters (grapheme clusters)
// without copying it. Text that is ASCII without a carriage return has one
// character per code unit, which the fast paths rely on.
namespace CharacterScan {

// Whether every UTF-16 unit of the text is a character of its own.
bool isSimple(QStringView s);

// The text without white space (space separators and tab) at either end.
QStringView trimmedWhitespace(QStringView s);

// The code point that starts at, or ends just before, a UTF-16 offset.
char32_t codePointAt(QStringView s, qsizetype i);
char32_t codePointBefore(QStringView s, qsizetype i);

// Letter (alphabetic) and number tests of a code point, in the Unicode sense.
bool isLetter(char32_t c);
bool isNumber(char32_t c);
bool isUppercaseLetter(char32_t c);

// Where the character that ends at `offset` starts (0 when offset is 0).
qsizetype previousCharacterStart(QStringView s, qsizetype offset);

// Walks the characters of a text in order.
class CharacterCursor
{
public:
    explicit CharacterCursor(QStringView s);
    ~CharacterCursor();
    CharacterCursor(const CharacterCursor &) = delete;
    CharacterCursor &operator=(const CharacterCursor &) = delete;

    // The next character's UTF-16 start and end; false after the last one.
    bool next(qsizetype &start, qsizetype &end);

private:
    QStringView m_text;
    qsizetype m_position = 0;
    void *m_iterator = nullptr;   // ICU break iterator, only for text that is not simple
    bool m_ownsIterator = false;
    bool *m_releaseShared = nullptr;
};

// Calls f(QStringView character) for each character in order; stops when f
// returns false.
template <typename F>
void forEachCharacter(QStringView s, F &&f)
{
    if (isSimple(s)) {
        for (qsizetype i = 0; i < s.size(); ++i)
            if (!f(s.mid(i, 1)))
                return;
        return;
    }
    CharacterCursor cursor(s);
    qsizetype start = 0, end = 0;
    while (cursor.next(start, end))
        if (!f(s.mid(start, end - start)))
            return;
}

} // namespace CharacterScan
