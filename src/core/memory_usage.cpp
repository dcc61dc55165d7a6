// The free member-value blocks of collected objects are not subtracted:
// their pool does not exist yet.
//
// The heap walk is glibc's arena summary; under the address sanitizer the C
// heap is the sanitizer's, which keeps its own figure.
#include "core/memory_usage.h"

#include <malloc.h>

#include <cstddef>

#include "core/memory_manager.h"
#include "platform/heap_pages.h"
#include "platform/sanitizer.h"

#if defined(KV_ASAN)
// The sanitizer runtime's figure (GCC ships no header declaring it).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
#endif

static int64_t HeapBytesInUse()
{
#if defined(KV_ASAN)
    return static_cast<int64_t>(__sanitizer_get_current_allocated_bytes());
#else
    // The heap's blocks in use, its own mappings, and the blocks the
    // memory manager maps itself.
    struct mallinfo2 info = mallinfo2();
    return static_cast<int64_t>(info.uordblks + info.hblkhd) + HeapPages_MappedBytes();
#endif
}

void GetMemoryUsage(int64_t* total, int64_t* pooledFree)
{
    int64_t pooled = static_cast<int64_t>(MemoryManager::GetBucketBytesFree());
    int64_t used = HeapBytesInUse() - pooled;
    if (total) *total = used > 0 ? used : 0;
    if (pooledFree) *pooledFree = pooled;
}
