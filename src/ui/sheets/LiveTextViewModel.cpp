#include "LiveTextViewModel.h"

#include "platform/Pasteboard.h"
#include "platform/UrlOpener.h"
#include "analysis/RecognisedData.h"
#include "analysis/WebLink.h"

#include <QGuiApplication>
#include <QStyleHints>

#include <limits>

namespace {

// Distance from a point to a box (0 inside it).
double distance(const QRectF &box, double x, double y)
{
    const double dx = x < box.left() ? box.left() - x : (x > box.right() ? x - box.right() : 0);
    const double dy = y < box.top() ? box.top() - y : (y > box.bottom() ? y - box.bottom() : 0);
    return std::hypot(dx, dy);
}

std::optional<QUrl> openableAddress(const QString &payload)
{
    const QUrl url(payload.trimmed(), QUrl::StrictMode);
    if (WebLink::isOpenable(url))
        return url;
    return std::nullopt;
}

QString nameOf(RecognisedData::Kind kind)
{
    switch (kind) {
    case RecognisedData::Kind::link: return QStringLiteral("Link");
    case RecognisedData::Kind::email: return QStringLiteral("Email Address");
    case RecognisedData::Kind::phone: return QStringLiteral("Phone Number");
    }
    return {};
}

LiveTextBoxModel::Kind boxKindOf(RecognisedData::Kind kind)
{
    switch (kind) {
    case RecognisedData::Kind::link: return LiveTextBoxModel::Link;
    case RecognisedData::Kind::email: return LiveTextBoxModel::Email;
    case RecognisedData::Kind::phone: return LiveTextBoxModel::Phone;
    }
    return LiveTextBoxModel::Link;
}

} // namespace

LiveTextViewModel::LiveTextViewModel(QObject *parent)
    : QObject(parent), m_words(this), m_lines(this), m_codes(this), m_detected(this)
{
}

LiveTextViewModel::~LiveTextViewModel() { stopAnalysis(); }

void LiveTextViewModel::setClips(ClipSource *clips)
{
    if (m_clips == clips)
        return;
    disconnect(m_clipsChanged);
    m_clips = clips;
    // A clip not loaded yet may come with the next reload.
    if (clips)
        m_clipsChanged = connect(clips, &ClipSource::clipsChanged, this, &LiveTextViewModel::lookUpImage);
    Q_EMIT inputChanged();
    lookUpImage();
}

void LiveTextViewModel::setClipId(const QString &clipId)
{
    if (m_clipId == clipId)
        return;
    m_clipId = clipId;
    Q_EMIT inputChanged();
    lookUpImage();
}

void LiveTextViewModel::setActive(bool active)
{
    if (m_active == active)
        return;
    m_active = active;
    Q_EMIT inputChanged();
    if (m_active && m_analysisWanted)
        startAnalysis();
}

void LiveTextViewModel::lookUpImage()
{
    ClipSource *clips = m_clips;
    const ClipboardItemPtr item = clips ? clips->item(QUuid::fromString(m_clipId)) : nullptr;
    if (!item || item->clipboardType() != ClipboardType::image) {
        if (!m_clipId.isEmpty() && clips && !item)
            return;  // not loaded (yet): keep what is shown
        setImage({}, {});
        return;
    }
    const QString key = m_clipId + u':' + QString::number(item->size());
    if (key == m_imageKey)
        return;
    setImage(item->content(), key);
}

void LiveTextViewModel::setImage(const QByteArray &encoded, const QString &key)
{
    if (key == m_imageKey && encoded.isEmpty() == m_image.isEmpty())
        return;
    stopAnalysis();
    m_imageKey = key;
    m_image = encoded;
    // Another picture: boxes of the last one would stand on nothing.
    clearAnalysis();
    m_analysisWanted = !m_image.isEmpty();
    if (m_analysisWanted && m_active)
        startAnalysis();
    Q_EMIT changed();
}

void LiveTextViewModel::startAnalysis()
{
    stopAnalysis();
    m_analysisWanted = false;
    const OCRService::Cancellation cancellation;
    m_analysis = cancellation;
    ++m_started;
    OCRService::analyze(m_image, OCRService::RecognitionLevel::accurate, this, cancellation,
                        [this](const OCROutcome &outcome) {
                            m_analysis.reset();
                            applyOutcome(outcome);
                        });
    Q_EMIT changed();
}

void LiveTextViewModel::stopAnalysis()
{
    if (m_analysis)
        m_analysis->cancel();
    m_analysis.reset();
}

void LiveTextViewModel::clearAnalysis()
{
    const bool hadSelection = hasSelection();
    m_hasAnalysis = false;
    m_words.setWords({});
    m_lines.setBoxes({});
    m_codes.setBoxes({});
    m_detected.setBoxes({});
    m_found.clear();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

void LiveTextViewModel::applyOutcome(const OCROutcome &outcome)
{
    const bool hadSelection = hasSelection();
    m_analysisWanted = false;
    m_hasAnalysis = true;
    // A failed analysis leaves the plain picture.
    QList<LiveTextWordModel::Word> words;
    QList<LiveTextBoxModel::Box> lines;
    QList<LiveTextBoxModel::Box> codes;
    QList<LiveTextBoxModel::Box> detected;
    QList<RecognisedData::Found> found;
    if (outcome.succeeded()) {
        const OCRResult &result = outcome.result();
        for (const OCRLine &line : result.lines) {
            const int lineIndex = int(lines.size());
            lines << LiveTextBoxModel::Box{line.text, {},
                                           LiveTextBoxes::fromRecognised(line.x, line.y, line.width, line.height)};
            const QRectF lineBox = lines.last().box;
            for (const OCRWord &word : line.words)
                words << LiveTextWordModel::Word{
                    word.text, LiveTextBoxes::fromRecognised(word.x, word.y, word.width, word.height), lineIndex,
                    lineBox};
        }
        for (const OCRCode &code : result.codes)
            codes << LiveTextBoxModel::Box{code.text, code.name,
                                           LiveTextBoxes::fromRecognised(code.x, code.y, code.width, code.height),
                                           openableAddress(code.text).has_value(), LiveTextBoxModel::Code};
        found = RecognisedData::find(result.lines);
        for (const RecognisedData::Found &datum : std::as_const(found)) {
            QRectF box;
            for (int w = datum.firstWord; w <= datum.lastWord; ++w) {
                const OCRWord &word = result.lines[datum.line].words[w];
                box |= LiveTextBoxes::fromRecognised(word.x, word.y, word.width, word.height);
            }
            detected << LiveTextBoxModel::Box{datum.text, nameOf(datum.kind), box,
                                              WebLink::isOpenable(datum.url), boxKindOf(datum.kind)};
        }
    }
    m_found = found;
    m_words.setWords(words);
    m_lines.setBoxes(lines);
    m_codes.setBoxes(codes);
    m_detected.setBoxes(detected);
    Q_EMIT changed();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

QString LiveTextViewModel::wordsText(int first, int last) const
{
    QString text;
    const QList<LiveTextWordModel::Word> &words = m_words.words();
    for (int i = first; i <= last && i < words.size(); ++i) {
        if (i > first)
            text += words[i].line == words[i - 1].line ? u' ' : u'\n';
        text += words[i].text;
    }
    return text;
}

QString LiveTextViewModel::selectedText() const
{
    return wordsText(m_words.selectionFirst(), m_words.selectionLast());
}

QString LiveTextViewModel::text() const { return wordsText(0, int(m_words.words().size()) - 1); }

int LiveTextViewModel::wordAt(double x, double y, bool nearest) const
{
    const QList<LiveTextWordModel::Word> &words = m_words.words();
    const QList<LiveTextBoxModel::Box> &lines = m_lines.boxes();
    // On a word, or in the band of a line (between its words counts when
    // the point lies within the line's box, or always with `nearest`).
    int best = -1;
    double bestDistance = std::numeric_limits<double>::infinity();
    for (int i = 0; i < words.size(); ++i) {
        const QRectF &box = words[i].box;
        if (box.contains(x, y))
            return i;
        const QRectF &line = lines.value(words[i].line).box;
        const bool inBand = y >= line.top() && y <= line.bottom();
        if (!inBand || (!nearest && !line.contains(x, y)))
            continue;
        const double d = distance(box, x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    if (best >= 0 || !nearest)
        return best;
    for (int i = 0; i < words.size(); ++i) {
        const double d = distance(words[i].box, x, y);
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return best;
}

int LiveTextViewModel::codeAt(double x, double y) const
{
    const QList<LiveTextBoxModel::Box> &codes = m_codes.boxes();
    for (int i = 0; i < codes.size(); ++i)
        if (codes[i].box.contains(x, y))
            return i;
    return -1;
}

void LiveTextViewModel::select(int anchor, int cursor)
{
    const int count = int(m_words.words().size());
    if (anchor < 0 || cursor < 0 || anchor >= count || cursor >= count) {
        clearSelection();
        return;
    }
    const bool had = hasSelection();
    const int first = m_words.selectionFirst(), last = m_words.selectionLast();
    m_words.setSelection(qMin(anchor, cursor), qMax(anchor, cursor));
    if (had != hasSelection() || first != m_words.selectionFirst() || last != m_words.selectionLast())
        Q_EMIT selectionChanged();
}

void LiveTextViewModel::selectLine(int wordIndex)
{
    const QList<LiveTextWordModel::Word> &words = m_words.words();
    if (wordIndex < 0 && hasSelection())
        wordIndex = m_words.selectionFirst();
    if (wordIndex < 0 || wordIndex >= words.size())
        return;
    int first = wordIndex, last = wordIndex;
    while (first > 0 && words[first - 1].line == words[wordIndex].line)
        --first;
    while (last + 1 < words.size() && words[last + 1].line == words[wordIndex].line)
        ++last;
    select(first, last);
}

void LiveTextViewModel::selectAll()
{
    if (!m_words.words().isEmpty())
        select(0, int(m_words.words().size()) - 1);
}

void LiveTextViewModel::clearSelection()
{
    if (!hasSelection())
        return;
    m_words.setSelection(0, -1);
    Q_EMIT selectionChanged();
}

bool LiveTextViewModel::copySelection()
{
    const QString text = selectedText();
    if (text.isEmpty())
        return false;
    return Pasteboard::general().write({{PasteboardType::string, text.toUtf8()}});
}

void LiveTextViewModel::copyCode(int row)
{
    const QList<LiveTextBoxModel::Box> &codes = m_codes.boxes();
    if (row >= 0 && row < codes.size() && !codes[row].text.isEmpty())
        Pasteboard::general().write({{PasteboardType::string, codes[row].text.toUtf8()}});
}

bool LiveTextViewModel::openCode(int row)
{
    const QList<LiveTextBoxModel::Box> &codes = m_codes.boxes();
    if (row < 0 || row >= codes.size())
        return false;
    const std::optional<QUrl> url = openableAddress(codes[row].text);
    return url && UrlOpener::shared().open(*url);
}

int LiveTextViewModel::detectedAt(double x, double y) const
{
    const QList<LiveTextBoxModel::Box> &boxes = m_detected.boxes();
    for (int i = 0; i < boxes.size(); ++i)
        if (boxes[i].box.contains(x, y))
            return i;
    return -1;
}

bool LiveTextViewModel::openDetected(int row)
{
    if (row < 0 || row >= m_found.size() || !WebLink::isOpenable(m_found[row].url))
        return false;
    return UrlOpener::shared().open(m_found[row].url);
}

void LiveTextViewModel::copyDetected(int row)
{
    if (row >= 0 && row < m_found.size() && !m_found[row].text.isEmpty())
        Pasteboard::general().write({{PasteboardType::string, m_found[row].text.toUtf8()}});
}

int LiveTextViewModel::detectedKind(int row) const
{
    const QList<LiveTextBoxModel::Box> &boxes = m_detected.boxes();
    return row >= 0 && row < boxes.size() ? int(boxes[row].kind) : -1;
}

bool LiveTextViewModel::detectedOpenable(int row) const
{
    const QList<LiveTextBoxModel::Box> &boxes = m_detected.boxes();
    return row >= 0 && row < boxes.size() && boxes[row].openable;
}

void LiveTextViewModel::doubleClickWord(int wordIndex)
{
    select(wordIndex, wordIndex);
    m_doubleClickedWord = wordIndex;
    m_sinceDoubleClick.start();
}

bool LiveTextViewModel::tripleClickWord(int wordIndex)
{
    const bool third = wordIndex >= 0 && wordIndex == m_doubleClickedWord && m_sinceDoubleClick.isValid()
                       && m_sinceDoubleClick.elapsed() <= QGuiApplication::styleHints()->mouseDoubleClickInterval();
    m_doubleClickedWord = -1;
    if (third)
        selectLine(wordIndex);
    return third;
}
