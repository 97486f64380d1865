#include "TestSupport.h"

#include <QProcess>
#include <QProcessEnvironment>

// The text engine's module is loaded at the main thread's priority, never on
// the lowered worker that reads the picture: a load holds the dynamic
// loader's lock, which the main thread takes to start a thread, so one at a
// lowered priority held the main thread up on a busy machine (at a quit, up
// to its deadline). The probe is a process of its own: the first recognition
// of the process is the one that loads the module.
class TestOCREngineLoad : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void engineModuleIsLoadedAsTheMainThread()
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        QProcess probe;
        probe.setProcessEnvironment(env);
        probe.start(QStringLiteral(QB_OCR_LOAD_PROBE));
        QVERIFY(probe.waitForStarted());
        QVERIFY2(probe.waitForFinished(120000), "the probe did not end");
        const QString said = QString::fromLocal8Bit(probe.readAllStandardOutput() + probe.readAllStandardError());
        QVERIFY2(probe.exitStatus() == QProcess::NormalExit && probe.exitCode() == 0,
                 qPrintable(QStringLiteral("exit %1: %2").arg(probe.exitCode()).arg(said)));
    }
};

QB_TEST(TestOCREngineLoad)

#include "tst_ocrload.moc"
