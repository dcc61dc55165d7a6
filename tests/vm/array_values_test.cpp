// Arrays made by engine code: reals, mixed reals and strings, and appends.
#include <gtest/gtest.h>

#include <string>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_table.h"
#include "core/string_record.h"
#include "core/test_instance.h"
#include "vm/array_values.h"

namespace {

class ArrayValuesTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ObjectTable_Reset();
        GC_ResetBarrierState();
        // Starting as undefined leaves the first NewArrayValue with no earlier array to drop.
        value_.kind = VALUE_UNDEFINED;
    }
    void TearDown() override
    {
        // The fixture holds the one reference to the last array made, so it is given up here,
        // before the collected objects are reset.
        ReleaseValue(&value_);
        ResetCollectedObjects();
    }
    RValue value_{};
};

TEST_F(ArrayValuesTest, RealsMixedItemsAndPushes)
{
    const double reals[3] = {1.5, -2, 8};
    NewArrayValue(&value_, 3, reals);
    ASSERT_EQ(value_.Kind(), VALUE_ARRAY);
    ASSERT_EQ(value_.arr->length, 3);
    EXPECT_EQ(value_.arr->items[1].real, -2.0);
    EXPECT_EQ(value_.arr->refCount, 1);

    // The second field picks the kind: a null text makes the real 4.0, while a non-null text makes
    // a string and the 0.0 beside it goes unused.
    const MixedArrayItem items[2] = {{4.0, nullptr}, {0.0, "text"}};
    NewArrayValueMixed(&value_, 2, items);  // replaces (releases) the first array
    ASSERT_EQ(value_.arr->length, 2);
    EXPECT_EQ(value_.arr->items[0].Kind(), VALUE_REAL);
    EXPECT_EQ(value_.arr->items[0].real, 4.0);
    ASSERT_EQ(value_.arr->items[1].Kind(), VALUE_STRING);
    EXPECT_EQ(std::string(value_.arr->items[1].str->text), "text");

    RValue item{};
    item.kind = VALUE_REAL;
    item.real = 9;
    // The push lands at the old length, so 9 goes to index 2 and the length goes from 2 to 3.
    Array_PushValue(&value_, item);
    EXPECT_EQ(value_.arr->length, 3);
    EXPECT_EQ(value_.arr->items[2].real, 9.0);

    RValue notArray{};
    notArray.kind = VALUE_REAL;
    Array_PushValue(&notArray, item);  // nothing to append to
    EXPECT_EQ(notArray.Kind(), VALUE_REAL);
}

}  // namespace
