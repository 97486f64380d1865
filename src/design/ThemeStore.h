#pragma once

#include "ThemeFile.h"

#include <QHash>
#include <QList>
#include <QObject>

#include <optional>

// The user's custom themes, one theme file each in `directory()`, and the
// theme in force. Main thread only.
class ThemeStore : public QObject
{
    Q_OBJECT
public:
    static ThemeStore &shared();

    // ~/.local/share/Quillbox/Themes
    static QString directory();

    // Every custom theme, sorted by name; the built-in themes are never here.
    const QList<CustomTheme> &themes() const { return m_themes; }

    // load(), then applyActive(). Once at start-up, before any window.
    void bootstrap();
    // Replaces `themes` with the themes read from the folder; unreadable,
    // oversized and invalid files are skipped and left in place.
    void load();
    // Makes the chosen theme (AppSettings::appThemeID) the theme in force;
    // an id that names no theme falls back to "classic".
    void applyActive();

    // The custom theme with that id; none for the built-in ids.
    std::optional<CustomTheme> theme(const QString &id) const;
    // Writes the theme's file atomically, puts it into `themes` and, when it
    // is in force, applies it again and bumps the redraw key. On failure
    // `error` says why and nothing changed.
    std::optional<CustomTheme> save(const CustomTheme &theme, QString *error = nullptr);
    // `name`, or the first of "name 2", "name 3", … that no theme (other than
    // `excluding`) and no built-in family carries, letter case ignored.
    QString uniqueName(const QString &name, const std::optional<QString> &excluding = std::nullopt) const;
    // Reads, names uniquely and saves a theme file; never changes the theme
    // in force.
    ThemeImportOutcome importTheme(const QString &path);
    // Moves the theme's file to the trash (else removes it) and drops the
    // theme; the theme in force falls back to "classic". When the file stays,
    // the theme stays too and `error` says why.
    bool deleteTheme(const CustomTheme &theme, QString *error = nullptr);
    // An unsaved copy with a new id, a unique "… copy" name and every slot set.
    CustomTheme newDraft(const CustomTheme &source) const;
    // Shows the theme's file in the file manager.
    void showInFinder(const CustomTheme &theme) const;

    // The path of a theme's file; empty for an id that is no plain file-name
    // stem (so no id reaches a path outside the folder).
    QString filePath(const QString &id) const;
    static bool isValidId(const QString &id);

    // Name order of the list: letter case ignored, runs of digits by value.
    static int compareNames(const QString &a, const QString &b);

Q_SIGNALS:
    void themesChanged();
    // The family and custom palette in force were set again.
    void themeApplied();

private:
    ThemeStore();
    void setThemes(QList<CustomTheme> themes);
    void sortThemes(QList<CustomTheme> &themes) const;

    QList<CustomTheme> m_themes;
    // The file name each loaded theme came from, by id (it may differ from
    // id + ".json" in letter case).
    QHash<QString, QString> m_fileNames;
};
