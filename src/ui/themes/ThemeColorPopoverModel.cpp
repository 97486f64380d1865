#include "ThemeColorPopoverModel.h"

#include "design/ThemeModel.h"

#include <algorithm>
#include <cmath>

namespace {

QString hexOf(quint32 value) { return QString::asprintf("#%06X", value & 0xFFFFFF); }

QColor opaque(quint32 value) { return QColor::fromRgb(value & 0xFFFFFF); }

std::optional<quint32> parseTyped(const QString &text)
{
    return CustomTheme::parseHex(text.startsWith(u'#') ? text : u'#' + text);
}

} // namespace

double ThemeHsb::clamp01(double v)
{
    if (!(v > 0))
        return 0;
    return std::min(v, 1.0);
}

quint32 ThemeHsb::byte(double channel)
{
    if (!(channel >= 0))
        return 0;
    return quint32(std::round(std::min(channel, 1.0) * 255.0));
}

ThemeHsb::Hsb ThemeHsb::fromRgb(quint32 rgb)
{
    const double r = ((rgb >> 16) & 0xFF) / 255.0, g = ((rgb >> 8) & 0xFF) / 255.0, b = (rgb & 0xFF) / 255.0;
    const double max = std::max({r, g, b}), min = std::min({r, g, b});
    const double delta = max - min;
    Hsb out;
    out.bri = max;
    out.sat = max > 0 ? delta / max : 0;
    if (delta > 0) {
        double h;
        if (max == r)
            h = (g - b) / delta;
        else if (max == g)
            h = 2 + (b - r) / delta;
        else
            h = 4 + (r - g) / delta;
        h /= 6;
        if (h < 0)
            h += 1;
        out.hue = h;
    }
    return out;
}

quint32 ThemeHsb::toRgb(const Hsb &hsb)
{
    const double h = clamp01(hsb.hue) * 6, s = clamp01(hsb.sat), v = clamp01(hsb.bri);
    const int sector = std::min(int(std::floor(h)), 5);
    const double f = h - sector;
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r, g, b;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return byte(r) << 16 | byte(g) << 8 | byte(b);
}

ThemeSuggestionListModel::ThemeSuggestionListModel(const QList<quint32> &colors, QObject *parent)
    : QAbstractListModel(parent), m_colors(colors)
{
}

void ThemeSuggestionListModel::setCurrent(quint32 value)
{
    if (value == m_current)
        return;
    m_current = value;
    if (!m_colors.isEmpty())
        Q_EMIT dataChanged(index(0), index(int(m_colors.size()) - 1), {CurrentRole});
}

int ThemeSuggestionListModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_colors.size());
}

QVariant ThemeSuggestionListModel::data(const QModelIndex &index, int role) const
{
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid))
        return {};
    const quint32 c = m_colors[index.row()];
    switch (role) {
    case ColorRole:
        return opaque(c);
    case Qt::DisplayRole:
    case HexRole:
        return hexOf(c);
    case CurrentRole:
        return (c & 0xFFFFFF) == (m_current & 0xFFFFFF);
    default:
        return {};
    }
}

QHash<int, QByteArray> ThemeSuggestionListModel::roleNames() const
{
    return {{ColorRole, "swatch"}, {HexRole, "hex"}, {CurrentRole, "current"}};
}

ThemeColorPopoverModel::ThemeColorPopoverModel(const QString &title, Read read, Write write,
                                               const QList<quint32> &suggestions, QObject *parent)
    : QObject(parent),
      m_title(title),
      m_read(std::move(read)),
      m_write(std::move(write)),
      m_suggestions(new ThemeSuggestionListModel(suggestions, this))
{
    syncFromValue();
}

QColor ThemeColorPopoverModel::color() const { return opaque(value()); }

QColor ThemeColorPopoverModel::hueColor() const { return opaque(ThemeHsb::toRgb({m_hsb.hue, 1, 1})); }

void ThemeColorPopoverModel::setValue(quint32 value)
{
    value &= 0xFFFFFF;
    if (value != this->value())
        m_write(value);
    m_suggestions->setCurrent(value);
    Q_EMIT valueChanged();
}

void ThemeColorPopoverModel::setHsb(const ThemeHsb::Hsb &hsb)
{
    m_hsb = hsb;
    Q_EMIT hsbChanged();
}

void ThemeColorPopoverModel::setHexState(const QString &text, bool valid)
{
    if (text == m_hexText && valid == m_hexValid)
        return;
    m_hexText = text;
    m_hexValid = valid;
    Q_EMIT hexTextChanged();
}

void ThemeColorPopoverModel::syncFromValue()
{
    setHsb(ThemeHsb::fromRgb(value()));
    setHexState(hexOf(value()), true);
    m_suggestions->setCurrent(value());
}

void ThemeColorPopoverModel::commitHsb()
{
    setValue(ThemeHsb::toRgb(m_hsb));
    setHexState(hexOf(value()), true);
}

void ThemeColorPopoverModel::dragSquare(double x, double y, double width, double height)
{
    setHsb({m_hsb.hue, ThemeHsb::clamp01(x / width), ThemeHsb::clamp01(1 - y / height)});
    commitHsb();
}

void ThemeColorPopoverModel::dragHue(double x, double width)
{
    setHsb({ThemeHsb::clamp01(x / width), m_hsb.sat, m_hsb.bri});
    commitHsb();
}

void ThemeColorPopoverModel::nudgeSquare(double bySat, double byBri)
{
    setHsb({m_hsb.hue, ThemeHsb::clamp01(m_hsb.sat + bySat), ThemeHsb::clamp01(m_hsb.bri + byBri)});
    commitHsb();
}

void ThemeColorPopoverModel::nudgeHue(double by)
{
    setHsb({ThemeHsb::clamp01(m_hsb.hue + by), m_hsb.sat, m_hsb.bri});
    commitHsb();
}

void ThemeColorPopoverModel::setHexText(const QString &text)
{
    const bool valid = parseTyped(text).has_value();
    setHexState(text, valid);
    if (valid)
        commitHex();
}

void ThemeColorPopoverModel::commitHex()
{
    const std::optional<quint32> parsed = parseTyped(m_hexText);
    if (!parsed) {
        setHexState(m_hexText, false);
        return;
    }
    setHexState(m_hexText, true);
    if (*parsed == value())
        return;
    setValue(*parsed);
    setHsb(ThemeHsb::fromRgb(*parsed));
}

void ThemeColorPopoverModel::chooseSuggestion(int row)
{
    if (row < 0 || row >= m_suggestions->rowCount())
        return;
    setValue(m_suggestions->at(row));
    syncFromValue();
}

void ThemeColorPopoverModel::takeSample(const QColor &color)
{
    const QColor srgb = color.toRgb();
    if (!srgb.isValid())
        return;
    setValue(ThemeHsb::byte(srgb.redF()) << 16 | ThemeHsb::byte(srgb.greenF()) << 8 | ThemeHsb::byte(srgb.blueF()));
    syncFromValue();
}
