/*
 * Checks a growable byte stream: its little-endian fields, hex text, zlib blocks, file loading and
 * views on foreign memory. One position serves both reading and writing, so the tests set it back
 * to 0 before reading what they wrote. GetSize gives the buffer's size, which may include zero
 * padding from growth; after writing from the start, the position tells where the data ends.
 * Strings that the stream returns belong to the caller and go back through MemoryManager::Free.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include <zlib.h>

#include "core/memory_manager.h"
#include "core/stream.h"

namespace {

// Copies from the start of the buffer whatever the position is. The count must not exceed the
// stream's size.
std::vector<uint8_t> Bytes(const CStream& s, uint64_t count)
{
    return std::vector<uint8_t>(s.GetBuffer(), s.GetBuffer() + count);
}

// The hex text covers the bytes before the position, so a stream at position 0 gives a null
// pointer, shown here as "<null>".
std::string Hex(const CStream& s)
{
    char* text = s.ToHexString();
    std::string out = text ? text : "<null>";
    MemoryManager::Free(text);
    return out;
}

// Inflates with zlib directly, independent of the stream's own inflater.
bool InflatesTo(const uint8_t* data, size_t size, std::vector<uint8_t>* out)
{
    // Zeroed fields make zlib use its default allocator and start without input.
    z_stream z{};
    if (inflateInit(&z) != Z_OK) return false;
    z.next_in = const_cast<uint8_t*>(data);
    z.avail_in = static_cast<uInt>(size);
    uint8_t chunk[4096];
    int rc;
    // Each round adds the part of the chunk that was filled. Input that is cut short ends the loop
    // with a code other than Z_OK, so only Z_STREAM_END counts as success.
    do {
        z.next_out = chunk;
        z.avail_out = sizeof chunk;
        rc = inflate(&z, Z_NO_FLUSH);
        out->insert(out->end(), chunk, chunk + (sizeof chunk - z.avail_out));
    } while (rc == Z_OK);
    inflateEnd(&z);
    return rc == Z_STREAM_END;
}

// The layout is 4 bytes of integer, 4 of string length, 2 of text without a terminator and 8 of
// real, 18 in all. The real 0.5 is 0x3FE0000000000000, stored low byte first.
TEST(StreamTest, SerialisesIntegerStringRealLittleEndianAndAsHex)
{
    CStream s;
    s.WriteInteger(7);
    s.WriteString("ab");
    s.WriteReal(0.5);
    ASSERT_EQ(s.GetPosition(), 18u);
    std::vector<uint8_t> expected = {0x07, 0, 0, 0, 0x02, 0, 0, 0, 'a', 'b', 0, 0, 0, 0, 0, 0, 0xE0, 0x3F};
    EXPECT_EQ(Bytes(s, 18), expected);
    EXPECT_EQ(Hex(s), "07000000020000006162000000000000E03F");

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), 7);
    char* text = s.ReadStringCopy();
    EXPECT_STREQ(text, "ab");
    MemoryManager::Free(text);
    EXPECT_EQ(s.ReadReal(), 0.5);
}

// The third write needs 12 bytes, so 8 doubles to 16; the fourth ends exactly at 16 and needs no
// growth.
TEST(StreamTest, GrowthDoublesFromZeroAs4_8_16_16)
{
    CStream s;
    std::vector<uint64_t> sizes;
    for (int i = 0; i < 4; ++i) {
        s.WriteInteger(i);
        sizes.push_back(s.GetSize());
    }
    EXPECT_EQ(sizes, (std::vector<uint64_t>{4, 8, 16, 16}));
    // Growth padding is zero-filled.
    EXPECT_EQ(Bytes(s, 16), (std::vector<uint8_t>{0, 0, 0, 0, 1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
}

TEST(StreamTest, FixedReadsAtTheEndGiveZeroAndStay)
{
    CStream s(16);
    s.WriteInteger(-5);
    s.WriteInt64(int64_t{1} << 40);
    s.WriteBoolean(true);
    ASSERT_EQ(s.GetSize(), s.GetPosition());  // 4 + 8 + 4 = 16, exactly full
    // The buffer is exactly full, so there is no padding that these reads could return as data.
    EXPECT_EQ(s.ReadInteger(), 0);
    EXPECT_EQ(s.ReadInt64(), 0);
    EXPECT_EQ(s.ReadReal(), 0.0);
    EXPECT_FALSE(s.ReadBoolean());
    EXPECT_EQ(s.GetPosition(), 16u);

    s.SetPosition(0);
    EXPECT_EQ(s.ReadInteger(), -5);
    EXPECT_EQ(s.ReadInt64(), int64_t{1} << 40);
    EXPECT_TRUE(s.ReadBoolean());
}

// Only two of the four bytes exist. They become the low ones, giving 0x00001234, and the position
// stops at 2 instead of 4.
TEST(StreamTest, FieldCutShortByTheEndReadsWhatRemainsZeroPadded)
{
    uint8_t bytes[] = {0x34, 0x12};
    CStream s;
    // The array is on the stack, so the stream is marked as not owning it before it is attached.
    s.SetNotOwned(true);
    s.Attach(bytes, sizeof bytes);
    EXPECT_EQ(s.ReadInteger(), 0x1234);
    EXPECT_EQ(s.GetPosition(), 2u);
}

TEST(StreamTest, NullAndEmptyStringsReadBackAsNull)
{
    CStream s;
    s.WriteString(nullptr);
    s.WriteString("");
    s.WriteString("h\xC3\xA9llo");
    s.SetPosition(0);
    // A pointer that is not null to begin with proves that ReadString stores null itself.
    char* a = reinterpret_cast<char*>(1);
    s.ReadString(&a);
    EXPECT_EQ(a, nullptr);
    EXPECT_EQ(s.ReadStringCopy(), nullptr);
    char* c = s.ReadStringCopy();
    EXPECT_STREQ(c, "h\xC3\xA9llo");
    MemoryManager::Free(c);
}

// Guards a stored length far larger than the data: no huge allocation, no
// read past the buffer.
TEST(StreamTest, ReadStringLengthIsCheckedAgainstWhatRemains)
{
    // The stored length is 0x7FFFFFFF but two bytes follow, so the result is those two with a
    // terminator added.
    uint8_t bytes[] = {0xFF, 0xFF, 0xFF, 0x7F, 'x', 'y'};
    CStream s;
    s.SetNotOwned(true);
    s.Attach(bytes, sizeof bytes);
    char* text = s.ReadStringCopy();
    EXPECT_STREQ(text, "xy");
    EXPECT_EQ(s.GetPosition(), 6u);
    MemoryManager::Free(text);

    // Fewer than four bytes left: they form the low bytes of the length.
    uint8_t shortLength[] = {0x03, 0x00};
    CStream t;
    t.SetNotOwned(true);
    t.Attach(shortLength, sizeof shortLength);
    // The length reads as 3 with nothing left to take. That gives an allocated empty string,
    // whereas a string written as empty reads back as null.
    char* empty = t.ReadStringCopy();
    ASSERT_NE(empty, nullptr);
    EXPECT_STREQ(empty, "");
    EXPECT_EQ(t.GetPosition(), 2u);
    MemoryManager::Free(empty);
}

// Parsing takes pairs of digits in either case and stops at the first pair that is not hex.
// "0aFfzz" thus gives two bytes.
TEST(StreamTest, HexTextForms)
{
    CStream s;
    s.FromHexString("0aFfzz");
    EXPECT_EQ(s.GetSize(), 2u);
    EXPECT_EQ(s.GetPosition(), 0u);
    EXPECT_EQ(Bytes(s, 2), (std::vector<uint8_t>{0x0A, 0xFF}));

    s.FromHexString("");  // changes nothing
    EXPECT_EQ(s.GetSize(), 2u);

    s.FromHexString("123");  // a trailing odd digit is ignored
    EXPECT_EQ(s.GetSize(), 1u);
    EXPECT_EQ(s.GetBuffer()[0], 0x12);

    s.FromHexString("g0");  // no whole pair: empty
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(Hex(s), "<null>");  // position 0
}

TEST(StreamTest, WriteStreamOfEmptyStreamWritesLengthAndEmptyZlibStream)
{
    CStream empty;
    CStream out;
    out.WriteStream(&empty);
    out.SetPosition(0);
    uint32_t length = static_cast<uint32_t>(out.ReadInteger());
    // Even without data a zlib stream has a header and a checksum, so the length cannot be zero.
    ASSERT_GT(length, 0u);
    std::vector<uint8_t> inflated;
    EXPECT_TRUE(InflatesTo(out.GetBuffer() + 4, length, &inflated));
    EXPECT_TRUE(inflated.empty());

    out.SetPosition(0);
    auto back = out.ReadCompressedStream();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetSize(), 0u);
}

TEST(StreamTest, CompressedNestedStreamRoundTripsAcrossChunks)
{
    CStream inner;
    // The unsigned multiplication wraps and scatters the values, so the data compresses poorly and
    // the packed form stays large as well.
    for (int i = 0; i < 20000; ++i) inner.WriteInteger(i * 2654435761u);  // 80,000 bytes
    // WriteStream must pack the whole inner stream from its start and leave this position as it
    // was.
    inner.SetPosition(123);

    CStream out;
    out.WriteInteger(99);
    out.WriteStream(&inner);
    // A value after the block shows that reading ends exactly behind the compressed bytes.
    out.WriteInteger(-1);
    EXPECT_EQ(inner.GetPosition(), 123u);

    out.SetPosition(0);
    EXPECT_EQ(out.ReadInteger(), 99);
    auto back = out.ReadCompressedStream();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetPosition(), 0u);
    ASSERT_EQ(back->GetSize(), inner.GetSize());
    EXPECT_EQ(std::memcmp(back->GetBuffer(), inner.GetBuffer(), inner.GetSize()), 0);
    EXPECT_EQ(out.ReadInteger(), -1);
}

TEST(StreamTest, ReadCompressedStreamWithLengthZeroInflatesTheWholeStream)
{
    CStream data;
    data.WriteString("whole");
    data.SetPosition(0);
    CStream packed;
    ASSERT_EQ(ZCompressStream(&data, &packed, -1), 0);
    // At the end the length reads as 0: the whole buffer is one block.
    CStream exact;
    // Copying only up to the position drops the growth padding, so this stream ends with its data
    // and its position is at the end.
    exact.WriteBytes(packed.GetBuffer(), static_cast<int64_t>(packed.GetPosition()));
    ASSERT_EQ(exact.GetPosition(), exact.GetSize());
    auto back = exact.ReadCompressedStream();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(exact.GetPosition(), exact.GetSize());
    char* text = back->ReadStringCopy();
    EXPECT_STREQ(text, "whole");
    MemoryManager::Free(text);
}

TEST(StreamTest, CorruptOrTruncatedCompressedDataGivesNull)
{
    CStream inner;
    for (int i = 0; i < 1000; ++i) inner.WriteInteger(i);
    CStream out;
    out.WriteStream(&inner);

    // Truncated: the stored length runs past the end of the data.
    uint32_t length;
    std::memcpy(&length, out.GetBuffer(), 4);
    CStream cut;
    // The length field is kept whole while half of the compressed bytes are missing. The read
    // fails and still moves the position to the end.
    cut.WriteBytes(out.GetBuffer(), 4 + length / 2);
    cut.SetPosition(0);
    EXPECT_EQ(cut.ReadCompressedStream(), nullptr);
    EXPECT_EQ(cut.GetPosition(), cut.GetSize());

    // Corrupt header bytes.
    CStream bad;
    bad.WriteInteger(4);
    // Stored low byte first, this begins with 0x78 0x56. A zlib header must be a multiple of 31,
    // and 0x7856 = 30806 leaves 23.
    bad.WriteInteger(0x12345678);
    bad.SetPosition(0);
    EXPECT_EQ(bad.ReadCompressedStream(), nullptr);
}

TEST(StreamTest, ZCompressOfEmptySourceGivesCompleteStream)
{
    CStream source, packed;
    ASSERT_EQ(ZCompressStream(&source, &packed, -1), 0);
    std::vector<uint8_t> inflated;
    // The position, not the size, bounds the compressed data, since the buffer may be padded.
    EXPECT_TRUE(InflatesTo(packed.GetBuffer(), packed.GetPosition(), &inflated));
    EXPECT_TRUE(inflated.empty());

    packed.SetPosition(0);
    CStream back;
    EXPECT_EQ(ZDecompressStream(&packed, &back), 0);
    EXPECT_EQ(back.GetPosition(), 0u);
}

TEST(StreamTest, ZDecompressLeavesSourceAfterTheCompressedData)
{
    CStream data;
    data.WriteString("abc");
    data.SetPosition(0);
    CStream packed;
    ASSERT_EQ(ZCompressStream(&data, &packed, -1), 0);
    // The inflater may be given input from beyond the end of the compressed data. The position
    // must come back to this point, or the 42 that follows would be lost.
    uint64_t end = packed.GetPosition();
    packed.WriteInteger(42);
    packed.SetPosition(0);
    CStream back;
    ASSERT_EQ(ZDecompressStream(&packed, &back), 0);
    EXPECT_EQ(packed.GetPosition(), end);
    EXPECT_EQ(packed.ReadInteger(), 42);
}

TEST(StreamTest, ReadStreamCopiesALengthPrefixedBlock)
{
    CStream s;
    s.WriteInteger(3);
    s.WriteBytes("xyz", 3);
    s.WriteInteger(100);  // claims more than is there
    s.WriteBytes("pq", 2);
    uint64_t written = s.GetPosition();
    CStream view;
    view.SetNotOwned(true);
    // The view covers just the 4 + 3 + 4 + 2 = 13 bytes written, so padding in s cannot help to
    // fill the claimed 100.
    view.Attach(s.GetBuffer(), written);

    auto first = view.ReadStream();
    EXPECT_EQ(first->GetSize(), 3u);
    EXPECT_EQ(first->GetPosition(), 0u);
    EXPECT_EQ(std::memcmp(first->GetBuffer(), "xyz", 3), 0);
    auto second = view.ReadStream();
    EXPECT_EQ(second->GetSize(), 2u);
    EXPECT_EQ(view.GetPosition(), written);
}

TEST(StreamTest, ReadFromStreamTakesNoMoreThanTheSourceHolds)
{
    uint8_t bytes[] = {1, 2, 3, 4, 5, 6};
    CStream source;
    source.SetNotOwned(true);
    source.Attach(bytes, sizeof bytes);
    source.SetPosition(4);

    CStream copy;
    // From position 4 of 6 only two bytes are left, whatever count is asked for.
    EXPECT_EQ(copy.ReadFromStream(&source, 100, false), 2);
    EXPECT_EQ(source.GetPosition(), 6u);
    EXPECT_EQ(Bytes(copy, 2), (std::vector<uint8_t>{5, 6}));

    source.SetPosition(3);
    CStream view;
    // With true as the last argument nothing is copied: the view points into the source's memory
    // at offset 3 and does not own it, so that memory must outlive the view.
    EXPECT_EQ(view.ReadFromStream(&source, 100, true), 3);
    EXPECT_TRUE(view.IsNotOwned());
    EXPECT_EQ(view.GetSize(), 3u);
    EXPECT_EQ(view.GetPosition(), 3u);
    EXPECT_EQ(view.GetBuffer(), bytes + 3);
    EXPECT_EQ(source.GetPosition(), 6u);

    CStream whole;
    source.SetPosition(2);
    // A count of 0 means the whole source from its start, regardless of its position of 2.
    EXPECT_EQ(whole.ReadFromStream(&source, 0, false), 6);
    EXPECT_EQ(source.GetPosition(), 6u);
    EXPECT_EQ(Bytes(whole, 6), (std::vector<uint8_t>{1, 2, 3, 4, 5, 6}));
}

TEST(StreamTest, ReadBytesAndWriteBytesLimits)
{
    CStream s;
    EXPECT_EQ(s.WriteBytes(nullptr, 4), 0);
    EXPECT_EQ(s.WriteBytes("abcd", 0), 0);
    // The count 2^31 is just past the signed 32-bit range. It must be refused before the text is
    // touched, as the literal has only five bytes.
    EXPECT_EQ(s.WriteBytes("abcd", int64_t{1} << 31), 0);
    EXPECT_EQ(s.Write("abcd", 4), 4);
    s.SetPosition(1);
    char out[8] = {};
    EXPECT_EQ(s.ReadBytes(out, 8), 3);
    EXPECT_STREQ(out, "bcd");
    EXPECT_EQ(s.ReadBlock(nullptr, 8), 0);
}

// Origin 0 counts from the start, 1 from the current position and 2 from the end, so -2 from the
// end of 10 gives 8. An unknown origin leaves the position alone, and 5 - 20 is held at 0.
TEST(StreamTest, SeekOrigins)
{
    CStream s(10);
    struct Case { int32_t offset; int16_t origin; uint64_t from; uint64_t expected; };
    const Case cases[] = {
        {4, 0, 7, 4}, {3, 1, 5, 8}, {-2, 2, 0, 8}, {5, 9, 6, 6}, {-20, 1, 5, 0},
    };
    for (const Case& c : cases) {
        s.SetPosition(c.from);
        EXPECT_EQ(s.Seek(c.offset, c.origin), c.expected) << c.offset << "/" << c.origin;
        EXPECT_EQ(s.GetPosition(), c.expected);
    }
}

TEST(StreamTest, LoadFromFileSkipsLeadingBytesAndMissingFileLeavesEmpty)
{
    // The process id keeps test runs at the same time from sharing one file.
    std::string path = ::testing::TempDir() + "stream_load_" + std::to_string(getpid());
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("HEADpayload", f);
    std::fclose(f);

    CStream s;
    // Loading must replace this earlier content and set the position back to 0.
    s.WriteInteger(1);
    s.LoadFromFile(path.c_str(), 4);
    EXPECT_EQ(s.GetSize(), 7u);
    EXPECT_EQ(s.GetPosition(), 0u);
    EXPECT_EQ(std::memcmp(s.GetBuffer(), "payload", 7), 0);

    // Skipping 50 bytes of an 11-byte file leaves nothing, which gives an empty stream.
    s.LoadFromFile(path.c_str(), 50);
    EXPECT_EQ(s.GetSize(), 0u);
    std::remove(path.c_str());
    s.LoadFromFile(path.c_str(), 0);
    EXPECT_EQ(s.GetSize(), 0u);
    EXPECT_EQ(s.GetBuffer(), nullptr);
}

TEST(StreamTest, DecodeBytesRefusesAndChangesNothing)
{
    CStream s;
    s.WriteInteger(0x01020304);
    EXPECT_FALSE(s.DecodeBytes(1234, 0, 0));
    EXPECT_EQ(Bytes(s, 4), (std::vector<uint8_t>{4, 3, 2, 1}));
}

TEST(StreamTest, NotOwnedBufferIsNeitherFreedNorGrown)
{
    uint8_t bytes[4] = {9, 9, 9, 9};
    {
        // The inner scope runs the destructor while the array still exists, so the last check can
        // show that it was left alone.
        CStream s;
        s.SetNotOwned(true);
        s.Attach(bytes, sizeof bytes);
        s.SetPosition(2);
        // Four bytes at position 2 need a size of 6. The write is refused as a whole: not even the
        // two bytes that would fit are stored, so bytes[2] stays 9.
        s.WriteInteger(1);  // would need growth: refused
        EXPECT_EQ(s.GetSize(), 4u);
        s.FreeBuffer();
        EXPECT_EQ(s.GetBuffer(), bytes);
    }
    EXPECT_EQ(bytes[2], 9);
}

}  // namespace
