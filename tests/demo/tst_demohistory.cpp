#include "TestSupport.h"

#include "ClipboardItem.h"
#include "DemoHistory.h"
#include "ModelContainer.h"
#include "ModelContext.h"

#include <QSet>
#include <QTemporaryDir>

// The demo history holds what every view needs to be looked at: each kind,
// masked, pinned, tagged and expiring clips from several applications.
class TestDemoHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void holdsEveryKindOfClip()
    {
        QTemporaryDir dir;
        auto container = ModelContainer::open(dir.path() + "/Quillbox.store", ModelContainer::quillboxSchema());
        const QDateTime now(QDate(2025, 3, 12), QTime(9, 0));
        DemoHistory::fill(*container, DemoHistory::defaultCount, now);
        ModelContext context(*container);
        const auto clips = context.fetch<ClipboardItem>();
        QCOMPARE(clips.size(), DemoHistory::defaultCount);

        QSet<ClipboardType> types;
        QSet<QString> apps;
        int pinned = 0, tagged = 0, expiring = 0, masked = 0, linksWithPreview = 0, images = 0;
        for (const auto &clip : clips) {
            types.insert(clip->clipboardType());
            apps.insert(clip->sourceAppName().value_or(QString()));
            pinned += clip->isPinned();
            tagged += !clip->tags().isEmpty();
            expiring += clip->expiresAt().has_value();
            masked += clip->maskMode().has_value();
            QVERIFY(clip->timestamp() <= now && clip->timestamp() > now.addDays(-90));
            if (clip->clipboardType() == ClipboardType::link) {
                QVERIFY(clip->linkTitle() && clip->linkImageData());
                linksWithPreview += !QImage::fromData(*clip->linkImageData()).isNull();
            }
            if (clip->clipboardType() == ClipboardType::image)
                images += !QImage::fromData(clip->content()).isNull();
        }
        QCOMPARE(types.size(), 6);
        QVERIFY(apps.size() >= 6);
        QVERIFY(pinned > 0 && tagged > 0 && expiring > 0 && masked > 0);
        QVERIFY(linksWithPreview > 0);
        QVERIFY(images > 0);
    }

    // Rich-text clips are plain ASCII RTF: other characters are escaped, so
    // their text reads back as written (quotes, dashes, accents, emoji).
    void richTextReadsBackAsWritten()
    {
        QTemporaryDir dir;
        auto container = ModelContainer::open(dir.path() + "/Quillbox.store", ModelContainer::quillboxSchema());
        DemoHistory::fill(*container, 100, QDateTime(QDate(2025, 3, 12), QTime(9, 0)));
        ModelContext context(*container);
        int richTexts = 0, beyondAscii = 0;
        for (const auto &clip : context.fetch<ClipboardItem>()) {
            if (clip->clipboardType() != ClipboardType::richText)
                continue;
            ++richTexts;
            const QByteArray &rtf = clip->content();
            QVERIFY2(std::all_of(rtf.cbegin(), rtf.cend(), [](char c) { return uchar(c) < 0x80; }), rtf.constData());
            const QString text = clip->getPlainTextFromRTF().value_or(QString());
            QCOMPARE(text.simplified().left(200), clip->preview());
            beyondAscii += std::any_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() >= 0x80; });
        }
        QVERIFY(richTexts > 0);
        QVERIFY(beyondAscii > 0);
    }

    void sameCountAndTimeGiveTheSameHistory()
    {
        QTemporaryDir dir;
        auto a = ModelContainer::open(dir.path() + "/a.store", ModelContainer::quillboxSchema());
        auto b = ModelContainer::open(dir.path() + "/b.store", ModelContainer::quillboxSchema());
        const QDateTime now(QDate(2025, 3, 12), QTime(9, 0));
        DemoHistory::fill(*a, 40, now);
        DemoHistory::fill(*b, 40, now);
        ModelContext ca(*a), cb(*b);
        const auto x = ca.fetch<ClipboardItem>(), y = cb.fetch<ClipboardItem>();
        QCOMPARE(x.size(), 40);
        for (int i = 0; i < 40; ++i) {
            QCOMPARE(x[i]->preview(), y[i]->preview());
            QCOMPARE(x[i]->content(), y[i]->content());
        }
    }
};

QB_TEST(TestDemoHistory)
#include "tst_demohistory.moc"
