#pragma once

#include <QString>

// The modules the program loads when first needed (the text and the script
// engine): installed beside the program (the module folder, relative to its
// own), else where the build put them.
namespace ProgramModules {

// The module of this file name installed beside the program when there is
// one, else `builtPath`.
QString path(const QString &builtPath);

} // namespace ProgramModules
