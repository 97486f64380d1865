#pragma once

// A history of mixed clips (texts of many lengths, links, colours, small
// images) for benchmarks that need a store of a given size.
#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QBuffer>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QStandardPaths>
#include <QStringDecoder>

#include <algorithm>
#include <map>
#include <memory>
#include <random>

namespace benchhistory {

inline QByteArray pngOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Adds `size` clips, one every 20 seconds up to `end`, in one save.
inline void fillUpTo(ModelContainer &container, qint64 size, const QDateTime &end)
{
    QImage small(64, 48, QImage::Format_RGB32);
    small.fill(Qt::darkGreen);
    const QByteArray smallPng = pngOf(small);
    ModelContext context(container);
    const QDateTime start = end.addSecs(-20 * size);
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

// The same, up to now.
inline void fill(ModelContainer &container, qint64 size) { fillUpTo(container, size, QDateTime::currentDateTime()); }

// Adds `size` plain-text clips of real text: pieces of the text files under
// /usr/share/doc and /usr/include, of clip-like lengths (a few characters to
// a few thousand, most of them short), one every 20 seconds up to now.
inline void fillRealistic(ModelContainer &container, qint64 size)
{
    QStringList files;
    for (const QString &root : {QStringLiteral("/usr/share/doc"), QStringLiteral("/usr/include")}) {
        QDirIterator it(root, QDir::Files | QDir::NoSymLinks, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString path = it.next();
            if (!path.endsWith(QLatin1String(".gz")) && !path.endsWith(QLatin1String(".png")))
                files.append(path);
        }
    }
    files.sort();
    std::mt19937 rng(66);
    std::shuffle(files.begin(), files.end(), rng);
    std::lognormal_distribution<double> length(4.8, 1.3);
    std::uniform_int_distribution<int> skip(0, 4000);
    ModelContext context(container);
    const QDateTime start = QDateTime::currentDateTime().addSecs(-20 * size);
    qint64 made = 0;
    for (qsizetype f = 0; made < size && !files.isEmpty(); ++f) {
        QFile file(files[f % files.size()]);
        if (!file.open(QIODevice::ReadOnly) || file.size() > (8 << 20))
            continue;
        QStringDecoder utf8(QStringDecoder::Utf8);
        const QString text = utf8(file.readAll());
        if (utf8.hasError() || text.isEmpty())
            continue;
        for (qsizetype at = 0; at < text.size() && made < size;) {
            const qsizetype n = std::clamp<qsizetype>(qsizetype(length(rng)), 4, 16000);
            ClipboardItem::Values v;
            v.timestamp = start.addSecs(made * 20);
            const QString piece = text.mid(at, n);
            v.content = piece.toUtf8();
            v.preview = ClipboardItem::previewOf(piece);
            v.size = v.content.size();
            context.insert(std::make_shared<ClipboardItem>(v));
            ++made;
            at += n + skip(rng);
        }
    }
    context.save();
}

// The store "<name>-<size>.store" in the benchmarks' data folder, opened once
// per size and filled with `fill` when it is empty.
inline ModelContainer &storeOf(const QString &name, qint64 size, void (*filler)(ModelContainer &, qint64) = fill)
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
            filler(*store, size);
    }
    return *store;
}

} // namespace benchhistory
