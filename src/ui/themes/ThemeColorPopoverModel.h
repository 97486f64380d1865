#pragma once

#include <QAbstractListModel>
#include <QColor>
#include <QObject>
#include <QtQml/qqmlregistration.h>

#include <functional>

// Hue, saturation and brightness of 0xRRGGBB colours.
namespace ThemeHsb {

struct Hsb {
    double hue = 0, sat = 0, bri = 0;  // each 0 … 1
};
// Brightness the largest channel, saturation (max − min) / max, hue 0 for greys.
Hsb fromRgb(quint32 rgb);
quint32 toRgb(const Hsb &hsb);
// A channel 0 … 1 as a byte: below 0 or NaN 0, above 1 255, halves away from zero.
quint32 byte(double channel);
// Limited to 0 … 1; NaN gives 0.
double clamp01(double v);

} // namespace ThemeHsb

// The colours a popover offers to take over, the current one marked.
class ThemeSuggestionListModel : public QAbstractListModel
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the colour popover.")
public:
    enum Role { ColorRole = Qt::UserRole + 1, HexRole, CurrentRole };

    ThemeSuggestionListModel(const QList<quint32> &colors, QObject *parent = nullptr);
    void setCurrent(quint32 value);
    quint32 at(int row) const { return m_colors.value(row); }

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

private:
    QList<quint32> m_colors;
    quint32 m_current = 0;
};

// Edits one colour of a theme: a saturation/brightness square, a hue slider,
// a hex field, the screen sampler and the theme's own colours. Every change
// is written through at once; nothing is kept when it closes.
class ThemeColorPopoverModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the theme editor.")
    Q_PROPERTY(QString title READ title CONSTANT)
    Q_PROPERTY(QColor color READ color NOTIFY valueChanged)
    Q_PROPERTY(double hue READ hue NOTIFY hsbChanged)
    Q_PROPERTY(double sat READ sat NOTIFY hsbChanged)
    Q_PROPERTY(double bri READ bri NOTIFY hsbChanged)
    // The pure hue (full saturation and brightness) of the square.
    Q_PROPERTY(QColor hueColor READ hueColor NOTIFY hsbChanged)
    Q_PROPERTY(QString hexText READ hexText WRITE setHexText NOTIFY hexTextChanged)
    Q_PROPERTY(bool hexValid READ hexValid NOTIFY hexTextChanged)
    Q_PROPERTY(ThemeSuggestionListModel *suggestions READ suggestions CONSTANT)
public:
    using Read = std::function<quint32()>;
    using Write = std::function<void(quint32)>;

    ThemeColorPopoverModel(const QString &title, Read read, Write write, const QList<quint32> &suggestions,
                           QObject *parent = nullptr);

    QString title() const { return m_title; }
    quint32 value() const { return m_read() & 0xFFFFFF; }
    QColor color() const;
    double hue() const { return m_hsb.hue; }
    double sat() const { return m_hsb.sat; }
    double bri() const { return m_hsb.bri; }
    QColor hueColor() const;
    QString hexText() const { return m_hexText; }
    // Typing: a valid colour (with or without "#") takes effect at once.
    void setHexText(const QString &text);
    bool hexValid() const { return m_hexValid; }
    ThemeSuggestionListModel *suggestions() const { return m_suggestions; }

    // A drag in the square of `width` × `height` at (x, y).
    Q_INVOKABLE void dragSquare(double x, double y, double width, double height);
    // A drag on the hue slider of `width` at x.
    Q_INVOKABLE void dragHue(double x, double width);
    // The arrow keys on the square and the slider: saturation, brightness
    // and hue moved by the given fractions (each kept within 0…1).
    Q_INVOKABLE void nudgeSquare(double bySat, double byBri);
    Q_INVOKABLE void nudgeHue(double by);
    // Return in the hex field.
    Q_INVOKABLE void commitHex();
    Q_INVOKABLE void chooseSuggestion(int row);
    // A colour picked from the screen.
    Q_INVOKABLE void takeSample(const QColor &color);
    // Hue, saturation, brightness and text from the bound value.
    Q_INVOKABLE void syncFromValue();

Q_SIGNALS:
    void valueChanged();
    void hsbChanged();
    void hexTextChanged();

private:
    void setValue(quint32 value);
    void commitHsb();
    void setHsb(const ThemeHsb::Hsb &hsb);
    void setHexState(const QString &text, bool valid);

    QString m_title;
    Read m_read;
    Write m_write;
    ThemeHsb::Hsb m_hsb;
    QString m_hexText;
    bool m_hexValid = true;
    ThemeSuggestionListModel *m_suggestions;
};
