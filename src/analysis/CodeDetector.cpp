#include "CodeDetector.h"

#include "CharacterScan.h"
#include "store/ClipboardItem.h"
#include "CodeHeuristics.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <QHash>
#include <QJsonDocument>
#include <QJsonParseError>
#include <QUuid>

using namespace Qt::StringLiterals;

namespace {

constexpr qsizetype maxCharacters = 8000;

const QHash<QString, CodeLanguage> &extensionTable()
{
    static const QHash<QString, CodeLanguage> table = {
        {u"js"_s, CodeLanguage::javascript},   {u"mjs"_s, CodeLanguage::javascript},
        {u"cjs"_s, CodeLanguage::javascript},  {u"jsx"_s, CodeLanguage::javascript},
        {u"ts"_s, CodeLanguage::typescript},   {u"tsx"_s, CodeLanguage::typescript},
        {u"py"_s, CodeLanguage::python},       {u"pyw"_s, CodeLanguage::python},
        {u"html"_s, CodeLanguage::html},       {u"htm"_s, CodeLanguage::html},
        {u"css"_s, CodeLanguage::css},         {u"scss"_s, CodeLanguage::scss},
        {u"sass"_s, CodeLanguage::scss},       {u"json"_s, CodeLanguage::json},
        {u"xml"_s, CodeLanguage::xml},         {u"swift"_s, CodeLanguage::swift},
        {u"go"_s, CodeLanguage::go},           {u"rs"_s, CodeLanguage::rust},
        {u"java"_s, CodeLanguage::java},       {u"kt"_s, CodeLanguage::kotlin},
        {u"kts"_s, CodeLanguage::kotlin},      {u"cs"_s, CodeLanguage::csharp},
        {u"cpp"_s, CodeLanguage::cpp},         {u"cc"_s, CodeLanguage::cpp},
        {u"cxx"_s, CodeLanguage::cpp},         {u"c++"_s, CodeLanguage::cpp},
        {u"c"_s, CodeLanguage::c},             {u"h"_s, CodeLanguage::c},
        {u"php"_s, CodeLanguage::php},         {u"rb"_s, CodeLanguage::ruby},
        {u"sql"_s, CodeLanguage::sql},         {u"sh"_s, CodeLanguage::shell},
        {u"bash"_s, CodeLanguage::shell},      {u"zsh"_s, CodeLanguage::shell},
        {u"yml"_s, CodeLanguage::yaml},        {u"yaml"_s, CodeLanguage::yaml},
        {u"md"_s, CodeLanguage::markdown},     {u"markdown"_s, CodeLanguage::markdown},
        {u"dart"_s, CodeLanguage::dart},       {u"m"_s, CodeLanguage::objectivec},
        {u"mm"_s, CodeLanguage::objectivec},
    };
    return table;
}

bool isJsonDocument(QStringView t)
{
    QJsonParseError error{};
    const QJsonDocument doc = QJsonDocument::fromJson(t.toUtf8(), &error);
    return error.error == QJsonParseError::NoError && (doc.isObject() || doc.isArray());
}

// Two or more tags, at the start, in text that is not mostly sentences.
std::optional<CodeLanguage> markupByTags(QStringView t, const QList<QStringView> &lines)
{
    if (!t.startsWith(u'<'))
        return std::nullopt;
    if (CodeDetector::matchCount(u"</?[a-zA-Z][a-zA-Z0-9-]*(\\s[^<>]*)?/?>"_s, t, false, true, 2) < 2)
        return std::nullopt;
    if (CodeDetector::proseLineRatio(lines) >= 0.5)
        return std::nullopt;
    for (QStringView marker : {u"<html", u"<div", u"<body", u"<span", u"<p>", u"<a "})
        if (t.contains(marker))
            return CodeLanguage::html;
    return CodeLanguage::xml;
}

bool hasYamlFrontMatter(const QList<QStringView> &lines)
{
    if (lines.isEmpty() || CharacterScan::trimmedWhitespace(lines.first()) != u"---")
        return false;
    static const auto key = CodeDetector::regex(u"^\\s*[\\w.-]+:(\\s|$)"_s, false, true);
    for (qsizetype i = 1; i < lines.size(); ++i)
        if (CodeDetector::hasMatch(key, lines[i]))
            return true;
    return false;
}

// Everything the answer for a clip depends on, hashed: its type, file
// extension and file name, its size, and the content it is judged by (the
// preview for large clips). Any edit of these, even one that keeps the size,
// gives another fingerprint.
size_t languageFingerprint(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    size_t seed = qHashMulti(0, int(type), item.size(), item.fileExtension().value_or(QString()),
                             item.fileExtension().has_value(), item.sourceFileName().value_or(QString()),
                             item.sourceFileName().has_value());
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return seed;
    if (item.size() <= CodeDetector::maxContentBytes)
        return qHash(item.content(), seed);
    return qHash(item.preview(), seed);
}

struct CachedLanguage {
    size_t fingerprint = 0;
    std::optional<CodeLanguage> language;
};

} // namespace

std::optional<CodeLanguage> CodeDetector::cachedLanguage(const ClipboardItem &item)
{
    // Main thread only, like the clips themselves.
    static QHash<QUuid, CachedLanguage> languageCache;
    const size_t fingerprint = languageFingerprint(item);
    const auto it = languageCache.constFind(item.id());
    if (it != languageCache.cend() && it->fingerprint == fingerprint)
        return it->language;
    const std::optional<CodeLanguage> language = detectLanguage(item);
    languageCache.insert(item.id(), {fingerprint, language});
    return language;
}

std::optional<CodeLanguage> CodeDetector::detectLanguage(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return std::nullopt;
    if (const std::optional<QString> extension = item.fileExtension())
        if (const auto language = detectFromExtension(*extension))
            return language;
    if (const std::optional<QString> name = item.sourceFileName())
        if (const auto language = detectFromFilename(*name))
            return language;
    if (item.size() <= CodeDetector::maxContentBytes) {
        const std::optional<QString> text = item.getContentAsString();
        if (!text)
            return std::nullopt;
        return detectFromContent(*text);
    }
    const QString preview = item.preview();
    if (preview.isEmpty())
        return std::nullopt;
    return detectFromContent(preview);
}

std::optional<CodeLanguage> CodeDetector::detectFromExtension(QStringView extension)
{
    const auto &table = extensionTable();
    const auto it = table.constFind(extension.toString().toLower());
    if (it == table.cend())
        return std::nullopt;
    return *it;
}

std::optional<CodeLanguage> CodeDetector::detectFromFilename(QStringView name)
{
    const QString lower = name.toString().toLower();
    if (lower == u"dockerfile" || lower == u"makefile")
        return CodeLanguage::shell;
    if (lower == u"podfile" || lower == u"gemfile")
        return CodeLanguage::ruby;
    if (lower.endsWith(u"rc"))
        return CodeLanguage::shell;
    return std::nullopt;
}

std::optional<CodeLanguage> CodeDetector::detectFromContent(QStringView text)
{
    // A byte-order mark copied with a file's text is no part of its code.
    text = Text::withoutByteOrderMark(text);
    QString cut;
    if (text.size() > maxCharacters) {
        cut = Text::characterPrefix(text, maxCharacters);
        text = cut;
    }
    const QString trimmed = Text::trimmed(text);
    const QStringView t = trimmed;
    if (t.size() < 4 || (!CharacterScan::isSimple(t) && Text::characterCount(t) < 4))
        return std::nullopt;
    const QList<QStringView> lines = CodeDetector::lines(t);

    if ((t.startsWith(u'{') || t.startsWith(u'[')) && isJsonDocument(t))
        return CodeLanguage::json;
    if (t.startsWith(u"#!/"))
        return CodeLanguage::shell;
    if (t.startsWith(u"<!doctype html", Qt::CaseInsensitive))
        return CodeLanguage::html;
    if (t.startsWith(u"<html") && t.contains(u"</html>"))
        return CodeLanguage::html;
    if (t.startsWith(u"<?xml"))
        return CodeLanguage::xml;
    if (t.startsWith(u"<!DOCTYPE"))
        return CodeLanguage::xml;
    if (t.startsWith(u"<?php"))
        return CodeLanguage::php;
    // A pattern test that could not run to its end says nothing about the
    // text: no guess rather than one built on it.
    try {
        if (const auto markup = markupByTags(t, lines))
            return markup;
        if (hasYamlFrontMatter(lines))
            return CodeLanguage::yaml;
        if ((t.startsWith(u"# ") || t.contains(u"\n## ") || t.contains(u"\n### ")) && t.contains(u"```"))
            return CodeLanguage::markdown;
        if (isSQL(t, lines))
            return CodeLanguage::sql;
        if (isShellCommand(lines))
            return CodeLanguage::shell;
        if (structureScore(t, lines) < 4)
            return std::nullopt;
        return languageByKeywords(trimmed.toLower(), t);
    } catch (const UnfinishedSearch &) {
        return std::nullopt;
    }
}
