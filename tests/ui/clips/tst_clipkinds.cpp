#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ContentKindCache.h"

class TestClipKinds : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void kindOfAClip_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<bool>("language");
        QTest::addColumn<QString>("kind");
        QTest::newRow("link that looks like code") << "link" << true << "link";
        QTest::newRow("colour") << "color" << true << "color";
        QTest::newRow("image") << "image" << false << "image";
        QTest::newRow("file") << "file" << false << "file";
        QTest::newRow("plain text") << "plainText" << false << "text";
        QTest::newRow("rich text with code") << "richText" << true << "code";
        QTest::newRow("unknown stored type") << "sticker" << true << "code";
        QTest::newRow("unknown stored type, prose") << "sticker" << false << "text";
    }
    void kindOfAClip()
    {
        QFETCH(QString, type);
        QFETCH(bool, language);
        QFETCH(QString, kind);
        ClipboardItem item;
        item.setType(type);
        bool asked = false;
        const QBContentKind k = ContentKindCache::classify(item, [&] {
            asked = true;
            return language;
        });
        QCOMPARE(k.rawValue(), kind);
        // The language guess runs for text clips only.
        QCOMPARE(asked, type == u"plainText" || type == u"richText" || type == u"sticker");
    }

};

QB_TEST(TestClipKinds)
#include "tst_clipkinds.moc"
