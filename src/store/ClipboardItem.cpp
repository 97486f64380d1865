#include "ClipboardItem.h"

#include "platform/base/Dates.h"
#include "ModelRow.h"
#include "platform/base/Text.h"

// Fields most clips leave empty, in groups allocated when one of them is set.
struct ClipboardItem::FileLink {
    std::optional<QString> sourceFileName;
    std::optional<QString> sourceFilePath;
    std::optional<QString> fileExtension;
    std::optional<QString> linkTitle;
    std::optional<QString> linkDescription;
    std::optional<QString> linkImageURL;
};

struct ClipboardItem::Ocr {
    std::optional<QString> imageTextContent;
    std::optional<float> ocrConfidence;
    std::optional<QStringList> ocrDetectedColors;
    std::optional<QStringList> ocrDetectedURLs;
    std::optional<QString> ocrCodeLanguage;
    std::optional<QDateTime> ocrProcessedDate;
};

struct ClipboardItem::Misc {
    std::optional<QDateTime> expiresAt;
    std::optional<QString> ckRecordID;
    std::optional<QDateTime> lastSyncDate;
    std::optional<qint64> originalSize;
    std::optional<QString> maskMode;
    std::optional<QString> sourceURL;
};

namespace {

template <typename G>
G &group(std::unique_ptr<G> &slot)
{
    if (!slot)
        slot = std::make_unique<G>();
    return *slot;
}
} // namespace

const EntitySchema &ClipboardItem::schema()
{
    static const EntitySchema s{
        QStringLiteral("ClipboardItem"),
        QStringLiteral("ZCLIPBOARDITEM"),
        {
            {"id", ColumnType::Uuid},
            {"timestamp", ColumnType::Date},
            {"type", ColumnType::Text, false, false, "'plainText'"},
            {"content", ColumnType::Bytes, false, true},
            {"preview", ColumnType::Text, false, false, "''"},
            {"sourceAppName", ColumnType::Text, true},
            {"sourceAppBundleID", ColumnType::Text, true},
            {"sourceAppIcon", ColumnType::Bytes, true, true},
            {"sourceFileName", ColumnType::Text, true},
            {"sourceFilePath", ColumnType::Text, true},
            {"fileExtension", ColumnType::Text, true},
            {"size", ColumnType::Integer, false, false, "0"},
            {"isPinned", ColumnType::Boolean, false, false, "0"},
            {"tags", ColumnType::StringList, false, false, "'[]'"},
            {"expiresAt", ColumnType::Date, true},
            {"ckRecordID", ColumnType::Text, true},
            {"lastSyncDate", ColumnType::Date, true},
            {"deviceOrigin", ColumnType::Text, false, false, "'mac'"},
            {"syncStatus", ColumnType::Text, false, false, "'pending'"},
            {"copyCount", ColumnType::Integer, false, false, "0"},
            {"firstCopyDate", ColumnType::Date, true},
            {"lastCopyDate", ColumnType::Date, true},
            {"linkTitle", ColumnType::Text, true},
            {"linkDescription", ColumnType::Text, true},
            {"linkImageURL", ColumnType::Text, true},
            {"linkImageData", ColumnType::Bytes, true, true},
            {"imageTextContent", ColumnType::Text, true},
            {"ocrConfidence", ColumnType::Real, true},
            {"ocrDetectedColors", ColumnType::StringList, true},
            {"ocrDetectedURLs", ColumnType::StringList, true},
            {"ocrCodeLanguage", ColumnType::Text, true},
            {"ocrProcessedDate", ColumnType::Date, true},
            {"ocrStatus", ColumnType::Text, false, false, "'notProcessed'"},
            {"ocrLinesData", ColumnType::Bytes, true, true},
            {"isTruncated", ColumnType::Boolean, false, false, "0"},
            {"originalSize", ColumnType::Integer, true},
            {"maskMode", ColumnType::Text, true},
            {"excludeFromSync", ColumnType::Boolean, false, false, "0"},
            {"hideFromPopover", ColumnType::Boolean, false, false, "0"},
            {"deleteAfterPaste", ColumnType::Boolean, false, false, "0"},
            {"sourceURL", ColumnType::Text, true},
            {"richTextHTML", ColumnType::Bytes, true, true},
        },
        // The expiry sweep looks clips up by their expiry time; the
        // statistics count clips by source application; images are looked up
        // by recognition state (those a quit left half-read, at each launch).
        {{Timestamp}, {Type, Timestamp}, {IsPinned, Timestamp}, {ExpiresAt}, {SourceAppName, SourceAppBundleID},
         {Type, OcrStatus}},
        &ClipboardItem::create,
    };
    static_assert(FieldCount <= 64);
    Q_ASSERT(s.fieldCount() == FieldCount);
    return s;
}

QString ClipboardItem::rawValue(OCRStatus status)
{
    static const QString names[] = {QStringLiteral("notProcessed"), QStringLiteral("processing"),
                                    QStringLiteral("completed"), QStringLiteral("failed"),
                                    QStringLiteral("noTextFound")};
    return names[int(status)];
}

std::optional<ClipboardItem::OCRStatus> ClipboardItem::ocrStatusFromRawValue(QStringView raw)
{
    for (int i = 0; i <= int(OCRStatus::noTextFound); ++i)
        if (raw == rawValue(OCRStatus(i)))
            return OCRStatus(i);
    return std::nullopt;
}

ClipboardItem::ClipboardItem(const Values &v)
    : m_id(v.id),
      m_timestamp(v.timestamp.isValid() ? v.timestamp : Clock::now()),
      m_type(ClipboardTypes::rawValue(v.type)),
      m_preview(v.preview),
      m_sourceAppName(v.sourceAppName),
      m_sourceAppBundleID(v.sourceAppBundleID),
      m_size(v.size),
      m_copyCount(v.copyCount),
      m_tags(v.tags),
      m_deviceOrigin(v.deviceOrigin),
      m_syncStatus(v.syncStatus),
      m_ocrStatus(v.ocrStatus),
      m_firstCopyDate(v.firstCopyDate),
      m_lastCopyDate(v.lastCopyDate),
      m_isPinned(v.isPinned),
      m_isTruncated(v.isTruncated)
{
    if (!v.content.isEmpty() || v.sourceAppIcon || v.linkImageData || v.ocrLinesData || v.richTextHTML)
        m_blobs.reset(new Blobs{v.content, v.sourceAppIcon, v.linkImageData, v.ocrLinesData, v.richTextHTML});
    if (v.sourceFileName || v.sourceFilePath || v.fileExtension || v.linkTitle || v.linkDescription || v.linkImageURL)
        m_fileLink.reset(new FileLink{v.sourceFileName, v.sourceFilePath, v.fileExtension, v.linkTitle,
                                      v.linkDescription, v.linkImageURL});
    if (v.imageTextContent || v.ocrConfidence || v.ocrDetectedColors || v.ocrDetectedURLs || v.ocrCodeLanguage
        || v.ocrProcessedDate)
        m_ocr.reset(new Ocr{v.imageTextContent, v.ocrConfidence, v.ocrDetectedColors, v.ocrDetectedURLs,
                            v.ocrCodeLanguage, v.ocrProcessedDate});
    if (v.expiresAt || v.ckRecordID || v.lastSyncDate || v.originalSize)
        m_misc.reset(new Misc{v.expiresAt, v.ckRecordID, v.lastSyncDate, v.originalSize, std::nullopt, std::nullopt});
}

ClipboardItem::ClipboardItem(Empty) {}

ClipboardItem::~ClipboardItem() = default;

std::shared_ptr<PersistentModel> ClipboardItem::create()
{
    // A blank record for a fetched row; readRow() fills it.
    return std::shared_ptr<ClipboardItem>(new ClipboardItem(Empty{}));
}

ClipboardItem::Blobs &ClipboardItem::blobs() const
{
    if (!m_blobs)
        m_blobs = std::make_unique<Blobs>();
    return *m_blobs;
}

// ---- accessors ----

#define QB_CORE_SETTER(Name, Member, Index, Type) \
    void ClipboardItem::set##Name(Type value) { setField(Member, value, Index); }

#define QB_RARE_ACCESSORS(Name, member, Index, Type, Group) \
    std::optional<Type> ClipboardItem::member() const { return Group ? Group->member : std::nullopt; } \
    void ClipboardItem::set##Name(const std::optional<Type> &value) \
    { \
        if (Group || value) \
            setField(group(Group).member, value, Index); \
    }

QB_CORE_SETTER(Id, m_id, Id, const QUuid &)
QB_CORE_SETTER(Timestamp, m_timestamp, Timestamp, const QDateTime &)
QB_CORE_SETTER(Type, m_type, Type, const QString &)
QB_CORE_SETTER(Preview, m_preview, Preview, const QString &)
QB_CORE_SETTER(SourceAppName, m_sourceAppName, SourceAppName, const std::optional<QString> &)
QB_CORE_SETTER(SourceAppBundleID, m_sourceAppBundleID, SourceAppBundleID, const std::optional<QString> &)
QB_CORE_SETTER(Size, m_size, Size, qint64)
QB_CORE_SETTER(IsPinned, m_isPinned, IsPinned, bool)
QB_CORE_SETTER(Tags, m_tags, Tags, const QStringList &)
QB_CORE_SETTER(DeviceOrigin, m_deviceOrigin, DeviceOrigin, const QString &)
QB_CORE_SETTER(SyncStatus, m_syncStatus, SyncStatus, const QString &)
QB_CORE_SETTER(CopyCount, m_copyCount, CopyCount, qint64)
QB_CORE_SETTER(FirstCopyDate, m_firstCopyDate, FirstCopyDate, const std::optional<QDateTime> &)
QB_CORE_SETTER(LastCopyDate, m_lastCopyDate, LastCopyDate, const std::optional<QDateTime> &)
QB_CORE_SETTER(OcrStatus, m_ocrStatus, OcrStatus, const QString &)
QB_CORE_SETTER(IsTruncated, m_isTruncated, IsTruncated, bool)
QB_CORE_SETTER(ExcludeFromSync, m_excludeFromSync, ExcludeFromSync, bool)
QB_CORE_SETTER(HideFromPopover, m_hideFromPopover, HideFromPopover, bool)
QB_CORE_SETTER(DeleteAfterPaste, m_deleteAfterPaste, DeleteAfterPaste, bool)

QB_RARE_ACCESSORS(SourceFileName, sourceFileName, SourceFileName, QString, m_fileLink)
QB_RARE_ACCESSORS(SourceFilePath, sourceFilePath, SourceFilePath, QString, m_fileLink)
QB_RARE_ACCESSORS(FileExtension, fileExtension, FileExtension, QString, m_fileLink)
QB_RARE_ACCESSORS(ExpiresAt, expiresAt, ExpiresAt, QDateTime, m_misc)
QB_RARE_ACCESSORS(CkRecordID, ckRecordID, CkRecordID, QString, m_misc)
QB_RARE_ACCESSORS(LastSyncDate, lastSyncDate, LastSyncDate, QDateTime, m_misc)
QB_RARE_ACCESSORS(LinkTitle, linkTitle, LinkTitle, QString, m_fileLink)
QB_RARE_ACCESSORS(LinkDescription, linkDescription, LinkDescription, QString, m_fileLink)
QB_RARE_ACCESSORS(LinkImageURL, linkImageURL, LinkImageURL, QString, m_fileLink)
QB_RARE_ACCESSORS(ImageTextContent, imageTextContent, ImageTextContent, QString, m_ocr)
QB_RARE_ACCESSORS(OcrConfidence, ocrConfidence, OcrConfidence, float, m_ocr)
QB_RARE_ACCESSORS(OcrDetectedColors, ocrDetectedColors, OcrDetectedColors, QStringList, m_ocr)
QB_RARE_ACCESSORS(OcrDetectedURLs, ocrDetectedURLs, OcrDetectedURLs, QStringList, m_ocr)
QB_RARE_ACCESSORS(OcrCodeLanguage, ocrCodeLanguage, OcrCodeLanguage, QString, m_ocr)
QB_RARE_ACCESSORS(OcrProcessedDate, ocrProcessedDate, OcrProcessedDate, QDateTime, m_ocr)

QB_RARE_ACCESSORS(OriginalSize, originalSize, OriginalSize, qint64, m_misc)
QB_RARE_ACCESSORS(MaskMode, maskMode, MaskMode, QString, m_misc)
QB_RARE_ACCESSORS(SourceURL, sourceURL, SourceURL, QString, m_misc)
#undef QB_CORE_SETTER
#undef QB_RARE_ACCESSORS

QByteArray ClipboardItem::content() const
{
    ensureLoaded(Content);
    return m_blobs ? m_blobs->content : QByteArray();
}

void ClipboardItem::readContents(const QList<std::shared_ptr<ClipboardItem>> &items,
                                 const std::function<void(qsizetype, QByteArrayView)> &sink)
{
    QList<const PersistentModel *> models;
    models.reserve(items.size());
    for (const auto &item : items)
        models.append(item.get());
    for (qsizetype i : readStoredBytes(models, Content, sink))
        sink(i, items[i]->content());
}

void ClipboardItem::setContent(const QByteArray &value)
{
    blobs().content = value;
    markLoaded(Content);
    didChange(Content);
    // Formatting that came with the old content is no form of the new one.
    setRichTextHTML(std::nullopt);
}

std::optional<QByteArray> ClipboardItem::sourceAppIcon() const
{
    ensureLoaded(SourceAppIcon);
    return m_blobs ? m_blobs->sourceAppIcon : std::nullopt;
}

void ClipboardItem::setSourceAppIcon(const std::optional<QByteArray> &value)
{
    blobs().sourceAppIcon = value;
    markLoaded(SourceAppIcon);
    didChange(SourceAppIcon);
}

std::optional<QByteArray> ClipboardItem::linkImageData() const
{
    ensureLoaded(LinkImageData);
    return m_blobs ? m_blobs->linkImageData : std::nullopt;
}

void ClipboardItem::setLinkImageData(const std::optional<QByteArray> &value)
{
    blobs().linkImageData = value;
    markLoaded(LinkImageData);
    didChange(LinkImageData);
}

std::optional<QByteArray> ClipboardItem::ocrLinesData() const
{
    ensureLoaded(OcrLinesData);
    return m_blobs ? m_blobs->ocrLinesData : std::nullopt;
}

void ClipboardItem::setOcrLinesData(const std::optional<QByteArray> &value)
{
    blobs().ocrLinesData = value;
    markLoaded(OcrLinesData);
    didChange(OcrLinesData);
}

std::optional<QByteArray> ClipboardItem::richTextHTML() const
{
    ensureLoaded(RichTextHTML);
    return m_blobs ? m_blobs->richTextHTML : std::nullopt;
}

void ClipboardItem::setRichTextHTML(const std::optional<QByteArray> &value)
{
    if (!value && !richTextHTML())
        return;
    blobs().richTextHTML = value;
    markLoaded(RichTextHTML);
    didChange(RichTextHTML);
}

// ---- typed views and mutators ----

ClipboardType ClipboardItem::clipboardType() const
{
    return ClipboardTypes::fromRawValue(m_type).value_or(ClipboardType::plainText);
}

ClipboardItem::OCRStatus ClipboardItem::currentOCRStatus() const
{
    return ocrStatusFromRawValue(m_ocrStatus).value_or(OCRStatus::notProcessed);
}

void ClipboardItem::recordCopy()
{
    setCopyCount(m_copyCount + 1);
    setLastCopyDate(Clock::now());
    if (!m_firstCopyDate)
        setFirstCopyDate(Clock::now());
}

void ClipboardItem::addTag(const QString &tag)
{
    const QString trimmed = Text::trimmed(tag);
    if (trimmed.isEmpty() || Text::characterCount(trimmed) > 30)
        return;
    const QString lower = trimmed.toLower();
    for (const QString &existing : std::as_const(m_tags))
        if (existing.toLower() == lower)
            return;
    if (m_tags.size() >= 10)
        return;
    setTags(m_tags + QStringList{trimmed});
}

void ClipboardItem::removeTag(const QString &tag)
{
    QStringList kept = m_tags;
    if (kept.removeAll(tag) > 0)
        setTags(kept);
}

// ---- rows ----

void ClipboardItem::readRow(const RowReader &r)
{
    m_id = r.uuid(Id);
    m_timestamp = r.date(Timestamp);
    m_type = r.sharedText(Type);
    m_preview = r.text(Preview);
    m_sourceAppName = r.optSharedText(SourceAppName);
    m_sourceAppBundleID = r.optSharedText(SourceAppBundleID);
    m_size = r.integer(Size);
    m_isPinned = r.boolean(IsPinned);
    m_tags = r.stringList(Tags);
    m_deviceOrigin = r.isNull(DeviceOrigin) ? QStringLiteral("mac") : r.sharedText(DeviceOrigin);
    m_syncStatus = r.isNull(SyncStatus) ? QStringLiteral("pending") : r.sharedText(SyncStatus);
    m_copyCount = r.integer(CopyCount);
    m_firstCopyDate = r.optDate(FirstCopyDate);
    m_lastCopyDate = r.optDate(LastCopyDate);
    m_ocrStatus = r.isNull(OcrStatus) ? QStringLiteral("notProcessed") : r.sharedText(OcrStatus);
    m_isTruncated = r.boolean(IsTruncated);
    m_excludeFromSync = r.boolean(ExcludeFromSync);
    m_hideFromPopover = r.boolean(HideFromPopover);
    m_deleteAfterPaste = r.boolean(DeleteAfterPaste);

    m_fileLink.reset();
    m_ocr.reset();
    m_misc.reset();
    const auto text = [&](auto &slot, auto member, int field, bool shared = false) {
        if (!r.isNull(field))
            group(slot).*member = shared ? r.sharedText(field) : r.text(field);
    };
    const auto date = [&](auto &slot, auto member, int field) {
        if (auto d = r.optDate(field))
            group(slot).*member = d;
    };
    const auto list = [&](auto &slot, auto member, int field) {
        if (auto l = r.optStringList(field))
            group(slot).*member = l;
    };
    text(m_fileLink, &FileLink::sourceFileName, SourceFileName);
    text(m_fileLink, &FileLink::sourceFilePath, SourceFilePath);
    text(m_fileLink, &FileLink::fileExtension, FileExtension, true);
    text(m_fileLink, &FileLink::linkTitle, LinkTitle);
    text(m_fileLink, &FileLink::linkDescription, LinkDescription);
    text(m_fileLink, &FileLink::linkImageURL, LinkImageURL);
    text(m_ocr, &Ocr::imageTextContent, ImageTextContent);
    if (auto c = r.optReal(OcrConfidence))
        group(m_ocr).ocrConfidence = float(*c);
    list(m_ocr, &Ocr::ocrDetectedColors, OcrDetectedColors);
    list(m_ocr, &Ocr::ocrDetectedURLs, OcrDetectedURLs);
    text(m_ocr, &Ocr::ocrCodeLanguage, OcrCodeLanguage, true);
    date(m_ocr, &Ocr::ocrProcessedDate, OcrProcessedDate);
    date(m_misc, &Misc::expiresAt, ExpiresAt);
    text(m_misc, &Misc::ckRecordID, CkRecordID);
    date(m_misc, &Misc::lastSyncDate, LastSyncDate);
    if (auto n = r.optInteger(OriginalSize))
        group(m_misc).originalSize = n;
    text(m_misc, &Misc::maskMode, MaskMode, true);
    text(m_misc, &Misc::sourceURL, SourceURL);
}

void ClipboardItem::readLazy(const RowReader &r, int field)
{
    switch (field) {
    case Content:
        blobs().content = r.bytes(Content);
        break;
    case SourceAppIcon:
        blobs().sourceAppIcon = r.optBytes(SourceAppIcon);
        break;
    case LinkImageData:
        blobs().linkImageData = r.optBytes(LinkImageData);
        break;
    case OcrLinesData:
        blobs().ocrLinesData = r.optBytes(OcrLinesData);
        break;
    case RichTextHTML:
        blobs().richTextHTML = r.optBytes(RichTextHTML);
        break;
    default:
        break;
    }
}

void ClipboardItem::unloadLazy(int field)
{
    if (!m_blobs)
        return;
    switch (field) {
    case Content:
        m_blobs->content = QByteArray();
        break;
    case SourceAppIcon:
        m_blobs->sourceAppIcon.reset();
        break;
    case LinkImageData:
        m_blobs->linkImageData.reset();
        break;
    case OcrLinesData:
        m_blobs->ocrLinesData.reset();
        break;
    case RichTextHTML:
        m_blobs->richTextHTML.reset();
        break;
    default:
        break;
    }
    if (m_blobs->content.isNull() && !m_blobs->sourceAppIcon && !m_blobs->linkImageData && !m_blobs->ocrLinesData
        && !m_blobs->richTextHTML)
        m_blobs.reset();
}

void ClipboardItem::writeField(RowWriter &w, int field) const
{
    static const FileLink noFileLink;
    static const Ocr noOcr;
    static const Misc noMisc;
    const FileLink &fl = m_fileLink ? *m_fileLink : noFileLink;
    const Ocr &o = m_ocr ? *m_ocr : noOcr;
    const Misc &x = m_misc ? *m_misc : noMisc;
    switch (field) {
    case Id: return w.setUuid(field, m_id);
    case Timestamp: return w.setDate(field, m_timestamp);
    case Type: return w.setText(field, m_type);
    case Content: return w.setBytes(field, content());
    case Preview: return w.setText(field, m_preview);
    case SourceAppName: return w.setText(field, m_sourceAppName);
    case SourceAppBundleID: return w.setText(field, m_sourceAppBundleID);
    case SourceAppIcon: return w.setBytes(field, sourceAppIcon());
    case SourceFileName: return w.setText(field, fl.sourceFileName);
    case SourceFilePath: return w.setText(field, fl.sourceFilePath);
    case FileExtension: return w.setText(field, fl.fileExtension);
    case Size: return w.setInteger(field, m_size);
    case IsPinned: return w.setBoolean(field, m_isPinned);
    case Tags: return w.setStringList(field, m_tags);
    case ExpiresAt: return w.setDate(field, x.expiresAt);
    case CkRecordID: return w.setText(field, x.ckRecordID);
    case LastSyncDate: return w.setDate(field, x.lastSyncDate);
    case DeviceOrigin: return w.setText(field, m_deviceOrigin);
    case SyncStatus: return w.setText(field, m_syncStatus);
    case CopyCount: return w.setInteger(field, m_copyCount);
    case FirstCopyDate: return w.setDate(field, m_firstCopyDate);
    case LastCopyDate: return w.setDate(field, m_lastCopyDate);
    case LinkTitle: return w.setText(field, fl.linkTitle);
    case LinkDescription: return w.setText(field, fl.linkDescription);
    case LinkImageURL: return w.setText(field, fl.linkImageURL);
    case LinkImageData: return w.setBytes(field, linkImageData());
    case ImageTextContent: return w.setText(field, o.imageTextContent);
    case OcrConfidence:
        return w.setReal(field, o.ocrConfidence ? std::optional<double>(*o.ocrConfidence) : std::nullopt);
    case OcrDetectedColors: return w.setStringList(field, o.ocrDetectedColors);
    case OcrDetectedURLs: return w.setStringList(field, o.ocrDetectedURLs);
    case OcrCodeLanguage: return w.setText(field, o.ocrCodeLanguage);
    case OcrProcessedDate: return w.setDate(field, o.ocrProcessedDate);
    case OcrStatus: return w.setText(field, m_ocrStatus);
    case OcrLinesData: return w.setBytes(field, ocrLinesData());
    case IsTruncated: return w.setBoolean(field, m_isTruncated);
    case OriginalSize: return w.setInteger(field, x.originalSize);
    case MaskMode: return w.setText(field, x.maskMode);
    case ExcludeFromSync: return w.setBoolean(field, m_excludeFromSync);
    case HideFromPopover: return w.setBoolean(field, m_hideFromPopover);
    case DeleteAfterPaste: return w.setBoolean(field, m_deleteAfterPaste);
    case SourceURL: return w.setText(field, x.sourceURL);
    case RichTextHTML: return w.setBytes(field, richTextHTML());
    default: return;
    }
}
