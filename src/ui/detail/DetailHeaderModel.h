#pragma once

#include "DetailStates.h"

#include <QColor>
#include <QObject>
#include <QStringList>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

class CollectionMembershipMenu;
struct DetailClipFacts;

// The top of the detail pane: the header row (type badge, where and when the
// clip was copied, pin, expiry, edit and the more menu's entries) and the
// title block, or the masked title and the banner of a masked clip.
// `changed` fires only when a value changed, after all of them can be read.
class DetailHeaderModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the detail pane.")
    Q_PROPERTY(bool hasClip READ hasClip NOTIFY changed FINAL)
    // The badge's kind: "text", "link", "image", "code", "file" or "color".
    Q_PROPERTY(QString kind READ kind NOTIFY changed FINAL)
    // The "copied from" line in two pieces: where from, and the time that is
    // never cut.
    Q_PROPERTY(QString copiedFromSource READ copiedFromSource NOTIFY changed FINAL)
    Q_PROPERTY(QString copiedFromTime READ copiedFromTime NOTIFY changed FINAL)
    Q_PROPERTY(bool isPinned READ isPinned NOTIFY changed FINAL)
    Q_PROPERTY(bool hasExpiry READ hasExpiry NOTIFY changed FINAL)
    Q_PROPERTY(bool canEdit READ canEdit NOTIFY changed FINAL)
    // Entries of the more menu.
    Q_PROPERTY(bool canCopyAsPlainText READ canCopyAsPlainText NOTIFY changed FINAL)
    Q_PROPERTY(bool canOpenInBrowser READ canOpenInBrowser NOTIFY changed FINAL)
    Q_PROPERTY(bool canViewInFiles READ canViewInFiles NOTIFY changed FINAL)
    Q_PROPERTY(bool canExtractText READ canExtractText NOTIFY changed FINAL)
    Q_PROPERTY(bool canSaveAsSnippet READ canSaveAsSnippet NOTIFY changed FINAL)
    // The collection entries: shown when smart collections exist; "Add to
    // collection" with one map per collection (name, symbol, enabled); the
    // way out of the collections the clip was added to by hand, with its
    // title and the collections' names.
    Q_PROPERTY(bool hasCollections READ hasCollections NOTIFY changed FINAL)
    Q_PROPERTY(QString collectionAddTitle READ collectionAddTitle NOTIFY changed FINAL)
    Q_PROPERTY(QVariantList collectionAddEntries READ collectionAddEntries NOTIFY changed FINAL)
    Q_PROPERTY(DetailStates::CollectionRemoval collectionRemoval READ collectionRemoval NOTIFY changed FINAL)
    Q_PROPERTY(QString collectionRemoveTitle READ collectionRemoveTitle NOTIFY changed FINAL)
    Q_PROPERTY(QStringList collectionRemoveEntries READ collectionRemoveEntries NOTIFY changed FINAL)
    // The title block.
    Q_PROPERTY(QString title READ title NOTIFY changed FINAL)
    // The shortened web address under a link's title; empty: no address row.
    Q_PROPERTY(QString linkAddress READ linkAddress NOTIFY changed FINAL)
    // The address row opens its address (http, https or mailto only).
    Q_PROPERTY(bool linkAddressOpens READ linkAddressOpens NOTIFY changed FINAL)
    // "1920 × 1080 · 2.1 MB" beside an image's title; empty for other kinds.
    Q_PROPERTY(QString imageFacts READ imageFacts NOTIFY changed FINAL)
    // Display name of a code clip's detected language; empty for none.
    Q_PROPERTY(QString languageName READ languageName NOTIFY changed FINAL)
    // The badge dot's colour; invalid: the palette's green.
    Q_PROPERTY(QColor languageColor READ languageColor NOTIFY changed FINAL)
    // A code clip: the title block offers to wrap its lines.
    Q_PROPERTY(bool isCode READ isCode NOTIFY changed FINAL)
    // Masked and revealed.
    Q_PROPERTY(bool concealed READ concealed NOTIFY changed FINAL)
    Q_PROPERTY(QString maskedTitle READ maskedTitle NOTIFY changed FINAL)
    Q_PROPERTY(bool showBanner READ showBanner NOTIFY changed FINAL)
    Q_PROPERTY(QString bannerText READ bannerText NOTIFY changed FINAL)
    Q_PROPERTY(bool bannerCanHide READ bannerCanHide NOTIFY changed FINAL)

public:
    struct Values {
        bool hasClip = false;
        QString kind;
        QString copiedFromSource;
        QString copiedFromTime;
        bool isPinned = false;
        bool hasExpiry = false;
        bool canEdit = false;
        bool canCopyAsPlainText = false;
        bool canOpenInBrowser = false;
        bool canViewInFiles = false;
        bool canExtractText = false;
        bool canSaveAsSnippet = false;
        bool hasCollections = false;
        QString collectionAddTitle;
        QVariantList collectionAddEntries;
        DetailStates::CollectionRemoval collectionRemoval = DetailStates::CollectionRemoval::NoRemoval;
        QString collectionRemoveTitle;
        QStringList collectionRemoveEntries;
        QString title;
        QString linkAddress;
        bool linkAddressOpens = false;
        QString imageFacts;
        QString languageName;
        QColor languageColor;
        bool isCode = false;
        bool concealed = false;
        QString maskedTitle;
        bool showBanner = false;
        QString bannerText;
        bool bannerCanHide = false;
        bool operator==(const Values &) const = default;
    };
    // The values for a clip, concealed or not, with its collection entries.
    static Values of(const DetailClipFacts &facts, bool concealed, const CollectionMembershipMenu *collections);

    using QObject::QObject;

    void set(const Values &values);

    bool hasClip() const { return m_v.hasClip; }
    QString kind() const { return m_v.kind; }
    QString copiedFromSource() const { return m_v.copiedFromSource; }
    QString copiedFromTime() const { return m_v.copiedFromTime; }
    bool isPinned() const { return m_v.isPinned; }
    bool hasExpiry() const { return m_v.hasExpiry; }
    bool canEdit() const { return m_v.canEdit; }
    bool canCopyAsPlainText() const { return m_v.canCopyAsPlainText; }
    bool canOpenInBrowser() const { return m_v.canOpenInBrowser; }
    bool canViewInFiles() const { return m_v.canViewInFiles; }
    bool canExtractText() const { return m_v.canExtractText; }
    bool canSaveAsSnippet() const { return m_v.canSaveAsSnippet; }
    bool hasCollections() const { return m_v.hasCollections; }
    QString collectionAddTitle() const { return m_v.collectionAddTitle; }
    QVariantList collectionAddEntries() const { return m_v.collectionAddEntries; }
    DetailStates::CollectionRemoval collectionRemoval() const { return m_v.collectionRemoval; }
    QString collectionRemoveTitle() const { return m_v.collectionRemoveTitle; }
    QStringList collectionRemoveEntries() const { return m_v.collectionRemoveEntries; }
    QString title() const { return m_v.title; }
    QString linkAddress() const { return m_v.linkAddress; }
    bool linkAddressOpens() const { return m_v.linkAddressOpens; }
    QString imageFacts() const { return m_v.imageFacts; }
    QString languageName() const { return m_v.languageName; }
    QColor languageColor() const { return m_v.languageColor; }
    bool isCode() const { return m_v.isCode; }
    bool concealed() const { return m_v.concealed; }
    QString maskedTitle() const { return m_v.maskedTitle; }
    bool showBanner() const { return m_v.showBanner; }
    QString bannerText() const { return m_v.bannerText; }
    bool bannerCanHide() const { return m_v.bannerCanHide; }

Q_SIGNALS:
    void changed();

private:
    Values m_v;
};
