#pragma once

#include "DynamicColor.h"
#include "QBLook.h"
#include "Tokens.h"

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantList>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The design tokens in QML, as the singleton `QB`: every colour token
// resolved for the theme in force and the desktop's light or dark
// appearance, the family's fonts, and the colours of content kinds and tags.
// `changed` fires when the theme, the classic accent or the appearance
// changes, once the new values can be read, so every binding to a token
// redraws; the values that take an argument are read through `look`.
class QBTokens : public QObject
{
    Q_OBJECT
    QML_NAMED_ELEMENT(QB)
    QML_SINGLETON
    Q_PROPERTY(QColor win READ win NOTIFY changed)
    Q_PROPERTY(QColor side READ side NOTIFY changed)
    Q_PROPERTY(QColor content READ content NOTIFY changed)
    Q_PROPERTY(QColor raised READ raised NOTIFY changed)
    Q_PROPERTY(QColor field READ field NOTIFY changed)
    Q_PROPERTY(QColor line READ line NOTIFY changed)
    Q_PROPERTY(QColor line2 READ line2 NOTIFY changed)
    Q_PROPERTY(QColor keycap READ keycap NOTIFY changed)
    Q_PROPERTY(QColor well READ well NOTIFY changed)
    Q_PROPERTY(QColor text READ text NOTIFY changed)
    Q_PROPERTY(QColor text2 READ text2 NOTIFY changed)
    Q_PROPERTY(QColor text3 READ text3 NOTIFY changed)
    Q_PROPERTY(QColor onAccent READ onAccent NOTIFY changed)
    Q_PROPERTY(QColor onAccentDim READ onAccentDim NOTIFY changed)
    Q_PROPERTY(QColor gray READ gray NOTIFY changed)
    Q_PROPERTY(QColor graySoft READ graySoft NOTIFY changed)
    Q_PROPERTY(QColor teal READ teal NOTIFY changed)
    Q_PROPERTY(QColor tealSoft READ tealSoft NOTIFY changed)
    Q_PROPERTY(QColor green READ green NOTIFY changed)
    Q_PROPERTY(QColor greenSoft READ greenSoft NOTIFY changed)
    Q_PROPERTY(QColor purple READ purple NOTIFY changed)
    Q_PROPERTY(QColor purpleSoft READ purpleSoft NOTIFY changed)
    Q_PROPERTY(QColor yellow READ yellow NOTIFY changed)
    Q_PROPERTY(QColor yellowSoft READ yellowSoft NOTIFY changed)
    Q_PROPERTY(QColor red READ red NOTIFY changed)
    Q_PROPERTY(QColor redSoft READ redSoft NOTIFY changed)
    Q_PROPERTY(QColor blue READ blue NOTIFY changed)
    Q_PROPERTY(QColor blueSoft READ blueSoft NOTIFY changed)
    Q_PROPERTY(QColor orange READ orange NOTIFY changed)
    Q_PROPERTY(QColor orangeSoft READ orangeSoft NOTIFY changed)
    Q_PROPERTY(QColor magenta READ magenta NOTIFY changed)
    Q_PROPERTY(QColor magentaSoft READ magentaSoft NOTIFY changed)
    Q_PROPERTY(QColor accent READ accent NOTIFY changed)
    Q_PROPERTY(QColor accentSoft READ accentSoft NOTIFY changed)
    Q_PROPERTY(QColor accentLine READ accentLine NOTIFY changed)
    Q_PROPERTY(QColor accentText READ accentText NOTIFY changed)
    Q_PROPERTY(QColor tlRed READ tlRed CONSTANT)
    Q_PROPERTY(QColor tlYellow READ tlYellow CONSTANT)
    Q_PROPERTY(QColor tlGreen READ tlGreen CONSTANT)
    Q_PROPERTY(QColor knob READ knob NOTIFY changed)
    Q_PROPERTY(bool dark READ dark NOTIFY changed)
    // The desktop's Reduce Motion: views move at once instead of animating.
    Q_PROPERTY(bool reduceMotion READ reduceMotion NOTIFY reduceMotionChanged)
    Q_PROPERTY(bool playful READ playful NOTIFY changed)
    Q_PROPERTY(QString themeKey READ themeKey NOTIFY themeKeyChanged)
    Q_PROPERTY(QBLook *look READ look NOTIFY lookChanged)
public:
    static QBTokens &shared();
    static QBTokens *create(QQmlEngine *, QJSEngine *);

    QColor win() const { return resolve(QB::win()); }
    QColor side() const { return resolve(QB::side()); }
    QColor content() const { return resolve(QB::content()); }
    QColor raised() const { return resolve(QB::raised()); }
    QColor field() const { return resolve(QB::field()); }
    QColor line() const { return resolve(QB::line()); }
    QColor line2() const { return resolve(QB::line2()); }
    QColor keycap() const { return resolve(QB::keycap()); }
    QColor well() const { return resolve(QB::well()); }
    QColor text() const { return resolve(QB::text()); }
    QColor text2() const { return resolve(QB::text2()); }
    QColor text3() const { return resolve(QB::text3()); }
    QColor onAccent() const { return resolve(QB::onAccent()); }
    QColor onAccentDim() const { return resolve(QB::onAccentDim()); }
    QColor gray() const { return resolve(QB::gray()); }
    QColor graySoft() const { return resolve(QB::graySoft()); }
    QColor teal() const { return resolve(QB::teal()); }
    QColor tealSoft() const { return resolve(QB::tealSoft()); }
    QColor green() const { return resolve(QB::green()); }
    QColor greenSoft() const { return resolve(QB::greenSoft()); }
    QColor purple() const { return resolve(QB::purple()); }
    QColor purpleSoft() const { return resolve(QB::purpleSoft()); }
    QColor yellow() const { return resolve(QB::yellow()); }
    QColor yellowSoft() const { return resolve(QB::yellowSoft()); }
    QColor red() const { return resolve(QB::red()); }
    QColor redSoft() const { return resolve(QB::redSoft()); }
    QColor blue() const { return resolve(QB::blue()); }
    QColor blueSoft() const { return resolve(QB::blueSoft()); }
    QColor orange() const { return resolve(QB::orange()); }
    QColor orangeSoft() const { return resolve(QB::orangeSoft()); }
    QColor magenta() const { return resolve(QB::magenta()); }
    QColor magentaSoft() const { return resolve(QB::magentaSoft()); }
    QColor accent() const { return resolve(QB::accent()); }
    QColor accentSoft() const { return resolve(QB::accentSoft()); }
    QColor accentLine() const { return resolve(QB::accentLine()); }
    QColor accentText() const { return resolve(QB::accentText()); }
    QColor tlRed() const { return QColor(QB::tlRed); }
    QColor tlYellow() const { return QColor(QB::tlYellow); }
    QColor tlGreen() const { return QColor(QB::tlGreen); }
    QColor knob() const { return resolve(QB::knob); }

    // The desktop prefers dark.
    bool dark() const;
    bool reduceMotion() const;
    // The family in force is playful (a custom theme counts as its base).
    bool playful() const;
    // The redraw key of window roots: the chosen theme and its revision.
    QString themeKey() const;

    QColor resolve(const DynamicColor &color) const { return color.resolve(dark()); }

    // The theme's fonts and colours that take an argument; its change
    // signal fires with `changed` and when the stored tag colours change.
    QBLook *look() { return &m_look; }

    // Fonts of `size` logical pixels; weights are Font.Weight values.
    // uiFont is Fredoka under the playful family and the system font else
    // (QML reads it as QB.look.uiFont).
    QFont uiFont(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont fredoka(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont systemFont(qreal size, int weight = QFont::Normal) const;
    Q_INVOKABLE QFont monoFont(qreal size, int weight = QFont::Normal) const;

    // Content kinds by raw value ("text", "link", "image", "code", "file",
    // "color"); an unknown kind reads as "text". The colours are read in QML
    // as QB.look.kindFg and so on.
    QColor kindFg(const QString &kind) const;
    QColor kindBg(const QString &kind) const;
    QColor kindText(const QString &kind) const;
    Q_INVOKABLE QString kindSymbol(const QString &kind) const;
    Q_INVOKABLE QString kindLabel(const QString &kind) const;

    // Tag and code colours, read in QML through `look` (see QBLook).
    QVariantMap tagColors(const QString &tag) const;
    QVariantMap tagColorPair(const QString &colorName) const;
    QColor tagSwatch(const QString &colorName) const;
    QColor codeColor(const QString &role) const;

    // The contrast ratio (1 … 21) of `label`, its alpha blended, over the opaque `fill`.
    Q_INVOKABLE double contrast(const QColor &label, const QColor &fill) const;
    // Keys as this program writes them (ShortcutKeys): a shortcut's text
    // ("Ctrl+Backspace") and one keycap's label.
    Q_INVOKABLE QString keyText(const QString &shortcut) const;
    Q_INVOKABLE QString keyLabel(const QString &key) const;

    // A colour from hex text (#RGB, #RRGGBB, #AARRGGBB); opaque black else.
    Q_INVOKABLE QColor colorFromHex(const QString &text) const { return ::colorFromHex(text); }

    // Search-hit text: `ranges` are UTF-16 [location, length] pairs or
    // {location, length} objects.
    Q_INVOKABLE QString highlightedText(const QString &text, const QVariantList &ranges, const QColor &color) const;

Q_SIGNALS:
    void changed();
    void reduceMotionChanged();
    void themeKeyChanged();
    void lookChanged();

private:
    QBTokens();
    QBLook m_look{*this, this};
};
