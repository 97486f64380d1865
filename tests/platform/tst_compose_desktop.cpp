#include "Desktop.h"
#include "TestSupport.h"

#include "ComposeTable.h"

#include <QGuiApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QWindow>

#include <sys/inotify.h>
#include <unistd.h>

namespace {
// A window that takes text as a text field does: it accepts the input method,
// and keeps the text typed and composed into it.
class TypingWindow : public QWindow
{
public:
    QString text;
    int keyPresses = 0;

protected:
    bool event(QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::InputMethodQuery:
            static_cast<QInputMethodQueryEvent *>(e)->setValue(Qt::ImEnabled, true);
            e->accept();
            return true;
        case QEvent::InputMethod:
            text += static_cast<QInputMethodEvent *>(e)->commitString();
            e->accept();
            return true;
        case QEvent::KeyPress:
            ++keyPresses;
            text += static_cast<QKeyEvent *>(e)->text();
            return true;
        default:
            return QWindow::event(e);
        }
    }
};
} // namespace

// The compose input method's table, read before the first key of a text field.
class TestComposeTable : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void readOnceATextFieldHasTheFocusAndComposingStillWorks()
    {
        if (!qEnvironmentVariable("QT_IM_MODULE", QStringLiteral("compose")).startsWith(QLatin1String("compose")))
            QSKIP("another input method is chosen (QT_IM_MODULE)");
        // The input method reads XCOMPOSEFILE when it loads its table: one
        // sequence of plain keys, q then z, makes "æ".
        QTemporaryDir dir;
        const QString compose = dir.filePath(QStringLiteral("Compose"));
        QFile file(compose);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("<q> <z> : \"\xc3\xa6\"\n");
        file.close();
        qputenv("XCOMPOSEFILE", QFile::encodeName(compose));
        const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        QVERIFY(watch >= 0);
        auto closeWatch = qScopeGuard([watch] { ::close(watch); });
        QVERIFY(inotify_add_watch(watch, QFile::encodeName(compose).constData(), IN_OPEN) >= 0);
        const auto opened = [watch] {
            alignas(inotify_event) char buffer[4096];
            return ::read(watch, buffer, sizeof buffer) > 0;
        };

        ComposeTable::loadBeforeFirstKey();
        TypingWindow window;
        window.resize(240, 80);
        window.show();
        window.requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QVERIFY2(desktop::waitUntil(opened), "the compose table was not read while the field had the focus");
        QCOMPARE(window.keyPresses, 0);
        QCOMPARE(window.text, QString());

        QCOMPARE(desktop::xdotool({"key", "--delay", "40", "q", "z", "a"}).exitCode, 0);
        QVERIFY2(desktop::waitUntil([&] { return window.text == QStringLiteral("\u00e6a"); }), qPrintable(window.text));
    }
};

QB_DESKTOP_TEST(TestComposeTable)
#include "tst_compose_desktop.moc"
