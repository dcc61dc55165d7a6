// The surface built-ins called by name as the interpreter calls them, on the
// recording device: defaults, refusals and their texts, the application
// surface's requested size, the depth switch and the debugger's log lines.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "core/header_flags.h"
#include "debug/debug_event_log.h"
#include "game/data_file.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "graphic_builtins_support.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "room/room.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "vm/builtin_registry.h"

namespace {

using graphictest::Real;

// RecordEvent is a plain function with no fixture to write to, so its events go into this
// variable; SetUp empties it for each test.
std::vector<std::pair<int32_t, std::string>> g_events;
void RecordEvent(int32_t type, const char* text) { g_events.emplace_back(type, text); }

class SurfaceBuiltinsTest : public graphictest::BuiltinCalls {
protected:
    void SetUp() override
    {
        device_ = &testsupport::UseRecordingDevice();
        // The table is emptied before registering, so the graphic built-ins are not added on top
        // of entries left by another test.
        ClearBuiltinFunctions();
        InitGraphicFunctions();
        AppSurface_ResetWords();
        g_SurfaceDepthEnabled = true;
        g_events.clear();
        savedSink_ = DebugLogEventSink;
        DebugLogEventSink = RecordEvent;
    }
    void TearDown() override
    {
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        while (Surface_StackDepth() > 0) Surface_ResetTarget();
        // The loop above has emptied the target stack first, since a surface that is still a
        // target refuses to be freed.
        testsupport::ResetDrawingState();
        ClearBuiltinFunctions();
        AppSurface_ResetWords();
        g_SurfaceDepthEnabled = true;
        DebugLogEventSink = savedSink_;
        // These globals are changed by single tests and put back here for all of them, so a test
        // that stops at a failed assertion does not affect the next.
        GameVersion2Flag = false;
        g_GameData.debuggerDisabled = true;
        g_RunState.currentRoom = nullptr;
    }
    int32_t Create(int32_t w, int32_t h) { return int32_t(Number("surface_create", {Real(w), Real(h)})); }

    gpu::RecordingDevice* device_ = nullptr;
    DebugEventSink savedSink_ = nullptr;
};

TEST_F(SurfaceBuiltinsTest, EveryNameIsRegisteredWithItsCount)
{
    struct Row {
        const char* name;
        int32_t count;
    };
    const Row rows[] = {
        {"surface_create", 2}, {"surface_create_ext", 3}, {"surface_resize", 3}, {"surface_free", 1},
        {"surface_exists", 1}, {"surface_get_width", 1}, {"surface_get_height", 1}, {"surface_get_texture", 1},
        {"surface_set_target", 1}, {"surface_set_target_ext", 2}, {"surface_reset_target", 0},
        {"surface_get_target", 0}, {"surface_get_target_ext", 1}, {"surface_depth_disable", 1},
        {"surface_get_depth_disable", 0}, {"surface_getpixel_ext", 3}, {"surface_getpixel", 3},
        {"surface_save", 2}, {"surface_save_part", 6}, {"surface_copy", 4}, {"surface_copy_part", 8},
        {"draw_surface", 3}, {"draw_surface_ext", 8}, {"draw_surface_general", 15}, {"draw_surface_part", 7},
        {"draw_surface_part_ext", 11}, {"draw_surface_stretched", 5}, {"draw_surface_stretched_ext", 7},
        {"draw_surface_tiled", 3}, {"draw_surface_tiled_ext", 7},
    };
    // Starting at -1 lets the first built-in have index 0. From then on each index must be higher
    // than the one before, so the order of the rows is part of the check.
    int32_t previous = -1;
    for (const Row& row : rows) {
        int32_t index = -1;
        ASSERT_TRUE(FindFunctionByName(row.name, &index)) << row.name;
        EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, row.count) << row.name;
        EXPECT_GT(index, previous) << row.name << " registers in table order";
        previous = index;
    }
}

TEST_F(SurfaceBuiltinsTest, CreateRefusesZeroAndHandsNegativeSizesOn)
{
    EXPECT_EQ(Raised("surface_create", {Real(0), Real(8)}), "Can't create a surface with either a width or height of 0");
    EXPECT_EQ(Raised("surface_create", {Real(8), Real(0)}), "Can't create a surface with either a width or height of 0");
    // The built-in itself refuses only zero. A negative size goes on to the surface code, which
    // refuses it with a different text.
    EXPECT_EQ(Raised("surface_create", {Real(-1), Real(8)}), "Invalid surface dimensions");
    EXPECT_EQ(Surface_Count(), 0);
    const int32_t id = Create(10, 20);
    // The refused calls used up no id, so the first real surface gets 0. This makes 0 a valid id,
    // and existence must not be tested by comparing with zero.
    EXPECT_EQ(id, 0);
    EXPECT_EQ(Number("surface_exists", {Real(id)}), 1.0);
    EXPECT_EQ(Number("surface_exists", {Real(5)}), 0.0);
    EXPECT_EQ(Number("surface_get_width", {Real(id)}), 10.0);
    EXPECT_EQ(Number("surface_get_height", {Real(id)}), 20.0);
    EXPECT_EQ(Number("surface_get_width", {Real(5)}), -1.0);
    const RValue texture = Call("surface_get_texture", {Real(id)});
    EXPECT_EQ(texture.Kind(), VALUE_PTR);
    // The texture number is carried in the integer member of a value of pointer kind, so reading
    // it as a real would be wrong.
    EXPECT_EQ(texture.i64, Surface_GetTexture(id));
    EXPECT_EQ(Raised("surface_create_ext", {Real(1), Real(1), Real(1)}), "surface_create_ext() not supported");
}

TEST_F(SurfaceBuiltinsTest, ResizingTheApplicationSurfaceIsRequestedForTheNextRoomDraw)
{
    const int32_t app = Create(32, 32);
    // Writing the id here is what makes this surface the application surface; surface_resize
    // compares against it and only records the request.
    g_AppSurface.surfaceId = app;
    EXPECT_EQ(Number("surface_resize", {Real(app), Real(8192), Real(8192)}), 1.0);
    EXPECT_EQ(g_AppSurface.resizePending, 1);
    EXPECT_EQ(g_AppSurface.pendingWidth, 8192);
    EXPECT_EQ(g_AppSurface.pendingHeight, 8192);
    EXPECT_EQ(Surface_Get(app)->width, 32) << "re-made by the room draw, not here";
    // Each pair has one bad dimension, so both are checked separately. 8192 was accepted above,
    // which makes 8193 the first size refused.
    for (const auto& [w, h] : {std::pair{8193, 10}, std::pair{10, 8193}, std::pair{0, 10}, std::pair{10, -1}})
        EXPECT_EQ(Raised("surface_resize", {Real(app), Real(w), Real(h)}), "Invalid surface dimensions") << w << "x" << h;
    EXPECT_EQ(Raised("surface_resize", {Real(77), Real(4), Real(4)}), "Surface does not exist");
}

TEST_F(SurfaceBuiltinsTest, ResizeAndFreeOfASurfaceOnTheStackAreRefused)
{
    const int32_t s = Create(8, 8);
    EXPECT_EQ(Number("surface_set_target", {Real(s)}), 1.0);
    EXPECT_EQ(Number("surface_get_target"), double(s));
    EXPECT_EQ(Raised("surface_free", {Real(s)}),
              "Surface in use via surface_set_target(). It can not be freed until it has been removed from the "
              "surface stack.");
    EXPECT_EQ(Raised("surface_resize", {Real(s), Real(4), Real(4)}),
              "Surface in use via surface_set_target(). It can not be resized until it has been removed from the "
              "surface stack.");
    EXPECT_TRUE(Surface_Exists(s));
    EXPECT_EQ(Surface_StackDepth(), 1) << "the stack is unchanged";
    EXPECT_EQ(Number("surface_reset_target"), 1.0);
    EXPECT_EQ(Number("surface_get_target"), -1.0);
    // Raised returns an empty string when nothing was raised. Once off the stack, the same surface
    // can be freed.
    EXPECT_EQ(Raised("surface_free", {Real(s)}), "");
    EXPECT_FALSE(Surface_Exists(s));
    EXPECT_EQ(Raised("surface_free", {Real(-3)}), "") << "negative ids are ignored";
    const RValue resized = Call("surface_resize", {Real(Create(4, 4)), Real(6), Real(7)});
    EXPECT_EQ(resized.real, 1.0);
}

TEST_F(SurfaceBuiltinsTest, TargetsOfEverySlot)
{
    const int32_t a = Create(8, 8), b = Create(8, 8);
    EXPECT_EQ(Number("surface_set_target_ext", {Real(2), Real(b)}), 1.0);
    EXPECT_EQ(Number("surface_get_target_ext", {Real(2)}), double(b));
    // Valid slots run from 0 to 3, so 4 is the first past the end. Reading a bad slot gives -1,
    // and setting one gives 0; neither raises.
    for (double slot : {-1.0, 4.0, 9.0}) EXPECT_EQ(Number("surface_get_target_ext", {Real(slot)}), -1.0);
    EXPECT_EQ(Number("surface_set_target_ext", {Real(5), Real(a)}), 0.0);
    EXPECT_EQ(Raised("surface_set_target", {Real(99)}), "Trying to set a surface target that does not exist.");
    // Slot 2 still has a target, yet there is nothing to pop: surface_set_target_ext on that slot
    // does not push onto the stack, and neither did the two failed calls.
    EXPECT_EQ(Raised("surface_reset_target"),
              "Unbalanced surface stack. you are trying to pop a surface that has not been set.");
}

TEST_F(SurfaceBuiltinsTest, TheDepthSwitchReadsBackAndReachesNewTargets)
{
    EXPECT_EQ(Number("surface_get_depth_disable"), 0.0);
    Call("surface_depth_disable", {Real(1)});
    EXPECT_EQ(Number("surface_get_depth_disable"), 1.0);
    const int32_t flat = Create(8, 8);
    // A surface made while depth is disabled has a texture without the depth flag. The switch is
    // read when the surface is created.
    EXPECT_EQ(Texture_GetGPUTexture(Surface_GetTexture(flat))->flags & kCreateDepth, 0u);
    Call("surface_depth_disable", {Real(0)});
    EXPECT_EQ(Number("surface_get_depth_disable"), 0.0);
}

TEST_F(SurfaceBuiltinsTest, EveryDrawOfAMissingSurfaceRaises)
{
    const struct {
        const char* name;
        int args;
    } draws[] = {
        {"draw_surface", 3}, {"draw_surface_ext", 8}, {"draw_surface_general", 15}, {"draw_surface_part", 7},
        {"draw_surface_part_ext", 11}, {"draw_surface_stretched", 5}, {"draw_surface_stretched_ext", 7},
        {"draw_surface_tiled", 3}, {"draw_surface_tiled_ext", 7}, {"surface_getpixel", 3},
        {"surface_getpixel_ext", 3}, {"surface_copy", 4}, {"surface_copy_part", 8},
    };
    for (const auto& d : draws) {
        // The value 1 is acceptable for every parameter, so no argument error can come before the
        // surface check. This test creates no surface, so 42 names nothing, and neither does the 1
        // that surface_copy takes as its source.
        std::vector<RValue> args(size_t(d.args), Real(1));
        args[0] = Real(42);
        EXPECT_EQ(Raised(d.name, args), "Trying to use non-existing surface.") << d.name;
    }
}

TEST_F(SurfaceBuiltinsTest, TiledDrawsNeedARoom)
{
    const int32_t s = Create(8, 8);
    // Empties the batch so that the vertex count before and after can be compared.
    Graphics::Flush();
    const uint32_t before = g_VertexBatch.count;
    EXPECT_EQ(Raised("draw_surface_tiled", {Real(s), Real(0), Real(0)}), "");
    EXPECT_EQ(Raised("draw_surface_tiled_ext", {Real(s), Real(0), Real(0), Real(1), Real(1), Real(0xFFFFFF), Real(1)}),
              "");
    EXPECT_EQ(g_VertexBatch.count, before) << "nothing drawn before any room";
}

TEST_F(SurfaceBuiltinsTest, TheDebuggerHearsOfSurfacesInGamesThatAllowIt)
{
    // This surface takes id 0 before logging is allowed, which is why the next one appears in the
    // log as id 1.
    const int32_t quiet = Create(4, 4);
    EXPECT_TRUE(g_events.empty()) << "not a version-2 game";
    GameVersion2Flag = true;
    g_GameData.debuggerDisabled = false;
    const int32_t s = Create(6, 5);
    Call("surface_resize", {Real(s), Real(7), Real(3)});
    Call("surface_free", {Real(s)});
    // Creating this surface was not logged, but freeing it is: the conditions are looked at on
    // each call and not remembered with the surface. Both must hold, a version-2 game and a
    // debugger that is not disabled.
    Call("surface_free", {Real(quiet)});
    const std::vector<std::pair<int32_t, std::string>> expected = {
        {4, "Create 6x5 surface (id 1)"},
        {4, "Resize surface to 7x3 (id 1)"},
        {4, "Free surface (id 1)"},
        {4, "Free surface (id 0)"},
    };
    EXPECT_EQ(g_events, expected);
    g_GameData.debuggerDisabled = true;
    Create(2, 2);
    EXPECT_EQ(g_events.size(), expected.size());
}

TEST_F(SurfaceBuiltinsTest, ArgumentsAreReadFromTheLastWithTheIdFirst)
{
    const int32_t s = Create(8, 8);
    // Two wrong kinds: the error names the higher position.
    std::vector<RValue> args = {Real(s), Str("a"), Real(0), Real(1), Str("b"), Real(1), Real(0xFFFFFF), Real(1)};
    // The strings are at positions 2 and 5. Reading from the last argument towards the first meets
    // position 5 first, so that is the one named.
    const std::string message = Raised("draw_surface_ext", args);
    EXPECT_NE(message.find("argument 5"), std::string::npos) << message;
    // The id comes first for the draw forms that look the surface up.
    args = {Str("x"), Real(0), Str("y")};
    // Positions 1 and 3 are wrong here. Position 1 is named because the id is read ahead of the
    // others.
    EXPECT_NE(Raised("draw_surface", args).find("argument 1"), std::string::npos);
    // draw_surface_part reads the id last.
    args = {Str("x"), Real(0), Real(0), Real(1), Real(1), Real(0), Str("y")};
    // Positions 1 and 7 are wrong, and this time 7 is named, so the order of reading is not the
    // same for all the draw forms.
    EXPECT_NE(Raised("draw_surface_part", args).find("argument 7"), std::string::npos);
}

}  // namespace
