#include "TransformPickerViewModel.h"

#include "platform/base/SymbolName.h"
#include "platform/base/Text.h"
#include "analysis/TextTransformer.h"
#include "TransformSummary.h"

namespace {

const QString kNotAvailable = QStringLiteral("Not available for this clip");

QString groupSymbol(TransformGroup g)
{
    switch (g) {
    case TransformGroup::changeCase: return SymbolName("textformat");
    case TransformGroup::cleanUp: return SymbolName("paintbrush");
    case TransformGroup::lines: return SymbolName("list.bullet");
    case TransformGroup::encodeDecode: return SymbolName("arrow.left.arrow.right");
    case TransformGroup::codeData: return SymbolName("curlybraces");
    }
    return {};
}

QString codecName(TransformCodec c)
{
    switch (c) {
    case TransformCodec::url: return QStringLiteral("URL");
    case TransformCodec::base64: return QStringLiteral("Base64");
    case TransformCodec::htmlEntities: return QStringLiteral("HTML entities");
    }
    return {};
}

QString codecSymbol(TransformCodec c)
{
    switch (c) {
    case TransformCodec::url: return SymbolName("link");
    case TransformCodec::base64: return SymbolName("square.dashed");
    case TransformCodec::htmlEntities: return SymbolName("chevron.left.forwardslash.chevron.right");
    }
    return {};
}

// The selected codec of the Encode / Decode submenu: the one under the
// cursor, else the first.
TransformCodec selectedCodec(int subIndex)
{
    const auto &codecs = TransformCodec::allCases();
    return subIndex >= 0 && subIndex < codecs.size() ? codecs[subIndex] : codecs.first();
}

// The start of the first line that is not blank (else of the whole text).
QString previewSource(const QString &text)
{
    for (QStringView piece : Text::lineViews(text)) {
        const QString line = Text::trimmedWhitespace(piece);
        if (!line.isEmpty())
            return Text::characterPrefix(line, 80);
    }
    return Text::characterPrefix(Text::trimmedWhitespace(text), 80);
}

} // namespace

void TransformPreviewBoxModel::set(const Values &values)
{
    if (values == m_v)
        return;
    m_v = values;
    Q_EMIT changed();
}

TransformPickerViewModel::TransformPickerViewModel(const QString &text, const QString &contextLabel,
                                                   const QList<TextTransform> &suggestions,
                                                   const QList<TextTransform> &recents, QObject *parent)
    : QObject(parent),
      m_picker({}, {}, [](TextTransform) { return false; }),
      m_suggestions(new TransformRowModel(this)),
      m_recents(new TransformRowModel(this)),
      m_groups(new TransformRowModel(this)),
      m_matches(new TransformRowModel(this)),
      m_submenuRows(new TransformRowModel(this)),
      m_codecs(new TransformRowModel(this)),
      m_preview(new TransformPreviewBoxModel(this))
{
    reset(text, contextLabel, suggestions, recents);
}

void TransformPickerViewModel::reset(const QString &text, const QString &contextLabel,
                                     const QList<TextTransform> &suggestions, const QList<TextTransform> &recents)
{
    if (m_previews)
        m_previews->deleteLater();
    m_previews = new TransformPreviews(text, this);
    connect(m_previews, &TransformPreviews::ready, this, &TransformPickerViewModel::refresh);
    const bool hadQuery = !m_picker.query().isEmpty();
    m_picker = TransformPicker(suggestions, recents, [previews = m_previews](TextTransform t) {
        return previews->applicable(t);
    });
    m_contextLabel = contextLabel;
    m_previewSource.reset();
    m_current.clear();
    QList<TransformRow> chips;
    for (TextTransform t : suggestions) {
        TransformRow row;
        row.key = t.rawValue();
        row.title = t.menuTitle();
        row.icon = t.icon();
        row.lead = chips.isEmpty();
        row.newBadge = t == TextTransform::escapeString;
        chips.append(row);
    }
    m_suggestions->setRows(chips);
    if (hadQuery)
        Q_EMIT queryChanged();
    refresh();
}

void TransformPickerViewModel::setQuery(const QString &query)
{
    if (query == m_picker.query())
        return;
    m_picker.setQuery(query);
    Q_EMIT queryChanged();
    refresh();
}

bool TransformPickerViewModel::shownApplicable(TextTransform t) const
{
    // A long text's answers are still coming: shown as available until then.
    return m_previews->knownApplicable(t).value_or(true);
}

TextTransform TransformPickerViewModel::shownDirection(TransformCodec codec) const
{
    return m_picker.direction(codec, [this](TextTransform t) { return m_previews->knownApplicable(t).value_or(false); });
}

QString TransformPickerViewModel::rowPreview(TextTransform t)
{
    if (!m_previewSource)
        m_previewSource = previewSource(m_previews->text());
    return TextTransformer::apply(t, *m_previewSource);
}

bool TransformPickerViewModel::isCurrent(TextTransform t)
{
    const auto found = m_current.constFind(t.value());
    if (found != m_current.cend())
        return *found;
    const QString start = Text::characterPrefix(m_previews->text(), 2000);
    const bool current = TextTransformer::apply(t, start) == start;
    m_current.insert(t.value(), current);
    return current;
}

TransformPreviewBoxModel::Values TransformPickerViewModel::previewOf(TextTransform t, bool countLines)
{
    TransformPreviewBoxModel::Values v;
    v.shown = true;
    v.title = QStringLiteral("Preview \u00B7 ") + t.menuTitle();
    const std::optional<bool> applicable = m_previews->knownApplicable(t);
    const auto before = m_previews->before();
    if (!applicable || !before) {
        v.pending = true;
        return v;
    }
    v.applicable = *applicable;
    if (!v.applicable) {
        v.text = kNotAvailable;
        v.counts = TransformSummary::counts(before->lines, before->characters, before->lines, before->characters,
                                            countLines);
        return v;
    }
    const auto result = m_previews->result(t);
    if (!result) {
        v.pending = true;
        return v;
    }
    v.text = result->shown;
    v.counts = TransformSummary::counts(before->lines, before->characters, result->lines, result->characters, countLines);
    return v;
}

QList<TransformRow> TransformPickerViewModel::matchRows() const
{
    const QString q = Text::trimmedWhitespace(m_picker.query());
    QList<TransformRow> rows;
    const QList<TextTransform> matches = m_picker.searchMatches();
    for (qsizetype i = 0; i < matches.size(); ++i) {
        const TextTransform t = matches[i];
        TransformRow row;
        row.key = t.rawValue();
        row.title = t.menuTitle();
        row.detail = t.group().rawValue();
        row.icon = groupSymbol(t.group());
        row.enabled = shownApplicable(t);
        row.highlighted = i == m_picker.searchIndex();
        const qsizetype at = q.isEmpty() ? -1 : row.title.indexOf(q, 0, Qt::CaseInsensitive);
        if (at < 0) {
            row.titleBefore = row.title;
        } else {
            row.titleBefore = row.title.left(at);
            row.titleMatch = row.title.mid(at, q.size());
            row.titleAfter = row.title.mid(at + q.size());
        }
        rows.append(row);
    }
    return rows;
}

QList<TransformRow> TransformPickerViewModel::submenuRowsOf(TransformGroup group)
{
    QList<TransformRow> rows;
    const bool changeCase = group == TransformGroup::changeCase;
    const QList<TextTransform> members = group.transforms();
    for (qsizetype i = 0; i < members.size(); ++i) {
        const TextTransform t = members[i];
        TransformRow row;
        row.key = t.rawValue();
        row.title = t.menuTitle();
        row.enabled = shownApplicable(t);
        row.highlighted = m_picker.inSubmenu() && i == m_picker.subIndex();
        row.help = row.enabled ? t.menuTitle() : kNotAvailable;
        row.newBadge = t == TextTransform::escapeString;
        if (changeCase) {
            row.detail = rowPreview(t);
            if (isCurrent(t)) {
                row.mark = QStringLiteral("Current");
                row.markCurrent = true;
            } else if (i < 4) {
                row.mark = QStringLiteral("Alt+%1").arg(i + 1);
            }
        }
        rows.append(row);
    }
    return rows;
}

QList<TransformRow> TransformPickerViewModel::codecRows() const
{
    QList<TransformRow> rows;
    const auto &codecs = TransformCodec::allCases();
    for (qsizetype i = 0; i < codecs.size(); ++i) {
        const TransformCodec c = codecs[i];
        const TextTransform current = shownDirection(c);
        TransformRow row;
        row.key = c.rawValue();
        row.title = codecName(c);
        row.icon = codecSymbol(c);
        row.highlighted = m_picker.inSubmenu() && i == m_picker.subIndex();
        row.encodeEnabled = shownApplicable(c.encode());
        row.decodeEnabled = shownApplicable(c.decode());
        row.encodeSelected = current == c.encode();
        row.decodeSelected = current == c.decode();
        row.encodeHelp = (row.encodeSelected ? QStringLiteral("Apply ") : QString()) + c.encode().menuTitle();
        row.decodeHelp = (row.decodeSelected ? QStringLiteral("Apply ") : QString()) + c.decode().menuTitle();
        rows.append(row);
    }
    return rows;
}

void TransformPickerViewModel::refresh()
{
    const bool searching = m_picker.isSearching();
    const int recentCount = int(m_picker.recents().size());

    QList<TransformRow> recents;
    for (int i = 0; i < recentCount; ++i) {
        const TextTransform t = m_picker.recents()[i];
        TransformRow row;
        row.key = t.rawValue();
        row.title = t.menuTitle();
        row.detail = t.group().rawValue();
        row.icon = SymbolName("clock.arrow.circlepath");
        row.enabled = shownApplicable(t);
        row.highlighted = !m_picker.inSubmenu() && m_picker.mainIndex() == i;
        recents.append(row);
    }
    m_recents->setRows(recents);

    QList<TransformRow> groups;
    for (TransformGroup g : TransformGroup::allCases()) {
        TransformRow row;
        row.key = g.rawValue();
        row.title = g.rawValue();
        row.icon = groupSymbol(g);
        row.detail = QString::number(g.transforms().size());
        row.newBadge = g == TransformGroup::codeData;
        row.highlighted = m_picker.openGroup() == g
            || (!m_picker.inSubmenu() && m_picker.mainIndex() == m_picker.mainIndexOf(g));
        groups.append(row);
    }
    m_groups->setRows(groups);

    m_matches->setRows(searching ? matchRows() : QList<TransformRow>());

    const std::optional<TransformGroup> open = m_picker.openGroup();
    const bool listOpen = open && *open != TransformGroup::encodeDecode;
    m_submenuRows->setRows(listOpen ? submenuRowsOf(*open) : QList<TransformRow>());
    m_codecs->setRows(open == TransformGroup::encodeDecode ? codecRows() : QList<TransformRow>());

    TransformPreviewBoxModel::Values preview;
    if (searching) {
        const QList<TextTransform> matches = m_picker.searchMatches();
        const int i = m_picker.searchIndex();
        if (i >= 0 && i < matches.size())
            preview = previewOf(matches[i], true);
    } else if (open == TransformGroup::encodeDecode) {
        preview = previewOf(shownDirection(selectedCodec(m_picker.subIndex())), false);
    } else if (listOpen && *open != TransformGroup::changeCase) {
        const QList<TextTransform> members = open->transforms();
        const int i = m_picker.subIndex();
        if (i >= 0 && i < members.size())
            preview = previewOf(members[i], *open != TransformGroup::codeData);
    }
    m_preview->set(preview);
    Q_EMIT changed();
}

QString TransformPickerViewModel::matchesTrailing() const
{
    return QStringLiteral("%1 of %2").arg(m_picker.searchMatches().size()).arg(transformCount());
}

QString TransformPickerViewModel::noMatchText() const
{
    if (!searching() || !m_picker.searchMatches().isEmpty())
        return {};
    return QStringLiteral("No transforms match \u201C") + m_picker.query() + QStringLiteral("\u201D.");
}

TransformPickerViewModel::Submenu TransformPickerViewModel::submenuKind() const
{
    const auto open = m_picker.openGroup();
    if (!open || searching())
        return Submenu::NoSubmenu;
    return *open == TransformGroup::encodeDecode ? Submenu::CodecSubmenu : Submenu::ListSubmenu;
}

QString TransformPickerViewModel::submenuTitle() const
{
    const auto open = m_picker.openGroup();
    return open ? open->rawValue() : QString();
}

QString TransformPickerViewModel::submenuTrailing() const
{
    const auto open = m_picker.openGroup();
    if (!open)
        return {};
    if (*open == TransformGroup::encodeDecode)
        return QStringLiteral("%1 formats").arg(TransformCodec::allCases().size());
    if (*open == TransformGroup::changeCase)
        return QStringLiteral("Live preview on selection");
    return QStringLiteral("%1 transforms").arg(open->transforms().size());
}

QString TransformPickerViewModel::decodeNote() const
{
    if (m_picker.openGroup() != TransformGroup::encodeDecode)
        return {};
    const TransformCodec codec = selectedCodec(m_picker.subIndex());
    if (m_previews->knownApplicable(codec.decode()).value_or(true))
        return {};
    return QStringLiteral("Decode is off \u2014 this clip isn\u2019t valid ") + codecName(codec);
}

QStringList TransformPickerViewModel::footerKeys() const
{
    if (searching())
        return {QStringLiteral("↑↓"), QStringLiteral("Enter"), QStringLiteral("esc")};
    return {QStringLiteral("↑↓"), QStringLiteral("→"), QStringLiteral("Enter")};
}

QStringList TransformPickerViewModel::footerLabels() const
{
    if (searching())
        return {QStringLiteral("Move"), QStringLiteral("Apply"), QStringLiteral("Clear")};
    return {QStringLiteral("Move"), QStringLiteral("Open"), QStringLiteral("Apply")};
}

void TransformPickerViewModel::report(std::optional<TextTransform> t)
{
    if (t)
        Q_EMIT chosen(t->rawValue());
}

bool TransformPickerViewModel::handleKey(int key, int modifiers)
{
    const QString before = m_picker.query();
    const TransformPicker::KeyResult result = m_picker.handleKey(key, Qt::KeyboardModifiers(modifiers));
    if (!result.consumed)
        return false;
    if (m_picker.query() != before)
        Q_EMIT queryChanged();
    refresh();
    if (result.close)
        Q_EMIT closeRequested();
    report(result.chosen);
    return true;
}

void TransformPickerViewModel::choose(const QString &transformId)
{
    if (const auto t = TextTransform::fromRawValue(transformId))
        report(m_picker.choose(*t));
}

void TransformPickerViewModel::clickGroup(int groupIndex)
{
    const auto &groups = TransformGroup::allCases();
    if (groupIndex < 0 || groupIndex >= groups.size())
        return;
    m_picker.open(groups[groupIndex], m_picker.mainIndexOf(groups[groupIndex]), true);
    refresh();
}

void TransformPickerViewModel::hoverGroup(int groupIndex)
{
    const auto &groups = TransformGroup::allCases();
    if (groupIndex < 0 || groupIndex >= groups.size())
        return;
    m_picker.hoverGroup(groups[groupIndex]);
    refresh();
}

void TransformPickerViewModel::hoverRecent(int index)
{
    m_picker.hoverRecent(index);
    refresh();
}

void TransformPickerViewModel::hoverSearchRow(int index)
{
    m_picker.hoverSearchRow(index);
    refresh();
}

void TransformPickerViewModel::hoverSubmenuRow(int index)
{
    m_picker.hoverSubmenuRow(index);
    refresh();
}

void TransformPickerViewModel::clickDirection(int codecIndex, bool decode)
{
    const auto &codecs = TransformCodec::allCases();
    if (codecIndex < 0 || codecIndex >= codecs.size())
        return;
    const TransformCodec codec = codecs[codecIndex];
    // A click on the direction shown as chosen applies it; on the other one
    // it only switches.
    const bool wasShown = shownDirection(codec) == (decode ? codec.decode() : codec.encode());
    const std::optional<TextTransform> picked = m_picker.directionClicked(codec, decode, wasShown);
    refresh();
    report(picked);
}
