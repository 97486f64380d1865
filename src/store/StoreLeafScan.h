#pragma once

// Internal to the store library: reading table rows straight from the leaf
// pages of a store file, for when the tree above them is lost.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace StoreLeafScan {

// One value of a stored row, as the record keeps it.
struct Value {
    enum class Kind : quint8 { Null, Integer, Real, Text, Blob } kind = Kind::Null;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;  // text (in the file's encoding) or blob
};

// A column a row must fit: what kinds of value it may hold.
enum class Affinity : quint8 { RowId, Integer, Real, Text, Any };

// The declared type of a column as SQLite reads it.
Affinity affinityOf(const QString &declaredType);

class File
{
public:
    // Maps the file; false when it is no store file that can be read.
    bool open(const QString &path);

    quint32 pageCount() const { return m_pageCount; }
    // 1: UTF-8, 2: UTF-16le, 3: UTF-16be.
    int textEncoding() const { return m_encoding; }

    // Marks every page of the tree at `root` (interior and leaf pages) that
    // can be reached; a damaged page ends its branch.
    void markTree(quint32 root, QSet<quint32> *pages) const;
    // Marks the pages on the list of free pages.
    void markFreePages(QSet<quint32> *pages) const;

    // Calls `row` for every row of every table leaf page outside `skip` whose
    // cells all fit `columns` (the first being the row id). A page with a
    // cell that does not fit is left out as a whole.
    void scanLeaves(const QSet<quint32> &skip, const QList<Affinity> &columns,
                    const std::function<void(qint64 rowId, const std::vector<Value> &values)> &row) const;

private:
    const uchar *page(quint32 number) const;
    int headerOffset(quint32 number) const { return number == 1 ? 100 : 0; }
    // The payload of the cell at `cell` of a table leaf page; nothing when it
    // runs past its page or its overflow chain is broken.
    std::optional<QByteArray> payload(const uchar *page, int cell, qint64 *rowId) const;

    QFile m_file;
    const uchar *m_data = nullptr;
    qint64 m_size = 0;
    int m_pageSize = 0;
    int m_usable = 0;
    quint32 m_pageCount = 0;
    int m_encoding = 1;
};

} // namespace StoreLeafScan
