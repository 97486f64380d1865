#include "JsonTree.h"

#include "Text.h"

#include <QHash>

namespace {

constexpr int kMaxDepth = 1024;

bool isDigit(QChar c) { return c >= u'0' && c <= u'9'; }

class Parser
{
public:
    explicit Parser(QStringView text) : m_s(text) {}

    std::optional<JsonTree> container()
    {
        skipSpace();
        if (!atAny(u"{["))
            return std::nullopt;
        JsonTree root;
        if (!value(root, 1))
            return std::nullopt;
        skipSpace();
        if (m_i != m_s.size())
            return std::nullopt;
        return root;
    }

private:
    bool atAny(QStringView set) const { return m_i < m_s.size() && set.contains(m_s[m_i]); }

    void skipSpace()
    {
        while (atAny(u" \t\n\r"))
            ++m_i;
    }

    bool literal(QStringView word)
    {
        if (!m_s.mid(m_i).startsWith(word))
            return false;
        m_i += word.size();
        return true;
    }

    bool value(JsonTree &out, int depth)
    {
        skipSpace();
        if (m_i == m_s.size())
            return false;
        switch (m_s[m_i].unicode()) {
        case u'{':
            out.kind = JsonTree::Kind::Object;
            return depth <= kMaxDepth && object(out, depth);
        case u'[':
            out.kind = JsonTree::Kind::Array;
            return depth <= kMaxDepth && array(out, depth);
        case u'"':
            out.kind = JsonTree::Kind::String;
            return string(out.text);
        case u't':
            out.kind = JsonTree::Kind::Bool;
            out.boolean = true;
            return literal(u"true");
        case u'f':
            out.kind = JsonTree::Kind::Bool;
            return literal(u"false");
        case u'n':
            out.kind = JsonTree::Kind::Null;
            return literal(u"null");
        default:
            out.kind = JsonTree::Kind::Number;
            return number(out.text);
        }
    }

    bool array(JsonTree &out, int depth)
    {
        ++m_i;
        skipSpace();
        if (atAny(u"]")) {
            ++m_i;
            return true;
        }
        for (;;) {
            out.elements.emplace_back();
            if (!value(out.elements.back(), depth + 1))
                return false;
            skipSpace();
            if (!atAny(u",]"))
                return false;
            if (m_s[m_i++] == u']')
                return true;
        }
    }

    bool object(JsonTree &out, int depth)
    {
        ++m_i;
        skipSpace();
        if (atAny(u"}")) {
            ++m_i;
            return true;
        }
        QHash<QString, size_t> places;
        for (;;) {
            skipSpace();
            QString key;
            if (!atAny(u"\"") || !string(key))
                return false;
            skipSpace();
            if (!atAny(u":"))
                return false;
            ++m_i;
            JsonTree member;
            if (!value(member, depth + 1))
                return false;
            if (const auto it = places.constFind(key); it != places.cend()) {
                out.members[*it].second = std::move(member);
            } else {
                places.insert(key, out.members.size());
                out.members.emplace_back(std::move(key), std::move(member));
            }
            skipSpace();
            if (!atAny(u",}"))
                return false;
            if (m_s[m_i++] == u'}')
                return true;
        }
    }

    bool string(QString &out)
    {
        ++m_i;
        const qsizetype start = m_i;
        while (m_i < m_s.size() && m_s[m_i] != u'"' && m_s[m_i] != u'\\')
            ++m_i;
        out = m_s.mid(start, m_i - start).toString();
        while (m_i < m_s.size()) {
            const QChar c = m_s[m_i++];
            if (c == u'"')
                return true;
            if (c != u'\\') {
                out.append(c);
                continue;
            }
            if (m_i == m_s.size())
                return false;
            const QChar e = m_s[m_i++];
            switch (e.unicode()) {
            case u'"': case u'\\': case u'/': out.append(e); break;
            case u'b': out.append(u'\b'); break;
            case u'f': out.append(u'\f'); break;
            case u'n': out.append(u'\n'); break;
            case u'r': out.append(u'\r'); break;
            case u't': out.append(u'\t'); break;
            case u'u': {
                if (m_i + 4 > m_s.size())
                    return false;
                char16_t unit = 0;
                for (int k = 0; k < 4; ++k) {
                    const int h = Text::hexDigitValue(m_s[m_i++].unicode());
                    if (h < 0)
                        return false;
                    unit = char16_t(unit * 16 + h);
                }
                out.append(QChar(unit));
                break;
            }
            default:
                return false;
            }
        }
        return false;
    }

    // -?(0|[1-9][0-9]*)(\.[0-9]+)?([eE][+-]?[0-9]+)?, kept as written.
    bool number(QString &out)
    {
        const qsizetype start = m_i;
        const auto digits = [this] {
            const qsizetype from = m_i;
            while (m_i < m_s.size() && isDigit(m_s[m_i]))
                ++m_i;
            return m_i - from;
        };
        if (atAny(u"-"))
            ++m_i;
        if (atAny(u"0"))
            ++m_i;
        else if (digits() == 0)
            return false;
        if (atAny(u".")) {
            ++m_i;
            if (digits() == 0)
                return false;
        }
        if (atAny(u"eE")) {
            ++m_i;
            if (atAny(u"+-"))
                ++m_i;
            if (digits() == 0)
                return false;
        }
        out = m_s.mid(start, m_i - start).toString();
        return true;
    }

    QStringView m_s;
    qsizetype m_i = 0;
};

} // namespace

std::optional<JsonTree> JsonTree::parseContainer(QStringView text)
{
    return Parser(text).container();
}
