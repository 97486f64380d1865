#include "TestSupport.h"

#include "TransformTestSupport.h"

#include <QJsonValue>
#include <QSet>

class TestTransformCatalogue : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void entries_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("displayName");
        QTest::addColumn<QString>("menuTitle");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("group");
        QTest::addColumn<QString>("category");
        const QString chevrons = QStringLiteral("chevron.left.forwardslash.chevron.right");
        int i = 0;
        const auto row = [&](const char *id, const char *display, const char *menu, const QString &icon,
                             const char *group, const char *category) {
            QTest::newRow(id) << i++ << QString::fromUtf8(id) << QString::fromUtf8(display) << QString::fromUtf8(menu)
                              << icon << QString::fromUtf8(group) << QString::fromUtf8(category);
        };
        row("uppercase", "UPPERCASE", "UPPERCASE", "textformat.size.larger", "Change case", "Case");
        row("lowercase", "lowercase", "lowercase", "textformat.size.smaller", "Change case", "Case");
        row("titleCase", "Title Case", "Title Case", "textformat", "Change case", "Case");
        row("sentenceCase", "Sentence case", "Sentence case", "textformat.abc", "Change case", "Case");
        row("camelCase", "camelCase", "camelCase", chevrons, "Change case", "Case");
        row("snakeCase", "snake_case", "snake_case", "underline", "Change case", "Case");
        row("kebabCase", "kebab-case", "kebab-case", "minus", "Change case", "Case");
        row("pascalCase", "PascalCase", "PascalCase", chevrons, "Change case", "Case");
        row("stripHTML", "Strip HTML", "Strip HTML", "chevron.left.slash.chevron.right", "Clean up", "Format");
        row("stripFormatting", "Strip Formatting", "Strip formatting", "doc.plaintext", "Clean up", "Format");
        row("trimWhitespace", "Trim Whitespace", "Trim whitespace", "scissors", "Clean up", "Format");
        row("removeBlankLines", "Remove Blank Lines", "Remove blank lines", "line.3.horizontal.decrease", "Clean up",
            "Format");
        row("sortLines", "Sort Lines", "Sort lines", "arrow.up.arrow.down", "Lines", "Format");
        row("reverseLines", "Reverse Lines", "Reverse lines", "arrow.up.arrow.down.circle", "Lines", "Format");
        row("uniqueLines", "Unique Lines", "Unique lines", "line.3.horizontal.decrease.circle", "Lines", "Format");
        row("urlEncode", "URL Encode", "URL Encode", "link", "Encode / Decode", "Encode");
        row("urlDecode", "URL Decode", "URL Decode", "link.badge.plus", "Encode / Decode", "Encode");
        row("base64Encode", "Base64 Encode", "Base64 Encode", "lock", "Encode / Decode", "Encode");
        row("base64Decode", "Base64 Decode", "Base64 Decode", "lock.open", "Encode / Decode", "Encode");
        row("htmlEntitiesEncode", "HTML Entities Encode", "HTML entities Encode", chevrons, "Encode / Decode",
            "Encode");
        row("htmlEntitiesDecode", "HTML Entities Decode", "HTML entities Decode", chevrons, "Encode / Decode",
            "Encode");
        row("jsonFormat", "JSON Format", "JSON Format", "curlybraces", "Code & data", "Code");
        row("jsonMinify", "JSON Minify", "JSON Minify", "curlybraces", "Code & data", "Code");
        row("escapeString", "Escape String", "Escape string", "quote.opening", "Code & data", "Code");
    }
    void entries()
    {
        QFETCH(int, index);
        QFETCH(QString, id);
        QFETCH(QString, displayName);
        QFETCH(QString, menuTitle);
        QFETCH(QString, icon);
        QFETCH(QString, group);
        QFETCH(QString, category);
        QCOMPARE(TextTransform::allCases().size(), 24);
        const TextTransform t = TextTransform::allCases().at(index);
        QCOMPARE(t.rawValue(), id);
        QCOMPARE(t.id(), id);
        QCOMPARE(t.displayName(), displayName);
        QCOMPARE(t.menuTitle(), menuTitle);
        QCOMPARE(t.icon(), icon);
        QCOMPARE(t.group().rawValue(), group);
        QCOMPARE(t.category().rawValue(), category);
        QVERIFY(t.group().transforms().contains(t));
        QVERIFY(t.category().transforms().contains(t));
        QCOMPARE(TextTransform::fromRawValue(id), std::optional<TextTransform>(t));
        QCOMPARE(t.toJson(), QJsonValue(id));
        QCOMPARE(TextTransform::fromJson(QJsonValue(id)), std::optional<TextTransform>(t));
    }

    void identifiersAreExact_data()
    {
        QTest::addColumn<QJsonValue>("json");
        QTest::newRow("display name") << QJsonValue(QStringLiteral("UPPERCASE"));
        QTest::newRow("capitalised") << QJsonValue(QStringLiteral("Uppercase"));
        QTest::newRow("snake display name") << QJsonValue(QStringLiteral("snake_case"));
        QTest::newRow("padded") << QJsonValue(QStringLiteral(" uppercase"));
        QTest::newRow("empty") << QJsonValue(QString());
        QTest::newRow("number") << QJsonValue(0);
        QTest::newRow("null") << QJsonValue();
    }
    void identifiersAreExact()
    {
        QFETCH(QJsonValue, json);
        QVERIFY(!TextTransform::fromJson(json));
        QVERIFY(!TextTransform::fromRawValue(json.toString()));
    }

    void groupsAndCategories()
    {
        QStringList groupLists;
        for (TransformGroup g : TransformGroup::allCases()) {
            groupLists.append(g.rawValue() + u':' + transformIds(g.transforms()).join(u','));
            QCOMPARE(g.id(), g.rawValue());
            QCOMPARE(TransformGroup::fromRawValue(g.rawValue()), std::optional<TransformGroup>(g));
        }
        QCOMPARE(groupLists,
                 (QStringList{"Change case:uppercase,lowercase,titleCase,sentenceCase,camelCase,snakeCase,kebabCase,"
                              "pascalCase",
                              "Clean up:stripHTML,stripFormatting,trimWhitespace,removeBlankLines",
                              "Lines:sortLines,reverseLines,uniqueLines",
                              "Encode / Decode:urlEncode,urlDecode,base64Encode,base64Decode,htmlEntitiesEncode,"
                              "htmlEntitiesDecode",
                              "Code & data:jsonFormat,jsonMinify,escapeString"}));

        QStringList categoryLists;
        for (TransformCategory c : TransformCategory::allCases()) {
            categoryLists.append(c.rawValue() + u':' + QString::number(c.transforms().size()));
            QCOMPARE(TransformCategory::fromRawValue(c.rawValue()), std::optional<TransformCategory>(c));
        }
        QCOMPARE(categoryLists, (QStringList{"Case:8", "Format:7", "Encode:6", "Code:3"}));
        QCOMPARE(transformIds(TransformCategory(TransformCategory::format).transforms()),
                 (QStringList{"stripHTML", "stripFormatting", "trimWhitespace", "removeBlankLines", "sortLines",
                              "reverseLines", "uniqueLines"}));

        QVERIFY(!TransformGroup::fromRawValue(QStringLiteral("changeCase")));
        QVERIFY(!TransformCategory::fromRawValue(QStringLiteral("caseTransform")));
    }

    void codecsPairEncodeWithDecode()
    {
        QStringList pairs;
        for (TransformCodec c : TransformCodec::allCases()) {
            pairs.append(c.rawValue() + u':' + c.encode().rawValue() + u'/' + c.decode().rawValue());
            QCOMPARE(c.encode().codec(), std::optional<TransformCodec>(c));
            QCOMPARE(c.decode().codec(), std::optional<TransformCodec>(c));
            QCOMPARE(TransformCodec::fromRawValue(c.id()), std::optional<TransformCodec>(c));
        }
        QCOMPARE(pairs, (QStringList{"url:urlEncode/urlDecode", "base64:base64Encode/base64Decode",
                                     "htmlEntities:htmlEntitiesEncode/htmlEntitiesDecode"}));
        QVERIFY(!TextTransform(TextTransform::jsonFormat).codec());
        QVERIFY(!TextTransform(TextTransform::pascalCase).codec());
        QVERIFY(!TransformCodec::fromRawValue(QStringLiteral("URL")));
    }

    void hashingFollowsTheIdentifier()
    {
        QSet<TextTransform> set;
        for (TextTransform t : TextTransform::allCases())
            set.insert(t);
        set.insert(TextTransform::uppercase);
        QCOMPARE(set.size(), 24);
        QCOMPARE(qHash(TextTransform(TextTransform::snakeCase), 7), qHash(QStringLiteral("snakeCase"), 7));
    }
};

QB_TEST(TestTransformCatalogue)
#include "tst_transform_catalogue.moc"
