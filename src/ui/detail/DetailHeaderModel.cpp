#include "DetailHeaderModel.h"

#include "ui/clips/PasteHelper.h"
#include "store/CollectionMembershipMenu.h"
#include "DetailClipFacts.h"

namespace {

DetailStates::CollectionRemoval removal(const QString &style)
{
    if (style == QLatin1String("button"))
        return DetailStates::CollectionRemoval::RemovalButton;
    if (style == QLatin1String("submenu"))
        return DetailStates::CollectionRemoval::RemovalSubmenu;
    return DetailStates::CollectionRemoval::NoRemoval;
}

} // namespace

void DetailHeaderModel::set(const Values &values)
{
    if (values == m_v)
        return;
    m_v = values;
    Q_EMIT changed();
}

DetailHeaderModel::Values DetailHeaderModel::of(const DetailClipFacts &facts, bool concealed,
                                                const CollectionMembershipMenu *collections)
{
    Values v;
    v.kind = facts.kind.rawValue();
    const ClipboardItem *clip = facts.clip.get();
    if (!clip)
        return v;
    v.hasClip = true;
    v.copiedFromSource = facts.copiedFrom.source;
    v.copiedFromTime = facts.copiedFrom.time;
    v.isPinned = clip->isPinned();
    v.hasExpiry = clip->expiresAt().has_value();
    // Editing, a snippet and the image's recognised text show the clear text.
    v.canEdit = facts.isTextType() && !concealed;
    v.canSaveAsSnippet = v.canEdit;
    v.canCopyAsPlainText = ClipboardItemActions::canCopyUnformatted(*clip);
    v.canOpenInBrowser = clip->clipboardType() == ClipboardType::link && facts.linkURL.has_value();
    v.canViewInFiles = !clip->sourceFilePath().value_or(QString()).isEmpty();
    v.canExtractText = clip->clipboardType() == ClipboardType::image && !concealed;
    if (collections) {
        v.hasCollections = true;
        v.collectionAddTitle = collections->addTitle();
        v.collectionAddEntries = collections->addEntries();
        v.collectionRemoval = removal(collections->removeStyle());
        v.collectionRemoveTitle = collections->removeTitle();
        v.collectionRemoveEntries = collections->removeEntries();
    }
    v.title = facts.title;
    v.linkAddress = facts.linkAddress;
    v.linkAddressOpens = facts.linkURL.has_value();
    v.imageFacts = facts.imageFacts;
    v.languageName = facts.languageName;
    v.languageColor = facts.languageColor;
    v.isCode = facts.kind == QBContentKind::code;
    v.concealed = concealed;
    v.maskedTitle = facts.maskedTitle;
    v.showBanner = !concealed && clip->maskMode().has_value();
    if (v.showBanner) {
        v.bannerText = clip->masksPreviews() ? QStringLiteral("Revealed. Masked again when you leave this item.")
                                             : QStringLiteral("Masked in the list by a rule.");
        v.bannerCanHide = clip->masksPreviews();
    }
    return v;
}
