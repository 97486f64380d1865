#include "CodeHeuristics.h"

#include "CharacterScan.h"
#include "CodeDetector.h"
#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <limits>
#include <string_view>

using namespace Qt::StringLiterals;

namespace {

using Words = std::u16string_view;

// Kept sorted: looked up by binary search.
constexpr Words shellCommands[] = {
    u"alias", u"apt", u"apt-get", u"awk", u"aws", u"az", u"brew", u"bun", u"bundle", u"bunx", u"cargo", u"cat",
    u"cd", u"chmod", u"chown", u"cmake", u"code", u"codesign", u"composer", u"cp", u"curl", u"dart",
    u"defaults", u"deno", u"df", u"diff", u"dig", u"dnf", u"docker", u"docker-compose", u"dotnet", u"du",
    u"echo", u"env", u"export", u"find", u"firebase", u"flutter", u"gcloud", u"gem", u"gh", u"git", u"go",
    u"gradle", u"grep", u"hdiutil", u"head", u"helm", u"heroku", u"history", u"java", u"javac", u"journalctl",
    u"jq", u"kill", u"killall", u"kubectl", u"launchctl", u"less", u"ln", u"ls", u"make", u"mkdir", u"mongo",
    u"mongosh", u"mv", u"mvn", u"mysql", u"nano", u"netlify", u"node", u"npm", u"npx", u"nslookup", u"open",
    u"openssl", u"pacman", u"patch", u"php", u"ping", u"pip", u"pip3", u"pipx", u"plutil", u"pnpm", u"pod",
    u"poetry", u"printf", u"ps", u"psql", u"pwd", u"python", u"python3", u"rails", u"redis-cli", u"rg", u"rm",
    u"rmdir", u"rsync", u"ruby", u"rustup", u"scp", u"sed", u"sort", u"source", u"sqlite3", u"ssh", u"sudo",
    u"swift", u"systemctl", u"tail", u"tar", u"terraform", u"tmux", u"top", u"touch", u"unset", u"unzip",
    u"uv", u"vercel", u"vim", u"wget", u"which", u"whoami", u"xargs", u"xcodebuild", u"xcrun", u"yarn", u"yum",
    u"zip"
};

constexpr Words shellSubcommands[] = {
    u"--help", u"--version", u"-v", u"add", u"apply", u"audit", u"branch", u"build", u"checkout", u"ci",
    u"cleanup", u"clone", u"commit", u"compose", u"config", u"create", u"delete", u"deploy", u"describe",
    u"dev", u"diff", u"doctor", u"exec", u"fetch", u"freeze", u"generate", u"get", u"help", u"i", u"images",
    u"info", u"init", u"install", u"link", u"list", u"log", u"login", u"logs", u"merge", u"migrate", u"mod",
    u"new", u"outdated", u"ps", u"publish", u"pull", u"push", u"read", u"rebase", u"remove", u"reset",
    u"restore", u"rm", u"run", u"search", u"serve", u"services", u"show", u"start", u"stash", u"status",
    u"stop", u"switch", u"tag", u"tap", u"test", u"tidy", u"uninstall", u"update", u"upgrade", u"venv",
    u"version", u"write"
};

constexpr Words commandsWithoutArguments[] = {u"env", u"history", u"ls", u"make", u"pwd", u"top", u"whoami"};
constexpr Words commandsWithQuotedArgument[] = {u"echo", u"grep", u"printf", u"rg"};

template <size_t N>
bool inSorted(const Words (&list)[N], QStringView word)
{
    return std::binary_search(std::begin(list), std::end(list),
                              Words(reinterpret_cast<const char16_t *>(word.utf16()), size_t(word.size())));
}

// Keyword lists of the vote, lower-case substrings.
constexpr Words javascriptKeywords[] = {u"function", u"const ", u"let ",     u"var ",    u"return",   u"=>",
                                        u"console.log", u"async ", u"await ", u"document.", u"require(", u"export "};
constexpr Words typescriptExtras[] = {u"interface ", u"type ",       u": string", u": number",
                                      u": boolean",  u"implements ", u"<t>",      u" as const"};
constexpr Words pythonKeywords[] = {u"def ",  u"import ", u"from ", u"class ", u"self",   u"print(",
                                    u"__init__", u"elif", u"none",  u"):\n",   u"lambda "};
constexpr Words swiftKeywords[] = {u"func ",   u"var ",      u"let ",       u"import ", u"struct ",
                                   u"class ",  u"enum ",     u"@state",     u"guard ",  u"protocol ",
                                   u"-> ",     u"some view", u"extension "};
constexpr Words goKeywords[] = {u"package ", u"func ", u"import (", u"type ", u"struct {",
                                u"defer ",   u":=",    u"go func",  u"fmt."};
constexpr Words rustKeywords[] = {u"fn ",  u"let mut", u"mut ",   u"impl ", u"trait ",
                                  u"pub ", u"use ",    u"match ", u"::",    u"println!"};
constexpr Words javaKeywords[] = {u"public class", u"private ", u"protected ",  u"void ",      u"static ",
                                  u"extends",      u"implements", u"package ", u"system.out"};
constexpr Words cppKeywords[] = {u"#include", u"namespace", u"template", u"class ", u"std::", u"cout", u"cin"};
constexpr Words cKeywords[] = {u"#include", u"stdio.h", u"stdlib.h", u"printf", u"malloc", u"free("};
constexpr Words phpKeywords[] = {u"<?php", u"$_get", u"$_post", u"function ", u"echo ", u"->", u"$this"};
constexpr Words rubyKeywords[] = {u"def ", u"\nend", u"class ", u"module ", u"require ", u"puts ", u"do |"};
constexpr Words cssKeywords[] = {u"{", u"}", u":", u";", u"color:", u"background:", u"display:",
                                 u"margin:", u"padding:", u"px;", u"font-"};
constexpr Words scssExtras[] = {u"$", u"@mixin", u"@include", u"@extend", u"&"};
constexpr Words kotlinKeywords[] = {u"fun ", u"val ", u"var ", u"class ", u"object ", u"companion", u"data class"};
constexpr Words csharpKeywords[] = {u"using ", u"namespace ", u"public class", u"private ", u"void ", u"async task"};
constexpr Words dartKeywords[] = {u"void main", u"class ", u"widget", u"statelesswidget", u"statefulwidget", u"build("};
constexpr Words objectivecKeywords[] = {u"@interface", u"@implementation", u"@property", u"nsstring",
                                        u"uiview",     u"alloc]",          u"init]"};

template <size_t N>
int countIn(QStringView lower, const Words (&keywords)[N])
{
    int n = 0;
    for (Words k : keywords)
        if (lower.contains(QStringView(k.data(), qsizetype(k.size()))))
            ++n;
    return n;
}

// The punctuation removed from both ends of a word before it is judged;
// parentheses only for the prose-line test.
bool isWordPunctuation(QChar c, bool parentheses)
{
    switch (c.unicode()) {
    case u',': case u'.': case u';': case u':': case u'!': case u'?': case u'"': case u'\'':
    case u'\u201C': case u'\u201D': case u'\u2018': case u'\u2019':
        return true;
    case u'(': case u')':
        return parentheses;
    default:
        return false;
    }
}

// Whether every character is a letter, a hyphen or an apostrophe once the
// punctuation is removed from both ends (and something is left).
bool isPlainWord(QStringView word, bool parentheses)
{
    qsizetype b = 0, e = word.size();
    while (b < e && isWordPunctuation(word[b], parentheses))
        ++b;
    while (e > b && isWordPunctuation(word[e - 1], parentheses))
        --e;
    if (b == e)
        return false;
    bool plain = true;
    CharacterScan::forEachCharacter(word.mid(b, e - b), [&](QStringView c) {
        if (c.size() == 1 && (c[0] == u'-' || c[0] == u'\'' || c[0] == u'\u2019'))
            return true;
        plain = CharacterScan::isLetter(CharacterScan::codePointAt(c, 0));
        return plain;
    });
    return plain;
}

struct WordTally {
    qsizetype words = 0;
    qsizetype plain = 0;
};

// Splits the text where `isSeparator(i)` holds, drops empty pieces and counts
// the words and the plain ones among them.
template <typename Separator>
WordTally tallyWords(QStringView s, Separator isSeparator, bool parentheses)
{
    WordTally tally;
    for (qsizetype start = 0, i = 0; i <= s.size(); ++i) {
        if (i < s.size() && !isSeparator(i))
            continue;
        if (i > start) {
            ++tally.words;
            if (isPlainWord(s.mid(start, i - start), parentheses))
                ++tally.plain;
        }
        start = i + 1;
    }
    return tally;
}

// At least `numerator / denominator` of `total`, without rounding.
bool atLeast(qsizetype part, qsizetype total, int numerator, int denominator)
{
    return part * denominator >= total * numerator;
}

qsizetype proseLineCount(const QList<QStringView> &lines)
{
    return std::count_if(lines.begin(), lines.end(), [](QStringView l) { return CodeDetector::isProseLine(l); });
}

bool endsLikeCode(QStringView line)
{
    const QStringView s = CharacterScan::trimmedWhitespace(line);
    if (s.isEmpty())
        return false;
    const QChar last = s.back();
    if (QStringView(u"{};()[]").contains(last))
        return true;
    if (last == u',')
        return QStringView(u"\"'{[(").contains(s.front());
    if (last == u':') {
        static const auto re = CodeDetector::regex(
            uR"(^\s*(def|class|if|elif|else|for|while|try|except|finally|with|async def)\b)"_s, false, true);
        return CodeDetector::hasMatch(re, s);
    }
    return false;
}

// Regular-expression white space (\s): the Unicode White_Space property.
bool isRegexSpace(char16_t c)
{
    return u_isUWhiteSpace(c);
}

// Whether a line can match the keyword-line pattern at all: after white space
// it must start with the first character of one of the pattern's keywords.
bool mayStartWithKeyword(QStringView line)
{
    qsizetype i = 0;
    while (i < line.size() && isRegexSpace(line[i].unicode()))
        ++i;
    return i < line.size() && QStringView(u"abcdefgilmnprstuvw#@").contains(line[i]);
}

} // namespace

// The literal markers are found in one pass over the text; each pattern
// runs only when the characters it needs are present.
int CodeDetector::syntaxMarkerCount(QStringView t)
{
    enum Literal { arrow, thinArrow, equality, logical, scope, walrus, compound, literalCount };
    bool literal[literalCount] = {};
    bool open = false, close = false, dot = false, equals = false, dollar = false;
    for (qsizetype i = 0; i < t.size(); ++i) {
        const char16_t c = t[i].unicode();
        const char16_t next = i + 1 < t.size() ? t[i + 1].unicode() : 0;
        switch (c) {
        case u'(': open = true; break;
        case u')': close = true; break;
        case u'.': dot = true; break;
        case u'$': dollar = true; break;
        case u'=':
            equals = true;
            literal[arrow] |= next == u'>';
            literal[equality] |= next == u'=';
            break;
        case u'-':
            literal[thinArrow] |= next == u'>';
            literal[compound] |= next == u'=';
            break;
        case u'!': literal[equality] |= next == u'='; break;
        case u'&': literal[logical] |= next == u'&'; break;
        case u'|': literal[logical] |= next == u'|'; break;
        case u':':
            literal[scope] |= next == u':';
            literal[walrus] |= next == u'=';
            break;
        case u'+':
        case u'*':
        case u'/': literal[compound] |= next == u'='; break;
        default: break;
        }
    }
    static const auto call = CodeDetector::regex(u"\\w\\(\\s*\\)"_s, false, true);
    static const auto methodCall = CodeDetector::regex(u"\\w\\.\\w+\\("_s, false, true);
    static const auto argumentList = CodeDetector::regex(u"\\b\\w+\\([^()\\s]*[,)]"_s, false, true);
    static const auto assignment = CodeDetector::regex(u"^\\s*[\\w.\\[\\]]+\\s*=\\s*[^=\\s]"_s, false, true);
    static const auto variable = CodeDetector::regex(u"\\$\\{?\\w+"_s, false, true);
    int count = int(std::count(std::begin(literal), std::end(literal), true));
    count += open && close && hasMatch(call, t);
    count += open && dot && hasMatch(methodCall, t);
    count += open && hasMatch(argumentList, t);
    count += equals && hasMatch(assignment, t);
    count += dollar && hasMatch(variable, t);
    return count;
}

QList<QStringView> CodeDetector::lines(QStringView text)
{
    QList<QStringView> out;
    for (QStringView piece : Text::lineViews(text))
        if (!CharacterScan::trimmedWhitespace(piece).isEmpty())
            out.append(piece);
    return out;
}

std::shared_ptr<const Regex> CodeDetector::regex(const QString &pattern, bool caseInsensitive, bool anchorsMatchLines)
{
    Regex::Options options;
    if (caseInsensitive)
        options |= Regex::CaseInsensitive;
    if (anchorsMatchLines)
        options |= Regex::AnchorsMatchLines;
    return Regex::cached(pattern, options);
}

namespace {

void throwIfUnfinished(Regex::Outcome outcome)
{
    if (Regex::isUnfinished(outcome))
        throw CodeDetector::UnfinishedSearch{};
}

} // namespace

bool CodeDetector::hasMatch(const std::shared_ptr<const Regex> &re, QStringView text)
{
    if (!re)
        return false;
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    const bool found = re->hasMatch(text, 0, &outcome);
    throwIfUnfinished(outcome);
    return found;
}

qsizetype CodeDetector::matchCount(const QString &pattern, QStringView text, bool caseInsensitive,
                                   bool anchorsMatchLines, qsizetype limit)
{
    const auto re = regex(pattern, caseInsensitive, anchorsMatchLines);
    if (!re || limit <= 0)
        return 0;
    if (limit == 1)
        return hasMatch(re, text) ? 1 : 0;
    Regex::Outcome outcome = Regex::Outcome::NoMatch;
    if (limit == std::numeric_limits<qsizetype>::max()) {
        const qsizetype n = re->allMatches(text, 0, &outcome).size();
        throwIfUnfinished(outcome);
        return n;
    }
    qsizetype count = 0;
    qsizetype from = 0;
    while (count < limit && from <= text.size()) {
        const auto m = re->firstMatch(text, from, 0, &outcome);
        throwIfUnfinished(outcome);
        if (!m)
            break;
        ++count;
        const Utf16Range r = m->range();
        from = r.length > 0 ? r.end() : r.end() + 1;
    }
    return count;
}

bool CodeDetector::isProseLine(QStringView line)
{
    const QStringView s = CharacterScan::trimmedWhitespace(line);
    if (s.isEmpty())
        return false;
    const char32_t first = CharacterScan::codePointAt(s, 0);
    if (!CharacterScan::isUppercaseLetter(first) && first != u'"' && first != U'\u201C')
        return false;
    const WordTally tally = tallyWords(s, [&](qsizetype i) { return s[i] == u' '; }, true);
    if (tally.words < 4 || !atLeast(tally.plain, tally.words, 3, 4))
        return false;
    if (s.contains(u"  ") || s.endsWith(u'{'))
        return false;
    return !s.endsWith(u';');
}

double CodeDetector::proseLineRatio(const QList<QStringView> &lines)
{
    if (lines.isEmpty())
        return 0;
    return double(proseLineCount(lines)) / double(lines.size());
}

bool CodeDetector::isSQL(QStringView t, const QList<QStringView> &lines)
{
    if (lines.isEmpty())
        return false;
    // A statement needs one of its eight opening words somewhere: most text
    // is ruled out without running the pattern.
    static const QStringView openingWords[] = {u"select", u"insert", u"update", u"delete",
                                               u"create", u"alter",  u"drop",   u"with"};
    if (std::none_of(std::begin(openingWords), std::end(openingWords),
                     [&](QStringView w) { return t.contains(w, Qt::CaseInsensitive); }))
        return false;
    static const auto statementStart = regex(
        uR"re(^\s*(SELECT\s+.+?\s+FROM\s+[\w."`\[\]]+|INSERT\s+INTO\s+[\w."`\[\]]+|UPDATE\s+[\w."`\[\]]+\s+SET\s+\w+\s*=|DELETE\s+FROM\s+[\w."`\[\]]+|CREATE\s+(OR\s+REPLACE\s+)?(TABLE|INDEX|UNIQUE\s+INDEX|VIEW|DATABASE|SCHEMA|FUNCTION|TRIGGER)\s+|ALTER\s+TABLE\s+|DROP\s+(TABLE|INDEX|VIEW|DATABASE|SCHEMA)\s+|WITH\s+\w+\s+AS\s*\())re"_s,
        true, true);
    if (!hasMatch(statementStart, lines.first()) && !(lines.size() > 1 && hasMatch(statementStart, t)))
        return false;

    static const auto upperStart = regex(u"^\\s*(SELECT|INSERT|UPDATE|DELETE|CREATE|ALTER|DROP|WITH)\\b"_s, false, true);
    static const auto upperClause = regex(u"\\b(FROM|INTO|SET|TABLE|INDEX|VIEW|AS|WHERE|VALUES)\\b"_s, false, true);
    const bool strong = hasMatch(upperStart, lines.first()) && hasMatch(upperClause, t);

    const bool hasSyntax = t.contains(u'*') || t.contains(u'=') || t.contains(u';') || t.contains(u'(');
    if (!hasSyntax && !strong) {
        static const auto clause = regex(u"\\b(where|join|group\\s+by|order\\s+by|values|limit)\\b"_s, true, true);
        if (!hasMatch(clause, t))
            return false;
    }
    if (atLeast(proseLineCount(lines), lines.size(), 1, 2))
        return false;
    return strong || !t.endsWith(u'.');
}

bool CodeDetector::isShellLine(QStringView line)
{
    QStringView s = CharacterScan::trimmedWhitespace(line);
    if (s.startsWith(u"$ ") || s.startsWith(u"% ") || s.startsWith(u"> "))
        s = s.mid(2);
    if (s.startsWith(u'#'))
        return true;
    if (s.size() > 400 && Text::characterCount(s) > 400)
        return false;
    const QList<QStringView> tokens = s.split(u' ', Qt::SkipEmptyParts);
    if (tokens.isEmpty())
        return false;
    const bool knownCommand = inSorted(shellCommands, tokens[0])
        || (tokens[0].contains(u'=') && tokens.size() > 1 && inSorted(shellCommands, tokens[1]));
    if (!knownCommand || isProseLine(s))
        return false;
    if (s.endsWith(u'.') || s.endsWith(u'!') || s.endsWith(u'?')) {
        static const auto dotArgument = regex(u"\\s\\.\\.?$|/\\.$"_s, false, true);
        if (!hasMatch(dotArgument, s))
            return false;
    }
    const QList<QStringView> args = tokens.mid(1);
    if (args.isEmpty())
        return inSorted(commandsWithoutArguments, tokens[0]);

    const bool hasFlag = std::any_of(args.begin(), args.end(), [](QStringView a) { return a.startsWith(u'-'); });
    const bool pathLike = std::any_of(args.begin(), args.end(), [](QStringView a) {
        return a.contains(u'/') || a.contains(u'@') || a.contains(u'=') || a.startsWith(u'~') || a.startsWith(u'.')
            || a.startsWith(u'$');
    });
    const bool hasOperator = s.contains(u" | ") || s.contains(u" && ") || s.contains(u" > ") || s.contains(u" >> ")
        || s.contains(u" || ");
    const bool hasSubcommand = inSorted(shellSubcommands, args[0].toString().toLower());
    if (hasFlag || pathLike || hasOperator || hasSubcommand)
        return true;
    const bool quoted = std::any_of(args.begin(), args.end(),
                                    [](QStringView a) { return a.startsWith(u'"') || a.startsWith(u'\''); });
    return quoted && inSorted(commandsWithQuotedArgument, tokens[0]);
}

bool CodeDetector::isShellCommand(const QList<QStringView> &lines)
{
    if (lines.isEmpty() || lines.size() > 12)
        return false;
    const bool allComments = std::all_of(lines.begin(), lines.end(), [](QStringView l) {
        return CharacterScan::trimmedWhitespace(l).startsWith(u'#');
    });
    if (allComments)
        return false;
    const qsizetype passing = std::count_if(lines.begin(), lines.end(), [](QStringView l) { return isShellLine(l); });
    return atLeast(passing, lines.size(), 3, 4);
}

int CodeDetector::structureScore(QStringView t, const QList<QStringView> &lines)
{
    const qsizetype n = lines.size();
    if (n == 0)
        return 0;
    int score = 0;
    int signals = 0;

    const qsizetype endings = std::count_if(lines.begin(), lines.end(), endsLikeCode);
    if (endings > 0 && (n == 1 || atLeast(endings, n, 3, 10))) {
        score = atLeast(endings, n, 1, 2) ? 2 : 1;
        signals = 1;
    }

    if (n >= 3) {
        const qsizetype indented = std::count_if(lines.begin(), lines.end(), [](QStringView l) {
            return l.startsWith(u"  ") || l.startsWith(u'\t');
        });
        if (atLeast(indented, n, 1, 4)) {
            ++score;
            ++signals;
        }
    }

    static const auto keywordLine = regex(
        uR"(^\s*(func|function|def|class|struct|enum|interface|protocol|extension|import|package|public|private|protected|internal|static|const|let|var|val|fn|impl|trait|use|return|export|async|await|#include|#import|#define|using|namespace|template|guard|switch|case\b.*:|default:|elif|else\b|if\s*\(|if\s+.+[:{]\s*$|for\s*\(|for\s+\w+\s+in\b.*[:{]\s*$|while\s*\(|try\s*[:{]|catch\b|except\b|finally\b|@\w+|module|require\(|from\s+[\w.]+\s+import\b|print\(|console\.))"_s,
        false, true);
    const qsizetype keywordLines = std::count_if(lines.begin(), lines.end(), [](QStringView l) {
        return mayStartWithKeyword(l) && hasMatch(keywordLine, l) && !isProseLine(l);
    });
    if (keywordLines >= 1) {
        ++signals;
        score += keywordLines == 1 ? 1 : 2;
    }

    const int markerCount = syntaxMarkerCount(t);
    if (markerCount >= 2) {
        score += markerCount >= 4 ? 2 : 1;
        ++signals;
    }

    qsizetype symbols = 0;
    qsizetype characters = 0;
    const QStringView symbolSet = u"{}[]();=<>";
    CharacterScan::forEachCharacter(t, [&](QStringView c) {
        ++characters;
        if (c.size() == 1 && symbolSet.contains(c[0]))
            ++symbols;
        return true;
    });
    characters = std::max<qsizetype>(characters, 1);
    if (atLeast(symbols, characters, 1, 25)) {
        score += atLeast(symbols, characters, 2, 25) ? 2 : 1;
        ++signals;
    }

    if (n >= 3)
        ++score;

    const qsizetype prose = proseLineCount(lines);
    if (atLeast(prose, n, 3, 5))
        score -= 4;
    else if (atLeast(prose, n, 3, 10))
        score -= 2;

    if (wordRatio(t) >= 0.85)
        score -= 2;

    if (n <= 2 && (t.endsWith(u'.') || t.endsWith(u'!') || t.endsWith(u'?')))
        score -= 1;

    return signals >= 2 ? score : std::min(score, 3);
}

double CodeDetector::wordRatio(QStringView text)
{
    // A line feed after a carriage return belongs to it and separates nothing.
    const WordTally tally = tallyWords(text, [&](qsizetype i) {
        const QChar c = text[i];
        return c == u' ' || c == u'\t' || (c == u'\n' && !(i > 0 && text[i - 1] == u'\r'));
    }, false);
    if (tally.words < 4)
        return 0;
    return double(tally.plain) / double(tally.words);
}

std::optional<CodeLanguage> CodeDetector::languageByKeywords(QStringView lower, QStringView original)
{
    std::array<int, CodeLanguage::count> scores{};
    scores[CodeLanguage::javascript] = countIn(lower, javascriptKeywords);
    scores[CodeLanguage::python] = countIn(lower, pythonKeywords);
    scores[CodeLanguage::swift] = countIn(lower, swiftKeywords);
    scores[CodeLanguage::go] = countIn(lower, goKeywords);
    scores[CodeLanguage::rust] = countIn(lower, rustKeywords);
    scores[CodeLanguage::java] = countIn(lower, javaKeywords);
    scores[CodeLanguage::cpp] = countIn(lower, cppKeywords);
    scores[CodeLanguage::c] = countIn(lower, cKeywords);
    scores[CodeLanguage::ruby] = countIn(lower, rubyKeywords);
    scores[CodeLanguage::kotlin] = countIn(lower, kotlinKeywords);
    scores[CodeLanguage::csharp] = countIn(lower, csharpKeywords);
    scores[CodeLanguage::dart] = countIn(lower, dartKeywords);
    scores[CodeLanguage::objectivec] = countIn(lower, objectivecKeywords);

    const int typescriptCount = countIn(lower, typescriptExtras);
    if (typescriptCount >= 1)
        scores[CodeLanguage::typescript] = scores[CodeLanguage::javascript] + 2 * typescriptCount;
    if (lower.contains(u'$'))
        scores[CodeLanguage::php] = countIn(lower, phpKeywords);

    static const auto selector = regex(uR"(^\s*[.#@a-zA-Z*:\[&][^{()=;]*\{\s*$)"_s, false, true);
    static const auto declaration = regex(uR"(^\s*[\w-]+\s*:\s*[^;]+;\s*$)"_s, false, true);
    if (hasMatch(selector, original) && hasMatch(declaration, original)) {
        scores[CodeLanguage::css] = countIn(lower, cssKeywords);
        scores[CodeLanguage::scss] = scores[CodeLanguage::css] + 2 * countIn(lower, scssExtras) - 1;
    }

    std::optional<CodeLanguage> best;
    int bestScore = 1;   // a language needs at least 2
    for (CodeLanguage language : CodeLanguage::allCases()) {
        if (scores[language] > bestScore) {
            best = language;
            bestScore = scores[language];
        }
    }
    return best;
}

int CodeDetector::countKeywords(QStringView lowerText, const QStringList &keywords)
{
    int n = 0;
    for (const QString &k : keywords)
        if (lowerText.contains(k.toLower()))
            ++n;
    return n;
}
