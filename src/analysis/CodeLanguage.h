#pragma once

#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringView>

#include <optional>

// The programming languages the code guess names. The order of the cases is
// significant: allCases() lists them in it and the keyword vote breaks ties by it.
class CodeLanguage
{
public:
    enum Value : quint8 {
        javascript,
        typescript,
        python,
        html,
        css,
        scss,
        json,
        xml,
        swift,
        go,
        rust,
        java,
        kotlin,
        csharp,
        cpp,
        c,
        php,
        ruby,
        sql,
        shell,
        yaml,
        markdown,
        dart,
        objectivec,
    };
    static constexpr int count = objectivec + 1;

    constexpr CodeLanguage(Value value) : m_value(value) {}
    constexpr operator Value() const { return m_value; }
    constexpr Value value() const { return m_value; }

    // The display name ("JavaScript", "C#", ...).
    QString rawValue() const;
    // The highlight.js grammar: the case name, except that HTML and XML share
    // "xml" and Shell is "bash".
    QString hljsName() const;
    // The case whose display name is exactly `name` (case-sensitive).
    static std::optional<CodeLanguage> fromRawValue(QStringView name);
    static const QList<CodeLanguage> &allCases();

private:
    Value m_value;
};

inline size_t qHash(CodeLanguage language, size_t seed = 0) { return qHash(int(language.value()), seed); }
