#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ContentDetector.h"
#include "Regex.h"

#include <QJsonValue>

namespace {

const QString kNone = QStringLiteral("<nothing>");

// The summary of one detector run, or kNone.
QString run(const QString &kindRaw, const QString &text)
{
    const auto kind = DetectorKind::fromRawValue(kindRaw);
    if (!kind)
        return QStringLiteral("<bad kind %1>").arg(kindRaw);
    const auto match = ContentDetector::detect(*kind, text);
    if (!match)
        return kNone;
    if (match->kind != *kind)
        return QStringLiteral("<wrong kind %1>").arg(match->kind.rawValue());
    return match->summary;
}

void addDetectColumns()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("summary");
}

QString bullets(int n) { return QString(n, QChar(0x2022)); }

const QString kJwt = QStringLiteral("eyJhbGciOiJIUzI1NiIsInR5cCI6IkpXVCJ9.eyJzdWIiOiIxMjM0NTY3ODkwIn0."
                                    "dozjgNryP4J3jVmNHl0w5N_XgL0n3I9PlFUP0THsR8U");
const QString kAlnum24 = QStringLiteral("4eC39HqLyjWDarjtT1zdp7dc");

} // namespace

class TestDetectorKinds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void rawValues_data()
    {
        QTest::addColumn<QString>("raw");
        QTest::addColumn<bool>("known");
        for (const DetectorKind k : DetectorKind::allCases())
            QTest::newRow(qPrintable(k.rawValue())) << k.rawValue() << true;
        QTest::newRow("other case") << QStringLiteral("Password") << false;
        QTest::newRow("upper case") << QStringLiteral("APIKEY") << false;
        QTest::newRow("title text") << QStringLiteral("Credit card") << false;
        QTest::newRow("empty") << QString() << false;
    }
    void rawValues()
    {
        QFETCH(QString, raw);
        QFETCH(bool, known);
        const auto kind = DetectorKind::fromRawValue(raw);
        QCOMPARE(kind.has_value(), known);
        QCOMPARE(DetectorKind::fromJson(QJsonValue(raw)).has_value(), known);
        if (known) {
            QCOMPARE(kind->rawValue(), raw);
            QCOMPARE(kind->id(), raw);
            QCOMPARE(kind->toJson(), QJsonValue(raw));
            QCOMPARE(*DetectorKind::fromJson(kind->toJson()), *kind);
        }
    }

    void orderAndTexts()
    {
        QStringList raws;
        for (const DetectorKind k : DetectorKind::allCases())
            raws << k.rawValue();
        QCOMPARE(raws, (QStringList{"password", "apiKey", "privateKey", "jwt", "creditCard", "oneTimeCode", "email",
                                    "phone", "iban", "trackingURL", "privateIP"}));
        const DetectorKind tracking = DetectorKind::trackingURL;
        QCOMPARE(tracking.title(), QStringLiteral("URL with tracking"));
        QCOMPARE(tracking.summaryName(), QStringLiteral("Tracking URL"));
        QCOMPARE(tracking.negativeDescription(), QStringLiteral("No tracking parameters"));
        const DetectorKind password = DetectorKind::password;
        QCOMPARE(password.negativeDescription(), QStringLiteral("Doesn't look like a password"));
        QCOMPARE(password.symbol(), QStringLiteral("key.horizontal"));
        QCOMPARE(DetectorKind(DetectorKind::privateKey).menuTitle(), QStringLiteral("Private key (SSH, PEM)"));
        QVERIFY(!DetectorKind::fromJson(QJsonValue(3)).has_value());
    }
};

class TestSecretDetectors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        addDetectColumns();
        const QString assignment = QStringLiteral("Contains a password assignment");
        const QString looks = QStringLiteral("Looks like a password");
        // password: the assignment first, then the heuristic
        QTest::newRow("pw assignment") << "password" << "password: hunter2" << assignment;
        QTest::newRow("pw short keyword caps") << "password" << "PWD=x" << assignment;
        QTest::newRow("pw assignment with spaces") << "password" << "  pass = my secret phrase " << assignment;
        QTest::newRow("pw keyword glued") << "password" << "mypassword=abc" << kNone;
        QTest::newRow("pw heuristic") << "password" << "Tr0ub4dor&3" << looks;
        QTest::newRow("pw trimmed first") << "password" << "\n  xK9#mP2$vL \t" << looks;
        QTest::newRow("pw 8 distinct = 3 bits") << "password" << "abcD1EFg" << looks;
        QTest::newRow("pw 7 characters") << "password" << "xK9#mP2" << kNone;
        QTest::newRow("pw 64 characters") << "password" << QString("xK9#mP2$vL").repeated(6) + "Ab3$" << looks;
        QTest::newRow("pw 65 characters") << "password" << QString("xK9#mP2$vL").repeated(6) + "Ab3$q" << kNone;
        QTest::newRow("pw inner space") << "password" << "xK9#m P2$vL" << kNone;
        QTest::newRow("pw two classes") << "password" << "abcdefgh12" << kNone;
        QTest::newRow("pw uuid") << "password" << "123e4567-e89b-12d3-A456-426614174000" << kNone;
        QTest::newRow("pw hex colour 8") << "password" << "#A1b2C3d4" << kNone;
        QTest::newRow("pw hex colour 8 bare") << "password" << "A1b2C3d4" << kNone;
        QTest::newRow("pw email") << "password" << "Jo.Doe1@Example.com" << kNone;
        QTest::newRow("pw url") << "password" << "https://Ex4mple.com" << kNone;
        QTest::newRow("pw path") << "password" << "/usr/Lib64/x" << kNone;
        QTest::newRow("pw home path") << "password" << "~/Docs/R3port" << kNone;
        QTest::newRow("pw www") << "password" << "www.Ex4mple.com" << kNone;
        QTest::newRow("pw api key") << "password" << "sk_live_" + kAlnum24 << kNone;
        QTest::newRow("pw jwt") << "password" << "eyJhbGciOiJIUzI1.abcdefghijk" << kNone;
        QTest::newRow("pw iban") << "password" << "Gb82West12345698765432" << kNone;
        QTest::newRow("pw card") << "password" << "4111-1111-1111-1111" << kNone;
        QTest::newRow("pw digits at end") << "password" << "Password123" << kNone;
        QTest::newRow("pw digits at start") << "password" << "123Password" << kNone;
        QTest::newRow("pw digit inside") << "password" << "Pass1word" << looks;
        QTest::newRow("pw dotted lower only") << "password" << "my.config.v2" << kNone;
        QTest::newRow("pw dotted mixed") << "password" << "my.Config.v2" << looks;
        QTest::newRow("pw terminal line") << "password" << "terminal-line-42" << kNone;
        QTest::newRow("pw hyphenated branch") << "password" << "fix-issue-50-v2" << kNone;
        QTest::newRow("pw snake case inner digit") << "password" << "build_v2_output" << kNone;
        QTest::newRow("pw mixed separators lower") << "password" << "log.2024-12_13.txt" << kNone;
        QTest::newRow("pw hyphenated mixed") << "password" << "xK9-mP2-vLq" << looks;
        QTest::newRow("pw underscored mixed") << "password" << "Tr0ub_4dor_x" << looks;
        QTest::newRow("pw hyphen and other symbol") << "password" << "xk9-mp2!vlq" << looks;
        QTest::newRow("pw low entropy") << "password" << "aaaaaaaaA1!" << kNone;

        // API keys: the earliest matching row names the key
        QTest::newRow("stripe live") << "apiKey" << "sk_live_" + kAlnum24 << "Stripe live secret key";
        QTest::newRow("stripe restricted test") << "apiKey" << "key rk_test_" + kAlnum24 << "Stripe test secret key";
        QTest::newRow("stripe publishable") << "apiKey" << "pk_test_" + kAlnum24 << "Stripe publishable key";
        QTest::newRow("stripe too short") << "apiKey" << "sk_live_abc" << kNone;
        QTest::newRow("openai project") << "apiKey" << "sk-proj-" + kAlnum24 << "OpenAI-style API key";
        QTest::newRow("aws access key") << "apiKey" << "id AKIAIOSFODNN7EXAMPLE here" << "AWS access key";
        QTest::newRow("aws temporary") << "apiKey" << "ASIAIOSFODNN7EXAMPLE" << "AWS access key";
        QTest::newRow("aws too long") << "apiKey" << "AKIAIOSFODNN7EXAMPLEX" << kNone;
        QTest::newRow("aws secret") << "apiKey" << "AWS_SECRET_ACCESS_KEY = wJalrXUtnFEMI/K7MDENG/bPxRfiCY"
                                    << "AWS secret key";
        QTest::newRow("github") << "apiKey" << "ghs_" + QString("a1B2c3").repeated(6) << "GitHub token";
        QTest::newRow("github short") << "apiKey" << "ghp_" + QString("a1B2c3").repeated(5) << kNone;
        QTest::newRow("github fine-grained") << "apiKey" << "github_pat_11ABCDEFG0123456789_abcdef"
                                             << "GitHub fine-grained token";
        QTest::newRow("slack") << "apiKey" << "xoxs-1234567890-abc" << "Slack token";
        QTest::newRow("google") << "apiKey" << "AIzaSyA-1234567890abcdefghijklmnopqrstu" << "Google API key";
        QTest::newRow("secret assignment") << "apiKey" << "Client_Secret: abc" << "Secret assignment";
        QTest::newRow("bearer") << "apiKey" << "Authorization: Bearer abcdefghij0123456789.x=" << "Bearer token";
        QTest::newRow("earliest row wins") << "apiKey" << "token=abc sk_live_" + kAlnum24 << "Stripe live secret key";
        QTest::newRow("glued prefix") << "apiKey" << "xsk_live_" + kAlnum24 << kNone;
        QTest::newRow("no key") << "apiKey" << "just some words" << kNone;

        // private keys
        QTest::newRow("pem") << "privateKey" << "-----BEGIN PRIVATE KEY-----\nMIIE" << "PEM private key";
        QTest::newRow("rsa") << "privateKey" << "x\n-----BEGIN RSA PRIVATE KEY-----" << "RSA private key";
        QTest::newRow("ec") << "privateKey" << "-----BEGIN EC PRIVATE KEY-----" << "EC private key";
        QTest::newRow("openssh") << "privateKey" << "-----BEGIN OPENSSH PRIVATE KEY-----" << "SSH private key";
        QTest::newRow("encrypted") << "privateKey" << "-----BEGIN ENCRYPTED PRIVATE KEY-----"
                                   << "ENCRYPTED private key";
        QTest::newRow("pgp") << "privateKey" << "-----BEGIN PGP PRIVATE KEY BLOCK-----" << "PGP private key";
        QTest::newRow("public key") << "privateKey" << "-----BEGIN PUBLIC KEY-----" << kNone;

        // JSON Web Tokens
        QTest::newRow("jwt") << "jwt" << "Authorization: " + kJwt << "JSON Web Token";
        QTest::newRow("jwt empty signature") << "jwt" << "eyJhbGciOiJIUzI1.eyJzdWIiOiIxMjM0." << "JSON Web Token";
        QTest::newRow("jwt loose") << "jwt" << "eyJhbGciOiJIUzI1.abcdefghij" << "JSON Web Token";
        QTest::newRow("jwt second part not eyJ") << "jwt" << "eyJhbGciOiJIUzI1.abcdefghijk.sig" << "JSON Web Token";
        QTest::newRow("jwt short first part") << "jwt" << "eyJhbGciOiJ.eyJzdWIiOiIxMjM0.sig" << kNone;
        QTest::newRow("jwt short second part") << "jwt" << "eyJhbGciOiJIUzI1.abcdefghi" << kNone;
        QTest::newRow("jwt glued") << "jwt" << "xeyJhbGciOiJIUzI1.abcdefghijk" << kNone;
    }
    void detect()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QCOMPARE(run(kind, text), summary);
    }

    void sensitive_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("sensitive");
        QTest::newRow("password") << "Password : hunter2" << true;
        QTest::newRow("password glued") << "mypassword=abc" << true;
        QTest::newRow("secret") << "client secret=abc" << true;
        QTest::newRow("token") << "TOKEN: abc" << true;
        QTest::newRow("api key") << "api-key=abc" << true;
        QTest::newRow("keyword without value") << "password:" << false;
        QTest::newRow("openai") << "sk-" + kAlnum24 << true;
        QTest::newRow("openai inside word") << "task-" + kAlnum24 << true;
        QTest::newRow("aws") << "AKIAIOSFODNN7EXAMPLE" << true;
        QTest::newRow("aws temporary") << "ASIAIOSFODNN7EXAMPLE" << false;
        for (const char *p : {"ghp_", "gho_", "ghu_", "ghs_", "ghr_"})
            QTest::newRow(p) << QString::fromLatin1(p) + QString("a1B2c3").repeated(6) << true;
        QTest::newRow("github fine-grained") << "github_pat_11ABCDEFG0123456789_abcdef" << false;
        QTest::newRow("slack") << "xoxb-1" << true;
        QTest::newRow("pem") << "-----BEGIN PRIVATE KEY-----\nMIIEv" << true;
        QTest::newRow("rsa") << "-----BEGIN RSA PRIVATE KEY-----" << true;
        QTest::newRow("ec") << "-----BEGIN EC PRIVATE KEY-----" << true;
        QTest::newRow("dsa") << "-----BEGIN DSA PRIVATE KEY-----" << true;
        QTest::newRow("openssh") << "-----BEGIN OPENSSH PRIVATE KEY-----\nb3BlbnNzaC1rZXktdjEAAAAA" << true;
        QTest::newRow("encrypted") << "-----BEGIN ENCRYPTED PRIVATE KEY-----" << false;
        QTest::newRow("pgp") << "-----BEGIN PGP PRIVATE KEY BLOCK-----" << false;
        QTest::newRow("jwt") << kJwt << true;
        QTest::newRow("jwt two parts") << "eyJhbGciOiJIUzI1.abcdefghijk" << false;
        QTest::newRow("card") << "4111 1111 1111 1111" << false;
        QTest::newRow("email") << "jo@example.com" << false;
        QTest::newRow("prose") << "Meeting moved to Tuesday at 10." << false;
        QTest::newRow("empty") << "" << false;
    }
    void sensitive()
    {
        QFETCH(QString, text);
        QFETCH(bool, sensitive);
        QCOMPARE(ContentDetector::isSensitive(text), sensitive);
        bool any = false;
        for (const LabelledPattern &row : ContentDetector::sensitivePatterns())
            any = any || row.regex->hasMatch(text);
        QCOMPARE(any, sensitive);
    }

    // Crafted text on which the token pattern would backtrack for minutes: the
    // scan gives up at its work limit and masks the clip rather than freeze.
    void backtrackingTextIsMaskedNotScannedForever()
    {
        QString crafted;
        while (crafted.size() < 100000)
            crafted += QStringLiteral("-eyJ");
        QVERIFY(ContentDetector::isSensitive(crafted));
        QVERIFY(!ContentDetector::detect(DetectorKind::jwt, crafted));
        // Long ordinary text stays far below the limit and keeps its answer.
        QString prose;
        while (prose.size() < 500000)
            prose += QStringLiteral("The meeting moved to Tuesday, eyJ is just a word. ");
        QVERIFY(!ContentDetector::isSensitive(prose));
        QVERIFY(ContentDetector::isSensitive(QString(prose + QStringLiteral(" token=abc123"))));
    }

    // A real token on the line after a long blob that also begins "eyJ": the
    // token pattern backtracks over the whole blob first and must still reach
    // the token. Past what the engine's stack may hold the scan cannot finish,
    // and the clip is masked all the same.
    void tokenAfterLongBlob_data()
    {
        QTest::addColumn<int>("blobLength");
        QTest::addColumn<bool>("found");
        QTest::newRow("300,000") << 300000 << true;
        QTest::newRow("400,000") << 400000 << true;
        QTest::newRow("500,000") << 500000 << true;
        QTest::newRow("3,000,000") << 3000000 << false;
    }
    void tokenAfterLongBlob()
    {
        QFETCH(int, blobLength);
        QFETCH(bool, found);
        const QString chunk = QStringLiteral("eyJkYXRhIjoiQUJDREVGR0hJSktMTU5PUFFSU1RVVldYWVoiLCJu");
        const QString blob = chunk.repeated(blobLength / chunk.size() + 1).left(blobLength);
        const QString text = blob + u'\n' + kJwt;
        QVERIFY(ContentDetector::isSensitive(text));
        bool unfinished = true;
        const auto match = ContentDetector::detect(DetectorKind::jwt, text, &unfinished);
        QCOMPARE(match.has_value(), found);
        QCOMPARE(unfinished, !found);
    }

    void maskedPreview_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("masked");
        const QString g = bullets(4);
        QTest::newRow("card with spaces") << " 4012 8888 8888 1881 " << g + " " + g + " " + g + " 1881";
        QTest::newRow("card with hyphens") << "5555-5555-5555-4444" << g + " " + g + " " + g + " 4444";
        QTest::newRow("card failing luhn") << "4111 1111 1111 1112" << bullets(12);
        QTest::newRow("stripe key") << "sk_live_" + kAlnum24 << "sk_live_" + bullets(8);
        QTest::newRow("prefix plus nine") << "ghp_123456789" << "ghp_" + bullets(8);
        QTest::newRow("prefix plus eight") << "ghp_12345678" << bullets(12);
        QTest::newRow("project prefix plus eight") << "sk-proj-12345678" << "sk-" + bullets(8);
        QTest::newRow("project prefix plus nine") << "sk-proj-123456789" << "sk-proj-" + bullets(8);
        QTest::newRow("fine-grained") << "github_pat_11ABCDEFG0" << "github_pat_" + bullets(8);
        QTest::newRow("trimmed first") << "\n AIzaSyA-1234567890 \n" << "AIza" + bullets(8);
        QTest::newRow("inner whitespace") << "sk_live_abc defghijklmn" << bullets(12);
        QTest::newRow("unknown secret") << "hunter2hunter2" << bullets(12);
        QTest::newRow("empty") << "" << bullets(12);
    }
    void maskedPreview()
    {
        QFETCH(QString, text);
        QFETCH(QString, masked);
        QCOMPARE(ContentDetector::maskedPreview(text), masked);
    }

    void entropy_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("bits");
        QTest::newRow("empty") << "" << 0.0;
        QTest::newRow("one repeated") << "aaaa" << 0.0;
        QTest::newRow("two even") << "abab" << 1.0;
        QTest::newRow("eight distinct") << "abcdefgh" << 3.0;
        // A letter with a combining accent is one character.
        QTest::newRow("clusters") << "e\u0301e\u0301xx" << 1.0;
    }
    void entropy()
    {
        QFETCH(QString, text);
        QFETCH(double, bits);
        QVERIFY(qAbs(ContentDetector::shannonEntropy(text) - bits) < 1e-9);
    }
};

class TestStructuredDetectors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void detect_data()
    {
        addDetectColumns();
        // card numbers
        QTest::newRow("visa spaces") << "creditCard" << " 4111 1111 1111 1111\n" << "Visa card number";
        QTest::newRow("visa hyphens") << "creditCard" << "4111-1111-1111-1111" << "Visa card number";
        QTest::newRow("one digit changed") << "creditCard" << "4111 1111 1111 1112" << kNone;
        QTest::newRow("leading 1, 17 digits") << "creditCard" << "14111111111111110" << kNone;
        QTest::newRow("amex") << "creditCard" << "378282246310005" << "Amex card number";
        QTest::newRow("mastercard 5") << "creditCard" << "5555555555554444" << "Mastercard card number";
        QTest::newRow("mastercard 2") << "creditCard" << "2223003122003222" << "Mastercard card number";
        QTest::newRow("discover") << "creditCard" << "6011111111111117" << "Discover card number";
        QTest::newRow("35 is valid") << "creditCard" << "3530111333300000" << "Valid card number";
        QTest::newRow("36 is valid") << "creditCard" << "36227206271667" << "Valid card number";
        QTest::newRow("20 digits") << "creditCard" << "41111111111111111115" << kNone;
        QTest::newRow("23 characters") << "creditCard" << "4111  1111  1111   1111" << "Visa card number";
        QTest::newRow("24 characters") << "creditCard" << "4111  1111  1111    1111" << kNone;
        QTest::newRow("letters") << "creditCard" << "4111 1111 1111 111a" << kNone;
        QTest::newRow("arabic-indic digits") << "creditCard" << "٤١١١١١١١١١١١١١١١" << kNone;

        // one-time codes
        QTest::newRow("year 1900") << "oneTimeCode" << "1900" << kNone;
        QTest::newRow("year 2099") << "oneTimeCode" << "2099" << kNone;
        QTest::newRow("1899") << "oneTimeCode" << "1899" << "4-digit code";
        QTest::newRow("2100") << "oneTimeCode" << "2100" << "4-digit code";
        QTest::newRow("five") << "oneTimeCode" << "12345" << "5-digit code";
        QTest::newRow("six trimmed") << "oneTimeCode" << " 123456\n" << "6-digit code";
        QTest::newRow("eight") << "oneTimeCode" << "12345678" << "8-digit code";
        QTest::newRow("nine") << "oneTimeCode" << "123456789" << kNone;
        QTest::newRow("three") << "oneTimeCode" << "123" << kNone;
        QTest::newRow("groups space") << "oneTimeCode" << "123 456" << "6-digit code";
        QTest::newRow("groups hyphen") << "oneTimeCode" << "123-456" << "6-digit code";
        QTest::newRow("code in a sentence") << "oneTimeCode" << "Your code is 123456" << kNone;

        // e-mail addresses
        const QString local = QString(64, u'a');
        const QString longDomain = QString(60, u'b') + "." + QString(60, u'c') + "." + QString(60, u'd') + ".com";
        QTest::newRow("email") << "email" << "  Jo.Doe+tag@Example.CO.uk " << "Email address";
        QTest::newRow("email 254") << "email" << local + "@" + longDomain.left(254 - 65 - 4) + ".com"
                                   << "Email address";
        QTest::newRow("email 255") << "email" << local + "@" + longDomain.left(255 - 65 - 4) + ".com" << kNone;
        QTest::newRow("one-letter tld") << "email" << "jo@example.c" << kNone;
        QTest::newRow("email in sentence") << "email" << "write to jo@example.com" << kNone;

        // phone numbers
        QTest::newRow("tel prefix") << "phone" << "TEL:+49 30 1234567" << "Phone number";
        QTest::newRow("area code") << "phone" << "(555) 123-4567" << "Phone number";
        QTest::newRow("dots") << "phone" << "030.123.4567" << "Phone number";
        QTest::newRow("iso date") << "phone" << "2024-05-17" << kNone;
        QTest::newRow("dotted date") << "phone" << "17.05.2024" << kNone;
        QTest::newRow("seven digits") << "phone" << "1234567" << kNone;
        QTest::newRow("eight digits") << "phone" << "12345678" << kNone;
        QTest::newRow("plus seven") << "phone" << "+1234567" << "Phone number";
        QTest::newRow("nine digits") << "phone" << "123456789" << "Phone number";
        QTest::newRow("sixteen digits") << "phone" << "+1234567890123456" << kNone;
        QTest::newRow("card is no phone") << "phone" << "3782 822463 10005" << kNone;
        QTest::newRow("letters") << "phone" << "call 0301234567" << kNone;
        QTest::newRow("private IPv4 is no phone") << "phone" << "192.168.1.44" << kNone;
        QTest::newRow("public IPv4 is no phone") << "phone" << " 203.0.113.77\n" << kNone;
        QTest::newRow("IPv4 after tel: is no phone") << "phone" << "tel:10.20.30.40" << kNone;
        QTest::newRow("IPv4 with leading zeros") << "phone" << "192.168.001.044" << kNone;
        QTest::newRow("four groups past 255") << "phone" << "301.555.123.456" << "Phone number";
        QTest::newRow("three dotted groups") << "phone" << "192.168.144" << "Phone number";

        // IBANs
        QTest::newRow("iban") << "iban" << "DE89370400440532013000" << "IBAN \u00B7 DE";
        QTest::newRow("iban grouped lower") << "iban" << " gb82 west 1234 5698 7654 32 " << "IBAN \u00B7 GB";
        QTest::newRow("iban bad checksum") << "iban" << "DE89370400440532013001" << kNone;
        QTest::newRow("iban tab") << "iban" << "DE89\t3704 0044 0532 0130 00" << kNone;
        QTest::newRow("iban too short") << "iban" << "DE8937040044" << kNone;

        // private IPv4 addresses
        QTest::newRow("ten") << "privateIP" << "host at 10.0.0.1:8080" << "Private IP 10.0.0.1";
        QTest::newRow("192.168") << "privateIP" << "192.168.1.20" << "Private IP 192.168.1.20";
        QTest::newRow("172.16") << "privateIP" << "172.16.0.1" << "Private IP 172.16.0.1";
        QTest::newRow("172.31") << "privateIP" << "172.31.255.255" << "Private IP 172.31.255.255";
        QTest::newRow("octet 256") << "privateIP" << "10.0.0.256" << kNone;
        QTest::newRow("preceded by digit") << "privateIP" << "110.0.0.1" << kNone;
        QTest::newRow("five parts") << "privateIP" << "10.0.0.1.5" << kNone;
        QTest::newRow("172.15") << "privateIP" << "172.15.0.1" << kNone;
        QTest::newRow("172.32") << "privateIP" << "172.32.0.1" << kNone;
        QTest::newRow("public") << "privateIP" << "8.8.8.8" << kNone;
        QTest::newRow("invalid then valid") << "privateIP" << "10.0.0.300 and 192.168.0.7."
                                            << "Private IP 192.168.0.7";

        // links with tracking parameters
        QTest::newRow("utm mixed case") << "trackingURL" << "see https://ex.com/a?id=1&UTM_Source=x"
                                        << "Tracking: UTM_Source";
        QTest::newRow("first three") << "trackingURL"
                                     << "https://ex.com/?fbclid=1&gclid=2&utm_medium=3&utm_source=4&_ga=5"
                                     << "Tracking: fbclid, gclid, utm_medium";
        QTest::newRow("capital scheme") << "trackingURL" << "HTTPS://EX.COM/?Gclid=1" << "Tracking: Gclid";
        QTest::newRow("first link only") << "trackingURL"
                                         << "https://a.com/?x=1 https://b.com/?msclkid=2 https://c.com/?spm=3"
                                         << "Tracking: msclkid";
        QTest::newRow("no tracking") << "trackingURL" << "https://ex.com/?q=utm&page=2" << kNone;
        QTest::newRow("tracking in fragment") << "trackingURL" << "https://ex.com/#?utm_source=x" << kNone;
        QTest::newRow("no scheme") << "trackingURL" << "ex.com/?utm_source=x" << kNone;
        QTest::newRow("link in brackets") << "trackingURL" << "(https://ex.com/?id=2&fbclid)" << "Tracking: fbclid";
    }
    void detect()
    {
        QFETCH(QString, kind);
        QFETCH(QString, text);
        QFETCH(QString, summary);
        QCOMPARE(run(kind, text), summary);
    }

    void checksums_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("luhn");
        QTest::addColumn<bool>("iban");
        QTest::newRow("luhn valid") << "79927398713" << true << false;
        QTest::newRow("luhn invalid") << "79927398710" << false << false;
        QTest::newRow("luhn non-digit") << "7992739871x" << false << false;
        QTest::newRow("iban valid") << "GB82WEST12345698765432" << false << true;
        QTest::newRow("iban invalid") << "GB82WEST12345698765433" << false << false;
        QTest::newRow("iban other character") << "GB82WEST1234569876543-" << false << false;
        QTest::newRow("empty") << "" << true << false;
    }
    void checksums()
    {
        QFETCH(QString, text);
        QFETCH(bool, luhn);
        QFETCH(bool, iban);
        QCOMPARE(ContentDetector::luhn(text), luhn);
        QCOMPARE(ContentDetector::ibanChecksumValid(text), iban);
    }
};

class TestLinkCleaning : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanURL_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("cleaned");
        QTest::newRow("nothing to clean, kept byte for byte")
            << "HTTPS://Ex.com/a%20b?q=a+b&x=%7e" << "HTTPS://Ex.com/a%20b?q=a+b&x=%7e";
        QTest::newRow("only tracking") << "https://ex.com/p?utm_source=a&fbclid=b" << "https://ex.com/p";
        QTest::newRow("order kept") << "https://ex.com/?b=2&utm_medium=x&a=1&gclid=y&c=3"
                                    << "https://ex.com/?b=2&a=1&c=3";
        QTest::newRow("fragment kept") << "https://ex.com/?utm_campaign=x#top" << "https://ex.com/#top";
        QTest::newRow("remaining items keep their encoding")
            << "https://ex.com/?q=a%26b&utm_source=x&name=J%C3%BCrgen+M" << "https://ex.com/?q=a%26b&name=J%C3%BCrgen+M";
        QTest::newRow("encoded tracking name") << "https://ex.com/?%75tm_source=x&id=1" << "https://ex.com/?id=1";
        QTest::newRow("item without value") << "https://ex.com/?id=1&fbclid" << "https://ex.com/?id=1";
        QTest::newRow("no query") << "https://ex.com/utm_source=x" << "https://ex.com/utm_source=x";
        QTest::newRow("empty query") << "https://ex.com/?" << "https://ex.com/?";
        QTest::newRow("not a url") << "utm_source=x" << "utm_source=x";
    }
    void cleanURL()
    {
        QFETCH(QString, url);
        QFETCH(QString, cleaned);
        QCOMPARE(ContentDetector::cleanURL(url), cleaned);
    }

    void stripTrackingParameters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("stripped");
        QTest::newRow("no links") << "plain text, ?utm_source=x" << "plain text, ?utm_source=x";
        QTest::newRow("every link, text kept")
            << "A https://a.com/?utm_source=x and\nB http://b.com/p?id=1&gclid=2 <end>"
            << "A https://a.com/ and\nB http://b.com/p?id=1 <end>";
        QTest::newRow("clean links untouched") << "https://a.com/?x=1 https://b.com/?fbclid=1"
                                               << "https://a.com/?x=1 https://b.com/";
        QTest::newRow("full stop kept") << "Read https://ex.com/post?utm_source=news." << "Read https://ex.com/post.";
        QTest::newRow("comma kept") << "See https://ex.com/?fbclid=abc, then" << "See https://ex.com/, then";
        QTest::newRow("closing bracket kept") << "(see https://ex.com/?id=1&utm_medium=x)"
                                              << "(see https://ex.com/?id=1)";
        QTest::newRow("bracket and stop kept") << "(https://ex.com/?gclid=1)." << "(https://ex.com/).";
        QTest::newRow("bracket inside the link stays")
            << "https://en.wikipedia.org/wiki/Foo_(bar)?utm_source=x" << "https://en.wikipedia.org/wiki/Foo_(bar)";
        QTest::newRow("quotes end the link") << "href=\"https://ex.com/?utm_source=x\"" << "href=\"https://ex.com/\"";
        QTest::newRow("capital scheme") << "HTTP://EX.COM/?UTM_SOURCE=X" << "HTTP://EX.COM/";
    }
    void stripTrackingParameters()
    {
        QFETCH(QString, text);
        QFETCH(QString, stripped);
        QCOMPARE(ContentDetector::stripTrackingParameters(text), stripped);
    }
};

class TestClipboardItemMasking : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void maskedText_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("preview");
        QTest::addColumn<QString>("masked");
        const QString g = bullets(4);
        QTest::newRow("text masks the content, not the preview")
            << "plainText" << QByteArray("4012 8888 8888 1881") << "ghp_abcdefghijk" << g + " " + g + " " + g + " 1881";
        QTest::newRow("image masks the preview")
            << "image" << QByteArray("\x89PNG") << "ghp_abcdefghijk" << "ghp_" + bullets(8);
        QTest::newRow("unreadable text masks the preview")
            << "plainText" << QByteArray("\xff\xfe") << "sk_live_123456789" << "sk_live_" + bullets(8);
        QTest::newRow("rich text masks its plain text")
            << "richText" << QByteArray("{\\rtf1\\ansi sk-proj-123456789}") << "" << "sk-proj-" + bullets(8);
        QTest::newRow("other secrets show bullets") << "plainText" << QByteArray("hunter2") << "hunter2" << bullets(12);
    }
    void maskedText()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, content);
        QFETCH(QString, preview);
        QFETCH(QString, masked);
        ClipboardItem::Values values;
        values.type = *ClipboardTypes::fromRawValue(type);
        values.content = content;
        values.preview = preview;
        values.size = content.size();
        const ClipboardItem item(values);
        QCOMPARE(ContentDetector::maskedText(item), masked);
    }
};

QB_TEST(TestDetectorKinds)
QB_TEST(TestSecretDetectors)
QB_TEST(TestStructuredDetectors)
QB_TEST(TestLinkCleaning)
QB_TEST(TestClipboardItemMasking)
#include "tst_contentdetector.moc"
