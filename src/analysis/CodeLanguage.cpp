#include "CodeLanguage.h"

#include <QHash>

namespace {
constexpr const char16_t *displayNames[CodeLanguage::count] = {
    u"JavaScript", u"TypeScript", u"Python", u"HTML", u"CSS",  u"SCSS",   u"JSON",     u"XML",
    u"Swift",      u"Go",         u"Rust",   u"Java", u"Kotlin", u"C#",   u"C++",      u"C",
    u"PHP",        u"Ruby",       u"SQL",    u"Shell", u"YAML", u"Markdown", u"Dart", u"Objective-C",
};
} // namespace

QString CodeLanguage::rawValue() const
{
    return QString::fromUtf16(displayNames[m_value]);
}

QString CodeLanguage::hljsName() const
{
    static constexpr const char *names[count] = {
        "javascript", "typescript", "python", "xml",  "css", "scss", "json",     "xml",
        "swift",      "go",         "rust",   "java", "kotlin", "csharp", "cpp",  "c",
        "php",        "ruby",       "sql",    "bash", "yaml", "markdown", "dart", "objectivec",
    };
    return QString::fromLatin1(names[m_value]);
}

std::optional<CodeLanguage> CodeLanguage::fromRawValue(QStringView name)
{
    for (int i = 0; i < count; ++i)
        if (name == QStringView(displayNames[i]))
            return CodeLanguage(Value(i));
    return std::nullopt;
}

const QList<CodeLanguage> &CodeLanguage::allCases()
{
    static const QList<CodeLanguage> cases = [] {
        QList<CodeLanguage> out;
        for (int i = 0; i < count; ++i)
            out.append(CodeLanguage(Value(i)));
        return out;
    }();
    return cases;
}
