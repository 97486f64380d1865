#include "TestSupport.h"

#include "ModelRow.h"
#include "RuleModel.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace {
QJsonObject object(const char *json) { return QJsonDocument::fromJson(QByteArray(json)).object(); }
} // namespace

class TestRuleModel : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void conditionDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<QString>("detector");  // empty: none
        QTest::addColumn<QString>("text");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<int>("apps");
        QTest::addColumn<QString>("contentType");

        QTest::newRow("empty object") << QByteArray("{}") << "text" << "contains" << "" << "" << 0LL << 0LL << 0 << "";
        QTest::newRow("size without op takes between")
            << QByteArray(R"({"field":"size","min":1,"max":2})") << "size" << "between" << "" << "" << 1LL << 2LL
            << 0 << "";
        QTest::newRow("unknown field keeps a valid op")
            << QByteArray(R"({"field":"colour","op":"matches","text":"^a"})") << "text" << "matches" << ""
            << "^a" << 0LL << 0LL << 0 << "";
        QTest::newRow("op outside the field's list stays")
            << QByteArray(R"({"field":"text","op":"between"})") << "text" << "between" << "" << "" << 0LL << 0LL
            << 0 << "";
        QTest::newRow("unknown op takes the field's first")
            << QByteArray(R"({"field":"website","op":"IS"})") << "website" << "is" << "" << "" << 0LL << 0LL << 0
            << "";
        QTest::newRow("detector") << QByteArray(R"({"field":"content","detector":"apiKey"})") << "content" << "is"
                                  << "apiKey" << "" << 0LL << 0LL << 0 << "";
        QTest::newRow("detector in capitals is none")
            << QByteArray(R"({"field":"content","detector":"APIKEY"})") << "content" << "is" << "" << "" << 0LL
            << 0LL << 0 << "";
        QTest::newRow("one bad app empties the list")
            << QByteArray(R"({"field":"sourceApp","apps":[{"bundleID":"a","name":"A"},{"bundleID":"b"}]})")
            << "sourceApp" << "is" << "" << "" << 0LL << 0LL << 0 << "";
        QTest::newRow("apps") << QByteArray(R"({"field":"sourceApp","apps":[{"bundleID":"a","name":"A"},{"bundleID":"b","name":""}]})")
                              << "sourceApp" << "is" << "" << "" << 0LL << 0LL << 2 << "";
        QTest::newRow("fraction and text are wrong types")
            << QByteArray(R"({"field":"length","min":2.5,"max":"64"})") << "length" << "between" << "" << ""
            << 0LL << 0LL << 0 << "";
        QTest::newRow("out of 64-bit range")
            << QByteArray(R"({"field":"length","min":9223372036854775808,"max":-9223372036854775808})")
            << "length" << "between" << "" << "" << 0LL << std::numeric_limits<qint64>::min() << 0 << "";
        QTest::newRow("whole number written with an exponent")
            << QByteArray(R"({"field":"time","min":1e1,"max":2.0})") << "time" << "between" << "" << "" << 10LL
            << 2LL << 0 << "";
        QTest::newRow("nulls and wrong kinds")
            << QByteArray(R"({"field":null,"op":3,"detector":true,"text":["x"],"apps":{},"contentType":5})")
            << "text" << "contains" << "" << "" << 0LL << 0LL << 0 << "";
        QTest::newRow("content type kept as written")
            << QByteArray(R"({"field":"contentType","contentType":"movie"})") << "contentType" << "is" << ""
            << "" << 0LL << 0LL << 0 << "movie";
    }
    void conditionDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, field);
        QFETCH(QString, op);
        QFETCH(QString, detector);
        QFETCH(QString, text);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(int, apps);
        QFETCH(QString, contentType);

        const auto c = RuleCondition::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(c);
        QVERIFY(!c->id.isNull());
        QCOMPARE(c->field.rawValue(), field);
        QCOMPARE(c->op.rawValue(), op);
        QCOMPARE(c->detector ? c->detector->rawValue() : QString(), detector);
        QCOMPARE(c->text, text);
        QCOMPARE(c->min, min);
        QCOMPARE(c->max, max);
        QCOMPARE(c->apps.size(), apps);
        QCOMPARE(c->contentType, contentType);
    }

    void actionDecoding_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QStringList>("tags");
        QTest::addColumn<qint64>("amount");
        QTest::addColumn<QString>("unit");
        QTest::addColumn<QString>("transform");  // "-" for none
        QTest::addColumn<QString>("collectionID");
        QTest::addColumn<QString>("collectionName");
        QTest::addColumn<QString>("maskMode");

        QTest::newRow("empty object") << QByteArray("{}") << "addTag" << QStringList() << 1LL << "minutes" << "-"
                                      << "-" << "-" << "listAndPreviews";
        QTest::newRow("expire without unit means minutes")
            << QByteArray(R"({"kind":"expire","amount":30})") << "expire" << QStringList() << 30LL << "minutes"
            << "-" << "-" << "-" << "listAndPreviews";
        QTest::newRow("fractional amount") << QByteArray(R"({"kind":"expire","amount":2.5,"unit":"hours"})")
                                           << "expire" << QStringList() << 1LL << "hours" << "-" << "-" << "-"
                                           << "listAndPreviews";
        QTest::newRow("zero amount stays") << QByteArray(R"({"kind":"expire","amount":0})") << "expire"
                                           << QStringList() << 0LL << "minutes" << "-" << "-" << "-"
                                           << "listAndPreviews";
        QTest::newRow("one non-string tag empties the list")
            << QByteArray(R"({"tags":["a",2]})") << "addTag" << QStringList() << 1LL << "minutes" << "-" << "-"
            << "-" << "listAndPreviews";
        QTest::newRow("tags kept as written") << QByteArray(R"({"tags":["a",""," b "]})") << "addTag"
                                              << QStringList{"a", "", " b "} << 1LL << "minutes" << "-" << "-"
                                              << "-" << "listAndPreviews";
        QTest::newRow("unknown kind, unit and mask")
            << QByteArray(R"({"kind":"explode","unit":"weeks","maskMode":"all"})") << "addTag" << QStringList()
            << 1LL << "minutes" << "-" << "-" << "-" << "listAndPreviews";
        QTest::newRow("optionals")
            << QByteArray(R"({"kind":"addToCollection","collectionID":"0f8fad5b-d9cb-469f-a165-70867728950e","collectionName":"Work","transform":"nope","maskMode":"listOnly"})")
            << "addToCollection" << QStringList() << 1LL << "minutes" << "nope"
            << "0F8FAD5B-D9CB-469F-A165-70867728950E" << "Work" << "listOnly";
        QTest::newRow("unreadable collection id is absent")
            << QByteArray(R"({"kind":"addToCollection","collectionID":"{0f8fad5b-d9cb-469f-a165-70867728950e}"})")
            << "addToCollection" << QStringList() << 1LL << "minutes" << "-" << "-" << "-" << "listAndPreviews";
    }
    void actionDecoding()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, kind);
        QFETCH(QStringList, tags);
        QFETCH(qint64, amount);
        QFETCH(QString, unit);
        QFETCH(QString, transform);
        QFETCH(QString, collectionID);
        QFETCH(QString, collectionName);
        QFETCH(QString, maskMode);

        const auto a = RuleAction::fromJson(QJsonDocument::fromJson(json).object());
        QVERIFY(a);
        QVERIFY(!a->id.isNull());
        QCOMPARE(a->kind.rawValue(), kind);
        QCOMPARE(a->tags, tags);
        QCOMPARE(a->amount, amount);
        QCOMPARE(a->unit.rawValue(), unit);
        QCOMPARE(a->transform.value_or(QStringLiteral("-")), transform);
        QCOMPARE(a->collectionID ? StoreValues::uuidText(*a->collectionID) : QStringLiteral("-"), collectionID);
        QCOMPARE(a->collectionName.value_or(QStringLiteral("-")), collectionName);
        QCOMPARE(a->maskMode.rawValue(), maskMode);
    }

    void idsReadBack()
    {
        const auto c = RuleCondition::fromJson(object(R"({"id":"0f8fad5b-d9cb-469f-a165-70867728950e"})"));
        QCOMPARE(StoreValues::uuidText(c->id), QStringLiteral("0F8FAD5B-D9CB-469F-A165-70867728950E"));
        const auto bad = RuleCondition::fromJson(object(R"({"id":"not-a-uuid"})"));
        QVERIFY(!bad->id.isNull());  // a fresh one
        QVERIFY(RuleCondition::fromJson(object("{}"))->id != RuleCondition::fromJson(object("{}"))->id);
    }

    void encodingWritesOptionalKeysOnlyWhenPresent()
    {
        const RuleCondition c = RuleCondition::blank(ConditionField::text);
        const QJsonObject o = c.toJson();
        QVERIFY(!o.contains(QStringLiteral("detector")));
        QCOMPARE(QStringList(o.keys()),
                 (QStringList{"apps", "contentType", "field", "id", "max", "min", "op", "text"}));
        QCOMPARE(RuleCondition::fromJson(o), std::optional<RuleCondition>(c));

        RuleAction a = RuleAction::blank(RuleActionKind::pin);
        QCOMPARE(QStringList(a.toJson().keys()),
                 (QStringList{"amount", "id", "kind", "maskMode", "tags", "unit"}));
        QCOMPARE(RuleAction::fromJson(a.toJson()), std::optional<RuleAction>(a));
    }

    void listsRoundTrip()
    {
        RuleCondition c = RuleCondition::blank(ConditionField::sourceApp);
        c.apps = {{QStringLiteral("org.mozilla.firefox"), QStringLiteral("Firefox")}, {QString(), QString()}};
        c.min = std::numeric_limits<qint64>::max();
        c.max = std::numeric_limits<qint64>::min();
        c.text = QStringLiteral("https://example.com/\"x\"\n");
        const QList<RuleCondition> conditions{c, RuleCondition::blank(ConditionField::content)};
        QCOMPARE(RuleCondition::decodeList(RuleCondition::encodeList(conditions)), conditions);

        RuleAction a = RuleAction::blank(RuleActionKind::addToCollection);
        a.collectionID = QUuid::createUuid();
        a.collectionName = QString();
        a.tags = {QString(), QStringLiteral("ü")};
        a.amount = 0;
        a.transform = QStringLiteral("noSuchTransform");
        a.maskMode = MaskMode::listOnly;
        const QList<RuleAction> actions{a, RuleAction::blank(RuleActionKind::expire)};
        QCOMPARE(RuleAction::decodeList(RuleAction::encodeList(actions)), actions);

        QCOMPARE(RuleCondition::decodeList("[]"), std::optional<QList<RuleCondition>>(QList<RuleCondition>()));
    }

    void listDecodingFailures_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("not json") << QByteArray("[{");
        QTest::newRow("object instead of array") << QByteArray("{}");
        QTest::newRow("one element is not an object") << QByteArray(R"([{"field":"text"}, 3])");
        QTest::newRow("null element") << QByteArray("[null]");
        QTest::newRow("empty bytes") << QByteArray();
    }
    void listDecodingFailures()
    {
        QFETCH(QByteArray, json);
        QVERIFY(!RuleCondition::decodeList(json));
        QVERIFY(!RuleAction::decodeList(json));
    }

    void conditionBlanks_data()
    {
        QTest::addColumn<int>("field");
        QTest::addColumn<QString>("op");
        QTest::addColumn<qint64>("min");
        QTest::addColumn<qint64>("max");
        QTest::addColumn<QString>("contentType");
        QTest::addColumn<bool>("passwordDetector");
        QTest::newRow("content") << int(ConditionField::content) << "is" << 0LL << 0LL << "" << true;
        QTest::newRow("text") << int(ConditionField::text) << "contains" << 0LL << 0LL << "" << false;
        QTest::newRow("length") << int(ConditionField::length) << "between" << 8LL << 64LL << "" << false;
        QTest::newRow("sourceApp") << int(ConditionField::sourceApp) << "is" << 0LL << 0LL << "" << false;
        QTest::newRow("website") << int(ConditionField::website) << "is" << 0LL << 0LL << "" << false;
        QTest::newRow("contentType") << int(ConditionField::contentType) << "is" << 0LL << 0LL << "plainText"
                                     << false;
        QTest::newRow("size") << int(ConditionField::size) << "between" << 0LL << 1024LL << "" << false;
        QTest::newRow("time") << int(ConditionField::time) << "between" << 9LL << 17LL << "" << false;
    }
    void conditionBlanks()
    {
        QFETCH(int, field);
        QFETCH(QString, op);
        QFETCH(qint64, min);
        QFETCH(qint64, max);
        QFETCH(QString, contentType);
        QFETCH(bool, passwordDetector);
        const RuleCondition c = RuleCondition::blank(ConditionField::Value(field));
        QVERIFY(!c.id.isNull());
        QCOMPARE(int(c.field), field);
        QCOMPARE(c.op.rawValue(), op);
        QCOMPARE(c.min, min);
        QCOMPARE(c.max, max);
        QCOMPARE(c.contentType, contentType);
        QCOMPARE(c.detector == std::optional<DetectorKind>(DetectorKind::password), passwordDetector);
        QVERIFY(c.detector.has_value() == passwordDetector);
        QVERIFY(c.text.isEmpty() && c.apps.isEmpty());
    }

    void actionBlanks()
    {
        for (RuleActionKind kind : RuleActionKind::allCases()) {
            const RuleAction a = RuleAction::blank(kind);
            QVERIFY(!a.id.isNull());
            QCOMPARE(a.kind, kind);
            QVERIFY(a.tags.isEmpty());
            QCOMPARE(a.amount, 1);
            QCOMPARE(a.unit, kind == RuleActionKind::expire ? ExpiryUnit::days : ExpiryUnit::minutes);
            const std::optional<QString> transform = kind == RuleActionKind::changeCase ? std::optional<QString>("lowercase")
                : kind == RuleActionKind::transform                                      ? std::optional<QString>("removeBlankLines")
                                                                                         : std::nullopt;
            QCOMPARE(a.transform, transform);
            QVERIFY(!a.collectionID && !a.collectionName);
            QCOMPARE(a.maskMode, MaskMode::listAndPreviews);
        }
        QVERIFY(RuleAction::blank(RuleActionKind::pin).id != RuleAction::blank(RuleActionKind::pin).id);
    }

    void enumerations()
    {
        // Raw values read back exactly and only exactly.
        for (ConditionField f : ConditionField::allCases())
            QCOMPARE(ConditionField::fromRawValue(f.rawValue()), f);
        for (ConditionOp o : ConditionOp::allCases())
            QCOMPARE(ConditionOp::fromRawValue(o.rawValue()), o);
        for (RuleActionKind k : RuleActionKind::allCases())
            QCOMPARE(RuleActionKind::fromRawValue(k.id()), k);
        QVERIFY(!ConditionField::fromRawValue(u"Text"));
        QVERIFY(!RuleActionKind::fromRawValue(u"addtag"));
        QVERIFY(!MaskMode::fromRawValue(u""));

        QCOMPARE(ConditionField::allCases().size(), 8);
        QCOMPARE(RuleActionKind::allCases().size(), 14);
        QCOMPARE(RuleActionKind(RuleActionKind::hideFromPopover).title(), QStringLiteral("Hide from tray popover"));
        QCOMPARE(RuleActionKind(RuleActionKind::dontSave).title(), QStringLiteral("Don't save to history"));

        QStringList negated;
        for (ConditionOp o : ConditionOp::allCases())
            if (o.isNegated())
                negated << o.rawValue();
        QCOMPARE(negated, (QStringList{"isNot", "notContains", "notMatches", "notBetween"}));
        QCOMPARE(ConditionField(ConditionField::text).operators(),
                 (QList<ConditionOp>{ConditionOp::contains, ConditionOp::notContains, ConditionOp::matches,
                                     ConditionOp::notMatches}));
        QCOMPARE(ExpiryUnit(ExpiryUnit::days).seconds(), 86400);
    }

    void transformLists()
    {
        QStringList other;
        for (TextTransform t : RuleActionKind::otherTransforms())
            other << t.rawValue();
        QCOMPARE(other, (QStringList{"stripHTML", "removeBlankLines", "sortLines", "reverseLines", "uniqueLines",
                                     "urlEncode", "urlDecode", "base64Encode", "base64Decode", "htmlEntitiesEncode",
                                     "htmlEntitiesDecode", "jsonFormat", "jsonMinify", "escapeString"}));
        QStringList cases;
        for (TextTransform t : RuleActionKind::caseTransforms())
            cases << t.rawValue();
        QCOMPARE(cases, (QStringList{"uppercase", "lowercase", "titleCase", "sentenceCase", "camelCase", "snakeCase",
                                     "kebabCase", "pascalCase"}));
    }

    void glyphs()
    {
        QCOMPARE(glyph(DetectorKind::password), DetectorGlyph::password());
        QVERIFY(glyph(DetectorKind::password).isPassword());
        QCOMPARE(glyph(DetectorKind::apiKey), DetectorGlyph::symbol("key.horizontal"));
        QCOMPARE(glyph(DetectorKind::privateKey).symbolName(), QStringLiteral("terminal"));
        QCOMPARE(glyph(DetectorKind::oneTimeCode).symbolName(), QStringLiteral("iphone"));
        QCOMPARE(glyph(DetectorKind::privateIP).symbolName(), QStringLiteral("network"));
        QVERIFY(DetectorGlyph::symbol("at") != DetectorGlyph::symbol("phone"));
    }
};

QB_TEST(TestRuleModel)
#include "tst_rulemodel.moc"
