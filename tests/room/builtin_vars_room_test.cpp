// Room, background and view variables over the current room, and their
// fallbacks while no room is current.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/builtin_vars_support.h"
#include "core/timing.h"
#include "game/game_loop_state.h"
#include "core/header_flags.h"
#include "game/run_state.h"
#include "game/object_def_support.h"
#include "game/object_definitions.h"
#include "gfx/display.h"
#include "gfx/transform.h"
#include "room/room.h"
#include "room/room_instances.h"
#include "room/room_table.h"

using namespace bvartest;

namespace {

// Reads and writes built-in variables by name and compares what lands in the current CRoom or in
// the globals beside it. SetUp makes a fresh room current, and the fallback tests take it away
// again with SetCurrentRoom(nullptr). A written value passes through a conversion that depends on
// its row, so tests check the value read back, the field behind it, or both. The instance rows
// follow the room's active list, while writing room leaves a request for the frame loop. TearDown
// puts shared globals back, since they outlive the fixture.
class RoomVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        room_ = std::make_unique<CRoom>();
        SetCurrentRoom(room_.get());
    }
    void TearDown() override
    {
        // The current-room pointer is cleared before the room dies, and the room takes its
        // instances with it before the object definitions are freed.
        SetCurrentRoom(nullptr);
        room_.reset();  // deletes the instances a test made in it
        Objects_Free();
        TestInstanceQueues_Free();
        // The id counter, version flag and room request below are shared by the whole process. A
        // leftover kRoomChangeAbort, for one, would make the next test's write to room do nothing.
        SetLastInstanceId(0);
        Room_Free();
        GameVersion2Flag = false;
        g_RunState.transitionKind = 0;
        RoomChangeRequest = 0;
        BuiltinVarsTest::TearDown();
    }
    std::unique_ptr<CRoom> room_;
};

TEST_F(RoomVarsTest, NoRoomFallbacks)
{
    SetCurrentRoom(nullptr);
    const struct {
        const char* name;
        // The fallback differs by row: -1 for most, -4 (no instance) for instance_id, and 0 for
        // the background sizes, view_camera and transition_steps.
        double read;
    } cases[] = {{"room_width", -1},         {"room_height", -1},      {"room_persistent", -1},
                 {"instance_count", -1},     {"instance_id", -4},      {"background_color", -1},
                 {"background_showcolour", -1}, {"background_visible", -1}, {"background_x", -1},
                 {"background_width", 0},    {"background_height", 0}, {"view_enabled", -1},
                 {"view_current", -1},       {"view_xview", -1},       {"view_hport", -1},
                 {"view_surface_id", -1},    {"view_camera", 0},       {"room_speed", -1},
                 {"transition_steps", 0}};
    for (const auto& c : cases) EXPECT_EQ(GetReal(c.name), c.read) << c.name;
    EXPECT_EQ(GetText("room_caption"), "");
    // Writes are ignored, not a crash.
    EXPECT_TRUE(SetReal("room_width", 100));
    EXPECT_TRUE(SetReal("view_xview", 5, 2));
    EXPECT_TRUE(SetReal("room_speed", 30));
}

TEST_F(RoomVarsTest, ViewPortWriteWithoutARoomStillMarksTheBounds)
{
    SetCurrentRoom(nullptr);
    // The counter is shared and may already have moved, so the test looks at the difference and
    // not at the absolute value.
    const uint32_t before = ViewBoundsInvalidations;
    SetReal("view_wport", 320);
    EXPECT_EQ(ViewBoundsInvalidations, before + 1);
    SetReal("view_hborder", 3);  // not a bounds row
    EXPECT_EQ(ViewBoundsInvalidations, before + 1);
}

TEST_F(RoomVarsTest, ViewAndBackgroundIndexClampToSlotZero)
{
    SetReal("view_xview", 11, 3);
    EXPECT_EQ(room_->views[3].viewX, 11.0f);
    // An index outside the slots goes to slot 0. The written number changes with the index so that
    // one pass cannot succeed on the value of the pass before: 9 writes 42, 8 writes 41 and -1
    // writes 39.
    for (int32_t index : {kBuiltinNoIndex, 9, 8, -1}) {
        SetReal("view_xview", 40 + index % 7, index);
        EXPECT_EQ(room_->views[0].viewX, static_cast<float>(40 + index % 7)) << index;
        EXPECT_EQ(GetReal("view_xview", index), GetReal("view_xview", 0)) << index;
    }
    SetReal("background_y", 7, 12);
    EXPECT_EQ(room_->backgrounds[0].y, 7.0f);
}

TEST_F(RoomVarsTest, ConversionsPerRow)
{
    // Integer rows round a tie to the even neighbour: 100.5 gives 100, 101.5 gives 102 and 255.5
    // gives 256. Flag rows turn on above 0.5, so 0.5 and -1 read as 0 and 0.7 as 1. Float rows
    // lose precision, so the expected value goes through a float as well.
    const struct {
        const char* name;
        double written;
        double read;
    } cases[] = {
        {"room_width", 100.5, 100},     {"room_height", 101.5, 102},    {"background_index", 2.5, 2},
        {"background_x", 0.1, static_cast<double>(0.1f)}, {"background_alpha", 0.3, static_cast<double>(0.3f)},
        {"background_visible", 0.5, 0}, {"background_visible", 0.7, 1}, {"background_htiled", -1, 0},
        {"view_xport", 3.5, 4},         {"view_angle", 1.1, static_cast<double>(1.1f)},
        {"view_visible", 1, 1},         {"view_object", 6.5, 6},        {"view_camera", 4, 4},
        {"room_persistent", 0.7, 1},    {"view_enabled", 0.4, 0},       {"background_blend", 255.5, 256},
    };
    for (const auto& c : cases) {
        // Index 1 is passed to rows without an array too, such as room_width, where it must make
        // no difference.
        EXPECT_TRUE(SetReal(c.name, c.written, 1));
        EXPECT_EQ(GetReal(c.name, 1), c.read) << c.name << " " << c.written;
    }
}

TEST_F(RoomVarsTest, ColourSpellingsShareTheRoomColour)
{
    // Written through one spelling and read through the other, so two separate stores would be
    // noticed.
    SetReal("background_colour", 0x123456);
    EXPECT_EQ(GetReal("background_color"), 0x123456);
    SetReal("background_showcolor", 0);
    EXPECT_EQ(GetReal("background_showcolour"), 0);
    EXPECT_FALSE(room_->showColour);
}

TEST_F(RoomVarsTest, CaptionCopiesStringsAndNumbersClearIt)
{
    RValue caption = Text("Level 1");
    Set("room_caption", caption);
    // The value is released before the caption is read, so the room must hold text of its own and
    // not lean on the caller's string.
    ReleaseValue(&caption);
    EXPECT_EQ(GetText("room_caption"), "Level 1");
    SetReal("room_caption", 3);
    // A number leaves the optional without a value, which is not the same state as holding an
    // empty string, though both read as empty text.
    EXPECT_FALSE(room_->caption.has_value());
    EXPECT_EQ(GetText("room_caption"), "");
}

TEST_F(RoomVarsTest, RoomSpeedRoundsForTheTestAndTruncatesForTheRoom)
{
    // 2.7 rounds to 3 for the check that it is at least 1, but what gets stored is its truncation,
    // 2.
    EXPECT_TRUE(SetReal("room_speed", 2.7));
    EXPECT_EQ(room_->speed, 2);
    EXPECT_EQ(GetReal("room_speed"), 2);
    // 0.5 up to below 1 rounds to 1 and passes; storing its truncation (0)
    // would make the frame loop divide by zero.
    EXPECT_TRUE(SetReal("room_speed", 0.8));
    EXPECT_EQ(room_->speed, 1);
    // These round to 0 or below: 0.4 to 0, 0.5 to 0 because a tie goes to the even number, and -3
    // stays -3. The write raises an error, returns false and leaves the earlier speed of 1 in
    // place.
    for (double bad : {0.4, 0.5, -3.0}) {
        EXPECT_TRUE(RaisesSuppressed([&] { EXPECT_FALSE(SetReal("room_speed", bad)); })) << bad;
        EXPECT_EQ(room_->speed, 1);
    }
}

TEST_F(RoomVarsTest, RoomSpeedWithTheGameSpeedFlagDrivesTheFrameTimer)
{
    // With this flag set the speed goes to the frame timer unrounded, and reads come from there.
    // The room's own field keeps the 30 it started with.
    GameVersion2Flag = true;
    const double before = GameFrameTimer.Target();
    SetReal("room_speed", 2.7);
    EXPECT_EQ(GameFrameTimer.Target(), 2.7);
    EXPECT_EQ(GetReal("room_speed"), 2.7);
    EXPECT_EQ(room_->speed, 30);
    // The timer is global and TearDown does not reset it, so the old target is put back here.
    GameFrameTimer.SetFps(before);
}

TEST_F(RoomVarsTest, TransitionKindStaysZero)
{
    SetReal("transition_kind", 3);
    EXPECT_EQ(GetReal("transition_kind"), 0);
    // The write is reported as handled, yet the value that reads back is still 0.
    EXPECT_TRUE(SetReal("transition_steps", 9));
    EXPECT_EQ(GetReal("transition_steps"), 0);
}

TEST_F(RoomVarsTest, InstanceIdOutsideTheListIsNoone)
{
    EXPECT_EQ(GetReal("instance_count"), 0);
    // On an empty list even index 0 lies past the end.
    for (int32_t index : {-1, 0, kBuiltinNoIndex}) EXPECT_EQ(GetReal("instance_id", index), -4) << index;
}

// The rows read the current room's own active list, in its (depth) order.
TEST_F(RoomVarsTest, InstanceRowsFollowTheRoomsActiveList)
{
    RoomInstances_Install();
    SetLastInstanceId(100000);
    TestObjects_Define(0, "obj_a");
    CInstance* deep = room_->CreateInstanceAtDepth(0, 0, 5, 0);
    CInstance* shallow = room_->CreateInstanceAtDepth(0, 0, -5, 0);
    ASSERT_NE(deep, nullptr);
    ASSERT_NE(shallow, nullptr);
    EXPECT_EQ(GetReal("instance_count"), 2);
    std::vector<double> listed;
    // The list is walked by hand to get the expected ids. The test thus ties row N to list
    // position N without fixing which of the two depths comes first.
    for (const CInstance* i = room_->active.head; i != nullptr; i = i->roomNext) listed.push_back(i->i_id);
    ASSERT_EQ(listed.size(), 2u);
    EXPECT_EQ(GetReal("instance_id", 0), listed[0]);
    EXPECT_EQ(GetReal("instance_id", 1), listed[1]);
    EXPECT_NE(listed[0], listed[1]);
    // Together with the two ids being different, this shows that both instances are listed and
    // nothing else is.
    for (double id : listed) EXPECT_TRUE(id == deep->i_id || id == shallow->i_id) << id;
    // With two instances the valid indices are 0 and 1, so 2 is the first one past the end.
    for (int32_t index : {-1, 2, kBuiltinNoIndex}) EXPECT_EQ(GetReal("instance_id", index), -4) << index;
}

TEST_F(RoomVarsTest, WritingRoomRequestsAChange)
{
    Room_Init();
    ASSERT_EQ(Room_Add(), 0);
    ASSERT_EQ(Room_Add(), 1);
    g_RunState.currentRoomIndex = 0;
    RoomChangeRequest = kRoomChangeNone;
    // The write stores the wanted index as a request and does not touch currentRoomIndex, which is
    // why room still reads 0 below.
    EXPECT_TRUE(SetReal("room", 1));
    EXPECT_EQ(RoomChangeRequest, 1);
    EXPECT_EQ(GetReal("room"), 0);
    // No room 5 exists: the request is reported and becomes -400.
    EXPECT_TRUE(RaisesSuppressed([] { SetReal("room", 5); }));
    EXPECT_EQ(RoomChangeRequest, kRoomChangeAbort);
    EXPECT_EQ(GetReal("room"), 0);  // the room changes later, in the frame loop
    // While the game is ending nothing changes.
    SetReal("room", 0);
    EXPECT_EQ(RoomChangeRequest, kRoomChangeAbort);
}

}  // namespace
