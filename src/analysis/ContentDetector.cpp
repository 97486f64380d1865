// The detector catalogue, the secret detectors, the automatic-masking patterns
// and the masked rendering.
#include "ContentDetector.h"
#include "DetectorSupport.h"

#include "platform/base/Regex.h"
#include "platform/base/Text.h"
#include "platform/base/Workers.h"

#include <QHash>

#include <atomic>

#include <unicode/uchar.h>

#include <cmath>

using namespace DetectorSupport;

namespace {

std::shared_ptr<const Regex> pattern(const char *p) { return Regex::cached(QString::fromLatin1(p)); }

const std::shared_ptr<const Regex> &passwordAssignment()
{
    static const auto r = pattern("(?i)\\b(password|passwd|pwd|pass)\\s*[:=]\\s*\\S+");
    return r;
}

const std::shared_ptr<const Regex> &uuidRegex()
{
    static const auto r =
        pattern("^[0-9a-fA-F]{8}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{4}-[0-9a-fA-F]{12}$");
    return r;
}

const std::shared_ptr<const Regex> &hexColorRegex()
{
    static const auto r = pattern("^#?([A-Fa-f0-9]{3}|[A-Fa-f0-9]{6}|[A-Fa-f0-9]{8})$");
    return r;
}

// The opening line of a PEM-armoured private key; group 2 is the algorithm word.
const std::shared_ptr<const Regex> &privateKeyRegex()
{
    static const auto r =
        pattern("-----BEGIN ((RSA|EC|DSA|OPENSSH|ENCRYPTED|PGP) )?PRIVATE KEY( BLOCK)?-----");
    return r;
}

const std::shared_ptr<const Regex> &jwtRegex()
{
    static const auto r = pattern("\\beyJ[A-Za-z0-9_-]{10,}\\.eyJ[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]*");
    return r;
}

const std::shared_ptr<const Regex> &jwtLooseRegex()
{
    static const auto r = pattern("\\beyJ[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]{10,}");
    return r;
}

// Rows whose pattern does not compile are left out.
QList<LabelledPattern> makeTable(std::initializer_list<std::pair<const char *, const char *>> rows)
{
    QList<LabelledPattern> table;
    for (const auto &[p, label] : rows)
        if (auto r = pattern(p))
            table.append({std::move(r), QString::fromLatin1(label)});
    return table;
}

std::optional<QString> passwordSummary(QStringView text, bool *unfinished)
{
    if (search(passwordAssignment(), text, unfinished))
        return QStringLiteral("Contains a password assignment");
    if (ContentDetector::looksLikePassword(Text::trimmed(text)))
        return QStringLiteral("Looks like a password");
    return std::nullopt;
}

std::optional<QString> apiKeySummary(QStringView text, bool *unfinished)
{
    for (const LabelledPattern &row : ContentDetector::apiKeyPatterns())
        if (search(row.regex, text, unfinished))
            return row.label;
    return std::nullopt;
}

std::optional<QString> privateKeySummary(QStringView text, bool *unfinished)
{
    const auto m = firstMatch(privateKeyRegex(), text, unfinished);
    if (!m)
        return std::nullopt;
    const QString algorithm = m->captured(text, 2);
    if (algorithm == u"OPENSSH")
        return QStringLiteral("SSH private key");
    return (algorithm.isEmpty() ? QStringLiteral("PEM") : algorithm) + QStringLiteral(" private key");
}

std::optional<QString> jwtSummary(QStringView text, bool *unfinished)
{
    if (search(jwtRegex(), text, unfinished) || search(jwtLooseRegex(), text, unfinished))
        return QStringLiteral("JSON Web Token");
    return std::nullopt;
}

enum class ScalarClass { Lower, Upper, Digit, Symbol };

ScalarClass classify(char32_t c)
{
    switch (u_charType(UChar32(c))) {
    case U_LOWERCASE_LETTER:
        return ScalarClass::Lower;
    case U_UPPERCASE_LETTER:
    case U_TITLECASE_LETTER:
        return ScalarClass::Upper;
    case U_DECIMAL_DIGIT_NUMBER:
        return ScalarClass::Digit;
    default:
        return ScalarClass::Symbol;
    }
}

// Letters, marks and numbers: the alphanumerics in the wide sense.
bool isAlphanumericScalar(char32_t c)
{
    return (U_GET_GC_MASK(UChar32(c)) & (U_GC_L_MASK | U_GC_M_MASK | U_GC_N_MASK)) != 0;
}

bool isDecimalDigitScalar(char32_t c) { return u_charType(UChar32(c)) == U_DECIMAL_DIGIT_NUMBER; }

} // namespace

const QList<LabelledPattern> &ContentDetector::apiKeyPatterns()
{
    static const QList<LabelledPattern> table = makeTable({
        {"\\b(?:sk_live_|rk_live_)[A-Za-z0-9]{16,}", "Stripe live secret key"},
        {"\\b(?:sk_test_|rk_test_)[A-Za-z0-9]{16,}", "Stripe test secret key"},
        {"\\b(?:pk_live_|pk_test_)[A-Za-z0-9]{16,}", "Stripe publishable key"},
        {"\\bsk-(?:proj-|ant-)?[A-Za-z0-9_-]{20,}", "OpenAI-style API key"},
        {"\\b(?:AKIA|ASIA)[A-Z0-9]{16}\\b", "AWS access key"},
        {"(?i)aws_secret_access_key\\s*[:=]\\s*\\S{20,}", "AWS secret key"},
        {"\\b(?:ghp_|gho_|ghu_|ghs_|ghr_)[A-Za-z0-9]{36,}", "GitHub token"},
        {"\\bgithub_pat_[A-Za-z0-9_]{22,}", "GitHub fine-grained token"},
        {"\\b(?:xoxb-|xoxa-|xoxp-|xoxr-|xoxs-)[A-Za-z0-9-]{10,}", "Slack token"},
        {"\\bAIza[A-Za-z0-9_-]{35}", "Google API key"},
        {"(?i)\\b(secret|token|api[_-]?key|access[_-]?key|client[_-]?secret)\\s*[:=]\\s*\\S+", "Secret assignment"},
        {"(?i)\\bbearer\\s+[A-Za-z0-9_\\-\\.=]{20,}", "Bearer token"},
    });
    return table;
}

const QList<LabelledPattern> &ContentDetector::sensitivePatterns()
{
    // Only the last row has a word boundary: vendor forms also match inside words.
    static const QList<LabelledPattern> table = makeTable({
        {"(?i)password\\s*[:=]\\s*\\S+", "password"},
        {"(?i)secret\\s*[:=]\\s*\\S+", "secret"},
        {"(?i)token\\s*[:=]\\s*\\S+", "token"},
        {"(?i)api[_-]?key\\s*[:=]\\s*\\S+", "api_key"},
        {"sk-[A-Za-z0-9]{20,}", "openai_key"},
        {"AKIA[0-9A-Z]{16}", "aws_key"},
        {"ghp_[A-Za-z0-9]{36,}", "github_pat"},
        {"gho_[A-Za-z0-9]{36,}", "github_oauth"},
        {"ghu_[A-Za-z0-9]{36,}", "github_user"},
        {"ghs_[A-Za-z0-9]{36,}", "github_server"},
        {"ghr_[A-Za-z0-9]{36,}", "github_refresh"},
        {"xox[bpar]-[A-Za-z0-9-]+", "slack_token"},
        // Unencrypted keys: PKCS #8, the RSA, EC and DSA forms, and OpenSSH's own.
        {"-----BEGIN (?:(?:RSA|EC|DSA|OPENSSH) )?PRIVATE KEY-----", "private_key"},
        {"\\beyJ[A-Za-z0-9_-]{10,}\\.[A-Za-z0-9_-]+\\.[A-Za-z0-9_-]+", "jwt"},
    });
    return table;
}

namespace {
std::atomic<bool> compiled{false};
}

void ContentDetector::compilePatterns()
{
    if (compiled.load(std::memory_order_acquire))
        return;
    for (const auto *r : {&passwordAssignment(), &uuidRegex(), &hexColorRegex(), &privateKeyRegex(), &jwtRegex(),
                          &jwtLooseRegex()})
        Q_UNUSED(r);
    apiKeyPatterns();
    sensitivePatterns();
    StructuredDetectors::compilePatterns();
    compiled.store(true, std::memory_order_release);
}

QFuture<void> ContentDetector::prepareInBackground()
{
    // At the main thread's priority: a scan that cannot wait for it waits
    // for no thread behind the main thread.
    static const QFuture<void> compiling = Workers::run(Workers::Pool::Waited, &ContentDetector::compilePatterns);
    return compiling;
}

bool ContentDetector::patternsCompiled() { return compiled.load(std::memory_order_acquire); }

bool ContentDetector::isSensitive(QStringView text)
{
    // A text on which a pattern cannot finish (past its work limit, or the
    // engine gave up) counts as sensitive: it is masked rather than shown.
    for (const LabelledPattern &row : sensitivePatterns()) {
        bool unfinished = false;
        if (search(row.regex, text, &unfinished) || unfinished)
            return true;
    }
    return false;
}

const QStringList &ContentDetector::maskPrefixes()
{
    static const QStringList prefixes{
        QStringLiteral("sk_live_"), QStringLiteral("sk_test_"), QStringLiteral("rk_live_"),
        QStringLiteral("rk_test_"), QStringLiteral("pk_live_"), QStringLiteral("pk_test_"),
        QStringLiteral("sk-proj-"), QStringLiteral("sk-"),
        QStringLiteral("ghp_"),     QStringLiteral("gho_"),     QStringLiteral("ghu_"),
        QStringLiteral("ghs_"),     QStringLiteral("ghr_"),     QStringLiteral("github_pat_"),
        QStringLiteral("xoxb-"),    QStringLiteral("xoxp-"),    QStringLiteral("xoxa-"),
        QStringLiteral("xoxr-"),
        QStringLiteral("AKIA"),     QStringLiteral("ASIA"),
        QStringLiteral("AIza"),
    };
    return prefixes;
}

std::optional<DetectorMatch> ContentDetector::detect(DetectorKind kind, QStringView text, bool *unfinished)
{
    if (unfinished)
        *unfinished = false;
    std::optional<QString> summary;
    switch (kind) {
    case DetectorKind::password:
        summary = passwordSummary(text, unfinished);
        break;
    case DetectorKind::apiKey:
        summary = apiKeySummary(text, unfinished);
        break;
    case DetectorKind::privateKey:
        summary = privateKeySummary(text, unfinished);
        break;
    case DetectorKind::jwt:
        summary = jwtSummary(text, unfinished);
        break;
    case DetectorKind::creditCard:
        summary = StructuredDetectors::creditCard(text);
        break;
    case DetectorKind::oneTimeCode:
        summary = StructuredDetectors::oneTimeCode(text);
        break;
    case DetectorKind::email:
        summary = StructuredDetectors::email(text);
        break;
    case DetectorKind::phone:
        summary = StructuredDetectors::phone(text);
        break;
    case DetectorKind::iban:
        summary = StructuredDetectors::iban(text);
        break;
    case DetectorKind::trackingURL:
        summary = StructuredDetectors::trackingURL(text, unfinished);
        break;
    case DetectorKind::privateIP:
        summary = StructuredDetectors::privateIP(text, unfinished);
        break;
    }
    if (!summary)
        return std::nullopt;
    return DetectorMatch{kind, *summary};
}

bool ContentDetector::looksLikePassword(QStringView t)
{
    // Cheap tests first: white space, then length, then prefixes.
    if (t.size() < 8 || containsWhitespace(t))
        return false;
    const auto bounds = boundariesAtMost(t, 64);
    if (!bounds || bounds->size() - 1 < 8)
        return false;
    if (t.contains(u"://") || t.startsWith(u'/') || t.startsWith(u'~') || t.startsWith(u"www."))
        return false;
    if (search(uuidRegex(), t) || search(hexColorRegex(), t) || search(StructuredDetectors::emailRegex(), t))
        return false;
    for (const LabelledPattern &row : apiKeyPatterns())
        if (search(row.regex, t))
            return false;
    if (search(jwtRegex(), t) || search(jwtLooseRegex(), t))
        return false;
    if (StructuredDetectors::creditCard(t) || StructuredDetectors::iban(t))
        return false;

    // Character classes over the scalars: at least three of four.
    const QList<uint> scalars = t.toUcs4();
    bool hasLower = false, hasUpper = false, hasDigit = false, hasSymbol = false;
    bool allAlphanumeric = true;
    for (uint c : scalars) {
        switch (classify(c)) {
        case ScalarClass::Lower: hasLower = true; break;
        case ScalarClass::Upper: hasUpper = true; break;
        case ScalarClass::Digit: hasDigit = true; break;
        case ScalarClass::Symbol: hasSymbol = true; break;
        }
        if (!(isAlphanumericScalar(c) || c == U'_'))
            allAlphanumeric = false;
    }
    if (int(hasLower) + int(hasUpper) + int(hasDigit) + int(hasSymbol) < 3)
        return false;

    // Letters and underscores only: a digit must stand inside, not only at the ends.
    if (allAlphanumeric) {
        qsizetype b = 0, e = scalars.size();
        while (b < e && isDecimalDigitScalar(scalars[b]))
            ++b;
        while (e > b && isDecimalDigitScalar(scalars[e - 1]))
            --e;
        const QString inner = QString::fromUcs4(reinterpret_cast<const char32_t *>(scalars.constData() + b), e - b);
        if (numberCharacters(inner, boundaries(inner)).isEmpty())
            return false;
    }

    // An identifier joined by dots, hyphens or underscores (a host name, a
    // file or branch name, a terminal's line) needs all three of lower, upper
    // and digit: its separators alone are not the symbol of a password.
    if (t.contains(u'.') || t.contains(u'-') || t.contains(u'_')) {
        bool identifierOnly = true;
        forEachCharacter(t, *bounds, [&](QStringView c) {
            if (!(isLetter(c) || isNumber(c) || c == u"." || c == u"-" || c == u"_"))
                identifierOnly = false;
        });
        if (identifierOnly && !(hasLower && hasUpper && hasDigit))
            return false;
    }

    return shannonEntropy(t) >= 2.8;
}

double ContentDetector::shannonEntropy(QStringView text)
{
    if (text.isEmpty())
        return 0;
    const QList<qsizetype> bounds = Text::characterBoundaries(text);
    const qsizetype n = bounds.size() - 1;
    QHash<QStringView, qsizetype> counts;
    forEachCharacter(text, bounds, [&](QStringView c) { ++counts[c]; });
    double entropy = 0;
    for (qsizetype c : std::as_const(counts)) {
        const double p = double(c) / double(n);
        entropy -= p * std::log2(p);
    }
    return entropy;
}

QString ContentDetector::maskedPreview(QStringView text)
{
    const QString bullets8(8, QChar(0x2022));
    const QString t = Text::trimmed(text);
    if (StructuredDetectors::creditCard(t)) {
        const QStringList numbers = numberCharacters(t, boundaries(t));
        const QString group(4, QChar(0x2022));
        return group + u' ' + group + u' ' + group + u' ' + numbers.mid(numbers.size() - 4).join(QString());
    }
    if (!containsWhitespace(t)) {
        for (const QString &prefix : maskPrefixes()) {
            if (!t.startsWith(prefix))
                continue;
            if (characterCountUpTo(t, prefix.size() + 9) > prefix.size() + 8)
                return prefix + bullets8;
        }
    }
    return QString(12, QChar(0x2022));
}
