#pragma once

#include "TextTransform.h"

#include <QStringList>
#include <QtGlobal>

// The transform with this identifier (the test stops when there is none).
inline TextTransform transformNamed(const QString &id)
{
    const auto t = TextTransform::fromRawValue(id);
    if (!t)
        qFatal("no transform named %s", qPrintable(id));
    return *t;
}

// The identifiers of a list of transforms, for readable comparisons.
inline QStringList transformIds(const QList<TextTransform> &list)
{
    QStringList out;
    for (TextTransform t : list)
        out.append(t.rawValue());
    return out;
}
