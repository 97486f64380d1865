#pragma once

#include "store/ClipboardItem.h"
#include "DetailDisplay.h"
#include "DetailStates.h"
#include "design/QBContentKind.h"

#include <QColor>
#include <QStringList>
#include <QUrl>

#include <optional>

// What the detail pane shows of one clip, read from it once per change of
// the clip (all of it before the pane's reveal state is applied): the
// sub-models of the pane derive their values from these and the view state.
// Main thread (it reads the clip).
struct DetailClipFacts {
    ClipboardItemPtr clip;  // null: no clip
    QBContentKind kind = QBContentKind::text;
    DetailDisplay::CopiedFrom copiedFrom;
    QString title;
    QString maskedTitle;
    QString linkAddress;
    std::optional<QUrl> linkURL;  // the address the link clip opens
    QString imageFacts;           // "1920 × 1080 · 2.1 MB"
    QString languageName;
    QColor languageColor;
    QString cardNumber;           // trimmed, for a payment-card clip only
    DetailStates::PreviewKind textPreview = DetailStates::PreviewKind::PlainText;
    QString text;
    QString richText;
    QString filePath;
    QString fileExtension;
    QStringList filePaths;        // every file of a file clip, the first one filePath
    bool hasColorValue = false;
    QColor colorSwatch;
    QString colorName, colorHex, colorRgb, colorHsl;
    DetailDisplay::LinkCard linkCard;
    QString recognisedText;
    QString confidenceText;
    QString ocrLanguage;
    QStringList ocrLinks;
    QStringList ocrColors;

    static DetailClipFacts read(const ClipboardItemPtr &clip);

    bool is(QBContentKind k) const { return clip && kind == k; }
    // Plain or rich text, a colour or a link: the types whose text is edited.
    bool isTextType() const;
    // The preview for this clip when it is shown (not concealed).
    DetailStates::PreviewKind previewKind() const;
};
