#include "XdgAutostart.h"

#include "Diagnostics.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QSaveFile>
#include <QStandardPaths>

#include <optional>

namespace {

bool isTrue(const QString &value) { return value.trimmed().compare(QLatin1String("true"), Qt::CaseInsensitive) == 0; }

bool isFalse(const QString &value) { return value.trimmed().compare(QLatin1String("false"), Qt::CaseInsensitive) == 0; }

// The keys of the entry's [Desktop Entry] group, as written (values not
// unescaped); nothing when there is no readable entry.
std::optional<QHash<QString, QString>> readEntry(const QString &path)
{
    QFile file(path);
    if (!QFileInfo(file).isFile() || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    QHash<QString, QString> keys;
    bool inEntry = false;
    while (!file.atEnd()) {
        const QString line = QString::fromUtf8(file.readLine(64 * 1024)).trimmed();
        if (line.startsWith(u'[')) {
            inEntry = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        if (inEntry && eq > 0)
            keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
    }
    return keys;
}

// Whether a read entry starts the program at login.
bool startsAtLogin(const std::optional<QHash<QString, QString>> &keys)
{
    return keys && !isTrue(keys->value(QStringLiteral("Hidden")))
           && !isFalse(keys->value(QStringLiteral("X-GNOME-Autostart-enabled")));
}

} // namespace

XdgAutostart::XdgAutostart(QString program) : m_program(std::move(program)) {}

QString XdgAutostart::entryPath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)
           + QStringLiteral("/autostart/quillbox.desktop");
}

QString XdgAutostart::execValue(const QString &program)
{
    static const QString reserved = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    QString arg = program;
    bool quote = false;
    for (const QChar c : program)
        quote = quote || reserved.contains(c);
    if (quote) {
        QString quoted = QStringLiteral("\"");
        for (const QChar c : program) {
            if (c == u'"' || c == u'`' || c == u'$' || c == u'\\')
                quoted += u'\\';
            quoted += c;
        }
        arg = quoted + u'"';
    }
    arg.replace(u'%', QStringLiteral("%%"));
    // Then the escapes of a string value.
    QString out;
    for (const QChar c : std::as_const(arg)) {
        if (c == u'\\')
            out += QStringLiteral("\\\\");
        else if (c == u'\n')
            out += QStringLiteral("\\n");
        else if (c == u'\t')
            out += QStringLiteral("\\t");
        else if (c == u'\r')
            out += QStringLiteral("\\r");
        else
            out += c;
    }
    return out;
}

QString XdgAutostart::program() const
{
    if (!m_program.isEmpty())
        return m_program;
    const QString installed = QStandardPaths::findExecutable(QStringLiteral("quillbox"));
    return installed.isEmpty() ? QCoreApplication::applicationFilePath() : installed;
}

QString XdgAutostart::execLine() const
{
    const QString exec = program();
    return exec.isEmpty() ? QString() : execValue(exec) + u' ' + QLatin1String(startedAtLoginArgument);
}

bool XdgAutostart::isEnabled() const { return startsAtLogin(readEntry(entryPath())); }

void XdgAutostart::renew()
{
    const auto keys = readEntry(entryPath());
    if (!startsAtLogin(keys) || keys->value(QStringLiteral("Exec")) == execLine())
        return;
    setEnabled(true);
}

bool XdgAutostart::setEnabled(bool enabled)
{
    const QString path = entryPath();
    if (!enabled) {
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            return true;
        if (QFile::remove(path))
            return true;
        Diagnostics::print(QStringLiteral("❌ Could not remove the autostart entry ") + path);
        return false;
    }
    const QString exec = execLine();
    if (exec.isEmpty() || !QDir().mkpath(QFileInfo(path).absolutePath())) {
        Diagnostics::print(QStringLiteral("❌ Could not make the autostart folder for ") + path);
        return false;
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        Diagnostics::print(QStringLiteral("❌ Could not write the autostart entry ") + path);
        return false;
    }
    // The installed application's icon, by its id.
    const QString id = QGuiApplication::desktopFileName();
    const QString entry = QStringLiteral("[Desktop Entry]\n"
                                         "Type=Application\n"
                                         "Name=Quillbox\n"
                                         "Comment=Clipboard history\n"
                                         "Exec=%1\n"
                                         "%2"
                                         "Terminal=false\n"
                                         "X-GNOME-Autostart-enabled=true\n")
                              .arg(exec, id.isEmpty() ? QString() : QStringLiteral("Icon=%1\n").arg(id));
    file.write(entry.toUtf8());
    if (!file.commit()) {
        Diagnostics::print(QStringLiteral("❌ Could not write the autostart entry ") + path);
        return false;
    }
    return true;
}

std::unique_ptr<LoginItem> LoginItem::createDefault() { return std::make_unique<XdgAutostart>(); }
