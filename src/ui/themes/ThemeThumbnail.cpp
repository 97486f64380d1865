#include "ThemeThumbnail.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>

namespace {

void fillRounded(QPainter &p, const QRectF &r, qreal radius, const QColor &c)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    p.fillPath(path, c);
}

void fillCapsule(QPainter &p, const QRectF &r, const QColor &c)
{
    fillRounded(p, r, std::min(r.width(), r.height()) / 2, c);
}

QColor faded(QColor c, qreal opacity)
{
    c.setAlphaF(c.alphaF() * opacity);
    return c;
}

} // namespace

ThemeThumbnail::Geometry ThemeThumbnail::geometry(const QSizeF &size)
{
    Geometry g;
    g.margin = std::max(0.07 * size.width(), 6.0);
    const qreal w = size.width() - 2 * g.margin;
    const qreal h = size.height() - 2 * g.margin;
    g.unit = std::max(0.035 * h, 1.5);
    if (w <= 0 || h <= 0)
        return g;
    g.window = QRectF(g.margin, g.margin, w, h);
    g.sidebarWidth = 0.16 * w;
    g.listWidth = 0.36 * w;
    g.detailWidth = std::max(0.0, w - g.sidebarWidth - g.listWidth - 0.5);
    return g;
}

ThemeThumbnail::ThemeThumbnail(QQuickItem *parent) : QQuickPaintedItem(parent)
{
    setAntialiasing(true);
}

void ThemeThumbnail::setPalette(ThemeColors *palette)
{
    if (palette == m_palette)
        return;
    if (m_palette)
        disconnect(m_palette, nullptr, this, nullptr);
    m_palette = palette;
    if (m_palette)
        connect(m_palette, &ThemeColors::changed, this, [this] { update(); });
    Q_EMIT paletteChanged();
    update();
}

void ThemeThumbnail::setDark(bool dark)
{
    if (dark == m_dark)
        return;
    m_dark = dark;
    Q_EMIT darkChanged();
    update();
}

void ThemeThumbnail::paint(QPainter *painter)
{
    if (!m_palette)
        return;
    const ThemePalette palette{m_palette->theme()};
    auto c = [&](ThemeToken t) { return palette.fixed(t, m_dark); };
    QPainter &p = *painter;
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);

    const QSizeF size(width(), height());
    fillRounded(p, QRectF(QPointF(0, 0), size), 6, c(ThemeToken::line));
    const Geometry g = geometry(size);
    if (g.window.isEmpty())
        return;

    const QRectF win = g.window;
    const qreal w = win.width(), h = win.height(), u = g.unit;
    p.save();
    QPainterPath clip;
    clip.addRoundedRect(win, 3, 3);
    p.setClipPath(clip);

    // Columns, left to right.
    const QRectF sidebar(win.left(), win.top(), g.sidebarWidth, h);
    const QRectF list(sidebar.right(), win.top(), g.listWidth, h);
    const QRectF divider(list.right(), win.top(), 0.5, h);
    const QRectF detail(divider.right(), win.top(), g.detailWidth, h);
    p.fillRect(sidebar, c(ThemeToken::sidebar));
    p.fillRect(list, c(ThemeToken::content));
    p.fillRect(divider, c(ThemeToken::line));
    p.fillRect(detail, c(ThemeToken::raised));

    // Sidebar: three faint capsules, centred across the column.
    const QColor faint = faded(c(ThemeToken::text3), 0.6);
    for (int i = 0; i < 3; ++i) {
        const qreal cw = 0.08 * w;
        fillCapsule(p, QRectF(sidebar.center().x() - cw / 2, win.top() + 0.22 * h + i * (u + 1.6 * u), cw, u), faint);
    }

    // List: four rows, the first selected.
    const qreal rowHeight = 1.6 * u + 1.2 * u;
    for (int i = 0; i < 4; ++i) {
        const QRectF row(list.left() + u, win.top() + 0.14 * h + i * (rowHeight + 2.2 * u), list.width() - 2 * u,
                         rowHeight);
        const bool selected = i == 0;
        if (selected)
            fillRounded(p, row, 2, palette.fixedSoft(ThemeToken::accent, m_dark));
        const qreal d = 1.6 * u;
        const qreal x = row.left() + u;
        p.setBrush(selected ? c(ThemeToken::accent) : c(ThemeToken::text3));
        p.drawEllipse(QRectF(x, row.center().y() - d / 2, d, d));
        p.setBrush(Qt::NoBrush);
        fillCapsule(p, QRectF(x + d + 1.2 * u, row.center().y() - u / 2, 0.16 * w, u),
                    selected ? c(ThemeToken::accent) : faint);
    }

    // Detail: title, accent line and a button in the bottom-right corner.
    const QRectF inner = detail.adjusted(3 * u, 3 * u, -3 * u, -3 * u);
    fillCapsule(p, QRectF(inner.left(), inner.top(), 0.24 * w, 1.3 * u), c(ThemeToken::text));
    fillCapsule(p, QRectF(inner.left(), inner.top() + 1.3 * u + 1.4 * u, 0.12 * w, u), c(ThemeToken::accent));
    fillRounded(p, QRectF(inner.right() - 0.12 * w, inner.bottom() - 2.6 * u, 0.12 * w, 2.6 * u), 1.5,
                c(ThemeToken::accent));
    p.restore();

    // The window's border, inside its edge.
    QPen border(c(ThemeToken::lineStrong), 0.5);
    p.setPen(border);
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(win.adjusted(0.25, 0.25, -0.25, -0.25), 3, 3);
}
