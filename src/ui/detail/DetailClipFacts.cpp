#include "DetailClipFacts.h"

#include "analysis/CodeDetector.h"
#include "analysis/ColorFormats.h"
#include "analysis/ContentDetector.h"
#include "ui/clips/ContentKindCache.h"
#include "DetailFormat.h"
#include "design/DynamicColor.h"
#include "ui/clips/ItemDisplay.h"
#include "platform/base/Text.h"
#include "analysis/WebLink.h"

namespace {

// Plain text longer than this is shown in the scrolling text view.
constexpr qsizetype kLongTextCharacters = 10000;

const QStringList &videoExtensions()
{
    static const QStringList list{QStringLiteral("mp4"), QStringLiteral("mov"), QStringLiteral("m4v"),
                                  QStringLiteral("avi"), QStringLiteral("mkv"), QStringLiteral("webm")};
    return list;
}

} // namespace

DetailClipFacts DetailClipFacts::read(const ClipboardItemPtr &clip)
{
    DetailClipFacts f;
    f.clip = clip;
    if (!clip)
        return f;
    const ClipboardItem &item = *clip;
    f.kind = ContentKindCache::shared().kind(item);
    f.copiedFrom = DetailDisplay::copiedFrom(item);
    f.title = DetailDisplay::codeTitle(ItemDisplay::title(item, true), f.kind == QBContentKind::code);
    if (item.maskMode())
        f.maskedTitle = ContentDetector::maskedText(item);
    const std::optional<QString> content = item.getContentAsString();

    if (DetectorKindCache::shared().kind(item) == DetectorKind::creditCard && content)
        f.cardNumber = Text::trimmed(*content);

    switch (f.kind) {
    case QBContentKind::text:
        if (const auto rich = item.getRichTextAttributedString()) {
            f.textPreview = DetailStates::PreviewKind::RichText;
            f.richText = DetailFormat::prepareRichText(*rich);
        } else if (content && DetailDisplay::hasMoreCharactersThan(*content, kLongTextCharacters)) {
            f.textPreview = DetailStates::PreviewKind::LongText;
        }
        f.text = content.value_or(item.preview());
        break;
    case QBContentKind::code:
        f.text = content.value_or(item.preview());
        if (const auto language = CodeDetector::cachedLanguage(item)) {
            f.languageName = language->rawValue();
            f.languageColor = DetailDisplay::languageColor(*language).value_or(QColor());
        }
        break;
    case QBContentKind::link:
        if (content) {
            if (const auto url = WebLink::url(*content)) {
                f.linkAddress = ItemDisplay::linkDisplay(*content);
                if (DetailDisplay::isOpenable(*url))
                    f.linkURL = url;
            }
        }
        f.linkCard = DetailDisplay::linkCard(item);
        break;
    case QBContentKind::image: {
        QStringList facts;
        if (const auto dimensions = ItemDisplay::imageDimensions(item))
            facts.append(*dimensions);
        facts.append(item.formattedSize());
        f.imageFacts = facts.join(QStringLiteral(" · "));
        f.recognisedText = item.imageTextContent().value_or(QString());
        f.confidenceText = DetailDisplay::confidenceText(item.ocrConfidence()).value_or(QString());
        f.ocrLanguage = item.ocrCodeLanguage().value_or(QString());
        for (const QString &url : item.ocrDetectedURLs().value_or(QStringList()).mid(0, 2))
            f.ocrLinks.append(ItemDisplay::linkDisplay(url));
        for (const QString &color : item.ocrDetectedColors().value_or(QStringList()).mid(0, 3))
            f.ocrColors.append(color.toUpper());
        break;
    }
    case QBContentKind::file:
        f.filePath = item.sourceFilePath().value_or(QString());
        f.fileExtension = item.fileExtension().value_or(QString());
        f.filePaths = item.filePaths();
        break;
    case QBContentKind::color:
        if (const auto value = item.getColorValue()) {
            const ColorFormats formats(*value);
            f.hasColorValue = true;
            f.colorSwatch = colorFromHex(*value);
            f.colorName = formats.name;
            f.colorHex = formats.hex;
            f.colorRgb = formats.rgb;
            f.colorHsl = formats.hsl;
        }
        break;
    }
    return f;
}

bool DetailClipFacts::isTextType() const
{
    if (!clip)
        return false;
    switch (clip->clipboardType()) {
    case ClipboardType::plainText:
    case ClipboardType::richText:
    case ClipboardType::color:
    case ClipboardType::link: return true;
    default: return false;
    }
}

DetailStates::PreviewKind DetailClipFacts::previewKind() const
{
    using Kind = DetailStates::PreviewKind;
    if (!clip)
        return Kind::NoPreview;
    if (!cardNumber.isEmpty())
        return Kind::Card;
    switch (kind) {
    case QBContentKind::text: return textPreview;
    case QBContentKind::code: return Kind::Code;
    case QBContentKind::image: return Kind::Image;
    case QBContentKind::file:
        if (filePath.isEmpty())
            return Kind::FileIcon;
        if (filePaths.size() > 1)
            return Kind::FileList;
        return videoExtensions().contains(fileExtension.toLower()) ? Kind::Video : Kind::File;
    case QBContentKind::color: return hasColorValue ? Kind::Color : Kind::NoPreview;
    case QBContentKind::link: return linkCard.shown ? Kind::Link : Kind::NoPreview;
    }
    return Kind::NoPreview;
}
