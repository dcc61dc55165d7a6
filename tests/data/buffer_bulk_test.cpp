// Bulk operations of binary buffers: region copies, fill, digests, base64,
// zlib and file loads, each with its range rules and hostile arguments.
#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "file_test_env.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "vm/string_values.h"

namespace {

// Runs the bulk operations of buffers on small hand-worked inputs and compares the resulting
// bytes, sizes and return values. Holding builds a buffer that is already full, the operation
// under test reads or changes it, and results that come back as values land in an OwnedOut, whose
// text TextOf extracts. The region, fill and digest tests need no setup. The zlib tests first put
// a recorder in the global DebugConsole, and the load tests work in the directories of their
// fixture.
std::vector<uint8_t> Bytes(const IBuffer& b) { return std::vector<uint8_t>(b.data, b.data + b.size); }

// Gives a marker text instead of following a null pointer, so a result of the wrong kind shows up
// as a failed comparison and the test run goes on.
std::string TextOf(const RValue& v)
{
    if (v.Kind() != VALUE_STRING || v.str == nullptr || v.str->text == nullptr) return "<not a string>";
    return v.str->text;
}

// Starts as undefined, so a test can tell an output that was never set from a real result, and
// releases whatever the call stored when the scope ends.
struct OwnedOut {
    RValue v{};
    OwnedOut() { v.kind = VALUE_UNDEFINED; }
    ~OwnedOut() { ReleaseValue(&v); }
};

// The buffer is exactly as large as the bytes, and the caller owns it. An empty string gives a
// buffer of size 0 and skips the copy.
Buffer_Standard* Holding(const std::string& bytes, int32_t kind, int32_t alignment = 1)
{
    auto* b = new Buffer_Standard(static_cast<int32_t>(bytes.size()), kind, alignment);
    if (!bytes.empty()) std::memcpy(b->data, bytes.data(), bytes.size());
    // The bytes went straight into data, past the write methods, so the used size has to be set by
    // hand. Encoding and compression take their range from it: with usedSize 0 they give nothing.
    b->usedSize = b->size;
    return b;
}

TEST(BufferRegionCopy, IntoFixedWrapAndGrowBuffers)
{
    const uint8_t source[] = {1, 2, 3, 4, 5};
    // Five bytes go to offset 8 of a 10-byte buffer, so only 1 and 2 fit before the end. The fixed
    // buffer drops the rest, the wrap buffer continues at offset 0 and the grow buffer extends to
    // 8 + 5 = 13. The result is the offset just after the last byte written, which is 3 for the
    // wrap buffer.
    const struct {
        int32_t kind;
        int32_t result;
        int32_t size;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {BUFFER_FIXED, 10, 10, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {BUFFER_WRAP, 3, 10, {3, 4, 5, 0, 0, 0, 0, 0, 1, 2}},
        {BUFFER_GROW, 13, 13, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 3, 4, 5}},
    };
    for (const auto& c : cases) {
        Buffer_Standard b(10, c.kind, 1);
        // Growing and wrapping are switched on by separate arguments, which are derived here from
        // the kind so that the two agree.
        EXPECT_EQ(CopyMemoryIntoBuffer(&b, source, 5, 0, 5, 8, c.kind == BUFFER_GROW, c.kind == BUFFER_WRAP, false),
                  c.result)
            << c.kind;
        EXPECT_EQ(b.size, c.size) << c.kind;
        EXPECT_EQ(Bytes(b), c.bytes) << c.kind;
        // The used size covers the furthest byte written, not the end offset. The wrap copy ends
        // at 3 but has filled byte 9, so its used size is 10.
        EXPECT_EQ(b.usedSize, c.kind == BUFFER_WRAP ? 10 : c.size) << c.kind;
        EXPECT_EQ(b.position, 0) << "copies never move the position";
    }
}

TEST(BufferRegionCopy, HostileRangesStayInside)
{
    const uint8_t source[] = {1, 2, 3, 4, 5};
    // A count of -1 takes the whole source, hence 5 in the third row. In the last row source
    // offset -1 wraps to 4, so 5 goes to offset 9 and 1 goes to offset 0, which leaves the end
    // offset at 1.
    const struct {
        int32_t sourceOffset, count, destOffset;
        bool destWraps, sourceWraps;
        int32_t result;
    } cases[] = {
        {0, 5, 10, false, false, -1},             // at the end
        {0, 5, INT32_MAX, false, false, -1},      // far past it
        {-100, -1, -5, false, false, 5},          // negative offsets clamp to 0
        {100, 3, 0, false, false, 1},             // source offset clamps to its last byte
        {3, 4, 0, false, true, 4},                // source wraps: 4 5 1 2
        {-1, 2, 9, true, true, 1},                // both wrap
    };
    for (const auto& c : cases) {
        Buffer_Standard b(10, c.destWraps ? BUFFER_WRAP : BUFFER_FIXED, 1);
        EXPECT_EQ(CopyMemoryIntoBuffer(&b, source, 5, c.sourceOffset, c.count, c.destOffset, false, c.destWraps,
                                       c.sourceWraps),
                  c.result)
            << c.sourceOffset << " " << c.count << " " << c.destOffset;
    }
    Buffer_Standard grow(0, BUFFER_GROW, 1);
    // The end would be 2147483645 + 5, three past INT32_MAX. The copy has to notice this before it
    // resizes, or the sum would overflow.
    EXPECT_EQ(CopyMemoryIntoBuffer(&grow, source, 5, 0, 5, INT32_MAX - 2, true, false, false), -1);
    EXPECT_EQ(grow.size, 0) << "a size past 32 bits is refused";
    // A missing target, a missing source and a source of size 0 are refused with -1, even where
    // the target could grow.
    EXPECT_EQ(CopyMemoryIntoBuffer(nullptr, source, 5, 0, 5, 0, false, false, false), -1);
    EXPECT_EQ(CopyMemoryIntoBuffer(&grow, nullptr, 5, 0, 5, 0, true, false, false), -1);
    EXPECT_EQ(CopyMemoryIntoBuffer(&grow, source, 0, 0, 5, 0, true, false, false), -1);
}

TEST(BufferRegionCopy, CopyToBetweenBuffers)
{
    std::unique_ptr<IBuffer> wrap(Holding("abcdef", BUFFER_WRAP));
    Buffer_Standard fixed(4, BUFFER_FIXED, 1);
    wrap->CopyTo(4, 4, &fixed, 0);  // e f a b
    EXPECT_EQ(std::string(reinterpret_cast<char*>(fixed.data), 4), "efab");
    Buffer_Standard grow(2, BUFFER_GROW, 1);
    // Count -1 copies the whole source. Six bytes from offset 1 need a size of 7, so the two-byte
    // buffer grows.
    wrap->CopyTo(0, -1, &grow, 1);
    EXPECT_EQ(grow.size, 7);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.data) + 1, 6), "abcdef");
    // A grow buffer copied onto itself past its end reads the old bytes.
    grow.CopyTo(1, 6, &grow, 5);
    // Source bytes 1 to 6 and target bytes 5 to 10 share offsets 5 and 6. A plain front-to-back
    // copy would read its own output there and give "abcdab".
    EXPECT_EQ(grow.size, 11);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(grow.data) + 5, 6), "abcdef");
    // A null target has no result to compare; the call only has to return.
    wrap->CopyTo(0, 3, nullptr, 0);
}

TEST(BufferFill, AlignmentGridAndPadding)
{
    // Elements sit on the alignment grid of the buffer, not of the range. With alignment 4, offset
    // 1 and count 8 the range is bytes 1 to 8, so the value lands at 4 and 8, the bytes between
    // become 0 and byte 9 is left alone. Count -1 runs to the end of the buffer.
    const struct {
        int32_t alignment, offset, count, type;
        double value;
        std::vector<uint8_t> bytes;  // starting from 0xEE everywhere
    } cases[] = {
        {4, 0, 12, BUFFER_U8, 7, {7, 0, 0, 0, 7, 0, 0, 0, 7, 0, 0, 0}},
        {1, 0, 10, BUFFER_U32, 0x01020304, {4, 3, 2, 1, 4, 3, 2, 1, 0, 0, 0xEE, 0xEE}},  // short tail zeroed
        {4, 0, 10, BUFFER_U32, 0x01020304, {4, 3, 2, 1, 4, 3, 2, 1, 0, 0, 0xEE, 0xEE}},
        {4, 1, 8, BUFFER_U8, 9, {0xEE, 0, 0, 0, 9, 0, 0, 0, 9, 0xEE, 0xEE, 0xEE}},
        {1, 10, -1, BUFFER_U16, -2, {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xFE, 0xFF}},
        {1, 12, 4, BUFFER_U8, 1, std::vector<uint8_t>(12, 0xEE)},  // at the end: nothing
        {1, -1, 4, BUFFER_U8, 1, std::vector<uint8_t>(12, 0xEE)},  // before the start: nothing
        {1, 0, 4, 14, 1, std::vector<uint8_t>(12, 0xEE)},          // unknown type
    };
    for (const auto& c : cases) {
        Buffer_Standard b(12, BUFFER_FIXED, c.alignment);
        // The 0xEE background separates zeros that Fill wrote as padding from bytes it did not
        // touch. On a zeroed buffer the two would look the same.
        std::memset(b.data, 0xEE, 12);
        RValue v = testvals::Real(c.value);
        // The -1 leaves the distance between elements to their size and the alignment, and true
        // asks for the gaps to be zeroed.
        b.Fill(c.offset, c.count, c.type, &v, -1, true);
        EXPECT_EQ(Bytes(b), c.bytes) << c.alignment << " " << c.offset << " " << c.count << " " << c.type;
    }
}

TEST(BufferFill, WrapsAndTextElements)
{
    Buffer_Standard wrap(6, BUFFER_WRAP, 1);
    RValue v = testvals::Real(0x0102);
    wrap.Fill(5, 4, BUFFER_S16, &v, -1, true);  // 02 at 5, 01 at 0, 02 at 1, 01 at 2
    // Four bytes hold two 16-bit elements, stored low byte first. Offsets 3 and 4 lie outside the
    // range and keep their 0.
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{1, 2, 1, 0, 0, 2}));
    Buffer_Standard fixed(7, BUFFER_FIXED, 1);
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "ab");
    fixed.Fill(0, -1, BUFFER_STRING, &text, -1, true);
    // As BUFFER_STRING an element carries its terminating zero and takes 3 bytes, so two fit into
    // 7 and the last byte is padded. As BUFFER_TEXT it takes 2 bytes and three fit.
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{'a', 'b', 0, 'a', 'b', 0, 0}));
    fixed.Fill(0, -1, BUFFER_TEXT, &text, -1, true);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{'a', 'b', 'a', 'b', 'a', 'b', 0}));
    fixed.Fill(0, -1, BUFFER_TEXT, &text, 3, false);  // an element every 3 bytes, gaps kept
    // This depends on the fill before it: bytes 2 and 5 are gaps that still hold its 'a' and 'b'.
    // Elements start at 0 and 3; one at 6 would need two bytes and only one is left.
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{'a', 'b', 'a', 'a', 'b', 'b', 0}));
    CreateStringValue(&text, "");
    fixed.Fill(0, -1, BUFFER_TEXT, &text, -1, true);  // an empty element ends at once
    // An element of no bytes would never move the fill forward, so it has to stop instead of
    // looping. The 'a' of the previous fill is still in place.
    EXPECT_EQ(fixed.data[0], 'a');
    ReleaseValue(&text);
}

// The expected digests are lower-case hex, the form the methods return, because they are compared
// character by character.
struct DigestCase {
    const char* text;
    const char* md5;
    const char* sha1;
};

TEST(BufferDigests, PublishedVectors)
{
    const DigestCase cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e", "da39a3ee5e6b4b0d3255bfef95601890afd80709"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0", "c12252ceda8be8994d5fa0290a47231c1d16aae3"},
        {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq", "8215ef0796a20bcaaae116d3876c664a",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const DigestCase& c : cases) {
        // An empty buffer digests nothing: use a bigger one and count 0.
        std::unique_ptr<IBuffer> b(Holding(std::string(c.text) + "!", BUFFER_FIXED));
        // The count leaves out the added "!", so a digest that ignored its range and took the
        // whole buffer would not match.
        const int32_t n = static_cast<int32_t>(std::strlen(c.text));
        OwnedOut md5, sha1;
        b->MD5(&md5.v, 0, n);
        b->SHA1(&sha1.v, 0, n);
        EXPECT_EQ(TextOf(md5.v), c.md5) << c.text;
        EXPECT_EQ(TextOf(sha1.v), c.sha1) << c.text;
    }
    std::unique_ptr<IBuffer> abc(Holding("abc", BUFFER_FIXED));
    OwnedOut crc;
    abc->CRC32(&crc.v, 0, -1);
    ASSERT_EQ(crc.v.Kind(), VALUE_REAL);
    // The checksum comes back as a real. This value is above INT32_MAX, and a double holds every
    // 32-bit integer exactly, so comparing for equality is fine.
    EXPECT_EQ(crc.v.real, 3403398717.0);
}

TEST(BufferDigests, RangesClampOrWrap)
{
    // "cab" read round a wrap buffer holding "abc" from offset 2, and as a
    // plain range of a fixed buffer.
    std::unique_ptr<IBuffer> wrap(Holding("abc", BUFFER_WRAP));
    std::unique_ptr<IBuffer> plain(Holding("cab", BUFFER_FIXED));
    // The three digests share one signature and run through a member pointer. MD5 and SHA1 store
    // text while CRC32 stores a real, hence the branches on the kind. The start 2 - 3 * 5 is -13,
    // which is offset 2 in a ring of three bytes.
    for (auto op : {&IBuffer::MD5, &IBuffer::SHA1, &IBuffer::CRC32}) {
        OwnedOut a, b, c, d;
        ((*wrap).*op)(&a.v, 2 - 3 * 5, 3);  // offsets wrap from below too
        ((*plain).*op)(&b.v, 0, -1);
        EXPECT_EQ(a.v.Kind(), b.v.Kind());
        if (a.v.Kind() == VALUE_REAL) EXPECT_EQ(a.v.real, b.v.real);
        else EXPECT_EQ(TextOf(a.v), TextOf(b.v));
        // A fixed buffer clamps: offset -5 is 0, count 99 is the rest.
        ((*plain).*op)(&c.v, -5, 99);
        if (c.v.Kind() == VALUE_REAL) EXPECT_EQ(c.v.real, b.v.real);
        else EXPECT_EQ(TextOf(c.v), TextOf(b.v));
        // Nothing for an empty buffer or without an out value.
        Buffer_Standard empty(0, BUFFER_FIXED, 1);
        (empty.*op)(&d.v, 0, -1);
        // Undefined is what OwnedOut starts with, so the call has left the value alone.
        EXPECT_EQ(d.v.Kind(), VALUE_UNDEFINED);
        ((*plain).*op)(nullptr, 0, -1);
    }
    OwnedOut twice, sixBytes;
    // Six bytes from a three-byte ring read it twice, so the digest must equal that of "abcabc".
    wrap->MD5(&twice.v, 0, 6);
    std::unique_ptr<IBuffer> abcabc(Holding("abcabc", BUFFER_FIXED));
    abcabc->MD5(&sixBytes.v, 0, -1);
    EXPECT_EQ(TextOf(twice.v), TextOf(sixBytes.v)) << "a wrap range runs on round the buffer";
}

TEST(BufferBase64, EncodeUsedRangeAndDecodeIntoBuffers)
{
    std::unique_ptr<IBuffer> b(Holding("hello", BUFFER_GROW));
    OwnedOut text;
    b->Base64Encode(&text.v, 0, -1);
    EXPECT_EQ(TextOf(text.v), "aGVsbG8=");
    // Bytes 1 to 3 are "ell". Three bytes make exactly four characters, so there is no padding.
    b->Base64Encode(&text.v, 1, 3);
    EXPECT_EQ(TextOf(text.v), "ZWxs");
    // The buffer still holds five bytes; only the used size says that there is nothing to encode.
    b->usedSize = 0;
    b->Base64Encode(&text.v, 0, -1);
    EXPECT_EQ(TextOf(text.v), "");

    Buffer_Standard grow;  // the empty grow buffer
    EXPECT_EQ(grow.Base64Decode("AQID", 0, -1), 1);
    EXPECT_EQ(grow.size, 3);
    EXPECT_EQ(grow.usedSize, 3);
    EXPECT_EQ(Bytes(grow), (std::vector<uint8_t>{1, 2, 3}));
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // The decoded bytes are 1, 2, 3. The first goes to offset 3 and the other two wrap to 0 and 1.
    EXPECT_EQ(wrap.Base64Decode("AQID", 3, -1), 1);
    EXPECT_EQ(Bytes(wrap), (std::vector<uint8_t>{2, 3, 0, 1}));
    Buffer_Standard fixed(2, BUFFER_FIXED, 1);
    // Only one of the three bytes fits behind offset 1. Cutting the output still counts as
    // success.
    EXPECT_EQ(fixed.Base64Decode("AQID", 1, -1), 1);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 1}));
    // None of these yields a whole byte, since a single character carries just 6 bits, and
    // decoding nothing counts as failure.
    for (const char* bad : {"", "=", "A"}) EXPECT_EQ(fixed.Base64Decode(bad, 0, -1), 0) << bad;
    EXPECT_EQ(fixed.Base64Decode(nullptr, 0, -1), 0);
}

// Swaps the global console for a recorder so that inflate messages can be compared. The old
// console has to be restored in TearDown, because the recorder dies with the fixture and the
// global pointer would dangle.
class BufferZlibTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        old_ = DebugConsole;
        DebugConsole = &console_;
    }
    void TearDown() override { DebugConsole = old_; }
    testsupport::RecordingConsole console_;
    tagIConsole* old_ = nullptr;
};

TEST_F(BufferZlibTest, CompressedBytesInflateWithZlib)
{
    std::string text;
    for (int i = 0; i < 500; ++i) text += "buffer " + std::to_string(i % 17) + ";";
    std::unique_ptr<IBuffer> b(Holding(text, BUFFER_FIXED));
    int32_t length = 0;
    uint8_t* block = b->Compress(0, -1, &length);
    ASSERT_NE(block, nullptr);
    ASSERT_GT(length, 2);
    EXPECT_EQ(block[0], 0x78) << "a zlib header";
    std::vector<uint8_t> back(text.size());
    // uncompress takes the capacity in this variable and replaces it with the length produced, so
    // it must be set again before the next call.
    uLongf backLength = back.size();
    ASSERT_EQ(uncompress(back.data(), &backLength, block, static_cast<uLong>(length)), Z_OK);
    EXPECT_EQ(std::string(back.begin(), back.begin() + static_cast<long>(backLength)), text);
    // The block belongs to the caller and is released with std::free.
    std::free(block);
    // Parts of the used range, and nothing for an empty range.
    block = b->Compress(7, 5, &length);
    ASSERT_NE(block, nullptr);
    backLength = back.size();
    ASSERT_EQ(uncompress(back.data(), &backLength, block, static_cast<uLong>(length)), Z_OK);
    // The text starts with "buffer 0;buffer 1;", so five bytes from offset 7 are "0;buf".
    EXPECT_EQ(std::string(back.begin(), back.begin() + static_cast<long>(backLength)), text.substr(7, 5));
    std::free(block);
    b->usedSize = 0;
    EXPECT_EQ(b->Compress(0, -1, &length), nullptr);
    EXPECT_EQ(length, 0);
}

TEST_F(BufferZlibTest, InflatesZlibStreamsGrowingTheOutput)
{
    // 100 000 bytes from a tiny stream: the output grows in 8192-byte steps.
    std::string text(100000, 'z');
    // A changed letter every 1000 bytes, such as 'm' at 1000 because 1000 % 26 is 12, makes a lost
    // or repeated block visible. A run of 'z' alone would hide it.
    for (size_t i = 0; i < text.size(); i += 1000) text[i] = static_cast<char>('a' + i % 26);
    std::vector<uint8_t> packed(compressBound(text.size()));
    uLongf packedLength = packed.size();
    ASSERT_EQ(compress2(packed.data(), &packedLength, reinterpret_cast<const Bytef*>(text.data()), text.size(), 9),
              Z_OK);
    std::unique_ptr<IBuffer> b(Holding(std::string(packed.begin(), packed.begin() + static_cast<long>(packedLength)),
                                       BUFFER_GROW));
    int32_t length = 0;
    uint8_t* block = b->Decompress(&length);
    ASSERT_NE(block, nullptr);
    // Twelve steps of 8192 give 98304 and a thirteenth passes 100000, so the length has to be the
    // bytes produced and not the space allocated.
    ASSERT_EQ(length, 100000);
    EXPECT_EQ(std::memcmp(block, text.data(), text.size()), 0);
    std::free(block);
    EXPECT_EQ(console_.text, "");
}

TEST_F(BufferZlibTest, BrokenStreamsFailWithTheInflateMessage)
{
    // The number is zlib's return code and the text its message. A stream cut short ends in
    // Z_BUF_ERROR, for which no message is set, so the line stops after the space.
    const struct {
        std::string bytes;
        const char* message;
    } cases[] = {
        {"not zlib at all", "inflate failed with error:-3 incorrect header check\n"},
        {std::string("\x78\x9c\x4b\x4c", 4), "inflate failed with error:-5 \n"},  // cut short
    };
    for (const auto& c : cases) {
        // The recorder lives as long as the test, so the text of the previous row has to go first.
        console_.text.clear();
        std::unique_ptr<IBuffer> b(Holding(c.bytes, BUFFER_FIXED));
        // Starting from 7 proves that a failed call sets the length to 0 itself.
        int32_t length = 7;
        EXPECT_EQ(b->Decompress(&length), nullptr);
        EXPECT_EQ(length, 0);
        EXPECT_EQ(console_.text, c.message);
    }
    Buffer_Standard empty(0, BUFFER_GROW, 1);
    int32_t length = 7;
    EXPECT_EQ(empty.Decompress(&length), nullptr);
    EXPECT_EQ(length, 0);
}

class BufferLoadTest : public file_test::FileTestEnv {};

TEST_F(BufferLoadTest, LoadsRangesFromTheSaveAreaThenTheBundle)
{
    // Byte i has the value i, so the loaded bytes tell which file offset they came from.
    std::string hundred;
    for (int i = 0; i < 100; ++i) hundred += static_cast<char>(i);
    WriteFile(save_ + "/hundred.bin", hundred);
    WriteFile(game_ + "/bundled.bin", "bundle");
    WriteFile(game_ + "/both.bin", "game");
    WriteFile(save_ + "/both.bin", "save");

    Buffer_Standard fixed(10, BUFFER_FIXED, 1);
    // The arguments are file offset, count and buffer offset. Bytes 0 to 5 of the file land at 4
    // to 9 and the rest is dropped; the fifth 0 expected below is already file data.
    EXPECT_EQ(fixed.Load("hundred.bin", 0, -1, 4), 1);
    EXPECT_EQ(Bytes(fixed), (std::vector<uint8_t>{0, 0, 0, 0, 0, 1, 2, 3, 4, 5}));
    EXPECT_EQ(fixed.usedSize, 10);
    EXPECT_EQ(fixed.Load("hundred.bin", 0, -1, 10), 1) << "read, nothing copied";

    Buffer_Standard grow;
    // Only two bytes follow offset 98, so the count of 10 is cut. Placed at offset 1 they grow the
    // empty buffer to 3.
    EXPECT_EQ(grow.Load("hundred.bin", 98, 10, 1), 1);
    EXPECT_EQ(Bytes(grow), (std::vector<uint8_t>{0, 98, 99}));
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // From offset 2 'b' and 'u' fill the end, "nd" wraps to the start, and "le" then overwrites
    // "bu".
    EXPECT_EQ(wrap.Load("bundled.bin", 0, -1, 2), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(wrap.data), 4), "ndle");
    Buffer_Standard both(4, BUFFER_FIXED, 1);
    EXPECT_EQ(both.Load("both.bin", 0, -1, 0), 1);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(both.data), 4), "save");

    for (const char* refused : {"http://example.com/x", "https://example.com/x", "missing.bin"})
        EXPECT_EQ(both.Load(refused, 0, -1, 0), 0) << refused;
    EXPECT_EQ(both.Load((outside_ + "/nothing").c_str(), 0, -1, 0), 0);
    EXPECT_EQ(both.Load(nullptr, 0, -1, 0), 0);
}

}  // namespace
