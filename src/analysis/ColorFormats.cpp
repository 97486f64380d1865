#include "ColorFormats.h"

#include "platform/base/Text.h"

#include <QList>

#include <array>
#include <cmath>
#include <limits>

namespace {

struct NamedColor {
    const char *name;
    int r, g, b;
};

// Order decides ties: the first of two equal entries wins.
constexpr std::array<NamedColor, 99> kColorDatabase{{
    {"Red", 255, 0, 0}, {"Crimson", 220, 20, 60}, {"Firebrick", 178, 34, 34}, {"Dark Red", 139, 0, 0},
    {"Indian Red", 205, 92, 92}, {"Light Coral", 240, 128, 128}, {"Salmon", 250, 128, 114},
    {"Dark Salmon", 233, 150, 122}, {"Light Salmon", 255, 160, 122}, {"Tomato", 255, 99, 71},
    {"Coral", 255, 127, 80}, {"Orange", 255, 165, 0}, {"Dark Orange", 255, 140, 0}, {"Orange Red", 255, 69, 0},
    {"Peach", 255, 218, 185}, {"Yellow", 255, 255, 0}, {"Gold", 255, 215, 0}, {"Light Yellow", 255, 255, 224},
    {"Lemon Chiffon", 255, 250, 205}, {"Khaki", 240, 230, 140}, {"Dark Khaki", 189, 183, 107},
    {"Green", 0, 128, 0}, {"Lime", 0, 255, 0}, {"Dark Green", 0, 100, 0}, {"Forest Green", 34, 139, 34},
    {"Sea Green", 46, 139, 87}, {"Medium Sea Green", 60, 179, 113}, {"Light Sea Green", 32, 178, 170},
    {"Spring Green", 0, 255, 127}, {"Yellow Green", 154, 205, 50}, {"Lime Green", 50, 205, 50},
    {"Lawn Green", 124, 252, 0}, {"Chartreuse", 127, 255, 0}, {"Olive", 128, 128, 0}, {"Olive Drab", 107, 142, 35},
    {"Dark Olive Green", 85, 107, 47}, {"Teal", 0, 128, 128}, {"Dark Cyan", 0, 139, 139},
    {"Aquamarine", 127, 255, 212}, {"Mint", 189, 252, 201}, {"Cyan", 0, 255, 255}, {"Aqua", 0, 255, 255},
    {"Light Cyan", 224, 255, 255}, {"Turquoise", 64, 224, 208}, {"Medium Turquoise", 72, 209, 204},
    {"Dark Turquoise", 0, 206, 209}, {"Blue", 0, 0, 255}, {"Navy", 0, 0, 128}, {"Dark Blue", 0, 0, 139},
    {"Medium Blue", 0, 0, 205}, {"Royal Blue", 65, 105, 225}, {"Steel Blue", 70, 130, 180},
    {"Dodger Blue", 30, 144, 255}, {"Deep Sky Blue", 0, 191, 255}, {"Sky Blue", 135, 206, 235},
    {"Light Sky Blue", 135, 206, 250}, {"Light Blue", 173, 216, 230}, {"Powder Blue", 176, 224, 230},
    {"Cornflower Blue", 100, 149, 237}, {"Cadet Blue", 95, 158, 160}, {"Purple", 128, 0, 128},
    {"Indigo", 75, 0, 130}, {"Dark Violet", 148, 0, 211}, {"Dark Magenta", 139, 0, 139},
    {"Blue Violet", 138, 43, 226}, {"Medium Purple", 147, 112, 219}, {"Medium Orchid", 186, 85, 211},
    {"Orchid", 218, 112, 214}, {"Violet", 238, 130, 238}, {"Plum", 221, 160, 221}, {"Thistle", 216, 191, 216},
    {"Lavender", 230, 230, 250}, {"Pink", 255, 192, 203}, {"Light Pink", 255, 182, 193},
    {"Hot Pink", 255, 105, 180}, {"Deep Pink", 255, 20, 147}, {"Magenta", 255, 0, 255}, {"Fuchsia", 255, 0, 255},
    {"Pale Violet Red", 219, 112, 147}, {"Brown", 165, 42, 42}, {"Saddle Brown", 139, 69, 19},
    {"Sienna", 160, 82, 45}, {"Chocolate", 210, 105, 30}, {"Peru", 205, 133, 63}, {"Sandy Brown", 244, 164, 96},
    {"Tan", 210, 180, 140}, {"Wheat", 245, 222, 179}, {"Burlywood", 222, 184, 135},
    {"Rosy Brown", 188, 143, 143}, {"Black", 0, 0, 0}, {"White", 255, 255, 255}, {"Gray", 128, 128, 128},
    {"Silver", 192, 192, 192}, {"Dark Gray", 169, 169, 169}, {"Dim Gray", 105, 105, 105},
    {"Light Gray", 211, 211, 211}, {"Gainsboro", 220, 220, 220}, {"White Smoke", 245, 245, 245},
    {"Snow", 255, 250, 250},
}};

QString findNearestColorName(int r, int g, int b)
{
    QString best = QStringLiteral("Unknown");
    double bestDistance = std::numeric_limits<double>::infinity();
    for (const NamedColor &c : kColorDatabase) {
        const double dr = r - c.r, dg = g - c.g, db = b - c.b;
        const double distance = std::sqrt(dr * dr + dg * dg + db * db);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = QString::fromLatin1(c.name);
        }
    }
    return best;
}

// An unsigned hexadecimal number as a text scanner reads it: leading white
// space skipped, an optional "0x", digits up to the first other character;
// 0 when nothing reads.
quint64 scanHex(QStringView s)
{
    qsizetype i = 0;
    while (i < s.size() && Text::isWhitespaceOrNewline(s[i].unicode()))
        ++i;
    if (i + 2 < s.size() && s.mid(i, 2).compare(u"0x", Qt::CaseInsensitive) == 0 && Text::hexDigitValue(s[i + 2].unicode()) >= 0)
        i += 2;
    quint64 v = 0;
    for (; i < s.size(); ++i) {
        const int d = Text::hexDigitValue(s[i].unicode());
        if (d < 0)
            break;
        if (v > (std::numeric_limits<quint64>::max() >> 4))
            return std::numeric_limits<quint64>::max();
        v = (v << 4) | quint64(d);
    }
    return v;
}

} // namespace

ColorFormats::ColorFormats(const QString &text)
{
    // A colour clip keeps the byte-order mark it was copied with; the code is
    // read past it.
    const QString hexString = Text::withoutByteOrderMark(text).toString();
    hex = hexString.startsWith(u'#') ? hexString : u'#' + hexString;
    const QString digits = hexString.startsWith(u'#') ? hexString.mid(1) : hexString;
    const quint64 v = scanHex(digits);

    quint64 red = 0, green = 0, blue = 0;
    switch (Text::characterCount(digits)) {
    case 8:
    case 6:
        red = (v >> 16) & 0xFF;
        green = (v >> 8) & 0xFF;
        blue = v & 0xFF;
        break;
    case 3:
        red = ((v >> 8) & 0xF) * 17;
        green = ((v >> 4) & 0xF) * 17;
        blue = (v & 0xF) * 17;
        break;
    default:
        break;
    }

    const double r = double(red) / 255.0, g = double(green) / 255.0, b = double(blue) / 255.0;
    const int R = int(r * 255), G = int(g * 255), B = int(b * 255);
    rgb = QStringLiteral("%1, %2, %3").arg(R).arg(G).arg(B);

    const double maxC = std::max({r, g, b}), minC = std::min({r, g, b});
    const double d = maxC - minC;
    const double l = (maxC + minC) * 0.5;
    double h = 0, s = 0;
    if (d != 0) {
        if (maxC == r)
            h = (g < b ? 6.0 : 0.0) + (g - b) / d;
        else if (maxC == g)
            h = (b - r) / d + 2;
        else
            h = (r - g) / d + 4;
        h = h / 6 * 360;
        s = d / (l > 0.5 ? 2 - maxC - minC : maxC + minC) * 100;
    }
    hsl = QStringLiteral("%1\u00B0, %2%, %3%").arg(int(h)).arg(int(s)).arg(int(l * 100));
    name = findNearestColorName(R, G, B);
}
