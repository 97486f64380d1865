#include "DetectorKind.h"

#include "platform/base/SymbolName.h"

#include <array>

namespace {

struct KindTexts {
    const char16_t *rawValue;
    const char16_t *title;
    const char16_t *menuTitle;
    const char16_t *summaryName;
    const char16_t *negativeDescription;
    SymbolName symbol;
};

// Indexed by DetectorKind::Value.
constexpr std::array<KindTexts, 11> kTexts{{
    {u"password", u"Password", u"Password", u"Password", u"Doesn't look like a password", u"key.horizontal"},
    {u"apiKey", u"API key or token", u"API key or secret token", u"API key", u"Not an API key", u"key"},
    {u"privateKey", u"Private key", u"Private key (SSH, PEM)", u"Private key", u"Not a private key", u"lock.doc"},
    {u"jwt", u"JSON Web Token", u"JSON Web Token (JWT)", u"JWT", u"Not a JWT", u"checkmark.seal"},
    {u"creditCard", u"Credit card", u"Credit card number", u"Credit card", u"Not a card number", u"creditcard"},
    {u"oneTimeCode", u"One-time code", u"One-time code (2FA)", u"One-time code", u"Not a one-time code", u"number"},
    {u"email", u"Email address", u"Email address", u"Email", u"Not an email address", u"envelope"},
    {u"phone", u"Phone number", u"Phone number", u"Phone number", u"Not a phone number", u"phone"},
    {u"iban", u"IBAN", u"IBAN", u"IBAN", u"Not an IBAN", u"building.columns"},
    {u"trackingURL", u"URL with tracking", u"URL with tracking", u"Tracking URL", u"No tracking parameters", u"link"},
    {u"privateIP", u"Private IP address", u"Private IP address", u"Private IP", u"No private IP address", u"network"},
}};

const KindTexts &texts(DetectorKind kind) { return kTexts[size_t(DetectorKind::Value(kind))]; }

} // namespace

const QList<DetectorKind> &DetectorKind::allCases()
{
    static const QList<DetectorKind> all = [] {
        QList<DetectorKind> list;
        for (size_t i = 0; i < kTexts.size(); ++i)
            list.append(DetectorKind(Value(i)));
        return list;
    }();
    return all;
}

const QList<DetectorKind> &DetectorKind::tileOrder()
{
    static const QList<DetectorKind> order{privateKey, jwt,         apiKey, creditCard, iban,
                                           password,   oneTimeCode, email,  phone,      privateIP};
    return order;
}

std::optional<DetectorKind> DetectorKind::fromRawValue(QStringView raw)
{
    for (size_t i = 0; i < kTexts.size(); ++i)
        if (raw == QStringView(kTexts[i].rawValue))
            return DetectorKind(Value(i));
    return std::nullopt;
}

std::optional<DetectorKind> DetectorKind::fromJson(const QJsonValue &value)
{
    if (!value.isString())
        return std::nullopt;
    return fromRawValue(value.toString());
}

QString DetectorKind::rawValue() const { return QString::fromUtf16(texts(*this).rawValue); }
QString DetectorKind::title() const { return QString::fromUtf16(texts(*this).title); }
QString DetectorKind::menuTitle() const { return QString::fromUtf16(texts(*this).menuTitle); }
QString DetectorKind::summaryName() const { return QString::fromUtf16(texts(*this).summaryName); }
QString DetectorKind::negativeDescription() const { return QString::fromUtf16(texts(*this).negativeDescription); }
QString DetectorKind::symbol() const { return texts(*this).symbol; }
