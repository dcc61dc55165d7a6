// The value save format: byte layout, round trips and hostile input.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/string_values.h"
#include "vm/value_save.h"

namespace {

RValue Of(uint32_t kind) {
    RValue v{};
    v.kind = kind;
    return v;
}

// Takes ints so that a list can mix character literals with values such as 0xFF without narrowing
// errors. Each is cut to its low 8 bits.
std::vector<uint8_t> Bytes(std::initializer_list<int> list) {
    std::vector<uint8_t> out;
    for (int b : list) out.push_back(uint8_t(b));
    return out;
}

// Writes the lowest byte first whatever the host's byte order: 2 becomes 2, 0, 0, 0.
void U32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(uint8_t(v >> (8 * i)));
}

class ValueSaveTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override {
        // The objects are destroyed first, while the table still lists them, and only then are the
        // pools emptied and the table reset.
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    // Writes, reads back, checks every byte was consumed.
    RValue RoundTrip(const RValue& v, size_t expectedBytes) {
        // expectedBytes pins the size of the saved form, so a layout change that still reads back
        // correctly is caught too. The caller owns the returned value and has to release it if it
        // is a string or an array.
        MemoryValueBuffer out;
        WriteValue(&v, &out);
        EXPECT_EQ(out.Bytes().size(), expectedBytes);
        MemoryValueBuffer in(out.Bytes());
        RValue back = Of(VALUE_UNDEFINED);
        EXPECT_TRUE(ReadValue(&back, &in));
        EXPECT_EQ(in.BytesLeft(), 0u);
        return back;
    }
};

TEST_F(ValueSaveTest, StringKeepsItsText) {
    RValue s = Of(VALUE_UNDEFINED);
    CreateStringValue(&s, "héllo");
    // Four bytes of kind, the text and its closing 0. The length is in bytes, not characters: in
    // UTF-8 the é takes two, which gives 4 + 6 + 1 = 11.
    RValue back = RoundTrip(s, 4 + std::strlen("héllo") + 1);
    ASSERT_EQ(back.Kind(), VALUE_STRING);
    EXPECT_STREQ(back.str->text, "héllo");
    EXPECT_EQ(back.str->length, int32_t(std::strlen("héllo")));
    ReleaseValue(&back);
    ReleaseValue(&s);
}

// Guards the top half of int64 values being lost.
TEST_F(ValueSaveTest, Int64KeepsAll64Bits) {
    RValue v = Of(VALUE_INT64);
    // The two halves differ and the top bit is set, so a lost half, swapped halves or a wrong sign
    // extension would all show.
    v.i64 = int64_t(0x8123456789ABCDEFull);
    RValue back = RoundTrip(v, 12);
    EXPECT_EQ(back.Kind(), VALUE_INT64);
    EXPECT_EQ(back.i64, v.i64);
}

TEST_F(ValueSaveTest, ScalarLayouts) {
    RValue undef = Of(VALUE_UNDEFINED);
    MemoryValueBuffer out;
    WriteValue(&undef, &out);
    // Undefined is its kind number alone, with no payload bytes after it.
    EXPECT_EQ(out.Bytes(), Bytes({5, 0, 0, 0}));

    RValue i = Of(VALUE_INT32);
    i.i32 = -2;
    MemoryValueBuffer o2;
    WriteValue(&i, &o2);
    // -2 in two's complement is FF FF FF FE, stored lowest byte first. An int32 takes 4 payload
    // bytes, so 8 in all.
    EXPECT_EQ(o2.Bytes(), Bytes({7, 0, 0, 0, 0xFE, 0xFF, 0xFF, 0xFF}));

    const struct {
        uint32_t kind;
        double real;
    } reals[] = {{VALUE_REAL, 2.5}, {VALUE_BOOL, 1.0}};
    // A bool is saved as an 8-byte double just like a real, which is why both come to 12 bytes.
    for (const auto& c : reals) {
        RValue v = Of(c.kind);
        v.real = c.real;
        RValue back = RoundTrip(v, 12);
        EXPECT_EQ(back.Kind(), c.kind);
        EXPECT_EQ(back.real, c.real);
    }
    EXPECT_EQ(RoundTrip(undef, 4).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(RoundTrip(i, 8).i32, -2);
}

TEST_F(ValueSaveTest, NestedArraysRoundTrip) {
    RValue a = Of(VALUE_UNDEFINED);
    RValue one = Of(VALUE_REAL);
    one.real = 1;
    // a starts out undefined, and this write turns it into an array.
    ArraySetElement(&a, &one, nullptr, 0);
    RValue text = Of(VALUE_UNDEFINED);
    CreateStringValue(&text, "two");
    RValue ref = Of(VALUE_UNDEFINED);
    // Asks for a reference to element 1, one past the current end. Writing through the resolved
    // slot makes that element an array of its own, so a ends up with length 2.
    ASSERT_TRUE(ArrayGetElement(&ref, &a, nullptr, 1, true, true));
    ArraySetElement(ElementRef_Resolve(ref), &text, nullptr, 0);

    // [1, ["two"]]: kind, length, (kind real), (kind array, length, kind string "two\0")
    RValue back = RoundTrip(a, 4 + 4 + 12 + 4 + 4 + 4 + 4);
    ASSERT_EQ(back.Kind(), VALUE_ARRAY);
    ASSERT_EQ(back.arr->length, 2);
    EXPECT_EQ(back.arr->items[0].real, 1);
    ASSERT_EQ(back.arr->items[1].Kind(), VALUE_ARRAY);
    EXPECT_STREQ(back.arr->items[1].arr->items[0].str->text, "two");
    // The reader hands over the only reference, so the single ReleaseValue below is enough to free
    // the whole tree.
    EXPECT_EQ(back.arr->refCount, 1);
    ReleaseValue(&back);
    ReleaseValue(&text);
    ReleaseValue(&a);
}

// Guards a saved address being handed back to a script as a live pointer.
TEST_F(ValueSaveTest, PointersNeverReadBackAsAddresses) {
    int target = 0;
    RValue p = Of(VALUE_PTR);
    p.ptr = &target;
    // The 8 payload bytes are still written and consumed, so anything saved after a pointer keeps
    // its place. Only the value read back becomes null.
    RValue back = RoundTrip(p, 12);
    EXPECT_EQ(back.Kind(), VALUE_PTR);
    EXPECT_EQ(back.ptr, nullptr);

    RValue invalid = Of(VALUE_PTR);
    // -1 is the one pointer value checked here that survives the trip unchanged.
    invalid.i64 = -1;
    EXPECT_EQ(RoundTrip(invalid, 12).i64, -1);
}

TEST_F(ValueSaveTest, ArrayWithoutObjectReadsBackEmpty) {
    RValue none = Of(VALUE_ARRAY);
    // An array value without an array is written as length 0, in 4 + 4 bytes. Reading makes a real
    // empty array, so the result has to be released although the source held nothing.
    RValue back = RoundTrip(none, 8);
    ASSERT_EQ(back.Kind(), VALUE_ARRAY);
    ASSERT_NE(back.arr, nullptr);
    EXPECT_EQ(back.arr->length, 0);
    ReleaseValue(&back);
}

// Guards reads past the buffer and unbounded recursion on hostile saves.
TEST_F(ValueSaveTest, MalformedInputIsRefused) {
    std::vector<std::vector<uint8_t>> cases;
    cases.push_back(Bytes({0, 0}));                               // kind cut short
    cases.push_back(Bytes({0, 0, 0, 0, 1, 2, 3}));               // real cut short
    cases.push_back(Bytes({1, 0, 0, 0, 'a', 'b'}));              // string without its 0
    cases.push_back(Bytes({2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F})); // length beyond the bytes
    cases.push_back(Bytes({2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0xFF})); // negative length
    cases.push_back(Bytes({99, 0, 0, 0}));                        // no such kind
    cases.push_back(Bytes({10, 0, 0, 0, 1, 2, 3, 4}));           // int64 cut short
    std::vector<uint8_t> deep;
    // Each level costs only 8 bytes, a kind and a length of 1, so a short input can nest very
    // deeply. Five levels past the limit, closed by a valid innermost element, leave the depth as
    // the only reason to refuse.
    for (int i = 0; i < kMaxSavedArrayDepth + 5; ++i) {
        U32(deep, VALUE_ARRAY);
        U32(deep, 1);
    }
    U32(deep, VALUE_UNDEFINED);
    cases.push_back(deep);
    std::vector<uint8_t> partial;  // an array whose second element is bad
    U32(partial, VALUE_ARRAY);
    // Two elements are announced: the first is a valid undefined, the second has the unknown kind
    // 77. The read fails with an array half built, and that array must not reach the caller.
    U32(partial, 2);
    U32(partial, VALUE_UNDEFINED);
    U32(partial, 77);
    cases.push_back(partial);

    for (size_t i = 0; i < cases.size(); ++i) {
        MemoryValueBuffer in(cases[i]);
        RValue out = Of(VALUE_UNDEFINED);
        EXPECT_FALSE(ReadValue(&out, &in)) << "case " << i;
        // After a failed read the output is still undefined, so the caller has nothing to release.
        EXPECT_EQ(out.Kind(), VALUE_UNDEFINED) << "case " << i;
    }
}

}  // namespace
