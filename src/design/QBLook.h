#pragma once

#include <QColor>
#include <QFont>
#include <QObject>
#include <QVariantMap>
#include <QtQml/qqmlregistration.h>

class QBTokens;

// The values of QB that depend on the theme in force, the appearance or the
// stored tag colours, as functions of an argument (a size, a kind, a tag).
// Reached through the property QB.look, whose change signal fires whenever
// any of them may give another answer, so a binding such as
// `color: QB.look.kindBg(kind)` is evaluated again then.
class QBLook : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Read as QB.look.")
public:
    explicit QBLook(const QBTokens &tokens, QObject *parent = nullptr);

    // A font of `size` logical pixels; weights are Font.Weight values. The
    // playful family's rounded face, else the system font.
    Q_INVOKABLE QFont uiFont(qreal size, int weight = QFont::Normal) const;

    // Content kinds by raw value ("text", "link", "image", "code", "file",
    // "color"); an unknown kind reads as "text".
    Q_INVOKABLE QColor kindFg(const QString &kind) const;
    Q_INVOKABLE QColor kindBg(const QString &kind) const;
    Q_INVOKABLE QColor kindText(const QString &kind) const;

    // {fg, bg} of a tag, by its stored colour.
    Q_INVOKABLE QVariantMap tagColors(const QString &tag) const;
    // {fg, bg} of a tag colour by its name ("red", "teal", …; blue for
    // others), and the plain colour of that name, as a colour swatch shows it.
    Q_INVOKABLE QVariantMap tagColorPair(const QString &colorName) const;
    Q_INVOKABLE QColor tagSwatch(const QString &colorName) const;

    // The code viewer's colour of a highlighting role ("keyword", "type",
    // "function", "string", "number", "comment", "meta", "addition"): it
    // follows the appearance, never the theme. Plain text colour for others.
    Q_INVOKABLE QColor codeColor(const QString &role) const;

private:
    const QBTokens &m_tokens;
};
