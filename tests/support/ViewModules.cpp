#include "ViewModules.h"

#include "QbUiAreas.h"

void testsupport::registerViewModules() { QbUiAreas::registerQmlModules(); }
