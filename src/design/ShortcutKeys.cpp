#include "ShortcutKeys.h"

#include "settings/AppSettings.h"

#include <QTextBoundaryFinder>

#include <algorithm>
#include <array>

namespace {

struct Modifier {
    QChar glyph;
    const char16_t *word;
};

// Control is Super here and Command is Ctrl.
constexpr std::array<Modifier, 4> kModifiers{{
    {QChar(0x2303), u"Super"},
    {QChar(0x2318), u"Ctrl"},
    {QChar(0x2325), u"Alt"},
    {QChar(0x21E7), u"Shift"},
}};
constexpr int kKeyRank = 4;

// Modifiers are drawn in the order every hotkey is shown in.
int rank(const Modifier &m)
{
    static const QStringList order = AppSettings::modifierLabels(0x100 | 0x200 | 0x800 | 0x1000);
    return int(order.indexOf(QString::fromUtf16(m.word)));
}

// The modifier word that starts at `at` as a whole word, or null.
const Modifier *wordAt(QStringView text, qsizetype at)
{
    if (at > 0 && text[at - 1] != u'+' && text[at - 1] != u' ')
        return nullptr;
    for (const Modifier &m : kModifiers) {
        const QStringView word(m.word);
        const qsizetype end = at + word.size();
        if (text.mid(at).startsWith(word) && (end == text.size() || text[end] == u'+' || text[end] == u' '))
            return &m;
    }
    return nullptr;
}

// Keys written as glyphs or under other names, and their word here.
const std::array<std::pair<const char16_t *, const char16_t *>, 10> kKeyNames{{
    {u"\u21A9", u"Enter"},      // ↩
    {u"\u2305", u"Enter"},      // ⌅
    {u"Return", u"Enter"},
    {u"\u232B", u"Backspace"},  // ⌫
    {u"\u2326", u"Delete"},     // ⌦
    {u"\u21E5", u"Tab"},        // ⇥
    {u"\u238B", u"Esc"},        // ⎋
    {u"Escape", u"Esc"},
    {u"\u2423", u"Space"},      // ␣
    {u"\u21EA", u"Caps Lock"},  // ⇪
}};

} // namespace

QString ShortcutKeys::label(const QString &key)
{
    for (const Modifier &m : kModifiers)
        if (key == QStringView(&m.glyph, 1))
            return QString::fromUtf16(m.word);
    for (const auto &[name, word] : kKeyNames)
        if (key == QStringView(name))
            return QString::fromUtf16(word);
    return key;
}

QString ShortcutKeys::text(const QString &shortcut) { return split(shortcut).join(u'+'); }

QStringList ShortcutKeys::split(const QString &displayString)
{
    struct Key {
        QString label;
        int rank;
    };
    QList<Key> keys;
    QString rest;
    const QStringView text(displayString);
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, displayString);
    qsizetype at = 0;
    while (at < text.size()) {
        if (const Modifier *m = wordAt(text, at)) {
            keys.append({QString::fromUtf16(m->word), rank(*m)});
            at += QStringView(m->word).size();
            if (at < text.size() && (text[at] == u'+' || text[at] == u' '))
                ++at;  // the joint belongs to the modifier
            continue;
        }
        graphemes.setPosition(int(at));
        qsizetype next = graphemes.toNextBoundary();
        if (next <= at)
            next = text.size();
        const QStringView character = text.mid(at, next - at);
        const auto glyph = std::find_if(kModifiers.cbegin(), kModifiers.cend(),
                                        [&](const Modifier &m) { return character == QStringView(&m.glyph, 1); });
        if (glyph != kModifiers.cend())
            keys.append({QString::fromUtf16(glyph->word), rank(*glyph)});
        else
            rest += character;
        at = next;
    }
    if (!rest.isEmpty())
        keys.append({label(rest), kKeyRank});
    std::stable_sort(keys.begin(), keys.end(), [](const Key &a, const Key &b) { return a.rank < b.rank; });
    QStringList out;
    out.reserve(keys.size());
    for (const Key &k : keys)
        out.append(k.label);
    return out;
}
