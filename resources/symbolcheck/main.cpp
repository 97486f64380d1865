#include "QmlSymbolScan.h"
#include "Symbols.h"

#include <QCoreApplication>
#include <QFile>
#include <QTextStream>

// Fails the build when a view names a symbol that the symbol table lacks:
//   qb_symbol_check <symbols.tsv> <stamp file> <folder>...
// The stamp is written only when every name is known.
int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    QTextStream err(stderr);
    if (args.size() < 4) {
        err << "usage: qb_symbol_check <symbols.tsv> <stamp file> <folder>...\n";
        return 2;
    }
    QFile tableFile(args[1]);
    if (!tableFile.open(QIODevice::ReadOnly)) {
        err << "qb_symbol_check: cannot read " << args[1] << "\n";
        return 2;
    }
    const QHash<QString, QString> table = Symbols::parseTable(QString::fromUtf8(tableFile.readAll()));
    int missing = 0;
    for (const QString &root : args.mid(3)) {
        for (const QmlSymbolScan::Use &use : QmlSymbolScan::uses(root)) {
            if (table.contains(use.name))
                continue;
            err << root << '/' << use.file << ':' << use.line << ": error: symbol \"" << use.name
                << "\" is not in resources/symbols.tsv\n";
            ++missing;
        }
    }
    if (missing > 0)
        return 1;
    QFile stamp(args[2]);
    return stamp.open(QIODevice::WriteOnly | QIODevice::Truncate) ? 0 : 2;
}
