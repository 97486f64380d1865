#include "CodeText.h"

#include "Text.h"

#include <QStringList>

QString CodeText::prepare(QStringView code, int maxLines, int maxLineLength)
{
    const qsizetype budget = qsizetype(std::max(maxLines, 0)) * std::max(maxLineLength, 0);
    QString text = code.size() > budget ? Text::characterPrefix(code, budget) : code.toString();
    text.replace(u'\t', QStringLiteral("    "));

    QStringList lines;
    const QStringView all(text);
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size() && lines.size() < maxLines; ++i) {
        if (i < all.size() && !Text::isNewline(all[i].unicode()))
            continue;
        QStringView line = all.mid(start, i - start);
        if (line.size() > maxLineLength) {
            const QString kept = Text::characterPrefix(line, maxLineLength);
            lines.append(kept.size() < line.size() ? kept + QStringLiteral("…") : line.toString());
        } else {
            lines.append(line.toString());
        }
        if (i + 1 < all.size() && all[i] == u'\r' && all[i + 1] == u'\n')
            ++i;
        start = i + 1;
    }
    return lines.join(u'\n');
}

int CodeText::gutterDigits(int startLine, int lineCount)
{
    const qint64 value = qint64(startLine) + lineCount;
    return std::max(2, int(QString::number(value).size()));
}
