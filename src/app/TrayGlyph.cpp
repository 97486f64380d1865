#include "TrayGlyph.h"

#include "platform/TrayColor.h"

#include <QApplication>
#include <QEvent>
#include <QIconEngine>
#include <QPainter>
#include <QStandardPaths>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QWidget>

namespace {

const QString kGlyph = QStringLiteral(":/quillbox/images/MenuBarIcon.svg");

class TrayGlyphEngine final : public QIconEngine
{
public:
    TrayGlyphEngine(const QColor &color, const QString &name) : m_color(color), m_name(name) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        painter->drawPixmap(rect, pixmap(rect.size(), mode, state));
    }

    QPixmap pixmap(const QSize &size, QIcon::Mode, QIcon::State) override
    {
        // The glyph's shape, filled with the colour.
        QImage image = m_glyph.pixmap(size).toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QPainter painter(&image);
        painter.setCompositionMode(QPainter::CompositionMode_SourceIn);
        painter.fillRect(image.rect(), m_color);
        painter.end();
        return QPixmap::fromImage(image);
    }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        return {{16, 16}, {22, 22}, {24, 24}, {32, 32}, {48, 48}, {64, 64}};
    }

    QString iconName() override { return m_name; }
    QString key() const override { return QStringLiteral("TrayGlyph"); }
    QIconEngine *clone() const override { return new TrayGlyphEngine(m_color, m_name); }

private:
    QIcon m_glyph{kGlyph};
    QColor m_color;
    QString m_name;
};

} // namespace

QString TrayGlyph::themeName()
{
    const QString id = QGuiApplication::desktopFileName();
    if (id.isEmpty())
        return {};
    // Looked up as a file: asking the icon theme this early would fix its
    // search path before the views add their fallback theme.
    const QString name = id + QStringLiteral("-symbolic");
    const QString file = QStringLiteral("icons/hicolor/symbolic/apps/%1.svg").arg(name);
    return QStandardPaths::locate(QStandardPaths::GenericDataLocation, file).isEmpty() ? QString() : name;
}

QIcon TrayGlyph::icon(const QColor &color) { return QIcon(new TrayGlyphEngine(color, themeName())); }

TrayGlyphPainter::TrayGlyphPainter(QSystemTrayIcon *icon) : QObject(icon), m_icon(icon)
{
    connect(&TrayColor::shared(), &TrayColor::changed, this, [this] {
        watchIconWindow();
        paint();
    });
    paint();
    // The icon's window is made when the icon is shown, after this.
    QTimer::singleShot(0, this, [this] {
        watchIconWindow();
        paint();
    });
}

void TrayGlyphPainter::paint()
{
    const QColor color = TrayColor::shared().iconColor(m_icon->geometry());
    if (color == m_color && !m_icon->icon().isNull())
        return;
    m_color = color;
    m_icon->setIcon(TrayGlyph::icon(color));
    watchIconWindow();
}

void TrayGlyphPainter::watchIconWindow()
{
    // On X11 Qt embeds the icon as a window of its own (its tray icon class,
    // made anew when another tray takes over): where it is, and what the tray
    // shows around it, is known once the tray has placed it.
    if (m_iconWindow)
        return;
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        if (widget->inherits("QSystemTrayIconSys")) {
            m_iconWindow = widget;
            widget->installEventFilter(this);
            return;
        }
    }
}

bool TrayGlyphPainter::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_iconWindow) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show || type == QEvent::Move || type == QEvent::Resize || type == QEvent::Paint)
            paint();
    }
    return QObject::eventFilter(watched, event);
}
