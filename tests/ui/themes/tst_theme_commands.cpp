#include "TestSupport.h"

#include "AppSettings.h"
#include "CustomPalette.h"
#include "Fakes.h"
#include "ThemeActions.h"
#include "ThemeSettingsModel.h"
#include "ThemeStore.h"
#include "ThemeThumbnail.h"
#include "UserDefaults.h"

#include <QAbstractItemModelTester>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QPainter>
#include <QSignalSpy>
#include <QTemporaryDir>

namespace {

QString themesDir() { return ThemeStore::directory(); }

void writeFile(const QString &path, const QByteArray &data)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(data);
}

QByteArray themeFile(const QString &name, const QString &base = QStringLiteral("classic"))
{
    return QStringLiteral(R"({"format": "quillbox-theme", "version": 1, "name": "%1", "base": "%2",
  "colors": {"accent": {"light": "#112233", "dark": "#445566"}}})")
        .arg(name, base)
        .toUtf8();
}

QStringList tileNames(const ThemeTileListModel *model)
{
    QStringList out;
    for (int row = 0; row < model->rowCount(); ++row)
        out << model->data(model->index(row), ThemeTileListModel::NameRole).toString();
    return out;
}

QStringList jsonFilesIn(const QString &dir)
{
    return QDir(dir).entryList({QStringLiteral("*.json")}, QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name);
}

// The themes folder made unusable: a plain file where it should be.
void blockThemesFolder()
{
    QVERIFY(QDir(themesDir()).removeRecursively());
    writeFile(themesDir(), "in the way");
}

// Resets the store, the settings and the fakes around each test.
class ThemeTestBase : public QObject
{
    Q_OBJECT
protected:
    FakeFileManager files;
    ScopedService<FileManager> filesService{&files};
    FakeAnalyticsClient analytics;
    ScopedService<AnalyticsClient> analyticsService{&analytics};
    // Cancels every panel (the tests give the file afterwards) and records it.
    FakeFileChooser chooser;
    ScopedService<FileChooser> chooserService{&chooser};

    void resetAll()
    {
        QFile::remove(themesDir());
        QDir(themesDir()).removeRecursively();
        UserDefaults::standard().clear();
        AppSettings::shared().setAppThemeID(QStringLiteral("classic"));
        files = FakeFileManager();
        analytics.sent.clear();
        chooser.answer.clear();
        chooser.requests.clear();
        AppTheme::resetCurrent();
        QBCustomPalette::setActive(std::nullopt);
        ThemeStore::shared().load();
    }
    QStringList analyticsValues() const
    {
        QStringList out;
        for (const auto &s : analytics.sent)
            if (s.name == u"settingChanged" && s.parameters.value("setting") == u"appTheme")
                out << s.parameters.value("value");
        return out;
    }
};

} // namespace

// The theme commands against a private themes folder: duplicate, import,
// export, delete and reveal, each with its failure shown to the user.
class TestThemeCommands : public ThemeTestBase
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void commands_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QStringList>("tiles");       // custom tiles afterwards
        QTest::addColumn<int>("filesOnDisk");         // *.json entries in the themes folder
        QTest::addColumn<QString>("alert");           // title of the failure shown, or empty
        QTest::addColumn<QString>("sheet");           // kind of the sheet opened, or empty

        QTest::newRow("duplicate") << "duplicate" << "" << QStringList{"Ocean", "Ocean copy"} << 2 << "" << "";
        QTest::newRow("duplicate twice") << "duplicate twice" << "" << QStringList{"Ocean", "Ocean copy", "Ocean copy 2"}
                                         << 3 << "" << "";
        QTest::newRow("duplicate, folder blocked") << "duplicate" << "blocked" << QStringList{"Ocean"} << -1
                                                   << "Couldn’t duplicate “Ocean”" << "";
        QTest::newRow("import") << "import" << "" << QStringList{"Ember", "Ocean"} << 2 << "" << "Imported";
        QTest::newRow("import of a taken name") << "import taken" << "" << QStringList{"Ocean", "Ocean 2"} << 2 << ""
                                                << "Imported";
        QTest::newRow("import of a broken file") << "import broken" << "" << QStringList{"Ocean"} << 1 << ""
                                                 << "ImportError";
        QTest::newRow("import of a missing file") << "import missing" << "" << QStringList{"Ocean"} << 1 << ""
                                                  << "ImportError";
        QTest::newRow("import, folder blocked") << "import" << "blocked" << QStringList{"Ocean"} << -1 << ""
                                                << "ImportError";
        QTest::newRow("export") << "export" << "" << QStringList{"Ocean"} << 1 << "" << "";
        QTest::newRow("export to a missing folder") << "export" << "missing folder" << QStringList{"Ocean"} << 1
                                                    << "Couldn’t export “Ocean”" << "";
        QTest::newRow("delete") << "delete" << "" << QStringList{} << 0 << "" << "";
        QTest::newRow("delete without a trash") << "delete" << "no trash" << QStringList{} << 0 << "" << "";
        QTest::newRow("delete of a file that stays") << "delete" << "stuck" << QStringList{"Ocean"} << 1
                                                     << "Couldn’t delete “Ocean”" << "";
        QTest::newRow("reveal") << "reveal" << "" << QStringList{"Ocean"} << 1 << "" << "";
    }
    void commands()
    {
        QFETCH(QString, command);
        QFETCH(QString, fault);
        QFETCH(QStringList, tiles);
        QFETCH(int, filesOnDisk);
        QFETCH(QString, alert);
        QFETCH(QString, sheet);

        ThemeStore &store = ThemeStore::shared();
        QVERIFY(store.save(CustomTheme{"ocean", "Ocean", AppTheme::classic, {}}));
        QTemporaryDir outside;
        const QString importPath = outside.filePath("Ember.quillbox-theme.json");
        if (command == u"import taken")
            writeFile(importPath, themeFile("Ocean", "playful"));
        else if (command == u"import broken")
            writeFile(importPath, "{\"format\": \"quillbox-theme\",\n\"version\": 1,\n\"base\": \"fancy\"\n}");
        else if (command != u"import missing")
            writeFile(importPath, themeFile("Ember"));

        if (fault == u"blocked")
            blockThemesFolder();
        if (fault == u"no trash")
            files.refuseTrash = true;
        if (fault == u"stuck") {
            // A non-empty folder in place of the file can be neither trashed nor removed.
            QVERIFY(QFile::remove(themesDir() + "/ocean.json"));
            QVERIFY(QDir().mkpath(themesDir() + "/ocean.json/inside"));
            files.refuseTrash = true;
        }

        ThemeSettingsModel model(AppSettings::shared());
        QAbstractItemModelTester tester(model.customThemes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        const QString exportPath = fault == u"missing folder" ? outside.filePath("gone/Ocean.json")
                                                              : outside.filePath("Ocean.quillbox-theme.json");
        if (command.startsWith(u"duplicate")) {
            model.duplicate("ocean");
            if (command == u"duplicate twice")
                model.duplicate("ocean");
        } else if (command.startsWith(u"import")) {
            model.importFile(QUrl::fromLocalFile(importPath));
        } else if (command == u"export") {
            model.runExport("ocean");
            QCOMPARE(chooser.requests.size(), 1);
            QCOMPARE(chooser.requests[0].proposedName, QStringLiteral("Ocean.quillbox-theme.json"));
            QCOMPARE(model.exportTo(QUrl::fromLocalFile(exportPath)), alert.isEmpty());
        } else if (command == u"delete") {
            model.requestDelete("ocean");
            QVERIFY(model.confirmingDelete());
            QCOMPARE(model.deleteTitle(), QStringLiteral("Delete “Ocean”?"));
            model.confirmDelete();
            QVERIFY(!model.confirmingDelete());
        } else if (command == u"reveal") {
            model.showInFiles("ocean");
            model.showInFiles("classic");  // a built-in theme has no file
            QCOMPARE(files.revealed, QStringList{themesDir() + "/ocean.json"});
        }

        QCOMPARE(tileNames(model.customThemes()), tiles);
        if (filesOnDisk >= 0)
            QCOMPARE(jsonFilesIn(themesDir()).size(), filesOnDisk);
        QCOMPARE(model.alertTitle(), alert);
        QCOMPARE(!model.alertMessage().isEmpty(), !alert.isEmpty());
        QCOMPARE(model.sheet() ? QString::fromLatin1(QMetaEnum::fromType<ThemeSheet::Kind>().valueToKey(int(model.sheet()->kind())))
                               : QString(),
                 sheet);
        // No command ever changes the app theme by itself.
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QVERIFY(analytics.sent.isEmpty());

        if (command == u"export" && alert.isEmpty()) {
            QFile written(exportPath);
            QVERIFY(written.open(QIODevice::ReadOnly));
            const auto parsed = ThemeParser::parse(written.readAll(), "Ocean.json");
            QCOMPARE(std::get<ThemeImportResult>(parsed).theme.name, QStringLiteral("Ocean"));
            QCOMPARE(std::get<ThemeImportResult>(parsed).providedCount, ThemeToken::count);
        }
        if (command == u"export" && !alert.isEmpty())  // nothing half-written is left
            QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                     QStringList{"Ember.quillbox-theme.json"});
        if (command == u"delete" && fault != u"stuck")
            QCOMPARE(files.trashed.size(), fault == u"no trash" ? 0 : 1);
        if (command == u"import" && fault == u"blocked")
            QVERIFY(model.sheet()->message().startsWith(QStringLiteral("The theme couldn’t be saved: ")));
    }

    // A theme file's name and its file name choose nothing on disk: the theme
    // is stored under a fresh id in the themes folder and nowhere else.
    void importedNamesNeverChooseWhereFilesGo()
    {
        QTemporaryDir outside;
        const QString path = outside.filePath("..%2F..%2Fevil.json");
        writeFile(path, themeFile("../../../escape/x"));
        ThemeSettingsModel model(AppSettings::shared());
        model.importFile(QUrl::fromLocalFile(path));
        QCOMPARE(model.sheet()->kind(), ThemeSheet::Kind::Imported);
        const auto &result = std::get<ThemeSheet::Imported>(model.sheet()->value()).result;
        QCOMPARE(result.theme.name, QStringLiteral("../../../escape/x"));
        QCOMPARE(jsonFilesIn(themesDir()), QStringList{result.theme.id + ".json"});
        QCOMPARE(QDir(outside.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden),
                 QStringList{"..%2F..%2Fevil.json"});
        QVERIFY(!QFileInfo::exists(QDir(themesDir()).absoluteFilePath("../../../escape")));
        // Exported again, the name only shapes the proposed file name.
        QCOMPARE(ThemeActions::suggestedFileName(result.theme), QStringLiteral("..-..-..-escape-x.quillbox-theme.json"));
    }

    void anAddressThatIsNoLocalFileIsRefused()
    {
        ThemeSettingsModel model(AppSettings::shared());
        model.importFile(QUrl("http://127.0.0.1:9/theme.json"));
        QCOMPARE(model.sheet()->kind(), ThemeSheet::Kind::ImportError);
        QCOMPARE(model.sheet()->message(), QStringLiteral("The file couldn’t be read."));
        model.runExport("classic");
        QVERIFY(!model.exportTo(QUrl("http://127.0.0.1:9/Classic.json")));
        QVERIFY(!model.alertTitle().isEmpty());
    }

    void suggestedFileNames_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("file");
        QTest::newRow("plain") << "Classic" << "Classic.quillbox-theme.json";
        QTest::newRow("slash and colon") << "A/B:C" << "A-B-C.quillbox-theme.json";
        QTest::newRow("spaces kept") << "Deep sea 2" << "Deep sea 2.quillbox-theme.json";
    }
    void suggestedFileNames()
    {
        QFETCH(QString, name);
        QFETCH(QString, file);
        QCOMPARE(ThemeActions::suggestedFileName(CustomTheme{"x", name, AppTheme::classic, {}}), file);
    }

    // The row's "Export…" takes the theme in force, built in or not.
    void exportOfTheThemeInForce_data()
    {
        QTest::addColumn<QString>("appTheme");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("base");
        QTest::newRow("classic") << "classic" << "Classic" << "classic";
        QTest::newRow("playful") << "playful" << "Playful" << "playful";
        QTest::newRow("custom") << "ocean" << "Ocean" << "playful";
    }
    void exportOfTheThemeInForce()
    {
        QFETCH(QString, appTheme);
        QFETCH(QString, name);
        QFETCH(QString, base);
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::playful, {}}));
        AppSettings::shared().setAppThemeID(appTheme);
        ThemeSettingsModel model(AppSettings::shared());
        model.runExport({});
        QCOMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests[0].proposedName, name + ".quillbox-theme.json");
        QTemporaryDir outside;
        const QString path = outside.filePath("out.json");
        writeFile(path, "an older file");
        QVERIFY(model.exportTo(QUrl::fromLocalFile(path)));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        const QByteArray data = f.readAll();
        const auto parsed = ThemeParser::parse(data, "out.json");
        QCOMPARE(std::get<ThemeImportResult>(parsed).theme.name, name);
        QCOMPARE(std::get<ThemeImportResult>(parsed).theme.base.rawValue(), base);
        QCOMPARE(std::get<ThemeImportResult>(parsed).providedCount, 17);
        QVERIFY(!data.contains("\"id\""));
        // A second export without a new panel writes nothing.
        QVERIFY(!model.exportTo(QUrl::fromLocalFile(path)));
    }

    void themeInForce_data()
    {
        QTest::addColumn<QString>("appTheme");
        QTest::addColumn<QString>("name");
        QTest::newRow("classic") << "classic" << "Classic";
        QTest::newRow("playful") << "playful" << "Playful";
        QTest::newRow("stored") << "ocean" << "Ocean";
    }
    void themeInForce()
    {
        QFETCH(QString, appTheme);
        QFETCH(QString, name);
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::classic, {}}));
        AppSettings::shared().setAppThemeID(appTheme);
        QCOMPARE(ThemeActions::themeInForce().name, name);
    }

    void select_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("value");
        QTest::newRow("classic, already in force") << "classic" << "classic";
        QTest::newRow("playful") << "playful" << "playful";
        QTest::newRow("custom") << "ocean" << "custom";
    }
    void select()
    {
        QFETCH(QString, id);
        QFETCH(QString, value);
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::playful, {}}));
        ThemeSettingsModel model(AppSettings::shared());
        model.select(id);
        model.select(id);  // again: the setting stays, the report is sent again
        QCOMPARE(AppSettings::shared().appThemeID(), id);
        QCOMPARE(analyticsValues(), (QStringList{value, value}));
        QCOMPARE(AppTheme::current(), AppTheme(id == u"classic" ? AppTheme::classic : AppTheme::playful));
    }
};

// The sheets the rows open and what their buttons do.
class TestThemeSheets : public ThemeTestBase
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void successTexts_data()
    {
        QTest::addColumn<int>("provided");
        QTest::addColumn<QString>("base");
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("sentence");
        QTest::newRow("all 17") << 17 << "classic" << "Ember.json · Classic base · 17 of 17 colors"
                                << "Every color is valid in Light and Dark.";
        QTest::newRow("16, classic") << 16 << "classic" << "Ember.json · Classic base · 16 of 17 colors"
                                     << "1 missing color fall back to Classic.";
        QTest::newRow("none, playful") << 0 << "playful" << "Ember.json · Playful base · 0 of 17 colors"
                                       << "17 missing colors fall back to Playful.";
    }
    void successTexts()
    {
        QFETCH(int, provided);
        QFETCH(QString, base);
        QFETCH(QString, subtitle);
        QFETCH(QString, sentence);
        const CustomTheme theme{"T1", "Ember 2", *AppTheme::fromRawValue(base), {}};
        ThemeSheet sheet(ThemeSheet::Imported{{theme, "Ember.json", provided}, "Classic"});
        QCOMPARE(sheet.kind(), ThemeSheet::Kind::Imported);
        QCOMPARE(sheet.sheetId(), QStringLiteral("imported-T1"));
        QCOMPARE(sheet.title(), QStringLiteral("Imported “Ember 2”"));
        QCOMPARE(sheet.subtitle(), subtitle);
        QCOMPARE(sheet.colorSentence(), sentence);
        QCOMPARE(sheet.keepSentence(), QStringLiteral("Added to App theme. Your current theme stays Classic."));
    }

    void chipsUseTheImportedThemesColours()
    {
        // An accent too pale to read on the window is made readable for the chip's text only.
        const CustomTheme theme{"T", "Pale", AppTheme::classic,
                                {{ThemeToken::accent, {0xFFFF00, 0x202020}}, {ThemeToken::window, {0xFFFFFF, 0x000000}},
                                 {ThemeToken::typeLink, {0x0000FF, 0x00FFFF}}}};
        ThemeSheet sheet(ThemeSheet::Imported{{theme, "Pale.json", 3}, "Classic"});
        ThemeChipListModel *chips = sheet.chips();
        QAbstractItemModelTester tester(chips, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(chips->rowCount(), 6);
        auto at = [&](int row, int role) { return chips->data(chips->index(row), role); };
        QCOMPARE(at(0, ThemeChipListModel::TitleRole).toString(), QStringLiteral("Accent"));
        QCOMPARE(at(5, ThemeChipListModel::TitleRole).toString(), QStringLiteral("File"));
        const QColor accentLight = at(0, ThemeChipListModel::FgLightRole).value<QColor>();
        QCOMPARE(accentLight.rgb() & 0xFFFFFF, ThemeColorMath::readable(0xFFFF00, 0xFFFFFF));
        QVERIFY(ThemeColorMath::contrastRatio(ThemeColorMath::luminance(accentLight.rgb() & 0xFFFFFF), 1.0) > 1.5);
        QCOMPARE(at(1, ThemeChipListModel::FgLightRole).value<QColor>(), QColor(0x0000FF));
        QCOMPARE(at(1, ThemeChipListModel::FgDarkRole).value<QColor>(), QColor(0x00FFFF));
        QCOMPARE(at(1, ThemeChipListModel::BgLightRole).value<QColor>(),
                 QColor(ThemeColorMath::mix(0x0000FF, 0xFFFFFF, 0.14)));
        QCOMPARE(at(1, ThemeChipListModel::BgDarkRole).value<QColor>(),
                 QColor(ThemeColorMath::mix(0x00FFFF, 0x000000, 0.20)));
    }

    void errorSnippets_data()
    {
        QTest::addColumn<QStringList>("snippet");
        QTest::addColumn<int>("line");        // 0: none
        QTest::addColumn<int>("highlight");   // -1: none
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<QList<bool>>("marked");
        QTest::addColumn<QString>("caption");
        QTest::newRow("no line") << QStringList{} << 0 << -1 << QStringList{} << QList<bool>{} << "";
        QTest::newRow("first line") << QStringList{"{\"base\": 1,", "}"} << 1 << 0 << QStringList{"{\"base\": 1,", "}"}
                                    << QList<bool>{true, false} << "t.json · line 1";
        QTest::newRow("middle, blank neighbour") << QStringList{"  \t", "\"colors\": 3,", ""} << 5 << 1
                                                 << QStringList{" ", "\"colors\": 3,", " "}
                                                 << QList<bool>{false, true, false} << "t.json · line 5";
        QTest::newRow("last line, blank itself") << QStringList{"\"a\": 1,", "   "} << 9 << 1
                                                 << QStringList{"\"a\": 1,", " "} << QList<bool>{false, true}
                                                 << "t.json · line 9";
    }
    void errorSnippets()
    {
        QFETCH(QStringList, snippet);
        QFETCH(int, line);
        QFETCH(int, highlight);
        QFETCH(QStringList, rows);
        QFETCH(QList<bool>, marked);
        QFETCH(QString, caption);
        ThemeImportError error{"Broken.", "t.json", line ? std::optional<int>(line) : std::nullopt, snippet,
                               highlight >= 0 ? std::optional<int>(highlight) : std::nullopt};
        ThemeSheet sheet(error);
        QCOMPARE(sheet.kind(), ThemeSheet::Kind::ImportError);
        QCOMPARE(sheet.sheetId(), QStringLiteral("error-t.json-Broken."));
        QCOMPARE(sheet.message(), QStringLiteral("Broken."));
        QCOMPARE(sheet.fileCaption(), caption);
        ThemeSnippetListModel *model = sheet.snippet();
        QAbstractItemModelTester tester(model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QStringList gotRows;
        QList<bool> gotMarked;
        for (int row = 0; row < model->rowCount(); ++row) {
            gotRows << model->data(model->index(row), ThemeSnippetListModel::TextRole).toString();
            gotMarked << model->data(model->index(row), ThemeSnippetListModel::MarkedRole).toBool();
        }
        QCOMPARE(gotRows, rows);
        QCOMPARE(gotMarked, marked);
    }

    void newThemeOpensTheEditorOverADraftOfTheThemeInForce()
    {
        QVERIFY(ThemeStore::shared().save(CustomTheme{"p", "Playful copy", AppTheme::classic, {}}));
        AppSettings::shared().setAppThemeID("playful");
        ThemeSettingsModel model(AppSettings::shared());
        model.newTheme();
        QVERIFY(model.sheet());
        QCOMPARE(model.sheet()->kind(), ThemeSheet::Kind::Editor);
        const auto &editor = std::get<ThemeSheet::Editor>(model.sheet()->value());
        QVERIFY(editor.isNew);
        QCOMPARE(editor.sourceName, std::optional<QString>("Playful"));
        QCOMPARE(editor.theme.name, QStringLiteral("Playful copy 2"));
        QCOMPARE(editor.theme.base, AppTheme(AppTheme::playful));
        QCOMPARE(editor.theme.colors.size(), ThemeToken::count);
        QCOMPARE(model.sheet()->sheetId(), "editor-" + editor.theme.id);
        model.closeSheet();
        QVERIFY(!model.sheet());
        QCOMPARE(jsonFilesIn(themesDir()).size(), 1);

        model.edit("p");
        const auto &edit = std::get<ThemeSheet::Editor>(model.sheet()->value());
        QVERIFY(!edit.isNew);
        QVERIFY(!edit.sourceName);
        QCOMPARE(edit.theme.id, QStringLiteral("p"));
    }

    // Save writes first and closes only when the write went through; then
    // the saved theme becomes the app theme.
    void savingTheEditedTheme()
    {
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::classic, {}}));
        ThemeSettingsModel model(AppSettings::shared());
        model.edit("ocean");
        CustomTheme edited = std::get<ThemeSheet::Editor>(model.sheet()->value()).theme;
        edited.colors[ThemeToken::accent] = {0x123456, 0x654321};

        blockThemesFolder();
        QVERIFY(!model.saveEdited(edited));
        QVERIFY(model.sheet());
        QCOMPARE(model.sheet()->kind(), ThemeSheet::Kind::Editor);
        QCOMPARE(model.alertTitle(), QStringLiteral("Couldn’t save “Ocean”"));
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QCOMPARE(ThemeStore::shared().theme("ocean")->colors.value(ThemeToken::accent), ThemeColorPair{});
        model.dismissAlert();

        QVERIFY(QFile::remove(themesDir()));
        QVERIFY(model.saveEdited(edited));
        QVERIFY(!model.sheet());
        QVERIFY(model.alertTitle().isEmpty());
        QTRY_COMPARE(AppSettings::shared().appThemeID(), QStringLiteral("ocean"));
        QCOMPARE(analyticsValues(), QStringList{"custom"});
        QCOMPARE(ThemeStore::shared().theme("ocean")->colors.value(ThemeToken::accent), (ThemeColorPair{0x123456, 0x654321}));
        QVERIFY(QFile::exists(themesDir() + "/ocean.json"));
    }

    void doneAndUseNowAfterAnImport()
    {
        QTemporaryDir outside;
        writeFile(outside.filePath("Ember.json"), themeFile("Ember"));
        ThemeSettingsModel model(AppSettings::shared());
        model.importFile(QUrl::fromLocalFile(outside.filePath("Ember.json")));
        const QString id = std::get<ThemeSheet::Imported>(model.sheet()->value()).result.theme.id;
        QCOMPARE(std::get<ThemeSheet::Imported>(model.sheet()->value()).previousName, QStringLiteral("Classic"));
        model.closeSheet();  // Done
        QVERIFY(!model.sheet());
        QVERIFY(qbtest::timersStartedBeforeHaveRun(10));
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QCOMPARE(tileNames(model.customThemes()), QStringList{"Ember"});

        AppSettings::shared().setAppThemeID(id);
        model.importFile(QUrl::fromLocalFile(outside.filePath("Ember.json")));
        QCOMPARE(std::get<ThemeSheet::Imported>(model.sheet()->value()).previousName, QStringLiteral("Ember"));
        const QString second = std::get<ThemeSheet::Imported>(model.sheet()->value()).result.theme.id;
        QCOMPARE(model.sheet()->title(), QStringLiteral("Imported “Ember 2”"));
        model.useImported();
        QVERIFY(!model.sheet());
        QTRY_COMPARE(AppSettings::shared().appThemeID(), second);
        QCOMPARE(analyticsValues(), QStringList{"custom"});
    }

    void chooseFileAgainAsksForAnotherFile()
    {
        ThemeSettingsModel model(AppSettings::shared());
        model.importFile(QUrl::fromLocalFile("/nonexistent/theme.json"));
        QCOMPARE(model.sheet()->kind(), ThemeSheet::Kind::ImportError);
        model.chooseAnotherFile();
        QVERIFY(!model.sheet());  // closed before the panel opens
        QCOMPARE(chooser.requests.size(), 0);
        QTRY_COMPARE(chooser.requests.size(), 1);
        QCOMPARE(chooser.requests[0].mode, FileChooser::Mode::openFile);
        // A cancelled panel leaves no sheet: nothing else is called.
        QVERIFY(!model.sheet());
        // A chosen file is imported at once.
        QTemporaryDir outside;
        writeFile(outside.filePath("Ember.json"), themeFile("Ember"));
        chooser.answer = {outside.filePath("Ember.json")};
        model.runImport();
        QCOMPARE(chooser.requests.size(), 2);
        QCOMPARE(model.sheet() ? model.sheet()->kind() : ThemeSheet::Kind::Editor, ThemeSheet::Kind::Imported);
    }

    void cancellingADeleteChangesNothing()
    {
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::classic, {}}));
        AppSettings::shared().setAppThemeID("ocean");
        ThemeSettingsModel model(AppSettings::shared());
        QSignalSpy changed(&model, &ThemeSettingsModel::deletingChanged);
        model.requestDelete("ocean");
        model.cancelDelete();
        QVERIFY(!model.confirmingDelete());
        QCOMPARE(changed.size(), 2);
        model.confirmDelete();  // nothing pending
        QCOMPARE(tileNames(model.customThemes()), QStringList{"Ocean"});

        // Deleting the theme in force brings back Classic.
        model.requestDelete("ocean");
        model.confirmDelete();
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QVERIFY(tileNames(model.customThemes()).isEmpty());
    }
};

// The tiles: what they show and that they follow the store, the disk and
// the app theme.
class TestThemeTiles : public ThemeTestBase
{
    Q_OBJECT
private Q_SLOTS:
    void init() { resetAll(); }
    void cleanup() { resetAll(); }

    void tilesFollowTheStoreAndTheSelection()
    {
        ThemeSettingsModel model(AppSettings::shared());
        QAbstractItemModelTester builtIns(model.builtInThemes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester customs(model.customThemes(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QCOMPARE(tileNames(model.builtInThemes()), (QStringList{"Classic", "Playful"}));
        QCOMPARE(model.customThemes()->count(), 0);
        auto selected = [](const ThemeTileListModel *m) {
            QStringList out;
            for (int row = 0; row < m->rowCount(); ++row)
                if (m->data(m->index(row), ThemeTileListModel::SelectedRole).toBool())
                    out << m->data(m->index(row), ThemeTileListModel::ThemeIdRole).toString();
            return out;
        };
        QCOMPARE(selected(model.builtInThemes()), QStringList{"classic"});

        QVERIFY(ThemeStore::shared().save(CustomTheme{"b", "Same", AppTheme::classic, {}}));
        QVERIFY(ThemeStore::shared().save(CustomTheme{"a", "Same", AppTheme::playful, {}}));
        QCOMPARE(model.customThemes()->count(), 2);  // one tile per id, also under one name
        const QModelIndex first = model.customThemes()->index(0);
        QVERIFY(model.customThemes()->data(first, ThemeTileListModel::CustomRole).toBool());
        QVERIFY(model.customThemes()->data(first, ThemeTileListModel::ColorsRole).value<ThemeColors *>());
        QVERIFY(!model.builtInThemes()->data(model.builtInThemes()->index(0), ThemeTileListModel::CustomRole).toBool());

        model.select("a");
        QVERIFY(selected(model.builtInThemes()).isEmpty());
        QCOMPARE(selected(model.customThemes()), QStringList{"a"});
    }

    void theTilesShowWhatIsOnDisk()
    {
        QVERIFY(ThemeStore::shared().save(CustomTheme{"ocean", "Ocean", AppTheme::playful, {}}));
        AppSettings::shared().setAppThemeID("ocean");
        ThemeSettingsModel model(AppSettings::shared());
        // Files come and go behind the program's back.
        writeFile(themesDir() + "/dropped-in.json", themeFile("Dropped in"));
        QVERIFY(QFile::remove(themesDir() + "/ocean.json"));
        model.reload();
        QCOMPARE(tileNames(model.customThemes()), QStringList{"Dropped in"});
        // The theme in force went with its file: Classic takes over.
        QCOMPARE(AppSettings::shared().appThemeID(), QStringLiteral("classic"));
        QCOMPARE(AppTheme::current(), AppTheme(AppTheme::classic));
    }

    void thumbnailGeometry_data()
    {
        QTest::addColumn<QSizeF>("size");
        QTest::addColumn<qreal>("margin");
        QTest::addColumn<qreal>("unit");
        QTest::addColumn<QRectF>("window");
        QTest::newRow("200 x 78") << QSizeF(200, 78) << 14.0 << 1.75 << QRectF(14, 14, 172, 50);
        QTest::newRow("small: margin 6, unit 1.5") << QSizeF(40, 30) << 6.0 << 1.5 << QRectF(6, 6, 28, 18);
        QTest::newRow("wide: 7 % on every side") << QSizeF(400, 200) << 28.0 << 5.04 << QRectF(28, 28, 344, 144);
        QTest::newRow("no room left") << QSizeF(12, 40) << 6.0 << 1.5 << QRectF();
        QTest::newRow("far too flat") << QSizeF(300, 40) << 21.0 << 1.5 << QRectF();
    }
    void thumbnailGeometry()
    {
        QFETCH(QSizeF, size);
        QFETCH(qreal, margin);
        QFETCH(qreal, unit);
        QFETCH(QRectF, window);
        const ThemeThumbnail::Geometry g = ThemeThumbnail::geometry(size);
        QCOMPARE(g.margin, margin);
        QVERIFY(qAbs(g.unit - unit) < 1e-9);
        QCOMPARE(g.window, window);
        if (!window.isEmpty())
            QVERIFY(qAbs(g.sidebarWidth + g.listWidth + 0.5 + g.detailWidth - window.width()) < 1e-9);
    }

    // The drawing takes its colours from its theme and side only; missing
    // slots come from the base family.
    void thumbnailDrawsTheThemeNotThePaletteInForce()
    {
        const CustomTheme theme{"t", "T", AppTheme::playful, {{ThemeToken::line, {0x00FF00, 0xFF00FF}}}};
        ThemeColors colors(theme);
        ThemeThumbnail thumb;
        thumb.setSize(QSizeF(200, 78));
        thumb.setPalette(&colors);
        for (const bool dark : {false, true}) {
            thumb.setDark(dark);
            QImage image(200, 78, QImage::Format_ARGB32_Premultiplied);
            image.fill(Qt::transparent);
            QPainter p(&image);
            thumb.paint(&p);
            p.end();
            // The backdrop is the theme's line; the sidebar its base family's sidebar.
            QCOMPARE(image.pixelColor(100, 5).rgb() & 0xFFFFFF, dark ? 0xFF00FFu : 0x00FF00u);
            const ThemeColorPair sidebar = ThemeDefaults::playful().value(ThemeToken::sidebar);
            QCOMPARE(image.pixelColor(16, 60).rgb() & 0xFFFFFF, dark ? sidebar.dark : sidebar.light);
        }
    }
};

QB_TEST(TestThemeCommands)
QB_TEST(TestThemeSheets)
QB_TEST(TestThemeTiles)

#include "tst_theme_commands.moc"
