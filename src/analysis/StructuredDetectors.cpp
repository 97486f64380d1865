// Detectors for structured personal data, and the removal of tracking
// parameters from links.
#include "ContentDetector.h"
#include "DetectorSupport.h"

#include "platform/base/Regex.h"
#include "platform/base/Text.h"

#include <QUrl>

using namespace DetectorSupport;

namespace {

const std::shared_ptr<const Regex> &otpRegex()
{
    static const auto r = Regex::cached(QStringLiteral("^(\\d{4,8}|\\d{3}[ -]\\d{3})$"));
    return r;
}

const std::shared_ptr<const Regex> &phoneRegex()
{
    static const auto r = Regex::cached(QStringLiteral("^\\+?[0-9][0-9 ().\\-]{5,22}[0-9]$"));
    return r;
}

const std::shared_ptr<const Regex> &privateIPRegex()
{
    static const auto r = Regex::cached(QStringLiteral(
        "(?<![0-9.])(10\\.\\d{1,3}\\.\\d{1,3}\\.\\d{1,3}|192\\.168\\.\\d{1,3}\\.\\d{1,3}"
        "|172\\.(1[6-9]|2\\d|3[01])\\.\\d{1,3}\\.\\d{1,3})(?![0-9.]*\\d)"));
    return r;
}

const std::shared_ptr<const Regex> &urlRegex()
{
    static const auto r = Regex::cached(QStringLiteral("https?://[^\\s<>\"']+"), Regex::CaseInsensitive);
    return r;
}

const std::shared_ptr<const Regex> &isoDateRegex()
{
    static const auto r = Regex::cached(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    return r;
}

const std::shared_ptr<const Regex> &numericDateRegex()
{
    static const auto r = Regex::cached(QStringLiteral("^\\d{1,2}[./-]\\d{1,2}[./-]\\d{2,4}$"));
    return r;
}

const std::shared_ptr<const Regex> &ibanShapeRegex()
{
    static const auto r = Regex::cached(QStringLiteral("^[A-Z]{2}[0-9]{2}[A-Z0-9]+$"));
    return r;
}

qsizetype numberCount(QStringView t)
{
    return numberCharacters(t, boundaries(t)).size();
}

// Four dot-separated decimal numbers of one to three digits, each at most 255.
bool isIPv4Address(QStringView t)
{
    const QList<QStringView> parts = t.split(u'.');
    if (parts.size() != 4)
        return false;
    for (QStringView part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        int value = 0;
        for (QChar c : part) {
            if (c < u'0' || c > u'9')
                return false;
            value = value * 10 + (c.unicode() - u'0');
        }
        if (value > 255)
            return false;
    }
    return true;
}

// Links in running text. Punctuation that ends the sentence around a link (a
// full stop, a comma, an unmatched closing bracket) is not part of it.
QList<Utf16Range> linksIn(QStringView text, bool *unfinished)
{
    QList<Utf16Range> out;
    for (const Regex::Match &m : allMatches(urlRegex(), text, unfinished)) {
        const Utf16Range r = m.range();
        out.append({r.location, withoutTrailingPunctuation(text.mid(r.location, r.length), u".,;:!?").size()});
    }
    return out;
}

// The query of a URL as written: the text between the first "?" and the
// fragment; nothing when the URL has no query.
struct QueryPart {
    qsizetype start = 0; // first character after "?"
    qsizetype end = 0;   // the "#" or the end of the text
};

std::optional<QueryPart> queryOf(QStringView url)
{
    qsizetype hash = url.indexOf(u'#');
    if (hash < 0)
        hash = url.size();
    const qsizetype question = url.left(hash).indexOf(u'?');
    if (question < 0)
        return std::nullopt;
    return QueryPart{question + 1, hash};
}

bool parsesAsURL(const QString &text) { return QUrl(text, QUrl::TolerantMode).isValid(); }

// The percent-decoded name of one query item as written ("name=value").
QString itemName(QStringView item)
{
    const qsizetype eq = item.indexOf(u'=');
    const QStringView raw = eq < 0 ? item : item.left(eq);
    return QUrl::fromPercentEncoding(raw.toUtf8());
}

// The query items of a URL as written; nothing when it does not parse or has
// no query items.
std::optional<QList<QStringView>> queryItems(const QString &url, QueryPart *part = nullptr)
{
    const auto q = queryOf(url);
    if (!q || q->end == q->start || !parsesAsURL(url))
        return std::nullopt;
    if (part)
        *part = *q;
    return QStringView(url).mid(q->start, q->end - q->start).split(u'&');
}

} // namespace

void StructuredDetectors::compilePatterns()
{
    for (const auto *r : {&otpRegex(), &phoneRegex(), &privateIPRegex(), &urlRegex(), &isoDateRegex(),
                          &numericDateRegex(), &ibanShapeRegex(), &emailRegex()})
        Q_UNUSED(r);
}

const std::shared_ptr<const Regex> &StructuredDetectors::emailRegex()
{
    static const auto r =
        Regex::cached(QStringLiteral("^[A-Z0-9._%+-]+@[A-Z0-9.-]+\\.[A-Z]{2,}$"), Regex::CaseInsensitive);
    return r;
}

std::optional<QString> StructuredDetectors::creditCard(QStringView text)
{
    const QString t = Text::trimmed(text);
    // Only numbers, spaces and hyphens; checked first so long prose fails fast.
    for (QChar c : t) {
        const char16_t u = c.unicode();
        if (u == u' ' || u == u'-' || (u >= u'0' && u <= u'9'))
            continue;
        if (u < 0x80)
            return std::nullopt;
    }
    const auto bounds = boundariesAtMost(t, 23);
    if (!bounds)
        return std::nullopt;
    bool allowed = true;
    forEachCharacter(t, *bounds, [&](QStringView c) {
        if (!(isNumber(c) || c == u" " || c == u"-"))
            allowed = false;
    });
    if (!allowed)
        return std::nullopt;
    const QStringList d = numberCharacters(t, *bounds);
    if (d.size() < 13 || d.size() > 19)
        return std::nullopt;
    const QString digits = d.join(QString());
    if (!ContentDetector::luhn(digits))
        return std::nullopt;
    if (d.first().size() != 1 || d.first()[0] < u'2' || d.first()[0] > u'6')
        return std::nullopt;
    return cardBrand(digits) + QStringLiteral(" card number");
}

QString StructuredDetectors::cardBrand(QStringView digits)
{
    if (digits.startsWith(u'4'))
        return QStringLiteral("Visa");
    if (digits.startsWith(u"34") || digits.startsWith(u"37"))
        return QStringLiteral("Amex");
    if (const auto two = parseInteger(digits.left(2)); digits.size() >= 2 && two && *two >= 51 && *two <= 55)
        return QStringLiteral("Mastercard");
    if (const auto four = parseInteger(digits.left(4)); digits.size() >= 4 && four && *four >= 2221 && *four <= 2720)
        return QStringLiteral("Mastercard");
    if (digits.startsWith(u'6'))
        return QStringLiteral("Discover");
    return QStringLiteral("Valid");
}

bool ContentDetector::luhn(QStringView digits)
{
    const QList<qsizetype> bounds = boundaries(digits);
    int sum = 0;
    int position = 0;
    for (qsizetype i = bounds.size() - 2; i >= 0; --i, ++position) {
        const auto value = wholeNumberValue(digits.mid(bounds[i], bounds[i + 1] - bounds[i]));
        if (!value)
            return false;
        int v = *value;
        if (position % 2 == 1) {
            v *= 2;
            if (v > 9)
                v -= 9;
        }
        sum = (sum + v) % 10;
    }
    return sum % 10 == 0;
}

std::optional<QString> StructuredDetectors::oneTimeCode(QStringView text)
{
    const QString t = Text::trimmed(text);
    if (!search(otpRegex(), t))
        return std::nullopt;
    if (characterCountUpTo(t, 4) == 4) {
        if (const auto year = parseInteger(t); year && *year >= 1900 && *year <= 2099)
            return std::nullopt;
    }
    return QString::number(numberCount(t)) + QStringLiteral("-digit code");
}

std::optional<QString> StructuredDetectors::email(QStringView text)
{
    const QString t = Text::trimmed(text);
    if (!search(emailRegex(), t) || characterCountUpTo(t, 254) > 254)
        return std::nullopt;
    return QStringLiteral("Email address");
}

std::optional<QString> StructuredDetectors::phone(QStringView text)
{
    QString t = Text::trimmed(text);
    if (t.startsWith(u"tel:", Qt::CaseInsensitive))
        t.remove(0, 4);
    // An IPv4 address has the shape of a dotted number but is never one.
    if (isIPv4Address(t))
        return std::nullopt;
    if (t.startsWith(u'('))
        t.prepend(u'0');
    if (!search(phoneRegex(), t))
        return std::nullopt;
    const qsizetype n = numberCount(t);
    if (n < 7 || n > 15)
        return std::nullopt;
    const bool hasSeparator = t.contains(u' ') || t.contains(u'(') || t.contains(u')') || t.contains(u'.')
                              || t.contains(u'-');
    if (!hasSeparator && !t.startsWith(u'+') && n <= 8)
        return std::nullopt;
    if (creditCard(text) || oneTimeCode(text))
        return std::nullopt;
    if (search(isoDateRegex(), t) || search(numericDateRegex(), t))
        return std::nullopt;
    return QStringLiteral("Phone number");
}

std::optional<QString> StructuredDetectors::iban(QStringView text)
{
    QString t = Text::trimmed(text);
    t.remove(u' ');
    // Upper-casing never shortens a text that can pass, so long texts fail here.
    if (t.size() > 2 * 34)
        return std::nullopt;
    t = t.toUpper();
    const qsizetype count = characterCountUpTo(t, 34);
    if (count < 15 || count > 34 || !search(ibanShapeRegex(), t))
        return std::nullopt;
    if (!ContentDetector::ibanChecksumValid(t))
        return std::nullopt;
    return QStringLiteral("IBAN \u00B7 ") + t.left(2);
}

bool ContentDetector::ibanChecksumValid(QStringView iban)
{
    const QString rearranged = iban.mid(4).toString() + iban.left(4).toString();
    if (rearranged.isEmpty())
        return false;
    int r = 0;
    auto fold = [&r](int value) {
        const QString digits = QString::number(value);
        for (QChar d : digits)
            r = (r * 10 + (d.unicode() - u'0')) % 97;
    };
    for (QChar c : rearranged) {
        const char16_t u = c.unicode();
        if (c.isDigit())
            fold(c.digitValue());
        else if ((u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z'))
            fold(u - 55);
        else
            return false;
    }
    return r == 1;
}

std::optional<QString> StructuredDetectors::trackingURL(QStringView text, bool *unfinished)
{
    for (const Utf16Range &r : linksIn(text, unfinished)) {
        const QString link = text.mid(r.location, r.length).toString();
        const auto items = queryItems(link);
        if (!items)
            continue;
        QStringList names;
        for (QStringView item : *items) {
            const QString name = itemName(item);
            if (ContentDetector::isTrackingParameter(name))
                names.append(name);
        }
        if (!names.isEmpty())
            return QStringLiteral("Tracking: ") + names.mid(0, 3).join(QStringLiteral(", "));
    }
    return std::nullopt;
}

std::optional<QString> StructuredDetectors::privateIP(QStringView text, bool *unfinished)
{
    for (const Regex::Match &m : allMatches(privateIPRegex(), text, unfinished)) {
        const QString address = m.captured(text, 1);
        int numbers = 0;
        bool inRange = true;
        for (QStringView piece : QStringView(address).split(u'.', Qt::SkipEmptyParts)) {
            const auto v = parseInteger(piece);
            if (!v)
                continue;
            ++numbers;
            if (*v > 255)
                inRange = false;
        }
        if (numbers == 4 && inRange)
            return QStringLiteral("Private IP ") + address;
    }
    return std::nullopt;
}

const QSet<QString> &ContentDetector::trackingParameterNames()
{
    static const QSet<QString> names = [] {
        QSet<QString> set;
        for (const char *name : {"fbclid", "gclid", "dclid", "gbraid", "wbraid", "msclkid", "yclid", "twclid",
                                 "ttclid", "igshid", "mc_cid", "mc_eid", "_hsenc", "_hsmi", "mkt_tok", "li_fat_id",
                                 "oly_anon_id", "oly_enc_id", "vero_id", "vero_conv", "s_cid", "spm", "scid", "_ga",
                                 "_gl", "ref_src"})
            set.insert(QString::fromLatin1(name));
        return set;
    }();
    return names;
}

bool ContentDetector::isTrackingParameter(QStringView name)
{
    const QString lower = name.toString().toLower();
    return lower.startsWith(u"utm_") || trackingParameterNames().contains(lower);
}

QString ContentDetector::cleanURL(const QString &url)
{
    QueryPart part;
    const auto items = queryItems(url, &part);
    if (!items)
        return url;
    QStringList kept;
    bool dropped = false;
    for (QStringView item : *items) {
        if (isTrackingParameter(itemName(item)))
            dropped = true;
        else
            kept.append(item.toString());
    }
    if (!dropped)
        return url;
    // The remaining items keep the form they were written in.
    QString out = url.left(part.start - 1);
    if (!kept.isEmpty())
        out += u'?' + kept.join(u'&');
    out += QStringView(url).mid(part.end);
    return parsesAsURL(out) ? out : url;
}

QString ContentDetector::stripTrackingParameters(const QString &text)
{
    // A search that cannot finish gives no links, so the text stays as it is
    // rather than half cleaned.
    const QList<Utf16Range> links = linksIn(text, nullptr);
    if (links.isEmpty())
        return text;
    QString out = text;
    for (auto it = links.crbegin(); it != links.crend(); ++it) {
        const QString link = text.mid(it->location, it->length);
        const QString cleaned = cleanURL(link);
        if (cleaned != link)
            out.replace(it->location, it->length, cleaned);
    }
    return out;
}
