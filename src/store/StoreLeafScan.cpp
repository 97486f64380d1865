#include "StoreLeafScan.h"

#include <QtEndian>

#include <cstring>

namespace {

constexpr quint8 kIndexInterior = 0x02;
constexpr quint8 kTableInterior = 0x05;
constexpr quint8 kIndexLeaf = 0x0a;
constexpr quint8 kTableLeaf = 0x0d;

quint16 u16(const uchar *at) { return qFromBigEndian<quint16>(at); }
quint32 u32(const uchar *at) { return qFromBigEndian<quint32>(at); }

// Reads a variable-length integer from [at, end); the bytes it took, 0 when
// it runs past the end.
int varint(const uchar *at, const uchar *end, quint64 *value)
{
    quint64 v = 0;
    for (int i = 0; i < 9; ++i) {
        if (at + i >= end)
            return 0;
        if (i == 8) {
            *value = (v << 8) | at[i];
            return 9;
        }
        v = (v << 7) | (at[i] & 0x7f);
        if (!(at[i] & 0x80)) {
            *value = v;
            return i + 1;
        }
    }
    return 0;
}

// The bytes a value of this serial type takes; -1 for a type no record has.
qint64 serialSize(quint64 type)
{
    static const int sizes[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10)
        return sizes[type];
    if (type < 12)
        return -1;
    return qint64((type - 12) / 2);
}

bool fits(StoreLeafScan::Affinity column, StoreLeafScan::Value::Kind kind)
{
    using A = StoreLeafScan::Affinity;
    using K = StoreLeafScan::Value::Kind;
    switch (column) {
    case A::RowId:
        return kind == K::Null;  // the row id itself stands in the cell
    case A::Integer:
    case A::Real:
        return kind == K::Null || kind == K::Integer || kind == K::Real;
    case A::Text:
        return kind == K::Null || kind == K::Text || kind == K::Blob;
    case A::Any:
        return true;
    }
    return false;
}

// The values of a record, when it has no more columns than `columns` and each
// value fits its column.
std::optional<std::vector<StoreLeafScan::Value>> record(const QByteArray &payload,
                                                        const QList<StoreLeafScan::Affinity> &columns)
{
    using K = StoreLeafScan::Value::Kind;
    const auto *begin = reinterpret_cast<const uchar *>(payload.constData());
    const uchar *end = begin + payload.size();
    quint64 headerSize = 0;
    const int n = varint(begin, end, &headerSize);
    if (n == 0 || headerSize < quint64(n) || headerSize > quint64(payload.size()))
        return std::nullopt;
    std::vector<quint64> types;
    for (const uchar *at = begin + n; at < begin + headerSize;) {
        quint64 type = 0;
        const int used = varint(at, begin + headerSize, &type);
        if (used == 0 || types.size() >= size_t(columns.size()))
            return std::nullopt;
        types.push_back(type);
        at += used;
    }
    if (types.size() < 2)
        return std::nullopt;
    std::vector<StoreLeafScan::Value> values(types.size());
    const uchar *at = begin + headerSize;
    for (size_t i = 0; i < types.size(); ++i) {
        const quint64 type = types[i];
        const qint64 size = serialSize(type);
        if (size < 0 || size > end - at)
            return std::nullopt;
        StoreLeafScan::Value &v = values[i];
        if (type == 0) {
            v.kind = K::Null;
        } else if (type <= 6) {
            qint64 x = qint8(at[0]);  // big-endian two's complement
            for (qint64 b = 1; b < size; ++b)
                x = (x << 8) | at[b];
            v.kind = K::Integer;
            v.integer = x;
        } else if (type == 7) {
            const quint64 bits = qFromBigEndian<quint64>(at);
            std::memcpy(&v.real, &bits, sizeof bits);
            v.kind = K::Real;
        } else if (type == 8 || type == 9) {
            v.kind = K::Integer;
            v.integer = qint64(type - 8);
        } else {
            v.kind = type % 2 ? K::Text : K::Blob;
            v.bytes = QByteArray(reinterpret_cast<const char *>(at), size);
        }
        if (!fits(columns[qsizetype(i)], v.kind))
            return std::nullopt;
        at += size;
    }
    return at == end ? std::optional(std::move(values)) : std::nullopt;
}

} // namespace

StoreLeafScan::Affinity StoreLeafScan::affinityOf(const QString &declaredType)
{
    const QString t = declaredType.toUpper();
    if (t.contains(u"INT"))
        return Affinity::Integer;
    if (t.contains(u"CHAR") || t.contains(u"CLOB") || t.contains(u"TEXT"))
        return Affinity::Text;
    if (t.isEmpty() || t.contains(u"BLOB"))
        return Affinity::Any;
    return Affinity::Real;  // REAL, FLOA, DOUB and NUMERIC
}

bool StoreLeafScan::File::open(const QString &path)
{
    m_file.setFileName(path);
    if (!m_file.open(QIODevice::ReadOnly) || m_file.size() < 100)
        return false;
    m_size = m_file.size();
    m_data = m_file.map(0, m_size);
    if (!m_data || std::memcmp(m_data, "SQLite format 3\0", 16) != 0)
        return false;
    m_pageSize = u16(m_data + 16) == 1 ? 65536 : u16(m_data + 16);
    if (m_pageSize < 512 || (m_pageSize & (m_pageSize - 1)))
        return false;
    m_usable = m_pageSize - m_data[20];
    if (m_usable < 480)
        return false;
    m_pageCount = quint32(m_size / m_pageSize);
    const quint32 encoding = u32(m_data + 56);
    m_encoding = encoding >= 1 && encoding <= 3 ? int(encoding) : 1;
    return true;
}

const uchar *StoreLeafScan::File::page(quint32 number) const
{
    return number >= 1 && number <= m_pageCount ? m_data + qint64(number - 1) * m_pageSize : nullptr;
}

void StoreLeafScan::File::markTree(quint32 root, QSet<quint32> *pages) const
{
    std::vector<quint32> todo{root};
    while (!todo.empty()) {
        const quint32 number = todo.back();
        todo.pop_back();
        const uchar *p = page(number);
        if (!p || pages->contains(number))
            continue;
        const uchar *h = p + headerOffset(number);
        const quint8 type = h[0];
        if (type != kIndexInterior && type != kTableInterior && type != kIndexLeaf && type != kTableLeaf)
            continue;
        pages->insert(number);
        if (type == kIndexLeaf || type == kTableLeaf)
            continue;
        const int cells = u16(h + 3);
        if (12 + 2 * cells > m_usable - headerOffset(number))
            continue;
        for (int i = 0; i < cells; ++i) {
            const int cell = u16(h + 12 + 2 * i);
            if (cell + 4 <= m_usable)
                todo.push_back(u32(p + cell));
        }
        todo.push_back(u32(h + 8));
    }
}

void StoreLeafScan::File::markFreePages(QSet<quint32> *pages) const
{
    quint32 trunk = u32(m_data + 32);
    // Each trunk is visited once: a chain that loops ends there.
    while (const uchar *p = page(trunk)) {
        if (pages->contains(trunk))
            break;
        pages->insert(trunk);
        const quint32 leaves = qMin<quint32>(u32(p + 4), quint32((m_usable - 8) / 4));
        for (quint32 i = 0; i < leaves; ++i)
            pages->insert(u32(p + 8 + 4 * i));
        trunk = u32(p);
    }
}

std::optional<QByteArray> StoreLeafScan::File::payload(const uchar *p, int cell, qint64 *rowId) const
{
    const uchar *end = p + m_usable;
    const uchar *at = p + cell;
    quint64 size = 0;
    quint64 id = 0;
    int n = varint(at, end, &size);
    if (n == 0)
        return std::nullopt;
    at += n;
    n = varint(at, end, &id);
    if (n == 0 || size > quint64(1) << 30)
        return std::nullopt;
    at += n;
    *rowId = qint64(id);
    // How much of the payload stays on the page (the file format's rule).
    const qint64 total = qint64(size);
    const qint64 maxLocal = m_usable - 35;
    qint64 local = total;
    if (total > maxLocal) {
        const qint64 minLocal = (qint64(m_usable - 12) * 32 / 255) - 23;
        const qint64 k = minLocal + (total - minLocal) % (m_usable - 4);
        local = k <= maxLocal ? k : minLocal;
    }
    if (local > end - at || (local < total && local + 4 > end - at))
        return std::nullopt;
    QByteArray out(reinterpret_cast<const char *>(at), local);
    if (local == total)
        return out;
    out.reserve(total);
    quint32 next = u32(at + local);
    for (quint32 hops = 0; out.size() < total; ++hops) {
        const uchar *overflow = page(next);
        if (!overflow || next == 1 || hops >= m_pageCount)
            return std::nullopt;
        const qint64 take = qMin<qint64>(m_usable - 4, total - out.size());
        out.append(reinterpret_cast<const char *>(overflow + 4), take);
        next = u32(overflow);
    }
    return out;
}

void StoreLeafScan::File::scanLeaves(const QSet<quint32> &skip, const QList<Affinity> &columns,
                                     const std::function<void(qint64, const std::vector<Value> &)> &row) const
{
    for (quint32 number = 2; number <= m_pageCount; ++number) {
        const uchar *p = page(number);
        if (skip.contains(number) || p[0] != kTableLeaf)
            continue;
        const int cells = u16(p + 3);
        if (cells == 0 || 8 + 2 * cells > m_usable)
            continue;
        std::vector<std::pair<qint64, std::vector<Value>>> rows;
        rows.reserve(size_t(cells));
        for (int i = 0; i < cells; ++i) {
            const int cell = u16(p + 8 + 2 * i);
            qint64 id = 0;
            std::optional<QByteArray> bytes;
            if (cell >= 8 + 2 * cells && cell < m_usable)
                bytes = payload(p, cell, &id);
            std::optional<std::vector<Value>> values = bytes ? record(*bytes, columns) : std::nullopt;
            if (!values) {
                rows.clear();
                break;
            }
            rows.emplace_back(id, std::move(*values));
        }
        for (const auto &[id, values] : rows)
            row(id, values);
    }
}
