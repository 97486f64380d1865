// Precompiled for libraries with views (Qt Quick and QML, and the C++ the QML
// compiler writes): gui.h and the QML and Quick headers.
#pragma once

#include "gui.h"

#include <QAbstractListModel>
#include <QJSEngine>
#include <QJSValue>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQmlEngine>
#include <QQuickItem>
#include <QQuickWindow>
#include <QtQml/qqmlprivate.h>
#include <QtQml/qqmlregistration.h>
