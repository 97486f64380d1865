#include "TestSupport.h"

#include "EditItemSheetModel.h"

#include <QSignalSpy>

// The edit sheet's counts, modified state and Save, with savers that store
// or refuse the text.
class TestEditItemSheet : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void counts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("counts");

        QTest::newRow("empty") << "" << "0 characters · 0 lines";
        QTest::newRow("one letter") << "a" << "1 characters · 1 line";
        QTest::newRow("letter and line feed") << "a\n" << "2 characters · 2 lines";
        QTest::newRow("three lines") << "one\ntwo\nthree" << "13 characters · 3 lines";
        // CR LF is one character and, as everywhere in the program, one break.
        QTest::newRow("CR LF") << "a\r\nb" << "3 characters · 2 lines";
        QTest::newRow("emoji is one character") << QString::fromUtf8("\xF0\x9F\x98\x80") << "1 characters · 1 line";
        QTest::newRow("paragraph separator") << QString::fromUtf16(u"a\u2029b") << "3 characters · 2 lines";
    }
    void counts()
    {
        QFETCH(QString, text);
        QFETCH(QString, counts);
        EditItemSheetModel sheet;
        sheet.load(QStringLiteral("stored"), QStringLiteral("plainText"));
        sheet.setText(text);
        QCOMPARE(sheet.countsText(), counts);
    }

    void modifiedAndSave_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("modified");
        QTest::addColumn<bool>("canSave");

        QTest::newRow("unchanged") << "hello" << "hello" << false << false;
        QTest::newRow("one more letter") << "hello" << "hellox" << true << true;
        QTest::newRow("typed back") << "hello" << "hello" << false << false;
        QTest::newRow("case matters") << "hello" << "Hello" << true << true;
        QTest::newRow("all deleted") << "hello" << "" << true << false;
        QTest::newRow("only spaces") << "hello" << "   " << true << true;
        QTest::newRow("no stored text, typed") << "" << "new" << true << true;
        QTest::newRow("no stored text, nothing typed") << "" << "" << false << false;
    }
    void modifiedAndSave()
    {
        QFETCH(QString, stored);
        QFETCH(QString, typed);
        QFETCH(bool, modified);
        QFETCH(bool, canSave);

        EditItemSheetModel sheet;
        QString received;
        sheet.setSaver([&received](const QString &text) {
            received = text;
            return QString();
        });
        sheet.load(stored, QStringLiteral("plainText"));
        QVERIFY(!sheet.isModified());
        sheet.setText(typed);
        QCOMPARE(sheet.isModified(), modified);
        QCOMPARE(sheet.canSave(), canSave);

        QSignalSpy saved(&sheet, &EditItemSheetModel::saved);
        QSignalSpy closed(&sheet, &EditItemSheetModel::closed);
        QCOMPARE(sheet.save(), canSave);
        QCOMPARE(saved.size(), canSave ? 1 : 0);
        QCOMPARE(closed.size(), canSave ? 1 : 0);
        QCOMPARE(received, canSave ? typed : QString());   // passed unchanged, spaces and all
    }

    // A refused save keeps the sheet and every typed character, and says why;
    // the next successful save clears the reason.
    void aFailedSaveKeepsTheText()
    {
        EditItemSheetModel sheet;
        QString refusal = QStringLiteral("Failed to edit item: disk full");
        sheet.setSaver([&refusal](const QString &) { return refusal; });
        sheet.load(QStringLiteral("old"), QStringLiteral("plainText"));
        sheet.setText(QStringLiteral("new text"));

        QSignalSpy closed(&sheet, &EditItemSheetModel::closed);
        QVERIFY(!sheet.save());
        QCOMPARE(closed.size(), 0);
        QCOMPARE(sheet.text(), QStringLiteral("new text"));
        QCOMPARE(sheet.errorMessage(), refusal);
        QVERIFY(sheet.canSave());

        refusal.clear();
        QVERIFY(sheet.save());
        QCOMPARE(closed.size(), 1);
        QVERIFY(sheet.errorMessage().isEmpty());
    }

    void headerAndTypes_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<bool>("rich");

        QTest::newRow("plain") << "plainText" << "Plain text · 5 characters" << false;
        QTest::newRow("rich") << "richText" << "Rich text · 5 characters" << true;
        QTest::newRow("link") << "link" << "Link · 5 characters" << false;
        QTest::newRow("colour") << "color" << "Color · 5 characters" << false;
        QTest::newRow("unknown reads as plain") << "sticker" << "Plain text · 5 characters" << false;
    }
    void headerAndTypes()
    {
        QFETCH(QString, type);
        QFETCH(QString, subtitle);
        QFETCH(bool, rich);
        EditItemSheetModel sheet;
        sheet.load(QStringLiteral("hello"), type);
        QCOMPARE(sheet.subtitle(), subtitle);
        QCOMPARE(sheet.isRichText(), rich);
        sheet.setText(QStringLiteral("hi"));
        QVERIFY(sheet.subtitle().endsWith(QStringLiteral(" · 2 characters")));
    }

    // The clip's own text: the plain string of rich text, nothing for an image
    // or for bytes that are not UTF-8.
    void loadsTheClipsText()
    {
        ClipboardItem::Values v;
        v.type = ClipboardType::image;
        v.content = QByteArray("\x89PNG\r\n", 6);
        EditItemSheetModel sheet;
        sheet.load(ClipboardItem(v));
        QCOMPARE(sheet.text(), QString());
        QCOMPARE(sheet.typeLabel(), QStringLiteral("Image"));
        QVERIFY(!sheet.canSave());

        v.type = ClipboardType::richText;
        v.content = QByteArray("{\\rtf1\\ansi {\\b bold} text}");
        sheet.load(ClipboardItem(v));
        QCOMPARE(sheet.text(), QStringLiteral("bold text"));
        QVERIFY(sheet.isRichText());

        v.type = ClipboardType::plainText;
        v.content = QByteArray("\xff\xfe broken");
        sheet.load(ClipboardItem(v));
        QCOMPARE(sheet.text(), QString());
    }
};

QB_TEST(TestEditItemSheet)
#include "tst_editsheet.moc"
