#include "ViewModules.h"

#include "ClipsQml.h"
#include "QbUiAreas.h"

void testsupport::registerViewModules()
{
    ClipsQml::registerModule();
    QbUiAreas::registerQmlModules();
}
