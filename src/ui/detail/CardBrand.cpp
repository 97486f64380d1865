#include "CardBrand.h"

#include <QChar>

#include <algorithm>
#include <optional>

namespace {

// The first n digits as a decimal number (all of them when fewer); nothing
// when they are not ASCII digits. No digits read as 0.
std::optional<int> leadingValue(const QString &digits, int n)
{
    const QString head = digits.left(n);
    int value = 0;
    for (const QChar c : head) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

bool within(std::optional<int> value, int low, int high) { return value && *value >= low && *value <= high; }

} // namespace

QString CardBrands::digits(QStringView number)
{
    QString result;
    for (const char32_t c : number.toUcs4()) {
        if (QChar::isNumber(c))
            result.append(QString::fromUcs4(&c, 1));
    }
    return result;
}

CardBrand CardBrands::brand(QStringView number)
{
    const QString d = digits(number);
    // Numerals of other scripts read as 0 for the two-digit tests.
    const int two = leadingValue(d, 2).value_or(0);
    if (d.startsWith(u'4'))
        return CardBrand::visa;
    if ((two >= 51 && two <= 55) || within(leadingValue(d, 4), 2221, 2720))
        return CardBrand::mastercard;
    if (two == 34 || two == 37)
        return CardBrand::amex;
    if (d.startsWith(QLatin1String("6011")) || d.startsWith(QLatin1String("65")) || within(leadingValue(d, 3), 644, 649))
        return CardBrand::discover;
    return CardBrand::other;
}

QString CardBrands::displayName(CardBrand brand)
{
    switch (brand) {
    case CardBrand::visa: return QStringLiteral("Visa");
    case CardBrand::mastercard: return QStringLiteral("Mastercard");
    case CardBrand::amex: return QStringLiteral("American Express");
    case CardBrand::discover: return QStringLiteral("Discover");
    case CardBrand::other: break;
    }
    return QStringLiteral("Card");
}

QString CardBrands::rawValue(CardBrand brand)
{
    switch (brand) {
    case CardBrand::visa: return QStringLiteral("visa");
    case CardBrand::mastercard: return QStringLiteral("mastercard");
    case CardBrand::amex: return QStringLiteral("amex");
    case CardBrand::discover: return QStringLiteral("discover");
    case CardBrand::other: break;
    }
    return QStringLiteral("other");
}

QStringList CardBrands::groups(CardBrand brand, const QString &digits)
{
    QList<int> sizes;
    if (brand == CardBrand::amex)
        sizes = {4, 6, 5};
    else
        sizes = QList<int>((digits.size() + 3) / 4, 4);
    QStringList result;
    qsizetype at = 0;
    for (const int size : sizes) {
        const QString group = digits.mid(at, size);
        if (group.isEmpty())
            break;
        result.append(group);
        at += group.size();
    }
    return result;
}

QString CardBrands::displayNumber(QStringView number, bool revealed)
{
    const QString d = digits(number);
    QStringList parts = groups(brand(number), d);
    if (!revealed && !parts.isEmpty()) {
        for (qsizetype i = 0; i + 1 < parts.size(); ++i)
            parts[i] = QString(parts[i].size(), QChar(0x2022));
        const qsizetype k = std::min<qsizetype>(4, parts.last().size());
        parts.last() = d.right(k);
    }
    return parts.join(QStringLiteral("  "));
}

QString CardBrands::accessibleName(QStringView number)
{
    return displayName(brand(number)) + QStringLiteral(" ending in ") + digits(number).right(4);
}
