#pragma once

#include <QQuickImageProvider>

class ClipboardItem;
class QQmlEngine;

// Serves the thumbnails of ThumbnailCache to QML as
// "image://quillbox-thumbnail/<clip id>/<revision>"; the revision in the
// address makes a changed clip load its new thumbnail.
class ThumbnailImageProvider : public QQuickImageProvider
{
public:
    static constexpr const char *name = "quillbox-thumbnail";

    ThumbnailImageProvider();
    QImage requestImage(const QString &id, QSize *size, const QSize &requestedSize) override;

    // The image source of a clip's thumbnail.
    static QString source(const ClipboardItem &item);
    // Adds the provider to an engine (once).
    static void install(QQmlEngine &engine);
};
