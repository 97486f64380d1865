#include "ProgramModules.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#ifndef QB_MODULE_DIR_FROM_BIN
#define QB_MODULE_DIR_FROM_BIN "../lib/quillbox"
#endif

QString ProgramModules::path(const QString &builtPath)
{
    const QString programDir = QCoreApplication::applicationDirPath();
    if (programDir.isEmpty())
        return builtPath;
    const QString installed = QDir::cleanPath(programDir + QStringLiteral("/" QB_MODULE_DIR_FROM_BIN "/")
                                              + QFileInfo(builtPath).fileName());
    return QFileInfo(installed).isFile() ? installed : builtPath;
}
