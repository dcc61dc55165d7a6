// Script values: layout, kind tests, copying and releasing references.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "core/array_ref.h"
#include "core/string_record.h"
#include "core/value.h"
#include "vm/string_values.h"
#include "support/value_builders.h"

namespace {

RValue Undefined() {
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

using testvals::Real;

RValue String(const char* text) {
    RValue v = Undefined();
    NewStringRecord(&v, text);
    return v;
}

RValue ArrayValue(RefDynamicArrayOfRValue* array) {
    RValue v{};
    v.kind = VALUE_ARRAY;
    v.arr = array;
    return v;
}

RValue Pointer(void* p, uint32_t flags) {
    RValue v{};
    v.kind = VALUE_PTR;
    v.flags = flags;
    v.ptr = p;
    return v;
}

struct Counted : OwnedPointerObject {
    explicit Counted(int* destroyed) : destroyed_(destroyed) {}
    ~Counted() override { ++*destroyed_; }
    int* destroyed_;
};

// A collected array made by its constructor; destroyed at the end of the test
// (no collector runs here).
struct TestArray {
    RefDynamicArrayOfRValue* array = new RefDynamicArrayOfRValue();
    TestArray() = default;
    TestArray(const TestArray&) = delete;
    TestArray& operator=(const TestArray&) = delete;
    ~TestArray() { delete array; }
};

std::vector<RValue> g_barrierCalls;
void RecordBarrier(const RValue& stored) { g_barrierCalls.push_back(stored); }

class ValueTest : public ::testing::Test {
protected:
    void SetUp() override {
        g_barrierCalls.clear();
        savedHook_ = ValueWriteBarrierHook;
        ValueWriteBarrierHook = &RecordBarrier;
        CurrentArrayOwner = 0;
    }
    void TearDown() override {
        // The collector's barrier stays installed for the other suites.
        ValueWriteBarrierHook = savedHook_;
        CurrentArrayOwner = 0;
    }
    ValueWriteBarrier savedHook_ = nullptr;
};

TEST(ValueLayout, PayloadFlagsKindInThatOrder) {
    RValue v{};
    v.i32 = 0x11223344;
    v.flags = 7;
    v.kind = VALUE_INT32;
    unsigned char bytes[16];
    std::memcpy(bytes, &v, sizeof bytes);
    EXPECT_EQ(bytes[0], 0x44);  // int32 in the low 4 payload bytes
    EXPECT_EQ(bytes[8], 7);
    EXPECT_EQ(bytes[12], VALUE_INT32);
}

// Guards truncating pointers to 32 bits on copy.
TEST_F(ValueTest, PointerCopiesKeepAllEightBytes) {
    auto* high = reinterpret_cast<void*>(uintptr_t{0x00007F1234567890});
    RValue src = Pointer(high, 0);
    RValue dst = Undefined();
    CopyValue(&dst, &src);
    EXPECT_EQ(dst.ptr, high);

    RValue obj{};
    obj.kind = VALUE_OBJECT;
    obj.obj = reinterpret_cast<QvObjectBase*>(high);
    CopyValue(&dst, &obj);
    EXPECT_EQ(static_cast<void*>(dst.obj), high);
}

TEST(ValueKinds, ReferenceKindsAreStringArrayObjectOnly) {
    for (uint32_t kind = 0; kind <= VALUE_ITERATOR; ++kind) {
        const bool expected = kind == VALUE_STRING || kind == VALUE_ARRAY || kind == VALUE_OBJECT;
        EXPECT_EQ(IsReferenceKind(kind), expected) << "kind " << kind;
        // The top 8 bits of the kind word belong to the holder.
        EXPECT_EQ(IsReferenceKind(kind | 0xC0000000u), expected) << "marked kind " << kind;
    }
    EXPECT_FALSE(IsReferenceKind(VALUE_UNSET));
    RValue marked{};
    marked.kind = VALUE_ARRAY | 0x80000000u;
    EXPECT_EQ(marked.Kind(), VALUE_ARRAY);
}

TEST_F(ValueTest, PlainKindsCopyAllSixteenBytes) {
    const RValue cases[] = {Real(2.5), [] { RValue v{}; v.kind = VALUE_INT64; v.i64 = -5; return v; }(),
                            [] { RValue v{}; v.kind = VALUE_BOOL; v.real = 1.0; v.flags = 7; return v; }(),
                            [] { RValue v{}; v.kind = VALUE_ACCESSOR; v.i64 = 0x1234; return v; }()};
    for (const RValue& src : cases) {
        RValue dst = Undefined();
        CopyValue(&dst, &src);
        EXPECT_EQ(std::memcmp(&dst, &src, sizeof(RValue)), 0) << "kind " << src.kind;
    }
    // An accessor copies as plain payload: no barrier.
    EXPECT_TRUE(g_barrierCalls.empty());
}

TEST_F(ValueTest, CopiedStringSharesOneRecordAndFreesTextOnce) {
    RValue a = String("hello");
    RValue b = Undefined();
    CopyValue(&b, &a);
    ASSERT_EQ(a.str, b.str);
    EXPECT_EQ(a.str->refCount, 2);
    EXPECT_STREQ(b.str->text, "hello");

    ReleaseValue(&a);
    EXPECT_EQ(a.i64, 0);           // the released value no longer points at the record
    EXPECT_EQ(b.str->refCount, 1);
    EXPECT_STREQ(b.str->text, "hello");
    ReleaseValue(&b);  // frees text and record (the sanitizer build checks it is once)
    EXPECT_EQ(b.i64, 0);
    EXPECT_EQ(b.Kind(), VALUE_STRING);  // release leaves the kind to the caller
}

TEST_F(ValueTest, ReleasingStringWithNullRecordOnlyClearsPayload) {
    RValue v{};
    v.kind = VALUE_STRING;
    v.flags = 7;
    v.str = nullptr;
    ReleaseValue(&v);
    EXPECT_EQ(v.i64, 0);
    EXPECT_EQ(v.flags, 7u);
    EXPECT_EQ(v.kind, VALUE_STRING);
}

TEST_F(ValueTest, CopyOverStringReleasesTheOldReference) {
    RValue keep = String("old");
    RValue dst = Undefined();
    CopyValue(&dst, &keep);
    ASSERT_EQ(keep.str->refCount, 2);
    RValue r = Real(1.0);
    CopyValue(&dst, &r);
    EXPECT_EQ(keep.str->refCount, 1);
    EXPECT_EQ(dst.Kind(), VALUE_REAL);
    EXPECT_EQ(dst.real, 1.0);
    ReleaseValue(&keep);
}

// Guards releasing the old record before taking the new one: a value copied
// onto itself, or onto a holder of the same last count, must stay valid.
TEST_F(ValueTest, CopyBetweenHoldersOfOneRecordKeepsItAlive) {
    RValue a = String("same");
    CopyValue(&a, &a);
    ASSERT_EQ(a.str->refCount, 1);
    EXPECT_STREQ(a.str->text, "same");

    RValue b = Undefined();
    CopyValue(&b, &a);
    CopyValue(&a, &b);
    EXPECT_EQ(a.str, b.str);
    EXPECT_EQ(a.str->refCount, 2);
    ReleaseValue(&a);
    ReleaseValue(&b);
}

TEST_F(ValueTest, ArrayAtCountZeroStaysAliveAndACopyRevivesIt) {
    TestArray owned;
    RefDynamicArrayOfRValue& array = *owned.array;
    RValue a = ArrayValue(&array);
    RValue held = Undefined();
    CopyValue(&held, &a);
    EXPECT_EQ(Array_GetRefCount(&array), 1);

    ReleaseValue(&held);
    EXPECT_EQ(Array_GetRefCount(&array), 0);
    EXPECT_EQ(held.arr, &array);  // the payload is left as it was

    RValue again = Undefined();
    CopyValue(&again, &a);
    EXPECT_EQ(Array_GetRefCount(&array), 1);
    ReleaseValue(&again);
}

TEST_F(ValueTest, FirstOwnerStampSticks) {
    TestArray owned;
    RefDynamicArrayOfRValue& array = *owned.array;
    RValue a = ArrayValue(&array);
    RValue x = Undefined(), y = Undefined();
    CurrentArrayOwner = 0x1111;
    CopyValue(&x, &a);
    CurrentArrayOwner = 0x2222;
    CopyValue(&y, &a);
    ReleaseValue(&x);
    EXPECT_EQ(Array_GetOwner(&array), 0x1111);
    ReleaseValue(&y);
}

TEST_F(ValueTest, ArrayReleasedUnstampedTakesTheCurrentOwner) {
    TestArray owned;
    RefDynamicArrayOfRValue& array = *owned.array;
    array.refCount = 1;
    RValue a = ArrayValue(&array);
    CurrentArrayOwner = -42;  // addresses widen with sign
    ReleaseValue(&a);
    EXPECT_EQ(Array_GetOwner(&array), -42);
}

TEST_F(ValueTest, ArrayAndObjectStoresPassTheWriteBarrier) {
    TestArray owned;
    RefDynamicArrayOfRValue& array = *owned.array;
    RValue arr = ArrayValue(&array);
    RValue obj{};
    obj.kind = VALUE_OBJECT;
    obj.obj = reinterpret_cast<QvObjectBase*>(uintptr_t{0x1000});
    RValue nullObj{};
    nullObj.kind = VALUE_OBJECT;

    RValue dst = Undefined();
    CopyValue(&dst, &arr);
    CopyValue(&dst, &obj);
    CopyValue(&dst, &nullObj);  // null: no barrier
    ASSERT_EQ(g_barrierCalls.size(), 2u);
    EXPECT_EQ(g_barrierCalls[0].arr, &array);
    EXPECT_EQ(g_barrierCalls[1].obj, obj.obj);
    EXPECT_EQ(Array_GetRefCount(&array), 0);  // the overwrite released the array
}

TEST_F(ValueTest, PointerWithoutOwnershipIsNeverDestroyed) {
    int destroyed = 0;
    Counted target(&destroyed);
    RValue v = Pointer(&target, 0);
    RValue copy = Undefined();
    CopyValue(&copy, &v);
    ReleaseValue(&copy);
    ReleaseValue(&v);
    EXPECT_EQ(destroyed, 0);
}

// Guards the double free of two owners: a copy of an owning ptr does not own.
TEST_F(ValueTest, OwnedPointerIsDestroyedOnceByItsOneOwner) {
    int destroyed = 0;
    RValue owner = Pointer(new Counted(&destroyed), kOwnedPointerFlag | 1u);
    RValue copy = Undefined();
    CopyValue(&copy, &owner);
    EXPECT_EQ(copy.ptr, owner.ptr);
    EXPECT_EQ(copy.flags, 1u);  // the rest of the flags word is carried
    EXPECT_FALSE(IsOwnedPointer(copy));

    ReleaseValue(&copy);
    EXPECT_EQ(destroyed, 0);
    ReleaseValue(&owner);
    EXPECT_EQ(destroyed, 1);
    ReleaseValue(&owner);  // a second release finds nothing left to destroy
    EXPECT_EQ(destroyed, 1);
}

TEST_F(ValueTest, CopyValueReferencesTakesTheReferenceForPresetKind) {
    RValue src = String("ref");
    RValue dst{};
    dst.kind = src.kind;
    dst.flags = 7;
    CopyValueReferences(&dst, &src);
    EXPECT_EQ(dst.str, src.str);
    EXPECT_EQ(src.str->refCount, 2);
    EXPECT_EQ(dst.flags, 7u);
    ReleaseValue(&dst);
    ReleaseValue(&src);
}

}  // namespace
