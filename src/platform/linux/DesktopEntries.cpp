#include "DesktopEntries.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QIcon>
#include <QImageReader>
#include <QLocale>
#include <QSet>
#include <QStandardPaths>

namespace {

QString unescape(const QString &value)
{
    QString out;
    out.reserve(value.size());
    for (qsizetype i = 0; i < value.size(); ++i) {
        const QChar ch = value[i];
        if (ch != u'\\' || i + 1 >= value.size()) {
            out.append(ch);
            continue;
        }
        const QChar next = value[++i];
        switch (next.unicode()) {
        case 's': out.append(u' '); break;
        case 'n': out.append(u'\n'); break;
        case 't': out.append(u'\t'); break;
        case 'r': out.append(u'\r'); break;
        default: out.append(next); break;
        }
    }
    return out;
}

// "de_DE.UTF-8@euro" -> the keys to try, most specific first: de_DE@euro,
// de_DE, de@euro, de.
QStringList localeKeys(const QString &locale)
{
    QString lang = locale, country, modifier;
    if (const qsizetype at = lang.indexOf(u'@'); at >= 0) {
        modifier = lang.mid(at + 1);
        lang.truncate(at);
    }
    if (const qsizetype dot = lang.indexOf(u'.'); dot >= 0)
        lang.truncate(dot);
    if (const qsizetype us = lang.indexOf(u'_'); us >= 0) {
        country = lang.mid(us + 1);
        lang.truncate(us);
    }
    QStringList keys;
    if (lang.isEmpty() || lang == u"C" || lang == u"POSIX")
        return keys;
    if (!country.isEmpty() && !modifier.isEmpty())
        keys << lang + u'_' + country + u'@' + modifier;
    if (!country.isEmpty())
        keys << lang + u'_' + country;
    if (!modifier.isEmpty())
        keys << lang + u'@' + modifier;
    keys << lang;
    return keys;
}

QString currentLocale()
{
    for (const char *var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const QByteArray v = qgetenv(var);
        if (!v.isEmpty())
            return QString::fromLocal8Bit(v);
    }
    return {};
}

QImage loadImageFile(const QString &path, int size)
{
    if (!QFileInfo(path).isFile())
        return {};
    const QIcon icon(path);
    QImage image = icon.pixmap(size, size).toImage();
    if (image.isNull()) {
        QImageReader reader(path);
        reader.setScaledSize(QSize(size, size));
        image = reader.read();
    }
    return image;
}

} // namespace

DesktopEntryIndex &DesktopEntryIndex::shared()
{
    static DesktopEntryIndex index;
    return index;
}

QStringList DesktopEntryIndex::searchFolders()
{
    QStringList folders;
    QString home = QString::fromLocal8Bit(qgetenv("XDG_DATA_HOME"));
    if (home.isEmpty())
        home = QDir::homePath() + QStringLiteral("/.local/share");
    folders << home + QStringLiteral("/applications");
    QString dirs = QString::fromLocal8Bit(qgetenv("XDG_DATA_DIRS"));
    if (dirs.isEmpty())
        dirs = QStringLiteral("/usr/local/share:/usr/share");
    for (const QString &d : dirs.split(u':', Qt::SkipEmptyParts))
        folders << d + QStringLiteral("/applications");
    return folders;
}

std::optional<DesktopEntry> DesktopEntryIndex::parse(const QByteArray &contents, const QString &id,
                                                     const QString &locale)
{
    const QStringList keys = localeKeys(locale);
    DesktopEntry entry;
    entry.id = id;
    bool inMain = false, application = false, isHidden = false;
    int localizedRank = int(keys.size());  // lower is better; keys.size() = untranslated
    for (const QByteArray &rawLine : contents.split('\n')) {
        const QString line = QString::fromUtf8(rawLine).trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[')) {
            inMain = line == u"[Desktop Entry]";
            continue;
        }
        if (!inMain)
            continue;
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString key = line.left(eq).trimmed();
        const QString value = unescape(line.mid(eq + 1).trimmed());
        if (key == u"Type")
            application = value == u"Application";
        else if (key == u"Name")
            entry.untranslatedName = value;
        else if (key.startsWith(u"Name[") && key.endsWith(u']')) {
            const qsizetype rank = keys.indexOf(key.mid(5, key.size() - 6));
            if (rank >= 0 && rank < localizedRank) {
                localizedRank = int(rank);
                entry.name = value;
            }
        } else if (key == u"Icon")
            entry.icon = value;
        else if (key == u"StartupWMClass")
            entry.startupWMClass = value;
        else if (key == u"NoDisplay")
            entry.noDisplay = value == u"true";
        else if (key == u"Hidden")
            isHidden = value == u"true";
    }
    if (isHidden || !application || entry.untranslatedName.isEmpty())
        return std::nullopt;
    if (entry.name.isEmpty())
        entry.name = entry.untranslatedName;
    return entry;
}

void DesktopEntryIndex::refreshIfChanged()
{
    const QStringList folders = searchFolders();
    const QString locale = currentLocale();
    QString signature = locale;
    for (const QString &folder : folders) {
        const QFileInfo info(folder);
        signature += u'|' + folder + u'@' + QString::number(info.exists() ? info.lastModified().toMSecsSinceEpoch() : -1);
    }
    if (signature == m_signature)
        return;
    m_signature = signature;
    m_entries.clear();
    m_byId.clear();
    QSet<QString> seen;
    for (const QString &folder : folders) {
        QDirIterator it(folder, {QStringLiteral("*.desktop")}, QDir::Files, QDirIterator::Subdirectories);
        QStringList files;
        while (it.hasNext())
            files << it.next();
        files.sort();
        for (const QString &file : files) {
            QString id = QDir(folder).relativeFilePath(file);
            id.chop(8);
            id.replace(u'/', u'-');
            if (seen.contains(id))
                continue;
            seen.insert(id);
            QFile f(file);
            if (!f.open(QIODevice::ReadOnly) || f.size() > 1024 * 1024)
                continue;
            if (auto entry = parse(f.readAll(), id, locale)) {
                m_byId.insert(id, m_entries.size());
                m_entries.append(*entry);
            }
        }
    }
}

std::optional<DesktopEntry> DesktopEntryIndex::byId(const QString &id)
{
    refreshIfChanged();
    const auto it = m_byId.constFind(id);
    if (it == m_byId.cend())
        return std::nullopt;
    return m_entries[*it];
}

std::optional<DesktopEntry> DesktopEntryIndex::forWindowClass(const QString &instance, const QString &className)
{
    refreshIfChanged();
    using Test = bool (*)(const DesktopEntry &, const QString &);
    const Test tests[] = {
        [](const DesktopEntry &e, const QString &n) { return e.startupWMClass == n; },
        [](const DesktopEntry &e, const QString &n) { return e.startupWMClass.compare(n, Qt::CaseInsensitive) == 0; },
        [](const DesktopEntry &e, const QString &n) { return e.id.compare(n, Qt::CaseInsensitive) == 0; },
        [](const DesktopEntry &e, const QString &n) {
            return e.id.section(u'.', -1).compare(n, Qt::CaseInsensitive) == 0;
        },
    };
    for (Test test : tests)
        for (const QString &n : {className, instance}) {
            if (n.isEmpty())
                continue;
            for (const DesktopEntry &e : m_entries)
                if (test(e, n))
                    return e;
        }
    return std::nullopt;
}

std::optional<DesktopEntry> DesktopEntryIndex::byName(const QString &name)
{
    refreshIfChanged();
    for (const DesktopEntry &e : m_entries)
        if (e.name == name || e.untranslatedName == name)
            return e;
    return std::nullopt;
}

QList<DesktopEntry> DesktopEntryIndex::all()
{
    refreshIfChanged();
    return m_entries;
}

QImage DesktopEntryIndex::iconImage(const QString &icon, int size)
{
    if (icon.isEmpty())
        return {};
    if (QDir::isAbsolutePath(icon))
        return loadImageFile(QDir::cleanPath(icon), size);
    // A theme icon name never holds a folder.
    if (icon.contains(u'/') || icon == u"." || icon == u"..")
        return {};
    const QIcon themed = QIcon::fromTheme(icon);
    if (!themed.isNull()) {
        QImage image = themed.pixmap(size, size).toImage();
        if (!image.isNull())
            return image;
    }
    const QStringList pixmaps = QStandardPaths::locateAll(QStandardPaths::GenericDataLocation, QStringLiteral("pixmaps"),
                                                          QStandardPaths::LocateDirectory);
    for (const QString &folder : pixmaps)
        for (const char *ext : {".png", ".svg", ".xpm"}) {
            QImage image = loadImageFile(folder + u'/' + icon + QLatin1String(ext), size);
            if (!image.isNull())
                return image;
        }
    return {};
}
