#include "TransformSummary.h"

#include "platform/base/Text.h"

#include <QHash>

namespace TransformSummary {

namespace {

const QString kArrow = QStringLiteral(" \u2192 ");
const QChar kMinus(0x2212);

QString signedNumber(qsizetype n) { return (n > 0 ? QStringLiteral("+") : QString(kMinus)) + QString::number(qAbs(n)); }

} // namespace

qsizetype lineCount(const QString &text) { return text.isEmpty() ? 0 : Text::lineCount(text); }

qsizetype characterCount(const QString &text) { return Text::characterCount(text); }

QString counts(qsizetype beforeLines, qsizetype beforeChars, qsizetype afterLines, qsizetype afterChars, bool lines)
{
    if (lines && beforeLines != afterLines)
        return QString::number(beforeLines) + kArrow + QString::number(afterLines) + QStringLiteral(" lines");
    return QString::number(beforeChars) + kArrow + QString::number(afterChars) + QStringLiteral(" chars");
}

QString counts(const QString &before, const QString &after, bool lines)
{
    return counts(lineCount(before), characterCount(before), lineCount(after), characterCount(after), lines);
}

std::optional<QString> delta(const QString &before, const QString &after)
{
    const qsizetype d = lineCount(after) - lineCount(before);
    if (d != 0)
        return signedNumber(d) + (qAbs(d) == 1 ? QStringLiteral(" line") : QStringLiteral(" lines"));
    const qsizetype c = characterCount(after) - characterCount(before);
    if (c == 0)
        return std::nullopt;
    return signedNumber(c) + QStringLiteral(" chars");
}

QStringList lines(const QString &text) { return Text::splitLines(text); }

QSet<qsizetype> unmatchedLines(const QStringList &from, const QStringList &to)
{
    QSet<qsizetype> out;
    if (from.size() == to.size())
        return out;
    QHash<QString, qsizetype> available;
    for (const QString &line : to)
        ++available[line.normalized(QString::NormalizationForm_C)];
    for (qsizetype i = 0; i < from.size(); ++i) {
        auto it = available.find(from[i].normalized(QString::NormalizationForm_C));
        if (it != available.end() && *it > 0)
            --*it;
        else
            out.insert(i);
    }
    return out;
}

} // namespace TransformSummary
