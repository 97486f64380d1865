#include "CharacterScan.h"

#include "platform/base/Text.h"

#include <QChar>

#include <unicode/brkiter.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utext.h>

#include <memory>

namespace {
icu::BreakIterator *characterIterator()
{
    thread_local std::unique_ptr<icu::BreakIterator> it = [] {
        UErrorCode status = U_ZERO_ERROR;
        std::unique_ptr<icu::BreakIterator> made(
            icu::BreakIterator::createCharacterInstance(icu::Locale::getRoot(), status));
        return U_FAILURE(status) ? nullptr : std::move(made);
    }();
    return it.get();
}
} // namespace

bool CharacterScan::isSimple(QStringView s)
{
    for (QChar c : s)
        if (c.unicode() >= 0x80 || c.unicode() == u'\r')
            return false;
    return true;
}

QStringView CharacterScan::trimmedWhitespace(QStringView s)
{
    qsizetype b = 0, e = s.size();
    while (b < e && Text::isWhitespace(s[b].unicode()))
        ++b;
    while (e > b && Text::isWhitespace(s[e - 1].unicode()))
        --e;
    return s.mid(b, e - b);
}

char32_t CharacterScan::codePointAt(QStringView s, qsizetype i)
{
    const char16_t c = s[i].unicode();
    if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(s[i + 1].unicode()))
        return QChar::surrogateToUcs4(c, s[i + 1].unicode());
    return c;
}

char32_t CharacterScan::codePointBefore(QStringView s, qsizetype i)
{
    const char16_t c = s[i - 1].unicode();
    if (QChar::isLowSurrogate(c) && i >= 2 && QChar::isHighSurrogate(s[i - 2].unicode()))
        return QChar::surrogateToUcs4(s[i - 2].unicode(), c);
    return c;
}

bool CharacterScan::isLetter(char32_t c)
{
    if (c < 0x80)
        return (c | 0x20) >= 'a' && (c | 0x20) <= 'z';
    return u_hasBinaryProperty(UChar32(c), UCHAR_ALPHABETIC);
}

bool CharacterScan::isNumber(char32_t c)
{
    if (c < 0x80)
        return c >= '0' && c <= '9';
    return u_getIntPropertyValue(UChar32(c), UCHAR_NUMERIC_TYPE) != U_NT_NONE;
}

bool CharacterScan::isUppercaseLetter(char32_t c)
{
    if (c < 0x80)
        return c >= 'A' && c <= 'Z';
    return u_charType(UChar32(c)) == U_UPPERCASE_LETTER;
}

qsizetype CharacterScan::previousCharacterStart(QStringView s, qsizetype offset)
{
    if (offset <= 0)
        return 0;
    // An ASCII character other than a line feed, after ASCII or at the start,
    // is a character of its own.
    const char16_t before = s[offset - 1].unicode();
    if (before < 0x80 && before != u'\n' && (offset == 1 || s[offset - 2].unicode() < 0x80))
        return offset - 1;
    // An iterator of its own, so that this may run while a cursor walks.
    thread_local std::unique_ptr<icu::BreakIterator> own(characterIterator() ? characterIterator()->clone()
                                                                              : nullptr);
    icu::BreakIterator *it = own.get();
    if (!it)
        return offset - 1;
    const icu::UnicodeString text(false, reinterpret_cast<const char16_t *>(s.utf16()), int32_t(s.size()));
    it->setText(text);
    const int32_t p = it->preceding(int32_t(offset));
    it->setText(icu::UnicodeString());
    return p == icu::BreakIterator::DONE ? 0 : p;
}

CharacterScan::CharacterCursor::CharacterCursor(QStringView s) : m_text(s)
{
    if (isSimple(s))
        return;
    // Nested cursors each need an iterator of their own.
    thread_local bool sharedInUse = false;
    icu::BreakIterator *it = characterIterator();
    if (!it)
        return;
    if (sharedInUse) {
        it = it->clone();
        m_ownsIterator = true;
    } else {
        sharedInUse = true;
    }
    m_iterator = it;
    // The iterator keeps a shallow clone of the UText: it reads the caller's buffer.
    UErrorCode status = U_ZERO_ERROR;
    UText ut = UTEXT_INITIALIZER;
    utext_openUChars(&ut, reinterpret_cast<const UChar *>(s.utf16()), int64_t(s.size()), &status);
    it->setText(&ut, status);
    utext_close(&ut);
    if (!m_ownsIterator)
        m_releaseShared = &sharedInUse;
    if (U_FAILURE(status)) {
        // Fall back to one unit per character rather than fail.
        if (m_ownsIterator)
            delete it;
        else
            sharedInUse = false;
        m_iterator = nullptr;
        m_ownsIterator = false;
        m_releaseShared = nullptr;
        return;
    }
    it->first();
}

CharacterScan::CharacterCursor::~CharacterCursor()
{
    auto *it = static_cast<icu::BreakIterator *>(m_iterator);
    if (!it)
        return;
    if (m_ownsIterator) {
        delete it;
    } else {
        it->setText(icu::UnicodeString());
        *m_releaseShared = false;
    }
}

bool CharacterScan::CharacterCursor::next(qsizetype &start, qsizetype &end)
{
    if (m_position >= m_text.size())
        return false;
    start = m_position;
    if (auto *it = static_cast<icu::BreakIterator *>(m_iterator)) {
        const int32_t p = it->next();
        m_position = p == icu::BreakIterator::DONE ? m_text.size() : p;
    } else {
        m_position = start + 1;
    }
    end = m_position;
    return true;
}
