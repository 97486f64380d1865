#include "DetailPreviewModel.h"

#include "CardBrand.h"
#include "FileTypeIcon.h"
#include "PreviewImageCache.h"

#include "platform/base/Dates.h"

#include <QCryptographicHash>
#include <QFileInfo>

using DetailStates::PictureState;
using DetailStates::PreviewKind;

namespace {

DetailStates::CardMark cardMark(CardBrand brand)
{
    switch (brand) {
    case CardBrand::visa: return DetailStates::CardMark::Visa;
    case CardBrand::mastercard: return DetailStates::CardMark::Mastercard;
    case CardBrand::amex: return DetailStates::CardMark::Amex;
    case CardBrand::discover: return DetailStates::CardMark::Discover;
    case CardBrand::other: break;
    }
    return DetailStates::CardMark::OtherCard;
}

} // namespace

DetailPreviewModel::DetailPreviewModel(QObject *parent)
    : QObject(parent), m_metadata(new MetadataTableModel(this)), m_files(new FileListModel(this))
{
    connect(&PreviewImageCache::shared(), &PreviewImageCache::finished, this, &DetailPreviewModel::pictureFinished);
}

void DetailPreviewModel::show(const DetailClipFacts &facts, bool concealed)
{
    m_facts = facts;
    m_concealed = concealed;
    m_linkImage = {};
    m_image = {};
    m_thumbnail = {};
    m_fileExists = false;
    if (m_facts.clip) {
        m_metadata->setRows(DetailDisplay::metadataRows(*m_facts.clip, m_facts.kind, Clock::now()));
        requestPictures();
    } else {
        m_metadata->setRows({});
    }
    update();
}

void DetailPreviewModel::setConcealed(bool concealed)
{
    m_concealed = concealed;
    update();
}

void DetailPreviewModel::refreshTimes()
{
    if (!m_facts.clip)
        return;
    m_metadata->setRows(DetailDisplay::metadataRows(*m_facts.clip, m_facts.kind, Clock::now()));
    update();
}

// The link's picture, the image clip's and the file's thumbnail, decoded off the main thread.
void DetailPreviewModel::requestPictures()
{
    const ClipboardItem &clip = *m_facts.clip;
    const QString id = clip.id().toString(QUuid::WithoutBraces);
    PreviewImageCache &cache = PreviewImageCache::shared();
    if (m_facts.kind == QBContentKind::link && m_facts.linkCard.hasImageData) {
        const QByteArray bytes = clip.linkImageData().value_or(QByteArray());
        // Keyed by the bytes, not the revision: pinning or tagging the clip
        // does not decode its picture again.
        m_linkImage.key = QStringLiteral("%1-link-%2").arg(
            id, QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Md5).toHex()));
        m_linkImage.state =
            PreviewImageCache::pictureState(cache.request(m_linkImage.key, bytes, linkImageBox, PreviewImageCache::Fit::cover));
    } else if (m_facts.kind == QBContentKind::image) {
        // An image's content never changes: its id and size name its picture.
        const QByteArray bytes = clip.content();
        m_image.key = QStringLiteral("%1-image-%2").arg(id).arg(bytes.size());
        m_image.state = PreviewImageCache::pictureState(cache.request(m_image.key, bytes, imageBox, PreviewImageCache::Fit::fit));
    } else if (m_facts.kind == QBContentKind::file && !m_facts.filePath.isEmpty() && m_facts.filePaths.size() < 2) {
        const QFileInfo info(m_facts.filePath);
        m_fileExists = info.isFile();
        if (!m_fileExists) {
            m_thumbnail.state = PictureState::PictureFailed;
            return;
        }
        // A changed file gets a new thumbnail.
        m_thumbnail.key = QStringLiteral("%1-file-%2-%3")
                              .arg(id)
                              .arg(info.lastModified().toMSecsSinceEpoch())
                              .arg(info.size());
        m_thumbnail.state = PreviewImageCache::pictureState(cache.requestFile(m_thumbnail.key, m_facts.filePath, thumbnailBox));
    }
}

void DetailPreviewModel::pictureFinished(const QString &key)
{
    if (key.isEmpty())
        return;
    const PictureState state =
        PreviewImageCache::shared().peek(key).isNull() ? PictureState::PictureFailed : PictureState::PictureReady;
    bool mine = false;
    for (Picture *picture : {&m_linkImage, &m_image, &m_thumbnail}) {
        if (picture->key == key) {
            picture->state = state;
            mine = true;
        }
    }
    if (mine)
        update();
}

void DetailPreviewModel::update()
{
    const Values values = valuesNow();
    // The files of a clip of several, only while they are shown.
    const bool listed = values.previewKind == PreviewKind::FileList;
    m_files->setFiles(listed ? m_facts.clip->id().toString(QUuid::WithoutBraces) : QString(),
                      listed ? m_facts.filePaths : QStringList());
    if (values == m_v)
        return;
    m_v = values;
    Q_EMIT changed();
}

DetailPreviewModel::Values DetailPreviewModel::valuesNow() const
{
    const DetailClipFacts &f = m_facts;
    const ClipboardItem *clip = f.clip.get();
    const bool shown = clip && !m_concealed;
    auto source = [shown](const Picture &p, bool whileConcealed) {
        return p.state == PictureState::PictureReady && (shown || whileConcealed) ? PreviewImageCache::source(p.key)
                                                                                    : QString();
    };
    Values v;
    v.previewKind = shown ? f.previewKind() : PreviewKind::NoPreview;
    v.text = f.text;
    v.richText = f.richText;
    v.languageName = f.languageName;
    v.filePath = f.filePath;
    v.fileExtension = f.fileExtension;
    if (f.is(QBContentKind::file) && !FileTypeIcon::icon(f.fileExtension, 64).isNull())
        v.fileIconSource = FileTypeIcon::source(f.fileExtension);
    v.fileExists = m_fileExists;
    v.thumbnailState = m_thumbnail.state;
    v.thumbnailSource = source(m_thumbnail, false);
    v.colorSwatch = f.colorSwatch;
    v.colorName = f.colorName;
    v.colorHex = f.colorHex;
    v.colorRgb = f.colorRgb;
    v.colorHsl = f.colorHsl;
    v.linkHost = f.linkCard.host;
    v.linkTitle = f.linkCard.title;
    v.linkDescription = f.linkCard.description;
    v.linkImageState = m_linkImage.state;
    // The link card is no clear text of the clip: its picture stays.
    v.linkImageSource = source(m_linkImage, true);
    v.showCard = !f.cardNumber.isEmpty();
    v.cardBrand = cardMark(CardBrands::brand(f.cardNumber));
    v.cardBrandName = CardBrands::displayName(CardBrands::brand(f.cardNumber));
    v.cardNumberText = CardBrands::displayNumber(f.cardNumber, !(clip && m_concealed));
    v.cardAccessibleName = CardBrands::accessibleName(f.cardNumber);
    const auto app = clip ? clip->sourceAppName() : std::nullopt;
    v.cardSourceText = app ? QStringLiteral("Copied from ") + *app : QStringLiteral("Copied card number");
    v.imageState = m_image.state;
    v.imageSource = source(m_image, false);
    if (shown && f.kind == QBContentKind::image) {
        if (!f.recognisedText.isEmpty())
            v.ocrSection = DetailStates::OcrSection::OcrRecognised;
        else if (clip->ocrStatus() == QLatin1String("processing"))
            v.ocrSection = DetailStates::OcrSection::OcrRecognising;
    }
    if (!(clip && m_concealed))
        v.recognisedText = f.recognisedText;
    v.confidenceText = f.confidenceText;
    v.ocrLanguage = f.ocrLanguage;
    v.ocrLinks = f.ocrLinks;
    v.ocrColors = f.ocrColors;
    if (shown && (f.kind == QBContentKind::text || f.kind == QBContentKind::code)) {
        const std::optional<QString> language =
            f.languageName.isEmpty() ? std::nullopt : std::optional<QString>(f.languageName);
        v.infoLine = DetailDisplay::infoLine(f.text, language, clip->clipboardType() == ClipboardType::richText);
    }
    v.showMetadata = clip && f.kind != QBContentKind::code && f.kind != QBContentKind::image;
    if (const auto expiry = clip ? clip->expiresAt() : std::nullopt)
        v.expiryCounting = v.showMetadata && Clock::now() < *expiry;
    if (clip) {
        v.tags = clip->tags();
        v.canAddTag = v.tags.size() < 10;
    }
    return v;
}
