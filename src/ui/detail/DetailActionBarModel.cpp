#include "DetailActionBarModel.h"

#include "DetailClipFacts.h"

#include <QHash>

namespace {

QString contextLabel(const DetailClipFacts &facts)
{
    if (facts.kind == QBContentKind::code && !facts.languageName.isEmpty())
        return facts.languageName + QStringLiteral(" code");
    static const QHash<int, QString> words{
        {QBContentKind::text, QStringLiteral("Text")},   {QBContentKind::link, QStringLiteral("Link")},
        {QBContentKind::image, QStringLiteral("Image")}, {QBContentKind::code, QStringLiteral("Code")},
        {QBContentKind::file, QStringLiteral("File")},   {QBContentKind::color, QStringLiteral("Color")}};
    return words.value(facts.kind);
}

} // namespace

void DetailActionBarModel::set(const Values &values)
{
    if (values == m_v)
        return;
    m_v = values;
    Q_EMIT changed();
}

DetailActionBarModel::Values DetailActionBarModel::of(const DetailClipFacts &facts, bool concealed,
                                                      const QString &targetAppName)
{
    Values v;
    const bool isImage = facts.kind == QBContentKind::image;
    v.targetAppName = targetAppName;
    v.pasteTitle = DetailDisplay::pasteTitle(isImage, targetAppName, true);
    v.pasteShortTitle = DetailDisplay::pasteTitle(isImage, targetAppName, false);
    v.pasteHelp = QStringLiteral("Paste into %1 (Enter)")
                      .arg(targetAppName.isEmpty() ? QStringLiteral("the app you were using") : targetAppName);
    v.transformContextLabel = contextLabel(facts);
    const ClipboardItem *clip = facts.clip.get();
    if (!clip)
        return v;
    v.showPlainTextButton = facts.kind != QBContentKind::file && facts.kind != QBContentKind::color;
    // The save buttons, the picker and its result show the clear text.
    if (concealed)
        return v;
    if (isImage && !facts.recognisedText.isEmpty())
        v.saveButton = DetailStates::SaveButton::SaveImageText;
    else if (facts.kind == QBContentKind::code)
        v.saveButton = DetailStates::SaveButton::SaveSnippet;
    switch (clip->clipboardType()) {
    case ClipboardType::image:
    case ClipboardType::file:
    case ClipboardType::color: break;
    default: v.showTransformButton = clip->getContentAsString().has_value(); break;
    }
    return v;
}
