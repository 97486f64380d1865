#pragma once

#include "DetailStates.h"
#include "ui/clips/DecodedImageCache.h"

#include <QByteArray>
#include <QImage>
#include <QObject>
#include <QSize>
#include <QString>

class QQmlEngine;

// The pictures of the detail pane (link-preview images, image clips), decoded
// off the main thread once per clip revision and no larger than their box:
// `cover` decodes at the smallest size that still fills the box, `fit` at
// the largest that fits inside it; smaller pictures are never enlarged.
// Results stay in a cache bounded by bytes; undecodable bytes are remembered
// and not tried again. QML reads them through the image provider
// "image://quillbox-preview/<key>". Main thread, except `peek` and `decode`.
class PreviewImageCache : public QObject
{
    Q_OBJECT
public:
    enum class Fit { cover, fit };
    using State = DecodedImageCache<QString>::State;

    static constexpr const char *providerName = "quillbox-preview";

    static PreviewImageCache &shared();

    // The state of the picture under `key` (unique per clip, revision and
    // purpose); an unknown key starts its decode from `encoded` and answers
    // `loading`; `ready` or the undecodable state follow by `finished`.
    State request(const QString &key, const QByteArray &encoded, QSize box, Fit fit);
    // The same for the picture of a file (FileThumbnail::load), fitted.
    State requestFile(const QString &key, const QString &filePath, QSize box);
    // The decoded picture, or a null image; any thread.
    QImage peek(const QString &key) const;
    // The image source of a key for QML.
    static QString source(const QString &key);
    // A state as the pane's views know it.
    static DetailStates::PictureState pictureState(State state);

    // Decodes `encoded` for a box; a null image when it does not decode. Any thread.
    static QImage decode(const QByteArray &encoded, QSize box, Fit fit);

    // Adds the image provider to an engine (once per engine).
    static void install(QQmlEngine &engine);

    void setMaxCost(qint64 bytes);
    void clear();
    // Decodes started so far (for tests).
    int decodeCount() const { return m_images.decodeCount(); }

Q_SIGNALS:
    void finished(const QString &key);

private:
    explicit PreviewImageCache(QObject *parent = nullptr);

    DecodedImageCache<QString> m_images;  // keys name their revision: one each
};
