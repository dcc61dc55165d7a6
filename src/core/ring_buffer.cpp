/*
 * Moves bytes through a circular buffer whose fill level follows from the two indices alone. Read
 * and Write each ask for the available space first, then lock again to copy in up to two pieces
 * and advance their own index.
 */
#include "core/ring_buffer.h"

#include <algorithm>
#include <cstring>

#include "core/memory_manager.h"

RingBuffer::RingBuffer(uint32_t size)
{
    buffer_ = size ? static_cast<uint8_t*>(KV_ALLOC(size, true)) : nullptr;
    size_ = buffer_ ? size : 0;
}

RingBuffer::~RingBuffer()
{
    KV_FREE(buffer_);
}

uint32_t RingBuffer::GetUsedSpace()
{
    MutexLock<Mutex> lock(mutex_);
    if (size_ == 0) return 0;
    return static_cast<uint32_t>((uint64_t{write_} + size_ - read_) % size_);
}

uint32_t RingBuffer::GetFreeSpace()
{
    MutexLock<Mutex> lock(mutex_);
    if (size_ == 0) return 0;
    // With size 8, read 2 and write 5, 3 bytes are used and 4 free. The 64-bit sum cannot wrap.
    return static_cast<uint32_t>((uint64_t{read_} + size_ - write_ - 1) % size_);
}

uint32_t RingBuffer::GetReadIndex()
{
    MutexLock<Mutex> lock(mutex_);
    return read_;
}

uint32_t RingBuffer::GetWriteIndex()
{
    MutexLock<Mutex> lock(mutex_);
    return write_;
}

uint32_t RingBuffer::Read(void* destination, uint32_t n)
{
    // GetUsedSpace locks for itself, so it runs before the lock below. An empty or zero-size ring
    // returns here, before any modulo by size_.
    uint32_t count = std::min(n, GetUsedSpace());
    if (count == 0 || !destination) return 0;
    MutexLock<Mutex> lock(mutex_);
    uint8_t* out = static_cast<uint8_t*>(destination);
    uint32_t first = std::min(count, size_ - read_);
    std::memcpy(out, buffer_ + read_, first);
    std::memcpy(out + first, buffer_, count - first);
    read_ = static_cast<uint32_t>((uint64_t{read_} + count) % size_);
    return count;
}

uint32_t RingBuffer::Write(const void* source, uint32_t n)
{
    uint32_t count = std::min(n, GetFreeSpace());
    if (count == 0 || !source) return 0;
    MutexLock<Mutex> lock(mutex_);
    const uint8_t* in = static_cast<const uint8_t*>(source);
    // With size 8, write 6 and count 5, 2 bytes go to the end, 3 to the start, and write_ becomes
    // 3.
    uint32_t first = std::min(count, size_ - write_);
    std::memcpy(buffer_ + write_, in, first);
    std::memcpy(buffer_, in + first, count - first);
    write_ = static_cast<uint32_t>((uint64_t{write_} + count) % size_);
    return count;
}
