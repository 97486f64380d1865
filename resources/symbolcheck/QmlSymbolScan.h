#pragma once

#include <QDirIterator>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <functional>

// The symbol names the views write as literals: QML names a symbol in a
// property called `symbol` (or ending in "Symbol"); every string on such a
// line is one.
namespace QmlSymbolScan {

struct Use {
    QString file;  // relative to the scanned folder
    int line = 0;
    QString name;
};

inline QList<Use> uses(const QString &root)
{
    static const QRegularExpression assignment(
        QStringLiteral("^\\s*(?:property\\s+\\w+\\s+)?\\w*[sS]ymbol\\s*:\\s*(.*)$"));
    static const QRegularExpression literal(QStringLiteral("\"([^\"\\\\]*)\""));
    QList<Use> out;
    QDirIterator it(root, {QStringLiteral("*.qml")}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            continue;
        const QStringList lines = QString::fromUtf8(f.readAll()).split(u'\n');
        for (int i = 0; i < lines.size(); ++i) {
            const QRegularExpressionMatch m = assignment.match(lines[i]);
            if (!m.hasMatch())
                continue;
            for (auto literals = literal.globalMatch(m.captured(1)); literals.hasNext();) {
                const QString name = literals.next().captured(1);
                if (!name.isEmpty())
                    out.append({path.mid(root.size() + 1), i + 1, name});
            }
        }
    }
    return out;
}

} // namespace QmlSymbolScan
