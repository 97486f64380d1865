#pragma once

#include "ThemeSheet.h"
#include "ThemeTileListModel.h"

#include <QObject>
#include <QPointer>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

class AppSettings;

// The theme rows of the General page and the theme sheet they open: the
// tiles, selecting, creating, editing, duplicating, importing, exporting,
// showing and deleting custom themes, and what the sheets' buttons do. A
// failed command is shown (`alertTitle`, `alertMessage`); the tiles always
// show the themes the store holds on disk.
class ThemeSettingsModel : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Made by the settings window.")
    Q_PROPERTY(ThemeTileListModel *builtInThemes READ builtInThemes CONSTANT)
    Q_PROPERTY(ThemeTileListModel *customThemes READ customThemes CONSTANT)
    Q_PROPERTY(ThemeSheet *sheet READ sheet NOTIFY sheetChanged)
    // The theme awaiting the delete confirmation.
    Q_PROPERTY(bool confirmingDelete READ confirmingDelete NOTIFY deletingChanged)
    Q_PROPERTY(QString deleteTitle READ deleteTitle NOTIFY deletingChanged)
    // A command that failed; empty title for none.
    Q_PROPERTY(QString alertTitle READ alertTitle NOTIFY alertChanged)
    Q_PROPERTY(QString alertMessage READ alertMessage NOTIFY alertChanged)
    // The tile the keys go to once the sheet or alert is gone: the theme
    // saved or used (set once it is the theme in force), or the neighbour of
    // the theme deleted; empty for none.
    Q_PROPERTY(QString focusThemeId READ focusThemeId NOTIFY focusThemeIdChanged)
public:
    ThemeSettingsModel(AppSettings &settings, QObject *parent = nullptr);

    ThemeTileListModel *builtInThemes() const { return m_builtIns; }
    ThemeTileListModel *customThemes() const { return m_customs; }
    ThemeSheet *sheet() const { return m_sheet; }
    void setSheet(std::optional<ThemeSheet::Value> value);

    bool confirmingDelete() const { return m_deleting.has_value(); }
    QString deleteTitle() const;
    QString alertTitle() const { return m_alertTitle; }
    QString alertMessage() const { return m_alertMessage; }
    QString focusThemeId() const { return m_focusThemeId; }
    // The view has put the keys on that tile.
    Q_INVOKABLE void focusThemeTaken() { setFocusThemeId({}); }

    // Reads the themes folder again, so the tiles show what is on disk.
    Q_INVOKABLE void reload();

    // The rows.
    Q_INVOKABLE void select(const QString &id);
    // The editor over a new draft of the theme in force.
    Q_INVOKABLE void newTheme();
    Q_INVOKABLE void edit(const QString &id);
    // Stores a copy at once; no sheet opens and the selection stays.
    Q_INVOKABLE void duplicate(const QString &id);
    Q_INVOKABLE void showInFiles(const QString &id);
    Q_INVOKABLE void requestDelete(const QString &id);
    Q_INVOKABLE void confirmDelete();
    Q_INVOKABLE void cancelDelete();
    // Asks for a theme file in an open panel over the window and imports it.
    Q_INVOKABLE void runImport();
    // The file the open panel gave: the import's success or error sheet.
    void importFile(const QUrl &file);
    // Asks in a save panel over the window where to export the theme (an
    // empty id: the theme in force) and writes it there.
    Q_INVOKABLE void runExport(const QString &id);
    // The file the save panel gave for the pending export.
    bool exportTo(const QUrl &file);
    Q_INVOKABLE void dismissAlert();

    // The sheets.
    Q_INVOKABLE void closeSheet();
    // "Use now" of the import success sheet.
    Q_INVOKABLE void useImported();
    // "Choose File…" of the import error sheet: closes it and asks anew.
    Q_INVOKABLE void chooseAnotherFile();
    // The editor's save: stores the theme, then closes the sheet and makes the
    // theme the app theme. When the write fails the sheet stays open with the
    // edits and the alert says why.
    bool saveEdited(const CustomTheme &theme);

Q_SIGNALS:
    void sheetChanged();
    void deletingChanged();
    void alertChanged();
    void focusThemeIdChanged();

private:
    void showAlert(const QString &title, const QString &message);
    // Makes the theme the app theme on the next turn, then asks for its tile's focus.
    void selectLater(const QString &id);
    void setFocusThemeId(const QString &id);

    QPointer<AppSettings> m_settings;
    ThemeTileListModel *m_builtIns;
    ThemeTileListModel *m_customs;
    QPointer<ThemeSheet> m_sheet;
    std::optional<CustomTheme> m_deleting;
    std::optional<CustomTheme> m_exporting;
    QString m_alertTitle;
    QString m_alertMessage;
    QString m_focusThemeId;
};
