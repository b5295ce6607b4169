#include "ListGrid.h"
#include "core/Money.h"
#include "GridExport.h"
#include "core/Text.h"
#include <QDateTime>
#include <QHeaderView>
#include <QApplication>
#include <QPainter>
#include <QScrollBar>
#include <QStaticText>
#include <QStyledItemDelegate>
#include <QSqlDriver>
#include <QVBoxLayout>
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <numeric>
#include <sqlite3.h>
#include <sys/mman.h>
#include <unistd.h>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

QColor evenRecordColour() { return delphiColor(0x00EBFDAC); }

ListColumn listColumn(const char *field, const char16_t *title, int width, bool sortable)
{
    ListColumn c;
    c.field = QLatin1String(field);
    c.title = QString::fromUtf16(title);
    c.width = width;
    c.sortable = sortable;
    return c;
}

PickList pickListFromQuery(const QString &sql, const SqlParams &params)
{
    PickList out;
    QSqlQuery q = DM.exec(sql, params);
    while (q.next())
        out.append({q.value(0), q.value(1).toString()});
    return out;
}

// ---------------------------------------------------------------------------
// The rows of a statement, read once through the connection's own SQLite
// handle into typed columns: a type tag per cell, one 64-bit slot per cell
// (the integer, the double's bits, or where the text starts) and one arena
// per column holding each text once as UTF-8 (its length, the bytes, a NUL).
// A QString or QVariant is made only for a cell that is shown, printed or
// exported. A million rows of a ten-column list take about a tenth of what
// a list of variants takes, and reading them costs little more than SQLite's
// own stepping.
namespace {

enum CellType : quint8 { CellNull, CellInt, CellReal, CellText, CellBlob };
enum Collation { CollBinary, CollNoCase, CollRTrim };

// A growable array of plain values. Small arrays live on the heap; large ones
// in their own mapping, which grows by remapping pages instead of copying
// them, so growing a column of a million rows never copies it nor holds it twice.
template <class T>
class PodArray
{
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr size_t kMapBytes = size_t(1) << 18; // from here on: a mapping of its own

public:
    PodArray() = default;
    PodArray(const PodArray &) = delete;
    PodArray &operator=(const PodArray &) = delete;
    PodArray(PodArray &&o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_n(std::exchange(o.m_n, 0)), m_cap(std::exchange(o.m_cap, 0)),
          m_mapped(std::exchange(o.m_mapped, false))
    {
    }
    PodArray &operator=(PodArray &&o) noexcept
    {
        if (this != &o) {
            release();
            m_p = std::exchange(o.m_p, nullptr);
            m_n = std::exchange(o.m_n, 0);
            m_cap = std::exchange(o.m_cap, 0);
            m_mapped = std::exchange(o.m_mapped, false);
        }
        return *this;
    }
    ~PodArray() { release(); }

    void push(T v)
    {
        if (m_n == m_cap)
            grow(m_n + 1);
        m_p[m_n++] = v;
    }
    // Room for k more values at the end; returns where they go.
    T *extend(size_t k)
    {
        if (m_n + k > m_cap)
            grow(m_n + k);
        T *at = m_p + m_n;
        m_n += k;
        return at;
    }
    const T &operator[](size_t i) const { return m_p[i]; }
    const T *data() const { return m_p; }
    size_t size() const { return m_n; }
    // Empties the array and keeps its memory for the values written next.
    void reset() { m_n = 0; }
    void clear()
    {
        release();
        m_p = nullptr;
        m_n = m_cap = 0;
        m_mapped = false;
    }
    // Gives back the room grown beyond the last value.
    void shrink()
    {
        if (m_n == m_cap)
            return;
        if (m_n == 0) {
            clear();
            return;
        }
        if (m_mapped) {
            const size_t bytes = pageRound(m_n * sizeof(T));
            if (bytes < pageRound(m_cap * sizeof(T))) {
                void *p = ::mremap(m_p, pageRound(m_cap * sizeof(T)), bytes, 0);
                if (p != MAP_FAILED)
                    m_cap = bytes / sizeof(T);
            }
        } else if (void *p = std::realloc(m_p, m_n * sizeof(T))) {
            m_p = static_cast<T *>(p);
            m_cap = m_n;
        }
    }

private:
    static size_t pageRound(size_t bytes)
    {
        static const size_t page = size_t(::sysconf(_SC_PAGESIZE));
        return (bytes + page - 1) / page * page;
    }
    void release()
    {
        if (!m_p)
            return;
        if (m_mapped)
            ::munmap(m_p, pageRound(m_cap * sizeof(T)));
        else
            std::free(m_p);
    }
    void grow(size_t need)
    {
        size_t cap = std::max<size_t>({need, m_cap * 2, 64});
        const size_t bytes = cap * sizeof(T);
        if (!m_mapped && bytes < kMapBytes) {
            void *p = std::realloc(m_p, bytes);
            if (!p)
                throw std::bad_alloc();
            m_p = static_cast<T *>(p);
            m_cap = cap;
            return;
        }
        const size_t mapBytes = pageRound(bytes);
        void *p = nullptr;
        if (m_mapped) {
            p = ::mremap(m_p, pageRound(m_cap * sizeof(T)), mapBytes, MREMAP_MAYMOVE);
        } else {
            p = ::mmap(nullptr, mapBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            if (p != MAP_FAILED && m_p) {
                std::memcpy(p, m_p, m_n * sizeof(T));
                std::free(m_p);
            }
        }
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        // Large columns take huge pages where the system offers them: far
        // fewer page faults while a million rows are written.
        if (mapBytes >= (size_t(4) << 20))
            ::madvise(p, mapBytes, MADV_HUGEPAGE);
        m_p = static_cast<T *>(p);
        m_cap = mapBytes / sizeof(T);
        m_mapped = true;
    }

    T *m_p = nullptr;
    size_t m_n = 0;
    size_t m_cap = 0;
    bool m_mapped = false;
};

struct StoredColumn
{
    int source = -1; // column of the statement's result
    Collation collation = CollBinary;
    quint8 typesSeen = 0; // bit per CellType
    PodArray<quint8> type;
    PodArray<quint64> slot;
    PodArray<char> arena;

    CellType typeAt(int r) const { return CellType(type[size_t(r)]); }
    qint64 intAt(int r) const { return qint64(slot[size_t(r)]); }
    double realAt(int r) const { return std::bit_cast<double>(slot[size_t(r)]); }
    // A text or blob: its bytes (NUL-terminated in the arena).
    std::string_view bytesAt(int r) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(arena.data() + slot[size_t(r)]);
        size_t n = 0;
        int shift = 0;
        while (*p & 0x80) {
            n |= size_t(*p & 0x7f) << shift;
            shift += 7;
            ++p;
        }
        n |= size_t(*p) << shift;
        return {reinterpret_cast<const char *>(p + 1), n};
    }

    void appendBytes(CellType t, const void *bytes, size_t n)
    {
        slot.push(arena.size());
        char buf[10];
        int k = 0;
        size_t len = n;
        while (len >= 0x80) {
            buf[k++] = char((len & 0x7f) | 0x80);
            len >>= 7;
        }
        buf[k++] = char(len);
        char *to = arena.extend(size_t(k) + n + 1);
        std::memcpy(to, buf, size_t(k));
        if (n)
            std::memcpy(to + k, bytes, n);
        to[k + n] = '\0';
        type.push(t);
        typesSeen |= quint8(1u << t);
    }
    void appendSlot(CellType t, quint64 v)
    {
        type.push(t);
        slot.push(v);
        typesSeen |= quint8(1u << t);
    }
    void shrink()
    {
        type.shrink();
        slot.shrink();
        arena.shrink();
    }
    // Ready for another statement's cells, in the memory of this one's.
    void reset(int from, Collation coll)
    {
        source = from;
        collation = coll;
        typesSeen = 0;
        type.reset();
        slot.reset();
        arena.reset();
    }
};

// ---- SQLite's ordering: NULLs, then numbers, then texts, then blobs ----

int storageClass(CellType t)
{
    switch (t) {
    case CellNull: return 0;
    case CellInt:
    case CellReal: return 1;
    case CellText: return 2;
    case CellBlob: return 3;
    }
    return 0;
}

// An integer against a double, exactly (as SQLite compares them).
int compareIntReal(qint64 i, double r)
{
    if (std::isnan(r))
        return 1;
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    const qint64 y = qint64(r);
    if (i < y)
        return -1;
    if (i > y)
        return 1;
    const double s = double(i);
    if (s < r)
        return -1;
    if (s > r)
        return 1;
    return 0;
}

int compareBinary(std::string_view a, std::string_view b)
{
    const int rc = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (rc != 0)
        return rc;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// NOCASE folds only the ASCII letters, byte by byte, and stops at a NUL as SQLite does.
int compareNoCase(std::string_view a, std::string_view b)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    const size_t n = std::min(a.size(), b.size());
    const auto *x = reinterpret_cast<const unsigned char *>(a.data());
    const auto *y = reinterpret_cast<const unsigned char *>(b.data());
    size_t i = 0;
    while (i < n && x[i] != 0 && lower(x[i]) == lower(y[i]))
        ++i;
    if (i < n) {
        if (const int d = lower(x[i]) - lower(y[i]))
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

std::string_view rtrimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

int compareCells(const StoredColumn &c, int a, int b)
{
    const CellType ta = c.typeAt(a), tb = c.typeAt(b);
    const int ka = storageClass(ta), kb = storageClass(tb);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    switch (ka) {
    case 0:
        return 0;
    case 1:
        if (ta == CellInt && tb == CellInt) {
            const qint64 x = c.intAt(a), y = c.intAt(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        if (ta == CellReal && tb == CellReal) {
            const double x = c.realAt(a), y = c.realAt(b);
            return x < y ? -1 : x > y ? 1 : 0;
        }
        return ta == CellInt ? compareIntReal(c.intAt(a), c.realAt(b)) : -compareIntReal(c.intAt(b), c.realAt(a));
    case 2:
        switch (c.collation) {
        case CollNoCase: return compareNoCase(c.bytesAt(a), c.bytesAt(b));
        case CollRTrim: return compareBinary(rtrimmed(c.bytesAt(a)), rtrimmed(c.bytesAt(b)));
        case CollBinary: break;
        }
        return compareBinary(c.bytesAt(a), c.bytesAt(b));
    default:
        return compareBinary(c.bytesAt(a), c.bytesAt(b));
    }
}

// ---- the statement ----

struct Statement
{
    sqlite3_stmt *st = nullptr;
    Statement() = default;
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;
    ~Statement() { sqlite3_finalize(st); }
};

QString engineText(sqlite3 *db) { return QString::fromUtf8(sqlite3_errmsg(db)); }

// The data module's own connection, as SQLite sees it.
sqlite3 *connectionHandle()
{
    const QVariant h = DM.database().driver()->handle();
    if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
        if (sqlite3 *db = *static_cast<sqlite3 *const *>(h.constData()))
            return db;
    throw DbError(QStringLiteral("数据库连接不可用"));
}

void bindText(sqlite3 *db, sqlite3_stmt *st, int i, const QString &s)
{
    const QByteArray b = s.toUtf8();
    if (sqlite3_bind_text(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT) != SQLITE_OK)
        throw DbError(engineText(db));
}

// Binds a value the way the data module's statements bind it: a text is a
// text even when empty, numbers stay numbers, no value is NULL.
void bindValue(sqlite3 *db, sqlite3_stmt *st, int i, const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<QString>()) {
        bindText(db, st, i, v.toString());
        return;
    }
    int rc = SQLITE_OK;
    if (!v.isValid() || v.isNull()) {
        rc = sqlite3_bind_null(st, i);
    } else {
        switch (v.typeId()) {
        case QMetaType::Bool:
        case QMetaType::Int:
        case QMetaType::Short:
        case QMetaType::UShort:
        case QMetaType::Char:
        case QMetaType::SChar:
        case QMetaType::UChar:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
            rc = sqlite3_bind_int64(st, i, v.toLongLong());
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            rc = sqlite3_bind_double(st, i, v.toDouble());
            break;
        case QMetaType::QByteArray: {
            const QByteArray b = v.toByteArray();
            rc = sqlite3_bind_blob(st, i, b.constData(), int(b.size()), SQLITE_TRANSIENT);
            break;
        }
        case QMetaType::QDateTime:
            bindText(db, st, i, v.toDateTime().toString(Qt::ISODateWithMs));
            return;
        case QMetaType::QTime:
            bindText(db, st, i, v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
            return;
        default:
            bindText(db, st, i, v.toString());
            return;
        }
    }
    if (rc != SQLITE_OK)
        throw DbError(engineText(db));
}

// Named parameters by their names; a name the statement does not use is left
// out, and a parameter given no value is NULL.
void bindParams(sqlite3 *db, sqlite3_stmt *st, const SqlParams &params)
{
    const int count = sqlite3_bind_parameter_count(st);
    for (int i = 1; i <= count; ++i) {
        const char *name = sqlite3_bind_parameter_name(st, i);
        if (!name)
            continue;
        const QString n = QString::fromUtf8(name);
        for (const SqlParam &p : params) {
            if (p.name == n || (!p.name.isEmpty() && p.name.at(0) != n.at(0) && QStringView(n).mid(1) == p.name)) {
                bindValue(db, st, i, p.value);
                break;
            }
        }
    }
}

// True when the database keeps its texts as UTF-8 (SQLite's default), so
// stored text bytes can be taken as they are.
bool storesUtf8(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    bool utf8 = false;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
    sqlite3_finalize(st);
    return utf8;
}

// The collation a result column sorts by: the declared one of the table
// column it comes from, binary for anything computed.
Collation collationOf(sqlite3 *db, sqlite3_stmt *st, int i)
{
    const char *dbName = sqlite3_column_database_name(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *origin = sqlite3_column_origin_name(st, i);
    if (!dbName || !table || !origin)
        return CollBinary;
    const char *coll = nullptr;
    if (sqlite3_table_column_metadata(db, dbName, table, origin, nullptr, &coll, nullptr, nullptr, nullptr) != SQLITE_OK
        || !coll)
        return CollBinary;
    if (sqlite3_stricmp(coll, "NOCASE") == 0)
        return CollNoCase;
    if (sqlite3_stricmp(coll, "RTRIM") == 0)
        return CollRTrim;
    return CollBinary;
}

// The result column a grid field names, as Qt's records find it: the name
// without case, or "table.name".
int resultColumnOf(sqlite3_stmt *st, const QString &field)
{
    if (field.isEmpty())
        return -1;
    const int n = sqlite3_column_count(st);
    const qsizetype dot = field.indexOf(QLatin1Char('.'));
    for (int i = 0; i < n; ++i) {
        const QString name = QString::fromUtf8(sqlite3_column_name(st, i)).remove(QLatin1Char('"'));
        if (field.compare(name, Qt::CaseInsensitive) == 0)
            return i;
        if (dot >= 0 && QStringView(field).mid(dot + 1).compare(name, Qt::CaseInsensitive) == 0) {
            const QString table = QString::fromUtf8(sqlite3_column_table_name(st, i)).remove(QLatin1Char('"'));
            if (QStringView(field).left(dot).compare(table, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

} // namespace

// ---------------------------------------------------------------------------
// The model over the stored rows. A title sort orders a list of row numbers;
// the rows themselves stay where they were read.
class ListModel : public QAbstractTableModel
{
public:
    explicit ListModel(ListGrid *grid) : QAbstractTableModel(grid), m_grid(grid) {}

    void setColumns(const QList<ListColumn> &cols)
    {
        beginResetModel();
        m_columns = cols;
        releaseRows();
        m_sortColumn = -1;
        m_pick.clear();
        m_mapped.assign(size_t(cols.size()), false);
        for (qsizetype c = 0; c < cols.size(); ++c)
            m_mapped[size_t(c)] = bool(cols[c].format);
        endResetModel();
    }

    // Runs the statement and reads all its rows. The old rows stay until the
    // statement has prepared and produced its first step, so a statement in
    // error leaves them shown; then they go before the new ones take memory.
    void load(const QString &sql, const SqlParams &params)
    {
        DM.beforeStatement(sql);
        sqlite3 *db = connectionHandle();
        Statement st;
        const QByteArray text = sql.toUtf8();
        const char *tail = nullptr;
        if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st.st, &tail) != SQLITE_OK)
            throw DbError(engineText(db));
        if (!st.st)
            throw DbError(QStringLiteral("No query"));
        if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
            throw DbError(QStringLiteral("Unable to execute multiple statements at a time"));
        bindParams(db, st.st, params);
        int rc = sqlite3_step(st.st);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE)
            throw DbError(engineText(db));

        const bool utf8 = storesUtf8(db);
        beginResetModel();
        // The new rows are written over the old ones, in the same memory: the
        // old rows go as the new ones come, and pages already in use need no
        // fresh faulting in.
        std::vector<StoredColumn> old = std::exchange(m_stored, {});
        releaseRows();
        try {
            // One stored column per result column a grid column shows.
            for (const ListColumn &c : m_columns) {
                const int source = resultColumnOf(st.st, c.field);
                int stored = -1;
                for (size_t k = 0; k < m_stored.size() && source >= 0; ++k)
                    if (m_stored[k].source == source)
                        stored = int(k);
                if (source >= 0 && stored < 0) {
                    // The same statement again puts each column where it was.
                    if (m_stored.size() < old.size())
                        m_stored.push_back(std::move(old[m_stored.size()]));
                    else
                        m_stored.emplace_back();
                    m_stored.back().reset(source, collationOf(db, st.st, source));
                    stored = int(m_stored.size()) - 1;
                }
                m_map.push_back(stored);
            }
            old.clear();
            int rows = 0;
            while (rc == SQLITE_ROW) {
                for (StoredColumn &c : m_stored) {
                    // One call per cell reaches the engine; the value is then
                    // read without it. The connection lives on this thread only.
                    sqlite3_value *v = sqlite3_column_value(st.st, c.source);
                    switch (sqlite3_value_type(v)) {
                    case SQLITE_INTEGER:
                        c.appendSlot(CellInt, quint64(sqlite3_value_int64(v)));
                        break;
                    case SQLITE_FLOAT:
                        c.appendSlot(CellReal, std::bit_cast<quint64>(sqlite3_value_double(v)));
                        break;
                    case SQLITE_TEXT: {
                        // A UTF-8 database's text as stored: no terminated copy inside the engine.
                        const void *s = utf8 ? sqlite3_value_blob(v) : sqlite3_value_text(v);
                        c.appendBytes(CellText, s, size_t(sqlite3_value_bytes(v)));
                        break;
                    }
                    case SQLITE_BLOB: {
                        const void *b = sqlite3_value_blob(v);
                        c.appendBytes(CellBlob, b, size_t(sqlite3_value_bytes(v)));
                        break;
                    }
                    default:
                        c.appendSlot(CellNull, 0);
                        break;
                    }
                }
                if (rows == std::numeric_limits<int>::max())
                    throw DbError(QStringLiteral("结果行数过多"));
                ++rows;
                rc = sqlite3_step(st.st);
            }
            if (rc != SQLITE_DONE)
                throw DbError(engineText(db));
            for (StoredColumn &c : m_stored)
                c.shrink();
            m_rows = rows;
            sortRows();
        } catch (...) {
            releaseRows();
            endResetModel();
            throw;
        }
        endResetModel();
    }

    // Orders the rows by a column as SQLite's "order by" would, stable both
    // ways (rows that tie keep the statement's order); -1 restores that order.
    void setSort(int column, bool ascending)
    {
        beginResetModel();
        m_sortColumn = column;
        m_sortAscending = ascending;
        sortRows();
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_rows; }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    // The stored column of a grid column and the row where a shown row is kept.
    const StoredColumn *stored(int col) const
    {
        if (col < 0 || col >= int(m_map.size()) || m_map[size_t(col)] < 0)
            return nullptr;
        return &m_stored[size_t(m_map[size_t(col)])];
    }
    int source(int row) const { return m_order.empty() ? row : m_order[size_t(row)]; }
    bool validCell(int row, int col) const { return row >= 0 && row < m_rows && col >= 0 && col < m_columns.size(); }

    // A cell as the data module reads it: qlonglong, double, QString or
    // QByteArray, and NULL as a null text.
    QVariant raw(int row, int col) const
    {
        if (!validCell(row, col))
            return {};
        const StoredColumn *c = stored(col);
        if (!c)
            return QVariant(QMetaType::fromType<QString>());
        const int r = source(row);
        switch (c->typeAt(r)) {
        case CellInt: return QVariant(qlonglong(c->intAt(r)));
        case CellReal: return QVariant(c->realAt(r));
        case CellText: {
            const std::string_view s = c->bytesAt(r);
            return QVariant(QString::fromUtf8(s.data(), qsizetype(s.size())));
        }
        case CellBlob: {
            const std::string_view s = c->bytesAt(r);
            return QVariant(QByteArray(s.data(), qsizetype(s.size())));
        }
        case CellNull: break;
        }
        return QVariant(QMetaType::fromType<QString>());
    }

    bool mapsText(int col) const { return col >= 0 && size_t(col) < m_mapped.size() && m_mapped[size_t(col)]; }

    QString text(int row, int col) const
    {
        if (!validCell(row, col))
            return {};
        auto p = m_pick.constFind(col);
        if (p != m_pick.constEnd()) {
            const QVariant v = raw(row, col);
            return v.isNull() ? QString() : p->value(v.toString());
        }
        if (m_columns.at(col).format)
            return m_columns.at(col).format(raw(row, col));
        const StoredColumn *c = stored(col);
        if (!c)
            return QString();
        const int r = source(row);
        switch (c->typeAt(r)) {
        case CellInt: return QString::number(c->intAt(r));
        case CellText: {
            const std::string_view s = c->bytesAt(r);
            return QString::fromUtf8(s.data(), qsizetype(s.size()));
        }
        case CellNull: return QString();
        default: return raw(row, col).toString();
        }
    }

    // What the export writes for a cell, without a QVariant on the way.
    void exportCell(int row, int col, ExportCell &out) const
    {
        out.kind = ExportCell::Empty;
        if (validCell(row, col))
            exportStored(row, source(row), col, out);
    }

    // A whole row of the export, with the cells of a row a few ahead asked of
    // the memory meanwhile (a sorted list reads its rows out of order).
    void exportRow(int row, const QList<int> &cols, ExportCell *out) const
    {
        if (row < 0 || row >= m_rows) {
            for (qsizetype i = 0; i < cols.size(); ++i)
                out[i].kind = ExportCell::Empty;
            return;
        }
        if (!m_order.empty() && row + 4 < m_rows) {
            const int ahead = m_order[size_t(row + 4)];
            const int near = m_order[size_t(row + 2)]; // its slots were asked for two rows ago
            for (int c : cols)
                if (const StoredColumn *s = stored(c)) {
                    __builtin_prefetch(s->type.data() + ahead);
                    __builtin_prefetch(s->slot.data() + ahead);
                    if (s->typeAt(near) == CellText)
                        __builtin_prefetch(s->arena.data() + s->slot[size_t(near)]);
                }
        }
        const int r = source(row);
        for (qsizetype i = 0; i < cols.size(); ++i) {
            out[i].kind = ExportCell::Empty;
            const int c = cols[i];
            if (c >= 0 && c < m_columns.size())
                exportStored(row, r, c, out[i]);
        }
    }

    // The total of a column as its footer shows it (numbers, and texts read as
    // numbers). Footers total amounts, so each cell counts to the fen and the
    // sum is exact, whatever the number of rows.
    Money sum(int col) const
    {
        const StoredColumn *c = stored(col);
        if (!c)
            return {};
        Money total;
        for (int r = 0; r < m_rows; ++r) {
            switch (c->typeAt(r)) {
            case CellInt: total += Money::fromYuan(c->intAt(r)); break;
            case CellReal: total += Money::fromSql(c->realAt(r)); break;
            case CellNull: break;
            default: total += Money::fromSql(raw(r, col)); break;
            }
        }
        return total;
    }

    QVariant data(const QModelIndex &idx, int role) const override
    {
        if (!idx.isValid())
            return {};
        switch (role) {
        case Qt::DisplayRole:
            return text(idx.row(), idx.column());
        case Qt::BackgroundRole: {
            const QColor c = m_grid->rowColour(idx.row());
            return c.isValid() ? QVariant(c) : QVariant();
        }
        case Qt::TextAlignmentRole:
            return QVariant::fromValue(m_columns.at(idx.column()).align);
        default:
            return {};
        }
    }

    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size())
            return QString(m_columns.at(section).title).replace(QLatin1Char('|'), QLatin1Char('\n'));
        return QAbstractTableModel::headerData(section, o, role);
    }

    Qt::ItemFlags flags(const QModelIndex &idx) const override
    {
        return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
    }

    void setPick(int col, const PickList &pick)
    {
        QHash<QString, QString> map;
        for (const auto &p : pick)
            map.insert(p.first.toString(), p.second);
        m_pick.insert(col, map);
        if (col >= 0 && size_t(col) < m_mapped.size())
            m_mapped[size_t(col)] = true;
        if (m_rows > 0)
            emit dataChanged(index(0, col), index(m_rows - 1, col));
    }

    const QList<ListColumn> &columns() const { return m_columns; }

private:
    void exportStored(int row, int r, int col, ExportCell &out) const
    {
        if (mapsText(col)) {
            out.kind = ExportCell::Text;
            out.text = text(row, col);
            return;
        }
        const StoredColumn *c = stored(col);
        if (!c)
            return;
        switch (c->typeAt(r)) {
        case CellInt:
            out.kind = ExportCell::Number;
            out.number = double(c->intAt(r));
            break;
        case CellReal:
            out.kind = ExportCell::Number;
            out.number = c->realAt(r);
            break;
        case CellText: {
            const std::string_view s = c->bytesAt(r);
            out.kind = ExportCell::Utf8;
            out.utf8 = s.data();
            out.size = qsizetype(s.size());
            break;
        }
        case CellBlob:
            out.kind = ExportCell::Text;
            out.text = raw(row, col).toString();
            break;
        case CellNull:
            break;
        }
    }

    void releaseRows()
    {
        m_stored.clear();
        m_stored.shrink_to_fit();
        m_map.clear();
        m_order.clear();
        m_order.shrink_to_fit();
        m_rows = 0;
    }

    void sortRows()
    {
        m_order.clear();
        const StoredColumn *c = stored(m_sortColumn);
        if (m_sortColumn < 0 || m_rows < 2)
            return;
        m_order.resize(size_t(m_rows));
        std::iota(m_order.begin(), m_order.end(), 0);
        if (!c)
            return; // a field the statement lacks: every cell is NULL, all rows tie
        const bool asc = m_sortAscending;
        const quint8 seen = c->typesSeen;
        if (seen == (1u << CellInt)) {
            // Whole numbers only (ids, codes, counts): compare the values directly.
            const qint64 *v = reinterpret_cast<const qint64 *>(c->slot.data());
            if (asc)
                std::stable_sort(m_order.begin(), m_order.end(), [v](int a, int b) { return v[a] < v[b]; });
            else
                std::stable_sort(m_order.begin(), m_order.end(), [v](int a, int b) { return v[a] > v[b]; });
        } else if (seen == (1u << CellReal)) {
            const quint64 *s = c->slot.data();
            auto at = [s](int i) { return std::bit_cast<double>(s[i]); };
            if (asc)
                std::stable_sort(m_order.begin(), m_order.end(), [at](int a, int b) { return at(a) < at(b); });
            else
                std::stable_sort(m_order.begin(), m_order.end(), [at](int a, int b) { return at(a) > at(b); });
        } else if (asc) {
            std::stable_sort(m_order.begin(), m_order.end(), [c](int a, int b) { return compareCells(*c, a, b) < 0; });
        } else {
            std::stable_sort(m_order.begin(), m_order.end(), [c](int a, int b) { return compareCells(*c, a, b) > 0; });
        }
    }

    ListGrid *m_grid;
    QList<ListColumn> m_columns;
    std::vector<StoredColumn> m_stored;
    std::vector<int> m_map; // grid column -> stored column, -1 for none
    std::vector<int> m_order; // shown row -> stored row while sorted
    int m_rows = 0;
    int m_sortColumn = -1;
    bool m_sortAscending = true;
    QHash<int, QHash<QString, QString>> m_pick;
    std::vector<bool> m_mapped; // columns shown through a pick list or a format
};

// ---------------------------------------------------------------------------
// The footer row, drawn under the grid in step with its columns.
class FooterStrip : public QWidget
{
public:
    FooterStrip(ListGrid *grid, QTableView *view) : QWidget(grid), m_grid(grid), m_view(view)
    {
        setFixedHeight(fontMetrics().height() + 8);
        QHeaderView *h = view->horizontalHeader();
        connect(h, &QHeaderView::sectionResized, this, qOverload<>(&QWidget::update));
        connect(h, &QHeaderView::geometriesChanged, this, qOverload<>(&QWidget::update));
        connect(h, &QHeaderView::sectionMoved, this, qOverload<>(&QWidget::update));
        connect(view->horizontalScrollBar(), &QScrollBar::valueChanged, this, qOverload<>(&QWidget::update));
    }

    QStringList texts;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), palette().window());
        QHeaderView *h = m_view->horizontalHeader();
        // The viewport is no descendant of the strip: map both through the grid they share.
        const int offset = m_view->viewport()->mapTo(m_grid, QPoint(0, 0)).x() - mapTo(m_grid, QPoint(0, 0)).x();
        p.setPen(palette().color(QPalette::Mid));
        p.drawLine(0, 0, width(), 0);
        for (int c = 0; c < texts.size(); ++c) {
            if (h->isSectionHidden(c))
                continue;
            const QRect r(offset + h->sectionViewportPosition(c), 0, h->sectionSize(c), height());
            if (r.right() < 0 || r.left() > width())
                continue;
            p.setPen(palette().color(QPalette::Mid));
            p.drawLine(r.topRight(), r.bottomRight());
            p.setPen(palette().color(QPalette::WindowText));
            const Qt::Alignment a = m_grid->columns().at(c).align;
            p.drawText(r.adjusted(4, 0, -4, 0), int((a & Qt::AlignHorizontal_Mask) | Qt::AlignVCenter),
                       p.fontMetrics().elidedText(texts.at(c), Qt::ElideRight, r.width() - 8));
        }
    }

private:
    ListGrid *m_grid;
    QTableView *m_view;
};

// ---------------------------------------------------------------------------
// Draws the grid's cells: the row's colour or the selection, then the text on
// one line, cut with "…" where it does not fit. The style's own item drawing
// lays each text out three times per paint; here a text is laid out once and
// drawn from its cached glyphs on every later paint, which is what keeps
// opening and refreshing a list close to the cost of the statement itself.
class CellPainter : public QStyledItemDelegate
{
public:
    CellPainter(ListGrid *grid, ListModel *model) : QStyledItemDelegate(grid), m_grid(grid), m_model(model) {}

    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const int row = index.row(), col = index.column();
        const QStyle::State state = option.state;
        const QPalette::ColorGroup group = !(state & QStyle::State_Enabled) ? QPalette::Disabled
                                           : !(state & QStyle::State_Active) ? QPalette::Inactive
                                                                             : QPalette::Normal;
        const bool selected = state & QStyle::State_Selected;
        if (selected) {
            p->fillRect(option.rect, option.palette.brush(group, QPalette::Highlight));
        } else {
            const QColor c = m_grid->rowColour(row);
            if (c.isValid())
                p->fillRect(option.rect, c);
        }

        QString text = m_model->text(row, col);
        if (!text.isEmpty()) {
            // A cell is one line: line breaks read as spaces.
            for (QChar &ch : text)
                if (ch == QLatin1Char('\n') || ch == QLatin1Char('\r') || ch == QChar::LineSeparator ||
                    ch == QChar::ParagraphSeparator)
                    ch = QLatin1Char(' ');
            drawText(p, option, text, group, selected, m_model->columns().at(col).align);
        }

        if (state & QStyle::State_HasFocus) {
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(option);
            focus.rect = option.rect;
            focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
            focus.backgroundColor = option.palette.color(group, selected ? QPalette::Highlight : QPalette::Window);
            const QWidget *w = option.widget;
            (w ? w->style() : QApplication::style())->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, p, w);
        }
    }

private:
    struct Laid
    {
        QStaticText whole;
        int cutWidth = -1; // the width the cut text was made for
        QStaticText cut;
    };

    void drawText(QPainter *p, const QStyleOptionViewItem &option, const QString &text, QPalette::ColorGroup group,
                  bool selected, Qt::Alignment align) const
    {
        if (option.font != m_font) {
            m_laid.clear();
            m_font = option.font;
        }
        // The style's margin beside a cell's text.
        if (m_margin < 0) {
            const QWidget *w = option.widget;
            m_margin = (w ? w->style() : QApplication::style())->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
        }
        const QRect area = option.rect.adjusted(m_margin, 0, -m_margin, 0);
        if (area.width() <= 0)
            return;
        // The texts of the rows on screen; a list scrolled far enough starts afresh.
        if (m_laid.size() > 4096)
            m_laid.clear();
        Laid &laid = m_laid[text];
        if (laid.whole.text().isEmpty()) {
            laid.whole = prepared(text, option.font);
        }
        const QStaticText *shown = &laid.whole;
        if (laid.whole.size().width() > area.width()) {
            if (laid.cutWidth != area.width()) {
                laid.cut = prepared(QFontMetrics(option.font).elidedText(text, Qt::ElideRight, area.width()), option.font);
                laid.cutWidth = area.width();
            }
            shown = &laid.cut;
        }
        const QSizeF size = shown->size();
        qreal x = area.left();
        if (align & Qt::AlignRight)
            x = area.right() + 1 - size.width();
        else if (align & Qt::AlignHCenter)
            x = area.left() + (area.width() - size.width()) / 2;
        const qreal y = area.top() + (area.height() - size.height()) / 2;
        p->save();
        p->setClipRect(area, Qt::IntersectClip);
        p->setFont(option.font);
        p->setPen(option.palette.color(group, selected ? QPalette::HighlightedText : QPalette::Text));
        p->drawStaticText(QPointF(x, y), *shown);
        p->restore();
    }

    static QStaticText prepared(const QString &text, const QFont &font)
    {
        QStaticText st(text);
        st.setTextFormat(Qt::PlainText);
        st.prepare(QTransform(), font);
        return st;
    }

    ListGrid *m_grid;
    ListModel *m_model;
    mutable QHash<QString, Laid> m_laid;
    mutable QFont m_font;
    mutable int m_margin = -1;
};

// ---------------------------------------------------------------------------

ListGrid::ListGrid(QWidget *parent) : QWidget(parent)
{
    auto *lay = new QVBoxLayout(this);
    lay->setContentsMargins(0, 0, 0, 0);
    lay->setSpacing(0);
    m_view = new QTableView(this);
    m_model = new ListModel(this);
    m_view->setModel(m_model);
    m_view->setItemDelegate(new CellPainter(this, m_model));
    m_view->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_view->setSelectionMode(QAbstractItemView::SingleSelection);
    m_view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_view->setWordWrap(false);
    m_view->setCornerButtonEnabled(false);
    // Fixed row heights keep a grid of a hundred thousand rows as quick as a small one.
    m_view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    m_view->verticalHeader()->setDefaultSectionSize(m_view->fontMetrics().height() + 8);
    m_view->verticalHeader()->hide();
    QHeaderView *h = m_view->horizontalHeader();
    h->setSectionsClickable(true);
    h->setHighlightSections(false);
    h->setSortIndicatorShown(false);
    h->setStretchLastSection(false);
    connect(h, &QHeaderView::sectionClicked, this, &ListGrid::titleClicked);
    lay->addWidget(m_view, 1);
    m_footer = new FooterStrip(this, m_view);
    m_footer->hide();
    lay->addWidget(m_footer);

    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &cur) { emit currentRowChanged(cur.isValid() ? cur.row() : -1); });
    // A mouse press moves the current cell before it selects: the chosen row
    // is read once both have settled, whichever comes last, and told only
    // when it changed.
    auto chosen = [this] {
        const int row = currentRow();
        if (row != m_chosen) {
            m_chosen = row;
            emit rowChosen(row);
        }
    };
    connect(m_view->selectionModel(), &QItemSelectionModel::currentRowChanged, this, chosen);
    connect(m_view->selectionModel(), &QItemSelectionModel::selectionChanged, this, chosen);
    connect(m_view, &QTableView::clicked, this, [this](const QModelIndex &i) { emit rowClicked(i.row()); });
    connect(m_view, &QTableView::doubleClicked, this, [this](const QModelIndex &i) { emit rowDoubleClicked(i.row()); });
}

void ListGrid::setColumns(const QList<ListColumn> &columns)
{
    m_model->setColumns(columns);
    m_sortColumn = -1;
    m_sortAscending = true;
    bool anyFooter = false;
    for (int c = 0; c < columns.size(); ++c) {
        m_view->setColumnHidden(c, !columns[c].visible);
        m_view->setColumnWidth(c, columns[c].width);
        anyFooter = anyFooter || columns[c].footer.kind != FooterKind::None;
    }
    m_footer->texts = QStringList(columns.size(), QString());
    m_footer->setVisible(anyFooter);
    updateSortIndicator();
}

const QList<ListColumn> &ListGrid::columns() const { return m_model->columns(); }

int ListGrid::columnOf(const QString &field) const
{
    const auto &cols = columns();
    for (int c = 0; c < cols.size(); ++c)
        if (cols[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

void ListGrid::setPickList(const QString &field, const PickList &pick)
{
    const int c = columnOf(field);
    if (c >= 0)
        m_model->setPick(c, pick);
}

QString ListGrid::executedStatement() const
{
    if (m_sortColumn < 0)
        return m_sql;
    // The order goes around the statement, so a base with its own clauses stays whole.
    QString field = columns().at(m_sortColumn).field;
    field.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QStringLiteral("select * from (%1) order by \"%2\"%3")
        .arg(m_sql, field, m_sortAscending ? QString() : QStringLiteral(" DESC"));
}

void ListGrid::run(const QString &sql, const SqlParams &params)
{
    const QString oldSql = m_sql;
    const SqlParams oldParams = m_params;
    m_sql = sql;
    m_params = params;
    try {
        // The statement runs as given; the title sort orders its rows in memory.
        m_model->load(sql, params);
    } catch (...) {
        m_sql = oldSql;
        m_params = oldParams;
        // An engine error in the middle of the rows (after the old ones were
        // let go) leaves the grid empty: its footers then count nothing, and
        // no row is chosen.
        if (rowCount() == 0) {
            updateFooters();
            if (m_chosen != -1) {
                m_chosen = -1;
                emit rowChosen(-1);
            }
        }
        throw;
    }
    m_open = true;
    updateFooters();
    emit loaded();
    emit currentRowChanged(-1);
    // A reload drops the selection: a row chosen before is chosen no more.
    if (m_chosen != -1) {
        m_chosen = -1;
        emit rowChosen(-1);
    }
}

void ListGrid::updateFooters()
{
    QStringList texts(columns().size(), QString());
    for (int c = 0; c < columns().size(); ++c) {
        const ListFooter &f = columns()[c].footer;
        switch (f.kind) {
        case FooterKind::Text:
            texts[c] = f.text;
            break;
        case FooterKind::Count:
            texts[c] = QString::number(rowCount());
            break;
        case FooterKind::Sum: {
            texts[c] = m_model->sum(c).toShortString();
            break;
        }
        case FooterKind::None:
            break;
        }
    }
    m_footer->texts = texts;
    m_footer->update();
}

void ListGrid::setStatement(const QString &sql, const SqlParams &params) { run(sql, params); }

void ListGrid::reload()
{
    if (m_open)
        run(m_sql, m_params);
}

bool ListGrid::isOpen() const { return m_open; }

void ListGrid::titleClicked(int column)
{
    if (column < 0 || column >= columns().size() || !columns()[column].sortable) {
        updateSortIndicator();
        return;
    }
    m_sortAscending = column == m_sortColumn ? !m_sortAscending : true;
    m_sortColumn = column;
    // The rows are all here: sorting them needs no statement. Footers count
    // and total the same rows, so they stay as they are.
    m_model->setSort(m_sortColumn, m_sortAscending);
    updateSortIndicator();
    if (m_open) {
        emit loaded();
        emit currentRowChanged(-1);
    }
    // Sorting drops the selection as a reload does.
    if (m_chosen != -1) {
        m_chosen = -1;
        emit rowChosen(-1);
    }
}

void ListGrid::updateSortIndicator()
{
    QHeaderView *h = m_view->horizontalHeader();
    if (m_sortColumn < 0) {
        h->setSortIndicatorShown(false);
        return;
    }
    h->setSortIndicatorShown(true);
    h->setSortIndicator(m_sortColumn, m_sortAscending ? Qt::AscendingOrder : Qt::DescendingOrder);
}

void ListGrid::setRowColourRule(RowColourRule rule)
{
    m_rowColour = std::move(rule);
    m_view->viewport()->update();
}

QColor ListGrid::rowColour(int row) const
{
    if (m_rowColour) {
        const auto c = m_rowColour(row);
        return c ? *c : QColor();
    }
    // Record numbers count from 1: the second, fourth, ... rows are shaded.
    return (row % 2 == 1) ? evenRecordColour() : QColor();
}

QAbstractTableModel *ListGrid::model() const { return m_model; }

int ListGrid::rowCount() const { return m_model->rowCount(); }

QVariant ListGrid::value(int row, const QString &field) const { return m_model->raw(row, columnOf(field)); }
QVariant ListGrid::value(int row, int column) const { return m_model->raw(row, column); }
QString ListGrid::text(int row, int column) const { return m_model->text(row, column); }

int ListGrid::currentRow() const
{
    const QModelIndex i = m_view->selectionModel()->currentIndex();
    if (!i.isValid() || !m_view->selectionModel()->isRowSelected(i.row(), {}))
        return -1;
    return i.row();
}

void ListGrid::setCurrentRow(int row)
{
    if (row < 0 || row >= rowCount()) {
        m_view->selectionModel()->clear();
        return;
    }
    int col = 0;
    while (col < columns().size() && !columns()[col].visible)
        ++col;
    m_view->selectionModel()->setCurrentIndex(m_model->index(row, col < columns().size() ? col : 0),
                                              QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

QString ListGrid::footerText(int column) const { return m_footer->texts.value(column); }

QList<int> ListGrid::visibleColumns() const
{
    QList<int> out;
    QHeaderView *h = m_view->horizontalHeader();
    for (int v = 0; v < h->count(); ++v) {
        const int c = h->logicalIndex(v);
        if (!h->isSectionHidden(c))
            out.append(c);
    }
    return out;
}

void ListGrid::exportCell(int row, int column, ExportCell &out) const { m_model->exportCell(row, column, out); }

void ListGrid::exportRow(int row, const QList<int> &columns, ExportCell *out) const
{
    m_model->exportRow(row, columns, out);
}

QVariant ListGrid::exportValue(int row, int column) const
{
    if (m_model->mapsText(column))
        return m_model->text(row, column);
    return m_model->raw(row, column);
}
