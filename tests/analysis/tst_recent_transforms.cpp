#include "TestSupport.h"

#include "RecentTransforms.h"
#include "TransformTestSupport.h"
#include "UserDefaults.h"

class TestRecentTransforms : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { UserDefaults::standard().clear(); }
    void cleanup() { UserDefaults::standard().clear(); }

    void recordAndRead_data()
    {
        QTest::addColumn<QVariant>("stored");
        QTest::addColumn<QStringList>("recorded");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("absent") << QVariant() << QStringList{} << QStringList{};
        QTest::newRow("not a list") << QVariant(42) << QStringList{} << QStringList{};
        QTest::newRow("first") << QVariant() << QStringList{"jsonFormat"} << QStringList{"jsonFormat"};
        QTest::newRow("newest first") << QVariant() << QStringList{"uppercase", "lowercase"}
                                      << QStringList{"lowercase", "uppercase"};
        QTest::newRow("again moves to front") << QVariant() << QStringList{"uppercase", "lowercase", "uppercase"}
                                              << QStringList{"uppercase", "lowercase"};
        QTest::newRow("fourth pushes oldest out")
            << QVariant() << QStringList{"jsonFormat", "base64Encode", "sortLines", "titleCase"}
            << QStringList{"titleCase", "sortLines", "base64Encode"};
        QTest::newRow("unknown skipped on read")
            << QVariant(QStringList{"bogus", "lowercase", "Uppercase"}) << QStringList{} << QStringList{"lowercase"};
        QTest::newRow("unknown dropped at record")
            << QVariant(QStringList{"bogus", "lowercase"}) << QStringList{"uppercase"}
            << QStringList{"uppercase", "lowercase"};
        QTest::newRow("read keeps duplicates and length")
            << QVariant(QStringList{"lowercase", "lowercase", "uppercase", "titleCase"}) << QStringList{}
            << QStringList{"lowercase", "lowercase", "uppercase", "titleCase"};
        QTest::newRow("record cuts a long list to three")
            << QVariant(QStringList{"lowercase", "titleCase", "uppercase", "sortLines"})
            << QStringList{"uppercase"} << QStringList{"uppercase", "lowercase", "titleCase"};
    }
    void recordAndRead()
    {
        QFETCH(QVariant, stored);
        QFETCH(QStringList, recorded);
        QFETCH(QStringList, expected);
        const QString key = QStringLiteral("recentTransforms");
        if (stored.isValid())
            UserDefaults::standard().set(key, stored);
        for (const QString &id : recorded)
            RecentTransforms::record(transformNamed(id));
        QCOMPARE(transformIds(RecentTransforms::all()), expected);
        if (!recorded.isEmpty())
            QCOMPARE(UserDefaults::standard().stringArray(key), std::optional<QStringList>(expected));
    }
};

QB_TEST(TestRecentTransforms)
#include "tst_recent_transforms.moc"
