// Path and timeline variables: defaults without the block, the block made by
// the first write, clamping and rounding.
#include <gtest/gtest.h>

#include "builtin_vars_support.h"

using namespace bvartest;

namespace {

// Follows the path and timeline rows of one instance as its pathTimeline pointer goes from null to
// a block. While it is null, reads give fixed defaults; a write to a row stored in the block
// creates it, and from then on reads give the block's own values. The timeline_running row is the
// exception, since its flag sits in the instance's flags.
class PathVarsTest : public InstanceVarsTest {};

TEST_F(PathVarsTest, DefaultsWithoutTheBlock)
{
    ASSERT_EQ(self->pathTimeline, nullptr);
    const struct {
        const char* name;
        double read;
    } cases[] = {{"path_index", -1},      {"path_position", 0},      {"path_speed", 0},
                 {"path_scale", 0},       {"timeline_index", -1},    {"timeline_position", -1},
                 {"timeline_speed", -1},  {"timeline_running", 0},   {"path_endaction", 0}};
    for (const auto& c : cases) EXPECT_EQ(Read(c.name), c.read) << c.name;
    EXPECT_EQ(self->pathTimeline, nullptr);  // reads never make it
}

TEST_F(PathVarsTest, AnyWriteMakesTheBlockWithItsStartValues)
{
    // Creating the block changes rows that were not written: timeline_position goes from -1 to 0
    // and timeline_speed from -1 to 1, while path_index stays -1.
    Write("path_speed", 2);
    ASSERT_NE(self->pathTimeline, nullptr);
    EXPECT_EQ(Read("path_index"), -1);
    EXPECT_EQ(Read("path_scale"), 0);
    EXPECT_EQ(Read("timeline_position"), 0);
    EXPECT_EQ(Read("timeline_speed"), 1);
    EXPECT_EQ(Read("path_speed"), 2);
}

TEST_F(PathVarsTest, PositionsClampToTheUnitRange)
{
    const struct {
        double written, read;
    } cases[] = {{1.5, 1}, {-3, 0}, {0.25, 0.25}};
    for (const char* name : {"path_position", "path_positionprevious"}) {
        for (const auto& c : cases) {
            Write(name, c.written);
            EXPECT_EQ(Read(name), c.read) << name << " " << c.written;
        }
    }
}

TEST_F(PathVarsTest, RoundedRowsAndFlags)
{
    // Indexes round halves to even, so 2.5 gives 2 and 3.5 gives 4. The two timeline flags need a
    // rounded value above zero: 0.5 and -2 both read 0.
    const struct {
        const char* name;
        double written, read;
    } cases[] = {{"timeline_index", 2.5, 2}, {"timeline_index", 3.5, 4}, {"path_endaction", 1.5, 2},
                 {"timeline_running", 0.5, 0}, {"timeline_running", 0.7, 1}, {"timeline_loop", 1, 1},
                 {"timeline_loop", -2, 0}};
    for (const auto& c : cases) {
        Write(c.name, c.written);
        EXPECT_EQ(Read(c.name), c.read) << c.name << " " << c.written;
    }
}

TEST_F(PathVarsTest, FlagWritesDoNotMakeTheBlock)
{
    Write("timeline_running", 1);
    // A timeline can be marked as running while the pointer is still null, so code that acts on
    // the flag cannot take the block for granted.
    EXPECT_EQ(self->pathTimeline, nullptr);
    EXPECT_NE(self->flags & kInstTimelineRunning, 0u);
}

}  // namespace
