#pragma once

#include "SymbolTable.h"  // generated from resources/symbols.tsv

#include <QString>

#include <cstddef>
#include <string_view>

namespace symbolname_detail {
// Never defined and not constexpr: a name that reaches it stops the build,
// and the compiler shows the name and where it was written.
void symbolIsNotInResourcesSymbolsTsv();

template <typename Char>
consteval bool known(const Char *name, std::size_t size)
{
    for (std::u16string_view entry : SymbolTable::names) {
        if (entry.size() != size)
            continue;
        std::size_t i = 0;
        while (i < size && entry[i] == char16_t(name[i]))
            ++i;
        if (i == size)
            return true;
    }
    return false;
}
} // namespace symbolname_detail

// A system symbol name written in the code ("key", "pause.fill", ...). It can
// only be made from a string literal, and only from one that the symbol table
// lists, so a name without a glyph fails the build instead of drawing an
// empty tile. Tables keep it as a field; functions return it as a QString.
class SymbolName
{
public:
    template <std::size_t N>
    consteval SymbolName(const char16_t (&name)[N]) : m_wide(name), m_size(N - 1)
    {
        if (!symbolname_detail::known(name, N - 1))
            symbolname_detail::symbolIsNotInResourcesSymbolsTsv();
    }
    template <std::size_t N>
    consteval SymbolName(const char (&name)[N]) : m_narrow(name), m_size(N - 1)
    {
        if (!symbolname_detail::known(name, N - 1))
            symbolname_detail::symbolIsNotInResourcesSymbolsTsv();
    }

    QString toString() const
    {
        return m_wide ? QString::fromUtf16(m_wide, qsizetype(m_size)) : QString::fromLatin1(m_narrow, qsizetype(m_size));
    }
    operator QString() const { return toString(); }

private:
    const char16_t *m_wide = nullptr;
    const char *m_narrow = nullptr;
    std::size_t m_size = 0;
};
