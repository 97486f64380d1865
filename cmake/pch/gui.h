// Precompiled for libraries on Qt Gui: core.h and the Gui headers.
#pragma once

#include "core.h"

#include <QColor>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
