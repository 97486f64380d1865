#include "DetailQml.h"

#include "QBDesign.h"

#include <QtGlobal>

void qml_register_types_Quillbox_Detail();

void DetailQml::registerQmlModule(QQmlEngine &engine)
{
    static const bool registered = [] {
        qml_register_types_Quillbox_Detail();
        return true;
    }();
    Q_UNUSED(registered);
    QBDesign::registerQmlModule(engine);
}
