#include "TestSupport.h"

#include "ClipListModel.h"
#include "ContentDetector.h"

namespace {

// The smallest list of clips: no roles of its own.
class PlainClipList : public ClipListModel
{
public:
    PlainClipList() : ClipListModel({Qt::UserRole + 1, Qt::UserRole + 2, Qt::UserRole + 3, Qt::UserRole + 4,
                                     Qt::UserRole + 5, Qt::UserRole + 6, Qt::UserRole + 7},
                                    nullptr)
    {
    }
    QVariant clipData(const ClipboardItem &, int, int) const override { return {}; }
};

} // namespace

// The first compile of a regular expression loads the engine's data (held the
// main thread up to half a second on a busy machine, as the first rows were
// made): the secret scanners' patterns are compiled on a worker as soon as a
// list of clips is made, before any row asks for its tile.
class TestDetectorPatterns : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void aListMadeCompilesTheScannersPatternsBeforeARowAsks()
    {
        // A process of its own: nothing scanned yet.
        QVERIFY(!ContentDetector::patternsCompiled());
        PlainClipList list;
        QCOMPARE(list.rowCount(), 0);
        QTRY_VERIFY_WITH_TIMEOUT(ContentDetector::patternsCompiled(), 30000);
        // Scans answer as before.
        QCOMPARE(ContentDetector::detect(DetectorKind::iban, u"DE89370400440532013000").has_value(), true);
        QCOMPARE(ContentDetector::detect(DetectorKind::email, u"not an address").has_value(), false);
    }
};

QB_TEST(TestDetectorPatterns)
#include "tst_detectorpatterns.moc"
