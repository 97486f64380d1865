#include "Desktop.h"
#include "QuillboxProcess.h"
#include "TestSupport.h"

#include "ClipboardItem.h"
#include "ModelContainer.h"
#include "ModelContext.h"
#include "StoreError.h"
#include "StoreReader.h"
#include "UserDefaults.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace {

const QString kCaptureStarted = QStringLiteral("✅ Capture started");

QString storeFile()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation)
        + QStringLiteral("/Quillbox/Quillbox.store");
}

// The previews of the stored clips, oldest first (read beside the running program).
QStringList storedPreviews()
{
    QStringList out;
    try {
        StoreReader reader(storeFile());
        const QList<std::shared_ptr<PersistentModel>> all =
            reader.readAll(ClipboardItem::schema(), {{ClipboardItem::Fields::timestamp, SortDescriptor::Forward}});
        for (const std::shared_ptr<PersistentModel> &model : all)
            out.append(std::static_pointer_cast<ClipboardItem>(model)->preview());
    } catch (const StoreError &) {
        // Not there yet.
    }
    return out;
}

} // namespace

// Copies made while Quillbox starts (its history window is made meanwhile)
// are each stored, in the order they were made.
class TestLaunchCopiesDesktop : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        UserDefaults::standard().set(QStringLiteral("hasCompletedOnboarding"), true);
        UserDefaults::standard().sync();
        // A history to read and list while the copies come.
        QDir().mkpath(QFileInfo(storeFile()).path());
        auto container = ModelContainer::open(storeFile(), ModelContainer::quillboxSchema());
        ModelContext context(*container);
        const QDateTime start = QDateTime::currentDateTime().addDays(-10);
        for (int i = 0; i < 5000; ++i) {
            ClipboardItem::Values v;
            v.content = QByteArray("older clip ") + QByteArray::number(i);
            v.preview = QString::fromUtf8(v.content);
            v.size = v.content.size();
            v.timestamp = start.addSecs(i);
            context.insert(std::make_shared<ClipboardItem>(v));
        }
        context.save();
    }

    void copiesMadeAsCaptureStartsAreStoredInOrder()
    {
        Quillbox app;
        QVERIFY2(app.waitForLine(kCaptureStarted, 1, 60000), qPrintable(app.lines().join(u'\n')));
        // The first copy the moment capture starts, the next ones while the
        // launch goes on (the history window is being made).
        QStringList copied;
        for (int i = 1; i <= 4; ++i) {
            const QString text = QStringLiteral("copied during launch %1").arg(i);
            QVERIFY(desktop::xclipSet(text.toUtf8()));
            copied.append(text);
            QVERIFY2(desktop::waitUntil([&] { return storedPreviews().mid(5000) == copied; }, 60000),
                     qPrintable(storedPreviews().mid(5000).join(u", ")));
        }
        int code = 0;
        QVERIFY(app.terminate(&code));
        QCOMPARE(code, 0);
    }
};

QB_DESKTOP_TEST(TestLaunchCopiesDesktop)
#include "tst_launch_copies_desktop.moc"
