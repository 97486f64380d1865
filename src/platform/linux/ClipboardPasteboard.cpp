#include "Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace {

// The CLIPBOARD selection through QClipboard.
class ClipboardPasteboard final : public Pasteboard
{
public:
    ClipboardPasteboard()
    {
        if (auto *cb = QGuiApplication::clipboard()) {
            connect(cb, &QClipboard::changed, this, [this](QClipboard::Mode mode) {
                if (mode != QClipboard::Clipboard)
                    return;
                ++m_changeCount;
                Q_EMIT changed();
            });
        }
    }

    qint64 changeCount() const override { return m_changeCount; }

    QStringList types() const override
    {
        const QMimeData *md = mimeData();
        return md ? md->formats() : QStringList();
    }

    std::optional<QByteArray> data(const QString &mimeType) const override
    {
        const QMimeData *md = mimeData();
        if (!md || !md->hasFormat(mimeType))
            return std::nullopt;
        return md->data(mimeType);
    }

    bool write(const QList<Entry> &entries) override
    {
        auto *cb = QGuiApplication::clipboard();
        if (!cb)
            return false;
        auto *md = new QMimeData;
        for (const Entry &e : entries)
            md->setData(e.first, e.second);
        cb->setMimeData(md, QClipboard::Clipboard);
        return cb->ownsClipboard();
    }

private:
    const QMimeData *mimeData() const
    {
        auto *cb = QGuiApplication::clipboard();
        return cb ? cb->mimeData(QClipboard::Clipboard) : nullptr;
    }

    qint64 m_changeCount = 0;
};

} // namespace

std::unique_ptr<Pasteboard> Pasteboard::createDefault() { return std::make_unique<ClipboardPasteboard>(); }
