#pragma once

// A history of mixed clips (texts of many lengths, links, colours, small
// images) for benchmarks that need a store of a given size.
#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QImage>
#include <QStandardPaths>

#include <map>
#include <memory>

namespace benchhistory {

inline QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds `size` clips, one every 20 seconds up to now, in one save.
inline void fill(ModelContainer &container, qint64 size)
{
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    const QByteArray smallPng = pngOf(small);
    ModelContext context(container);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-20 * size);
    for (qint64 i = 0; i < size; ++i) {
        ClipboardItem::Values v;
        v.timestamp = start.addSecs(i * 20);
        switch (i % 20) {
        case 0:
            v.type = ClipboardType::image;
            v.content = smallPng;
            v.preview = QStringLiteral("Image (64×48)");
            break;
        case 1:
        case 2:
            v.type = ClipboardType::link;
            v.content = QStringLiteral("https://example.org/page/%1").arg(i).toUtf8();
            break;
        case 3:
            v.type = ClipboardType::color;
            v.content = QStringLiteral("#%1").arg(i % 0xffffff, 6, 16, QChar(u'0')).toUtf8();
            break;
        default:
            v.type = ClipboardType::plainText;
            v.content = QStringLiteral("Note %1: ").arg(i).toUtf8() + QByteArray((i * 37) % 1500, 'w');
        }
        if (v.preview.isEmpty())
            v.preview = QString::fromUtf8(v.content.left(200));
        v.size = v.content.size();
        context.insert(std::make_shared<ClipboardItem>(v));
    }
    context.save();
}

// The store "<name>-<size>.store" in the benchmarks' data folder, opened once
// per size and filled with `fill` when it is empty.
inline ModelContainer &storeOf(const QString &name, qint64 size)
{
    static std::map<std::pair<QString, qint64>, std::unique_ptr<ModelContainer>> stores;
    auto &store = stores[{name, size}];
    if (!store) {
        const QString dir =
            QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/bench");
        QDir().mkpath(dir);
        store = ModelContainer::open(dir + QStringLiteral("/%1-%2.store").arg(name).arg(size),
                                     ModelContainer::quillboxSchema());
        if (ModelContext(*store).fetchCount(FetchDescriptor<ClipboardItem>()) == 0)
            fill(*store, size);
    }
    return *store;
}

} // namespace benchhistory
