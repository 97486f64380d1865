#include "TestSupport.h"

#include "NotificationCenter.h"
#include "ShortcutRecorderHelper.h"

#include <QQuickWindow>
#include <QSignalSpy>

namespace {

// Counts the recording notifications while it lives.
struct RecordingPosts {
    QObject observer;
    int started = 0;
    int ended = 0;
    RecordingPosts()
    {
        NotificationCenter::defaultCenter().addObserver(NotificationName::shortcutRecordingStarted, &observer,
                                                        [this](const Notification &) { ++started; });
        NotificationCenter::defaultCenter().addObserver(NotificationName::shortcutRecordingEnded, &observer,
                                                        [this](const Notification &) { ++ended; });
    }
};

} // namespace

// The key-catching item behind a recorder, in a shown window: the keys it
// turns into shortcuts and the suspension of the hotkeys around recording.
class TestShortcutRecorderHelper : public QObject
{
    Q_OBJECT

    std::unique_ptr<QQuickWindow> window;

private Q_SLOTS:
    void init()
    {
        window = std::make_unique<QQuickWindow>();
        window->resize(300, 100);
        window->show();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        window->requestActivate();
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }
    void cleanup() { window.reset(); }

    void keysBecomeShortcuts_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<quint32>("keyCode");
        QTest::addColumn<quint32>("mask");
        QTest::newRow("ctrl alt K") << int(Qt::Key_K) << int(Qt::ControlModifier | Qt::AltModifier) << "recorded"
                                    << 40u << 0x900u;
        QTest::newRow("super shift V") << int(Qt::Key_V) << int(Qt::MetaModifier | Qt::ShiftModifier) << "recorded"
                                       << 9u << 0x1200u;
        QTest::newRow("bare F5") << int(Qt::Key_F5) << 0 << "recorded" << 96u << 0u;
        QTest::newRow("escape") << int(Qt::Key_Escape) << 0 << "cancelled" << 0u << 0u;
        QTest::newRow("shift escape") << int(Qt::Key_Escape) << int(Qt::ShiftModifier) << "recorded" << 53u << 0x200u;
        QTest::newRow("bare letter") << int(Qt::Key_A) << 0 << "refused" << 0u << 0u;
        QTest::newRow("shift digit") << int(Qt::Key_1) << int(Qt::ShiftModifier) << "refused" << 18u << 0x200u;
    }
    void keysBecomeShortcuts()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(QString, outcome);
        QFETCH(quint32, keyCode);
        QFETCH(quint32, mask);
        ShortcutRecorderHelper helper(window->contentItem());
        QSignalSpy recorded(&helper, &ShortcutRecorderHelper::recorded);
        QSignalSpy cancelled(&helper, &ShortcutRecorderHelper::cancelled);
        QSignalSpy refused(&helper, &ShortcutRecorderHelper::refused);
        helper.setRecording(true);
        QTRY_VERIFY(helper.hasActiveFocus());
        QTest::keyClick(window.get(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QSignalSpy &spy = outcome == "recorded" ? recorded : outcome == "cancelled" ? cancelled : refused;
        QCOMPARE(recorded.size() + cancelled.size() + refused.size(), 1);
        QCOMPARE(spy.size(), 1);
        if (outcome != "cancelled") {
            QCOMPARE(spy.first().at(0).value<quint32>(), keyCode);
            QCOMPARE(spy.first().at(1).value<quint32>(), mask);
        }
    }

    void aModifierTappedAloneIsRecorded()
    {
        ShortcutRecorderHelper helper(window->contentItem());
        QSignalSpy recorded(&helper, &ShortcutRecorderHelper::recorded);
        helper.setRecording(true);
        QTRY_VERIFY(helper.hasActiveFocus());
        // Two modifiers together record nothing.
        QTest::keyPress(window.get(), Qt::Key_Control);
        QTest::keyPress(window.get(), Qt::Key_Shift, Qt::ControlModifier);
        QTest::keyRelease(window.get(), Qt::Key_Control, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyRelease(window.get(), Qt::Key_Shift, Qt::ShiftModifier);
        QVERIFY(recorded.isEmpty());
        QTest::keyPress(window.get(), Qt::Key_Shift);
        QTest::keyRelease(window.get(), Qt::Key_Shift, Qt::ShiftModifier);
        QCOMPARE(recorded.size(), 1);
        QCOMPARE(recorded.first().at(0).value<quint32>(), 56u);
        QCOMPARE(recorded.first().at(1).value<quint32>(), 0u);
    }

    void keysPassWhileNotRecording()
    {
        ShortcutRecorderHelper helper(window->contentItem());
        QSignalSpy recorded(&helper, &ShortcutRecorderHelper::recorded);
        helper.forceActiveFocus();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_K, Qt::ControlModifier);
        QCoreApplication::sendEvent(window.get(), &press);
        QVERIFY(!press.isAccepted());
        QVERIFY(recorded.isEmpty());
    }

    // Every start of recording ends in "shortcutRecordingEnded": when
    // recording is switched off, handed to another recorder, when the
    // window is hidden and when the item goes away.
    void recordingAlwaysEnds()
    {
        RecordingPosts posts;
        auto *a = new ShortcutRecorderHelper(window->contentItem());
        auto *b = new ShortcutRecorderHelper(window->contentItem());
        a->setRecording(true);
        QCOMPARE(posts.started, 1);
        b->setRecording(true);  // a handover: the hotkeys stay suspended
        a->setRecording(false);
        QCOMPARE(posts.started, 1);
        QCOMPARE(posts.ended, 0);
        delete b;  // goes away while it records
        QCOMPARE(posts.ended, 1);

        QSignalSpy left(a, &ShortcutRecorderHelper::leftScreen);
        a->setRecording(true);
        QCOMPARE(posts.started, 2);
        window->hide();
        QCOMPARE(posts.ended, 2);
        QCOMPARE(left.size(), 1);
        QVERIFY(!a->isCapturing());
        delete a;
        QCOMPARE(posts.ended, 2);

        // A recorder in a hidden window starts nothing.
        ShortcutRecorderHelper hidden(window->contentItem());
        hidden.setRecording(true);
        QCOMPARE(posts.started, 2);
    }
};

QB_TEST(TestShortcutRecorderHelper)
#include "tst_recorder.moc"
