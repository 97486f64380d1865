#include "TestSupport.h"

#include "RuleActionRunner.h"
#include "RulesTestSupport.h"
#include "SmartCollection.h"

#include <QTimeZone>

using namespace rulestest;

namespace {

const QDateTime now(QDate(2024, 3, 1), QTime(12, 0), QTimeZone::utc());

RuleAction act(RuleActionKind kind) { return RuleAction::blank(kind); }

RuleAction tags(const QStringList &list)
{
    RuleAction a = act(RuleActionKind::addTag);
    a.tags = list;
    return a;
}

RuleAction mask(MaskMode mode)
{
    RuleAction a = act(RuleActionKind::mask);
    a.maskMode = mode;
    return a;
}

RuleAction toCollection(const std::optional<QUuid> &id, const std::optional<QString> &name)
{
    RuleAction a = act(RuleActionKind::addToCollection);
    a.collectionID = id;
    a.collectionName = name;
    return a;
}

ClipboardItemPtr clip(const QString &type, const QByteArray &content)
{
    auto item = textClip(QString());
    item->setType(type);
    item->setContent(content);
    item->setPreview(QStringLiteral("original preview"));
    item->setSize(12345);
    item->setIsTruncated(true);
    return item;
}

RuleActionRunner::Result run(const QList<RuleAction> &actions, ClipboardItem &item,
                             const QList<SmartCollectionPtr> &collections = {})
{
    return RuleActionRunner::apply(actions, item, collections, now);
}

} // namespace

class TestRuleActionRunner : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void expiry_data()
    {
        QTest::addColumn<QList<RuleAction>>("actions");
        QTest::addColumn<qint64>("existing");  // seconds from now; -1: none
        QTest::addColumn<qint64>("expected");  // seconds from now
        using A = QList<RuleAction>;
        QTest::newRow("zero amount is one unit") << A{expire(0, ExpiryUnit::minutes)} << -1LL << 60LL;
        QTest::newRow("negative amount is one unit") << A{expire(-5, ExpiryUnit::hours)} << -1LL << 3600LL;
        QTest::newRow("two days") << A{expire(2, ExpiryUnit::days)} << -1LL << 172800LL;
        QTest::newRow("the earlier of two") << A{expire(1, ExpiryUnit::days), expire(10, ExpiryUnit::minutes)} << -1LL
                                            << 600LL;
        QTest::newRow("never later than an earlier expiry") << A{expire(10, ExpiryUnit::minutes)} << 30LL << 30LL;
        QTest::newRow("earlier than a later expiry") << A{expire(1, ExpiryUnit::minutes)} << 86400LL << 60LL;
    }
    void expiry()
    {
        QFETCH(QList<RuleAction>, actions);
        QFETCH(qint64, existing);
        QFETCH(qint64, expected);
        auto item = textClip(QStringLiteral("x"));
        if (existing >= 0)
            item->setExpiresAt(now.addSecs(existing));
        QCOMPARE(run(actions, *item), RuleActionRunner::Result::proceed);
        QCOMPARE(item->expiresAt(), std::optional<QDateTime>(now.addSecs(expected)));
    }

    void hugeExpiryIsClampedToAFarDate()
    {
        for (const qint64 amount : {std::numeric_limits<qint64>::max(), qint64(1) << 40}) {
            auto item = textClip(QStringLiteral("x"));
            run({expire(amount, ExpiryUnit::days)}, *item);
            QCOMPARE(item->expiresAt(), std::optional<QDateTime>(RuleActionRunner::distantFuture()));
        }
        // Stored and read back as it was set.
        TempStore store;
        ModelContext context(*store.container);
        auto item = textClip(QStringLiteral("far"));
        run({expire(std::numeric_limits<qint64>::max(), ExpiryUnit::minutes)}, *item);
        context.insert(item);
        context.save();
        ModelContext other(*store.container);
        QCOMPARE(other.find<ClipboardItem>(item->id())->expiresAt(),
                 std::optional<QDateTime>(RuleActionRunner::distantFuture()));
    }

    void tagsInOrderUpToTen()
    {
        auto item = textClip(QStringLiteral("x"));
        item->setTags({QStringLiteral("Work")});
        run({tags({"a", "work", " b ", ""}), tags({"c", "d", "e", "f", "g", "h", "i", "j", "k"})}, *item);
        QCOMPARE(item->tags(), (QStringList{"Work", "a", "b", "c", "d", "e", "f", "g", "h", "i"}));
    }

    void flags()
    {
        auto item = textClip(QStringLiteral("x"));
        run({act(RuleActionKind::pin), act(RuleActionKind::deleteAfterPaste), act(RuleActionKind::excludeFromSync),
             act(RuleActionKind::hideFromPopover), mask(MaskMode::listAndPreviews), mask(MaskMode::listOnly)},
            *item);
        QVERIFY(item->isPinned() && item->deleteAfterPaste() && item->excludeFromSync() && item->hideFromPopover());
        QCOMPARE(item->maskMode(), std::optional<QString>("listOnly"));
        QVERIFY(!item->masksPreviews());
    }

    void dontSaveStopsTheList()
    {
        auto item = textClip(QStringLiteral("x"));
        const auto result = run({act(RuleActionKind::pin), act(RuleActionKind::dontSave), tags({"late"})}, *item);
        QCOMPARE(result, RuleActionRunner::Result::discard);
        QVERIFY(item->isPinned());
        QVERIFY(item->tags().isEmpty());
    }

    void textActions_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<RuleAction>>("actions");
        QTest::addColumn<QString>("newType");
        QTest::addColumn<QByteArray>("newContent");  // null: the clip is untouched
        using A = QList<RuleAction>;
        const QByteArray rtf("{\\rtf1\\ansi Hello World}");
        const QByteArray untouched;

        QTest::newRow("mask then strip formatting") << "richText" << rtf
                                                   << A{mask(MaskMode::listOnly), act(RuleActionKind::stripFormatting)}
                                                   << "plainText" << QByteArray("Hello World");
        QTest::newRow("trim with nothing to trim still flattens rich text")
            << "richText" << rtf << A{act(RuleActionKind::trimWhitespace)} << "plainText" << QByteArray("Hello World");
        QTest::newRow("rich text that is plain UTF-8") << "richText" << QByteArray(" plain ")
                                                       << A{act(RuleActionKind::trimWhitespace)} << "plainText"
                                                       << QByteArray("plain");
        QTest::newRow("trim with nothing to trim") << "plainText" << QByteArray("tidy")
                                                   << A{act(RuleActionKind::trimWhitespace)} << "plainText" << untouched;
        QTest::newRow("trim") << "plainText" << QByteArray("  a  \n b \n\n") << A{act(RuleActionKind::trimWhitespace)}
                              << "plainText" << QByteArray("a\nb");
        QTest::newRow("strip formatting of plain text") << "plainText" << QByteArray(" x ")
                                                        << A{act(RuleActionKind::stripFormatting)} << "plainText" << untouched;
        QTest::newRow("transform keeps a link a link")
            << "link" << QByteArray("https://a.com/x") << A{transform(RuleActionKind::transform, "uppercase")} << "link"
            << QByteArray("HTTPS://A.COM/X");
        QTest::newRow("transform keeps a colour a colour")
            << "color" << QByteArray("#ff00aa") << A{transform(RuleActionKind::changeCase, "uppercase")} << "color"
            << QByteArray("#FF00AA");
        QTest::newRow("change case may hold any transform")
            << "plainText" << QByteArray("abc") << A{transform(RuleActionKind::changeCase, "base64Encode")}
            << "plainText" << QByteArray("YWJj");
        QTest::newRow("no transform") << "plainText" << QByteArray("abc") << A{transform(RuleActionKind::changeCase, std::nullopt)}
                                      << "plainText" << untouched;
        QTest::newRow("unknown transform") << "plainText" << QByteArray("abc")
                                           << A{transform(RuleActionKind::transform, "Uppercase")} << "plainText" << untouched;
        QTest::newRow("image untouched") << "image" << QByteArray("\x89PNG") << A{act(RuleActionKind::trimWhitespace)}
                                         << "image" << untouched;
        QTest::newRow("file untouched") << "file" << QByteArray(" /tmp/a ")
                                        << A{transform(RuleActionKind::transform, "uppercase")} << "file" << untouched;
        QTest::newRow("bytes that are no text") << "plainText" << QByteArray("\xff\xfe x ")
                                                << A{act(RuleActionKind::trimWhitespace)} << "plainText" << untouched;
        QTest::newRow("unknown type counts as text")
            << "weird" << QByteArray(" x ") << A{act(RuleActionKind::trimWhitespace)} << "weird" << QByteArray("x");
        QTest::newRow("strip tracking") << "plainText" << QByteArray("See https://example.com/a?utm_source=news&id=3.")
                                        << A{act(RuleActionKind::stripTracking)} << "plainText"
                                        << QByteArray("See https://example.com/a?id=3.");
        QTest::newRow("actions in order") << "plainText" << QByteArray(" ab ")
                                          << A{act(RuleActionKind::trimWhitespace), transform(RuleActionKind::changeCase, "uppercase"),
                                               transform(RuleActionKind::transform, "base64Encode")}
                                          << "plainText" << QByteArray("QUI=");
    }
    void textActions()
    {
        QFETCH(QString, type);
        QFETCH(QByteArray, content);
        QFETCH(QList<RuleAction>, actions);
        QFETCH(QString, newType);
        QFETCH(QByteArray, newContent);
        auto item = clip(type, content);
        QCOMPARE(run(actions, *item), RuleActionRunner::Result::proceed);
        QCOMPARE(item->type(), newType);
        if (newContent.isNull()) {
            QCOMPARE(item->content(), content);
            QCOMPARE(item->preview(), QStringLiteral("original preview"));
            QCOMPARE(item->size(), 12345);
            QVERIFY(item->isTruncated());
        } else {
            QCOMPARE(item->content(), newContent);
            QCOMPARE(item->preview(), QString::fromUtf8(newContent));
            QCOMPARE(item->size(), newContent.size());
            QVERIFY(!item->isTruncated());
        }
    }

    void maskSurvivesFlattening()
    {
        auto item = clip(QStringLiteral("richText"), "{\\rtf1\\ansi Hi}");
        run({mask(MaskMode::listAndPreviews), act(RuleActionKind::stripFormatting)}, *item);
        QCOMPARE(item->type(), QStringLiteral("plainText"));
        QCOMPARE(item->maskMode(), std::optional<QString>("listAndPreviews"));
    }

    void previewOfARewrite()
    {
        // 300 characters that begin with 5 spaces; the 200th is no blank.
        const QString text = QString(5, u' ') + QString(295, QChar(0xE9));
        auto item = clip(QStringLiteral("plainText"), text.toUtf8());
        run({transform(RuleActionKind::changeCase, "uppercase")}, *item);
        QCOMPARE(item->preview(), QString(195, QChar(0xC9)));
        QCOMPARE(item->content(), (QString(5, u' ') + QString(295, QChar(0xC9))).toUtf8());
    }

    void collections()
    {
        const auto work = makeCollection(QStringLiteral("Work"));
        const auto home = makeCollection(QStringLiteral("Home"));
        const QList<SmartCollectionPtr> list{work, home};
        QCOMPARE(RuleActionRunner::collection(toCollection(home->id(), QStringLiteral("Work")), list), home);
        QCOMPARE(RuleActionRunner::collection(toCollection(QUuid::createUuid(), QStringLiteral("wORK")), list), work);
        QCOMPARE(RuleActionRunner::collection(toCollection(std::nullopt, QStringLiteral("home")), list), home);
        QCOMPARE(RuleActionRunner::collection(toCollection(QUuid::createUuid(), std::nullopt), list), nullptr);
        QCOMPARE(RuleActionRunner::collection(toCollection(std::nullopt, QStringLiteral("Garden")), list), nullptr);

        auto item = textClip(QStringLiteral("x"));
        run({toCollection(QUuid::createUuid(), QStringLiteral("WORK")), toCollection(work->id(), std::nullopt),
             toCollection(std::nullopt, QStringLiteral("Garden"))},
            *item, list);
        QCOMPARE(work->manualItemIDs(), std::optional<QList<QUuid>>({item->id()}));
        QVERIFY(!home->manualItemIDs());
    }

    void previewText_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<RuleAction>>("actions");
        QTest::addColumn<QString>("result");
        using A = QList<RuleAction>;
        QTest::newRow("stops at don't save")
            << " ab " << A{act(RuleActionKind::trimWhitespace), act(RuleActionKind::dontSave),
                          transform(RuleActionKind::changeCase, "uppercase")}
            << "ab";
        QTest::newRow("other kinds change nothing")
            << " ab " << A{act(RuleActionKind::stripFormatting), act(RuleActionKind::pin), mask(MaskMode::listOnly),
                          transform(RuleActionKind::transform, "nope")}
            << " ab ";
        QTest::newRow("tracking and case") << "https://example.com/?fbclid=1 "
                                           << A{act(RuleActionKind::stripTracking), transform(RuleActionKind::changeCase, "uppercase")}
                                           << "HTTPS://EXAMPLE.COM/ ";
    }
    void previewText()
    {
        QFETCH(QString, text);
        QFETCH(QList<RuleAction>, actions);
        QFETCH(QString, result);
        QCOMPARE(RuleActionRunner::transformedText(text, actions), result);
    }
};

QB_TEST(TestRuleActionRunner)
#include "tst_ruleactionrunner.moc"
