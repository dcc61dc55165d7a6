// The drawing group's built-ins called by name on the recording device: the
// registration table, draw state, switches, argument order, outline rules,
// the colour built-ins and the rows whose handlers come later.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <initializer_list>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "graphic_builtins_support.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/vertex_batch.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "vm/builtin_registry.h"

namespace {

using graphictest::Real;

// Runs the drawing built-ins by the names scripts use and checks what they leave behind: draw
// state read back through the matching getters, a raised message, or the kind and size of the open
// vertex batch. Each test starts from a freshly cleared and filled function table on the recording
// device. Call, Number and Raised come from the base class and go through that table, so a test
// depends on the registration as well as on the handler. Where a built-in wraps a drawing
// function, Batched runs both and the two results are compared, which pins argument order and
// defaults without listing vertices.
class DrawBuiltinsTest : public graphictest::BuiltinCalls {
protected:
    void SetUp() override
    {
        // The device has to be chosen before the white texture is made, and forgetting comes
        // before ensuring so that a texture remembered from an earlier device is not taken as
        // still present.
        testsupport::UseRecordingDevice();
        // Clearing first makes the count below depend on this group alone, whatever another test
        // had registered.
        ClearBuiltinFunctions();
        InitGraphicFunctions();
        Draw_ForgetWhiteTexture();
        Draw_EnsureWhiteTexture();
    }
    void TearDown() override
    {
        // The base class keeps values such as strings alive across calls. They are released here
        // once, and the list is emptied so that nothing holds a released value.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        Draw_ForgetWhiteTexture();
        testsupport::ResetDrawingState();
        // A test in this file turns the draw event off through a built-in, so the flag is put back
        // to 1 by hand for whatever runs next.
        g_RunState.drawEventEnabled = 1;
    }
    // What a call left in the batch: its primitive kind and vertex count.
    std::pair<int32_t, uint32_t> Batched(const std::function<void()>& draw)
    {
        // Flushing first empties the batch, so the count covers what draw adds and nothing from
        // before. Only kind and vertex count are compared by the callers, not positions or
        // colours.
        Graphics::Flush();
        draw();
        // Copied before the second flush, which would empty the batch and lose the count.
        const std::pair<int32_t, uint32_t> out{g_VertexBatch.type, g_VertexBatch.count};
        Graphics::Flush();
        return out;
    }
};

TEST_F(DrawBuiltinsTest, TheGroupRegistersTwoHundredAndSixtyNamesWithTheirCounts)
{
    ASSERT_EQ(BuiltinFunctionCount(), 260);
    // A set drops duplicates, so 260 records giving 260 distinct names proves that no name was
    // registered twice.
    std::set<std::string> names;
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) names.insert(BuiltinFunctionAt(i)->name);
    EXPECT_EQ(names.size(), 260u) << "one record per name";
    // The eight whose registered count differs from the positions read, and a
    // few ordinary ones.
    const std::pair<const char*, int32_t> counts[] = {
        {"draw_roundrect_ext", 5},     {"draw_roundrect_colour_ext", 7}, {"display_reset", 1},
        {"draw_skeleton_instance", 4}, {"skeleton_attachment_get", 2},   {"skeleton_skin_get", 2},
        {"skeleton_skin_set", 2},      {"font_get_uvs", 2},              {"draw_healthbar", 11},
        {"draw_sprite_general", 16},   {"merge_color", 3},               {"window_views_mouse_set", 2},
    };
    for (const auto& [name, count] : counts) {
        // Starts at -1 so that an index never written cannot pass for record 0; the assertion
        // stops the test before the index is used if the name is unknown.
        int32_t index = -1;
        ASSERT_TRUE(FindFunctionByName(name, &index)) << name;
        EXPECT_EQ(BuiltinFunctionAt(index)->argumentCount, count) << name;
    }
    int32_t first = -1, last = -1, tileset = -1;
    ASSERT_TRUE(FindFunctionByName("draw_set_colour", &first));
    ASSERT_TRUE(FindFunctionByName("draw_get_enable_skeleton_blendmodes", &last));
    // With 260 records the indices run from 0 to 259, so a distance of 259 is possible only if the
    // two names hold the first and the last place. Adding a row before or after them breaks this.
    EXPECT_EQ(last - first, 259) << "first and last of the table";
    EXPECT_FALSE(FindFunctionByName("tileset_get_uvs", &tileset)) << "the layers register it";
}

TEST_F(DrawBuiltinsTest, ColourAndColorNamesShareTheirHandlers)
{
    // Both spellings must lead to the same function pointer, not just to functions that behave
    // alike, so a change to one spelling cannot leave the other behind.
    for (const auto& [colour, color] : {std::pair{"draw_set_colour", "draw_set_color"},
                                        std::pair{"make_colour_hsv", "make_color_hsv"},
                                        std::pair{"draw_vertex_texture_colour", "draw_vertex_texture_color"}}) {
        int32_t a = -1, b = -1;
        ASSERT_TRUE(FindFunctionByName(colour, &a));
        ASSERT_TRUE(FindFunctionByName(color, &b));
        EXPECT_EQ(BuiltinFunctionAt(a)->handler, BuiltinFunctionAt(b)->handler) << colour;
    }
}

// A missing sprite (or instance) draws nothing and raises nothing; the slot
// search of a caller without a skeleton does nothing.
TEST_F(DrawBuiltinsTest, SkeletonDrawsOfAMissingSpriteDrawNothingAndRaiseNothing)
{
    for (const char* name :
         {"draw_skeleton", "draw_skeleton_time", "draw_skeleton_collision", "draw_skeleton_instance"}) {
        // Eleven ones are enough values for whichever of the four names is called; only position
        // 0, the sprite or instance, matters here. A negative id and a large unused one are both
        // tried, and the second call must also return -1.
        std::vector<RValue> args(11, Real(1));
        args[0] = Real(-1);
        EXPECT_EQ(Raised(name, args), "") << name;
        args[0] = Real(12345);
        EXPECT_EQ(Number(name, args), -1) << name;
    }
    EXPECT_EQ(Raised("skeleton_find_slot", {Real(0), Real(0), Real(0)}), "");
}

TEST_F(DrawBuiltinsTest, AlphaIsStoredAsAByte)
{
    // The value is clamped to 0..1, scaled by 255 and cut down, not rounded: 0.5 gives 127.5 and
    // is kept as 127, 0.25 gives 63.75 and is kept as 63. The comparison is exact in double, so
    // the getter has to divide the byte in double; a float quotient widened afterwards would
    // differ in the low bits.
    const struct {
        double set;
        double read;
    } cases[] = {{2, 1}, {0.5, 127 / 255.0}, {-1, 0}, {1, 1}, {0.25, 63 / 255.0}};
    for (const auto& c : cases) {
        Call("draw_set_alpha", {Real(c.set)});
        EXPECT_EQ(Number("draw_get_alpha"), c.read) << c.set;
    }
}

TEST_F(DrawBuiltinsTest, TheColourReadBackNeverShowsTheAlphaByte)
{
    Call("draw_set_alpha", {Real(0.5)});
    // Red is the low byte: 64 + 128 * 256 + 255 * 65536 = 16744512. The state word also carries
    // the alpha byte 127 on top, and the getters must mask it off for the same number to come
    // back.
    const double colour = Number("make_colour_rgb", {Real(64), Real(128), Real(255)});
    Call("draw_set_colour", {Real(colour)});
    EXPECT_EQ(Number("draw_get_colour"), 16744512.0);
    EXPECT_EQ(Number("draw_get_color"), 16744512.0);
    EXPECT_EQ(Number("draw_get_alpha"), 127 / 255.0) << "setting the colour keeps the alpha";
}

TEST_F(DrawBuiltinsTest, CirclePrecisionIsAMultipleOfFourFromFourToSixtyFour)
{
    EXPECT_EQ(Number("draw_get_circle_precision"), 24.0);
    // Values are cut down to a multiple of four and then held in 4..64: 30 becomes 28, 3 would
    // become 0 and is lifted to 4, and 65 and 100 both end at 64.
    for (const auto& [set, read] : {std::pair{3, 4}, std::pair{30, 28}, std::pair{64, 64}, std::pair{100, 64},
                                    std::pair{-5, 4}, std::pair{65, 64}}) {
        Call("draw_set_circle_precision", {Real(set)});
        EXPECT_EQ(Number("draw_get_circle_precision"), read) << set;
    }
}

TEST_F(DrawBuiltinsTest, SwitchesAndLevels)
{
    Call("draw_enable_drawevent", {Real(0)});
    EXPECT_EQ(g_RunState.drawEventEnabled, 0);
    Call("draw_enable_drawevent", {Real(1)});
    EXPECT_EQ(g_RunState.drawEventEnabled, 1);
    Call("shader_enable_corner_id", {Real(1)});
    EXPECT_TRUE(g_CornerIdEnabled);
    Call("draw_enable_swf_aa", {Real(1)});
    EXPECT_TRUE(g_SwfAntialias);
    EXPECT_EQ(Number("draw_get_swf_aa_level"), 1.0);
    // The level is held to 0..1 but, unlike alpha, not cut to a byte, so 0.25 comes back exactly.
    for (const auto& [set, read] : {std::pair{0.25, 0.25}, std::pair{3.0, 1.0}, std::pair{-2.0, 0.0}}) {
        Call("draw_set_swf_aa_level", {Real(set)});
        EXPECT_EQ(Number("draw_get_swf_aa_level"), read) << set;
    }
    EXPECT_EQ(Number("draw_get_enable_skeleton_blendmodes"), 0.0);
    // The setter itself returns -1; the new state is visible only through the getter that follows.
    EXPECT_EQ(Number("draw_enable_skeleton_blendmodes", {Real(1)}), -1.0);
    EXPECT_EQ(Number("draw_get_enable_skeleton_blendmodes"), 1.0);
    // One reset must bring back all three switches, because they are globals that would otherwise
    // carry over into later drawing.
    DrawState_Reset();
    EXPECT_FALSE(g_CornerIdEnabled);
    EXPECT_FALSE(g_SwfAntialias);
    EXPECT_FALSE(g_SkeletonBlendModes);
}

TEST_F(DrawBuiltinsTest, WrongKindsNameTheHighestPositionExceptForTheHealthBar)
{
    RValue text = Str("not a number");
    // Builds n numeric arguments and puts the string at the given 0-based positions. The table's
    // named column is 1-based, so wrong {0, 3} with named 4 means that the later of the two is
    // reported. For the health bar {1, 9} gives 2, the earlier one.
    auto args = [&](int n, std::initializer_list<int> wrong) {
        std::vector<RValue> v(size_t(n), Real(1));
        for (int w : wrong) v[size_t(w)] = text;
        return v;
    };
    const struct {
        const char* name;
        int count;
        std::initializer_list<int> wrong;
        int named;  // 1-based
    } cases[] = {
        {"draw_rectangle", 5, {0, 3}, 4},      {"draw_line_colour", 6, {1, 5}, 6},
        {"draw_circle", 4, {0, 2}, 3},         {"make_colour_rgb", 3, {0, 1}, 2},
        {"merge_colour", 3, {0, 2}, 3},        {"draw_roundrect_ext", 7, {2, 6}, 7},
        {"draw_healthbar", 11, {1, 9}, 2},     {"draw_vertex_texture_colour", 6, {0, 4}, 5},
    };
    for (const auto& c : cases) {
        const std::string message = Raised(c.name, args(c.count, c.wrong));
        // The space after the number is part of the search, so "argument 1 " cannot be found
        // inside a message about argument 10 or 11.
        EXPECT_NE(message.find("argument " + std::to_string(c.named) + " "), std::string::npos)
            << c.name << ": " << message;
    }
}

TEST_F(DrawBuiltinsTest, NumericOutlineSwitchesOutlineAboveZero)
{
    for (const char* name : {"draw_triangle", "draw_roundrect_ext"}) {
        SCOPED_TRACE(name);
        // The same seven values suit both names: three points for the triangle, or a box (2,
        // 2)-(20, 4) with radii 8 and 20 for the round rectangle, followed by the outline switch.
        auto call = [&](double outline) {
            return Batched([&] { Call(name, {Real(2), Real(2), Real(20), Real(4), Real(8), Real(20), Real(outline)}); });
        };
        // 0.5 must already mean outlined, so the switch is compared with zero as a number and not
        // cut to an integer first, which would give 0. A negative value fills, so "not zero" would
        // be the wrong test too.
        const auto outlined = call(0.5), filled = call(0), negative = call(-1);
        EXPECT_EQ(filled, negative);
        EXPECT_NE(outlined, filled);
        const auto direct = Batched([&] {
            if (std::string(name) == "draw_triangle")
                Draw_Triangle(2, 2, 20, 4, 8, 20, true);
            else
                Draw_RoundRect(2, 2, 20, 4, 8, 20, true);
        });
        EXPECT_EQ(outlined, direct);
    }
}

TEST_F(DrawBuiltinsTest, PrimitivesReachTheDrawingLayer)
{
    EXPECT_EQ(Batched([&] { Call("draw_rectangle", {Real(0), Real(0), Real(4), Real(4), Real(0)}); }),
              Batched([] { Draw_Rectangle(0, 0, 4, 4, false); }));
    // The script call has no radii; the direct call shows that the built-in supplies 10 and 10.
    EXPECT_EQ(Batched([&] { Call("draw_roundrect", {Real(0), Real(0), Real(40), Real(40), Real(1)}); }),
              Batched([] { Draw_RoundRect(0, 0, 40, 40, 10, 10, true); }));
    EXPECT_EQ(Batched([&] { Call("draw_circle", {Real(10), Real(10), Real(5), Real(0)}); }),
              Batched([] { Draw_Circle(10, 10, 5, false); }));
    // The script passes eleven values and the drawing function takes twelve. The extra one is the
    // middle colour, which lies halfway between the minimum 255 (red) and the maximum 65280
    // (green), giving 0x008080.
    EXPECT_EQ(Batched([&] {
                  Call("draw_healthbar", {Real(0), Real(0), Real(40), Real(8), Real(30), Real(0), Real(255),
                                          Real(65280), Real(0), Real(1), Real(1)});
              }),
              Batched([] { Draw_Healthbar(0, 0, 40, 8, 30, 0, 255, 0x008080, 65280, 0, true, true); }));
    // Vertices collect between begin and end, and a vertex with its own colour may stand between
    // plain ones. Three vertices make one triangle, so the count is 3 whether it is held as a fan
    // or as a triangle list; only the count is checked.
    const auto fan = Batched([&] {
        Call("draw_primitive_begin", {Real(6)});
        Call("draw_vertex", {Real(0), Real(0)});
        Call("draw_vertex_colour", {Real(10), Real(0), Real(255), Real(1)});
        Call("draw_vertex", {Real(10), Real(10)});
        Call("draw_primitive_end", {});
    });
    EXPECT_EQ(fan.second, 3u);
}

TEST_F(DrawBuiltinsTest, DrawPathOfAMissingPathRaises)
{
    // The whole message is compared, so its wording as it stands is part of what scripts see and
    // must not change.
    EXPECT_EQ(Raised("draw_path", {Real(3), Real(0), Real(0), Real(1)}), "Trying to drawn non-existing path.");
}

TEST_F(DrawBuiltinsTest, AnIllegalTextureRaises)
{
    // The number is neither a texture in the table nor a registered page entry, so begin raises
    // before any vertex is taken.
    EXPECT_EQ(Raised("draw_primitive_begin_texture", {Real(4), Real(12345)}), "Illegal texture supplied.");
}

// ---- colours ------------------------------------------------------------------------------

TEST_F(DrawBuiltinsTest, ColourValuesFromChannelsAndFromHueSaturationValue)
{
    // Channels are shifted and combined without masking or clamping, so 300 in red stays 300 and
    // -1 stays -1. Hue runs over 0..255 for the full circle: 85 is a third of it, green, 170 is
    // blue, and 255 is red again. Merging black and white at 0.5 gives 127.5 per channel, which
    // comes out as 128, hence 8421504 = 0x808080; alpha, by contrast, is cut down to 127.
    const struct {
        const char* name;
        double a, b, c;
        double expected;
    } cases[] = {
        {"make_colour_rgb", 255, 0, 0, 255},        {"make_colour_rgb", 0, 0, 255, 16711680},
        {"make_colour_rgb", 300, 0, 0, 300},        {"make_color_rgb", 0, 255, 0, 65280},
        {"make_colour_rgb", -1, 0, 0, -1},          {"make_colour_hsv", 0, 0, 255, 16777215},
        {"make_colour_hsv", 0, 255, 255, 255},      {"make_colour_hsv", 85, 255, 255, 65280},
        {"make_colour_hsv", 255, 255, 255, 255},    {"make_color_hsv", 170, 255, 255, 16711680},
        {"merge_colour", 0, 16777215, 0.5, 8421504}, {"merge_colour", 0x123456, 0xABCDEF, 0, 0x123456},
        {"merge_color", 0x123456, 0xABCDEF, 1, 0xABCDEF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Number(c.name, {Real(c.a), Real(c.b), Real(c.c)}), c.expected)
            << c.name << "(" << c.a << ", " << c.b << ", " << c.c << ")";
    // Unlike the RGB maker, this one clamps its inputs: -10 counts as 0 and 300 as 255, so both
    // calls must agree.
    EXPECT_EQ(Number("make_colour_hsv", {Real(-10), Real(300), Real(128)}),
              Number("make_colour_hsv", {Real(0), Real(255), Real(128)}));
}

TEST_F(DrawBuiltinsTest, ChannelsAndComponentsOfAColourValue)
{
    // The top byte 0x7F must not reach any channel: 0x7F123456 has red 0x56, green 0x34 and blue
    // 0x12. Black has no hue or saturation to compute and gives 0 for both. Value is the largest
    // channel, so 0x000080 gives 128.
    const struct {
        const char* name;
        double colour;
        double expected;
    } cases[] = {
        {"colour_get_red", 0x7F123456, 0x56},   {"colour_get_green", 0x7F123456, 0x34},
        {"color_get_blue", 0x7F123456, 0x12},   {"colour_get_hue", 255, 0},
        {"colour_get_hue", 65280, 85},          {"color_get_hue", 16711680, 170},
        {"colour_get_hue", 0, 0},               {"colour_get_saturation", 0, 0},
        {"colour_get_saturation", 255, 255},    {"colour_get_value", 0x000080, 128},
        {"color_get_value", 16777215, 255},
    };
    for (const auto& c : cases) EXPECT_EQ(Number(c.name, {Real(c.colour)}), c.expected) << c.name << " " << c.colour;
    // Not rounded: a hue between whole numbers stays there.
    const double hue = Number("colour_get_hue", {Real(0x0040FF)});
    // Red 255 with green 64 lies 64/255 of the way through the first sixth of the circle, which is
    // 255/6 * 64/255, about 10.67. Rounding in the getter would lose the fraction.
    EXPECT_NE(hue, std::floor(hue));
}

}  // namespace
