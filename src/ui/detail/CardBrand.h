#pragma once

#include <QString>
#include <QStringList>

// The brand of a payment-card number, from its leading digits.
enum class CardBrand { visa, mastercard, amex, discover, other };

namespace CardBrands {

// The numeric characters of a text, in order (spaces, dashes and letters
// dropped; numerals of other scripts kept).
QString digits(QStringView number);
// The brand of a number; only its numeric characters count.
CardBrand brand(QStringView number);
// "Visa", "Mastercard", "American Express", "Discover", "Card".
QString displayName(CardBrand brand);
// "visa", "mastercard", "amex", "discover", "other".
QString rawValue(CardBrand brand);
// The digit groups of the brand: 4, 6 and 5 for amex (later digits in no
// group), fours for the others.
QStringList groups(CardBrand brand, const QString &digits);
// The number as the card shows it: groups two spaces apart; masked, every
// group but the last in dots and the last as the number's last digits.
QString displayNumber(QStringView number, bool revealed);
// "Visa ending in 4242".
QString accessibleName(QStringView number);

} // namespace CardBrands
