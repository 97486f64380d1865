#include "ThemeStore.h"

#include "CustomPalette.h"
#include "platform/FileManager.h"
#include "platform/base/RegularFile.h"
#include "platform/base/Text.h"
#include "settings/AppSettings.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>

namespace {

const QString classicId = QStringLiteral("classic");

// Reads at most `limit` + 1 bytes, so an oversized file is seen as such
// without reading all of it. Only a regular file is opened: a FIFO among the
// themes would wait for a writer for good.
std::optional<QByteArray> readLimited(const QString &path, qsizetype limit)
{
    return RegularFile::read(path, limit + 1, nullptr, true);
}

bool makePrivateFolder(const QString &path, QString *error)
{
    QDir dir(path);
    if (dir.exists())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    const bool parentExisted = QDir(parent).exists();
    if (!QDir().mkpath(path)) {
        if (error)
            *error = QStringLiteral("The folder “%1” couldn’t be created.").arg(path);
        return false;
    }
    const auto owner = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;
    QFile::setPermissions(path, owner);
    if (!parentExisted)
        QFile::setPermissions(parent, owner);
    return true;
}

int compareDigits(QStringView a, QStringView b)
{
    while (a.size() > 1 && a.front() == u'0')
        a = a.mid(1);
    while (b.size() > 1 && b.front() == u'0')
        b = b.mid(1);
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b);
}

// Splits at the boundaries between runs of decimal digits and other text.
QList<QStringView> runs(QStringView s)
{
    QList<QStringView> out;
    qsizetype start = 0;
    for (qsizetype i = 1; i <= s.size(); ++i) {
        if (i == s.size() || s[i].isDigit() != s[start].isDigit()) {
            out.append(s.mid(start, i - start));
            start = i;
        }
    }
    return out;
}

} // namespace

ThemeStore::ThemeStore()
{
    // The settings' theme-id setter puts the newly chosen theme in force.
    AppSettings::setThemeApplier([] { ThemeStore::shared().applyActive(); });
}

ThemeStore &ThemeStore::shared()
{
    static ThemeStore store;
    return store;
}

QString ThemeStore::directory()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) + QStringLiteral("/Quillbox/Themes");
}

bool ThemeStore::isValidId(const QString &id)
{
    if (id.isEmpty() || id == u"." || id == u"..")
        return false;
    for (QChar c : id)
        if (c == u'/' || c == u'\\' || c.category() == QChar::Other_Control)
            return false;
    return true;
}

QString ThemeStore::filePath(const QString &id) const
{
    if (!isValidId(id))
        return {};
    return directory() + u'/' + m_fileNames.value(id, id + QStringLiteral(".json"));
}

int ThemeStore::compareNames(const QString &a, const QString &b)
{
    static const QCollator collator = [] {
        QCollator c;
        c.setCaseSensitivity(Qt::CaseInsensitive);
        return c;
    }();
    const QList<QStringView> ra = runs(a), rb = runs(b);
    for (qsizetype i = 0; i < std::min(ra.size(), rb.size()); ++i) {
        const bool digitsA = ra[i].front().isDigit(), digitsB = rb[i].front().isDigit();
        const int c = digitsA && digitsB ? compareDigits(ra[i], rb[i]) : collator.compare(ra[i], rb[i]);
        if (c != 0)
            return c < 0 ? -1 : 1;
    }
    if (ra.size() != rb.size())
        return ra.size() < rb.size() ? -1 : 1;
    return 0;
}

void ThemeStore::sortThemes(QList<CustomTheme> &themes) const
{
    std::stable_sort(themes.begin(), themes.end(),
                     [](const CustomTheme &a, const CustomTheme &b) { return compareNames(a.name, b.name) < 0; });
}

void ThemeStore::setThemes(QList<CustomTheme> themes)
{
    if (themes == m_themes)
        return;
    m_themes = std::move(themes);
    Q_EMIT themesChanged();
}

void ThemeStore::bootstrap()
{
    load();
    applyActive();
}

void ThemeStore::load()
{
    QDir dir(directory());
    m_fileNames.clear();
    if (!dir.exists() || !dir.isReadable()) {
        setThemes({});
        return;
    }
    QList<CustomTheme> loaded;
    const QStringList entries = dir.entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString &entry : entries) {
        const QFileInfo info(dir.filePath(entry));
        if (info.suffix().toLower() != u"json")
            continue;
        const std::optional<QByteArray> data = readLimited(info.filePath(), ThemeParser::maxFileSize);
        if (!data)
            continue;
        ThemeImportOutcome outcome = ThemeParser::parse(*data, entry);
        auto *result = std::get_if<ThemeImportResult>(&outcome);
        if (!result)
            continue;
        CustomTheme theme = result->theme;
        theme.id = info.completeBaseName();
        if (!isValidId(theme.id) || m_fileNames.contains(theme.id))
            continue;
        m_fileNames.insert(theme.id, entry);
        loaded.append(theme);
    }
    sortThemes(loaded);
    setThemes(loaded);
}

void ThemeStore::applyActive()
{
    const QString id = AppSettings::shared().appThemeID();
    if (const std::optional<AppTheme> family = AppTheme::fromRawValue(id)) {
        AppTheme::setCurrent(*family);
        QBCustomPalette::setActive(std::nullopt);
    } else if (const std::optional<CustomTheme> found = theme(id)) {
        AppTheme::setCurrent(found->base);
        QBCustomPalette::setActive(QBCustomPalette(*found));
    } else {
        AppTheme::setCurrent(AppTheme::classic);
        QBCustomPalette::setActive(std::nullopt);
        AppSettings::shared().setAppThemeID(classicId);
        return;
    }
    Q_EMIT themeApplied();
}

std::optional<CustomTheme> ThemeStore::theme(const QString &id) const
{
    for (const CustomTheme &t : m_themes)
        if (t.id == id)
            return t;
    return std::nullopt;
}

std::optional<CustomTheme> ThemeStore::save(const CustomTheme &theme, QString *error)
{
    const QString path = filePath(theme.id);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("“%1” isn’t a valid theme id.").arg(theme.id);
        return std::nullopt;
    }
    if (!makePrivateFolder(directory(), error))
        return std::nullopt;
    const QByteArray data = theme.jsonData();
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFile::ReadOwner | QFile::WriteOwner)
        || file.write(data) != data.size() || !file.commit()) {
        if (error)
            *error = file.errorString();
        return std::nullopt;
    }
    m_fileNames.insert(theme.id, QFileInfo(path).fileName());

    QList<CustomTheme> list = m_themes;
    auto it = std::find_if(list.begin(), list.end(), [&](const CustomTheme &t) { return t.id == theme.id; });
    if (it != list.end())
        *it = theme;
    else
        list.append(theme);
    sortThemes(list);
    setThemes(list);

    if (AppSettings::shared().appThemeID() == theme.id) {
        applyActive();
        AppSettings::shared().setThemeRevision(AppSettings::shared().themeRevision() + 1);
    }
    return theme;
}

QString ThemeStore::uniqueName(const QString &name, const std::optional<QString> &excluding) const
{
    QSet<QString> taken;
    for (const CustomTheme &t : m_themes)
        if (!excluding || t.id != *excluding)
            taken.insert(t.name.toLower());
    for (AppTheme family : AppTheme::allCases())
        taken.insert(family.displayName().toLower());
    if (!taken.contains(name.toLower()))
        return name;
    for (int n = 2;; ++n) {
        const QString candidate = name + u' ' + QString::number(n);
        if (!taken.contains(candidate.toLower()))
            return candidate;
    }
}

ThemeImportOutcome ThemeStore::importTheme(const QString &path)
{
    const QString fileName = QFileInfo(path).fileName();
    const std::optional<QByteArray> data = readLimited(path, ThemeParser::maxFileSize);
    if (!data)
        return ThemeImportError{QStringLiteral("The file couldn’t be read."), fileName, {}, {}, {}};
    ThemeImportOutcome outcome = ThemeParser::parse(*data, fileName);
    auto *result = std::get_if<ThemeImportResult>(&outcome);
    if (!result)
        return outcome;
    CustomTheme theme = result->theme;
    theme.name = uniqueName(theme.name);
    QString error;
    const std::optional<CustomTheme> saved = save(theme, &error);
    if (!saved)
        return ThemeImportError{QStringLiteral("The theme couldn’t be saved: ") + error, fileName, {}, {}, {}};
    return ThemeImportResult{*saved, result->fileName, result->providedCount};
}

bool ThemeStore::deleteTheme(const CustomTheme &theme, QString *error)
{
    const QString path = filePath(theme.id);
    if (path.isEmpty()) {
        if (error)
            *error = QStringLiteral("“%1” isn’t a valid theme id.").arg(theme.id);
        return false;
    }
    if (QFileInfo::exists(path) && !FileManager::shared().moveToTrash(path) && !QFile::remove(path)) {
        if (error)
            *error = QStringLiteral("The theme file “%1” couldn’t be deleted.").arg(QFileInfo(path).fileName());
        return false;
    }
    m_fileNames.remove(theme.id);
    QList<CustomTheme> list = m_themes;
    list.removeIf([&](const CustomTheme &t) { return t.id == theme.id; });
    setThemes(list);
    if (AppSettings::shared().appThemeID() == theme.id)
        AppSettings::shared().setAppThemeID(classicId);
    return true;
}

CustomTheme ThemeStore::newDraft(const CustomTheme &source) const
{
    CustomTheme draft;
    draft.id = CustomTheme::newId();
    draft.name = uniqueName(source.name + QStringLiteral(" copy"));
    draft.base = source.base;
    for (ThemeToken t : ThemeToken::allCases())
        draft.colors.insert(t, source.pair(t));
    return draft;
}

void ThemeStore::showInFinder(const CustomTheme &theme) const
{
    const QString path = filePath(theme.id);
    if (!path.isEmpty())
        FileManager::shared().reveal(path);
}
