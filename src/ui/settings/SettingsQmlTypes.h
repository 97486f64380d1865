#pragma once

#include "settings/AppSettings.h"

#include <QtQml/qqml.h>

// The shared settings object as the settings pages see it: typed, with every
// setting a property they bind to and write.
struct AppSettingsForeign {
    Q_GADGET
    QML_FOREIGN(AppSettings)
    QML_NAMED_ELEMENT(AppSettings)
    QML_UNCREATABLE("The program has one settings object.")
};
