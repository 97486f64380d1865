#include "TestSupport.h"

#include "ClipboardItem.h"
#include "Fakes.h"
#include "SourceTracker.h"
#include "TargetAppTracker.h"

#include <QCoreApplication>

#include <QBuffer>
#include <QImage>

namespace {
QImage solid(QColor color)
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(color);
    return image;
}
QByteArray png(QColor color)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    solid(color).save(&buffer, "PNG");
    return bytes;
}
QColor centre(const QImage &image) { return image.isNull() ? QColor() : image.pixelColor(image.width() / 2, image.height() / 2); }
} // namespace

class TestSourceTracker : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void iconForAppName_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("running application") << "Text Editor" << QColor(Qt::red);
        QTest::newRow("running without icon gives nothing") << "Bare" << QColor();
        QTest::newRow("installed by lower-cased id") << "Firefox" << QColor(Qt::green);
        QTest::newRow("installed by entry name") << "Files" << QColor(Qt::blue);
        QTest::newRow("unknown") << "Nowhere" << QColor();
        QTest::newRow("name is never a path") << "../../etc/passwd" << QColor();
    }
    void iconForAppName()
    {
        QFETCH(QString, name);
        QFETCH(QColor, expected);
        FakeWorkspace ws;
        ScopedService<Workspace> installed(&ws);
        ws.running = {{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 1, 10},
                      {QStringLiteral("bare"), QStringLiteral("Bare"), 2, 11}};
        ws.icons.insert(QStringLiteral("org.gnome.TextEditor"), solid(Qt::red));
        ws.icons.insert(QStringLiteral("firefox"), solid(Qt::green));
        ws.icons.insert(QStringLiteral("bare"), QImage());
        ws.namedIcons.insert(QStringLiteral("Files"), solid(Qt::blue));
        ws.namedIcons.insert(QStringLiteral("Bare"), solid(Qt::yellow));
        SourceTracker tracker;
        QCOMPARE(centre(tracker.iconForAppName(name)), expected);
    }

    // A copy made in the program's own window (it has the focus) comes from
    // the application the window was opened over.
    void aCopyInTheProgramsOwnWindowComesFromThePasteTarget()
    {
        FakeWorkspace ws;
        ScopedService<Workspace> installed(&ws);
        const RunningApp editor{QStringLiteral("org.gnome.TextEditor"), QStringLiteral("Text Editor"), 1, 10};
        const RunningApp own{QStringLiteral("quillbox"), QStringLiteral("Quillbox"),
                             QCoreApplication::applicationPid(), 20};
        ws.setFront(editor);
        QCOMPARE(TargetAppTracker::shared().targetAppName(), QStringLiteral("Text Editor"));
        ws.setFront(own);
        SourceTracker tracker;
        const std::optional<SourceApp> source = tracker.getCurrentApp();
        QVERIFY(source);
        QCOMPARE(source->name, QStringLiteral("Text Editor"));
        QCOMPARE(source->bundleID, QStringLiteral("org.gnome.TextEditor"));
    }

    void trackerCachesButEachClipLookupIsFresh()
    {
        FakeWorkspace ws;
        ScopedService<Workspace> installed(&ws);
        ws.icons.insert(QStringLiteral("firefox"), solid(Qt::green));
        SourceTracker tracker;
        QCOMPARE(centre(tracker.iconForAppName(QStringLiteral("Firefox"))), QColor(Qt::green));
        ws.icons.insert(QStringLiteral("firefox"), solid(Qt::red));
        QCOMPARE(centre(tracker.iconForAppName(QStringLiteral("Firefox"))), QColor(Qt::green));

        ClipboardItem clip;
        clip.setSourceAppName(QStringLiteral("Firefox"));
        QCOMPARE(centre(SourceTracker::sourceIcon(clip)), QColor(Qt::red));
        ws.icons.insert(QStringLiteral("firefox"), solid(Qt::blue));
        QCOMPARE(centre(SourceTracker::sourceIcon(clip)), QColor(Qt::blue));
    }

    void clipIconBytesComeFirst()
    {
        FakeWorkspace ws;
        ScopedService<Workspace> installed(&ws);
        ws.icons.insert(QStringLiteral("firefox"), solid(Qt::green));
        ClipboardItem clip;
        QVERIFY(SourceTracker::sourceIcon(clip).isNull());
        clip.setSourceAppName(QStringLiteral("Firefox"));
        clip.setSourceAppIcon(png(Qt::magenta));
        QCOMPARE(centre(SourceTracker::sourceIcon(clip)), QColor(Qt::magenta));
        clip.setSourceAppIcon(QByteArray("not an image"));
        QCOMPARE(centre(SourceTracker::sourceIcon(clip)), QColor(Qt::green));
    }
};

QB_TEST(TestSourceTracker)
#include "tst_sourcetracker.moc"
