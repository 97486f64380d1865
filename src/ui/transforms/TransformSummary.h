#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

#include <optional>

// Line and character counts of a transform's text before and after, as the
// picker's preview box and the result panel tell them. Characters are
// user-perceived characters; lines are split at every line break, a CR LF
// pair being one break (the program's own line splitting).
namespace TransformSummary {

// 0 for the empty text, else the number of lines ("a\n" has 2).
qsizetype lineCount(const QString &text);
qsizetype characterCount(const QString &text);

// "12 → 9 lines" when `lines` and the line counts differ, else
// "120 → 120 chars" (always plural).
QString counts(const QString &before, const QString &after, bool lines);
// The same from counts already made.
QString counts(qsizetype beforeLines, qsizetype beforeChars, qsizetype afterLines, qsizetype afterChars, bool lines);

// The signed change: "+1 line", "−3 lines" (U+2212), else "+1 chars",
// "−12 chars"; nothing when neither lines nor characters changed.
std::optional<QString> delta(const QString &before, const QString &after);

// The lines of a text as the result panel lists them: the empty text is one
// empty line.
QStringList lines(const QString &text);

// Line numbers (0-based) of `from` that `to` lacks, matched one for one in
// order; empty when both have as many lines. Lines compare by canonical
// equivalence, case-sensitively.
QSet<qsizetype> unmatchedLines(const QStringList &from, const QStringList &to);

} // namespace TransformSummary
