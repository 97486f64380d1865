#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QPair>
#include <QString>
#include <QUrl>
#include <QUuid>

#include <optional>

class Pasteboard;

// One entry of the paste stack: every representation that was on the
// clipboard when it was added, so that pasting it reproduces the copy.
struct SequenceItem {
    QUuid id;
    QDateTime addedAt;
    std::optional<QString> stringContent;
    std::optional<QByteArray> rtfData;
    std::optional<QByteArray> imageData;
    QString imageType;  // the MIME type the image was read as
    std::optional<QUrl> fileURL;

    // The text shown for the entry.
    QString preview() const;
    // The symbol shown for the entry.
    QString typeIcon() const;

    // Reads the clipboard: plain string, RTF, image (TIFF, else PNG) and the
    // first URL of the file list. Nothing when none of them is there.
    static std::optional<SequenceItem> read(const Pasteboard &pasteboard);
    // Every representation the entry has, as clipboard entries.
    QList<QPair<QString, QByteArray>> entries() const;
    // The same selection as `other`: equal text, RTF and image (the URL does
    // not count).
    bool sameContentAs(const SequenceItem &other) const;
};
