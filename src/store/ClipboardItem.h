#pragma once

#include "ClipboardType.h"
#include "PersistentModel.h"
#include "Predicate.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <functional>
#include <memory>
#include <optional>

class QImage;
struct ExportableClipboardItem;

// One stored clip: everything the user copied once, with where it came from.
// A new clip belongs to no context until it is inserted; setters change it in
// its context only, and the context's owner saves. The big byte fields
// (`content`, `sourceAppIcon`, `linkImageData`, the recognised lines
// `ocrLinesData` and `richTextHTML`) load on first access.
// Dates read from the store are UTC values: compare them freely, but convert
// with toLocalTime() before taking a calendar date or a clock time from them.
class ClipboardItem final : public PersistentModel
{
public:
    // Stored fields in declaration order (= column order).
    enum FieldIndex : int {
        Id, Timestamp, Type, Content, Preview, SourceAppName, SourceAppBundleID, SourceAppIcon,
        SourceFileName, SourceFilePath, FileExtension, Size, IsPinned, Tags, ExpiresAt, CkRecordID,
        LastSyncDate, DeviceOrigin, SyncStatus, CopyCount, FirstCopyDate, LastCopyDate, LinkTitle,
        LinkDescription, LinkImageURL, LinkImageData, ImageTextContent, OcrConfidence, OcrDetectedColors,
        OcrDetectedURLs, OcrCodeLanguage, OcrProcessedDate, OcrStatus, OcrLinesData, IsTruncated,
        OriginalSize, MaskMode, ExcludeFromSync, HideFromPopover, DeleteAfterPaste, SourceURL,
        RichTextHTML,
        FieldCount
    };

    // Recognition state of an image clip, stored by case name.
    enum class OCRStatus { notProcessed, processing, completed, failed, noTextFound };
    static QString rawValue(OCRStatus status);
    static std::optional<OCRStatus> ocrStatusFromRawValue(QStringView raw);

    static const EntitySchema &schema();

    // Typed field references for fetch predicates and sort descriptors.
    struct Fields {
        static inline const Field<QUuid> id{&schema, Id};
        static inline const Field<QDateTime> timestamp{&schema, Timestamp};
        static inline const Field<QString> type{&schema, Type};
        static inline const Field<QString> preview{&schema, Preview};
        static inline const Field<QString> sourceAppName{&schema, SourceAppName};
        static inline const Field<QString> sourceAppBundleID{&schema, SourceAppBundleID};
        static inline const Field<QString> sourceFileName{&schema, SourceFileName};
        static inline const Field<QString> sourceFilePath{&schema, SourceFilePath};
        static inline const Field<QString> fileExtension{&schema, FileExtension};
        static inline const Field<qint64> size{&schema, Size};
        static inline const Field<bool> isPinned{&schema, IsPinned};
        static inline const Field<QDateTime> expiresAt{&schema, ExpiresAt};
        static inline const Field<qint64> copyCount{&schema, CopyCount};
        static inline const Field<QDateTime> firstCopyDate{&schema, FirstCopyDate};
        static inline const Field<QDateTime> lastCopyDate{&schema, LastCopyDate};
        static inline const Field<QString> linkTitle{&schema, LinkTitle};
        static inline const Field<QString> imageTextContent{&schema, ImageTextContent};
        static inline const Field<QString> ocrStatus{&schema, OcrStatus};
        static inline const Field<bool> isTruncated{&schema, IsTruncated};
        static inline const Field<QString> maskMode{&schema, MaskMode};
        static inline const Field<bool> excludeFromSync{&schema, ExcludeFromSync};
        static inline const Field<bool> hideFromPopover{&schema, HideFromPopover};
        static inline const Field<bool> deleteAfterPaste{&schema, DeleteAfterPaste};
        static inline const Field<QString> sourceURL{&schema, SourceURL};
    };

    // The designated initializer's arguments, in their order; fields not
    // listed (`maskMode`, the three rule flags, `sourceURL`) start at their
    // defaults and are set afterwards.
    struct Values {
        QUuid id = QUuid::createUuid();
        QDateTime timestamp;  // invalid: the present moment
        ClipboardType type = ClipboardType::plainText;
        QByteArray content;
        QString preview;
        std::optional<QString> sourceAppName;
        std::optional<QString> sourceAppBundleID;
        std::optional<QByteArray> sourceAppIcon;
        std::optional<QString> sourceFileName;
        std::optional<QString> sourceFilePath;
        std::optional<QString> fileExtension;
        qint64 size = 0;
        bool isPinned = false;
        QStringList tags;
        std::optional<QDateTime> expiresAt;
        qint64 copyCount = 0;
        std::optional<QDateTime> firstCopyDate;
        std::optional<QDateTime> lastCopyDate;
        std::optional<QString> linkTitle;
        std::optional<QString> linkDescription;
        std::optional<QString> linkImageURL;
        std::optional<QByteArray> linkImageData;
        std::optional<QString> imageTextContent;
        std::optional<float> ocrConfidence;
        std::optional<QStringList> ocrDetectedColors;
        std::optional<QStringList> ocrDetectedURLs;
        std::optional<QString> ocrCodeLanguage;
        std::optional<QDateTime> ocrProcessedDate;
        QString ocrStatus = QStringLiteral("notProcessed");
        std::optional<QByteArray> ocrLinesData;
        bool isTruncated = false;
        std::optional<qint64> originalSize;
        std::optional<QString> ckRecordID;
        std::optional<QDateTime> lastSyncDate;
        QString deviceOrigin = QStringLiteral("mac");
        QString syncStatus = QStringLiteral("pending");
        // Rich text only: the web formatting its owner offered with the RTF.
        std::optional<QByteArray> richTextHTML;
    };

    explicit ClipboardItem(const Values &values);
    ClipboardItem() : ClipboardItem(Values{}) {}
    ~ClipboardItem() override;

    const EntitySchema &entitySchema() const override { return schema(); }
    QUuid modelID() const override { return m_id; }

    // ---- stored fields ----
    QUuid id() const { return m_id; }
    void setId(const QUuid &value);
    QDateTime timestamp() const { return m_timestamp; }
    void setTimestamp(const QDateTime &value);
    QString type() const { return m_type; }
    void setType(const QString &value);
    QByteArray content() const;
    void setContent(const QByteArray &value);
    QString preview() const { return m_preview; }
    void setPreview(const QString &value);
    std::optional<QString> sourceAppName() const { return m_sourceAppName; }
    void setSourceAppName(const std::optional<QString> &value);
    std::optional<QString> sourceAppBundleID() const { return m_sourceAppBundleID; }
    void setSourceAppBundleID(const std::optional<QString> &value);
    std::optional<QByteArray> sourceAppIcon() const;
    void setSourceAppIcon(const std::optional<QByteArray> &value);
    std::optional<QString> sourceFileName() const;
    void setSourceFileName(const std::optional<QString> &value);
    std::optional<QString> sourceFilePath() const;
    void setSourceFilePath(const std::optional<QString> &value);
    std::optional<QString> fileExtension() const;
    void setFileExtension(const std::optional<QString> &value);
    qint64 size() const { return m_size; }
    void setSize(qint64 value);
    bool isPinned() const { return m_isPinned; }
    void setIsPinned(bool value);
    QStringList tags() const { return m_tags; }
    void setTags(const QStringList &value);
    std::optional<QDateTime> expiresAt() const;
    void setExpiresAt(const std::optional<QDateTime> &value);
    std::optional<QString> ckRecordID() const;
    void setCkRecordID(const std::optional<QString> &value);
    std::optional<QDateTime> lastSyncDate() const;
    void setLastSyncDate(const std::optional<QDateTime> &value);
    QString deviceOrigin() const { return m_deviceOrigin; }
    void setDeviceOrigin(const QString &value);
    QString syncStatus() const { return m_syncStatus; }
    void setSyncStatus(const QString &value);
    qint64 copyCount() const { return m_copyCount; }
    void setCopyCount(qint64 value);
    std::optional<QDateTime> firstCopyDate() const { return m_firstCopyDate; }
    void setFirstCopyDate(const std::optional<QDateTime> &value);
    std::optional<QDateTime> lastCopyDate() const { return m_lastCopyDate; }
    void setLastCopyDate(const std::optional<QDateTime> &value);
    std::optional<QString> linkTitle() const;
    void setLinkTitle(const std::optional<QString> &value);
    std::optional<QString> linkDescription() const;
    void setLinkDescription(const std::optional<QString> &value);
    std::optional<QString> linkImageURL() const;
    void setLinkImageURL(const std::optional<QString> &value);
    std::optional<QByteArray> linkImageData() const;
    void setLinkImageData(const std::optional<QByteArray> &value);
    std::optional<QString> imageTextContent() const;
    void setImageTextContent(const std::optional<QString> &value);
    std::optional<float> ocrConfidence() const;
    void setOcrConfidence(const std::optional<float> &value);
    std::optional<QStringList> ocrDetectedColors() const;
    void setOcrDetectedColors(const std::optional<QStringList> &value);
    std::optional<QStringList> ocrDetectedURLs() const;
    void setOcrDetectedURLs(const std::optional<QStringList> &value);
    std::optional<QString> ocrCodeLanguage() const;
    void setOcrCodeLanguage(const std::optional<QString> &value);
    std::optional<QDateTime> ocrProcessedDate() const;
    void setOcrProcessedDate(const std::optional<QDateTime> &value);
    QString ocrStatus() const { return m_ocrStatus; }
    void setOcrStatus(const QString &value);
    std::optional<QByteArray> ocrLinesData() const;
    void setOcrLinesData(const std::optional<QByteArray> &value);
    // Rich text only: the HTML (UTF-8) the owner offered beside the RTF
    // content, written back as it was. A new content or type drops it.
    std::optional<QByteArray> richTextHTML() const;
    void setRichTextHTML(const std::optional<QByteArray> &value);
    bool isTruncated() const { return m_isTruncated; }
    void setIsTruncated(bool value);
    std::optional<qint64> originalSize() const;
    void setOriginalSize(const std::optional<qint64> &value);
    std::optional<QString> maskMode() const;
    void setMaskMode(const std::optional<QString> &value);
    bool excludeFromSync() const { return m_excludeFromSync; }
    void setExcludeFromSync(bool value);
    bool hideFromPopover() const { return m_hideFromPopover; }
    void setHideFromPopover(bool value);
    bool deleteAfterPaste() const { return m_deleteAfterPaste; }
    void setDeleteAfterPaste(bool value);
    std::optional<QString> sourceURL() const;
    void setSourceURL(const std::optional<QString> &value);

    // The content of many clips, read from the store a batch of rows per
    // query rather than one query per clip, without keeping it in the clips.
    // `sink` gets each clip's index in `items` and its content (valid during
    // the call only), in no particular order; a clip whose content is in
    // memory, or that is not stored, hands over that content; a clip whose row
    // is gone gets no call. Throws StoreError.
    static void readContents(const QList<std::shared_ptr<ClipboardItem>> &items,
                             const std::function<void(qsizetype, QByteArrayView)> &sink);

    // ---- typed views and mutators ----
    // `plainText` when the stored type names no kind.
    ClipboardType clipboardType() const;
    // `notProcessed` when the stored state names no state.
    OCRStatus currentOCRStatus() const;
    // Counts one use: copyCount + 1, lastCopyDate now, firstCopyDate when unset.
    void recordCopy();
    // Adds a trimmed tag of 1 to 30 characters unless present (any case) or
    // the clip already has 10 tags.
    void addTag(const QString &tag);
    // Removes every tag equal to the argument (case-sensitive).
    void removeTag(const QString &tag);

    // ---- read-outs ----
    // Nothing for images; rich text through getPlainTextFromRTF(); else UTF-8.
    std::optional<QString> getContentAsString() const;
    // The same read-out of content bytes of a clip of this type.
    static std::optional<QString> contentAsString(ClipboardType type, const QByteArray &content);
    // Rich text only: the plain text of the RTF, else of the HTML.
    std::optional<QString> getPlainTextFromRTF() const;
    // Rich text only: the HTML its owner offered with the RTF, else the
    // content read as RTF, else as HTML, as Qt rich text (HTML); nothing when
    // none reads.
    std::optional<QString> getRichTextAttributedString() const;
    // Rich text only: the HTML a browser reads (the HTML its owner offered
    // with the RTF, the stored HTML, or the RTF's text and styles as HTML);
    // nothing when the content gives none.
    std::optional<QByteArray> getRichTextHTML() const;
    // File clips only: the copied files' paths, the first one sourceFilePath;
    // a copy of several files keeps them in its content, one path a line.
    QStringList filePaths() const;
    // Colour clips only: the colour code as copied.
    std::optional<QString> getColorValue() const;
    // Image clips only: the decoded image (a null image when it does not decode).
    QImage getContentAsImage() const;
    // The longest UTF-8 text of at most maxBytes bytes from the start of the
    // content, for plain-text, link and colour clips only.
    std::optional<QString> utf8StringPrefix(qint64 maxBytes) const;
    bool masksPreviews() const;
    QString displayPreview() const;
    // The preview a text gets when captured: its first 200 characters, trimmed.
    static QString previewOf(QStringView text);
    QString shortPreview() const;
    QString formattedDate() const;
    QString formattedSize() const;
    QString searchableContent() const;
    bool hasOCRResults() const;
    // The history export record of this clip.
    ExportableClipboardItem toExportable() const;

protected:
    void readRow(const RowReader &row) override;
    void readLazy(const RowReader &row, int field) override;
    void unloadLazy(int field) override;
    void writeField(RowWriter &writer, int field) const override;

private:
    struct Empty {};
    explicit ClipboardItem(Empty);
    static std::shared_ptr<PersistentModel> create();

    struct FileLink;
    struct Ocr;
    struct Misc;
    struct Blobs {
        QByteArray content;
        std::optional<QByteArray> sourceAppIcon;
        std::optional<QByteArray> linkImageData;
        std::optional<QByteArray> ocrLinesData;
        std::optional<QByteArray> richTextHTML;
    };
    Blobs &blobs() const;

    QUuid m_id;
    QDateTime m_timestamp;
    QString m_type;
    QString m_preview;
    std::optional<QString> m_sourceAppName;
    std::optional<QString> m_sourceAppBundleID;
    qint64 m_size = 0;
    qint64 m_copyCount = 0;
    QStringList m_tags;
    QString m_deviceOrigin;
    QString m_syncStatus;
    QString m_ocrStatus;
    std::optional<QDateTime> m_firstCopyDate;
    std::optional<QDateTime> m_lastCopyDate;
    bool m_isPinned = false;
    bool m_isTruncated = false;
    bool m_excludeFromSync = false;
    bool m_hideFromPopover = false;
    bool m_deleteAfterPaste = false;
    // Fields most clips leave empty, in groups allocated when one is set.
    std::unique_ptr<FileLink> m_fileLink;
    std::unique_ptr<Ocr> m_ocr;
    std::unique_ptr<Misc> m_misc;
    mutable std::unique_ptr<Blobs> m_blobs;
};

using ClipboardItemPtr = std::shared_ptr<ClipboardItem>;
