#pragma once

#include <QHash>
#include <QObject>
#include <QString>
#include <QUrl>

// System symbols by name ("chevron.left", "checkmark.circle.fill", ...), each
// drawn from one Bootstrap Icons SVG in the program's resources.
class Symbols : public QObject
{
    Q_OBJECT
public:
    static Symbols &shared();

    // The resource URL of a symbol's SVG; an empty URL for an unknown name.
    Q_INVOKABLE QUrl url(const QString &name) const;
    Q_INVOKABLE bool contains(const QString &name) const;
    // Symbol name -> Bootstrap Icons name.
    const QHash<QString, QString> &table() const { return m_table; }

    // Parses the table text: one "symbol<TAB>icon" pair per line, '#' comments.
    static QHash<QString, QString> parseTable(const QString &text);

private:
    Symbols();
    QHash<QString, QString> m_table;
};
