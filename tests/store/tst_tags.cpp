#include "TestSupport.h"

#include "TagManager.h"
#include "UserDefaults.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>

class TestTagColors : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }
    void cleanup() { UserDefaults::standard().clear(); }

    void rawValues()
    {
        QCOMPARE(TagColors::allCases().size(), 12);
        QCOMPARE(TagColors::rawValue(TagColors::allCases().first()), QStringLiteral("red"));
        QCOMPARE(TagColors::rawValue(TagColors::allCases().last()), QStringLiteral("gray"));
        QCOMPARE(TagColors::fromRawValue(u"mint"), std::optional<TagColor>(TagColor::mint));
        QVERIFY(!TagColors::fromRawValue(u"Red"));
        QVERIFY(!TagColors::fromRawValue(u"grey"));
    }

    void storedMaps_data()
    {
        QTest::addColumn<QVariant>("stored");  // invalid: no key
        QTest::addColumn<QString>("tag");
        QTest::addColumn<QString>("color");
        QTest::addColumn<int>("entries");
        QTest::newRow("no key") << QVariant() << "anything" << "blue" << 0;
        QTest::newRow("stored map") << QVariant(QByteArray(R"({"work":"red","home":"green"})")) << "Work" << "red" << 2;
        QTest::newRow("keys taken as stored") << QVariant(QByteArray(R"({"Work":"red"})")) << "Work" << "blue" << 1;
        QTest::newRow("one bad value empties the map")
            << QVariant(QByteArray(R"({"work":"red","home":"Green"})")) << "work" << "blue" << 0;
        QTest::newRow("malformed JSON") << QVariant(QByteArray("{work")) << "work" << "blue" << 0;
        QTest::newRow("a string, not data") << QVariant(QStringLiteral(R"({"work":"red"})")) << "work" << "blue" << 0;
    }
    void storedMaps()
    {
        QFETCH(QVariant, stored);
        QFETCH(QString, tag);
        QFETCH(QString, color);
        QFETCH(int, entries);
        if (stored.isValid())
            UserDefaults::standard().set(TagManager::userDefaultsKey, stored);
        TagManager manager;
        QCOMPARE(TagColors::rawValue(manager.color(tag)), color);
        QCOMPARE(manager.tagColors().size(), entries);
        // Loading never rewrites the key.
        QCOMPARE(UserDefaults::standard().object(TagManager::userDefaultsKey), stored);
    }

    void setColorSavesTheWholeMap()
    {
        UserDefaults::standard().set(TagManager::userDefaultsKey, QByteArray(R"({"old":"RED"})"));
        TagManager manager;
        QSignalSpy changed(&manager, &TagManager::tagColorsChanged);
        manager.setColor(TagColor::red, QStringLiteral("WoRk"));
        manager.setColor(TagColor::red, QStringLiteral("work"));  // same colour: observers told again
        QCOMPARE(changed.size(), 2);
        QCOMPARE(manager.color(QStringLiteral("work")), TagColor::red);
        QCOMPARE(manager.color(QStringLiteral("WORK")), TagColor::red);
        const auto data = UserDefaults::standard().data(TagManager::userDefaultsKey);
        QVERIFY(data.has_value());
        QCOMPARE(*data, QByteArray(R"({"work":"red"})"));
        manager.setColor(TagColor::teal, QStringLiteral("Ünïcode"));
        const QJsonObject object = QJsonDocument::fromJson(*UserDefaults::standard().data(TagManager::userDefaultsKey)).object();
        QCOMPARE(object.value(QStringLiteral("ünïcode")).toString(), QStringLiteral("teal"));
        QCOMPARE(TagManager().color(QStringLiteral("ÜNÏCODE")), TagColor::teal);
    }
};

QB_TEST(TestTagColors)
#include "tst_tags.moc"
