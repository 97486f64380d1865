#include "QBSymbol.h"

#include "platform/Symbols.h"

#include <QFile>
#include <QHash>
#include <QPainter>
#include <QSvgRenderer>

#include <memory>
#include <utility>

namespace {

// The SVG of a symbol with its "currentColor" replaced, one renderer per
// symbol and colour, kept per thread: each window's render thread paints.
QSvgRenderer *renderer(const QString &symbol, const QColor &color)
{
    thread_local QHash<QString, std::shared_ptr<QSvgRenderer>> cache;
    const QString key = symbol + u'|' + color.name(QColor::HexArgb);
    if (auto it = cache.constFind(key); it != cache.cend())
        return it->get();
    const QUrl url = Symbols::shared().url(symbol);
    if (url.isEmpty())
        return nullptr;
    QFile file(u':' + url.path());
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    QByteArray svg = file.readAll();
    svg.replace("currentColor", color.name(QColor::HexRgb).toLatin1());
    auto r = std::make_shared<QSvgRenderer>(svg);
    if (!r->isValid())
        return nullptr;
    if (cache.size() > 512)
        cache.clear();
    cache.insert(key, r);
    return r.get();
}

} // namespace

QBSymbol::QBSymbol(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
    setImplicitSize(m_size, m_size);
}

void QBSymbol::setSymbol(const QString &symbol)
{
    if (symbol == m_symbol)
        return;
    m_symbol = symbol;
    Q_EMIT symbolChanged();
    update();
}

void QBSymbol::setColor(const QColor &color)
{
    if (color == m_color)
        return;
    m_color = color;
    Q_EMIT colorChanged();
    update();
}

void QBSymbol::setSize(qreal size)
{
    if (qFuzzyCompare(size, m_size))
        return;
    m_size = size;
    setImplicitSize(size, size);
    Q_EMIT sizeChanged();
    update();
}

void QBSymbol::componentComplete()
{
    QQuickPaintedItem::componentComplete();
    // Its SVG is read as the item is made (a window's view is made in
    // slices between events), not in the frame that first paints it.
    QColor opaque = m_color;
    opaque.setAlpha(255);
    renderer(m_symbol, opaque);
}

QSGNode *QBSymbol::updatePaintNode(QSGNode *oldNode, UpdatePaintNodeData *data)
{
    // A window's scene holds many symbols that are not shown (a row's hover
    // buttons, a closed sheet's, the detail pane's other kinds): painting
    // them made the first frame slow.
    if (!isVisible()) {
        m_paintWhenShown = true;
        return oldNode;
    }
    return QQuickPaintedItem::updatePaintNode(oldNode, data);
}

void QBSymbol::itemChange(ItemChange change, const ItemChangeData &value)
{
    QQuickPaintedItem::itemChange(change, value);
    if (change == ItemVisibleHasChanged && value.boolValue && std::exchange(m_paintWhenShown, false))
        update();
}

bool QBSymbol::known() const { return Symbols::shared().contains(m_symbol); }

void QBSymbol::paint(QPainter *painter)
{
    QColor opaque = m_color;
    opaque.setAlpha(255);
    QSvgRenderer *r = renderer(m_symbol, opaque);
    if (!r)
        return;
    // The glyph keeps its aspect ratio, centred in the item.
    QSizeF s = r->defaultSize();
    s.scale(QSizeF(m_size, m_size), Qt::KeepAspectRatio);
    const QRectF target((width() - s.width()) / 2, (height() - s.height()) / 2, s.width(), s.height());
    painter->setOpacity(m_color.alphaF());
    r->render(painter, target);
}
