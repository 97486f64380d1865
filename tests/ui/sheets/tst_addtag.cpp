#include "TestSupport.h"

#include "AddTagPopoverModel.h"

#include <QSignalSpy>

// The add-tag popover's checks of the typed name, and what it hands on.
class TestAddTagPopover : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void validation_data()
    {
        QTest::addColumn<QStringList>("existing");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("trimmed");

        const QString thirty(30, QLatin1Char('a'));
        QString emoji;
        for (int i = 0; i < 30; ++i)
            emoji += QString::fromUtf8("\xF0\x9F\x98\x80");   // 60 UTF-16 units, 30 characters
        const QString family = QString::fromUtf8("\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7");

        QTest::newRow("empty") << QStringList() << "" << false << "" << "";
        QTest::newRow("only spaces and newlines") << QStringList() << "  \n\t " << false << "" << "";
        QTest::newRow("spaces around") << QStringList() << "  Work  " << true << "" << "Work";
        QTest::newRow("inner spaces stay") << QStringList() << " to do " << true << "" << "to do";
        QTest::newRow("duplicate ignoring case") << QStringList{"work"} << "Work" << false << "Tag already exists"
                                                 << "Work";
        QTest::newRow("existing tags are not trimmed") << QStringList{" work"} << "work" << true << "" << "work";
        QTest::newRow("30 characters") << QStringList() << thirty << true << "" << thirty;
        QTest::newRow("31 characters") << QStringList() << thirty + "a" << false
                                       << "Tag name too long (max 30 characters)" << thirty + "a";
        QTest::newRow("too long beats duplicate") << QStringList{thirty + "a"} << thirty + "a" << false
                                                  << "Tag name too long (max 30 characters)" << thirty + "a";
        QTest::newRow("30 emoji") << QStringList() << emoji << true << "" << emoji;
        QTest::newRow("a joined emoji is one character")
            << QStringList() << QString(29, QLatin1Char('x')) + family << true << "" << QString(29, QLatin1Char('x')) + family;
    }
    void validation()
    {
        QFETCH(QStringList, existing);
        QFETCH(QString, typed);
        QFETCH(bool, valid);
        QFETCH(QString, message);
        QFETCH(QString, trimmed);

        AddTagPopoverModel model;
        model.setExistingTags(existing);
        model.setTagName(typed);
        QCOMPARE(model.isValid(), valid);
        QCOMPARE(model.validationMessage(), message);
        QCOMPARE(model.trimmedName(), trimmed);

        QSignalSpy added(&model, &AddTagPopoverModel::added);
        QSignalSpy dismissed(&model, &AddTagPopoverModel::dismissed);
        QCOMPARE(model.add(), valid);
        QCOMPARE(added.size(), valid ? 1 : 0);
        QCOMPARE(dismissed.size(), valid ? 1 : 0);
        if (valid)
            QCOMPARE(added.first().at(0).toString(), trimmed);
    }

    // Add hands on the name and colour, then asks to close; cancel only asks to close.
    void addThenDismissInThatOrder()
    {
        AddTagPopoverModel model;
        QStringList events;
        connect(&model, &AddTagPopoverModel::added, this,
                [&](const QString &name, const QString &color) { events << "added " + name + " " + color; });
        connect(&model, &AddTagPopoverModel::dismissed, this, [&] { events << "dismissed"; });

        QCOMPARE(model.selectedColor(), QStringLiteral("blue"));
        model.setSelectedColor(QStringLiteral("teal"));
        model.setSelectedColor(QStringLiteral("gray"));   // not offered: stays teal
        QCOMPARE(model.selectedColor(), QStringLiteral("teal"));
        model.setTagName(QStringLiteral("  Work  "));
        QVERIFY(model.add());
        QCOMPARE(events, (QStringList{"added Work teal", "dismissed"}));

        events.clear();
        model.cancel();
        QCOMPARE(events, QStringList{"dismissed"});

        model.reset();
        QCOMPARE(model.tagName(), QString());
        QCOMPARE(model.selectedColor(), QStringLiteral("blue"));
    }

    void colourOptions()
    {
        QCOMPARE(AddTagPopoverModel::colorOptions(),
                 (QStringList{"red", "orange", "yellow", "green", "teal", "blue", "purple", "pink"}));
        QCOMPARE(AddTagPopoverModel::colorTitle(QStringLiteral("red")), QStringLiteral("Red"));
    }
};

QB_TEST(TestAddTagPopover)
#include "tst_addtag.moc"
