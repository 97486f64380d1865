#include "ProbeSupport.h"
#include "TestSupport.h"

#include <QFileInfo>

// A process that quits while text recognition reads a page ends cleanly: the
// engine has ended and the worker stopped before the engine's library tears
// its data down at exit. AddressSanitizer's allocator is preloaded into the
// process where the machine has it, so a block freed twice stops it.
class TestOCRExit : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void quitDuringRecognitionEndsCleanly()
    {
        QProcessEnvironment env = probeEnvironment();
        const QString runtime = QStringLiteral(QB_ASAN_RUNTIME);
        if (!runtime.isEmpty() && QFileInfo(runtime).isAbsolute() && QFileInfo::exists(runtime)) {
            env.insert(QStringLiteral("LD_PRELOAD"), runtime);
            env.insert(QStringLiteral("ASAN_OPTIONS"),
                       QStringLiteral("detect_leaks=0:max_free_fill_size=4096:free_fill_byte=190"));
        }
        // As the reading starts, and while it is under way.
        for (const int delay : {0, 400}) {
            const ProbeRun probe = runProbe(QStringLiteral(QB_OCR_EXIT_PROBE), {QString::number(delay)}, env);
            QVERIFY2(probe.ended, "the process did not end");
            const QByteArray &err = probe.err;
            const QString what = QStringLiteral("%1 ms into the reading: exit %2, %3")
                                     .arg(delay)
                                     .arg(probe.exitCode)
                                     .arg(QString::fromLocal8Bit(err.right(3000)));
            QVERIFY2(probe.succeeded, qPrintable(what));
            QVERIFY2(!err.contains("AddressSanitizer") && !err.contains("corrupted"), qPrintable(what));
            // The engine still held its dictionaries when the library went.
            QVERIFY2(!err.contains("LEAK"), qPrintable(what));
        }
    }
};

QB_TEST(TestOCRExit)

#include "tst_ocrexit.moc"
