#pragma once

#include "ClipboardItem.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QUuid>

#include <optional>

class QJsonValue;

// One clip in the history export file. Written as a JSON object whose keys
// are the field names; optional fields only when they have a value. Dates are
// ISO-8601 texts in UTC with whole seconds.
struct ExportableClipboardItem {
    QUuid id;
    QDateTime timestamp;
    QString type;
    QString contentBase64;
    QString preview;
    std::optional<QString> sourceAppName;
    std::optional<QString> sourceAppBundleID;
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
    std::optional<QString> imageTextContent;
    bool isTruncated = false;
    std::optional<qint64> originalSize;
    std::optional<QString> maskMode;
    std::optional<bool> excludeFromSync;
    std::optional<bool> hideFromPopover;
    std::optional<bool> deleteAfterPaste;
    std::optional<QString> sourceURL;

    QJsonObject toJson() const;
    // Reads one record; nothing (with the reason in `error`) when a key that
    // must be present is missing, a value has the wrong type, an id is no
    // UUID text or a date is not ISO-8601.
    static std::optional<ExportableClipboardItem> fromJson(const QJsonValue &value, QString *error = nullptr);

    // A new clip with a fresh id; nothing when contentBase64 is not strict
    // Base64 or the type is none of the six kinds.
    ClipboardItemPtr toClipboardItem() const;
};

namespace HistoryExport {

// "Quillbox-Export-yyyy-MM-dd.json" for the given local date.
QString fileName(const QDate &date);
// The export file: a pretty-printed JSON array with sorted keys.
QByteArray encode(const QList<ExportableClipboardItem> &records);
QByteArray encode(const QList<ClipboardItemPtr> &items);
// Writes the file (private to the user) in one step; throws StoreError.
void writeFile(const QString &path, const QList<ClipboardItemPtr> &items);

// Strict standard Base64 (padding required, no white space); nothing when invalid.
std::optional<QByteArray> decodeBase64(const QString &text);
// The key by which an import recognises a clip it already holds: the type,
// ":" and a hash of the whole content.
QString duplicateKey(const QString &type, const QByteArray &content);

} // namespace HistoryExport
