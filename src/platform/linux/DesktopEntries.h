#pragma once

#include <QDateTime>
#include <QHash>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The installed applications as their XDG desktop entries describe them
// ($XDG_DATA_HOME/applications, then each $XDG_DATA_DIRS/applications; an
// earlier folder hides an entry of the same id in a later one).
struct DesktopEntry {
    QString id;              // file name without ".desktop", subfolders joined by "-"
    QString name;            // Name, localised for the current locale
    QString untranslatedName;
    QString icon;            // Icon: a theme icon name or an absolute path
    QString startupWMClass;
    bool noDisplay = false;
};

class DesktopEntryIndex
{
public:
    static DesktopEntryIndex &shared();

    std::optional<DesktopEntry> byId(const QString &id);
    // The entry of a window with this WM_CLASS (instance and class name):
    // StartupWMClass first, then the id, then the id's last dot-separated part.
    std::optional<DesktopEntry> forWindowClass(const QString &instance, const QString &className);
    // The entry whose (localised or untranslated) Name is exactly `name`.
    std::optional<DesktopEntry> byName(const QString &name);
    // Every entry, in the order of the search folders.
    QList<DesktopEntry> all();

    // The icon named by an entry: a theme icon looked up by name, an absolute
    // path, or a file in the pixmaps folder; a null image when none is found.
    static QImage iconImage(const QString &icon, int size);

    // Parses one entry file; nothing when it is no application entry or a
    // hidden one (either way it hides entries of its id in later folders).
    static std::optional<DesktopEntry> parse(const QByteArray &contents, const QString &id, const QString &locale);

private:
    DesktopEntryIndex() = default;
    void refreshIfChanged();
    static QStringList searchFolders();

    QList<DesktopEntry> m_entries;
    QHash<QString, qsizetype> m_byId;
    QString m_signature;
};
