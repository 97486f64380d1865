#include "ExportableClipboardItem.h"

#include "platform/base/Dates.h"
#include "platform/base/JsonWriter.h"
#include "ModelRow.h"
#include "StoreError.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonValue>
#include <QSaveFile>

#include <cmath>

namespace {

void putText(QJsonObject &o, const char *key, const std::optional<QString> &v)
{
    if (v)
        o.insert(QLatin1StringView(key), *v);
}

void putDate(QJsonObject &o, const char *key, const std::optional<QDateTime> &v)
{
    if (v)
        o.insert(QLatin1StringView(key), Dates::toIso8601(*v));
}

// Typed reads of one record; each records the first problem in `error`.
class Reader
{
public:
    Reader(const QJsonObject &o, QString *error) : m_o(o), m_error(error) {}
    bool ok() const { return m_ok; }

    QString text(const char *key) { return required(key, &Reader::asText, QString()); }
    qint64 integer(const char *key) { return required(key, &Reader::asInteger, qint64(0)); }
    bool boolean(const char *key) { return required(key, &Reader::asBool, false); }
    QDateTime date(const char *key) { return required(key, &Reader::asDate, QDateTime()); }
    QUuid uuid(const char *key) { return required(key, &Reader::asUuid, QUuid()); }
    QStringList textList(const char *key) { return required(key, &Reader::asTextList, QStringList()); }
    std::optional<QString> optText(const char *key) { return optional(key, &Reader::asText); }
    std::optional<qint64> optInteger(const char *key) { return optional(key, &Reader::asInteger); }
    std::optional<bool> optBool(const char *key) { return optional(key, &Reader::asBool); }
    std::optional<QDateTime> optDate(const char *key) { return optional(key, &Reader::asDate); }

private:
    template <typename T>
    T required(const char *key, std::optional<T> (Reader::*as)(const QJsonValue &, const char *), T fallback)
    {
        const QJsonValue v = m_o.value(QLatin1StringView(key));
        if (v.isUndefined()) {
            fail(QStringLiteral("the key “%1” is missing").arg(QLatin1StringView(key)));
            return fallback;
        }
        return (this->*as)(v, key).value_or(fallback);
    }
    template <typename T>
    std::optional<T> optional(const char *key, std::optional<T> (Reader::*as)(const QJsonValue &, const char *))
    {
        const QJsonValue v = m_o.value(QLatin1StringView(key));
        if (v.isUndefined() || v.isNull())
            return std::nullopt;
        return (this->*as)(v, key);
    }
    void fail(const QString &why)
    {
        if (m_ok && m_error)
            *m_error = why;
        m_ok = false;
    }
    std::optional<QString> asText(const QJsonValue &v, const char *key)
    {
        if (v.isString())
            return v.toString();
        fail(QStringLiteral("“%1” is not a text").arg(QLatin1StringView(key)));
        return std::nullopt;
    }
    std::optional<qint64> asInteger(const QJsonValue &v, const char *key)
    {
        if (v.isDouble()) {
            const double d = v.toDouble();
            if (std::isfinite(d) && std::trunc(d) == d && std::fabs(d) < 9.2e18)
                return v.toInteger(qint64(d));
        }
        fail(QStringLiteral("“%1” is not a whole number").arg(QLatin1StringView(key)));
        return std::nullopt;
    }
    std::optional<bool> asBool(const QJsonValue &v, const char *key)
    {
        if (v.isBool())
            return v.toBool();
        fail(QStringLiteral("“%1” is not true or false").arg(QLatin1StringView(key)));
        return std::nullopt;
    }
    std::optional<QDateTime> asDate(const QJsonValue &v, const char *key)
    {
        if (v.isString())
            if (auto d = Dates::fromIso8601(v.toString()))
                return d;
        fail(QStringLiteral("“%1” is not an ISO-8601 date").arg(QLatin1StringView(key)));
        return std::nullopt;
    }
    std::optional<QUuid> asUuid(const QJsonValue &v, const char *key)
    {
        const QString s = v.toString();
        const QUuid id = QUuid::fromString(s);
        if (v.isString() && s.size() == 36 && !id.isNull())
            return id;
        fail(QStringLiteral("“%1” is not a UUID").arg(QLatin1StringView(key)));
        return std::nullopt;
    }
    std::optional<QStringList> asTextList(const QJsonValue &v, const char *key)
    {
        if (v.isArray()) {
            QStringList out;
            bool texts = true;
            for (const QJsonValue &e : v.toArray()) {
                texts = texts && e.isString();
                out.append(e.toString());
            }
            if (texts)
                return out;
        }
        fail(QStringLiteral("“%1” is not a list of texts").arg(QLatin1StringView(key)));
        return std::nullopt;
    }

    const QJsonObject &m_o;
    QString *m_error;
    bool m_ok = true;
};

} // namespace

QJsonObject ExportableClipboardItem::toJson() const
{
    QJsonObject o;
    o.insert(QStringLiteral("id"), StoreValues::uuidText(id));
    o.insert(QStringLiteral("timestamp"), Dates::toIso8601(timestamp));
    o.insert(QStringLiteral("type"), type);
    o.insert(QStringLiteral("contentBase64"), contentBase64);
    o.insert(QStringLiteral("preview"), preview);
    putText(o, "sourceAppName", sourceAppName);
    putText(o, "sourceAppBundleID", sourceAppBundleID);
    putText(o, "sourceFileName", sourceFileName);
    putText(o, "sourceFilePath", sourceFilePath);
    putText(o, "fileExtension", fileExtension);
    o.insert(QStringLiteral("size"), size);
    o.insert(QStringLiteral("isPinned"), isPinned);
    o.insert(QStringLiteral("tags"), QJsonArray::fromStringList(tags));
    putDate(o, "expiresAt", expiresAt);
    o.insert(QStringLiteral("copyCount"), copyCount);
    putDate(o, "firstCopyDate", firstCopyDate);
    putDate(o, "lastCopyDate", lastCopyDate);
    putText(o, "linkTitle", linkTitle);
    putText(o, "linkDescription", linkDescription);
    putText(o, "linkImageURL", linkImageURL);
    putText(o, "imageTextContent", imageTextContent);
    o.insert(QStringLiteral("isTruncated"), isTruncated);
    if (originalSize)
        o.insert(QStringLiteral("originalSize"), *originalSize);
    putText(o, "maskMode", maskMode);
    if (excludeFromSync)
        o.insert(QStringLiteral("excludeFromSync"), *excludeFromSync);
    if (hideFromPopover)
        o.insert(QStringLiteral("hideFromPopover"), *hideFromPopover);
    if (deleteAfterPaste)
        o.insert(QStringLiteral("deleteAfterPaste"), *deleteAfterPaste);
    putText(o, "sourceURL", sourceURL);
    return o;
}

std::optional<ExportableClipboardItem> ExportableClipboardItem::fromJson(const QJsonValue &value, QString *error)
{
    if (!value.isObject()) {
        if (error)
            *error = QStringLiteral("the record is not an object");
        return std::nullopt;
    }
    const QJsonObject o = value.toObject();
    Reader r(o, error);
    ExportableClipboardItem e;
    e.id = r.uuid("id");
    e.timestamp = r.date("timestamp");
    e.type = r.text("type");
    e.contentBase64 = r.text("contentBase64");
    e.preview = r.text("preview");
    e.sourceAppName = r.optText("sourceAppName");
    e.sourceAppBundleID = r.optText("sourceAppBundleID");
    e.sourceFileName = r.optText("sourceFileName");
    e.sourceFilePath = r.optText("sourceFilePath");
    e.fileExtension = r.optText("fileExtension");
    e.size = r.integer("size");
    e.isPinned = r.boolean("isPinned");
    e.tags = r.textList("tags");
    e.expiresAt = r.optDate("expiresAt");
    e.copyCount = r.integer("copyCount");
    e.firstCopyDate = r.optDate("firstCopyDate");
    e.lastCopyDate = r.optDate("lastCopyDate");
    e.linkTitle = r.optText("linkTitle");
    e.linkDescription = r.optText("linkDescription");
    e.linkImageURL = r.optText("linkImageURL");
    e.imageTextContent = r.optText("imageTextContent");
    e.isTruncated = r.boolean("isTruncated");
    e.originalSize = r.optInteger("originalSize");
    e.maskMode = r.optText("maskMode");
    e.excludeFromSync = r.optBool("excludeFromSync");
    e.hideFromPopover = r.optBool("hideFromPopover");
    e.deleteAfterPaste = r.optBool("deleteAfterPaste");
    e.sourceURL = r.optText("sourceURL");
    if (!r.ok())
        return std::nullopt;
    return e;
}

ClipboardItemPtr ExportableClipboardItem::toClipboardItem() const
{
    const auto content = HistoryExport::decodeBase64(contentBase64);
    const auto kind = ClipboardTypes::fromRawValue(type);
    if (!content || !kind)
        return nullptr;
    ClipboardItem::Values v;  // a fresh random id; the record's id is never used
    v.timestamp = timestamp;
    v.type = *kind;
    v.content = *content;
    v.preview = preview;
    v.sourceAppName = sourceAppName;
    v.sourceAppBundleID = sourceAppBundleID;
    v.sourceFileName = sourceFileName;
    v.sourceFilePath = sourceFilePath;
    v.fileExtension = fileExtension;
    v.size = size;
    v.isPinned = isPinned;
    v.tags = tags;
    v.expiresAt = expiresAt;
    v.copyCount = copyCount;
    v.firstCopyDate = firstCopyDate;
    v.lastCopyDate = lastCopyDate;
    v.linkTitle = linkTitle;
    v.linkDescription = linkDescription;
    v.linkImageURL = linkImageURL;
    v.imageTextContent = imageTextContent;
    v.isTruncated = isTruncated;
    v.originalSize = originalSize;
    auto item = std::make_shared<ClipboardItem>(v);
    item->setMaskMode(maskMode);
    item->setSourceURL(sourceURL);
    item->setExcludeFromSync(excludeFromSync.value_or(false));
    item->setHideFromPopover(hideFromPopover.value_or(false));
    item->setDeleteAfterPaste(deleteAfterPaste.value_or(false));
    return item;
}

ExportableClipboardItem ClipboardItem::toExportable() const
{
    ExportableClipboardItem e;
    e.id = m_id;
    e.timestamp = m_timestamp;
    e.type = m_type;
    e.contentBase64 = QString::fromLatin1(content().toBase64());
    e.preview = m_preview;
    e.sourceAppName = m_sourceAppName;
    e.sourceAppBundleID = m_sourceAppBundleID;
    e.sourceFileName = sourceFileName();
    e.sourceFilePath = sourceFilePath();
    e.fileExtension = fileExtension();
    e.size = m_size;
    e.isPinned = m_isPinned;
    e.tags = m_tags;
    e.expiresAt = expiresAt();
    e.copyCount = m_copyCount;
    e.firstCopyDate = m_firstCopyDate;
    e.lastCopyDate = m_lastCopyDate;
    e.linkTitle = linkTitle();
    e.linkDescription = linkDescription();
    e.linkImageURL = linkImageURL();
    e.imageTextContent = imageTextContent();
    e.isTruncated = m_isTruncated;
    e.originalSize = originalSize();
    e.maskMode = maskMode();
    e.excludeFromSync = m_excludeFromSync;
    e.hideFromPopover = m_hideFromPopover;
    e.deleteAfterPaste = m_deleteAfterPaste;
    e.sourceURL = sourceURL();
    return e;
}

QString HistoryExport::fileName(const QDate &date)
{
    return QStringLiteral("Quillbox-Export-") + date.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(".json");
}

QByteArray HistoryExport::encode(const QList<ExportableClipboardItem> &records)
{
    QJsonArray array;
    for (const ExportableClipboardItem &r : records)
        array.append(r.toJson());
    return JsonWriter::write(array, {true, true, false});
}

QByteArray HistoryExport::encode(const QList<ClipboardItemPtr> &items)
{
    QJsonArray array;
    for (const ClipboardItemPtr &item : items) {
        array.append(item->toExportable().toJson());
        // The bytes are in the record now; the clip loads them again when asked.
        item->releaseLoadedData();
    }
    return JsonWriter::write(array, {true, true, false});
}

void HistoryExport::writeFile(const QString &path, const QList<ClipboardItemPtr> &items)
{
    const QByteArray bytes = encode(items);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        throw StoreError(QStringLiteral("The file “%1” couldn’t be saved: %2").arg(QFileInfo(path).fileName(), file.errorString()));
    // The history is private to the user.
    file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (file.write(bytes) != bytes.size() || !file.commit())
        throw StoreError(QStringLiteral("The file “%1” couldn’t be saved: %2").arg(QFileInfo(path).fileName(), file.errorString()));
}

std::optional<QByteArray> HistoryExport::decodeBase64(const QString &text)
{
    if (text.size() % 4 != 0)
        return std::nullopt;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = text[i].unicode();
        const bool alphabet = (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || (c >= u'0' && c <= u'9')
            || c == u'+' || c == u'/';
        const bool padding = c == u'=' && i >= n - 2 && (i == n - 1 || text[n - 1] == u'=');
        if (!alphabet && !padding)
            return std::nullopt;
    }
    auto decoded = QByteArray::fromBase64Encoding(text.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return std::nullopt;
    return *decoded;
}

QString HistoryExport::duplicateKey(const QString &type, const QByteArray &content)
{
    return type + u':' + QString::fromLatin1(QCryptographicHash::hash(content, QCryptographicHash::Sha256).toHex());
}
