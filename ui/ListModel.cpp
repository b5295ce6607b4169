/*
 * Runs a query and serves its rows to Qt's views, to export and to sums. Loading steps through the
 * SQLite statement and copies the cells into StoredColumn arrays, with m_map leading from a grid
 * column to its stored one. Sorting leaves the cells where they are and rebuilds m_order, which
 * gives the stored row for each shown row and is empty when the statement's own order stands. So
 * two row numbers are in use: callers pass the shown row, while StoredColumn takes the stored one.
 * Columns must be set before rows are loaded or pick lists attached, because setting them drops
 * both.
 */
#include "ListModel.h"
#include "GridExport.h"
#include "core/SqliteBinding.h"
#include <QColor>
#include <limits>
#include <numeric>
#include <sqlite3.h>

using namespace listgrid;

// Rows, sort column and pick lists all refer to grid columns by position, so none of them can
// outlive a change of columns. The list stays empty until the next load().
void ListModel::setColumns(const QList<ListColumn> &cols)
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

// Replaces the rows with those of one statement. Sort column and pick lists are kept, so the new
// rows come up sorted as the old ones were. Throws DbError on failure; what remains in the list
// then depends on how far the load had come.
void ListModel::load(const QString &sql, const SqlParams &params)
{
    DM.beforeStatement(sql);
    sqlite3 *db = connectionHandle();
    SqliteStatement st;
    const QByteArray text = sql.toUtf8();
    const char *tail = nullptr;
    if (sqlite3_prepare_v2(db, text.constData(), int(text.size()), &st.st, &tail) != SQLITE_OK)
        throw DbError(sqliteErrorText(db));
    // SQLite prepares an empty text, or one holding just a comment, without error but gives no
    // statement.
    if (!st.st)
        throw DbError(QStringLiteral("No query"));
    // The tail is what SQLite left unread after the first statement. Trailing blanks and newlines
    // pass; in "select 1; select 2" the tail is " select 2", which is refused instead of being
    // silently ignored.
    if (tail && !QByteArrayView(tail, text.constData() + text.size() - tail).trimmed().isEmpty())
        throw DbError(QStringLiteral("Unable to execute multiple statements at a time"));
    bindSqliteParams(db, st.st, params);
    // The first step is taken before the reset begins, so a statement that fails here, or earlier
    // in preparing or binding, leaves the old rows on show.
    int rc = sqlite3_step(st.st);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE)
        throw DbError(sqliteErrorText(db));

    const bool utf8 = storesUtf8(db);
    beginResetModel();
    // The new rows are written over the old ones, in the same memory: the
    // old rows go as the new ones come, and pages already in use need no
    // fresh faulting in.
    std::vector<StoredColumn> old = std::exchange(m_stored, {});
    // The old columns were moved out just above, so this clears the map, the order and the row
    // count without giving back the memory about to be reused.
    releaseRows();
    try {
        // One stored column per result column a grid column shows.
        for (const ListColumn &c : m_columns) {
            // Two grid columns may name the same result column, and they then share one stored
            // copy: fields a, b, a give a map of 0, 1, 0. A field the statement lacks gets -1 and
            // stores nothing.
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
                // A column taken over from the last load still holds its old cells and counts, so
                // it has to be reset before the first append.
                m_stored.back().reset(source, collationOf(db, st.st, source));
                stored = int(m_stored.size()) - 1;
            }
            m_map.push_back(stored);
        }
        // Columns the new statement has no use for are released before the rows are read, so the
        // pages they give back can serve the growing ones.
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
                    // The length is asked for after the text: in a database not kept as UTF-8,
                    // fetching the text converts it, and the length has to be that of the
                    // converted bytes.
                    c.appendBytes(CellText, s, size_t(sqlite3_value_bytes(v)));
                    break;
                }
                case SQLITE_BLOB: {
                    // SQLite returns a null pointer for a blob of no bytes; appendBytes() copies
                    // nothing when the length is 0.
                    const void *b = sqlite3_value_blob(v);
                    c.appendBytes(CellBlob, b, size_t(sqlite3_value_bytes(v)));
                    break;
                }
                default:
                    // A NULL takes a slot too, so that row r is at place r in every stored column.
                    c.appendSlot(CellNull, 0);
                    break;
                }
            }
            // Row numbers are ints throughout the model, so reading stops before the count would
            // overflow.
            if (rows == std::numeric_limits<int>::max())
                throw DbError(QStringLiteral("结果行数过多"));
            ++rows;
            rc = sqlite3_step(st.st);
        }
        if (rc != SQLITE_DONE)
            throw DbError(sqliteErrorText(db));
        for (StoredColumn &c : m_stored)
            c.shrink();
        // Set before sorting, since sortRows() sizes the order by it.
        m_rows = rows;
        sortRows();
    } catch (...) {
        // A failure midway leaves an empty list, not half of one. The reset is still closed,
        // because a view must see every begin matched by an end.
        releaseRows();
        endResetModel();
        throw;
    }
    endResetModel();
}

// Rebuilds the order without running the statement again. A negative column brings back the
// statement's own order.
void ListModel::setSort(int column, bool ascending)
{
    beginResetModel();
    m_sortColumn = column;
    m_sortAscending = ascending;
    sortRows();
    endResetModel();
}

void ListModel::setSortMarks(bool on)
{
    // With no columns the last section would be -1, so no signal is sent.
    m_sortMarks = on;
    if (!m_columns.isEmpty())
        emit headerDataChanged(Qt::Horizontal, 0, int(m_columns.size()) - 1);
}

// NULL, and a field the statement lacks, come back as a null QString variant, while a cell out of
// range gives an invalid one. text() relies on isNull() being true for the former.
QVariant ListModel::raw(int row, int col) const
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

QString ListModel::text(int row, int col) const
{
    if (!validCell(row, col))
        return {};
    // A pick list goes before the column's format, and the format before the plain value. Picks
    // are looked up by the value's text, so an integer 3 finds the key "3"; a value not in the
    // list shows as empty.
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

void ListModel::exportCell(int row, int col, ExportCell &out) const
{
    // Set first because exportStored() leaves the cell untouched for a NULL, and the caller may be
    // reusing it.
    out.kind = ExportCell::Empty;
    if (validCell(row, col))
        exportStored(row, source(row), col, out);
}

void ListModel::exportRow(int row, const QList<int> &cols, ExportCell *out) const
{
    if (row < 0 || row >= m_rows) {
        for (qsizetype i = 0; i < cols.size(); ++i)
            out[i].kind = ExportCell::Empty;
        return;
    }
    // In a sorted list neighbouring rows lie scattered in memory. Finding a text means reading its
    // slot first, hence two distances: at row 10 the slots of row 14 are requested, and the texts
    // of row 12, whose slots were requested at row 8. The bound keeps both lookups inside m_order.
    if (!m_order.empty() && row + 4 < m_rows) {
        const int ahead = m_order[size_t(row + 4)];
        const int near = m_order[size_t(row + 2)]; // its slots were asked for two rows ago
        for (int c : cols)
            if (const StoredColumn *s = stored(c)) {
                s->prefetch(ahead);
                s->prefetchBytes(near);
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

Money ListModel::sum(int col) const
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

QVariant ListModel::data(const QModelIndex &idx, int role) const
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

QVariant ListModel::headerData(int section, Qt::Orientation o, int role) const
{
    if (o == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < m_columns.size()) {
        // A bar in a title marks a line break. The replacement works on a copy, and the sort mark
        // is added afterwards, so it lands on the last line.
        QString title = QString(m_columns.at(section).title).replace(QLatin1Char('|'), QLatin1Char('\n'));
        if (m_sortMarks && section == m_sortColumn)
            title += m_sortAscending ? QStringLiteral("▲") : QStringLiteral("▼");
        return title;
    }
    return QAbstractTableModel::headerData(section, o, role);
}

Qt::ItemFlags ListModel::flags(const QModelIndex &idx) const
{
    return idx.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

// Shows a column's values through a list of labels. A key given twice keeps its last label.
// Sorting still goes by the stored values, not the labels, so the order needs no rebuilding here.
void ListModel::setPick(int col, const PickList &pick)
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

// Takes both row numbers: `row` as shown, for text() and raw(), and `r` as stored, for the column
// itself. The caller must have set the kind to Empty.
void ListModel::exportStored(int row, int r, int col, ExportCell &out) const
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
        // Points into the column's arena without copying, so it has to be used before the rows are
        // next loaded or released.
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

void ListModel::releaseRows()
{
    m_stored.clear();
    m_stored.shrink_to_fit();
    m_map.clear();
    m_order.clear();
    m_order.shrink_to_fit();
    m_rows = 0;
}

// Sorts are stable, and descending turns the comparison round instead of reversing the result, so
// ties keep the statement's order both ways: values 5, 3, 5 give rows 1, 0, 2 ascending and 0, 2,
// 1 descending.
void ListModel::sortRows()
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
    // An exact match, so a single NULL among the numbers (bits 1 and 2, making 3) sends the column
    // to compareCells() below, which knows where NULLs go.
    if (seen == (1u << CellInt)) {
        // Whole numbers only (ids, codes, counts): compare the values directly.
        auto byValue = [this, asc](const auto *v) {
            if (asc)
                std::stable_sort(m_order.begin(), m_order.end(), [v](int a, int b) { return v[a] < v[b]; });
            else
                std::stable_sort(m_order.begin(), m_order.end(), [v](int a, int b) { return v[a] > v[b]; });
        };
        if (c->wide())
            byValue(c->wideSlots());
        else
            byValue(c->narrowSlots());
    } else if (seen == (1u << CellReal)) {
        auto at = [c](int i) { return c->realAt(i); };
        if (asc)
            std::stable_sort(m_order.begin(), m_order.end(), [at](int a, int b) { return at(a) < at(b); });
        else
            std::stable_sort(m_order.begin(), m_order.end(), [at](int a, int b) { return at(a) > at(b); });
    } else if ((seen & ~quint8((1u << CellText) | (1u << CellNull))) == 0) {
        // Texts, perhaps with NULLs (which come first): each text's bytes are
        // found once, not again in every comparison; a NULL has no bytes at all.
        std::vector<std::string_view> keys(static_cast<size_t>(m_rows));
        for (int r = 0; r < m_rows; ++r)
            if (c->typeAt(r) == CellText)
                keys[size_t(r)] = c->bytesAt(r);
        const Collation coll = c->collation;
        auto cmp = [&keys, coll](int a, int b) {
            const std::string_view x = keys[size_t(a)], y = keys[size_t(b)];
            // A null pointer stands for NULL here. An empty text has a real pointer into the
            // arena, so it sorts after the NULLs instead of tying with them.
            if (!x.data() || !y.data())
                return x.data() ? 1 : y.data() ? -1 : 0;
            return compareTexts(coll, x, y);
        };
        if (asc)
            std::stable_sort(m_order.begin(), m_order.end(), [&cmp](int a, int b) { return cmp(a, b) < 0; });
        else
            std::stable_sort(m_order.begin(), m_order.end(), [&cmp](int a, int b) { return cmp(a, b) > 0; });
    } else if (asc) {
        std::stable_sort(m_order.begin(), m_order.end(), [c](int a, int b) { return compareCells(*c, a, b) < 0; });
    } else {
        std::stable_sort(m_order.begin(), m_order.end(), [c](int a, int b) { return compareCells(*c, a, b) > 0; });
    }
}
