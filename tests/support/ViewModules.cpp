#include "ViewModules.h"

#include "QbUiAreas.h"
#include "ViewEngine.h"

void testsupport::registerViewModules()
{
    ViewEngine::registerModules();
    QbUiAreas::registerQmlModules();
}
