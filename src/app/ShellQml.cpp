#include "ShellQml.h"

#include "ui/kit/ViewEngine.h"

void qml_register_types_Quillbox_App();

QQmlEngine &ShellQml::engine()
{
    static const bool registered = [] {
        qml_register_types_Quillbox_App();
        return true;
    }();
    Q_UNUSED(registered);
    return ViewEngine::engine();
}

QUrl ShellQml::url(const QString &fileName) { return QUrl(QStringLiteral("qrc:/qt/qml/Quillbox/App/") + fileName); }
