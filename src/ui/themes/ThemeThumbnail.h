#pragma once

#include "ThemeColors.h"

#include <QPointer>
#include <QQuickPaintedItem>
#include <QRectF>
#include <QtQml/qqmlregistration.h>

// A small schematic of the history window in one theme's colours: sidebar,
// list with its selected row, divider and detail pane, all plain shapes. It
// fills the size it is given; `dark` picks the side of every colour pair
// (bind it to QB.dark to follow the appearance).
class ThemeThumbnail : public QQuickPaintedItem
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(ThemeColors *palette READ palette WRITE setPalette NOTIFY paletteChanged)
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY darkChanged)
public:
    // Where the parts lie for a view of `size`.
    struct Geometry {
        qreal margin = 0;   // around the miniature window
        qreal unit = 0;     // the height of a capsule
        QRectF window;      // the miniature window; empty when no room is left
        qreal sidebarWidth = 0, listWidth = 0, detailWidth = 0;
    };
    static Geometry geometry(const QSizeF &size);

    explicit ThemeThumbnail(QQuickItem *parent = nullptr);

    ThemeColors *palette() const { return m_palette; }
    void setPalette(ThemeColors *palette);
    bool dark() const { return m_dark; }
    void setDark(bool dark);

    void paint(QPainter *painter) override;

Q_SIGNALS:
    void paletteChanged();
    void darkChanged();

private:
    QPointer<ThemeColors> m_palette;
    bool m_dark = false;
};
