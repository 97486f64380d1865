#include "TestSupport.h"

#include "ThemeFile.h"

#include <QFile>

namespace {

QByteArray fixture(const QString &name)
{
    QFile f(QStringLiteral(QB_FIXTURES_DIR "/design/") + name);
    if (!f.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(name));
    return f.readAll();
}

ThemeImportResult parsed(const QByteArray &data, const QString &fileName = QStringLiteral("t.json"))
{
    const ThemeImportOutcome outcome = ThemeParser::parse(data, fileName);
    if (const auto *e = std::get_if<ThemeImportError>(&outcome))
        qWarning() << "unexpected refusal:" << e->message;
    return std::get<ThemeImportResult>(outcome);
}

ThemeImportError refused(const QByteArray &data, const QString &fileName = QStringLiteral("t.json"))
{
    const ThemeImportOutcome outcome = ThemeParser::parse(data, fileName);
    if (!std::holds_alternative<ThemeImportError>(outcome))
        qWarning() << "unexpectedly accepted";
    return std::get<ThemeImportError>(outcome);
}

const QByteArray header = R"("format": "quillbox-theme", "version": 1)";

} // namespace

class TestThemeFile : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void writerMatchesTheGoldenFile()
    {
        const CustomTheme theme{"ID", "Ocean / Dusk", AppTheme::playful, {{ThemeToken::accent, {0x0A84FF, 0x64D2FF}}}};
        QCOMPARE(theme.jsonData(), fixture("ocean.quillbox-theme.json"));
    }

    void writeThenRead()
    {
        const CustomTheme theme{"ID", "  Dusk\t", AppTheme::classic,
                                {{ThemeToken::typeImage, {0x000001, 0xABCDEF}}, {ThemeToken::window, {0, 0xFFFFFF}}}};
        const ThemeImportResult r = parsed(theme.jsonData(), "x.json");
        QCOMPARE(r.providedCount, 17);
        QCOMPARE(r.theme.name, QStringLiteral("Dusk"));
        QCOMPARE(r.theme.base, AppTheme(AppTheme::classic));
        QCOMPARE(r.theme.colors.size(), 17);
        for (ThemeToken t : ThemeToken::allCases())
            QCOMPARE(r.theme.pair(t), theme.pair(t));
        QVERIFY(r.theme.id != theme.id);
        QCOMPARE(r.theme.id.size(), 36);
        QCOMPARE(r.theme.id, r.theme.id.toUpper());
        QVERIFY(parsed(theme.jsonData()).theme.id != r.theme.id);
    }

    void parseHex_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("value");  // -1: refused
        QTest::newRow("upper") << "#1F66D1" << qint64(0x1F66D1);
        QTest::newRow("lower") << "#1f66d1" << qint64(0x1F66D1);
        QTest::newRow("spaces and tabs") << " \t#1F66D1  " << qint64(0x1F66D1);
        QTest::newRow("no-break space") << "\u00A0#1F66D1" << qint64(0x1F66D1);
        QTest::newRow("without #") << "1F66D1" << qint64(-1);
        QTest::newRow("five digits") << "#1F66D" << qint64(-1);
        QTest::newRow("eight digits") << "#FF1F66D1" << qint64(-1);
        QTest::newRow("letter G") << "#1G66D1" << qint64(-1);
        QTest::newRow("line break after") << "#1F66D1\n" << qint64(-1);
        QTest::newRow("fullwidth digit") << "#1F66D\uFF11" << qint64(-1);
    }
    void parseHex()
    {
        QFETCH(QString, text);
        QFETCH(qint64, value);
        const auto v = CustomTheme::parseHex(text);
        QCOMPARE(v ? qint64(*v) : -1, value);
    }

    void minimalFileReads()
    {
        const ThemeImportResult r = parsed("{" + header + "}", "Sunrise.quillbox-theme.json");
        QCOMPARE(r.theme.base, AppTheme(AppTheme::classic));
        QVERIFY(r.theme.colors.isEmpty());
        QCOMPARE(r.providedCount, 0);
        QCOMPARE(r.theme.name, QStringLiteral("Sunrise"));
        QCOMPARE(r.fileName, QStringLiteral("Sunrise.quillbox-theme.json"));
    }

    void names_data()
    {
        QTest::addColumn<QByteArray>("nameMember");  // spliced into the file
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("name");
        QTest::newRow("trimmed") << QByteArray(R"(, "name": "  Ocean  ")") << "a.json" << "Ocean";
        QTest::newRow("blank takes file name") << QByteArray(R"(, "name": "   ")") << "Dusk.quillbox-theme.json" << "Dusk";
        QTest::newRow("any case of the double extension")
            << QByteArray() << "My Theme.QUILLBOX-THEME.json" << "My Theme";
        QTest::newRow("plain json") << QByteArray() << "theme.json" << "theme";
        QTest::newRow("not a string") << QByteArray(R"(, "name": 7)") << "seven.json" << "seven";
        QTest::newRow("control characters removed")
            << QByteArray(R"(, "name": "Oce\u0007an\nBlue\u202E")") << "a.json" << "OceanBlue";
        QTest::newRow("only control characters") << QByteArray(R"(, "name": "\u0000\u001b")") << "Fallback.json"
                                                 << "Fallback";
        QTest::newRow("cut to a sane length")
            << (QByteArray(R"(, "name": ")") + QByteArray(300, 'x') + "\"") << "a.json" << QString(100, u'x');
    }
    void names()
    {
        QFETCH(QByteArray, nameMember);
        QFETCH(QString, fileName);
        QFETCH(QString, name);
        QCOMPARE(parsed("{" + header + nameMember + "}", fileName).theme.name, name);
    }

    void refusals_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<QString>("message");
        QTest::newRow("not JSON") << QByteArray("{ nope") << QString("This file isn’t valid JSON.");
        QTest::newRow("array") << QByteArray("[]") << QString("This file isn’t valid JSON.");
        QTest::newRow("no format") << QByteArray(R"({"version": 1})") << QString("This file isn’t a Quillbox theme.");
        QTest::newRow("other format") << QByteArray(R"({"format": "Quillbox-Theme", "version": 1})")
                                      << QString("This file isn’t a Quillbox theme.");
        QTest::newRow("version 2") << QByteArray(R"({"format": "quillbox-theme", "version": 2})")
                                   << QString("Theme version 2 isn’t supported.");
        QTest::newRow("version 1.5") << QByteArray(R"({"format": "quillbox-theme", "version": 1.5})")
                                     << QString("Theme version 1.5 isn’t supported.");
        QTest::newRow("no version") << QByteArray(R"({"format": "quillbox-theme"})")
                                    << QString("Theme version ? isn’t supported.");
        QTest::newRow("version as text") << QByteArray(R"({"format": "quillbox-theme", "version": "1"})")
                                         << QString("Theme version 1 isn’t supported.");
        QTest::newRow("version true") << QByteArray(R"({"format": "quillbox-theme", "version": true})")
                                      << QString("Theme version true isn’t supported.");
        QTest::newRow("base capitalised") << QByteArray("{" + header + R"(, "base": "Playful"})")
                                          << QString("“base” must be \"classic\" or \"playful\".");
        QTest::newRow("base not a string") << QByteArray("{" + header + R"(, "base": 1})")
                                           << QString("“base” must be \"classic\" or \"playful\".");
        QTest::newRow("colors not an object") << QByteArray("{" + header + R"(, "colors": []})")
                                              << QString("“colors” must be an object. Missing colors fall back to Classic.");
        QTest::newRow("slot not an object")
            << QByteArray("{" + header + ", \"base\": \"playful\", \"colors\": {\"text\": \"#FFFFFF\"}}")
            << QString("“text” must have \"light\" and \"dark\" colors. Missing colors fall back to Playful.");
        QTest::newRow("bad dark accent")
            << QByteArray("{" + header + R"(, "base": "playful", "colors": {"accent": {"dark": "red"}}})")
            << QString("“accent.dark” isn’t a valid hex color. Missing colors fall back to Playful.");
        QTest::newRow("colour not a string")
            << QByteArray("{" + header + R"(, "colors": {"line": {"light": 16777215}}})")
            << QString("“line.light” isn’t a valid hex color. Missing colors fall back to Classic.");
        QTest::newRow("slot order decides, not file order")
            << QByteArray("{" + header + R"(, "colors": {"accent": {"light": "x"}, "window": {"dark": "y"}}})")
            << QString("“window.dark” isn’t a valid hex color. Missing colors fall back to Classic.");
        QTest::newRow("light before dark")
            << QByteArray("{" + header + R"(, "colors": {"text": {"dark": "x", "light": "y"}}})")
            << QString("“text.light” isn’t a valid hex color. Missing colors fall back to Classic.");
        QTest::newRow("too large") << (QByteArray("{" + header + R"(, "pad": ")") + QByteArray(70000, ' ') + "\"}")
                                   << QString("This file is too large to be a Quillbox theme.");
    }
    void refusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        const ThemeImportError e = refused(data, "in.json");
        QCOMPARE(e.message, message);
        QCOMPARE(e.fileName, QStringLiteral("in.json"));
    }

    void slots()
    {
        const QByteArray data = "{" + header + ", \"base\": \"playful\", \"colors\": {\n"
            "            \"window\": {\"light\": \"#FFFFFF\"},\n"
            "            \"accent\": {},\n"
            "            \"text\": {\"note\": \"ignored\"},\n"
            "            \"nonsense\": 3,\n"
            "            \"line\": {\"light\": \"#010203\", \"dark\": \"#040506\"}\n"
            "        }, \"extra\": [1, 2]}";
        const ThemeImportResult r = parsed(data);
        QCOMPARE(r.providedCount, 1);
        QCOMPARE(r.theme.colors.size(), 2);
        // Only light given: dark is the base family's default.
        QCOMPARE(r.theme.colors.value(ThemeToken::window), (ThemeColorPair{0xFFFFFF, 0x1E1A26}));
        QCOMPARE(r.theme.colors.value(ThemeToken::line), (ThemeColorPair{0x010203, 0x040506}));
        QVERIFY(!r.theme.colors.contains(ThemeToken::accent));
        QVERIFY(!r.theme.colors.contains(ThemeToken::text));
    }

    void errorLocation_data()
    {
        QTest::addColumn<QByteArray>("data");
        QTest::addColumn<int>("line");  // 0: not located
        QTest::addColumn<QStringList>("snippet");
        QTest::addColumn<int>("highlight");
        QTest::newRow("first line") << QByteArray("{\"base\": \"x\", \"format\": \"quillbox-theme\",\n\"version\": 1}")
                                    << 1 << QStringList{"{\"base\": \"x\", \"format\": \"quillbox-theme\",", "\"version\": 1}"}
                                    << 0;
        QTest::newRow("last of five lines")
            << QByteArray("{\n" + header + ",\n\"pad\": 0,\n\"x\": 0,\n\"base\": 5}") << 5
            << QStringList{"\"x\": 0,", "\"base\": 5}"} << 1;
        QTest::newRow("field after the slot line")
            << QByteArray("{" + header + ",\n\"colors\": {\n  \"dark\": 0,\n  \"text\": {\n    \"light\": \"#FFFFFF\",\n"
                                          "    \"dark\": \"bad\"\n  }\n}}")
            << 6 << QStringList{"    \"light\": \"#FFFFFF\",", "    \"dark\": \"bad\"", "  }"} << 1;
        QTest::newRow("field missing from the lines: the slot's line")
            << QByteArray("{" + header + ",\n\"colors\": {\"text\": {\"\\u006cight\": \"no\"}}\n}") << 2
            << QStringList{"{" + QString::fromUtf8(header) + ",", "\"colors\": {\"text\": {\"\\u006cight\": \"no\"}}",
                           "}"}
            << 1;
        QTest::newRow("CR LF counts an empty line between")
            << QByteArray("{" + header + ",\r\n\"base\": 1}") << 3 << QStringList{"", "\"base\": 1}"} << 1;
        QTest::newRow("not UTF-8: never located")
            << QByteArray("{" + header + ", \"name\": \"\xff\", \"base\": 2}") << 0 << QStringList() << -1;
        QTest::newRow("JSON errors are never located") << QByteArray("{\n\"base\": \n") << 0 << QStringList() << -1;
    }
    void errorLocation()
    {
        QFETCH(QByteArray, data);
        QFETCH(int, line);
        QFETCH(QStringList, snippet);
        QFETCH(int, highlight);
        const ThemeImportOutcome outcome = ThemeParser::parse(data, "f.json");
        QVERIFY(std::holds_alternative<ThemeImportError>(outcome));
        const ThemeImportError e = std::get<ThemeImportError>(outcome);
        QCOMPARE(e.line.value_or(0), line);
        QCOMPARE(e.snippet, snippet);
        QCOMPARE(e.highlight.value_or(-1), highlight);
    }
};

QB_TEST(TestThemeFile)
#include "tst_themefile.moc"
