// Element references (the ptr values of nested array writes): they survive
// the growth of their array, are shared per element, go stale with their
// array, and nothing but a live reference is ever followed.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/test_instance.h"
#include "vm/array_access.h"
#include "vm/array_ops.h"
#include "support/vm_harness.h"

namespace {

using namespace vmtest;

RValue UndefinedValue()
{
    RValue v{};
    v.kind = VALUE_UNDEFINED;
    return v;
}

RValue PtrValue(uint64_t payload)
{
    RValue v{};
    v.i64 = static_cast<int64_t>(payload);
    v.kind = VALUE_PTR;
    return v;
}

// grow(a): a grows in place to 1,001 items (its item block moves); returns 0.
void GrowTo1001(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (argc >= 1 && args[0].Kind() == VALUE_ARRAY) ArrayOps_Resize(args[0].arr, 1001);
    result = Real(0);
}

class ElementRefTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        CurrentArrayOwner = 0x10;
        ArrayIndexErrorState_Clear();
        baseline_ = ElementRef_LiveCount();
    }
    void TearDown() override
    {
        ReleaseValue(&holder_);
        ResetCollectedObjects();
        CurrentArrayOwner = 0;
        CurrentArrayReference = nullptr;
        EXPECT_EQ(ElementRef_LiveCount(), baseline_) << "destroyed arrays release their cells";
    }
    // holder_ = [0, 0, ...] (n items)
    RefDynamicArrayOfRValue* Holder(int32_t n)
    {
        const RValue zero = Real(0);
        for (int32_t i = n - 1; i >= 0; --i) ArraySetElement(&holder_, &zero, nullptr, i);
        return holder_.arr;
    }
    // A reference to element i of holder_, made the way pushac makes it.
    RValue RefTo(int32_t i)
    {
        RValue ref = UndefinedValue();
        EXPECT_TRUE(ArrayGetElement(&ref, &holder_, nullptr, i, true, false));
        return ref;
    }
    RValue holder_ = UndefinedValue();
    int32_t baseline_ = 0;
};

// a[0][grow(a)] = 7 where grow moves a's item block between the reference to
// a[0] and the store: the store lands in the grown array.
TEST_F(ElementRefTest, NestedStoreLandsInTheArrayGrownByTheIndexExpression)
{
    Harness h;
    RegisterBuiltinFunction("grow", GrowTo1001, 1, 0);
    CCode* code = h.Code(R"(
        push.i 0
        push.i 0
        pop.v.i local.a[]
        push.i 7
        conv.i.v
        push.i 0
        push.v &local.a[]
        push.v local.a
        call.i grow, 1
        conv.v.i
        popaf
        push.v local.a
        ret.v
    )");
    RValue a = h.Run(code);
    ASSERT_EQ(a.Kind(), VALUE_ARRAY);
    ASSERT_EQ(a.arr->length, 1001);
    const RValue& row = a.arr->items[0];
    ASSERT_EQ(row.Kind(), VALUE_ARRAY);
    ASSERT_EQ(row.arr->length, 1);
    EXPECT_EQ(row.arr->items[0].real, 7);
    ReleaseValue(&a);
}

TEST_F(ElementRefTest, AReferenceFollowsItsElementIntoTheGrownItemBlock)
{
    RefDynamicArrayOfRValue* array = Holder(2);
    const RValue ref = RefTo(1);
    ArrayOps_Resize(array, 5000);
    RValue* element = ElementRef_Resolve(ref);
    EXPECT_EQ(element, &array->items[1]);
    EXPECT_EQ(element->Kind(), VALUE_ARRAY) << "made an array by the reference";
}

TEST_F(ElementRefTest, AnIndexPastTheEndResolvesToNothingUntilTheArrayRegrows)
{
    RefDynamicArrayOfRValue* array = Holder(3);
    const RValue ref = RefTo(2);
    ArrayOps_Resize(array, 1);
    EXPECT_EQ(ElementRef_Resolve(ref), nullptr);
    ArrayOps_Resize(array, 3);
    EXPECT_EQ(ElementRef_Resolve(ref), &array->items[2]);
}

TEST_F(ElementRefTest, RepeatedReferencesToOneElementShareOneCell)
{
    Holder(4);
    const RValue first = RefTo(0);
    const int32_t afterFirst = ElementRef_LiveCount();
    for (int i = 0; i < 1000; ++i) {
        const RValue again = RefTo(0);
        EXPECT_EQ(again.i64, first.i64);
    }
    EXPECT_EQ(ElementRef_LiveCount(), afterFirst);
    RefTo(3);
    EXPECT_EQ(ElementRef_LiveCount(), afterFirst + 1);
}

TEST_F(ElementRefTest, ReferencesGoStaleWhenTheCollectorFreesTheirArray)
{
    RefDynamicArrayOfRValue* array = Holder(2);
    const RValue ref = RefTo(0);
    ASSERT_NE(ElementRef_Resolve(ref), nullptr);
    array->ClearWeakRefs();  // what the sweep does before handing the array over
    EXPECT_EQ(ElementRef_Resolve(ref), nullptr);
    EXPECT_EQ(ElementRef_LiveCount(), baseline_);
    // A new reference takes the freed cell under a new generation: the old
    // handle still names nothing.
    const RValue fresh = RefTo(1);
    EXPECT_NE(fresh.i64, ref.i64);
    EXPECT_EQ(ElementRef_Resolve(ref), nullptr);
    EXPECT_NE(ElementRef_Resolve(fresh), nullptr);
}

TEST_F(ElementRefTest, PtrValuesTheRuntimeDidNotMakeResolveToNothing)
{
    Holder(1);
    const RValue real = RefTo(0);
    const uint64_t handle = static_cast<uint64_t>(real.i64);
    const uint64_t forged[] = {
        0,                                           // pointer_null
        1,                                           // ptr(1)
        ~uint64_t(0),                                // pointer_invalid
        reinterpret_cast<uintptr_t>(&holder_),       // a real variable's address
        handle + 1,                                  // a cell never handed out
        handle ^ (uint64_t(1) << 24),                // another generation
        handle & ~(uint64_t(0xFFFF) << 48),          // without the tag
    };
    for (uint64_t payload : forged) EXPECT_EQ(ElementRef_Resolve(PtrValue(payload)), nullptr) << std::hex << payload;
    RValue notPtr = real;
    notPtr.kind = VALUE_INT64;
    EXPECT_EQ(ElementRef_Resolve(notPtr), nullptr);
}

}  // namespace
