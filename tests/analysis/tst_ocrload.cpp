#include "ProbeSupport.h"
#include "TestSupport.h"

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
        const ProbeRun probe = runProbe(QStringLiteral(QB_OCR_LOAD_PROBE), {}, probeEnvironment());
        QVERIFY2(probe.ended, "the probe did not end");
        QVERIFY2(probe.succeeded, qPrintable(QStringLiteral("exit %1: %2")
                                                 .arg(probe.exitCode)
                                                 .arg(QString::fromLocal8Bit(probe.out + probe.err))));
    }
};

QB_TEST(TestOCREngineLoad)

#include "tst_ocrload.moc"
