#include "QuickLookViewModel.h"

#include "analysis/CodeDetector.h"
#include "analysis/ContentDetector.h"
#include "ui/clips/ContentKindCache.h"
#include "analysis/DetectorKind.h"
#include "HistoryListModel.h"
#include "ui/clips/ItemDisplay.h"
#include "MainWindowViewModel.h"
#include "platform/Pasteboard.h"
#include "design/QBTokens.h"
#include "QuickLookSyntax.h"
#include "platform/base/Text.h"
#include "ui/detail/PreviewImageCache.h"

#include <QBuffer>
#include <QImageReader>

#include <algorithm>

namespace {

// The detectors run on texts of at most this many characters.
constexpr qsizetype kDetectorLimit = 4096;

bool isTextType(ClipboardType type)
{
    return type == ClipboardType::plainText || type == ClipboardType::richText || type == ClipboardType::link;
}

// The language of a plain or rich text clip that reads as code.
std::optional<CodeLanguage> languageOf(const ClipboardItem &item)
{
    const ClipboardType type = item.clipboardType();
    if (type != ClipboardType::plainText && type != ClipboardType::richText)
        return std::nullopt;
    return CodeDetector::cachedLanguage(item);
}

// The size an image's header gives, read without decoding it.
QSize headerSize(const QByteArray &bytes)
{
    QBuffer buffer;
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    return QImageReader(&buffer).size();
}

} // namespace

// ---- lines ----

QuickLookLines::QuickLookLines(QObject *parent) : QAbstractListModel(parent)
{
    connect(&QBTokens::shared(), &QBTokens::changed, this, [this] {
        if (m_colour && !m_lines.isEmpty())
            Q_EMIT dataChanged(index(0), index(int(m_lines.size()) - 1), {StyledRole});
    });
}

QList<QStringView> QuickLookLines::split(const QString &text) { return Text::lineViews(text); }

void QuickLookLines::setText(const QString &text, bool colour)
{
    if (text == m_text && colour == m_colour && !m_lines.isEmpty())
        return;
    const bool hadSelection = hasSelection();
    beginResetModel();
    m_text = text;
    m_lines = split(m_text);
    m_colour = colour;
    m_selStart = m_selEnd = 0;
    endResetModel();
    if (hadSelection)
        Q_EMIT selectionChanged();
}

qsizetype QuickLookLines::offsetOf(int line, int column) const
{
    if (m_lines.isEmpty())
        return 0;
    if (line < 0)
        return 0;
    if (line >= m_lines.size())
        return m_text.size();
    const QStringView view = m_lines[line];
    return (view.data() - m_text.constData()) + std::clamp<qsizetype>(column, 0, view.size());
}

void QuickLookLines::select(int anchorLine, int anchorColumn, int line, int column)
{
    const qsizetype a = offsetOf(anchorLine, anchorColumn);
    const qsizetype b = offsetOf(line, column);
    setSelection(std::min(a, b), std::max(a, b));
}

void QuickLookLines::clearSelection() { setSelection(0, 0); }

void QuickLookLines::setSelection(qsizetype start, qsizetype end)
{
    if (start == end)
        start = end = 0;
    if (start == m_selStart && end == m_selEnd)
        return;
    // Rows whose part changes: those under the old or the new selection.
    const auto lineAt = [this](qsizetype offset) {
        const QChar *at = m_text.constData() + offset;
        const auto after = std::upper_bound(m_lines.cbegin(), m_lines.cend(), at,
                                            [](const QChar *p, QStringView line) { return p < line.data(); });
        return std::max(0, int(after - m_lines.cbegin()) - 1);
    };
    const bool had = hasSelection();
    int first = int(m_lines.size()), last = -1;
    if (had) {
        first = lineAt(m_selStart);
        last = lineAt(m_selEnd);
    }
    m_selStart = start;
    m_selEnd = end;
    if (hasSelection()) {
        first = std::min(first, lineAt(start));
        last = std::max(last, lineAt(end));
    }
    if (last >= first && !m_lines.isEmpty())
        Q_EMIT dataChanged(index(first), index(last), {SelectionStartRole, SelectionEndRole});
    Q_EMIT selectionChanged();
}

QString QuickLookLines::selectedText() const { return m_text.mid(m_selStart, m_selEnd - m_selStart); }

bool QuickLookLines::copySelection()
{
    if (!hasSelection())
        return false;
    Pasteboard::general().write({{PasteboardType::string, selectedText().toUtf8()}});
    return true;
}

int QuickLookLines::rowCount(const QModelIndex &parent) const { return parent.isValid() ? 0 : int(m_lines.size()); }

QVariant QuickLookLines::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const QString line = m_lines[index.row()].toString();
    switch (role) {
    case NumberRole:
        return index.row() + 1;
    case LineRole:
        return line;
    case SelectionStartRole:
    case SelectionEndRole: {
        const qsizetype begin = m_lines[index.row()].data() - m_text.constData();
        const qsizetype start = std::clamp<qsizetype>(m_selStart - begin, 0, line.size());
        const qsizetype end = std::clamp<qsizetype>(m_selEnd - begin, 0, line.size());
        if (!hasSelection() || end <= start)
            return 0;
        return int(role == SelectionStartRole ? start : end);
    }
    case StyledRole: {
        if (!m_colour)
            return QString();
        using Token = QuickLookSyntax::Token;
        const QBTokens &qb = QBTokens::shared();
        return QuickLookSyntax::styled(line, QuickLookSyntax::highlight(line),
                                       {{int(Token::comment), qb.text3()},
                                        {int(Token::literal), qb.red()},
                                        {int(Token::number), qb.yellow()},
                                        {int(Token::keyword), qb.purple()},
                                        {int(Token::typeName), qb.blue()}});
    }
    default:
        return {};
    }
}

QHash<int, QByteArray> QuickLookLines::roleNames() const
{
    return {{NumberRole, "number"},
            {LineRole, "line"},
            {StyledRole, "styled"},
            {SelectionStartRole, "selectionStart"},
            {SelectionEndRole, "selectionEnd"}};
}

// ---- the overlay ----

QuickLookViewModel::QuickLookViewModel(MainWindowViewModel *history, QObject *parent)
    : QObject(parent), m_history(history)
{
    connect(&PreviewImageCache::shared(), &PreviewImageCache::finished, this, &QuickLookViewModel::pictureFinished);
    if (!history)
        return;
    // The clip's fields can change while it is shown.
    connect(history->items(), &QAbstractItemModel::dataChanged, this, &QuickLookViewModel::refresh);
    connect(history->items(), &QAbstractItemModel::modelReset, this, &QuickLookViewModel::refresh);
}

void QuickLookViewModel::setClipId(const QString &clipId)
{
    if (clipId == m_clipId)
        return;
    m_clipId = clipId;
    update();
}

void QuickLookViewModel::refresh()
{
    if (!m_clipId.isEmpty())
        update();
}

bool QuickLookViewModel::showsSecret(const ClipboardItem &item)
{
    if (!item.masksPreviews())
        return false;
    const std::optional<QString> text = item.getContentAsString();
    if (!text || text->isEmpty())
        return true;
    if (ContentDetector::isSensitive(*text))
        return true;
    if (Text::characterCount(*text) > kDetectorLimit)
        return false;
    for (const DetectorKind kind : DetectorKind::tileOrder()) {
        if (!ContentDetector::detect(kind, *text))
            continue;
        switch (DetectorKind::Value(kind)) {
        case DetectorKind::password:
        case DetectorKind::apiKey:
        case DetectorKind::privateKey:
        case DetectorKind::jwt:
        case DetectorKind::creditCard:
            return true;
        default:
            return false;
        }
    }
    return false;
}

void QuickLookViewModel::update()
{
    const QUuid id = QUuid::fromString(m_clipId);
    m_clip = m_history && !id.isNull() ? m_history->item(id) : nullptr;
    m_imageKey.clear();
    m_imageState = DetailStates::PictureState::NoPicture;
    m_imageSize = {};
    m_colorText.clear();
    m_swatch = QColor();
    if (!m_clip) {
        m_kind.clear();
        m_showsSecret = false;
        m_headerTitle.clear();
        m_headerSubtitle.clear();
        m_metaText.clear();
        m_text.clear();
        m_lines.setText(QString(), false);
        Q_EMIT changed();
        return;
    }
    const ClipboardItem &item = *m_clip;
    const ClipboardType type = item.clipboardType();
    const std::optional<CodeLanguage> language = languageOf(item);
    m_kind = ContentKindCache::shared().kind(item).rawValue();
    m_showsSecret = showsSecret(item);

    // The text of text-like clips: masked unless it is a secret shown here.
    if (item.masksPreviews() && !m_showsSecret)
        m_text = ContentDetector::maskedText(item);
    else
        m_text = item.getContentAsString().value_or(item.preview());
    m_lines.setText(isTextType(type) ? m_text : QString(), language.has_value());

    if (type == ClipboardType::image) {
        // An image's content never changes: its id and size name its picture.
        const QByteArray bytes = item.content();
        m_imageKey = QStringLiteral("%1-quicklook-%2").arg(item.id().toString(QUuid::WithoutBraces)).arg(bytes.size());
        m_imageState = PreviewImageCache::pictureState(
            PreviewImageCache::shared().request(m_imageKey, bytes, imageBox, PreviewImageCache::Fit::fit));
        m_imageSize = headerSize(bytes);
    }
    if (type == ClipboardType::color) {
        m_colorText = item.getColorValue().value_or(QString());
        m_swatch = QuickLookColorHelper::fromHex(m_colorText);
    }

    // Header title.
    if (m_showsSecret) {
        m_headerTitle = QStringLiteral("Sensitive item");
    } else if (type == ClipboardType::image) {
        m_headerTitle = QStringLiteral("Image");
    } else if (type == ClipboardType::color) {
        m_headerTitle = m_colorText.isEmpty() ? QStringLiteral("Color") : m_colorText;
    } else if (type == ClipboardType::file) {
        m_headerTitle = ItemDisplay::fileTitle(item, item.sourceFileName().value_or(QStringLiteral("File")));
    } else {
        const QString trimmed = m_text.trimmed();
        m_headerTitle = QuickLookLines::split(trimmed).first().toString();
        if (m_headerTitle.isEmpty())
            m_headerTitle = type == ClipboardType::link ? QStringLiteral("Link")
                            : language                  ? QStringLiteral("Code")
                                                        : QStringLiteral("Text");
    }

    // Subtitle: kind · language · "Rich text" · when.
    QStringList parts;
    switch (type) {
    case ClipboardType::image: parts << QStringLiteral("Image"); break;
    case ClipboardType::file: parts << QStringLiteral("File"); break;
    case ClipboardType::color: parts << QStringLiteral("Color"); break;
    case ClipboardType::link: parts << QStringLiteral("Link"); break;
    case ClipboardType::plainText:
    case ClipboardType::richText: parts << (language ? QStringLiteral("Code") : QStringLiteral("Text")); break;
    }
    if (language)
        parts << language->rawValue();
    if (type == ClipboardType::richText)
        parts << QStringLiteral("Rich text");
    const QString when = ItemDisplay::quickLookWhen(item.timestamp());
    const QString app = item.sourceAppName().value_or(QString());
    parts << (app.isEmpty() ? when : QStringLiteral("from ") + app + QStringLiteral(", ") + when);
    m_headerSubtitle = parts.join(QStringLiteral(" · "));

    // Size summary.
    if (isTextType(type)) {
        const qsizetype n = m_lines.rowCount();
        m_metaText = QString::number(n) + (n == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"))
                     + QStringLiteral(" · ") + item.formattedSize();
    } else if (type == ClipboardType::image && m_imageState == DetailStates::PictureState::PictureReady) {
        const QSize size = m_imageSize.isValid() ? m_imageSize : image().size();
        m_metaText = QString::number(size.width()) + QStringLiteral(" × ") + QString::number(size.height())
                     + QStringLiteral(" · ") + item.formattedSize();
    } else {
        m_metaText = item.formattedSize();
    }
    Q_EMIT changed();
}

HistoryStates::QuickLookContent QuickLookViewModel::contentView() const
{
    using Content = HistoryStates::QuickLookContent;
    if (!m_clip)
        return Content::NoContent;
    switch (m_clip->clipboardType()) {
    case ClipboardType::image: return Content::ImageContent;
    case ClipboardType::file: return Content::FileContent;
    case ClipboardType::color: return Content::ColorContent;
    default: return m_showsSecret ? Content::RevealedContent : Content::TextContent;
    }
}

int QuickLookViewModel::gutterWidth() const
{
    return qMax(22, 8 * int(QString::number(qMax(1, m_lines.rowCount())).size()));
}

QString QuickLookViewModel::fileName() const { return m_clip ? m_clip->sourceFileName().value_or(QString()) : QString(); }

QString QuickLookViewModel::filePath() const { return m_clip ? m_clip->sourceFilePath().value_or(QString()) : QString(); }

void QuickLookViewModel::pictureFinished(const QString &key)
{
    // The decode has ended: the meta text follows whether it loaded.
    if (!key.isEmpty() && key == m_imageKey)
        update();
}

QString QuickLookViewModel::imageSource() const
{
    return m_imageState == DetailStates::PictureState::PictureReady ? PreviewImageCache::source(m_imageKey) : QString();
}

QImage QuickLookViewModel::image() const
{
    return m_imageKey.isEmpty() ? QImage() : PreviewImageCache::shared().peek(m_imageKey);
}
