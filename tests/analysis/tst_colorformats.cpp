#include "TestSupport.h"

#include "ColorFormats.h"

class TestColorFormats : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void formats_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("hex");
        QTest::addColumn<QString>("rgb");
        QTest::addColumn<QString>("hsl");
        QTest::addColumn<QString>("name");
        const QString black = QStringLiteral("0\u00B0, 0%, 0%");
        QTest::newRow("red") << "#FF0000" << "#FF0000" << "255, 0, 0" << "0\u00B0, 100%, 50%" << "Red";
        QTest::newRow("without hash") << "ff0000" << "#ff0000" << "255, 0, 0" << "0\u00B0, 100%, 50%" << "Red";
        QTest::newRow("after a byte-order mark") << QStringLiteral("\uFEFF#ff0000") << "#ff0000" << "255, 0, 0"
                                                 << "0\u00B0, 100%, 50%" << "Red";
        QTest::newRow("white") << "#fff" << "#fff" << "255, 255, 255" << "0\u00B0, 0%, 100%" << "White";
        QTest::newRow("three digits doubled") << "#a5c" << "#a5c" << "170, 85, 204" << "282\u00B0, 53%, 56%"
                                              << "Medium Orchid";
        QTest::newRow("eight digits ignore alpha") << "#80FF0000" << "#80FF0000" << "255, 0, 0"
                                                   << "0\u00B0, 100%, 50%" << "Red";
        QTest::newRow("saturation cut not rounded") << "#336699" << "#336699" << "51, 102, 153"
                                                    << "210\u00B0, 49%, 40%" << "Steel Blue";
        QTest::newRow("cyan not aqua") << "#00FFFF" << "#00FFFF" << "0, 255, 255" << "180\u00B0, 100%, 50%" << "Cyan";
        QTest::newRow("magenta not fuchsia") << "FF00FF" << "#FF00FF" << "255, 0, 255" << "300\u00B0, 100%, 50%"
                                             << "Magenta";
        QTest::newRow("hue wraps for g < b") << "#FF0080" << "#FF0080" << "255, 0, 128" << "329\u00B0, 100%, 50%"
                                             << "Deep Pink";
        // Equally far from Teal and Dark Cyan: the earlier entry wins.
        QTest::newRow("tie takes the first") << "#005AB1" << "#005AB1" << "0, 90, 177" << "209\u00B0, 100%, 34%"
                                             << "Teal";
        for (const char *len : {"1", "12", "1234", "12345", "1234567"})
            QTest::newRow(qPrintable(QStringLiteral("%1 digits").arg(qstrlen(len))))
                << QString::fromLatin1(len) << "#" + QString::fromLatin1(len) << "0, 0, 0" << black << "Black";
        QTest::newRow("not hex") << "#zzzzzz" << "#zzzzzz" << "0, 0, 0" << black << "Black";
        QTest::newRow("five hex digits then junk") << "12345z" << "#12345z" << "1, 35, 69" << "210\u00B0, 97%, 13%"
                                                   << "Navy";
        QTest::newRow("two hashes") << "##FF0000" << "##FF0000" << "0, 0, 0" << black << "Black";
        QTest::newRow("empty") << "" << "#" << "0, 0, 0" << black << "Black";
    }
    void formats()
    {
        QFETCH(QString, input);
        QFETCH(QString, hex);
        QFETCH(QString, rgb);
        QFETCH(QString, hsl);
        QFETCH(QString, name);
        const ColorFormats f(input);
        QCOMPARE(f.hex, hex);
        QCOMPARE(f.rgb, rgb);
        QCOMPARE(f.hsl, hsl);
        QCOMPARE(f.name, name);
    }
};

QB_TEST(TestColorFormats)
#include "tst_colorformats.moc"
