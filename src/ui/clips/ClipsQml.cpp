#include "ClipsQml.h"

void qml_register_types_Quillbox_Clips();

void ClipsQml::registerModule()
{
    static const bool done = [] {
        qml_register_types_Quillbox_Clips();
        return true;
    }();
    (void)done;
}
