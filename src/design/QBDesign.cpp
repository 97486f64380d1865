#include "QBDesign.h"

#include "AccessibleStates.h"
#include "QBInput.h"

#include <QQmlEngine>
#include <QQuickWindow>

void qml_register_types_Quillbox_Design();

void QBDesign::registerQmlModule(QQmlEngine &engine)
{
    static const bool registered = [] {
        qml_register_types_Quillbox_Design();
        AccessibleStates::install();
        return true;
    }();
    Q_UNUSED(registered);
    QBInput::watch();
    if (!engine.importPathList().contains(QStringLiteral("qrc:/qt/qml")))
        engine.addImportPath(QStringLiteral("qrc:/qt/qml"));
}

void QBDesign::useSoftwareRendererByDefault()
{
    if (qEnvironmentVariableIsEmpty("QT_QUICK_BACKEND") && qEnvironmentVariableIsEmpty("QSG_RHI_BACKEND"))
        QQuickWindow::setGraphicsApi(QSGRendererInterface::Software);
}
