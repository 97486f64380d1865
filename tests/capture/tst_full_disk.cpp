#include "CaptureTestSupport.h"
#include "TestSupport.h"

#include <QDir>
#include <QRandomGenerator>

namespace {

// Text that does not compress: about `bytes` bytes of it.
QString noise(int bytes, quint32 seed)
{
    QRandomGenerator gen(seed);
    QString out;
    out.reserve(bytes);
    for (int i = 0; i < bytes; ++i)
        out += QChar(u'a' + gen.bounded(26));
    return out;
}

} // namespace

// Capture with its store on a disk that fills up.
class TestCaptureOnAFullDisk : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void cleanup() { qbtest::freeTmpfs(); }

    void aFailedSaveGivesUpThatClipOnlyAndTellsOnce()
    {
        QVERIFY2(!qbtest::tmpfs().isEmpty(), "runs with a tmpfs of its own");
        CaptureHarness h;
        const QString folder = qbtest::tmpfs() + QStringLiteral("/store");
        QDir().mkpath(folder);
        std::unique_ptr<ModelContainer> container =
            ModelContainer::open(folder + QStringLiteral("/Quillbox.store"), ModelContainer::quillboxSchema());
        h.monitor = std::make_unique<ClipboardMonitor>(*container);
        auto clips = [&] {
            ModelContext context(*container);
            FetchDescriptor<ClipboardItem> all;
            all.sortBy = {SortDescriptor(ClipboardItem::Fields::timestamp)};
            QStringList out;
            for (const auto &c : context.fetch(all))
                out.append(c->preview().left(12));
            return out;
        };
        h.copyText(QStringLiteral("kept before"));
        QCOMPARE(clips(), QStringList{"kept before"});

        // The disk fills up: a large copy cannot be saved.
        QVERIFY(qbtest::fillTmpfs(96 * 1024));
        qbtest::DiagnosticsCapture out;
        h.copyText(QStringLiteral("large one ") + noise(450000, 1));
        QCOMPARE(clips(), QStringList{"kept before"});
        QVERIFY(out.lines().last().startsWith(QStringLiteral("Failed to save clipboard item: ")));
        QCOMPARE(h.notifier.shown.size(), 1);
        QCOMPARE(h.notifier.shown.first().title, QStringLiteral("Quillbox couldn’t save a copy"));
        QVERIFY2(h.notifier.shown.first().body.startsWith(QStringLiteral("The copy was not kept: the disk is full.")),
                 qPrintable(h.notifier.shown.first().body));

        // A second one fails too, and is not told again.
        h.copyText(QStringLiteral("large two ") + noise(450000, 2));
        QCOMPARE(h.notifier.shown.size(), 1);

        // A small copy fits in what is left: it is kept, and the large ones
        // that failed do not come back with it.
        h.copyText(QStringLiteral("small after"));
        QCOMPARE(clips(), (QStringList{"kept before", "small after"}));

        // Once there is room again, large copies are kept as well; a later
        // failure is told again.
        qbtest::freeTmpfs();
        h.copyText(QStringLiteral("large three ") + noise(450000, 3));
        QCOMPARE(clips(), (QStringList{"kept before", "small after", "large three "}));
        QVERIFY(qbtest::fillTmpfs(96 * 1024));
        h.copyText(QStringLiteral("large four ") + noise(450000, 4));
        QCOMPARE(h.notifier.shown.size(), 2);
        QCOMPARE(clips().size(), 3);
    }
};

QB_TMPFS_TEST(TestCaptureOnAFullDisk)
#include "tst_full_disk.moc"
