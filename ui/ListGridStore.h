#pragma once
// The rows of a statement, read once through the connection's own SQLite
// handle into typed columns: a type tag per cell, one 64-bit slot per cell
// (the integer, the double's bits, or where the text starts) and one arena
// per column holding each text once as UTF-8 (its length, the bytes, a NUL).
// A QString or QVariant is made only for a cell that is shown, printed or
// exported. A million rows of a ten-column list take about a tenth of what
// a list of variants takes, and reading them costs little more than SQLite's
// own stepping.
#include <QString>
#include <QtGlobal>
#include <algorithm>
#include <bit>
#include <cstdlib>
#include <cstdint>
#include <cstring>
#include <limits>
#include <new>
#include <string_view>
#include <sys/mman.h>
#include <type_traits>
#include <unistd.h>
#include <utility>

struct sqlite3;
struct sqlite3_stmt;

namespace listgrid {

enum CellType : quint8 { CellNull, CellInt, CellReal, CellText, CellBlob };
enum Collation { CollBinary, CollNoCase, CollRTrim };

// Pages written once before, kept for the next columns. On a virtual machine
// the first write to each fresh page traps to the host (10 to 25 µs each
// here), so a column of a hundred thousand rows written into fresh pages pays
// more for them than for reading its rows; copying into pages written before
// costs a fraction of that. A released column's mapping is kept (up to a
// cap) for the next one, and a reserve is written once while the login
// waits, for the first lists of the day.
namespace pages {
// At most this much is kept: the pages of a few lists of a hundred thousand rows.
constexpr size_t kKeptCap = size_t(64) << 20;
// Kept pages of at least `least` bytes, from the smallest kept mapping that
// has them; a larger one is split, its first `most` bytes taken and the rest
// kept. Their size in *got; nullptr when no kept mapping has `least`.
void *take(size_t least, size_t most, size_t *got);
// Keeps a mapping for later, or unmaps it when the kept pages would pass the cap.
void give(void *p, size_t bytes);
// A fresh mapping of `bytes` (whole huge pages) starting on a huge page, so
// the system can back it with huge pages; MAP_FAILED when there is no room.
constexpr size_t kHuge = size_t(2) << 20;
void *mapHuge(size_t bytes);
// Writes a reserve of `count` mappings of `bytes` each once, on a thread of
// its own, and keeps them. Returns at once. Whole huge pages are written as
// huge pages: a few faults instead of one per small page.
void prepare(int count, size_t bytes);
// Waits until a reserve asked for is kept.
void waitPrepared();
// Asks a thread of its own to write the pages of a range ahead of the
// column that will fill them, without changing what they hold: the kernel's
// zeroing of fresh pages, dear on a virtual machine, then runs beside the
// reading of the rows instead of in it. Returns at once; a range unmapped
// meanwhile is passed over.
void populateAhead(void *p, size_t bytes);
// Drops what is still waiting to be written in a range.
void forgetAhead(void *p, size_t bytes);
// What is kept now, in bytes.
size_t keptBytes();
} // namespace pages

// A growable array of plain values. Small arrays live on the heap; large ones
// in their own mapping, which grows by remapping pages instead of copying
// them, so growing a column of a million rows never copies it nor holds it
// twice; a middling one moves into kept pages (see pages) where there are some.
template <class T>
class PodArray
{
    static_assert(std::is_trivially_copyable_v<T>);
    static constexpr size_t kMapBytes = size_t(1) << 16; // from here on: a mapping of its own
    static constexpr size_t kHugeFrom = size_t(1) << 20; // from here on: in huge pages

public:
    PodArray() = default;
    PodArray(const PodArray &) = delete;
    PodArray &operator=(const PodArray &) = delete;
    PodArray(PodArray &&o) noexcept
        : m_p(std::exchange(o.m_p, nullptr)), m_n(std::exchange(o.m_n, 0)), m_cap(std::exchange(o.m_cap, 0)),
          m_soft(std::exchange(o.m_soft, 0)), m_ahead(std::exchange(o.m_ahead, 0)),
          m_mapped(std::exchange(o.m_mapped, false)), m_huge(std::exchange(o.m_huge, false))
    {
    }
    PodArray &operator=(PodArray &&o) noexcept
    {
        if (this != &o) {
            release();
            m_p = std::exchange(o.m_p, nullptr);
            m_n = std::exchange(o.m_n, 0);
            m_cap = std::exchange(o.m_cap, 0);
            m_soft = std::exchange(o.m_soft, 0);
            m_ahead = std::exchange(o.m_ahead, 0);
            m_mapped = std::exchange(o.m_mapped, false);
            m_huge = std::exchange(o.m_huge, false);
        }
        return *this;
    }
    ~PodArray() { release(); }

    void push(T v)
    {
        if (m_n == m_soft)
            room(m_n + 1);
        m_p[m_n++] = v;
    }
    // Room for k more values at the end; returns where they go.
    T *extend(size_t k)
    {
        if (m_n + k > m_soft)
            room(m_n + k);
        T *at = m_p + m_n;
        m_n += k;
        return at;
    }
    const T &operator[](size_t i) const { return m_p[i]; }
    const T *data() const { return m_p; }
    T *data() { return m_p; }
    size_t size() const { return m_n; }
    // Empties the array and keeps its memory for the values written next.
    void reset() { m_n = 0; }
    void clear()
    {
        release();
        m_p = nullptr;
        m_n = m_cap = m_soft = m_ahead = 0;
        m_mapped = false;
        m_huge = false;
    }
    // Gives back the room grown beyond the last value: on the heap all of it,
    // in a mapping the huge pages written ahead of the values (see below).
    void shrink()
    {
        if (m_n == m_cap)
            return;
        if (m_n == 0) {
            clear();
            return;
        }
        if (m_mapped) {
            // A mapping stays whole: its room past the last value was never
            // written unless it came written from kept pages, so it costs no
            // memory of its own, and given back whole when the column is
            // released it has the room the same list asks for when it opens
            // again, so that opening takes kept pages instead of fresh ones.
            // The whole huge pages written ahead of the last value go back.
            if (m_huge) {
                const size_t keep = hugeRound(m_n * sizeof(T));
                const size_t capBytes = pageRound(m_cap * sizeof(T));
                if (keep < capBytes)
                    pages::forgetAhead(reinterpret_cast<char *>(m_p) + keep, capBytes - keep);
                if (keep < m_ahead)
                    ::madvise(reinterpret_cast<char *>(m_p) + keep, m_ahead - keep, MADV_DONTNEED);
                m_ahead = std::min(m_ahead, keep);
            }
            return;
        }
        if (void *p = std::realloc(m_p, m_n * sizeof(T))) {
            m_p = static_cast<T *>(p);
            m_cap = m_soft = m_n;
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
        // Pages still waiting to be written for this column are not written
        // once it has let its mapping go.
        if (m_huge)
            pages::forgetAhead(m_p, pageRound(m_cap * sizeof(T)));
        if (m_mapped)
            pages::give(m_p, pageRound(m_cap * sizeof(T)));
        else
            std::free(m_p);
    }
    // Where a mapping starts and how long it is: whole huge pages, starting
    // on one, so the system can back it with huge pages (see grow()).
    static size_t hugeRound(size_t bytes) { return (bytes + pages::kHuge - 1) / pages::kHuge * pages::kHuge; }
    // Moves the values into kept pages of at least `least` bytes and at most
    // `most`, if there are any.
    bool moveToKept(size_t least, size_t most)
    {
        size_t got = 0;
        void *kept = pages::take(least, most, &got);
        if (!kept)
            return false;
        if (m_n)
            std::memcpy(kept, m_p, m_n * sizeof(T));
        release();
        // Kept pages that were made for huge pages (whole ones, starting on
        // one) go on as such: their pages ahead are written beside the
        // values, and they grow by moving instead of by copying.
        adopt(kept, got, reinterpret_cast<uintptr_t>(kept) % pages::kHuge == 0 && got % pages::kHuge == 0);
        return true;
    }
    // The values now live in this mapping of `bytes`; in a fresh one, its
    // pages past them are yet to be written (those that came written from
    // the old place cost little to ask for again).
    void adopt(void *p, size_t bytes, bool huge)
    {
        m_p = static_cast<T *>(p);
        m_cap = bytes / sizeof(T);
        m_mapped = true;
        m_huge = huge;
        m_ahead = huge ? pageRound(m_n * sizeof(T)) : 0;
    }
    // How far ahead of the values the pages of a fresh mapping are asked to
    // be written, and in what steps.
    static constexpr size_t kAheadGap = size_t(4) << 20;
    static constexpr size_t kAheadStep = size_t(2) << 20;
    // Only a column whose mapping has reached this size is written ahead:
    // the thread that writes ahead holds the process's mappings while it
    // works, which slows the reading of a middling list (tens of thousands
    // of rows) more than the few pages it would save it, while a column of a
    // million rows saves far more than it pays.
    static constexpr size_t kAheadFrom = size_t(4) << 20;
    // Room for `need` values; in a fresh mapping, its pages a little ahead
    // of them asked for, and the next look at that set (m_soft) for when the
    // values come within half the gap of what was asked for.
    void room(size_t need)
    {
        if (need > m_cap)
            grow(need);
        size_t capBytes = m_cap * sizeof(T);
        if (!m_huge || capBytes < kAheadFrom) {
            m_soft = m_cap;
            return;
        }
        // A column about to fill its mapping moves into a larger one a gap
        // before it is full: the move takes its pages along, and the pages
        // ahead of its values go on being written for it in the new place
        // instead of its next values meeting fresh pages there.
        if (m_ahead >= capBytes && need * sizeof(T) + kAheadGap > capBytes) {
            grow(m_cap + 1);
            capBytes = m_cap * sizeof(T);
        }
        while (m_ahead < capBytes && m_ahead < need * sizeof(T) + kAheadGap) {
            const size_t len = std::min(kAheadStep, capBytes - m_ahead);
            pages::populateAhead(reinterpret_cast<char *>(m_p) + m_ahead, len);
            m_ahead += len;
        }
        m_soft = m_ahead >= capBytes ? m_cap : std::min(m_cap, std::max(need, (m_ahead - kAheadGap / 2) / sizeof(T)));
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
        if (bytes < kHugeFrom) {
            // A middling column: pages written before where some are kept,
            // otherwise a mapping of small pages, grown by remapping.
            const size_t mapBytes = pageRound(bytes);
            if (moveToKept(mapBytes, mapBytes))
                return;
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
            adopt(p, mapBytes, false);
            return;
        }
        // A large column lives in huge pages: where every first write to a
        // small page costs a fault (dear on a virtual machine), the rows of a
        // big statement cost a few hundred faults instead of thousands. Only
        // a column past half a huge page gets them, so the room left over in
        // its last one stays below what it holds.
        // Pages already in huge pages move to the new place without copying;
        // a middling column's small pages are copied, so that the new place
        // starts on huge pages of its own.
        const size_t mapBytes = hugeRound(bytes);
        // Pages written before cost less than fresh ones, even huge. A list
        // opened again asks for the room its columns gave back; where no
        // kept mapping has the doubled room (another list's were smaller),
        // one with the room needed now serves, and the column grows from
        // there only if it must.
        if (moveToKept(mapBytes, mapBytes))
            return;
        if (const size_t needBytes = pageRound(need * sizeof(T)); needBytes < mapBytes && moveToKept(needBytes, mapBytes))
            return;
        void *p = pages::mapHuge(mapBytes);
        if (p == MAP_FAILED)
            throw std::bad_alloc();
        if (m_huge) {
            const size_t old = pageRound(m_cap * sizeof(T));
            if (::mremap(m_p, old, old, MREMAP_MAYMOVE | MREMAP_FIXED, p) == MAP_FAILED) {
                ::munmap(p, mapBytes);
                throw std::bad_alloc();
            }
            // What was still waiting to be written in the old place is
            // asked for again in the new one.
            pages::forgetAhead(m_p, old);
        } else if (m_p) {
            std::memcpy(p, m_p, m_n * sizeof(T));
            release();
        }
        adopt(p, mapBytes, true);
    }

    T *m_p = nullptr;
    size_t m_n = 0;
    size_t m_cap = 0;
    size_t m_soft = 0;  // at most m_cap: where push() and extend() look again
    size_t m_ahead = 0; // bytes of a fresh mapping asked to be written
    bool m_mapped = false;
    bool m_huge = false; // the mapping starts on a huge page and was made for them
};

// One result column's cells. Most columns hold one kind of value and small
// numbers, so both cost nothing until a cell needs more: the type of each
// cell is kept only once a second type appears (until then one type serves
// every row), and each cell's slot takes 32 bits until a value needs 64 (a
// double, a number beyond 32 bits, a text past 2 GB of arena); then the
// column's slots widen once. That halves what a typical list holds, and on
// a machine where every fresh page costs a fault, what it costs to open.
class StoredColumn
{
public:
    int source = -1; // column of the statement's result
    Collation collation = CollBinary;
    quint8 typesSeen = 0; // bit per CellType

    CellType typeAt(int r) const { return m_types.size() ? CellType(m_types[size_t(r)]) : m_only; }
    qint64 intAt(int r) const { return slotAt(r); }
    double realAt(int r) const { return std::bit_cast<double>(quint64(slotAt(r))); }
    // A text or blob: its bytes (NUL-terminated in the arena).
    std::string_view bytesAt(int r) const
    {
        const auto *p = reinterpret_cast<const unsigned char *>(m_arena.data() + slotAt(r));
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
    // The cells' values in one array each way: 32-bit slots (wide() false)
    // or 64-bit ones; for the sort's fast paths over a column of one type.
    bool wide() const { return m_wide; }
    const qint32 *narrowSlots() const { return m_narrow.data(); }
    const qint64 *wideSlots() const { return m_wideSlots.data(); }
    // Asks the processor for row r's cells ahead of their use.
    void prefetch(int r) const
    {
        if (m_types.size())
            __builtin_prefetch(m_types.data() + r);
        if (m_wide)
            __builtin_prefetch(m_wideSlots.data() + r);
        else
            __builtin_prefetch(m_narrow.data() + r);
    }
    void prefetchBytes(int r) const
    {
        if (typeAt(r) == CellText)
            __builtin_prefetch(m_arena.data() + slotAt(r));
    }

    void appendBytes(CellType t, const void *bytes, size_t n)
    {
        // A short text seen before in this column (a resident's name on each
        // of her payments, a fee item, a day) is kept once: a small table of
        // texts by hash finds it, and the cell points at the first copy. Each
        // entry carries part of its hash, so a text met for the first time is
        // told apart without reading the arena. A column whose texts rarely
        // repeat nearby (times, serial numbers) stops looking after its first
        // rows: there the looking costs more than it saves.
        quint64 *seen = nullptr;
        quint64 tag = 0;
        if (n <= kShareMax && m_sharing) {
            if (m_shared.size() == 0)
                std::memset(m_shared.extend(kShareSlots), 0xff, kShareSlots * sizeof(quint64));
            const quint64 h = hashBytes(bytes, n);
            seen = m_shared.data() + (h & (kShareSlots - 1));
            tag = h & kTagMask;
            if ((*seen & kTagMask) == tag && *seen != ~quint64(0) && sameBytes(*seen & ~kTagMask, bytes, n)) {
                ++m_shareHits;
                append(t, qint64(*seen & ~kTagMask));
                return;
            }
            if (++m_shareMisses == kShareTrial && m_shareHits < kShareTrial / 8)
                m_sharing = false;
        }
        const size_t at = m_arena.size();
        char buf[10];
        int k = 0;
        size_t len = n;
        while (len >= 0x80) {
            buf[k++] = char((len & 0x7f) | 0x80);
            len >>= 7;
        }
        buf[k++] = char(len);
        char *to = m_arena.extend(size_t(k) + n + 1);
        std::memcpy(to, buf, size_t(k));
        if (n)
            std::memcpy(to + k, bytes, n);
        to[k + n] = '\0';
        if (seen && at <= ~kTagMask)
            *seen = at | tag;
        append(t, qint64(at));
    }
    void appendSlot(CellType t, quint64 v) { append(t, qint64(v)); }
    void shrink()
    {
        m_types.shrink();
        m_narrow.shrink();
        m_wideSlots.shrink();
        m_arena.shrink();
    }
    // Ready for another statement's cells, in the memory of this one's.
    void reset(int from, Collation coll)
    {
        source = from;
        collation = coll;
        typesSeen = 0;
        m_rows = 0;
        m_only = CellNull;
        m_wide = false;
        m_types.reset();
        m_narrow.reset();
        m_wideSlots.reset();
        m_arena.reset();
        m_shared.reset();
        m_sharing = true;
        m_shareHits = m_shareMisses = 0;
    }

private:
    // Texts up to this many bytes are looked for among those kept already.
    static constexpr size_t kShareMax = 64;
    static constexpr size_t kShareSlots = 1024; // a power of two
    // The top bits of an entry hold bits of its text's hash; the rest, its
    // place in the arena (a text placed beyond them is not entered).
    static constexpr quint64 kTagMask = ~((quint64(1) << 44) - 1);
    // Looking stops when fewer than one in eight of the first texts this
    // many misses found were met before.
    static constexpr quint32 kShareTrial = 4096;
    static quint64 hashBytes(const void *bytes, size_t n)
    {
        const auto *p = static_cast<const unsigned char *>(bytes);
        quint64 h = 0x9e3779b97f4a7c15ull ^ n;
        while (n >= 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            h = (h ^ w) * 0xff51afd7ed558ccdull;
            h ^= h >> 32;
            p += 8;
            n -= 8;
        }
        quint64 w = 0;
        if (n) // an empty text may come as no pointer at all
            std::memcpy(&w, p, n);
        h = (h ^ w) * 0xc4ceb9fe1a85ec53ull;
        return h ^ (h >> 29);
    }
    // Whether the text kept at `at` holds exactly these bytes.
    bool sameBytes(quint64 at, const void *bytes, size_t n) const
    {
        static_assert(kShareMax < 0x80, "a shared text's length takes one byte");
        const auto *p = reinterpret_cast<const unsigned char *>(m_arena.data() + at);
        return *p == n && (n == 0 || std::memcmp(p + 1, bytes, n) == 0);
    }
    qint64 slotAt(int r) const { return m_wide ? m_wideSlots[size_t(r)] : qint64(m_narrow[size_t(r)]); }
    void append(CellType t, qint64 v)
    {
        if (m_rows == 0) {
            m_only = t;
        } else if (t != m_only && m_types.size() == 0) {
            // The second type: from here on each cell keeps its own.
            std::memset(m_types.extend(m_rows), m_only, m_rows);
        }
        if (m_types.size())
            m_types.push(t);
        // A double's bits never fit 32; a whole number or an offset may.
        const bool fits = t != CellReal && v >= std::numeric_limits<qint32>::min() &&
                          v <= std::numeric_limits<qint32>::max();
        if (!m_wide && !fits)
            widen();
        if (m_wide)
            m_wideSlots.push(v);
        else
            m_narrow.push(qint32(v));
        typesSeen |= quint8(1u << t);
        ++m_rows;
    }
    // Every slot so far to 64 bits, once: sign-extended, which keeps both a
    // whole number and an offset below 2 GB as they were.
    void widen()
    {
        qint64 *to = m_wideSlots.extend(m_narrow.size());
        const qint32 *from = m_narrow.data();
        for (size_t i = 0; i < m_narrow.size(); ++i)
            to[i] = from[i];
        m_narrow.clear();
        m_wide = true;
    }

    size_t m_rows = 0;
    CellType m_only = CellNull;
    bool m_wide = false;
    PodArray<quint8> m_types;
    PodArray<qint32> m_narrow;
    PodArray<qint64> m_wideSlots;
    PodArray<char> m_arena;
    PodArray<quint64> m_shared; // where each hash's last text was kept, with its tag; all ones: none
    bool m_sharing = true;
    quint32 m_shareHits = 0, m_shareMisses = 0;
};

// Compares two stored cells as SQLite's "order by" does: NULLs, then numbers,
// then texts (by the column's collation), then blobs.
int compareCells(const StoredColumn &c, int a, int b);
// Two texts by a collation, as SQLite orders them.
int compareTexts(Collation coll, std::string_view a, std::string_view b);

// True when the database keeps its texts as UTF-8 (SQLite's default), so
// stored text bytes can be taken as they are.
bool storesUtf8(sqlite3 *db);
// The collation a result column sorts by: the declared one of the table
// column it comes from, binary for anything computed.
Collation collationOf(sqlite3 *db, sqlite3_stmt *st, int i);
// The result column a grid field names, as Qt's records find it: the name
// without case, or "table.name"; -1 when none does.
int resultColumnOf(sqlite3_stmt *st, const QString &field);

} // namespace listgrid
