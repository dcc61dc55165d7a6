// The stack, queue, priority and grid built-ins as scripts call them.
#include "data/ds_builtin_fixture.h"

namespace {

class DsSequenceGridBuiltinsTest : public DsBuiltinFixture {};

constexpr const char* kNoSuchStructure = "Data structure with index does not exist.";

TEST_F(DsSequenceGridBuiltinsTest, StacksPopInReverseThenUndefined)
{
    const RValue s = Call("ds_stack_create", {});
    Call("ds_stack_push", {s, R(1), R(2), R(3)});
    // A push without values must leave the stack alone, so the top is still 3 and the pops below
    // give exactly 3, 2 and 1 before undefined.
    Call("ds_stack_push", {s});
    EXPECT_EQ(Real("ds_stack_top", {s}), 3);
    for (double expected : {3, 2, 1}) EXPECT_EQ(Real("ds_stack_pop", {s}), expected);
    EXPECT_EQ(Call("ds_stack_pop", {s}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Raised("ds_stack_push", {R(9)}), kNoSuchStructure);
}

TEST_F(DsSequenceGridBuiltinsTest, QueuesGiveTheOldestFirst)
{
    const RValue q = Call("ds_queue_create", {});
    Call("ds_queue_enqueue", {q, R(1), R(2), R(3)});
    EXPECT_EQ(Real("ds_queue_head", {q}), 1);
    EXPECT_EQ(Real("ds_queue_tail", {q}), 3);
    EXPECT_EQ(Real("ds_queue_dequeue", {q}), 1);
    EXPECT_EQ(Real("ds_queue_size", {q}), 2);
    // The queue is written after 1 has been taken out, so the copy must start with 2.
    const RValue text = Call("ds_queue_write", {q});
    const RValue back = Call("ds_queue_create", {});
    Call("ds_queue_read", {back, text});
    EXPECT_EQ(Real("ds_queue_head", {back}), 2);
    Call("ds_queue_destroy", {q});
    // A second destroy raises an error here, whereas lists and maps accept it quietly.
    EXPECT_EQ(Raised("ds_queue_destroy", {q}), kNoSuchStructure);
}

TEST_F(DsSequenceGridBuiltinsTest, PriorityExtremesAndTheirEmptyAnswers)
{
    const RValue p = Call("ds_priority_create", {});
    // An empty queue answers differently by call: deleting gives a real 0, finding gives
    // undefined. A caller that sees 0 from a delete cannot tell it from a stored 0.
    EXPECT_EQ(Call("ds_priority_delete_min", {p}).Kind(), uint32_t(VALUE_REAL));
    EXPECT_EQ(Real("ds_priority_delete_min", {p}), 0);
    EXPECT_EQ(Call("ds_priority_find_min", {p}).Kind(), uint32_t(VALUE_UNDEFINED));
    // Two entries share priority 1, and the one added first must come out first, both when looked
    // up and when deleted. The value comes before the priority in the arguments.
    Call("ds_priority_add", {p, Str("first"), R(1)});
    Call("ds_priority_add", {p, Str("second"), R(1)});
    Call("ds_priority_add", {p, Str("top"), R(7)});
    EXPECT_EQ(DsTextOf(Call("ds_priority_find_min", {p})), "first");
    EXPECT_EQ(DsTextOf(Call("ds_priority_delete_min", {p})), "first");
    EXPECT_EQ(DsTextOf(Call("ds_priority_delete_min", {p})), "second");
    EXPECT_EQ(Real("ds_priority_find_priority", {p, Str("top")}), 7);
    Call("ds_priority_change_priority", {p, Str("top"), R(2)});
    EXPECT_EQ(Real("ds_priority_find_priority", {p, Str("top")}), 2);
    EXPECT_EQ(DsTextOf(Call("ds_priority_find_max", {p})), "top");
}

TEST_F(DsSequenceGridBuiltinsTest, ReadFlagsSelectTheLegacyReader)
{
    // A legacy record: kind, double and string per value.
    const char* legacy = "65000000010000000000000000000000000000000100000078";
    const RValue s = Call("ds_stack_create", {});
    // The same text is read twice. Without the flag the legacy record does not yield "x", and with
    // it the top is "x", so the flag alone picks the reader.
    Call("ds_stack_read", {s, Str(legacy), R(0)});
    EXPECT_NE(DsTextOf(Call("ds_stack_top", {s})), "x");
    Call("ds_stack_read", {s, Str(legacy), R(1)});
    EXPECT_EQ(DsTextOf(Call("ds_stack_top", {s})), "x");
    const RValue p = Call("ds_priority_create", {});
    // The flag may also be a boolean. The priority read back is the text "p", so legacy priorities
    // need not be numbers.
    Call("ds_priority_read", {p, Str("F5010000010000000000000000000000000000000100000070"
                                     "0000000000000000000000000100000076"),
                              DsBool(true)});
    EXPECT_EQ(DsTextOf(Call("ds_priority_find_min", {p})), "v");
    EXPECT_EQ(DsTextOf(Call("ds_priority_find_priority", {p, Str("v")})), "p");
}

TEST_F(DsSequenceGridBuiltinsTest, GridSetOutsideWarnsAndChangesNothing)
{
    const RValue g = Call("ds_grid_create", {R(3), R(2)});
    // Columns run from 0 to 2, so 3 is the first one outside. The sum over the whole grid stays 0,
    // which shows the value did not end up in some other cell.
    EXPECT_EQ(Printed("ds_grid_set", {g, R(3), R(0), R(5)}),
              "Grid 0, index out of bounds writing [3,0] - size is [3,2]\n");
    EXPECT_EQ(Real("ds_grid_get_sum", {g, R(0), R(0), R(2), R(1)}), 0);
    EXPECT_EQ(Printed("ds_grid_get", {g, R(3), R(0)}), "Grid 0, index out of bounds reading [3,0] - size is [3,2]\n");
    EXPECT_EQ(Call("ds_grid_get", {g, R(3), R(0)}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Printed("ds_grid_add", {g, R(0), R(9), R(5)}),
              "Grid 0, index out of bounds writing [0,9] - size is [3,2]\n");
}

TEST_F(DsSequenceGridBuiltinsTest, GridPrePostAndRegions)
{
    const RValue g = Call("ds_grid_create", {R(4), R(4)});
    EXPECT_EQ(Real("ds_grid_set_post", {g, R(1), R(1), R(6)}), 0);
    EXPECT_EQ(Real("ds_grid_set_pre", {g, R(1), R(1), R(7)}), 7);
    // The corners are given in reverse and still cover columns and rows 2 to 3, four cells of 1.
    // The next call adds 2 to the four cells of row 0. With the 7 at (1,1) the sum is 7 + 4 + 8 =
    // 19.
    Call("ds_grid_set_region", {g, R(3), R(3), R(2), R(2), R(1)});
    Call("ds_grid_add_region", {g, R(0), R(0), R(3), R(0), R(2)});
    EXPECT_EQ(Real("ds_grid_get_sum", {g, R(0), R(0), R(3), R(3)}), 7 + 4 + 8);
    EXPECT_EQ(Real("ds_grid_get_max", {g, R(0), R(0), R(3), R(3)}), 7);
    EXPECT_EQ(Real("ds_grid_value_x", {g, R(0), R(0), R(3), R(3), R(7)}), 1);
    EXPECT_EQ(Real("ds_grid_value_x", {g, R(0), R(0), R(3), R(3), R(99)}), -1);
    // A radius of 0 takes in just the centre cell, which holds 7.
    EXPECT_EQ(Real("ds_grid_get_disk_sum", {g, R(1), R(1), R(0)}), 7);
    // The target starts as a single cell, so the width of 4 shows that reading takes over the
    // stored size as well as the values.
    const RValue copy = Call("ds_grid_create", {R(1), R(1)});
    Call("ds_grid_read", {copy, Call("ds_grid_write", {g})});
    EXPECT_EQ(Real("ds_grid_width", {copy}), 4);
    EXPECT_EQ(Real("ds_grid_get", {copy, R(1), R(1)}), 7);
}

TEST_F(DsSequenceGridBuiltinsTest, DestroyingAGridTwiceRaises)
{
    const RValue g = Call("ds_grid_create", {R(1), R(1)});
    Call("ds_grid_destroy", {g});
    EXPECT_EQ(Raised("ds_grid_destroy", {g}), kNoSuchStructure);
    EXPECT_EQ(Raised("ds_grid_get", {g, R(0), R(0)}), kNoSuchStructure);
    const RValue other = Call("ds_grid_create", {R(1), R(1)});
    // The target grid exists here, so the error comes from the missing source.
    EXPECT_EQ(Raised("ds_grid_copy", {other, R(7)}), kNoSuchStructure);
}

TEST_F(DsSequenceGridBuiltinsTest, TheFastAccessorsStayInsideTheCells)
{
    const RValue g = Call("ds_grid_create", {R(2), R(2)});
    // With false the accessors skip the warnings but not the bounds: an outside write prints
    // nothing and an outside read answers undefined. Even the missing grid 40 raises no error,
    // while a valid cell still stores its 3.
    InitDsGridAccessors(false);
    EXPECT_EQ(Printed("ds_grid_set", {g, R(5), R(0), R(3)}), "");
    EXPECT_EQ(Call("ds_grid_get", {g, R(5), R(0)}).Kind(), uint32_t(VALUE_UNDEFINED));
    EXPECT_EQ(Call("ds_grid_get", {R(40), R(0), R(0)}).Kind(), uint32_t(VALUE_UNDEFINED));
    Call("ds_grid_set", {R(40), R(0), R(0), R(1)});
    Call("ds_grid_set", {g, R(1), R(1), R(3)});
    EXPECT_EQ(Real("ds_grid_get", {g, R(1), R(1)}), 3);
    // Puts the reporting accessors back, and the same outside write prints again. Tests that
    // expect warnings depend on this setting.
    InitDsGridAccessors(true);
    EXPECT_NE(Printed("ds_grid_set", {g, R(5), R(0), R(3)}), "");
}

}  // namespace
