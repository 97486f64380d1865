#include "CodeText.h"

#include "platform/base/Text.h"

#include <QStringList>

QString CodeText::prepare(QStringView code, int maxLines, int maxLineLength)
{
    const qsizetype budget = qsizetype(std::max(maxLines, 0)) * std::max(maxLineLength, 0);
    QString text = code.size() > budget ? Text::characterPrefix(code, budget) : code.toString();
    text.replace(u'\t', QStringLiteral("    "));

    QStringList lines;
    for (QStringView line : Text::lineViews(text)) {
        if (lines.size() >= maxLines)
            break;
        if (line.size() > maxLineLength) {
            const QString kept = Text::characterPrefix(line, maxLineLength);
            lines.append(kept.size() < line.size() ? kept + QStringLiteral("…") : line.toString());
        } else {
            lines.append(line.toString());
        }
    }
    return lines.join(u'\n');
}

int CodeText::gutterDigits(int startLine, int lineCount)
{
    const qint64 value = qint64(startLine) + lineCount;
    return std::max(2, int(QString::number(value).size()));
}
