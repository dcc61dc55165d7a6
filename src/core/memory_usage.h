// The process memory figure of the debugger's memory view and of the
// allocator's reports.
#pragma once

#include <cstdint>

// total := bytes in use in the C heap, less the free blocks held by the
// allocator's pools; pooledFree := those free pool bytes.
void GetMemoryUsage(int64_t* total, int64_t* pooledFree);
