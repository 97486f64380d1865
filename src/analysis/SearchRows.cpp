#include "SearchRows.h"

#include "store/ClipboardItem.h"

namespace FuzzySearch {

qint64 weightOf(MatchField field)
{
    switch (field) {
    case MatchField::preview:
        return 10;
    case MatchField::sourceAppName:
        return 5;
    case MatchField::sourceFileName:
        return 7;
    case MatchField::fileExtension:
        return 3;
    case MatchField::tags:
        return 6;
    case MatchField::imageTextContent:
        return 8;
    case MatchField::ocrDetectedColors:
        return 4;
    case MatchField::ocrDetectedURLs:
        return 6;
    case MatchField::ocrCodeLanguage:
        return 5;
    }
    return 0;
}

std::optional<FoldedText> foldContent(ClipboardType type, QByteArrayView content)
{
    switch (type) {
    case ClipboardType::image:
        return std::nullopt;
    case ClipboardType::richText:
        if (const auto text = ClipboardItem::contentAsString(type, content.toByteArray()))
            return FoldedText::fromText(*text);
        return std::nullopt;
    default:
        // Plain ASCII, by far the most common, needs no decoding.
        if (auto folded = FoldedText::fromAscii(content))
            return folded;
        return FoldedText::fromUtf8(content);
    }
}

void placePreview(ClipTexts &texts, bool hasText, FoldedText preview)
{
    texts.ownPreview = FoldedText();
    if (!hasText) {
        // The preview stands in for the full text, and is not tried twice.
        texts.main = std::move(preview);
        texts.previewAt = 0;
        texts.previewUnits = texts.main.view().size();
        texts.secondTry = false;
        return;
    }
    const FoldedView mainView = texts.main.view();
    const FoldedView previewView = preview.view();
    texts.secondTry = !(previewView == mainView);
    // A preview cut from the text needs no copy of its own.
    const qsizetype at = previewView.isAscii() != mainView.isAscii() ? -1
        : previewView.isEmpty()                                      ? 0
                                                                     : mainView.indexOf(previewView);
    if (at >= 0) {
        texts.previewAt = at;
        texts.previewUnits = previewView.size();
    } else {
        texts.previewAt = 0;
        texts.previewUnits = 0;
        texts.ownPreview = std::move(preview);
    }
}

Row Row::of(const ClipTexts &texts, const FieldValue *fields, quint32 fieldCount, bool kept)
{
    Row r;
    r.present = true;
    const FoldedView main = texts.main.view();
    const FoldedView preview = texts.preview();
    r.main = main.ascii().data();
    r.mainUnits = main.size();
    r.preview = preview.ascii().data();
    r.previewUnits = preview.size();
    r.fields = fields;
    r.fieldCount = fieldCount;
    r.flags = (main.isAscii() ? MainAscii : 0) | (preview.isAscii() ? PreviewAscii : 0)
        | (texts.secondTry ? SecondTry : 0) | (kept ? Kept : 0);
    return r;
}

quint32 ValueTable::acquire(const QString &text)
{
    const auto it = m_index.constFind(text);
    if (it != m_index.cend()) {
        ++m_refs[it.value()];
        return it.value();
    }
    quint32 id;
    if (!m_free.empty()) {
        id = m_free.back();
        m_free.pop_back();
    } else {
        id = quint32(m_texts.size());
        m_texts.emplace_back();
        m_originals.emplace_back();
        m_refs.push_back(0);
    }
    m_texts[id] = FoldedText::fromText(text);
    m_originals[id] = text;
    m_refs[id] = 1;
    m_index.insert(text, id);
    m_bytes += m_texts[id].memoryBytes();
    return id;
}

void ValueTable::release(quint32 id)
{
    if (--m_refs[id] > 0)
        return;
    m_index.remove(m_originals[id]);
    m_bytes -= m_texts[id].memoryBytes();
    m_texts[id] = FoldedText();
    m_originals[id] = QString();
    m_free.push_back(id);
}

std::vector<qint64> ValueTable::scoresForWeight5(const Query &query) const
{
    std::vector<qint64> scores(m_texts.size(), -1);
    constexpr qsizetype perPiece = 2048;
    const qsizetype pieces = (size() + perPiece - 1) / perPiece;
    auto body = [&](qsizetype piece) {
        const qsizetype end = std::min(size(), (piece + 1) * perPiece);
        for (qsizetype i = piece * perPiece; i < end; ++i)
            if (m_refs[size_t(i)] > 0)
                scores[size_t(i)] = m_texts[size_t(i)].view().score(query, 5);
    };
    if (pieces > 1)
        SearchThreads::forEachPiece(pieces, body);
    else if (pieces == 1)
        body(0);
    return scores;
}

namespace {

qint64 fieldScore(qint64 weight, qint64 scoreForWeight5) { return weight * scoreForWeight5 / 5; }

} // namespace

qint64 scoreRow(const Row &r, const Query &query, const std::vector<qint64> &valueScores)
{
    qint64 total = 0;
    const qint64 main = r.mainView().score(query, mainWeight);
    if (main >= 0) {
        total += main;
    } else if (r.flags & Row::SecondTry) {
        const qint64 preview = r.previewView().score(query, mainWeight);
        if (preview >= 0)
            total += preview;
    }
    for (quint32 i = 0; i < r.fieldCount; ++i) {
        const FieldValue &f = r.fields[i];
        const qint64 s = valueScores[f.value];
        if (s >= 0)
            total += fieldScore(weightOf(f.field), s);
    }
    return total;
}

QList<FuzzySearchResult::MatchRange> rangesOf(const Row &r, const Query &q, const ValueTable &values)
{
    QList<FuzzySearchResult::MatchRange> ranges;
    qint64 total = 0;
    const FoldedView main = r.mainView();
    if (const qint64 score = main.score(q, mainWeight); score >= 0) {
        // Highlights go on the preview: every occurrence of the query there,
        // else the ranges found in the full text.
        QList<Utf16Range> found;
        if (r.previewView().appendOccurrences(q, &found) == 0)
            found = main.match(q, mainWeight)->ranges;
        total += score;
        ranges.append({MatchField::preview, std::move(found)});
    } else if (r.flags & Row::SecondTry) {
        if (auto preview = r.previewView().match(q, mainWeight)) {
            total += preview->score;
            ranges.append({MatchField::preview, std::move(preview->ranges)});
        }
    }
    for (quint32 i = 0; i < r.fieldCount; ++i) {
        const FieldValue &f = r.fields[i];
        if (auto match = values.text(f.value).view().match(q, weightOf(f.field))) {
            total += match->score;
            ranges.append({f.field, std::move(match->ranges)});
        }
    }
    if (total < 1)
        return {};
    return ranges;
}

void sortByScore(std::vector<ScoredHit> &hits)
{
    qint64 highest = 0;
    for (const ScoredHit &h : hits)
        highest = std::max(highest, h.score);
    if (hits.size() < 4096 || highest > qint64(0xFFFFFFFF)) {
        std::stable_sort(hits.begin(), hits.end(), [](const ScoredHit &a, const ScoredHit &b) { return a.score > b.score; });
        return;
    }
    // Keys that sort ascending: the distance below the highest score.
    std::vector<ScoredHit> buffer(hits.size());
    std::vector<quint32> counts(65536);
    for (int shift = 0; shift < 32; shift += 16) {
        if ((quint64(highest) >> shift) == 0 && shift > 0)
            break;
        std::fill(counts.begin(), counts.end(), 0);
        auto digit = [&](const ScoredHit &h) { return quint32((quint64(highest - h.score) >> shift) & 0xFFFF); };
        for (const ScoredHit &h : hits)
            ++counts[digit(h)];
        quint32 sum = 0;
        for (quint32 &c : counts)
            sum += std::exchange(c, sum);
        for (const ScoredHit &h : hits)
            buffer[counts[digit(h)]++] = h;
        hits.swap(buffer);
    }
}

} // namespace FuzzySearch
