#include "Symbols.h"

#include <QFile>

Symbols::Symbols()
{
    QFile file(QStringLiteral(":/quillbox/symbols.tsv"));
    if (file.open(QIODevice::ReadOnly))
        m_table = parseTable(QString::fromUtf8(file.readAll()));
}

Symbols &Symbols::shared()
{
    static Symbols symbols;
    return symbols;
}

QHash<QString, QString> Symbols::parseTable(const QString &text)
{
    QHash<QString, QString> table;
    const QStringList lines = text.split(u'\n');
    for (const QString &raw : lines) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList parts = line.split(u'\t', Qt::SkipEmptyParts);
        if (parts.size() >= 2)
            table.insert(parts[0].trimmed(), parts[1].trimmed());
    }
    return table;
}

bool Symbols::contains(const QString &name) const { return m_table.contains(name); }

QUrl Symbols::url(const QString &name) const
{
    const auto it = m_table.constFind(name);
    if (it == m_table.cend())
        return {};
    return QUrl(QStringLiteral("qrc:/quillbox/symbols/") + *it + QStringLiteral(".svg"));
}
