#pragma once

#include "CodeColorRun.h"

#include <QBuffer>
#include <QColor>
#include <QImage>
#include <QMetaEnum>
#include <QStringList>

#include <optional>

// A picture of one colour, as PNG.
inline QByteArray png(QSize size, QColor colour = Qt::darkCyan)
{
    QImage image(size, QImage::Format_ARGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

namespace detailtest {

// Runs as "location+length:role" joined by spaces, or "nothing".
inline QString describe(const std::optional<CodeColorRuns> &runs)
{
    if (!runs)
        return QStringLiteral("nothing");
    QStringList parts;
    for (const CodeColorRun &run : *runs)
        parts.append(QStringLiteral("%1+%2:%3").arg(run.location).arg(run.length).arg(codeTokenRoleName(run.role)));
    return parts.join(u' ');
}

// The role of the text at `location`, or "plain" when no run covers it.
inline QString roleAt(const CodeColorRuns &runs, qsizetype location)
{
    for (const CodeColorRun &run : runs)
        if (location >= run.location && location < run.end())
            return codeTokenRoleName(run.role);
    return QStringLiteral("plain");
}

// The name of a detail pane state ("PlainText"), for tables of cases.
template <typename State>
QString stateName(State state)
{
    return QString::fromLatin1(QMetaEnum::fromType<State>().valueToKey(int(state)));
}

} // namespace detailtest
