#pragma once

#include "store/ClipboardItem.h"
#include "DecodedImageCache.h"

#include <QImage>
#include <QIODevice>
#include <QObject>
#include <QUuid>

// Small square thumbnails of image clips for list tiles, remembered by clip
// id and revision in a cache bounded by bytes. Images are decoded off the main
// thread, at reduced size where the format allows: asking for a thumbnail
// that is not ready starts its decode and answers with the previous one (or
// nothing); `thumbnailReady` follows. Main thread, except `peek`.
class ThumbnailCache : public QObject
{
    Q_OBJECT
public:
    // Edge of a thumbnail in pixels: the image covers this square, centred.
    static constexpr int edge = 96;
    // Images with more pixels than this are not decoded.
    static constexpr qint64 maxSourcePixels = 64'000'000;

    static ThumbnailCache &shared();

    // The clip's thumbnail, or a null image while it is being made or when the
    // clip is no image that decodes.
    QImage thumbnail(const ClipboardItem &item);
    // What the cache holds for a clip, from any thread (image providers).
    QImage peek(const QUuid &id) const;

    // The thumbnail of encoded image bytes: scaled so that the shorter side
    // is `edge` pixels, then cropped to the centred square. Any thread.
    static QImage makeThumbnail(const QByteArray &encoded);
    // Encoded image bytes decoded no larger than needed for `box`: with
    // `cover` the image fills the box (shorter side fits), else it fits
    // inside it; smaller images come whole. A null image when they do not
    // decode or have over `maxSourcePixels`. Any thread.
    static QImage decodeForBox(const QByteArray &encoded, QSize box, bool cover);
    // The same from an open device (a file read no further than needed).
    static QImage decodeForBox(QIODevice *device, QSize box, bool cover);

    // The cache's budget in bytes of image data (default 16 MiB).
    void setMaxCost(qint64 bytes);
    void clear();

Q_SIGNALS:
    // The thumbnail of this clip is ready (or known not to exist).
    void thumbnailReady(const QUuid &id);

private:
    explicit ThumbnailCache(QObject *parent = nullptr);

    DecodedImageCache<QUuid> m_images;  // by clip, at its revision
};
