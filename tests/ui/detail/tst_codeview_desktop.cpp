#include "Desktop.h"
#include "QBDesign.h"
#include "TestSupport.h"
#include "ViewModules.h"

#include <QQuickView>

// The code view in a real window: text selected with the mouse and keys is
// copied to the X clipboard.
class CodeViewDesktopTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void selectedCodeIsCopied()
    {
        const QString code = QStringLiteral("func greet() {\n    print(\"hello\")\n}");
        QQuickView view;
        testsupport::registerViewModules();
        QBDesign::registerQmlModule(*view.engine());
        view.setTitle(QStringLiteral("code view test"));
        view.setInitialProperties({{QStringLiteral("code"), code}, {QStringLiteral("language"), QStringLiteral("Swift")}});
        view.setResizeMode(QQuickView::SizeRootObjectToView);
        view.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Detail/CodeBlockView.qml")));
        QVERIFY2(view.status() == QQuickView::Ready, qPrintable(view.errors().value(0).toString()));
        view.resize(480, 160);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QPoint inCode = view.mapToGlobal(QPoint(120, 22));
        desktop::xdotool({"mousemove", QString::number(inCode.x()), QString::number(inCode.y()), "click", "1"});
        QTRY_VERIFY(view.isActive());
        desktop::xdotool({"key", "--clearmodifiers", "ctrl+a", "ctrl+c"});
        QTRY_COMPARE_WITH_TIMEOUT(QString::fromUtf8(desktop::xclipGet()), code, desktop::kWaitMs);
    }
};

QB_DESKTOP_TEST(CodeViewDesktopTest)

#include "tst_codeview_desktop.moc"
