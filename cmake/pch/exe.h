// Precompiled once for the test, benchmark and runner executables: quick.h
// and the signal spy. Qt Test's own headers stay out: they test macros that
// differ between executables (the test's folders, Qt Network linked or not),
// which would make the shared header unusable.
#pragma once

#include "quick.h"

#include <QSignalSpy>
#include <QTemporaryDir>
