#include "platform/stack_space.h"

#include <pthread.h>

#include <cstdint>

namespace {

// The lowest address of this thread's stack, read once per thread (for the
// main thread the C library parses the process maps, which is slow).
uintptr_t StackLow()
{
    thread_local uintptr_t low = 0;
    thread_local bool known = false;
    if (known) return low;
    known = true;
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) != 0) return low;
    void* base = nullptr;
    size_t size = 0;
    size_t guard = 0;
    if (pthread_attr_getstack(&attr, &base, &size) == 0) {
        pthread_attr_getguardsize(&attr, &guard);
        low = reinterpret_cast<uintptr_t>(base) + guard;
    }
    pthread_attr_destroy(&attr);
    return low;
}

}  // namespace

size_t Thread_StackBytesLeft()
{
    const uintptr_t low = StackLow();
    // The frame address, not a local's: under AddressSanitizer locals may
    // live on a heap-allocated fake stack.
    const auto here = reinterpret_cast<uintptr_t>(__builtin_frame_address(0));
    return low != 0 && here > low ? static_cast<size_t>(here - low) : 0;
}
