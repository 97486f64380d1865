#include "ViewModules.h"

#include "QbUiAreas.h"
#include "ViewEngine.h"

#include <QFile>
#include <QTemporaryDir>

void testsupport::registerViewModules()
{
    ViewEngine::registerModules();
    QbUiAreas::registerQmlModules();
}

QUrl testsupport::standInHistoryView(const QTemporaryDir &dir)
{
    QFile view(dir.filePath(QStringLiteral("History.qml")));
    if (!view.open(QIODevice::WriteOnly)
        || view.write("import QtQuick\nRectangle { property QtObject host; implicitWidth: 400; implicitHeight: 300; "
                      "color: \"gray\" }\n")
               < 0)
        return {};
    return QUrl::fromLocalFile(view.fileName());
}
