#pragma once

#include <QColor>
#include <QIcon>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;
class QWidget;

// The tray icon: the program's glyph, one colour on a clear ground, drawn in
// the colour that shows on the panel. It is named after the installed
// symbolic icon, when the icon theme has one, so that trays that draw named
// icons themselves (StatusNotifierItem hosts) recolour it for their panel.
namespace TrayGlyph {

QIcon icon(const QColor &color);

// The theme name the icon carries; empty when the theme lacks it.
QString themeName();

} // namespace TrayGlyph

// Keeps a tray icon's glyph in the colour that shows where the tray puts it:
// drawn again when the tray asks for other colours, when the desktop switches
// between light and dark, and when the tray shows, moves or repaints it.
class TrayGlyphPainter : public QObject
{
public:
    explicit TrayGlyphPainter(QSystemTrayIcon *icon);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void paint();
    void watchIconWindow();

    QSystemTrayIcon *m_icon;
    QColor m_color;
    QPointer<QWidget> m_iconWindow;
};
