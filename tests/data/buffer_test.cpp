// Binary buffers: positions, alignment, growth, wrapping, typed access, the
// byte helpers and half-precision conversion.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "data/buffer.h"
#include "support/value_builders.h"
#include "vm/string_values.h"

namespace {

using testvals::Real;

// Checks single-value access to buffers: where a write or read lands, which status it returns and
// how position, used size and alignment grid change. WriteReal and WriteText wrap a value and pass
// it to Write, Out receives and releases what Read or Peek store, and ByteValues shows the whole
// storage. Write and Read work at the position and move it, while Poke and Peek take an offset and
// leave it alone. Many tests therefore seek back to the start between writing and reading.
struct Out {
    RValue v{};
    Out() { v.kind = VALUE_UNDEFINED; }
    ~Out() { ReleaseValue(&v); }
    std::string Text() const { return v.Kind() == VALUE_STRING ? v.str->text : "<not a string>"; }
};

int32_t WriteReal(IBuffer& b, int32_t type, double value)
{
    RValue r = Real(value);
    return b.Write(type, &r);
}

// The value can be released straight after the write, because the buffer keeps the characters as
// bytes of its own storage.
int32_t WriteText(IBuffer& b, int32_t type, const char* text)
{
    RValue r{};
    r.kind = VALUE_UNDEFINED;
    CreateStringValue(&r, text);
    const int32_t result = b.Write(type, &r);
    ReleaseValue(&r);
    return result;
}

// Takes all size bytes, not just the used ones, so zeroed tails are compared as well. As int they
// print as numbers when a test fails.
std::vector<int> ByteValues(const IBuffer& b)
{
    return std::vector<int>(b.data, b.data + b.size);
}

TEST(Buffer, AlignmentRule)
{
    // Alignments round up to a power of two, but only the low nine bits count. 512 and 1024 leave
    // 0 there and become 1, 1000 leaves 488 and becomes 512, and -1 leaves 511 and becomes 512
    // too.
    const int32_t cases[][2] = {{0, 1}, {1, 1}, {2, 2}, {3, 4}, {5, 8}, {300, 512}, {511, 512},
                                {512, 1}, {1024, 1}, {1000, 512}, {-1, 512}};
    for (const auto& c : cases) {
        EXPECT_EQ(BufferAlignment(c[0]), c[1]) << c[0];
        Buffer_Standard b(8, BUFFER_FIXED, c[0]);
        EXPECT_EQ(b.alignment, c[1]);
        // The storage itself is aligned, so an aligned offset is an aligned address as well.
        EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % uintptr_t(c[1]), 0u);
    }
}

TEST(Buffer, TypeSizes)
{
    // The index is the type number. Size 0 means that there is no fixed size; 0 and 14 are not
    // writable types at all.
    const int32_t sizes[] = {0, 1, 1, 2, 2, 4, 4, 2, 4, 8, 1, 0, 8, 0, 0};
    for (int32_t type = 0; type <= 14; ++type) EXPECT_EQ(BufferTypeSize(type), sizes[type]) << type;
}

TEST(Buffer, GrowBufferDoublesFromFour)
{
    Buffer_Standard b(0, BUFFER_GROW, 1);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 1), 0);
    EXPECT_EQ(b.size, 4);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 2), 0);
    EXPECT_EQ(b.size, 8);
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 3), 0);
    // A ninth byte does not fit into 8, so the size doubles although a single byte was needed.
    // Only usedSize tells how much was really written.
    EXPECT_EQ(b.size, 16);
    EXPECT_EQ(b.usedSize, 9);
    EXPECT_EQ(ByteValues(b), (std::vector<int>{1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0}));
    // A long string grows by doubling until it fits.
    EXPECT_EQ(WriteText(b, BUFFER_STRING, "0123456789abcdefghij"), 0);
    // The 20 characters and their zero follow the 9 bytes in use and end at 30, which the next
    // doubling to 32 holds.
    EXPECT_EQ(b.size, 32);
    EXPECT_EQ(b.position, 30);
}

TEST(Buffer, AlignedWritesAndReads)
{
    Buffer_Standard b(16, BUFFER_FIXED, 4);
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 7), 0);
    EXPECT_EQ(b.position, 1);
    EXPECT_EQ(WriteReal(b, BUFFER_U16, 0x0102), 0);
    // The position moves from 1 up to 4 before the two bytes are written, and ends at 6.
    EXPECT_EQ(b.position, 6);
    EXPECT_EQ(b.data[4], 2);
    EXPECT_EQ(b.data[5], 1);
    // Reading aligns in the same way, so starting at 1 finds the value at 4.
    b.Seek(BUFFER_SEEK_START, 1);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_U16, &v.v), 0);
    EXPECT_EQ(v.v.i32, 0x0102);
    // A write that does not fit keeps the aligned position.
    b.Seek(BUFFER_SEEK_START, 13);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 1), -2);
    // 13 is rounded up to 16, where no byte is left. The value is refused, yet the position does
    // not go back to 13.
    EXPECT_EQ(b.position, 16);
}

TEST(Buffer, WrapBufferShiftsItsGrid)
{
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 0x04030201), 0);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 0x08070605), 0);
    // The second value starts at 4: 5 and 6 fill the end, then 7 and 8 overwrite offsets 0 and 1.
    EXPECT_EQ(ByteValues(b), (std::vector<int>{7, 8, 3, 4, 5, 6}));
    EXPECT_EQ(b.position, 2);
    // Six is no multiple of the alignment 4, so the grid cannot simply restart at 0 after a wrap.
    // Eight bytes have gone by, which is on the grid, and the phase 2 marks offset 2 as aligned.
    // Without it the next value would be pushed to 4.
    EXPECT_EQ(b.wrapPhase, 2);
    EXPECT_EQ(b.usedSize, 6);
    EXPECT_EQ(WriteReal(b, BUFFER_U32, 0x0C0B0A09), 0);
    EXPECT_EQ(ByteValues(b), (std::vector<int>{7, 8, 9, 10, 11, 12}));
    // Reading round the end wraps too.
    b.Seek(BUFFER_SEEK_START, 4);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_U32, &v.v), 0);
    // The bytes at 4, 5, 0 and 1 are 11, 12, 7 and 8, lowest first.
    EXPECT_EQ(v.v.i64, 0x08070C0B);
    EXPECT_EQ(b.position, 2);
    EXPECT_EQ(b.wrapPhase, 2);
}

TEST(Buffer, ReadsPastTheEndFail)
{
    Buffer_Standard b(10, BUFFER_FIXED, 1);
    b.Seek(BUFFER_SEEK_START, 9);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_U16, &v.v), -1);
    EXPECT_EQ(v.v.Kind(), VALUE_REAL);
    // A read past the end still stores a value, the real -3, and keeps the position, so a smaller
    // type can be read from there afterwards.
    EXPECT_EQ(v.v.real, -3.0);
    EXPECT_EQ(b.position, 9);
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), 0);
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), -1);
    EXPECT_EQ(v.v.real, -3.0);
    // Unknown types read nothing.
    b.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(b.Read(99, &v.v), -1);
    // An unknown type returns -1 as well but stores 0, not -3.
    EXPECT_EQ(v.v.real, 0.0);
}

TEST(Buffer, StringWithoutZeroGivesTheRest)
{
    Buffer_Standard b(5, BUFFER_FIXED, 1);
    std::memcpy(b.data, "hello", 5);
    b.Seek(BUFFER_SEEK_START, 2);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_STRING, &v.v), 0);
    EXPECT_EQ(v.Text(), "llo");
    // The read counts a terminator even though there is none: 2 + 3 + 1 = 6, one past the end. The
    // next read fails for that reason.
    EXPECT_EQ(b.position, 6);
    EXPECT_EQ(b.Read(BUFFER_TEXT, &v.v), -1);
}

TEST(Buffer, TypedValuesRoundTrip)
{
    // The written value need not fit its type. Integers keep their low bits, so 300 reads back as
    // 300 - 256 = 44 and 40000 as 40000 - 65536 = -25536, and a bool stores 1 for 5. BUFFER_U32
    // comes back as a 64-bit integer because its upper half does not fit into 32 signed bits.
    struct Case {
        int32_t type;
        double written;
        uint32_t kind;
        double read;  // as a double, whatever the kind
        int32_t size;
    } cases[] = {
        {BUFFER_U8, 300, VALUE_INT32, 44, 1},       {BUFFER_S8, 200, VALUE_INT32, -56, 1},
        {BUFFER_U16, 70000, VALUE_INT32, 4464, 2},  {BUFFER_S16, 40000, VALUE_INT32, -25536, 2},
        {BUFFER_U32, 4294967295.0, VALUE_INT64, 4294967295.0, 4},
        {BUFFER_S32, -5, VALUE_INT32, -5, 4},       {BUFFER_F16, 0.5, VALUE_REAL, 0.5, 2},
        {BUFFER_F32, 0.25, VALUE_REAL, 0.25, 4},    {BUFFER_F64, 0.1, VALUE_REAL, 0.1, 8},
        {BUFFER_BOOL, 5, VALUE_INT32, 1, 1},        {BUFFER_U64, -2, VALUE_INT64, -2, 8},
    };
    for (const Case& c : cases) {
        Buffer_Standard b(16, BUFFER_FIXED, 1);
        ASSERT_EQ(WriteReal(b, c.type, c.written), 0) << c.type;
        EXPECT_EQ(b.position, c.size) << c.type;
        EXPECT_EQ(b.usedSize, c.size) << c.type;
        b.Seek(BUFFER_SEEK_START, 0);
        Out v;
        ASSERT_EQ(b.Read(c.type, &v.v), 0);
        EXPECT_EQ(v.v.Kind(), c.kind) << c.type;
        const double got = c.kind == VALUE_INT32 ? v.v.i32 : c.kind == VALUE_INT64 ? double(v.v.i64) : v.v.real;
        EXPECT_EQ(got, c.read) << c.type;
        Out peeked;
        b.Peek(0, c.type, &peeked.v);
        EXPECT_EQ(peeked.v.Kind(), c.kind) << c.type;
    }
}

TEST(Buffer, AllOnesAsUnsignedAndSigned)
{
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    // The bytes are set directly and usedSize stays 0. The reads still succeed, because they are
    // bounded by the size and not by the used size.
    std::memset(b.data, 255, 4);
    Out v;
    ASSERT_EQ(b.Read(BUFFER_U32, &v.v), 0);
    EXPECT_EQ(v.v.Kind(), VALUE_INT64);
    EXPECT_EQ(v.v.i64, 4294967295LL);
    b.Seek(BUFFER_SEEK_START, 0);
    ASSERT_EQ(b.Read(BUFFER_S32, &v.v), 0);
    EXPECT_EQ(v.v.Kind(), VALUE_INT32);
    EXPECT_EQ(v.v.i32, -1);
}

TEST(Buffer, StringsAndTexts)
{
    Buffer_Standard b(0, BUFFER_GROW, 1);
    EXPECT_EQ(WriteText(b, BUFFER_STRING, "ab"), 0);
    EXPECT_EQ(WriteText(b, BUFFER_TEXT, "cd"), 0);
    // "ab" takes 3 bytes with its zero and "cd" only 2, since BUFFER_TEXT writes no terminator.
    EXPECT_EQ(b.position, 5);
    b.Seek(BUFFER_SEEK_START, 0);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_STRING, &v.v), 0);
    EXPECT_EQ(v.Text(), "ab");
    // The text ends at the zeroed byte that growing left behind "cd".
    EXPECT_EQ(b.Read(BUFFER_TEXT, &v.v), 0);
    EXPECT_EQ(v.Text(), "cd");
    // A string value without text is refused.
    RValue missing{};
    missing.kind = VALUE_STRING;
    missing.str = nullptr;
    // The kind says string but there is no text to follow, so the pointer has to be checked before
    // use.
    EXPECT_EQ(b.Write(BUFFER_STRING, &missing), -1);
    EXPECT_EQ(WriteReal(b, 0, 1), -1);
    EXPECT_EQ(WriteReal(b, 14, 1), -1);
    // Numbers are written as their text.
    b.Seek(BUFFER_SEEK_START, 0);
    EXPECT_EQ(WriteReal(b, BUFFER_STRING, 12), 0);
    b.Peek(0, BUFFER_STRING, &v.v);
    EXPECT_EQ(v.Text(), "12");
}

TEST(Buffer, HalfPrecision)
{
    // The rows sit on the edges of the format. 65504 is the largest finite half and 65520, halfway
    // to the next step, rounds to infinity. 0x0400 is the smallest normal value, 0x0001 the
    // smallest above zero, and 1e-10 falls to 0.
    const struct {
        double value;
        uint16_t half;
    } cases[] = {{1.0, 0x3C00},     {65520.0, 0x7C00},  {65504.0, 0x7BFF}, {-2.0, 0xC000}, {0.0, 0x0000},
                 {-0.0, 0x8000},    {1e10, 0x7C00},     {-INFINITY, 0xFC00}, {NAN, 0x7E00},
                 {5.960464477539063e-08, 0x0001},      {1e-10, 0x0000},   {6.103515625e-05, 0x0400},
                 {0.333251953125, 0x3555}};
    for (const auto& c : cases) EXPECT_EQ(FloatToHalf(c.value), c.half) << c.value;
    const struct {
        uint16_t half;
        double value;
    } back[] = {{0x3C00, 1.0}, {0x0001, 5.960464477539063e-08}, {0x7BFF, 65504.0}, {0x8000, -0.0}, {0xC000, -2.0},
                {0x03FF, 6.097555160522461e-05}};
    for (const auto& c : back) EXPECT_EQ(HalfToFloat(c.half), c.value) << c.half;
    EXPECT_TRUE(std::isinf(HalfToFloat(0x7C00)));
    EXPECT_TRUE(std::isnan(HalfToFloat(0x7E00)));
    Buffer_Standard b(4, BUFFER_FIXED, 1);
    EXPECT_EQ(WriteReal(b, BUFFER_F16, 65520.0), 0);
    EXPECT_EQ(WriteReal(b, BUFFER_F16, 1.0), 0);
    // Halves are stored low byte first, so 0x7C00 becomes 0x00, 0x7C.
    EXPECT_EQ(ByteValues(b), (std::vector<int>{0x00, 0x7C, 0x00, 0x3C}));
}

TEST(Buffer, Seek)
{
    // From the end the offset counts backwards, so 3 gives 10 - 3 = 7, and the result is held
    // between 0 and the size. A relative seek may pass the end but not go below 0. In a wrap
    // buffer 4 + 27 = 31 becomes 1 and 4 - 25 = -21 becomes 9. An unknown base leaves the
    // position, and a sum past 32 bits stops at INT32_MAX.
    const struct {
        int32_t kind, size, start, base, offset, position;
    } cases[] = {
        {BUFFER_FIXED, 10, 0, BUFFER_SEEK_END, 3, 7},        {BUFFER_FIXED, 10, 0, BUFFER_SEEK_END, 30, 0},
        {BUFFER_FIXED, 10, 0, BUFFER_SEEK_END, -3, 10},      {BUFFER_FIXED, 10, 4, BUFFER_SEEK_START, -5, 0},
        {BUFFER_FIXED, 10, 10, BUFFER_SEEK_RELATIVE, 100, 110}, {BUFFER_FIXED, 10, 4, BUFFER_SEEK_RELATIVE, -9, 0},
        {BUFFER_WRAP, 10, 4, BUFFER_SEEK_RELATIVE, 27, 1},   {BUFFER_WRAP, 10, 4, BUFFER_SEEK_RELATIVE, -25, 9},
        {BUFFER_FIXED, 10, 4, 3, 1, 4},                      {BUFFER_FIXED, 10, 0x7FFFFFF0, BUFFER_SEEK_RELATIVE,
                                                              0x7FFFFFF0, 0x7FFFFFFF},
    };
    for (const auto& c : cases) {
        Buffer_Standard b(c.size, c.kind, 1);
        b.position = c.start;
        EXPECT_EQ(b.Seek(c.base, c.offset), c.position) << c.base << " " << c.offset;
        EXPECT_EQ(b.position, c.position);
    }
    Buffer_Standard b(10, BUFFER_FIXED, 1);
    b.Seek(BUFFER_SEEK_END, 0);
    // The position may lie past the end; it is the next access that fails, with -1 for a read and
    // -2 for a write.
    EXPECT_EQ(b.Seek(BUFFER_SEEK_RELATIVE, 100), 110);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), -1);
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 1), -2);
}

TEST(Buffer, WrapSeekMovesThePhase)
{
    Buffer_Standard b(6, BUFFER_WRAP, 4);
    // 8 passes the end of six bytes once and lands on 2, which shifts the grid by 2. Going back 4
    // crosses the same border the other way, to 4, and the phase returns to 0.
    EXPECT_EQ(b.Seek(BUFFER_SEEK_RELATIVE, 8), 2);
    EXPECT_EQ(b.wrapPhase, 2);
    EXPECT_EQ(b.Seek(BUFFER_SEEK_RELATIVE, -4), 4);
    EXPECT_EQ(b.wrapPhase, 0);
}

TEST(Buffer, PeekAndPoke)
{
    Buffer_Standard grow(10, BUFFER_GROW, 1);
    RValue big = Real(0x01020304);
    // Bytes 8 to 11 do not fit into 10. Poke never grows the buffer, not even this kind, so
    // nothing is written.
    grow.Poke(8, BUFFER_U32, &big);
    EXPECT_EQ(grow.size, 10);
    EXPECT_EQ(ByteValues(grow), std::vector<int>(10, 0));
    EXPECT_EQ(grow.usedSize, 0);
    grow.Poke(6, BUFFER_U32, &big);
    // The value ends exactly at 10. Poke raises the used size but does not move the position.
    EXPECT_EQ(grow.usedSize, 10);
    EXPECT_EQ(grow.position, 0);
    grow.Poke(-1, BUFFER_U8, &big);
    grow.Poke(0, 0, &big);
    grow.Poke(0, 14, &big);
    EXPECT_EQ(grow.data[0], 0);

    Out v;
    // 42 is a marker: if it is still there after a Peek, the output was not touched. An unknown
    // type, in contrast, stores 0.
    v.v = Real(42);
    grow.Peek(-1, BUFFER_U8, &v.v);
    EXPECT_EQ(v.v.real, 42);  // untouched
    grow.Peek(8, BUFFER_U32, &v.v);
    EXPECT_EQ(v.v.real, 42);  // does not fit: untouched
    grow.Peek(6, BUFFER_U32, &v.v);
    EXPECT_EQ(v.v.i64, 0x01020304);
    grow.Peek(0, 99, &v.v);
    EXPECT_EQ(v.v.Kind(), VALUE_REAL);
    EXPECT_EQ(v.v.real, 0);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    // Offset 7 in four bytes is 3, so the low byte 4 goes there and 3, 2, 1 follow from 0.
    wrap.Poke(7, BUFFER_U32, &big);  // offset 3, round to 0..2
    EXPECT_EQ(ByteValues(wrap), (std::vector<int>{3, 2, 1, 4}));
    wrap.Peek(11, BUFFER_U32, &v.v);
    EXPECT_EQ(v.v.i64, 0x01020304);
}

TEST(Buffer, FastBuffer)
{
    // The fast kind takes bytes only, answers other types with -4 and ignores the alignment it is
    // given. 258 is stored as 2.
    Buffer_Fast b(2, BUFFER_FAST, 8);
    EXPECT_EQ(WriteReal(b, BUFFER_U16, 1), -4);
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 258), 0);
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 3), 0);
    EXPECT_EQ(b.position, 2);  // no alignment
    EXPECT_EQ(WriteReal(b, BUFFER_U8, 4), -2);
    EXPECT_EQ(b.usedSize, 2);
    b.Seek(BUFFER_SEEK_START, 0);
    Out v;
    EXPECT_EQ(b.Read(BUFFER_U16, &v.v), -4);
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), 0);
    // Bytes come back as reals here, where Buffer_Standard gives 32-bit integers.
    EXPECT_EQ(v.v.Kind(), VALUE_REAL);
    EXPECT_EQ(v.v.real, 2);
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), 0);
    // Reading past the end gives -2 in this class, not the -1 of Buffer_Standard.
    EXPECT_EQ(b.Read(BUFFER_U8, &v.v), -2);
    b.Peek(1, BUFFER_U8, &v.v);
    EXPECT_EQ(v.v.real, 3);
    b.Peek(2, BUFFER_U8, &v.v);
    // Past the end Peek stores 0 here, while Buffer_Standard leaves the output as it was.
    EXPECT_EQ(v.v.real, 0);
    RValue nine = Real(9);
    b.Poke(2, BUFFER_U8, &nine);
    b.Poke(1, BUFFER_U8, &nine);
    EXPECT_EQ(ByteValues(b), (std::vector<int>{2, 9}));
}

TEST(Buffer, Resize)
{
    Buffer_Standard b(10, BUFFER_FIXED, 4);
    std::memset(b.data, 7, 10);
    b.usedSize = 10;
    b.position = 8;
    // The result is the used size after the call. The position 8 lies outside the new six bytes,
    // so it goes back to 0.
    EXPECT_EQ(b.Resize(6), 6);  // the used size never exceeds the size
    EXPECT_EQ(b.position, 0);
    EXPECT_EQ(b.size, 6);
    EXPECT_EQ(b.Resize(12), 6);
    // The bytes cut off earlier do not come back: growing again adds zeros.
    EXPECT_EQ(ByteValues(b), (std::vector<int>{7, 7, 7, 7, 7, 7, 0, 0, 0, 0, 0, 0}));
    b.position = 9;
    EXPECT_EQ(b.Resize(10), 9);  // the position counts as used
    // Resizing may bring new storage, which has to keep the alignment of 4.
    EXPECT_EQ(reinterpret_cast<uintptr_t>(b.data) % 4, 0u);
    // A negative size is refused and changes nothing.
    EXPECT_EQ(b.Resize(-1), 9);
    EXPECT_EQ(b.size, 10);
    EXPECT_EQ(b.Resize(INT32_MAX), 9);
    EXPECT_EQ(b.size, 10);
}

TEST(Buffer, ByteHelpers)
{
    const uint8_t five[] = {1, 2, 3, 4, 5};
    Buffer_Standard fixed(4, BUFFER_FIXED, 4);
    fixed.position = 1;
    // Three bytes fit from offset 1, and the result is the number of bytes copied. Moving to the
    // grid first would have gone to 4 and left no room.
    EXPECT_EQ(fixed.WriteBufferBytes(five, 1, 5), 3);  // cut at the end, no alignment
    EXPECT_EQ(ByteValues(fixed), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(fixed.WriteBufferBytes(five, 1, 5), 0);
    EXPECT_EQ(fixed.WriteBufferBytes(five, 1, -5), 0);
    EXPECT_EQ(fixed.WriteBufferBytes(five, -1, 5), 0);

    Buffer_Standard grow(2, BUFFER_GROW, 1);
    grow.position = 1;
    EXPECT_EQ(grow.WriteBufferBytes(five, 1, 5), 5);
    // This helper grows to exactly 1 + 5 bytes, where Write would have doubled the size.
    EXPECT_EQ(grow.size, 6);

    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.position = 2;
    // 1 and 2 go to offsets 2 and 3, then 3, 4 and 5 go to 0, 1 and 2, so the last byte overwrites
    // the first.
    EXPECT_EQ(wrap.WriteBufferBytes(five, 1, 5), 5);
    EXPECT_EQ(ByteValues(wrap), (std::vector<int>{3, 4, 5, 2}));
    EXPECT_EQ(wrap.position, 3);
    uint8_t got[6] = {};
    // Two times three bytes are read from offset 3 round a ring of four, so some appear twice. The
    // position ends at (3 + 6) % 4 = 1.
    EXPECT_EQ(wrap.ReadBufferBytes(got, 2, 3), 6);
    EXPECT_EQ(std::vector<int>(got, got + 6), (std::vector<int>{2, 3, 4, 5, 2, 3}));
    EXPECT_EQ(wrap.position, 1);

    fixed.position = 2;
    EXPECT_EQ(fixed.ReadBufferBytes(got, 1, 6), 2);
    EXPECT_EQ(fixed.position, 4);
    EXPECT_EQ(fixed.ReadBufferBytes(got, 1, 1), 0);
    EXPECT_EQ(fixed.ReadBufferBytes(got, 1, -1), 0);

    Buffer_Standard strings(0, BUFFER_GROW, 1);
    EXPECT_EQ(strings.WriteBufferString("name"), 0);
    strings.Seek(BUFFER_SEEK_START, 0);
    // The copy belongs to the caller and goes back through FreeBlockVM. The scratch value used for
    // reading must be empty again afterwards, or it would hold on to the string.
    char* copy = strings.ReadBufferStringDup();
    ASSERT_NE(copy, nullptr);
    EXPECT_STREQ(copy, "name");
    FreeBlockVM(copy);
    EXPECT_EQ(strings.scratch.Kind(), VALUE_UNDEFINED);
    strings.Seek(BUFFER_SEEK_END, 0);
    EXPECT_EQ(strings.ReadBufferStringDup(), nullptr);  // at the end
}

TEST(Buffer, EmptyBuffersRefuseSafely)
{
    // A wrap buffer without bytes has nowhere to wrap to.
    Buffer_Standard wrap(0, BUFFER_WRAP, 4);
    Out v;
    EXPECT_EQ(WriteReal(wrap, BUFFER_U32, 1), -2);
    EXPECT_EQ(wrap.Read(BUFFER_U32, &v.v), -1);
    // Taking an offset modulo a size of 0 would divide by zero, so without bytes the wrap buffer
    // seeks like a plain one.
    EXPECT_EQ(wrap.Seek(BUFFER_SEEK_RELATIVE, 5), 5);
    wrap.Peek(3, BUFFER_U8, &v.v);
    RValue one = Real(1);
    wrap.Poke(3, BUFFER_U8, &one);
    uint8_t byte = 0;
    EXPECT_EQ(wrap.WriteBufferBytes(&byte, 1, 1), 0);
    EXPECT_EQ(wrap.ReadBufferBytes(&byte, 1, 1), 0);

    Buffer_Standard empty;
    EXPECT_EQ(empty.kind, BUFFER_GROW);
    EXPECT_EQ(empty.Read(BUFFER_STRING, &v.v), -1);
    EXPECT_EQ(WriteReal(empty, BUFFER_U8, 1), 0);
    EXPECT_EQ(empty.size, 4);

    Buffer_Standard negative(-5, BUFFER_FIXED, 1);
    // A negative size becomes 0 and is not turned into a huge allocation.
    EXPECT_EQ(negative.size, 0);
}

TEST(Buffer, WriteBlock)
{
    const uint8_t bytes[] = {9, 8, 7};
    Buffer_Standard grow(2, BUFFER_GROW, 4);
    EXPECT_EQ(grow.WriteBlock(BUFFER_U16, bytes, 3), -4);
    EXPECT_EQ(grow.WriteBlock(BUFFER_U8, bytes, 3), 0);
    EXPECT_EQ(grow.size, 4);
    EXPECT_EQ(grow.WriteBlock(BUFFER_U8, bytes, 3), 0);
    EXPECT_EQ(grow.size, 8);
    // The second block starts at 3 and ends at 6 despite the alignment of 4, because blocks are
    // not aligned.
    EXPECT_EQ(grow.usedSize, 6);
    EXPECT_EQ(grow.WriteBlock(BUFFER_U8, bytes, -1), -2);
    Buffer_Standard wrap(4, BUFFER_WRAP, 1);
    wrap.position = 2;
    // Three bytes from offset 2 would pass the end. Unlike Write, WriteBlock does not wrap, and it
    // refuses the block before it copies a byte.
    EXPECT_EQ(wrap.WriteBlock(BUFFER_U8, bytes, 3), -2);
    EXPECT_EQ(ByteValues(wrap), std::vector<int>(4, 0));
}

TEST(Buffer, RegionCopies)
{
    const uint8_t source[5] = {1, 2, 3, 4, 5};
    uint8_t dest[10];
    // The same range rules as for copies into a buffer, but the target is plain memory of a given
    // size that cannot grow. In the last row offset 23 wraps to 3, so the five bytes end at 8.
    const struct {
        int32_t sourceOffset, count, destOffset;
        bool destWraps, sourceWraps;
        int32_t result;
        std::vector<int> bytes;
    } cases[] = {
        {0, 5, 8, false, false, 10, {0, 0, 0, 0, 0, 0, 0, 0, 1, 2}},
        {0, 5, 8, true, false, 3, {3, 4, 5, 0, 0, 0, 0, 0, 1, 2}},
        {3, 4, 0, false, true, 4, {4, 5, 1, 2, 0, 0, 0, 0, 0, 0}},
        {3, 4, 0, false, false, 2, {4, 5, 0, 0, 0, 0, 0, 0, 0, 0}},
        {-3, -1, 0, false, false, 5, {1, 2, 3, 4, 5, 0, 0, 0, 0, 0}},
        {0, 5, 10, false, false, -1, {0, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
        {0, 5, 23, true, false, 8, {0, 0, 0, 1, 2, 3, 4, 5, 0, 0}},
    };
    for (const auto& c : cases) {
        std::memset(dest, 0, sizeof dest);
        EXPECT_EQ(CopyBufferRegionToMemory(dest, 10, source, 5, c.sourceOffset, c.count, c.destOffset, c.destWraps,
                                           c.sourceWraps),
                  c.result);
        EXPECT_EQ(std::vector<int>(dest, dest + 10), c.bytes);
    }
    EXPECT_EQ(CopyBufferRegionToMemory(nullptr, 10, source, 5, 0, 1, 0, false, false), -1);
    EXPECT_EQ(CopyBufferRegionToMemory(dest, 10, source, 0, 0, 1, 0, false, false), -1);
    // A target without bytes is refused even with wrapping on, since there is no offset to wrap
    // to.
    EXPECT_EQ(CopyBufferRegionToMemory(dest, 0, source, 5, 0, 1, 0, true, false), -1);
}

}  // namespace
