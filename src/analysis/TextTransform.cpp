#include "TextTransform.h"

#include "platform/base/SymbolName.h"

#include <QHashFunctions>

#include <array>

namespace {

struct TransformInfo {
    const char *rawValue;
    const char *displayName;
    const char *menuTitle;
    SymbolName icon;
    TransformGroup::Case group;
    TransformCategory::Case category;
};

using G = TransformGroup;
using C = TransformCategory;

// Indexed by TextTransform::Case.
constexpr std::array<TransformInfo, 24> kTransforms{{
    {"uppercase", "UPPERCASE", "UPPERCASE", "textformat.size.larger", G::changeCase, C::caseTransform},
    {"lowercase", "lowercase", "lowercase", "textformat.size.smaller", G::changeCase, C::caseTransform},
    {"titleCase", "Title Case", "Title Case", "textformat", G::changeCase, C::caseTransform},
    {"sentenceCase", "Sentence case", "Sentence case", "textformat.abc", G::changeCase, C::caseTransform},
    {"camelCase", "camelCase", "camelCase", "chevron.left.forwardslash.chevron.right", G::changeCase, C::caseTransform},
    {"snakeCase", "snake_case", "snake_case", "underline", G::changeCase, C::caseTransform},
    {"kebabCase", "kebab-case", "kebab-case", "minus", G::changeCase, C::caseTransform},
    {"pascalCase", "PascalCase", "PascalCase", "chevron.left.forwardslash.chevron.right", G::changeCase, C::caseTransform},
    {"stripHTML", "Strip HTML", "Strip HTML", "chevron.left.slash.chevron.right", G::cleanUp, C::format},
    {"stripFormatting", "Strip Formatting", "Strip formatting", "doc.plaintext", G::cleanUp, C::format},
    {"trimWhitespace", "Trim Whitespace", "Trim whitespace", "scissors", G::cleanUp, C::format},
    {"removeBlankLines", "Remove Blank Lines", "Remove blank lines", "line.3.horizontal.decrease", G::cleanUp, C::format},
    {"sortLines", "Sort Lines", "Sort lines", "arrow.up.arrow.down", G::lines, C::format},
    {"reverseLines", "Reverse Lines", "Reverse lines", "arrow.up.arrow.down.circle", G::lines, C::format},
    {"uniqueLines", "Unique Lines", "Unique lines", "line.3.horizontal.decrease.circle", G::lines, C::format},
    {"urlEncode", "URL Encode", "URL Encode", "link", G::encodeDecode, C::encode},
    {"urlDecode", "URL Decode", "URL Decode", "link.badge.plus", G::encodeDecode, C::encode},
    {"base64Encode", "Base64 Encode", "Base64 Encode", "lock", G::encodeDecode, C::encode},
    {"base64Decode", "Base64 Decode", "Base64 Decode", "lock.open", G::encodeDecode, C::encode},
    {"htmlEntitiesEncode", "HTML Entities Encode", "HTML entities Encode", "chevron.left.forwardslash.chevron.right",
     G::encodeDecode, C::encode},
    {"htmlEntitiesDecode", "HTML Entities Decode", "HTML entities Decode", "chevron.left.forwardslash.chevron.right",
     G::encodeDecode, C::encode},
    {"jsonFormat", "JSON Format", "JSON Format", "curlybraces", G::codeData, C::code},
    {"jsonMinify", "JSON Minify", "JSON Minify", "curlybraces", G::codeData, C::code},
    {"escapeString", "Escape String", "Escape string", "quote.opening", G::codeData, C::code},
}};

constexpr std::array<const char *, 5> kGroupTitles{"Change case", "Clean up", "Lines", "Encode / Decode", "Code & data"};
constexpr std::array<const char *, 4> kCategoryNames{"Case", "Format", "Encode", "Code"};
constexpr std::array<const char *, 3> kCodecNames{"url", "base64", "htmlEntities"};

const TransformInfo &info(TextTransform t) { return kTransforms[t.value()]; }

template <typename T, size_t N>
QList<T> casesUpTo()
{
    QList<T> out;
    out.reserve(N);
    for (size_t i = 0; i < N; ++i)
        out.append(T(typename T::Case(i)));
    return out;
}

template <typename T, size_t N>
std::optional<T> caseNamed(const std::array<const char *, N> &names, const QString &rawValue)
{
    for (size_t i = 0; i < N; ++i)
        if (rawValue == QLatin1StringView(names[i]))
            return T(typename T::Case(i));
    return std::nullopt;
}

} // namespace

// TextTransform

std::optional<TextTransform> TextTransform::fromRawValue(const QString &rawValue)
{
    for (size_t i = 0; i < kTransforms.size(); ++i)
        if (rawValue == QLatin1StringView(kTransforms[i].rawValue))
            return TextTransform(Case(i));
    return std::nullopt;
}

const QList<TextTransform> &TextTransform::allCases()
{
    static const QList<TextTransform> all = casesUpTo<TextTransform, kTransforms.size()>();
    return all;
}

QString TextTransform::rawValue() const { return QString::fromLatin1(info(*this).rawValue); }
QString TextTransform::displayName() const { return QString::fromLatin1(info(*this).displayName); }
QString TextTransform::menuTitle() const { return QString::fromLatin1(info(*this).menuTitle); }
QString TextTransform::icon() const { return info(*this).icon; }
TransformGroup TextTransform::group() const { return info(*this).group; }
TransformCategory TextTransform::category() const { return info(*this).category; }

std::optional<TransformCodec> TextTransform::codec() const
{
    // Each codec owns an encode transform followed by its decode transform.
    if (m_value < urlEncode || m_value > htmlEntitiesDecode)
        return std::nullopt;
    return TransformCodec(TransformCodec::Case((m_value - urlEncode) / 2));
}

std::optional<TextTransform> TextTransform::fromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}

// TransformGroup

std::optional<TransformGroup> TransformGroup::fromRawValue(const QString &rawValue)
{
    return caseNamed<TransformGroup>(kGroupTitles, rawValue);
}

const QList<TransformGroup> &TransformGroup::allCases()
{
    static const QList<TransformGroup> all = casesUpTo<TransformGroup, kGroupTitles.size()>();
    return all;
}

QString TransformGroup::rawValue() const { return QString::fromLatin1(kGroupTitles[m_value]); }

QList<TextTransform> TransformGroup::transforms() const
{
    QList<TextTransform> out;
    for (TextTransform t : TextTransform::allCases())
        if (t.group() == m_value)
            out.append(t);
    return out;
}

// TransformCategory

std::optional<TransformCategory> TransformCategory::fromRawValue(const QString &rawValue)
{
    return caseNamed<TransformCategory>(kCategoryNames, rawValue);
}

const QList<TransformCategory> &TransformCategory::allCases()
{
    static const QList<TransformCategory> all = casesUpTo<TransformCategory, kCategoryNames.size()>();
    return all;
}

QString TransformCategory::rawValue() const { return QString::fromLatin1(kCategoryNames[m_value]); }

QList<TextTransform> TransformCategory::transforms() const
{
    QList<TextTransform> out;
    for (TextTransform t : TextTransform::allCases())
        if (t.category() == m_value)
            out.append(t);
    return out;
}

// TransformCodec

std::optional<TransformCodec> TransformCodec::fromRawValue(const QString &rawValue)
{
    return caseNamed<TransformCodec>(kCodecNames, rawValue);
}

const QList<TransformCodec> &TransformCodec::allCases()
{
    static const QList<TransformCodec> all = casesUpTo<TransformCodec, kCodecNames.size()>();
    return all;
}

QString TransformCodec::rawValue() const { return QString::fromLatin1(kCodecNames[m_value]); }

TextTransform TransformCodec::encode() const { return TextTransform::Case(TextTransform::urlEncode + 2 * m_value); }
TextTransform TransformCodec::decode() const { return TextTransform::Case(TextTransform::urlDecode + 2 * m_value); }

// Hashing

size_t qHash(TextTransform transform, size_t seed) { return qHash(transform.rawValue(), seed); }
size_t qHash(TransformGroup group, size_t seed) { return qHash(group.rawValue(), seed); }
size_t qHash(TransformCategory category, size_t seed) { return qHash(category.rawValue(), seed); }
size_t qHash(TransformCodec codec, size_t seed) { return qHash(codec.rawValue(), seed); }
