#include "TestSupport.h"

#include "CheckForUpdatesViewModel.h"
#include "Dates.h"
#include "Fakes.h"
#include "ViewEngine.h"

#include <QQmlComponent>
#include <QQmlEngine>
#include <QQuickItem>
#include <QTimeZone>

void qml_register_types_Quillbox_Settings();
void qml_register_types_Quillbox_SettingsKit();
void qml_register_types_Quillbox_Themes();
void qml_register_types_Quillbox_Rules();

namespace {
const QDateTime kNow(QDate(2025, 3, 12), QTime(15, 30));

// The settings window's module and the modules its pages import.
void registerSettingsModules()
{
    static const bool registered = [] {
        ViewEngine::registerModules();
        qml_register_types_Quillbox_SettingsKit();
        qml_register_types_Quillbox_Themes();
        qml_register_types_Quillbox_Rules();
        qml_register_types_Quillbox_Settings();
        return true;
    }();
    Q_UNUSED(registered);
}
} // namespace

// The software-update row and its model.
class TestSoftwareUpdateStatus : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init() { Clock::setNowFunction([] { return kNow; }); }
    void cleanup() { Clock::setNowFunction({}); }

    void statesOfTheRow_data()
    {
        using O = Updater::Outcome;
        QTest::addColumn<QDateTime>("lastCheck");
        QTest::addColumn<int>("outcome");
        QTest::addColumn<bool>("upToDate");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("symbol");
        const QDateTime today(QDate(2025, 3, 12), QTime(9, 5));
        QTest::newRow("never checked") << QDateTime() << int(O::NotChecked) << false << "Updates not checked yet"
                                       << "arrow.triangle.2.circlepath";
        QTest::newRow("up to date") << today << int(O::UpToDate) << true << "Quillbox is up to date"
                                    << "checkmark.circle.fill";
        // A check that failed or found a newer version is no "up to date".
        QTest::newRow("failed") << today << int(O::Failed) << false << "The last update check failed"
                                << "arrow.triangle.2.circlepath";
        QTest::newRow("newer version") << today << int(O::UpdateAvailable) << false << "Quillbox 2.1.0 is available"
                                       << "arrow.triangle.2.circlepath";
        QTest::newRow("package manager") << QDateTime() << int(O::FromPackageManager) << false
                                         << "Updates come from the package manager" << "arrow.triangle.2.circlepath";
    }
    void statesOfTheRow()
    {
        QFETCH(QDateTime, lastCheck);
        QFETCH(int, outcome);
        QFETCH(bool, upToDate);
        QFETCH(QString, title);
        QFETCH(QString, symbol);
        FakeUpdater updater;
        updater.lastCheck = lastCheck;
        updater.outcome = Updater::Outcome(outcome);
        updater.latest = outcome == int(Updater::Outcome::UpdateAvailable) ? QStringLiteral("2.1.0") : QString();
        CheckForUpdatesViewModel model(&updater);
        QCOMPARE(model.upToDate(), upToDate);
        QCOMPARE(model.title(), title);
        QCOMPARE(model.symbol(), symbol);
        QCOMPARE(model.lastCheck(), lastCheck);
    }

    void lastCheckText_data()
    {
        QTest::addColumn<QDateTime>("lastCheck");
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("text");
        QTest::newRow("never") << QDateTime() << "de_DE" << "Automatic checks run in the background";
        QTest::newRow("today, 24-hour locale") << QDateTime(QDate(2025, 3, 12), QTime(9, 5)) << "de_DE"
                                               << "Checked today at 09:05";
        QTest::newRow("just after midnight") << QDateTime(QDate(2025, 3, 12), QTime(0, 1)) << "de_DE"
                                             << "Checked today at 00:01";
        QTest::newRow("yesterday") << QDateTime(QDate(2025, 3, 11), QTime(23, 59)) << "de_DE"
                                   << "Checked yesterday at 23:59";
        QTest::newRow("three days ago") << QDateTime(QDate(2025, 3, 9), QTime(9, 5)) << "de_DE"
                                        << "Checked 09.03.2025, 09:05";
        QTest::newRow("three days ago, US") << QDateTime(QDate(2025, 3, 9), QTime(21, 5)) << "en_US"
                                            << "Checked Mar 9, 2025, 9:05\u202fPM";
    }
    void lastCheckText()
    {
        QFETCH(QDateTime, lastCheck);
        QFETCH(QString, locale);
        QFETCH(QString, text);
        QCOMPARE(CheckForUpdatesViewModel::lastCheckText(lastCheck, kNow, locale), text);
    }

    void followsTheUpdater()
    {
        FakeUpdater updater;
        updater.canCheck = false;
        CheckForUpdatesViewModel model(&updater);
        QVERIFY(!model.canCheckForUpdates());
        model.checkForUpdates();
        QCOMPARE(updater.checks, 0);  // the button is off while no check may start

        updater.canCheck = true;
        updater.finishCheck(QDateTime(QDate(2025, 3, 12), QTime(9, 5)), Updater::Outcome::UpToDate);
        QTRY_VERIFY(model.canCheckForUpdates());
        QVERIFY(model.upToDate());
        model.checkForUpdates();
        QCOMPARE(updater.checks, 1);
    }

    void rowShowsTheModel()
    {
        FakeUpdater updater;
        ScopedService<Updater> scope(&updater);
        CheckForUpdatesViewModel model(&updater);
        registerSettingsModules();
        QQmlComponent component(&ViewEngine::engine(),
                                QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/Settings/SoftwareUpdateStatusRow.qml")));
        std::unique_ptr<QObject> row(component.createWithInitialProperties({{"model", QVariant::fromValue(&model)}}));
        QVERIFY2(row, qPrintable(component.errorString()));
        auto text = [&](const char *name) {
            auto *item = row->findChild<QQuickItem *>(name);
            return item ? item->property("text").toString() : QString();
        };
        auto *button = row->findChild<QQuickItem *>("checkButton");
        QCOMPARE(text("title"), QStringLiteral("Updates not checked yet"));
        QCOMPARE(text("subtitle"), QStringLiteral("Automatic checks run in the background"));
        QVERIFY(button->isEnabled());
        const QColor fieldTile = row->findChild<QQuickItem *>("tile")->property("color").value<QColor>();

        updater.canCheck = false;
        updater.finishCheck(QDateTime(QDate(2025, 3, 12), QTime(9, 5)), Updater::Outcome::UpToDate);
        QTRY_COMPARE(text("title"), QStringLiteral("Quillbox is up to date"));
        QVERIFY(text("subtitle").startsWith(QStringLiteral("Checked today at ")));
        QVERIFY(!button->isEnabled());
        QVERIFY(row->findChild<QQuickItem *>("tile")->property("color").value<QColor>() != fieldTile);
    }
};

QB_TEST(TestSoftwareUpdateStatus)
#include "tst_updates.moc"
