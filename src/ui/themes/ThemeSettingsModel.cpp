#include "ThemeSettingsModel.h"

#include "settings/AppSettings.h"
#include "platform/FileChooser.h"
#include "ThemeActions.h"
#include "design/ThemeStore.h"

#include <QStandardPaths>
#include <QTimer>

namespace {

// A panel for theme files, starting in the documents folder.
FileChooser::Request themeFileRequest(FileChooser::Mode mode, const QString &title, const QString &acceptLabel)
{
    FileChooser::Request request;
    request.mode = mode;
    request.title = title;
    request.acceptLabel = acceptLabel;
    request.folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    request.nameFilters = {QStringLiteral("Quillbox themes (*.json)")};
    return request;
}

} // namespace

ThemeSettingsModel::ThemeSettingsModel(AppSettings &settings, QObject *parent)
    : QObject(parent),
      m_settings(&settings),
      m_builtIns(new ThemeTileListModel(settings, this)),
      m_customs(new ThemeTileListModel(settings, this))
{
    m_builtIns->setThemes({CustomTheme::builtIn(AppTheme::classic), CustomTheme::builtIn(AppTheme::playful)});
    m_customs->setThemes(ThemeStore::shared().themes());
    connect(&ThemeStore::shared(), &ThemeStore::themesChanged, this,
            [this] { m_customs->setThemes(ThemeStore::shared().themes()); });
}

void ThemeSettingsModel::setSheet(std::optional<ThemeSheet::Value> value)
{
    ThemeSheet *old = m_sheet;
    m_sheet = value ? new ThemeSheet(std::move(*value), this) : nullptr;
    if (m_sheet) {
        if (const auto *editor = std::get_if<ThemeSheet::Editor>(&m_sheet->value()))
            m_sheet->setEditor(new ThemeEditorViewModel(
                editor->theme, editor->isNew, editor->sourceName,
                [this](const CustomTheme &theme) { saveEdited(theme); }, [this] { closeSheet(); }, m_sheet));
    }
    Q_EMIT sheetChanged();
    if (old)
        old->deleteLater();
}

QString ThemeSettingsModel::deleteTitle() const
{
    return m_deleting ? QStringLiteral("Delete “%1”?").arg(m_deleting->name) : QString();
}

void ThemeSettingsModel::reload()
{
    ThemeStore &store = ThemeStore::shared();
    store.load();
    // The theme in force may have gone with its file.
    if (ThemeTileListModel::isCustom(m_settings->appThemeID()) && !store.theme(m_settings->appThemeID()))
        store.applyActive();
}

void ThemeSettingsModel::select(const QString &id) { ThemeActions::select(id); }

void ThemeSettingsModel::newTheme()
{
    const CustomTheme source = ThemeActions::themeInForce();
    setSheet(ThemeSheet::Editor{ThemeStore::shared().newDraft(source), true, source.name});
}

void ThemeSettingsModel::edit(const QString &id)
{
    if (const std::optional<CustomTheme> theme = ThemeStore::shared().theme(id))
        setSheet(ThemeSheet::Editor{*theme, false, std::nullopt});
}

void ThemeSettingsModel::duplicate(const QString &id)
{
    ThemeStore &store = ThemeStore::shared();
    const std::optional<CustomTheme> theme = store.theme(id);
    if (!theme)
        return;
    QString error;
    if (!store.save(store.newDraft(*theme), &error))
        showAlert(QStringLiteral("Couldn’t duplicate “%1”").arg(theme->name), error);
}

void ThemeSettingsModel::showInFiles(const QString &id)
{
    if (const std::optional<CustomTheme> theme = ThemeStore::shared().theme(id))
        ThemeStore::shared().showInFinder(*theme);
}

void ThemeSettingsModel::requestDelete(const QString &id)
{
    m_deleting = ThemeStore::shared().theme(id);
    Q_EMIT deletingChanged();
}

void ThemeSettingsModel::confirmDelete()
{
    const std::optional<CustomTheme> theme = std::exchange(m_deleting, std::nullopt);
    Q_EMIT deletingChanged();
    if (!theme)
        return;
    // The tile after it, else the one before (the last built-in one for the first).
    const QList<CustomTheme> themes = ThemeStore::shared().themes();
    qsizetype at = 0;
    while (at < themes.size() && themes.at(at).id != theme->id)
        ++at;
    const QString neighbour = at + 1 < themes.size() ? themes.at(at + 1).id
                              : at > 0              ? themes.at(at - 1).id
                                                    : CustomTheme::builtIn(AppTheme::playful).id;
    QString error;
    if (!ThemeStore::shared().deleteTheme(*theme, &error)) {
        showAlert(QStringLiteral("Couldn’t delete “%1”").arg(theme->name), error);
        return;
    }
    setFocusThemeId(neighbour);
}

void ThemeSettingsModel::cancelDelete()
{
    if (!m_deleting)
        return;
    m_deleting.reset();
    Q_EMIT deletingChanged();
}

void ThemeSettingsModel::runImport()
{
    const FileChooser::Request request = themeFileRequest(
        FileChooser::Mode::openFile, QStringLiteral("Choose a Quillbox theme (.json)"), QStringLiteral("Import"));
    FileChooser::shared().choose(request, this, [this](const QStringList &paths) {
        if (!paths.isEmpty())
            importFile(QUrl::fromLocalFile(paths.first()));
    });
}

void ThemeSettingsModel::importFile(const QUrl &file)
{
    if (!file.isLocalFile()) {
        setSheet(ThemeImportError{QStringLiteral("The file couldn’t be read."), file.fileName(), {}, {}, {}});
        return;
    }
    setSheet(ThemeActions::importFile(file.toLocalFile()));
}

void ThemeSettingsModel::runExport(const QString &id)
{
    m_exporting = id.isEmpty() ? ThemeActions::themeInForce()
                               : (ThemeTileListModel::isCustom(id) ? ThemeStore::shared().theme(id)
                                                                   : CustomTheme::builtIn(*AppTheme::fromRawValue(id)));
    if (!m_exporting)
        return;
    FileChooser::Request request =
        themeFileRequest(FileChooser::Mode::saveFile, QStringLiteral("Export Theme"), QStringLiteral("Save"));
    request.proposedName = ThemeActions::suggestedFileName(*m_exporting);
    FileChooser::shared().choose(request, this, [this](const QStringList &paths) {
        if (!paths.isEmpty())
            exportTo(QUrl::fromLocalFile(paths.first()));
    });
}

bool ThemeSettingsModel::exportTo(const QUrl &file)
{
    const std::optional<CustomTheme> theme = std::exchange(m_exporting, std::nullopt);
    if (!theme)
        return false;
    QString error;
    if (!file.isLocalFile())
        error = QStringLiteral("Themes can only be saved to a local file.");
    else if (ThemeActions::exportTheme(*theme, file.toLocalFile(), &error))
        return true;
    showAlert(QStringLiteral("Couldn’t export “%1”").arg(theme->name), error);
    return false;
}

void ThemeSettingsModel::dismissAlert() { showAlert({}, {}); }

void ThemeSettingsModel::showAlert(const QString &title, const QString &message)
{
    if (title == m_alertTitle && message == m_alertMessage)
        return;
    m_alertTitle = title;
    m_alertMessage = message;
    Q_EMIT alertChanged();
}

void ThemeSettingsModel::selectLater(const QString &id)
{
    QTimer::singleShot(0, this, [this, id] {
        ThemeActions::select(id);
        setFocusThemeId(id);
    });
}

void ThemeSettingsModel::setFocusThemeId(const QString &id)
{
    if (id == m_focusThemeId)
        return;
    m_focusThemeId = id;
    Q_EMIT focusThemeIdChanged();
}

void ThemeSettingsModel::closeSheet() { setSheet(std::nullopt); }

void ThemeSettingsModel::useImported()
{
    const auto *imported = m_sheet ? std::get_if<ThemeSheet::Imported>(&m_sheet->value()) : nullptr;
    if (!imported)
        return;
    const QString id = imported->result.theme.id;
    closeSheet();
    selectLater(id);
}

void ThemeSettingsModel::chooseAnotherFile()
{
    closeSheet();
    QTimer::singleShot(0, this, &ThemeSettingsModel::runImport);
}

bool ThemeSettingsModel::saveEdited(const CustomTheme &theme)
{
    QString error;
    const std::optional<CustomTheme> saved = ThemeStore::shared().save(theme, &error);
    if (!saved) {
        showAlert(QStringLiteral("Couldn’t save “%1”").arg(theme.name), error);
        return false;
    }
    closeSheet();
    selectLater(saved->id);
    return true;
}
