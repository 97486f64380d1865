#include "TransformPicker.h"

#include "platform/base/Text.h"

namespace {

int wrapped(int index, int delta, int n) { return ((index + delta) % n + n) % n; }

bool inRange(int index, qsizetype n) { return index >= 0 && index < n; }

} // namespace

TransformPicker::TransformPicker(QList<TextTransform> suggestions, QList<TextTransform> recents, Applicable applicable)
    : m_suggestions(std::move(suggestions)), m_recents(std::move(recents)), m_applicable(std::move(applicable))
{
}

void TransformPicker::setQuery(const QString &query)
{
    if (query == m_query)
        return;
    m_query = query;
    m_searchIndex = 0;
}

bool TransformPicker::isSearching(const QString &query) { return !Text::trimmedWhitespace(query).isEmpty(); }

QList<TextTransform> TransformPicker::searchMatches(const QString &query)
{
    const QString q = Text::trimmedWhitespace(query).toLower();
    QList<TextTransform> out;
    if (q.isEmpty())
        return out;
    for (TransformGroup group : TransformGroup::allCases()) {
        const bool groupMatches = group.rawValue().toLower().contains(q);
        for (TextTransform t : group.transforms())
            if (groupMatches || t.menuTitle().toLower().contains(q))
                out.append(t);
    }
    return out;
}

QList<TransformPicker::MainItem> TransformPicker::mainItems() const
{
    QList<MainItem> items;
    for (TextTransform t : m_recents)
        items.append({t, std::nullopt});
    for (TransformGroup g : TransformGroup::allCases())
        items.append({std::nullopt, g});
    return items;
}

int TransformPicker::submenuRowCount(TransformGroup group)
{
    if (group == TransformGroup::encodeDecode)
        return int(TransformCodec::allCases().size());
    return int(group.transforms().size());
}

TextTransform TransformPicker::direction(TransformCodec codec) const { return direction(codec, m_applicable); }

TextTransform TransformPicker::direction(TransformCodec codec, const Applicable &applicable) const
{
    const auto set = m_decodeDirection.constFind(codec);
    if (set != m_decodeDirection.cend())
        return *set ? codec.decode() : codec.encode();
    return applicable(codec.decode()) ? codec.decode() : codec.encode();
}

void TransformPicker::open(TransformGroup group, int index, bool focusSub)
{
    if (m_openGroup != group)
        m_subIndex = 0;
    m_openGroup = group;
    m_mainIndex = index;
    if (focusSub)
        m_inSubmenu = true;
}

std::optional<TextTransform> TransformPicker::choose(TextTransform t) const
{
    if (!m_applicable(t))
        return std::nullopt;
    return t;
}

void TransformPicker::move(int delta)
{
    if (isSearching()) {
        const qsizetype n = searchMatches().size();
        if (n > 0)
            m_searchIndex = wrapped(m_searchIndex, delta, int(n));
        return;
    }
    if (m_inSubmenu && m_openGroup) {
        m_subIndex = wrapped(m_subIndex, delta, submenuRowCount(*m_openGroup));
        return;
    }
    const QList<MainItem> items = mainItems();
    m_mainIndex = wrapped(m_mainIndex, delta, int(items.size()));
    const MainItem &item = items[m_mainIndex];
    if (item.group) {
        m_openGroup = item.group;
        m_subIndex = 0;
    } else {
        m_openGroup.reset();
    }
}

std::optional<TextTransform> TransformPicker::activate()
{
    if (isSearching()) {
        const QList<TextTransform> matches = searchMatches();
        if (inRange(m_searchIndex, matches.size()))
            return choose(matches[m_searchIndex]);
        return std::nullopt;
    }
    if (m_inSubmenu && m_openGroup) {
        if (*m_openGroup == TransformGroup::encodeDecode) {
            const auto &codecs = TransformCodec::allCases();
            if (inRange(m_subIndex, codecs.size()))
                return choose(direction(codecs[m_subIndex]));
            return std::nullopt;
        }
        const QList<TextTransform> members = m_openGroup->transforms();
        if (inRange(m_subIndex, members.size()))
            return choose(members[m_subIndex]);
        return std::nullopt;
    }
    const QList<MainItem> items = mainItems();
    if (!inRange(m_mainIndex, items.size()))
        return std::nullopt;
    const MainItem &item = items[m_mainIndex];
    if (item.recent)
        return choose(*item.recent);
    open(*item.group, m_mainIndex, true);
    return std::nullopt;
}

bool TransformPicker::toggleDirection()
{
    if (!m_inSubmenu || m_openGroup != TransformGroup::encodeDecode)
        return false;
    const auto &codecs = TransformCodec::allCases();
    if (!inRange(m_subIndex, codecs.size()))
        return false;
    const TransformCodec codec = codecs[m_subIndex];
    const TextTransform candidate = direction(codec) == codec.decode() ? codec.encode() : codec.decode();
    if (m_applicable(candidate))
        m_decodeDirection[codec] = candidate == codec.decode();
    return true;
}

std::optional<TextTransform> TransformPicker::directionClicked(TransformCodec codec, bool decode, bool wasSelected)
{
    const TextTransform t = decode ? codec.decode() : codec.encode();
    m_decodeDirection[codec] = decode;
    m_subIndex = int(TransformCodec::allCases().indexOf(codec));
    m_inSubmenu = true;
    if (wasSelected)
        return choose(t);
    return std::nullopt;
}

void TransformPicker::hoverRecent(int index)
{
    m_mainIndex = index;
    m_inSubmenu = false;
}

void TransformPicker::hoverSubmenuRow(int index)
{
    m_subIndex = index;
    m_inSubmenu = true;
}

TransformPicker::KeyResult TransformPicker::handleKey(int key, Qt::KeyboardModifiers modifiers)
{
    KeyResult result;
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        result.chosen = activate();
        result.consumed = true;
        return result;
    case Qt::Key_Down:
        move(+1);
        result.consumed = true;
        return result;
    case Qt::Key_Up:
        move(-1);
        result.consumed = true;
        return result;
    case Qt::Key_Escape:
        if (isSearching())
            setQuery(QString());
        else
            result.close = true;
        result.consumed = true;
        return result;
    case Qt::Key_Left:
        if (isSearching())
            return result;
        if (m_inSubmenu)
            m_inSubmenu = false;
        else
            m_openGroup.reset();
        result.consumed = true;
        return result;
    case Qt::Key_Right:
        if (isSearching())
            return result;
        if (!m_inSubmenu) {
            const QList<MainItem> items = mainItems();
            if (inRange(m_mainIndex, items.size()) && items[m_mainIndex].group)
                open(*items[m_mainIndex].group, m_mainIndex, true);
        }
        result.consumed = true;
        return result;
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        result.consumed = toggleDirection();
        return result;
    default:
        break;
    }
    // Alt (the Option key) with 1 to 4 in the Change case submenu.
    if ((modifiers & Qt::AltModifier) && m_inSubmenu && m_openGroup == TransformGroup::changeCase) {
        const int n = key - Qt::Key_0;
        if (n >= 1 && n <= 4) {
            result.chosen = choose(TransformGroup(TransformGroup::changeCase).transforms()[n - 1]);
            result.consumed = true;
        }
    }
    return result;
}
