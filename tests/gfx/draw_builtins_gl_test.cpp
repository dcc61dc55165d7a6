// The drawing built-ins called by name on software GL: a scene of primitives
// drawn into a 64 x 64 surface against a golden, clears with and without
// alpha, pixel reads of the screen, and screenshots written into the save
// area (clipped to the window, opaque).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data/file_test_env.h"
#include "graphic_builtins_support.h"
#include "display_test_support.h"
#include "game/run_state.h"
#include "gfx/builtins_graphic.h"
#include "gfx/display.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/gpu_texture.h"
#include "gfx/image_png.h"
#include "gfx/mouse_mapping.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"

namespace {

using file_test::Arg;

using graphictest::SaveArea;

file_test::CallResult Call(const char* name, std::vector<Arg> args = {})
{
    return SaveArea::Call(name, std::move(args));
}

// Every argument becomes a real, colours included; a double holds each 32-bit value exactly.
std::vector<Arg> Reals(std::initializer_list<double> values)
{
    std::vector<Arg> out;
    for (double v : values) out.emplace_back(v);
    return out;
}

// Runs the built-ins by name on the GL device, and keeps the page entries a test makes alive until
// the fixture itself goes.
class DrawBuiltinsGL : public graphictest::GraphicGLTest {
protected:
    void TearDown() override
    {
        // Flushed first, because vertices still waiting in the batch may use a page entry that the
        // next line unregisters. The entries are freed later, with owned_.
        Graphics::Flush();
        for (const TPageEntry* e : entries_) TPageEntry_Unregister(e);
        Graphics_SetHost(nullptr);
        g_Display = DisplayState{};
        ViewPorts_Reset();
        GraphicGLTest::TearDown();
    }

    static testsupport::Image Read(GPUTexture* texture, int32_t w, int32_t h) { return ReadTexture(texture, w, h); }

    // The application surface as the screen, bound and cleared, with the
    // window of the same size.
    void UseScreen(int32_t w, int32_t h)
    {
        // No display is started here: the sizes a start would set are written by hand. With the
        // window at 0, 0 and as large as the surface, window and surface coordinates are the same
        // numbers.
        host_.rectX = host_.rectY = 0;
        host_.rectWidth = w;
        host_.rectHeight = h;
        Graphics_SetHost(&host_);
        g_Display.clientWidth = g_Display.backBufferWidth = w;
        g_Display.clientHeight = g_Display.backBufferHeight = h;
        g_AppSurface.width = g_Display.appSurfaceWidth = w;
        g_AppSurface.height = g_Display.appSurfaceHeight = h;
        // Made after the size fields are filled in and before the target is set, since
        // g_ApplicationSurface has to exist by then.
        Graphics::CreateScreenTextures();
        Graphics::SetRenderTarget(0, g_ApplicationSurface);
        Graphics_SetPort(0, 0, w, h);
        Graphics_SetViewArea(0, 0, float(w), float(h), 0);
        Graphics::Clear(0xFF000000u, 1.0f, 3);
    }

    // A 4 x 4 texture-page entry: red on the left half, blue on the right.
    RValue EntryValue()
    {
        std::vector<uint32_t> pixels(16);
        // i % 4 is the column: 0 and 1 get red, 2 and 3 blue. Red sits in the lowest byte and
        // alpha in the highest, so 0xFF0000FF is opaque red.
        for (int i = 0; i < 16; ++i) pixels[size_t(i)] = (i % 4) < 2 ? 0xFF0000FFu : 0xFFFF0000u;
        const int32_t slot = Texture_CreateFromData(4, 4, pixels.data(), pixels.size() * 4);
        // An EXPECT, as an ASSERT cannot be used in a function that returns a value.
        EXPECT_GE(slot, 0);
        auto entry = std::make_unique<TPageEntry>();
        for (TPageField f : {kTPageSourceWidth, kTPageSourceHeight, kTPageTargetWidth, kTPageTargetHeight,
                             kTPageBoundingWidth, kTPageBoundingHeight})
            TPageEntry_Set(entry.get(), f, 4);
        for (TPageField f : {kTPageSourceX, kTPageSourceY, kTPageTargetX, kTPageTargetY})
            TPageEntry_Set(entry.get(), f, 0);
        TPageEntry_Set(entry.get(), kTPageTexture, int16_t(slot));
        TPageEntry_Register(entry.get());
        // The plain pointer is noted before ownership moves to owned_. Moving the unique_ptr does
        // not move the entry, so the registered address stays valid.
        entries_.push_back(entry.get());
        owned_.push_back(std::move(entry));
        RValue v{};
        v.kind = VALUE_PTR;
        v.ptr = owned_.back().get();
        return v;
    }

    displaytest::FakeHost host_;
    std::vector<const TPageEntry*> entries_;
    std::vector<std::unique_ptr<TPageEntry>> owned_;
};

TEST_F(DrawBuiltinsGL, ASceneOfPrimitives)
{
    const int32_t s = Surface_Create(kTarget, kTarget);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    Call("draw_clear", Reals({0x202020}));
    Call("draw_set_colour", Reals({0x00FFFF}));
    Call("draw_rectangle", Reals({2, 2, 14, 10, 0}));
    // The last argument chooses the outline: 0 above fills the shape, 1 here leaves its inside at
    // the clear colour, which the probe at 23, 6 checks.
    Call("draw_rectangle", Reals({17, 2, 29, 10, 1}));
    Call("draw_set_colour", Reals({0xFF8000}));
    Call("draw_circle", Reals({40, 7, 6, 0}));
    Call("draw_ellipse", Reals({48, 2, 62, 12, 1}));
    Call("draw_set_colour", Reals({0x80FF80}));
    Call("draw_roundrect_ext", Reals({2, 14, 22, 28, 4, 4, 0}));
    Call("draw_set_colour", Reals({0xFFFFFF}));
    Call("draw_line_width", Reals({26, 16, 44, 26, 3}));
    Call("draw_arrow", Reals({46, 26, 62, 16, 6}));
    Call("draw_triangle_colour", Reals({2, 60, 14, 34, 26, 60, 0x0000FF, 0x00FF00, 0xFF0000, 0}));
    Call("draw_healthbar", Reals({30, 32, 62, 40, 75, 0x404040, 0x0000FF, 0x00FF00, 0, 1, 1}));
    // A fan textured by a page entry: the left of the quad red, the right blue.
    {
        file_test::Arg texture(0.0);
        // The argument starts as a real only to have something to build from; that value is
        // released before the pointer to the page entry takes its place.
        ReleaseValue(&texture.value);
        texture.value = EntryValue();
        EXPECT_EQ(Call("draw_primitive_begin_texture", {Arg(6.0), texture}).error, "");
    }
    // The four corners span x 34 to 62, with the texture running from 0 to 1 across. The probe at
    // x = 38 lies at 4 / 28, about 0.14, in the red half; x = 58 lies at 24 / 28, about 0.86, in
    // the blue half.
    Call("draw_vertex_texture", Reals({34, 46, 0, 0}));
    Call("draw_vertex_texture", Reals({62, 46, 1, 0}));
    Call("draw_vertex_texture", Reals({62, 62, 1, 1}));
    Call("draw_vertex_texture", Reals({34, 62, 0, 1}));
    Call("draw_primitive_end");
    ASSERT_TRUE(Surface_ResetTarget());
    const testsupport::Image image = Read(Texture_GetGPUTexture(Surface_GetTexture(s)), kTarget, kTarget);

    struct Probe {
        int x, y;
        uint32_t colour;
    };
    // The probes lie well inside flat areas, so they can ask for exact colours; edges and blends
    // are left to the golden picture.
    for (const Probe p : {
             Probe{0, 0, 0xFF202020u},                             // cleared, opaque
             Probe{8, 6, 0xFF00FFFFu},                             // filled
             Probe{23, 6, 0xFF202020u},                            // hollow inside the outline
             Probe{40, 7, 0xFFFF8000u},                            // circle's centre
             Probe{12, 21, 0xFF80FF80u},                           // round rectangle
             Probe{38, 58, 0xFF0000FFu}, Probe{58, 50, 0xFFFF0000u},  // the textured fan
         }) {
        EXPECT_EQ(image.Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "draw_builtins_scene.png", {2, 8}));
}

TEST_F(DrawBuiltinsGL, ClearsSetTheAlphaByte)
{
    const int32_t s = Surface_Create(4, 4);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    // The drawing alpha must not leak into the clear: the pixel comes back as 0xFF123456, with
    // full alpha in place of a quarter.
    Call("draw_set_alpha", Reals({0.25}));
    Call("draw_clear", Reals({0x123456}));
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(Call("surface_getpixel_ext", Reals({double(s), 1, 1})).Real(), double(0xFF123456u));
    ASSERT_TRUE(Surface_SetTarget(0, s));
    // Here the alpha is an argument, and 0 leaves the top byte empty while the colour is still
    // written.
    Call("draw_clear_alpha", Reals({0x123456, 0}));
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(Call("surface_getpixel_ext", Reals({double(s), 1, 1})).Real(), double(0x00123456u));
}

TEST_F(DrawBuiltinsGL, GetPixelLeavesOutTheAlphaThatGetPixelExtReturns)
{
    UseScreen(32, 32);
    Call("draw_set_colour", Reals({0x3366CC}));
    Call("draw_set_alpha", Reals({0.5}));
    Call("draw_rectangle", Reals({4, 4, 12, 12, 0}));
    // The rectangle may still be waiting in the batch; the texture is read only after it has been
    // drawn.
    Graphics::Flush();
    const testsupport::Image screen = Read(g_ApplicationSurface, 32, 32);
    // Read straight from the texture and used as the reference, so the test need not know how half
    // alpha blends.
    const uint32_t held = screen.Pixel(8, 8);
    const double plain = Call("draw_getpixel", Reals({8, 8})).Real();
    const double ext = Call("draw_getpixel_ext", Reals({8.4, 7.6})).Real();
    // The mask keeps the three colour bytes and drops the alpha, which the last but one check
    // shows is not zero here.
    EXPECT_EQ(plain, double(held & 0xFFFFFFu));
    EXPECT_EQ(ext, double(held)) << "rounded to the same pixel";
    EXPECT_NE(held >> 24, 0u);
    EXPECT_EQ(Call("draw_getpixel", Reals({1000, 8})).Real(), 0.0) << "outside the screen";
}

TEST_F(DrawBuiltinsGL, ScreenshotsAreClippedToTheWindowAndOpaque)
{
    UseScreen(100, 60);
    Call("draw_set_colour", Reals({0x0000FF}));
    Call("draw_set_alpha", Reals({0.5}));
    Call("draw_rectangle", Reals({0, 0, 9, 59, 0}));
    Graphics::Flush();
    // The part runs from x = -10 to 90, and the 10 columns left of the window are cut off, so the
    // file is 90 wide. Its 50 rows fit inside the 60.
    EXPECT_EQ(Call("screen_save_part", {Arg("part.png"), Arg(-10.0), Arg(0.0), Arg(100.0), Arg(50.0)}).error, "");
    const std::string part = SaveArea::ReadFile(files_.Folder() + "/part.png");
    ASSERT_NE(part, "<missing>");
    int32_t w = 0, h = 0;
    const uint8_t* decoded = Png_ReadTexture(reinterpret_cast<const uint8_t*>(part.data()), part.size(), &w, &h, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 90);
    EXPECT_EQ(h, 50);
    uint32_t first;
    // Copied out as bytes because the decoded data is a byte buffer, and before Png_Free lets it
    // go.
    std::memcpy(&first, decoded, 4);
    EXPECT_EQ(first >> 24, 0xFFu) << "opaque";
    EXPECT_NE(first & 0xFF, 0u) << "from the window's left edge, where the red is";
    Png_Free();

    // Both areas miss the window, one starting at x = 200 of 100 and the other ending at y = -70.
    // Nothing is left after clipping, so no file is written, and no error is raised either.
    EXPECT_EQ(Call("screen_save_part", {Arg("none.png"), Arg(200.0), Arg(0.0), Arg(10.0), Arg(10.0)}).error, "");
    EXPECT_EQ(Call("screen_save_part", {Arg("none.png"), Arg(0.0), Arg(-80.0), Arg(10.0), Arg(10.0)}).error, "");
    EXPECT_EQ(SaveArea::ReadFile(files_.Folder() + "/none.png"), "<missing>");

    EXPECT_EQ(Call("screen_save", {Arg("whole.png")}).error, "");
    const std::string whole = SaveArea::ReadFile(files_.Folder() + "/whole.png");
    decoded = Png_ReadTexture(reinterpret_cast<const uint8_t*>(whole.data()), whole.size(), &w, &h, false);
    ASSERT_NE(decoded, nullptr);
    EXPECT_EQ(w, 100);
    EXPECT_EQ(h, 60);

    // A name that climbs out of the save folder gives no error, and no file appears next to the
    // folder.
    EXPECT_EQ(Call("screen_save", {Arg("../escape.png")}).error, "");
    EXPECT_EQ(SaveArea::ReadFile(files_.Folder() + "/../escape.png"), "<missing>");
}

}  // namespace
