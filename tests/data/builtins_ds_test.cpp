// The pool-wide data-structure built-ins (ds_exists, ds_set_precision) as
// registered, the release-mode switch of the grid accessors, and what
// freeing every container at shutdown resets.
#include <gtest/gtest.h>

#include <cstring>

#include "data/async_event_maps.h"
#include "data/builtins_ds.h"
#include "data/ds_grid.h"
#include "data/ds_pools.h"
#include "data/ds_builtin_fixture.h"
#include "data/ds_test_values.h"
#include "vm/value_compare.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"
#include "support/raised_message.h"

namespace {

class DsBuiltinsTest : public DsBuiltinFixture {
protected:
    // Hides the inherited Call and runs the handler directly on the caller's array. The result
    // starts as undefined, so a handler that writes nothing is seen as undefined, not as a stray
    // zero.
    static RValue Call(const char* name, int32_t argc, RValue* args)
    {
        int32_t index = -1;
        EXPECT_TRUE(FindFunctionByName(name, &index)) << name;
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        // EXPECT_TRUE does not leave the function, so a failed lookup still gets here and must not
        // be used as an index.
        if (index < 0) return result;
        RunningBuiltinName = name;
        BuiltinFunctionAt(index)->handler(result, nullptr, nullptr, argc, args);
        RunningBuiltinName = nullptr;
        return result;
    }
};

TEST_F(DsBuiltinsTest, TheFamiliesRegisterInOrderAfterThePoolWideTwo)
{
    ASSERT_EQ(BuiltinFunctionCount(), 136);
    EXPECT_STREQ(BuiltinFunctionAt(0)->name, "ds_set_precision");
    EXPECT_EQ(BuiltinFunctionAt(0)->argumentCount, 1);
    EXPECT_STREQ(BuiltinFunctionAt(1)->name, "ds_exists");
    EXPECT_EQ(BuiltinFunctionAt(1)->argumentCount, 2);
    struct Row {
        int32_t position;
        const char* name;
        int32_t argumentCount;
    };
    // The create rows sit at 2, 13, 25, 48, 80 and 96, so adding one built-in to a family moves
    // every later row. The last row, 135, must stay one below the count of 136.
    for (const Row& r : {Row{2, "ds_stack_create", 0}, Row{13, "ds_queue_create", 0},
                         Row{25, "ds_list_create", 0}, Row{48, "ds_map_create", -1},
                         Row{75, "ds_map_read", -1}, Row{76, "ds_map_secure_save", 2},
                         Row{79, "ds_map_secure_load_buffer", 1}, Row{80, "ds_priority_create", 0},
                         Row{96, "ds_grid_create", 2}, Row{135, "ds_grid_read", -1},
                         Row{31, "ds_list_add", -1}, Row{8, "ds_stack_push", -1}}) {
        const BuiltinFunction* f = BuiltinFunctionAt(r.position);
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->name, r.name) << r.position;
        EXPECT_EQ(f->argumentCount, r.argumentCount) << r.name;
    }
}

TEST_F(DsBuiltinsTest, ExistsAnswersPerKindAndNeverRaises)
{
    // SetUp has emptied the pools, so this is the only live container and list + 1 is sure to be
    // an unused index.
    const int32_t list = DsList_Create();
    struct Case {
        double index, kind, expected;
    };
    // The index and the kind must both fit. The live list gives 0 when asked for as a map, and
    // kinds 0 and 7 answer 0 instead of raising.
    for (const Case& c : {Case{double(list), DS_KIND_LIST, 1}, Case{double(list), DS_KIND_MAP, 0},
                          Case{double(list + 1), DS_KIND_LIST, 0}, Case{-1, DS_KIND_LIST, 0},
                          Case{double(list), 0, 0}, Case{double(list), 7, 0}}) {
        RValue args[2] = {DsReal(c.index), DsReal(c.kind)};
        const RValue r = Call("ds_exists", 2, args);
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_REAL));
        EXPECT_EQ(r.real, c.expected) << c.index << " of kind " << c.kind;
    }
}

TEST_F(DsBuiltinsTest, SetPrecisionStoresTheMagnitude)
{
    RValue arg = DsReal(-0.5);
    Call("ds_set_precision", 1, &arg);
    EXPECT_EQ(DsPrecision, 0.5);
    // The values differ by 0.4, which is within the stored 0.5, so they compare as equal. TearDown
    // puts the default precision back because the setting is global.
    EXPECT_EQ(RValue_DeepEquals(DsReal(1.0), DsReal(1.4), DsPrecision), 0);
}

TEST_F(DsBuiltinsTest, TooFewArgumentsRaiseWithoutReading)
{
    for (const char* name : {"ds_set_precision", "ds_exists"}) {
        // The argument array is null here, so the count has to be checked before the first
        // argument is touched.
        const std::string message = testsupport::RaisedMessage([&] { Call(name, 0, nullptr); });
        EXPECT_NE(message.find(std::string(name) + " :: takes"), std::string::npos) << name << ": " << message;
    }
}

TEST_F(DsBuiltinsTest, GridAccessorsFollowTheReleaseModeSwitch)
{
    // The flag passed in becomes DsGridCheckedMode unchanged. TearDown sets it to true again for
    // later tests.
    InitDsGridAccessors(false);
    EXPECT_FALSE(DsGridCheckedMode);
    InitDsGridAccessors(true);
    EXPECT_TRUE(DsGridCheckedMode);
}

TEST_F(DsBuiltinsTest, FreeingEveryContainerPutsAsyncLoadBack)
{
    // The global holds the index of a live map. Once the maps are freed that index could later
    // name an unrelated one, hence the reset.
    AsyncLoadMapId = DsMap_Create();
    Ds_FreeAll();
    EXPECT_EQ(AsyncLoadMapId, -1);
}

}  // namespace
