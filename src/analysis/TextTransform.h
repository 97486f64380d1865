#pragma once

#include <QJsonValue>
#include <QList>
#include <QString>

#include <cstddef>
#include <functional>
#include <optional>

class TransformGroup;
class TransformCategory;
class TransformCodec;

// One of the 24 text transforms. The identifier (rawValue) is what rule actions
// and the recent list store; what a transform does lives in TextTransformer.
class TextTransform
{
public:
    // Declaration order is the order of allCases() and of every list.
    enum Case : unsigned char {
        uppercase,
        lowercase,
        titleCase,
        sentenceCase,
        camelCase,
        snakeCase,
        kebabCase,
        pascalCase,
        stripHTML,
        stripFormatting,
        trimWhitespace,
        removeBlankLines,
        sortLines,
        reverseLines,
        uniqueLines,
        urlEncode,
        urlDecode,
        base64Encode,
        base64Decode,
        htmlEntitiesEncode,
        htmlEntitiesDecode,
        jsonFormat,
        jsonMinify,
        escapeString,
    };

    constexpr TextTransform(Case value) : m_value(value) {}

    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    // Exact, case-sensitive identifier; anything else gives nothing.
    static std::optional<TextTransform> fromRawValue(const QString &rawValue);
    static const QList<TextTransform> &allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QString displayName() const;
    QString menuTitle() const;
    // System symbol name.
    QString icon() const;
    TransformGroup group() const;
    TransformCategory category() const;
    // The reversible codec this transform is one direction of, if any.
    std::optional<TransformCodec> codec() const;

    // JSON form: the identifier as a string.
    QJsonValue toJson() const { return rawValue(); }
    static std::optional<TextTransform> fromJson(const QJsonValue &value);

private:
    Case m_value;
};

// The five sections of the transform picker; rawValue is the title.
class TransformGroup
{
public:
    enum Case : unsigned char { changeCase, cleanUp, lines, encodeDecode, codeData };

    constexpr TransformGroup(Case value) : m_value(value) {}
    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    static std::optional<TransformGroup> fromRawValue(const QString &rawValue);
    static const QList<TransformGroup> &allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    QList<TextTransform> transforms() const;

private:
    Case m_value;
};

// The four categories of the older flat menus.
class TransformCategory
{
public:
    enum Case : unsigned char { caseTransform, format, encode, code };

    constexpr TransformCategory(Case value) : m_value(value) {}
    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    static std::optional<TransformCategory> fromRawValue(const QString &rawValue);
    static const QList<TransformCategory> &allCases();

    QString rawValue() const;
    // Members in declaration order.
    QList<TextTransform> transforms() const;

private:
    Case m_value;
};

// The three reversible codecs whose direction the picker toggles.
class TransformCodec
{
public:
    enum Case : unsigned char { url, base64, htmlEntities };

    constexpr TransformCodec(Case value) : m_value(value) {}
    constexpr Case value() const { return m_value; }
    constexpr operator Case() const { return m_value; }

    static std::optional<TransformCodec> fromRawValue(const QString &rawValue);
    static const QList<TransformCodec> &allCases();

    QString rawValue() const;
    QString id() const { return rawValue(); }
    TextTransform encode() const;
    TextTransform decode() const;

private:
    Case m_value;
};

// Hashing uses the identifier.
size_t qHash(TextTransform transform, size_t seed = 0);
size_t qHash(TransformGroup group, size_t seed = 0);
size_t qHash(TransformCategory category, size_t seed = 0);
size_t qHash(TransformCodec codec, size_t seed = 0);

template <>
struct std::hash<TextTransform> {
    size_t operator()(TextTransform t) const noexcept { return qHash(t); }
};
