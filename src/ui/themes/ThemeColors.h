#pragma once

#include "design/CustomPalette.h"
#include "design/ThemeModel.h"

#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

// The colours of one theme on one side (light or dark) for the previews of
// that theme: every slot, the soft fills of the accent and the content types,
// the accent made readable on the window and the text on the accent. Never
// the palette in force.
class ThemeColors : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme view models.")
    Q_PROPERTY(bool dark READ dark WRITE setDark NOTIFY changed)
    Q_PROPERTY(QString name READ name NOTIFY changed)
    Q_PROPERTY(QColor window READ window NOTIFY changed)
    Q_PROPERTY(QColor sidebar READ sidebar NOTIFY changed)
    Q_PROPERTY(QColor content READ content NOTIFY changed)
    Q_PROPERTY(QColor raised READ raised NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor lineStrong READ lineStrong NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor text2 READ text2 NOTIFY changed)
    Q_PROPERTY(QColor text3 READ text3 NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor typeText READ typeText NOTIFY changed)
    Q_PROPERTY(QColor typeLink READ typeLink NOTIFY changed)
    Q_PROPERTY(QColor typeCode READ typeCode NOTIFY changed)
    Q_PROPERTY(QColor typeImage READ typeImage NOTIFY changed)
    Q_PROPERTY(QColor typeColor READ typeColor NOTIFY changed)
    Q_PROPERTY(QColor typeFile READ typeFile NOTIFY changed)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY changed)
    Q_PROPERTY(QColor typeTextSoft READ typeTextSoft NOTIFY changed)
    Q_PROPERTY(QColor typeLinkSoft READ typeLinkSoft NOTIFY changed)
    Q_PROPERTY(QColor typeCodeSoft READ typeCodeSoft NOTIFY changed)
    Q_PROPERTY(QColor typeImageSoft READ typeImageSoft NOTIFY changed)
    Q_PROPERTY(QColor typeColorSoft READ typeColorSoft NOTIFY changed)
    Q_PROPERTY(QColor typeFileSoft READ typeFileSoft NOTIFY changed)
    // The accent pushed toward white or black until it reads on the window.
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    // White or black, whichever reads better on the accent.
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
public:
    explicit ThemeColors(const CustomTheme &theme, bool dark = false, QObject *parent = nullptr);

    const CustomTheme &theme() const { return m_palette.theme; }
    void setTheme(const CustomTheme &theme);
    bool dark() const { return m_dark; }
    void setDark(bool dark);
    QString name() const { return m_palette.theme.name; }

    QColor color(ThemeToken token) const { return m_palette.fixed(token, m_dark); }
    QColor soft(ThemeToken token) const { return m_palette.fixedSoft(token, m_dark); }

    QColor window() const { return color(ThemeToken::window); }
    QColor sidebar() const { return color(ThemeToken::sidebar); }
    QColor content() const { return color(ThemeToken::content); }
    QColor raised() const { return color(ThemeToken::raised); }
    QColor field() const { return color(ThemeToken::field); }
    QColor line() const { return color(ThemeToken::line); }
    QColor lineStrong() const { return color(ThemeToken::lineStrong); }
    QColor text() const { return color(ThemeToken::text); }
    QColor text2() const { return color(ThemeToken::text2); }
    QColor text3() const { return color(ThemeToken::text3); }
    QColor accent() const { return color(ThemeToken::accent); }
    QColor typeText() const { return color(ThemeToken::typeText); }
    QColor typeLink() const { return color(ThemeToken::typeLink); }
    QColor typeCode() const { return color(ThemeToken::typeCode); }
    QColor typeImage() const { return color(ThemeToken::typeImage); }
    QColor typeColor() const { return color(ThemeToken::typeColor); }
    QColor typeFile() const { return color(ThemeToken::typeFile); }
    QColor accentSoft() const { return soft(ThemeToken::accent); }
    QColor typeTextSoft() const { return soft(ThemeToken::typeText); }
    QColor typeLinkSoft() const { return soft(ThemeToken::typeLink); }
    QColor typeCodeSoft() const { return soft(ThemeToken::typeCode); }
    QColor typeImageSoft() const { return soft(ThemeToken::typeImage); }
    QColor typeColorSoft() const { return soft(ThemeToken::typeColor); }
    QColor typeFileSoft() const { return soft(ThemeToken::typeFile); }
    QColor accentText() const { return readableAccent(theme(), m_dark); }
    QColor onAccent() const;

    // The theme's accent on that side, made readable on its window.
    static QColor readableAccent(const CustomTheme &theme, bool dark);

Q_SIGNALS:
    void changed();

private:
    ThemePalette m_palette;
    bool m_dark;
};
