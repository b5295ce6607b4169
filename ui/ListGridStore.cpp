/*
 * Supplies memory for grid columns, the order of their cells, and what SQLite tells about them.
 * Mappings whose pages were written earlier wait in one locked pool: prepare() fills it on a
 * thread, give() returns mappings to it and take() hands them out. Another thread writes queued
 * ranges ahead of their use, unless forgetAhead() drops them first. compareCells() ranks two rows
 * by storage class, then by value within the class, with texts under a collation such as
 * collationOf() reads from the table.
 */
#include "ListGridStore.h"
#include <QtGlobal>
#include <cerrno>
#include <cmath>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <vector>
#include <sqlite3.h>

namespace listgrid {

// ---- pages written once, kept for the next columns ----

namespace pages {
namespace {
struct Kept
{
    std::mutex lock;
    std::vector<std::pair<void *, size_t>> maps;
    // Stays the sum of the sizes in maps; give() checks it against the cap, so take() and give()
    // change both under the lock.
    size_t bytes = 0;
    std::vector<std::thread> writers;
};

Kept &kept()
{
    // Never destroyed: columns released while the program ends still find it.
    static Kept *k = new Kept;
    return *k;
}
} // namespace

// Best fit: picks the smallest kept mapping of at least `least` bytes and hands out no more than
// `most`. With 8 and 6 pages kept, least 3 and most 4, the 6 is chosen, 4 are returned and 2 stay.
// Null means nothing fits, and *got is then untouched. A mapping that came back through give()
// still holds its old bytes.
void *take(size_t least, size_t most, size_t *got)
{
    Kept &k = kept();
    std::lock_guard guard(k.lock);
    auto best = k.maps.end();
    for (auto it = k.maps.begin(); it != k.maps.end(); ++it)
        if (it->second >= least && (best == k.maps.end() || it->second < best->second))
            best = it;
    if (best == k.maps.end())
        return nullptr;
    void *p = best->first;
    if (best->second > most) {
        // The rest stays kept as a mapping of its own.
        *got = most;
        // `most` must be whole pages, since this address may later reach munmap, which takes only
        // page-aligned ones.
        best->first = static_cast<char *>(p) + most;
        best->second -= most;
    } else {
        *got = best->second;
        k.maps.erase(best);
    }
    k.bytes -= *got;
    return p;
}

void give(void *p, size_t bytes)
{
    Kept &k = kept();
    {
        std::lock_guard guard(k.lock);
        // A mapping that would pass the cap is unmapped instead, after the lock is released, so
        // other threads don't wait for the system call.
        if (k.bytes + bytes <= kKeptCap) {
            k.maps.emplace_back(p, bytes);
            k.bytes += bytes;
            return;
        }
    }
    ::munmap(p, bytes);
}

// Returns `bytes` starting on a multiple of kHuge, or MAP_FAILED (not null). It maps kHuge more
// than asked, so an aligned start must lie inside, then cuts both ends. Counted in pages with
// kHuge 16, bytes 32 and raw at 5: start is 16, 11 are cut before it and 5 after.
void *mapHuge(size_t bytes)
{
    void *raw = ::mmap(nullptr, bytes + kHuge, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return MAP_FAILED;
    const uintptr_t at = reinterpret_cast<uintptr_t>(raw);
    const uintptr_t start = (at + kHuge - 1) / kHuge * kHuge;
    if (start > at)
        ::munmap(raw, start - at);
    if (const size_t tail = (at + bytes + kHuge) - (start + bytes))
        ::munmap(reinterpret_cast<void *>(start + bytes), tail);
    // The advice is a hint whose result is not read: the mapping works with ordinary pages too.
    void *p = reinterpret_cast<void *>(start);
    ::madvise(p, bytes, MADV_HUGEPAGE);
    return p;
}

void prepare(int count, size_t bytes)
{
    Kept &k = kept();
    std::lock_guard guard(k.lock);
    k.writers.emplace_back([count, bytes] {
        const long page = ::sysconf(_SC_PAGESIZE);
        const bool huge = bytes % kHuge == 0;
        for (int i = 0; i < count; ++i) {
            void *p = huge ? mapHuge(bytes)
                           : ::mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
            // Mappings already given to the pool stay there; only the remaining ones are skipped.
            if (p == MAP_FAILED)
                return;
            // One write makes the kernel supply the whole page; volatile keeps the compiler from
            // dropping writes nobody reads.
            auto *c = static_cast<volatile char *>(p);
            for (size_t at = 0; at < bytes; at += size_t(page))
                c[at] = 0;
            give(p, bytes);
        }
    });
}

void waitPrepared()
{
    Kept &k = kept();
    std::vector<std::thread> writers;
    {
        std::lock_guard guard(k.lock);
        // The threads are moved out and joined without the lock: a writer needs it in give(), so
        // joining while holding it would never end.
        writers.swap(k.writers);
    }
    for (std::thread &t : writers)
        t.join();
}

namespace {
struct Ahead
{
    std::mutex lock;
    std::condition_variable wake;
    std::deque<std::pair<char *, size_t>> ranges;
    bool started = false;
    bool unsupported = false;
};

Ahead &ahead()
{
    // Never destroyed: the thread waits on it until the program ends.
    static Ahead *a = new Ahead;
    return *a;
}
} // namespace

// Queues the range and returns at once; the first call starts the thread. `p` must be
// page-aligned: madvise answers EINVAL otherwise, which is taken below for a kernel without the
// feature and ends populating for good.
void populateAhead(void *p, size_t bytes)
{
#ifdef MADV_POPULATE_WRITE
    Ahead &a = ahead();
    {
        std::lock_guard guard(a.lock);
        if (a.unsupported)
            return;
        a.ranges.emplace_back(static_cast<char *>(p), bytes);
        if (!a.started) {
            a.started = true;
            std::thread([&a] {
                for (;;) {
                    std::pair<char *, size_t> r;
                    {
                        std::unique_lock l(a.lock);
                        a.wake.wait(l, [&a] { return !a.ranges.empty(); });
                        // The range is copied out so that madvise runs without the lock and
                        // callers can go on queueing.
                        r = a.ranges.front();
                        a.ranges.pop_front();
                    }
                    // Writes each missing page as the kernel does on a first
                    // write, leaving every value as it is.
                    if (::madvise(r.first, r.second, MADV_POPULATE_WRITE) != 0 && errno == EINVAL) {
                        std::lock_guard guard(a.lock);
                        a.unsupported = true; // a kernel without it: the column writes its own pages
                        a.ranges.clear();
                    }
                }
            }).detach();
        }
    }
    a.wake.notify_one();
#else
    (void)p;
    (void)bytes;
#endif
}

// Drops each waiting range that overlaps the given one, even in part; ranges that merely touch
// stay. Forgetting 100 to 200 drops 150 to 250 but keeps 200 to 300. A range the thread has
// already taken out is not affected.
void forgetAhead(void *p, size_t bytes)
{
    Ahead &a = ahead();
    std::lock_guard guard(a.lock);
    char *from = static_cast<char *>(p), *to = from + bytes;
    std::erase_if(a.ranges, [from, to](const std::pair<char *, size_t> &r) {
        return r.first < to && r.first + r.second > from;
    });
}

size_t keptBytes()
{
    Kept &k = kept();
    std::lock_guard guard(k.lock);
    return k.bytes;
}
} // namespace pages

// ---- SQLite's ordering: NULLs, then numbers, then texts, then blobs ----

static int storageClass(CellType t)
{
    switch (t) {
    case CellNull: return 0;
    case CellInt:
    // Integers and reals share a class, so 2 and 2.5 are ordered by value, not by type.
    case CellReal: return 1;
    case CellText: return 2;
    case CellBlob: return 3;
    }
    return 0;
}

// An integer against a double, exactly (as SQLite compares them).
static int compareIntReal(qint64 i, double r)
{
    if (std::isnan(r))
        return 1;
    // These two tests keep the cast below defined. The lower limit itself fits a qint64 and the
    // upper one does not, hence < and >=.
    if (r < -9223372036854775808.0)
        return 1;
    if (r >= 9223372036854775808.0)
        return -1;
    // The whole parts are compared as integers, because a double cannot hold every qint64:
    // 9007199254740993 against 9007199254740992.0 gives 1 here, but would tie as doubles.
    const qint64 y = qint64(r);
    if (i < y)
        return -1;
    if (i > y)
        return 1;
    // The whole parts are equal, so only the fraction can decide: 3 against 3.5 gives -1, -3
    // against -3.5 gives 1.
    const double s = double(i);
    if (s < r)
        return -1;
    if (s > r)
        return 1;
    return 0;
}

// Bytes compare as unsigned, and a text that begins another comes first: "ab" before "abc". Only
// the sign of the result counts.
static int compareBinary(std::string_view a, std::string_view b)
{
    const int rc = std::memcmp(a.data(), b.data(), std::min(a.size(), b.size()));
    if (rc != 0)
        return rc;
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// NOCASE folds only the ASCII letters, byte by byte, and stops at a NUL as SQLite does.
static int compareNoCase(std::string_view a, std::string_view b)
{
    auto lower = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? c + 32 : c; };
    const size_t n = std::min(a.size(), b.size());
    const auto *x = reinterpret_cast<const unsigned char *>(a.data());
    const auto *y = reinterpret_cast<const unsigned char *>(b.data());
    size_t i = 0;
    while (i < n && x[i] != 0 && lower(x[i]) == lower(y[i]))
        ++i;
    // When both texts have a NUL at the same place, the difference is 0 and the lengths decide, so
    // bytes after the NUL are never compared.
    if (i < n) {
        if (const int d = lower(x[i]) - lower(y[i]))
            return d;
    }
    return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Drops spaces only; tabs and other blanks still count.
static std::string_view rtrimmed(std::string_view s)
{
    while (!s.empty() && s.back() == ' ')
        s.remove_suffix(1);
    return s;
}

int compareTexts(Collation coll, std::string_view a, std::string_view b)
{
    switch (coll) {
    case CollNoCase: return compareNoCase(a, b);
    case CollRTrim: return compareBinary(rtrimmed(a), rtrimmed(b));
    case CollBinary: break;
    }
    return compareBinary(a, b);
}

// Orders rows a and b of one column, negative when a comes first. Two NULLs give 0, as equal
// values do, so the caller's sort decides how ties are placed.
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
        // With the real on the left, the operands are swapped and the sign turned: 2.5 against 3
        // compares 3 with 2.5, gets 1 and returns -1.
        return ta == CellInt ? compareIntReal(c.intAt(a), c.realAt(b)) : -compareIntReal(c.intAt(b), c.realAt(a));
    case 2:
        return compareTexts(c.collation, c.bytesAt(a), c.bytesAt(b));
    default:
        return compareBinary(c.bytesAt(a), c.bytesAt(b));
    }
}

// ---- what the statement tells of its columns ----

bool storesUtf8(sqlite3 *db)
{
    sqlite3_stmt *st = nullptr;
    bool utf8 = false;
    if (sqlite3_prepare_v2(db, "PRAGMA encoding", -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
        utf8 = qstrcmp(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "UTF-8") == 0;
    sqlite3_finalize(st);
    return utf8;
}

Collation collationOf(sqlite3 *db, sqlite3_stmt *st, int i)
{
    const char *dbName = sqlite3_column_database_name(st, i);
    const char *table = sqlite3_column_table_name(st, i);
    const char *origin = sqlite3_column_origin_name(st, i);
    // An expression or a subquery's computed value has no table column behind it, so it is ordered
    // by bytes.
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
    // A collation of any other name is ordered by bytes as well.
    return CollBinary;
}

// Finds the first result column matching `field`, without regard to case, or -1. "t.price" is
// tried as a whole name first, then as column "price" whose table is "t".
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
            // SQLite gives the real table's name here, so an alias used in the statement does not
            // match.
            const QString table = QString::fromUtf8(sqlite3_column_table_name(st, i)).remove(QLatin1Char('"'));
            if (QStringView(field).left(dot).compare(table, Qt::CaseInsensitive) == 0)
                return i;
        }
    }
    return -1;
}

} // namespace listgrid
