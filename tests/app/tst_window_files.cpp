#include "TestSupport.h"

#include "Panels.h"
#include "ShellQml.h"
#include "ui/kit/ViewEngine.h"

#include <QQmlEngine>
#include <QSignalSpy>

// A window made in slices in an engine that has read none of its files yet,
// as the history window at launch.
class TestWindowFiles : public QObject
{
    Q_OBJECT

    static QmlWindow::Content largeView()
    {
        QmlWindow::Content content;
        content.view = QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/LargeView.qml"));
        content.properties = {{QStringLiteral("host"), QVariant::fromValue<QObject *>(nullptr)}};
        content.inSlices = true;
        return content;
    }

private Q_SLOTS:
    // Each case in an engine of its own, which has read no file.
    void init() { ViewEngine::shutdown(); }
    void cleanupTestCase() { ViewEngine::shutdown(); }

    // The window's files are read on the engine's loader thread: setting the
    // content does not wait for them, and the view is made after.
    void theFilesAreReadWhileEventsGoOn()
    {
        QmlWindow window;
        QSignalSpy made(&window, &QmlWindow::viewMade);
        QVERIFY(window.setContent(ShellQml::engine(), largeView()));
        QVERIFY(!window.rootItem());
        QVERIFY(window.isBeingMade());
        QVERIFY(made.wait(60000));
        QVERIFY(window.rootItem());
        QVERIFY(window.view());
        QVERIFY(!window.isBeingMade());
    }

    // Asked for while its files are still read (the hotkey right after
    // launch): they are read, and the window and its view made, at once.
    void aWindowAskedForWhileItsFilesAreReadIsMadeAtOnce()
    {
        QmlWindow window;
        window.resize(300, 200);
        QVERIFY(window.setContent(ShellQml::engine(), largeView()));
        QVERIFY(!window.rootItem());
        window.finishContent();
        QVERIFY(window.rootItem());
        QVERIFY(window.view());
        QCOMPARE(window.rootItem()->size(), QSizeF(300, 200));
        QVERIFY(!window.isBeingMade());
        // What was read meanwhile makes nothing again.
        QSignalSpy made(&window, &QmlWindow::viewMade);
        QQuickItem *view = window.view();
        QTRY_VERIFY(!ShellQml::engine().incubationController());
        QCOMPARE(window.view(), view);
        QVERIFY(made.isEmpty());
    }

    // A view file that cannot be read leaves a window without a view, and
    // says so; asking for the window then waits for nothing.
    void aViewThatCannotBeReadIsReported()
    {
        qbtest::DiagnosticsCapture diagnostics;
        QmlWindow window;
        QmlWindow::Content content = largeView();
        content.view = QUrl::fromLocalFile(QStringLiteral(QB_APP_TEST_QML "/NoSuchView.qml"));
        QVERIFY(window.setContent(ShellQml::engine(), content));
        window.finishContent();
        QVERIFY(!window.view());
        QVERIFY2(diagnostics.lines().join(u'\n').contains(QStringLiteral("NoSuchView.qml could not be made")),
                 qPrintable(diagnostics.lines().join(u'\n')));
    }
};

QB_TEST(TestWindowFiles)
#include "tst_window_files.moc"
