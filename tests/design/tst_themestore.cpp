#include "TestSupport.h"

#include "AppSettings.h"
#include "CustomPalette.h"
#include "Fakes.h"
#include "ThemeStore.h"
#include "UserDefaults.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray themeFile(const QString &name, const QString &base = QStringLiteral("classic"))
{
    return QStringLiteral(R"({"format": "quillbox-theme", "version": 1, "name": "%1", "base": "%2"})")
        .arg(name, base)
        .toUtf8();
}

// Owner, group and other bits only.
QFileDevice::Permissions mode(QFileDevice::Permissions p) { return p & QFileDevice::Permissions(0x7077); }

QStringList names(const QList<CustomTheme> &themes)
{
    QStringList out;
    for (const CustomTheme &t : themes)
        out << t.name;
    return out;
}

CustomTheme custom(const QString &id, const QString &name, AppTheme base = AppTheme::classic)
{
    return CustomTheme{id, name, base, {}};
}

} // namespace

class TestThemeStore : public QObject
{
    Q_OBJECT
private:
    ThemeStore &store = ThemeStore::shared();
    FakeFileManager files;
    ScopedService<FileManager> filesService{&files};

    QString dir() const { return ThemeStore::directory(); }

private Q_SLOTS:
    void init()
    {
        QDir(dir()).removeRecursively();
        AppSettings::shared().setAppThemeID("classic");
        UserDefaults::standard().clear();
        files = FakeFileManager();
        AppTheme::resetCurrent();
        QBCustomPalette::setActive(std::nullopt);
        store.load();
    }

    void loadReadsJsonFilesSortedByName()
    {
        QVERIFY(QDir().mkpath(dir()));
        writeFile(dir() + "/a.json", themeFile("Ocean"));
        writeFile(dir() + "/b.JSON", themeFile("azure", "playful"));
        writeFile(dir() + "/c.txt", themeFile("Text"));
        writeFile(dir() + "/d.json", "not json");
        writeFile(dir() + "/e.json", themeFile("Theme 10"));
        writeFile(dir() + "/f.json", themeFile("Theme 9"));
        writeFile(dir() + "/g.json", themeFile("Big") + QByteArray(ThemeParser::maxFileSize, ' '));
        store.load();
        QCOMPARE(names(store.themes()), (QStringList{"azure", "Ocean", "Theme 9", "Theme 10"}));
        QCOMPARE(store.themes()[0].id, QStringLiteral("b"));
        QCOMPARE(store.themes()[0].base, AppTheme(AppTheme::playful));
        QCOMPARE(store.themes()[1].id, QStringLiteral("a"));
        for (const char *left : {"c.txt", "d.json", "g.json"})
            QVERIFY(QFile::exists(dir() + "/" + left));
        QVERIFY(!store.theme("classic"));
        QCOMPARE(store.theme("a")->name, QStringLiteral("Ocean"));
    }

    void loadOpensOnlyRegularFiles()
    {
        QDir().mkpath(dir());
        writeFile(dir() + "/a.json", themeFile("Ocean"));
        qbtest::FifoTrap fifo(dir() + "/fifo.json");
        QVERIFY(fifo.ok());
        QVERIFY(QFile::link(dir() + "/fifo.json", dir() + "/link.json"));
        QElapsedTimer clock;
        clock.start();
        store.load();
        QVERIFY2(clock.elapsed() < 1000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(names(store.themes()), QStringList{"Ocean"});
        QFile::remove(dir() + "/link.json");

        // Importing one is refused the same way, at once.
        clock.restart();
        const ThemeImportOutcome outcome = store.importTheme(dir() + "/fifo.json");
        QVERIFY(clock.elapsed() < 1000);
        const auto *error = std::get_if<ThemeImportError>(&outcome);
        QVERIFY(error);
        QCOMPARE(error->message, QStringLiteral("The file couldn’t be read."));
    }

    void loadWithoutFolderIsEmpty()
    {
        QSignalSpy changed(&store, &ThemeStore::themesChanged);
        store.load();
        QVERIFY(store.themes().isEmpty());
        QCOMPARE(changed.count(), 0);  // an equal list notifies nobody
    }

    void compareNames_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<int>("order");
        QTest::newRow("digits by value") << "Theme 9" << "Theme 10" << -1;
        QTest::newRow("case ignored") << "azure" << "Ocean" << -1;
        QTest::newRow("equal but case") << "ocean" << "OCEAN" << 0;
        QTest::newRow("leading zeros") << "v007" << "v7" << 0;
        QTest::newRow("prefix first") << "Ocean" << "Ocean 2" << -1;
    }
    void compareNames()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(int, order);
        QCOMPARE(ThemeStore::compareNames(a, b), order);
        QCOMPARE(ThemeStore::compareNames(b, a), -order);
    }

    void uniqueNames()
    {
        QVERIFY(store.save(custom("O1", "Ocean")));
        QVERIFY(store.save(custom("O2", "Ocean 2")));
        QCOMPARE(store.uniqueName("Classic"), QStringLiteral("Classic 2"));
        QCOMPARE(store.uniqueName("playful"), QStringLiteral("playful 2"));
        QCOMPARE(store.uniqueName("ocean"), QStringLiteral("ocean 3"));
        QCOMPARE(store.uniqueName("Ocean", QString("O1")), QStringLiteral("Ocean"));
        QCOMPARE(store.uniqueName(" Ocean"), QStringLiteral(" Ocean"));  // not trimmed
        QCOMPARE(store.uniqueName("Dusk"), QStringLiteral("Dusk"));
    }

    void saveWritesAPrivateFileAndKeepsTheListSorted()
    {
        QSignalSpy changed(&store, &ThemeStore::themesChanged);
        const CustomTheme b = custom("B", "Beta", AppTheme::playful);
        QVERIFY(store.save(b));
        QVERIFY(store.save(custom("A", "alpha")));
        QCOMPARE(names(store.themes()), (QStringList{"alpha", "Beta"}));
        QCOMPARE(changed.count(), 2);

        QFile file(dir() + "/B.json");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), b.jsonData());
        QCOMPARE(mode(file.permissions()), QFile::ReadOwner | QFile::WriteOwner);
        QCOMPARE(mode(QFileInfo(dir()).permissions()), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        // Saving again replaces the entry in place.
        CustomTheme renamed = b;
        renamed.name = "Gamma";
        QVERIFY(store.save(renamed));
        QCOMPARE(names(store.themes()), (QStringList{"alpha", "Gamma"}));
        store.load();
        QCOMPARE(names(store.themes()), (QStringList{"alpha", "Gamma"}));
    }

    void saveFailureChangesNothing()
    {
        // A file where the folder should be.
        QVERIFY(QDir().mkpath(QFileInfo(dir()).absolutePath()));
        writeFile(dir(), "in the way");
        QString error;
        QVERIFY(!store.save(custom("X", "Lost"), &error));
        QVERIFY(!error.isEmpty());
        QVERIFY(store.themes().isEmpty());
        QFile::remove(dir());
    }

    void idsThatAreNoFileNameStemAreRefused_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("parent") << "..";
        QTest::newRow("path") << "../../.bashrc";
        QTest::newRow("absolute") << "/etc/passwd";
        QTest::newRow("empty") << "";
        QTest::newRow("control character") << "a\nb";
    }
    void idsThatAreNoFileNameStemAreRefused()
    {
        QFETCH(QString, id);
        QVERIFY(!ThemeStore::isValidId(id));
        QVERIFY(store.filePath(id).isEmpty());
        QString error;
        QVERIFY(!store.save(custom(id, "Evil"), &error));
        QVERIFY(!error.isEmpty());
        error.clear();
        QVERIFY(!store.deleteTheme(custom(id, "Evil"), &error));
        QVERIFY(!error.isEmpty());
        store.showInFinder(custom(id, "Evil"));
        QVERIFY(files.revealed.isEmpty());
        QVERIFY(files.trashed.isEmpty());
        QVERIFY(ThemeStore::isValidId("8C1E0E9A-2B53-4C1B-9A43-0C35A0F2D111"));
    }

    void applyActive_data()
    {
        QTest::addColumn<QString>("chosen");
        QTest::addColumn<int>("family");
        QTest::addColumn<bool>("customPalette");
        QTest::addColumn<QString>("afterwards");
        QTest::newRow("classic") << "classic" << int(AppTheme::classic) << false << "classic";
        QTest::newRow("playful") << "playful" << int(AppTheme::playful) << false << "playful";
        QTest::newRow("custom on playful") << "P1" << int(AppTheme::playful) << true << "P1";
        QTest::newRow("missing custom") << "GONE" << int(AppTheme::classic) << false << "classic";
        QTest::newRow("wrong case") << "Playful" << int(AppTheme::classic) << false << "classic";
    }
    void applyActive()
    {
        QFETCH(QString, chosen);
        QFETCH(int, family);
        QFETCH(bool, customPalette);
        QFETCH(QString, afterwards);
        CustomTheme p = custom("P1", "Peach", AppTheme::playful);
        p.colors.insert(ThemeToken::text, {0x111111, 0xEEEEEE});
        QVERIFY(store.save(p));
        AppTheme::setCurrent(family == AppTheme::classic ? AppTheme::playful : AppTheme::classic);
        AppSettings::shared().setAppThemeID(chosen);
        store.applyActive();
        QCOMPARE(int(AppTheme::current()), family);
        QCOMPARE(QBCustomPalette::active() != nullptr, customPalette);
        if (customPalette)
            QCOMPARE(QBCustomPalette::active()->text, (DynamicColor{0x111111, 0xEEEEEE}));
        QCOMPARE(AppSettings::shared().appThemeID(), afterwards);
    }

    void bootstrapWithAMissingThemeFile()
    {
        // The id was stored in an earlier run; its file is gone since.
        AppSettings::setThemeApplier({});
        AppSettings::shared().setAppThemeID("8C1E0E9A-2B53-4C1B-9A43-0C35A0F2D111");
        AppSettings::setThemeApplier([] { ThemeStore::shared().applyActive(); });
        AppTheme::setCurrent(AppTheme::playful);
        store.bootstrap();
        QCOMPARE(AppTheme::current(), AppTheme(AppTheme::classic));
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QCOMPARE(UserDefaults::standard().string("appTheme").value_or(QString()), QStringLiteral("classic"));
    }

    void savingTheThemeInForceAppliesIt()
    {
        AppSettings &settings = AppSettings::shared();
        CustomTheme t = custom("T", "Teal", AppTheme::playful);
        QVERIFY(store.save(t));
        QVERIFY(store.save(custom("U", "Umber")));
        QSignalSpy keyChanged(&settings, &AppSettings::themeKeyChanged);
        settings.setAppThemeID("T");
        QCOMPARE(keyChanged.count(), 1);
        QCOMPARE(AppTheme::current(), AppTheme(AppTheme::playful));
        QVERIFY(QBCustomPalette::active());
        // Choosing it again changes nothing.
        settings.setAppThemeID("T");
        QCOMPARE(keyChanged.count(), 1);

        const int revision = settings.themeRevision();
        t.colors.insert(ThemeToken::accent, {0x008080, 0x00CCCC});
        QVERIFY(store.save(t));
        QCOMPARE(QBCustomPalette::active()->accent, (DynamicColor{0x008080, 0x00CCCC}));
        QCOMPARE(settings.themeRevision(), revision + 1);
        QCOMPARE(settings.themeKey(), QStringLiteral("T#%1").arg(revision + 1));
        // Unchanged, still a new revision.
        QVERIFY(store.save(t));
        QCOMPARE(settings.themeRevision(), revision + 2);
        // Another theme: neither.
        QVERIFY(store.save(custom("U", "Umber 2")));
        QCOMPARE(settings.themeRevision(), revision + 2);
        QCOMPARE(keyChanged.count(), 3);
    }

    void importTwiceGivesTwoThemes()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("Sea.quillbox-theme.json");
        writeFile(path, themeFile("Sea", "playful"));
        const ThemeImportOutcome first = store.importTheme(path);
        const ThemeImportOutcome second = store.importTheme(path);
        QVERIFY(std::holds_alternative<ThemeImportResult>(first));
        QVERIFY(std::holds_alternative<ThemeImportResult>(second));
        const ThemeImportResult a = std::get<ThemeImportResult>(first), b = std::get<ThemeImportResult>(second);
        QVERIFY(a.theme.id != b.theme.id);
        QCOMPARE(a.theme.name, QStringLiteral("Sea"));
        QCOMPARE(b.theme.name, QStringLiteral("Sea 2"));
        QCOMPARE(a.fileName, QStringLiteral("Sea.quillbox-theme.json"));
        QCOMPARE(store.themes().size(), 2);
        QVERIFY(QFile::exists(dir() + "/" + a.theme.id + ".json"));
        // Import never changes the theme in force.
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
    }

    void importRefusals_data()
    {
        QTest::addColumn<QByteArray>("data");  // empty: no file at all
        QTest::addColumn<QString>("message");
        QTest::newRow("unreadable") << QByteArray() << "The file couldn’t be read.";
        QTest::newRow("invalid") << QByteArray("{}") << "This file isn’t a Quillbox theme.";
        QTest::newRow("too large") << (themeFile("Huge") + QByteArray(ThemeParser::maxFileSize * 4, ' '))
                                   << "This file is too large to be a Quillbox theme.";
    }
    void importRefusals()
    {
        QFETCH(QByteArray, data);
        QFETCH(QString, message);
        QTemporaryDir tmp;
        const QString path = tmp.filePath("in.json");
        if (!data.isEmpty())
            writeFile(path, data);
        const ThemeImportOutcome outcome = store.importTheme(path);
        QVERIFY(std::holds_alternative<ThemeImportError>(outcome));
        QCOMPARE(std::get<ThemeImportError>(outcome).message, message);
        QCOMPARE(std::get<ThemeImportError>(outcome).fileName, QStringLiteral("in.json"));
        QVERIFY(store.themes().isEmpty());
    }

    void importThatCannotSave()
    {
        QTemporaryDir tmp;
        const QString path = tmp.filePath("ok.json");
        writeFile(path, themeFile("Fine"));
        QVERIFY(QDir().mkpath(QFileInfo(dir()).absolutePath()));
        writeFile(dir(), "in the way");
        const ThemeImportOutcome outcome = store.importTheme(path);
        QVERIFY(std::holds_alternative<ThemeImportError>(outcome));
        QVERIFY(std::get<ThemeImportError>(outcome).message.startsWith("The theme couldn’t be saved: "));
        QFile::remove(dir());
    }

    void deleting()
    {
        QVERIFY(store.save(custom("A", "Alpha")));
        QVERIFY(store.save(custom("B", "Beta")));
        QVERIFY(store.save(custom("C", "Gamma")));
        AppSettings::shared().setAppThemeID("C");

        // Another theme: the choice stays.
        QVERIFY(store.deleteTheme(*store.theme("A")));
        QCOMPARE(names(store.themes()), (QStringList{"Beta", "Gamma"}));
        QCOMPARE(files.trashed, QStringList{dir() + "/A.json"});
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("C"));

        // The theme in force: back to classic.
        QVERIFY(store.deleteTheme(*store.theme("C")));
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QVERIFY(!QBCustomPalette::active());
        QVERIFY(!QFile::exists(dir() + "/C.json"));
    }

    void deleteFallsBackToRemovalWhenTheTrashFails()
    {
        QVERIFY(store.save(custom("A", "Alpha")));
        files.refuseTrash = true;
        QVERIFY(store.deleteTheme(*store.theme("A")));
        QVERIFY(!QFile::exists(dir() + "/A.json"));
        QVERIFY(store.themes().isEmpty());
    }

    void aDeleteThatFailsIsReported()
    {
        QVERIFY(store.save(custom("A", "Alpha")));
        AppSettings::shared().setAppThemeID("A");
        // A non-empty folder in place of the file can be neither trashed nor removed.
        QVERIFY(QFile::remove(dir() + "/A.json"));
        QVERIFY(QDir().mkpath(dir() + "/A.json/inside"));
        files.refuseTrash = true;
        QString error;
        QVERIFY(!store.deleteTheme(*store.theme("A"), &error));
        QCOMPARE(error, QStringLiteral("The theme file “A.json” couldn’t be deleted."));
        QCOMPARE(names(store.themes()), QStringList{"Alpha"});
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("A"));
    }

    void themesLoadedUnderAnotherCaseKeepTheirFile()
    {
        QVERIFY(QDir().mkpath(dir()));
        writeFile(dir() + "/b.JSON", themeFile("azure"));
        store.load();
        CustomTheme t = *store.theme("b");
        t.name = "Azure";
        QVERIFY(store.save(t));
        QCOMPARE(QDir(dir()).entryList(QDir::Files), QStringList{"b.JSON"});
        store.showInFinder(t);
        QCOMPARE(files.revealed, QStringList{dir() + "/b.JSON"});
        QVERIFY(store.deleteTheme(t));
        QVERIFY(QDir(dir()).entryList(QDir::Files).isEmpty());
    }

    void drafts()
    {
        const CustomTheme draft = store.newDraft(CustomTheme::builtIn(AppTheme::playful));
        QCOMPARE(draft.name, QStringLiteral("Playful copy"));
        QCOMPARE(draft.base, AppTheme(AppTheme::playful));
        QCOMPARE(draft.colors, ThemeDefaults::playful());
        QCOMPARE(draft.id.size(), 36);
        QVERIFY(store.themes().isEmpty());  // not saved

        QVERIFY(store.save(custom("O", "Ocean copy")));
        CustomTheme ocean = custom("P", "Ocean");
        ocean.colors.insert(ThemeToken::accent, {1, 2});
        const CustomTheme copy = store.newDraft(ocean);
        QCOMPARE(copy.name, QStringLiteral("Ocean copy 2"));
        QCOMPARE(copy.colors.size(), 17);
        QCOMPARE(copy.colors.value(ThemeToken::accent), (ThemeColorPair{1, 2}));
        QCOMPARE(copy.colors.value(ThemeToken::window), ThemeDefaults::classic().value(ThemeToken::window));
    }
};

QB_TEST(TestThemeStore)
#include "tst_themestore.moc"
