// Cache-line prefetches for loops that write objects other cores touched last.
#pragma once

// Asks for the cache line holding p, to be written soon. On x86-64 this is
// prefetchw, which takes the line exclusive: a read prefetch of a line
// another core holds brings a shared copy, and the store that follows must
// then ask again to take it over. (GCC emits prefetchw for a write prefetch
// only when built for CPUs known to have it; every x86-64 CPU runs the
// instruction, older Intel ones as a no-op.) Only the address is used: p may
// point at memory freed since, or be null.
inline void PrefetchForWrite(const void* p)
{
#if defined(__x86_64__)
    asm volatile("prefetchw (%0)" : : "r"(p));
#else
    __builtin_prefetch(p, 1, 3);
#endif
}
