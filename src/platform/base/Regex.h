#pragma once

#include "Text.h"

#include <QFlags>
#include <QList>
#include <QString>
#include <QStringView>

#include <memory>
#include <optional>

#include <unicode/uversion.h>

U_NAMESPACE_BEGIN
class RegexPattern;
U_NAMESPACE_END

// A compiled ICU regular expression (ICU syntax, UTF-16 ranges). Patterns are
// immutable and may be matched from any thread. Patterns that come from the
// user should be matched with a time limit.
class Regex
{
public:
    enum Option {
        NoOptions = 0,
        CaseInsensitive = 1 << 0,
        AnchorsMatchLines = 1 << 1,         // ^ and $ at every line
        DotMatchesLineSeparators = 1 << 2,
        AllowCommentsAndWhitespace = 1 << 3,
        IgnoreMetacharacters = 1 << 4,      // the pattern is a literal
        UseUnicodeWordBoundaries = 1 << 5,
        UseUnixLineSeparators = 1 << 6,
    };
    Q_DECLARE_FLAGS(Options, Option)

    struct Match {
        // Group 0 is the whole match; a group that took no part has location -1.
        QList<Utf16Range> groups;

        Utf16Range range() const { return groups.value(0); }
        QString captured(QStringView text, int group = 0) const;
    };

    // TimedOut and Failed (the engine gave up, say on a backtracking stack
    // that outgrew its limit) leave open whether the text matches: a caller
    // must not read them as no match.
    enum class Outcome { Matched, NoMatch, TimedOut, Failed };
    static bool isUnfinished(Outcome o) { return o == Outcome::TimedOut || o == Outcome::Failed; }

    // Compiles through the process-wide cache (guarded by a lock): the same
    // pattern and options compile once. Nothing when the pattern is invalid.
    static std::shared_ptr<const Regex> cached(const QString &pattern, Options options = NoOptions);
    // Compiles without the cache; `error` receives ICU's description on failure.
    static std::shared_ptr<const Regex> compile(const QString &pattern, Options options = NoOptions,
                                                QString *error = nullptr);
    // The pattern that matches `text` literally.
    static QString escapedPattern(QStringView text);

    const QString &pattern() const { return m_pattern; }
    Options options() const { return m_options; }
    int groupCount() const;

    // The first match at or after `from`. `timeLimit` bounds the work (in the
    // engine's steps, about a millisecond each; 0 = no limit). The engine's
    // backtracking stack grows with the text: 64 bytes per UTF-16 unit, from
    // 8 MB to 64 MB.
    std::optional<Match> firstMatch(QStringView text, qsizetype from = 0, int timeLimit = 0,
                                    Outcome *outcome = nullptr) const;
    bool hasMatch(QStringView text, int timeLimit = 0, Outcome *outcome = nullptr) const;
    // Whether the whole text matches.
    bool matchesEntirely(QStringView text, int timeLimit = 0, Outcome *outcome = nullptr) const;
    // All non-overlapping matches, in order; none when the search could not
    // finish.
    QList<Match> allMatches(QStringView text, int timeLimit = 0, Outcome *outcome = nullptr) const;
    // Replaces every match; `replacement` uses ICU's "$1" syntax. When the
    // search could not finish the text comes back unchanged.
    QString replaceAll(QStringView text, const QString &replacement, int timeLimit = 0,
                       Outcome *outcome = nullptr) const;

    ~Regex();
    Regex(const Regex &) = delete;
    Regex &operator=(const Regex &) = delete;

private:
    Regex(QString pattern, Options options, icu::RegexPattern *compiled);

    QString m_pattern;
    Options m_options;
    icu::RegexPattern *m_compiled;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Regex::Options)
