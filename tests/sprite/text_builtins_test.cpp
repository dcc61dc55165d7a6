// The sprite and text drawing built-ins called by name on the recording
// device: the frame rule, kind checks, defaults the short forms supply, the
// value-to-text rule, alignment arithmetic with the built-in default font,
// and the text state queries.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "../gfx/draw_test_support.h"
#include "core/header_flags.h"
#include "game/data_file.h"
#include "game/instance.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "room/room_draw_view.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "sprite/sprite.h"
#include "sprite/sprite_table.h"
#include "sprite/text_layout.h"
#include "support/builtin_call_support.h"
#include "support/gpu_harness.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/builtin_registry.h"

namespace {

using testvals::Real;

// Set by each SetUp before anything draws; Drawn and Begin read the recorded draws through it.
gpu::RecordingDevice* g_Device = nullptr;

// Every textured vertex drawn since the last Begin, flushed or still open.
std::vector<Vertex24> Drawn()
{
    // Vertices may still wait in the open batch, so both places are read. Flushed draws go first,
    // which keeps the order of drawing.
    const gfxtest::OpenBatch open = gfxtest::ReadOpenBatch();
    std::vector<Vertex24> all;
    for (const gpu::DrawRecord& d : g_Device->draws) {
        // Draws with another vertex size are skipped, since their bytes cannot be read as
        // Vertex24.
        if (d.stride != sizeof(Vertex24)) continue;
        const auto* v = reinterpret_cast<const Vertex24*>(d.vertices.data());
        all.insert(all.end(), v, v + d.vertices.size() / sizeof(Vertex24));
    }
    all.insert(all.end(), open.v24.begin(), open.v24.end());
    return all;
}

bool SameVertices(const std::vector<Vertex24>& a, const std::vector<Vertex24>& b)
{
    // Compares bytes, so positions, texture coordinates and colours must match exactly. The empty
    // check keeps memcmp from being given null pointers.
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(Vertex24)) == 0);
}

std::vector<uint32_t> Line(const std::string& text)
{
    // Widens each byte to one 32-bit character and adds the closing zero the font calls read up
    // to. This suits plain ASCII text only.
    std::vector<uint32_t> out(text.begin(), text.end());
    out.push_back(0);
    return out;
}

// Calls drawing built-ins by name and compares the vertices they leave with those of direct font
// or text calls. Slot 0 holds a four-frame bitmap sprite, and self_ is the calling instance. Draw
// starts from an empty recording each time, while Raised keeps what was recorded before.
class TextBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        g_Device = &testsupport::UseRecordingDevice();
        g_GameData.version2 = true;
        GameVersion2Flag = true;
        Font_Init();
        Sprite_Init();
        // One white page of 128 x 32, room for four 32-pixel frames side by side, so a quad's
        // source x tells which frame was drawn.
        std::vector<uint32_t> pixels(128 * 32, 0xFFFFFFFF);
        page_ = Texture_CreateFromData(128, 32, pixels.data(), pixels.size() * 4);
        ASSERT_GE(page_, 0);
        auto sprite = std::make_unique<CSprite>();
        // Frame i lies at source x 32 * i of the page.
        for (int i = 0; i < 4; ++i) {
            // Listed in TPageField order, because the loop below uses the position as the field.
            // The texture index comes last.
            const int16_t fields[11] = {int16_t(32 * i), 0, 32, 32, 0, 0, 32, 32, 32, 32, int16_t(page_)};
            for (int k = 0; k < 11; ++k) TPageEntry_Set(&entries_[i], TPageField(k), fields[k]);
            sprite->frames.push_back(&entries_[i]);
        }
        sprite->frameCount = 4;
        sprite->width = sprite->height = 32;
        // Larger than the farthest corner of the sprite, sqrt(32 * 32 * 2) = 45.3.
        sprite->cullRadius = 50;
        sprite->name = "spr_test";
        // Taken before ownership moves to the table. It stays usable until Sprite_Free.
        sprite_ = sprite.get();
        ASSERT_EQ(Sprite_AppendSlot(std::move(sprite)), 0);
        g_WorldBounds = WorldBounds{0, 0, 320, 240};
        g_ViewState.boundsDirty = false;
        // Starts from an empty registry, so that names resolve to the functions registered on the
        // next line.
        ClearBuiltinFunctions();
        InitGraphicFunctions();
        self_ = std::make_unique<CInstance>(0.0f, 0.0f, 100001, -1, false);
        self_->i_spriteindex = 0;
        // A fractional index, so the tests can tell flooring (2) from rounding (3).
        self_->i_imageindex = 2.7f;
    }
    void TearDown() override
    {
        // Values held for the calls are released before the tables and state they were used with
        // are torn down.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
        self_.reset();
        sprite_->frames.clear();  // the entries are the test's
        Sprite_Free();
        Text_Free();
        Font_Free();
        Texture_FreeAll();
        DrawState_Reset();
        g_WorldBounds = WorldBounds{};
        // Both version flags and the room are globals, so they are put back for the tests that
        // follow.
        g_GameData.version2 = false;
        GameVersion2Flag = false;
        g_RunState.currentRoom = nullptr;
    }
    // Empties both places that Drawn reads; clearing only the recorded draws would leave vertices
    // in the open batch.
    void Begin()
    {
        Graphics::ResetBatchForFrame();
        g_Device->draws.clear();
    }
    std::vector<Vertex24> Draw(const char* name, std::vector<RValue> args)
    {
        Begin();
        Call(name, std::move(args), self_.get());
        return Drawn();
    }
    // Gives the raised text, or an empty string when the call went through. It does not call
    // Begin.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return testsupport::RaisedMessage([&] { Call(name, std::move(args), self_.get()); });
    }
    // The frame of the first quad drawn (by its source x), -1 for none.
    static int FrameOf(const std::vector<Vertex24>& v)
    {
        // One quad is two triangles, six vertices. Any other count gives -1, so a clipped or
        // doubled draw cannot pass for a frame.
        if (v.size() != 6) return -1;
        float u = v[0].u;
        for (const Vertex24& x : v) u = std::min(u, x.u);
        // The smallest u is the left edge. For frame 2, u = 0.5: 0.5 * 128 + 0.5 = 64.5, cut to
        // 64, and 64 / 32 = 2.
        return static_cast<int>(u * 128.0f + 0.5f) / 32;
    }
    double Number(const char* name, std::vector<RValue> args = {})
    {
        const RValue r = Call(name, std::move(args));
        EXPECT_EQ(r.Kind(), VALUE_REAL) << name;
        return r.real;
    }

    int32_t page_ = -1;
    // The sprite's frame list points into this array, so the list must be emptied before the
    // fixture goes away.
    TPageEntry entries_[4] = {};
    CSprite* sprite_ = nullptr;
    std::unique_ptr<CInstance> self_;
};

TEST_F(TextBuiltinsTest, ANegativeFrameIsTheCallersFlooredImageIndexExceptForDrawSpritePos)
{
    EXPECT_EQ(FrameOf(Draw("draw_sprite", {Real(0), Real(-1), Real(100), Real(50)})), 2);
    EXPECT_EQ(FrameOf(Draw("draw_sprite", {Real(0), Real(1), Real(100), Real(50)})), 1);
    EXPECT_EQ(FrameOf(Draw("draw_sprite_ext", {Real(0), Real(-1), Real(100), Real(50), Real(1), Real(1), Real(0),
                                               Real(0xFFFFFF), Real(1)})),
              2);
    // -1 reaches the sprite draw, which wraps it to the last frame.
    std::vector<RValue> pos = {Real(0), Real(-1)};
    // Four corners as x, y pairs, going round from (90, 40). With the two arguments before and the
    // one after, the call has eleven.
    for (float p : {90.f, 40.f, 120.f, 40.f, 120.f, 70.f, 90.f, 70.f}) pos.push_back(Real(p));
    pos.push_back(Real(1));
    EXPECT_EQ(FrameOf(Draw("draw_sprite_pos", pos)), 3);
    EXPECT_EQ(FrameOf(Draw("draw_self", {})), 2);
}

TEST_F(TextBuiltinsTest, DrawSelfGivesBackTheInstanceTheRoomDrawIsDrawing)
{
    CInstance other(0.0f, 0.0f, 100002, -1, false);
    // Stands for a room draw in progress. draw_self may put its own instance here while it draws,
    // but must restore this one.
    CurrentDrawingInstance = &other;
    Draw("draw_self", {});
    EXPECT_EQ(CurrentDrawingInstance, &other);
    // Also clears the pointer to a local instance before it goes out of scope. A null value has to
    // come back as null.
    CurrentDrawingInstance = nullptr;
    Draw("draw_self", {});
    EXPECT_EQ(CurrentDrawingInstance, nullptr);
}

TEST_F(TextBuiltinsTest, MissingSpritesRaiseAndDrawNothing)
{
    const std::string missing = "Trying to draw non-existing sprite.";
    EXPECT_EQ(Raised("draw_sprite", {Real(7), Real(0), Real(1), Real(1)}), missing);
    std::vector<RValue> pos(11, Real(0));
    pos[0] = Real(-3);
    EXPECT_EQ(Raised("draw_sprite_pos", pos), missing);
    // The instance now names no sprite, so the same message must come from the index it carries.
    self_->i_spriteindex = -1;
    EXPECT_EQ(Raised("draw_self", {}), missing);
    // Raised never clears the recording, so this covers all three calls above.
    EXPECT_TRUE(Drawn().empty());
}

TEST_F(TextBuiltinsTest, VectorAndSkeletonSpritesAreRefusedByTheGeneralPartAndPositionForms)
{
    const struct {
        const char* name;
        size_t count;
    } forms[] = {{"draw_sprite_general", 16}, {"draw_sprite_part", 8}, {"draw_sprite_part_ext", 12},
                 {"draw_sprite_pos", 11}};
    const struct {
        int32_t kind;
        const char* text;
    } kinds[] = {{SPRITE_KIND_VECTOR, "vector sprites"}, {SPRITE_KIND_SKELETON, "skeleton based sprites"}};
    for (const auto& k : kinds) {
        // Only the kind changes; no vector or skeleton data is attached, so the refusal must come
        // before any such data is used.
        sprite_->kind = k.kind;
        for (const auto& f : forms) {
            Begin();
            std::vector<RValue> args(f.count, Real(1));
            // Slot 0 is the only sprite. Left at 1, the call would raise the missing-sprite
            // message instead.
            args[0] = Real(0);
            EXPECT_EQ(Raised(f.name, args), std::string(f.name) + ": not supported for " + k.text);
            EXPECT_TRUE(Drawn().empty()) << f.name;
        }
    }
    sprite_->kind = SPRITE_KIND_VECTOR;
    EXPECT_EQ(Raised("draw_sprite", {Real(0), Real(0), Real(100), Real(50)}), "");
    // Put back so that TearDown frees the sprite as the bitmap it was built as.
    sprite_->kind = SPRITE_KIND_BITMAP;
}

TEST_F(TextBuiltinsTest, StretchedUsesWhiteAndTheDrawAlphaAndTiledWaitsForARoom)
{
    // A draw colour other than white, so that the white vertices below show it is not used.
    Draw_SetColour(0x0000FF);
    Draw_SetAlpha(0.5f);
    const auto v = Draw("draw_sprite_stretched", {Real(0), Real(0), Real(10), Real(10), Real(40), Real(40)});
    ASSERT_EQ(v.size(), 6u);
    // Alpha sits in the top byte above the white colour, and the shift is done before the or.
    for (const Vertex24& x : v) EXPECT_EQ(x.colour, 0xFFFFFFu | uint32_t(Draw_GetAlphaByte()) << 24);
    // No room yet: not even the sprite is checked.
    EXPECT_EQ(Raised("draw_sprite_tiled", {Real(9), Real(0), Real(0), Real(0)}), "");
    EXPECT_TRUE(Draw("draw_sprite_tiled", {Real(0), Real(0), Real(0), Real(0)}).empty());
}

TEST_F(TextBuiltinsTest, ValuesAreDrawnAsTheirText)
{
    // A whole number prints without decimals, a fraction with two.
    const struct {
        RValue value;
        const char* text;
    } cases[] = {{Real(3), "3"}, {Real(2.5), "2.50"}, {Str("abc"), "abc"}, {Real(-4), "-4"}};
    for (const auto& c : cases) {
        const auto viaBuiltin = Draw("draw_text", {Real(5), Real(7), c.value});
        // Text_Draw takes a writable buffer, so the literal is copied. Its two -1 arguments are
        // what the short form has to supply.
        std::string text = c.text;
        Begin();
        Text_Draw(5, 7, text.data(), -1, -1);
        const auto direct = Drawn();
        EXPECT_FALSE(direct.empty());
        EXPECT_TRUE(SameVertices(viaBuiltin, direct)) << c.text;
    }
}

TEST_F(TextBuiltinsTest, AlignmentMovesLinesByTruncatedHalves)
{
    CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    const int32_t width = font->LineWidth(Line("abc").data());
    ASSERT_EQ(width % 2, 1);  // odd, so truncation shows
    Call("draw_set_halign", {Real(1)});
    Call("draw_set_valign", {Real(1)});
    const auto drawn = Draw("draw_text_ext", {Real(30), Real(50), Str("abc\nabc\nabc"), Real(15), Real(-1)});
    Begin();
    // Three lines of 15 make 45, and 45 / 2 is cut to 22, so they start at y 28, 43 and 58. Half
    // the odd width is cut the same way.
    for (int i = 0; i < 3; ++i) font->DrawLine(float(30 - width / 2), float(50 - 22 + 15 * i), Line("abc").data(),
                                               Draw_GetColour() & 0xFFFFFF, 1.0f);
    EXPECT_TRUE(SameVertices(drawn, Drawn()));

    Call("draw_set_halign", {Real(2)});
    Call("draw_set_valign", {Real(2)});
    const auto right = Draw("draw_text", {Real(30), Real(50), Str("abc")});
    Begin();
    // Right and bottom alignment subtract the whole width and height, with no halving.
    font->DrawLine(float(30 - width), float(50 - font->LineHeight()), Line("abc").data(),
                   Draw_GetColour() & 0xFFFFFF, 1.0f);
    EXPECT_TRUE(SameVertices(right, Drawn()));
}

TEST_F(TextBuiltinsTest, NumberSignsBreakDrawnLinesOnlyInVersionOneGames)
{
    CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    const uint32_t colour = Draw_GetColour() & 0xFFFFFF;
    const float step = float(font->LineHeight());
    GameVersion2Flag = false;
    const auto twoLines = Draw("draw_text", {Real(4), Real(6), Str("a#b")});
    // The text holds one backslash before the number sign. In this mode it is dropped and the sign
    // is drawn on the same line.
    const auto escaped = Draw("draw_text", {Real(4), Real(6), Str("a\\#b")});
    Begin();
    font->DrawLine(4, 6, Line("a").data(), colour, 1.0f);
    font->DrawLine(4, 6 + step, Line("b").data(), colour, 1.0f);
    EXPECT_TRUE(SameVertices(twoLines, Drawn()));
    Begin();
    font->DrawLine(4, 6, Line("a#b").data(), colour, 1.0f);
    const auto oneLine = Drawn();
    EXPECT_TRUE(SameVertices(escaped, oneLine));

    GameVersion2Flag = true;
    EXPECT_TRUE(SameVertices(Draw("draw_text", {Real(4), Real(6), Str("a#b")}), oneLine));
    // With the newer rule the backslash is an ordinary character and is drawn too, so the vertices
    // differ.
    EXPECT_FALSE(SameVertices(Draw("draw_text", {Real(4), Real(6), Str("a\\#b")}), oneLine));
}

TEST_F(TextBuiltinsTest, RotatedLinesStepAlongTheRotatedAxis)
{
    CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    const auto drawn =
        Draw("draw_text_transformed", {Real(20), Real(30), Str("ab\ncd"), Real(1), Real(1), Real(90)});
    Begin();
    const float d = float(font->LineHeight());
    font->DrawLineTransformed(20, 30, Line("ab").data(), 1, 1, 90, Draw_GetColour() & 0xFFFFFF, 1.0f);
    // sin 90 = 1: the second line starts one line height to the right.
    font->DrawLineTransformed(20 + d, 30 + float(std::cos(3.14159265358979323846 / 2)) * d, Line("cd").data(), 1, 1,
                              90, Draw_GetColour() & 0xFFFFFF, 1.0f);
    const auto expected = Drawn();
    // Fatal on purpose: the loop below indexes both lists with the size of the first.
    ASSERT_EQ(drawn.size(), expected.size());
    for (size_t i = 0; i < drawn.size(); ++i) {
        // A small tolerance instead of SameVertices, because the two routes may round the sine and
        // cosine steps differently.
        EXPECT_NEAR(drawn[i].x, expected[i].x, 1e-3) << i;
        EXPECT_NEAR(drawn[i].y, expected[i].y, 1e-3) << i;
    }
}

TEST_F(TextBuiltinsTest, ExtentsAndTextStateQueries)
{
    CFontKV* font = Font_MakeDefault();
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(Number("string_width", {Str("")}), 0.0);
    EXPECT_EQ(Number("string_width", {Str("abcd")}), double(font->LineWidth(Line("abcd").data())));
    EXPECT_EQ(Number("string_height", {Str("")}), 0.0);
    EXPECT_EQ(Number("string_height", {Str("a\nb")}), 2.0 * font->LineHeight());
    // The given separation counts between lines only, and the last line adds its own height: one
    // step of 20 plus one line height.
    EXPECT_EQ(Number("string_height_ext", {Str("a\nb"), Real(20), Real(-1)}), 20.0 + font->LineHeight());
    // A width limit of 50 breaks the text at the space, so the widest line is a single "abcd".
    EXPECT_EQ(Number("string_width_ext", {Str("abcd abcd"), Real(-1), Real(50)}),
              double(font->LineWidth(Line("abcd").data())));
    EXPECT_EQ(Number("string_width", {Real(25)}), double(font->LineWidth(Line("25").data())));

    Call("draw_set_halign", {Real(5)});
    // Alignment 5 is out of range and reads back as 0 rather than being stored.
    EXPECT_EQ(Number("draw_get_halign"), 0.0);
    Call("draw_set_valign", {Real(2)});
    EXPECT_EQ(Number("draw_get_valign"), 2.0);
    Call("draw_set_font", {Real(3)});
    // Font 3 does not exist, so the query gives -1, the default font.
    EXPECT_EQ(Number("draw_get_font"), -1.0);
}

TEST_F(TextBuiltinsTest, ADeletedFontFallsBackToTheDefaultFont)
{
    const int32_t index = Font_AddSprite(0, 'a', false, 1);
    ASSERT_EQ(index, 0);
    // Selected before it is deleted, so the draw below meets a current font that no longer exists.
    Call("draw_set_font", {Real(index)});
    EXPECT_EQ(Number("draw_get_font"), double(index));
    ASSERT_TRUE(Font_Delete(index));
    // Drawing after the delete uses the default font, never the freed one.
    EXPECT_FALSE(Draw("draw_text", {Real(0), Real(0), Str("ab")}).empty());
    // Choosing the deleted index again is treated like an unknown font.
    Call("draw_set_font", {Real(index)});
    EXPECT_EQ(Number("draw_get_font"), -1.0);
}

}  // namespace
