// RingBuffer: a fixed-size byte ring between one producing and one consuming
// thread (audio capture hands its samples to the main thread through it).
//
// Invariants: read and write indices are in 0..size-1; equal indices mean
// empty; one byte always stays free, so the ring holds at most size - 1
// bytes. Each side moves only its own index, and both reads of the indices
// and moves happen under the ring's mutex, so the space one side computed can
// only have grown by the time it copies.
#pragma once

#include <cstdint>

#include "platform/mutex.h"

class RingBuffer {
public:
    explicit RingBuffer(uint32_t size);
    ~RingBuffer();
    RingBuffer(const RingBuffer&) = delete;
    RingBuffer& operator=(const RingBuffer&) = delete;

    uint32_t GetUsedSpace();
    uint32_t GetFreeSpace();
    // Copy min(n, used or free space) bytes, wrapping at the end of the
    // buffer, and give the count.
    uint32_t Read(void* destination, uint32_t n);
    uint32_t Write(const void* source, uint32_t n);

    uint32_t GetSize() const { return size_; }
    uint32_t GetReadIndex();
    uint32_t GetWriteIndex();

private:
    Mutex mutex_{"QvRingBufferMutex"};
    uint8_t* buffer_ = nullptr;
    uint32_t size_ = 0;
    uint32_t read_ = 0;
    uint32_t write_ = 0;
};
