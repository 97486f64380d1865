#include "CodeHTMLParser.h"

#include <QStringList>

#include <utility>
#include <vector>

namespace {

using Role = std::optional<CodeTokenRole>;

// One Unicode scalar value for the text between "&" and ";", or nothing.
std::optional<char32_t> entity(QStringView name)
{
    if (name == u"amp")
        return U'&';
    if (name == u"lt")
        return U'<';
    if (name == u"gt")
        return U'>';
    if (name == u"quot")
        return U'"';
    if (name == u"apos")
        return U'\'';
    if (!name.startsWith(u'#'))
        return std::nullopt;
    QStringView digits = name.mid(1);
    int base = 10;
    if (digits.startsWith(u'x') || digits.startsWith(u'X')) {
        digits = digits.mid(1);
        base = 16;
    }
    if (digits.isEmpty())
        return std::nullopt;
    quint64 value = 0;
    for (QChar ch : digits) {
        const char16_t c = ch.unicode();
        int digit = -1;
        if (c >= u'0' && c <= u'9')
            digit = c - u'0';
        else if (base == 16 && c >= u'a' && c <= u'f')
            digit = c - u'a' + 10;
        else if (base == 16 && c >= u'A' && c <= u'F')
            digit = c - u'A' + 10;
        if (digit < 0)
            return std::nullopt;
        value = value * base + digit;
        if (value > 0xFFFFFFFFu)
            return std::nullopt;
    }
    if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
        return std::nullopt;
    return char32_t(value);
}

// Roles of the class values seen in one parse.
class RoleMemo
{
public:
    Role roleOf(QStringView classValue)
    {
        for (const auto &[value, role] : m_entries)
            if (value == classValue)
                return role;
        const Role role = CodeHTMLParser::roleForClass(classValue);
        m_entries.emplace_back(classValue.toString(), role);
        return role;
    }

private:
    std::vector<std::pair<QString, Role>> m_entries;
};

// The role of an opening tag's inner text, or none when it names no class.
Role tagRole(QStringView inner, RoleMemo &memo)
{
    static constexpr QStringView attribute = u"class=\"";
    const qsizetype at = inner.indexOf(attribute);
    if (at < 0)
        return std::nullopt;
    const qsizetype start = at + attribute.size();
    const qsizetype end = inner.indexOf(u'"', start);
    if (end < 0)
        return std::nullopt;
    return memo.roleOf(inner.mid(start, end - start));
}

bool hasPiece(const QList<QStringView> &pieces, QStringView piece)
{
    for (qsizetype i = 1; i < pieces.size(); ++i)
        if (pieces[i] == piece)
            return true;
    return false;
}

} // namespace

Role CodeHTMLParser::roleForClass(QStringView classValue)
{
    const QList<QStringView> pieces = classValue.split(u' ', Qt::SkipEmptyParts);
    if (pieces.isEmpty())
        return std::nullopt;
    QStringView first = pieces.first();
    if (first.startsWith(u"hljs-"))
        first = first.mid(5);

    using R = CodeTokenRole;
    if (first == u"title")
        return hasPiece(pieces, u"class_") ? R::type : R::function;
    if (first == u"variable") {
        if (hasPiece(pieces, u"language_"))
            return R::keyword;
        return hasPiece(pieces, u"constant_") ? R::number : R::type;
    }

    struct Entry {
        QStringView name;
        R role;
    };
    static constexpr Entry table[] = {
        {u"keyword", R::keyword},           {u"doctag", R::keyword},         {u"name", R::keyword},
        {u"selector-tag", R::keyword},      {u"template-tag", R::keyword},   {u"bullet", R::keyword},
        {u"type", R::type},                 {u"built_in", R::type},          {u"class", R::type},
        {u"property", R::type},             {u"template-variable", R::type}, {u"selector-class", R::type},
        {u"selector-id", R::type},          {u"selector-attr", R::type},     {u"selector-pseudo", R::type},
        {u"section", R::function},          {u"link", R::function},          {u"string", R::string},
        {u"regexp", R::string},             {u"char", R::string},            {u"code", R::string},
        {u"number", R::number},             {u"literal", R::number},         {u"symbol", R::number},
        {u"comment", R::comment},           {u"quote", R::comment},          {u"meta", R::meta},
        {u"attr", R::meta},                 {u"attribute", R::meta},         {u"addition", R::addition},
        {u"deletion", R::deletion},         {u"subst", R::plain},            {u"params", R::plain},
        {u"tag", R::plain},
    };
    for (const Entry &entry : table)
        if (entry.name == first)
            return entry.role;
    return std::nullopt;
}

std::optional<CodeColorRuns> CodeHTMLParser::parse(QStringView markup, QStringView expected)
{
    QString text;
    text.reserve(markup.size());
    RoleMemo memo;
    std::vector<Role> stack;
    CodeColorRuns runs;
    qsizetype runStart = 0;
    Role runRole;

    const auto emitRun = [&] {
        if (runRole && *runRole != CodeTokenRole::plain && text.size() > runStart)
            runs.append({runStart, text.size() - runStart, *runRole});
    };

    const qsizetype n = markup.size();
    qsizetype p = 0;
    while (p < n) {
        const char16_t unit = markup[p].unicode();
        if (unit == u'<') {
            const qsizetype close = markup.indexOf(u'>', p);
            if (close < 0)
                return std::nullopt;
            if (p + 1 < n && markup[p + 1] == u'/') {
                if (stack.empty())
                    return std::nullopt;
                stack.pop_back();
            } else {
                const Role parent = stack.empty() ? Role() : stack.back();
                const Role own = tagRole(markup.mid(p + 1, close - p - 1), memo);
                stack.push_back(own ? own : parent);
            }
            p = close + 1;
            continue;
        }

        const Role role = stack.empty() ? Role() : stack.back();
        if (role != runRole) {
            emitRun();
            runStart = text.size();
            runRole = role;
        }

        if (unit == u'&') {
            const qsizetype limit = std::min(p + 12, n);
            qsizetype q = p + 1;
            while (q < limit && markup[q] != u';')
                ++q;
            if (q < limit) {
                if (const auto scalar = entity(markup.mid(p + 1, q - p - 1))) {
                    const char32_t c = *scalar;
                    if (QChar::requiresSurrogates(c)) {
                        text.append(QChar(QChar::highSurrogate(c)));
                        text.append(QChar(QChar::lowSurrogate(c)));
                    } else {
                        text.append(QChar(char16_t(c)));
                    }
                    p = q + 1;
                    continue;
                }
            }
        }
        // Ordinary text up to the next tag or reference goes in one piece.
        qsizetype end = p + 1;
        while (end < n && markup[end] != u'<' && markup[end] != u'&')
            ++end;
        text.append(markup.mid(p, end - p));
        p = end;
    }
    emitRun();

    if (!stack.empty())
        return std::nullopt;
    if (QStringView(text) != expected)
        return std::nullopt;
    return runs;
}
