#include "FileChooser.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <QWindow>

QWindow *FileChooser::windowOf(QObject *context)
{
    for (QObject *object = context; object; object = object->parent())
        if (auto *window = qobject_cast<QWindow *>(object))
            return window;
    return nullptr;
}

QString FileChooser::startFolder(const QString &folder)
{
    if (!folder.isEmpty()) {
        for (QDir dir(QDir::cleanPath(QFileInfo(folder).absoluteFilePath()));;) {
            if (dir.exists())
                return dir.path();
            if (dir.isRoot() || !dir.cdUp())
                break;
        }
    }
    return QDir::homePath();
}

QString FileChooser::defaultSuffix(const QStringList &nameFilters)
{
    if (nameFilters.isEmpty())
        return {};
    // The first pattern of the first filter, "*.json" in "JSON (*.json *.js)".
    static const QRegularExpression pattern(QStringLiteral(R"(\*\.([A-Za-z0-9]+)(?=[\s)]|$))"));
    const QRegularExpressionMatch match = pattern.match(nameFilters.first());
    return match.hasMatch() ? match.captured(1) : QString();
}
