#include "DynamicColor.h"

#include "platform/base/Text.h"

QColor DynamicColor::resolve(bool isDark) const
{
    const quint32 rgb = value(isDark);
    return QColor::fromRgb((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, qRound(alpha(isDark) * 255));
}


QColor colorFromHex(const QString &text)
{
    // Trim every non-alphanumeric code point from both ends.
    const QList<uint> ucs = text.toUcs4();
    qsizetype begin = 0, end = ucs.size();
    while (begin < end && !QChar::isLetterOrNumber(ucs[begin]))
        ++begin;
    while (end > begin && !QChar::isLetterOrNumber(ucs[end - 1]))
        --end;
    const QList<uint> trimmed = ucs.mid(begin, end - begin);

    // Hexadecimal number from the start, an optional 0x first; stops at the
    // first non-digit, saturates on overflow.
    qsizetype i = 0;
    if (trimmed.size() > 2 && trimmed[0] == '0' && (trimmed[1] == 'x' || trimmed[1] == 'X')
        && Text::hexDigitValue(trimmed[2]) >= 0)
        i = 2;
    quint64 v = 0;
    for (; i < trimmed.size(); ++i) {
        const int d = Text::hexDigitValue(trimmed[i]);
        if (d < 0)
            break;
        v = (v > (~quint64(0) >> 4)) ? ~quint64(0) : (v << 4) | quint64(d);
    }

    int r = 0, g = 0, b = 0, a = 255;
    const QString trimmedText = QString::fromUcs4(reinterpret_cast<const char32_t *>(trimmed.constData()),
                                                  trimmed.size());
    switch (Text::characterCount(trimmedText)) {
    case 3:
        r = int((v >> 8) & 0xF) * 17;
        g = int((v >> 4) & 0xF) * 17;
        b = int(v & 0xF) * 17;
        break;
    case 6:
        r = int((v >> 16) & 0xFF);
        g = int((v >> 8) & 0xFF);
        b = int(v & 0xFF);
        break;
    case 8:
        a = int((v >> 24) & 0xFF);
        r = int((v >> 16) & 0xFF);
        g = int((v >> 8) & 0xFF);
        b = int(v & 0xFF);
        break;
    default:
        break;
    }
    return QColor(r, g, b, a);
}
