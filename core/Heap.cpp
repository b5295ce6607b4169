#include "Heap.h"
#include <cstdint>
#include <cstdlib>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace heap {

bool keepFreed()
{
    // Either setting alone also stops the C library from moving the two
    // thresholds by itself, so both are set.
    const bool mapped = ::mallopt(M_MMAP_THRESHOLD, int(kMapFrom)) == 1;
    const bool trimmed = ::mallopt(M_TRIM_THRESHOLD, int(kGiveBackFrom)) == 1;
    return mapped && trimmed;
}

void reserve(size_t bytes)
{
    void *p = std::malloc(bytes);
    if (!p)
        return;
    const size_t page = size_t(::sysconf(_SC_PAGESIZE));
    // The whole pages inside the block, made present in one call; where the
    // system cannot do that, each page is written once.
    const auto begin = (reinterpret_cast<uintptr_t>(p) + page - 1) / page * page;
    const auto end = (reinterpret_cast<uintptr_t>(p) + bytes) / page * page;
    if (end > begin) {
#ifdef MADV_POPULATE_WRITE
        if (::madvise(reinterpret_cast<void *>(begin), end - begin, MADV_POPULATE_WRITE) != 0)
#endif
            for (uintptr_t at = begin; at < end; at += page)
                *reinterpret_cast<volatile char *>(at) = 0;
    }
    // Back to the top of the heap, which keeps it (see keepFreed).
    std::free(p);
}

} // namespace heap
