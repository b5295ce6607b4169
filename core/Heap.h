#pragma once
#include <cstddef>

// The C library's heap, kept rather than given back.
//
// On a virtual machine the first write to each fresh page traps to the host
// (10 to 25 µs each here). By default the C library gives freed memory at the
// top of its heap back to the system at once, and serves every block over
// 128 KB from a mapping of its own that goes back when freed: a window
// closed and opened again, a page of a print job, an export's buffer, each
// then writes into fresh pages anew. Kept, the pages written once serve the
// next window.
namespace heap {
// Blocks up to this size come from the heap, not from a mapping of their own.
constexpr size_t kMapFrom = size_t(32) << 20;
// Freed memory at the top of the heap is given back only past this much.
constexpr size_t kGiveBackFrom = size_t(64) << 20;
// Sets the policy above; done once, before the program allocates.
bool keepFreed();
// Grows the heap by `bytes` whose pages are written now, kept for the first
// windows of the day (called while the login waits for input).
void reserve(size_t bytes);
} // namespace heap
