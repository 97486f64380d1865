#include "TestSupport.h"

#include "RecognisedData.h"

namespace {

// Lines of words as recognition gives them (boxes do not matter here).
QList<OCRLine> ocrLines(const QStringList &texts)
{
    QList<OCRLine> lines;
    for (const QString &text : texts) {
        OCRLine line;
        line.text = text;
        for (const QString &word : text.split(u' ', Qt::SkipEmptyParts))
            line.words << OCRWord{word};
        lines << line;
    }
    return lines;
}

// "kind:text@line:first-last" for each datum found.
QStringList described(const QList<RecognisedData::Found> &found)
{
    QStringList out;
    for (const RecognisedData::Found &f : found) {
        const char *kind = f.kind == RecognisedData::Kind::link ? "link" : f.kind == RecognisedData::Kind::email ? "email" : "phone";
        out << QStringLiteral("%1:%2@%3:%4-%5").arg(QLatin1String(kind), f.text).arg(f.line).arg(f.firstWord).arg(f.lastWord);
    }
    return out;
}

} // namespace

class TestRecognisedData : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void findsWhatTheWordsHold_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("found");
        QTest::newRow("address in a sentence") << QStringList{"Visit https://127.0.0.1:8080/pay today."}
                                               << QStringList{"link:https://127.0.0.1:8080/pay@0:1-1"};
        QTest::newRow("bare host, in brackets") << QStringList{"(see example.org/docs)"}
                                                << QStringList{"link:example.org/docs@0:1-1"};
        QTest::newRow("mail address") << QStringList{"Mail billing@example.org, thanks"}
                                      << QStringList{"email:billing@example.org@0:1-1"};
        QTest::newRow("mailto") << QStringList{"mailto:team@example.org"} << QStringList{"email:team@example.org@0:0-0"};
        QTest::newRow("phone over words") << QStringList{"or call +1 555 123 4567."}
                                          << QStringList{"phone:+1 555 123 4567@0:2-5"};
        QTest::newRow("phone with brackets") << QStringList{"Tel (030) 1234-5678 daily"}
                                             << QStringList{"phone:(030) 1234-5678@0:1-2"};
        QTest::newRow("one line each") << QStringList{"Quarterly invoice ready", "Mail a@b.io or call 555-123-4567"}
                                       << QStringList{"email:a@b.io@1:1-1", "phone:555-123-4567@1:4-4"};
        QTest::newRow("numbers that are no phone")
            << QStringList{"Invoice 4711 of 2024-01-15 from 192.168.1.20", "Code 123456", "Card 4111 1111 1111 1111",
                           "12 345 678 901 234 567 890"}
            << QStringList{};
        QTest::newRow("file names and words") << QStringList{"open notes.txt and main.py now"} << QStringList{};
        QTest::newRow("no words") << QStringList{} << QStringList{};
    }
    void findsWhatTheWordsHold()
    {
        QFETCH(QStringList, lines);
        QFETCH(QStringList, found);
        QCOMPARE(described(RecognisedData::find(ocrLines(lines))), found);
    }

    void eachHasItsAddress()
    {
        const QList<RecognisedData::Found> found =
            RecognisedData::find(ocrLines({"example.org/a billing@example.org +1 555 123 4567"}));
        QCOMPARE(found.size(), 3);
        QCOMPARE(found[0].url, QUrl(QStringLiteral("https://example.org/a")));
        QCOMPARE(found[1].url, QUrl(QStringLiteral("mailto:billing@example.org")));
        QVERIFY(found[2].url.isEmpty());
    }
};

QB_TEST(TestRecognisedData)

#include "tst_recogniseddata.moc"
