#pragma once

#include "CodeColorRun.h"

#include <QMetaEnum>
#include <QStringList>

#include <optional>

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
