/*
 * Exercises a byte ring buffer, first on one thread for its limits and wrap-around, then with a
 * producer and a consumer thread sharing one ring. A ring of size n takes n - 1 bytes, and a write
 * that does not fit is cut short, so callers must go by the returned count.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <thread>
#include <vector>

#include "core/ring_buffer.h"

namespace {

TEST(RingBufferTest, RingOfEightHoldsSevenBytes)
{
    RingBuffer ring(8);
    const uint8_t bytes[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    EXPECT_EQ(ring.Write(bytes, 8), 7u);
    EXPECT_EQ(ring.GetFreeSpace(), 0u);
    EXPECT_EQ(ring.GetUsedSpace(), 7u);
    EXPECT_EQ(ring.Write(bytes, 1), 0u);
}

TEST(RingBufferTest, WriteAndReadWrapAroundTheEnd)
{
    RingBuffer ring(8);
    uint8_t scratch[8] = {};
    const uint8_t first[5] = {1, 2, 3, 4, 5};
    ASSERT_EQ(ring.Write(first, 5), 5u);
    ASSERT_EQ(ring.Read(scratch, 5), 5u);
    const uint8_t second[6] = {10, 11, 12, 13, 14, 15};
    ASSERT_EQ(ring.Write(second, 6), 6u);  // indices 5, 6, 7, 0, 1, 2
    // The write index has wrapped: (5 + 6) mod 8 = 3.
    EXPECT_EQ(ring.GetWriteIndex(), 3u);
    uint8_t out[6] = {};
    ASSERT_EQ(ring.Read(out, 6), 6u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 6), std::vector<uint8_t>(second, second + 6));
    EXPECT_EQ(ring.GetReadIndex(), 3u);
    EXPECT_EQ(ring.GetWriteIndex(), 3u);
}

TEST(RingBufferTest, ReadingEmptyRingGivesZeroAndKeepsIndices)
{
    RingBuffer ring(8);
    uint8_t out[4];
    EXPECT_EQ(ring.Read(out, 4), 0u);
    EXPECT_EQ(ring.GetReadIndex(), 0u);
    EXPECT_EQ(ring.GetWriteIndex(), 0u);
    // The array is still uninitialised here, which is harmless because a count of zero takes
    // nothing from it.
    EXPECT_EQ(ring.Write(out, 0), 0u);
    EXPECT_EQ(ring.GetWriteIndex(), 0u);
}

// Guards division by a zero size.
TEST(RingBufferTest, ZeroSizedRingHoldsNothing)
{
    RingBuffer ring(0);
    uint8_t byte = 1;
    EXPECT_EQ(ring.Write(&byte, 1), 0u);
    EXPECT_EQ(ring.Read(&byte, 1), 0u);
    EXPECT_EQ(ring.GetUsedSpace(), 0u);
}

// One producer and one consumer: every byte arrives once, in order.
TEST(RingBufferTest, ProducerAndConsumerThreadsKeepOrder)
{
    // Room for 96 bytes, with chunks of 37 and 53, makes copies wrap at changing offsets and
    // forces short writes.
    RingBuffer ring(97);
    constexpr uint32_t kTotal = 200000;
    std::thread producer([&] {
        uint32_t sent = 0;
        uint8_t chunk[37];
        while (sent < kTotal) {
            uint32_t n = std::min<uint32_t>(sizeof chunk, kTotal - sent);
            // The value follows from the byte's position in the whole sequence, so the tail of a
            // short write is rebuilt from sent on the next round.
            for (uint32_t i = 0; i < n; ++i) chunk[i] = static_cast<uint8_t>((sent + i) * 7);
            uint32_t wrote = ring.Write(chunk, n);
            sent += wrote;
            if (wrote == 0) std::this_thread::yield();
        }
    });
    uint32_t received = 0;
    bool inOrder = true;
    uint8_t chunk[53];
    while (received < kTotal) {
        uint32_t got = ring.Read(chunk, sizeof chunk);
        for (uint32_t i = 0; i < got; ++i) inOrder &= chunk[i] == static_cast<uint8_t>((received + i) * 7);
        received += got;
        if (got == 0) std::this_thread::yield();
    }
    producer.join();
    EXPECT_TRUE(inOrder);
    EXPECT_EQ(ring.GetUsedSpace(), 0u);
}

}  // namespace
