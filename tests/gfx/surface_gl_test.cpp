// Surfaces on software GL: primitives drawn into a small surface, that
// surface drawn stretched, rotated and tiled onto a 64 x 64 one (against a
// golden), grabs that reach outside the surface, pixel reads, copies, and
// surface_save output decoded again and compared pixel by pixel.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data/file_test_env.h"
#include "graphic_builtins_support.h"
#include "gfx/bitmap_tbitmap.h"
#include "gfx/builtins_graphic.h"
#include "gfx/draw_primitives.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/image_png.h"
#include "gfx/render_targets.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"

namespace {

using file_test::Arg;

// Colours as the draw calls take them (0xBBGGRR) and as pixels read back
// (0xAABBGGRR).
constexpr uint32_t kRedBGR = 0x0000FF, kGreenBGR = 0x00FF00, kBlueBGR = 0xFF0000, kWhiteBGR = 0xFFFFFF;
constexpr uint32_t kRed = 0xFF0000FF, kGreen = 0xFF00FF00, kBlue = 0xFFFF0000, kWhite = 0xFFFFFFFF;
constexpr uint32_t kBlack = 0xFF000000;

using graphictest::SaveArea;

class SurfaceGL : public graphictest::GraphicGLTest {
protected:
    // A surface cleared to opaque black.
    static int32_t BlackSurface(int32_t w, int32_t h)
    {
        const int32_t id = Surface_Create(w, h);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Graphics::Clear(kBlack, 1.0f, 3);
        EXPECT_TRUE(Surface_ResetTarget());
        return id;
    }

    // A 16 x 16 surface of four 8 x 8 quarters: red, green / blue, white.
    static int32_t Quarters()
    {
        const int32_t id = Surface_Create(16, 16);
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Graphics::Clear(kBlack, 1.0f, 3);
        Draw_RectangleColour(0, 0, 7, 7, kRedBGR, kRedBGR, kRedBGR, kRedBGR, false);
        Draw_SetColour(kGreenBGR);
        Draw_Rectangle(8, 0, 15, 7, false);
        Draw_SetColour(kBlueBGR);
        Draw_Rectangle(0, 8, 7, 15, false);
        Draw_SetColour(kWhiteBGR);
        Draw_Rectangle(8, 8, 15, 15, false);
        EXPECT_TRUE(Surface_ResetTarget());
        return id;
    }

    // The device's copy of all of `from` over `to` (blending off for it).
    static bool CopyWhole(int32_t from, int32_t to)
    {
        EXPECT_TRUE(Surface_SetTarget(0, to));
        GPUState_SetRenderState(kRS_BlendEnable, 0);
        const bool copied = Surface_CopyStretchedIfExact(from, 0, 0, 16, 16);
        GPUState_SetRenderState(kRS_BlendEnable, 1);
        EXPECT_TRUE(Surface_ResetTarget());
        return copied;
    }

    static testsupport::Image ReadSurface(int32_t id)
    {
        return ReadTexture(Texture_GetGPUTexture(Surface_GetTexture(id)), Surface_GetWidth(id), Surface_GetHeight(id));
    }
};

TEST_F(SurfaceGL, PrimitivesInASurfaceDrawnStretchedRotatedAndTiled)
{
    const int32_t small = Quarters();
    const int32_t big = BlackSurface(kTarget, kTarget);
    ASSERT_TRUE(Surface_SetTarget(0, big));
    EXPECT_TRUE(Surface_DrawStretched(small, 0, 0, 32, 32, 0xFFFFFF, 1.0f));
    EXPECT_TRUE(Surface_Draw(small, 48, 16, 1, 1, 90, 0xFFFFFF, 1.0f));  // about its top-left corner
    EXPECT_TRUE(Surface_DrawTiled(small, 0, 48, 1, 1, true, false, 0, 40, 64, 24, 0xFFFFFF, 1.0f));
    // The white quarter, doubled, at half alpha, tinted towards yellow below.
    const uint32_t colours[4] = {kWhiteBGR, kWhiteBGR, 0x00FFFF, 0x00FFFF};
    EXPECT_TRUE(Surface_DrawGeneral(small, 8, 8, 8, 8, 34, 20, 2, 2, 0, colours, 0.5f));
    ASSERT_TRUE(Surface_ResetTarget());
    const testsupport::Image image = ReadSurface(big);

    struct Probe {
        int x, y;
        uint32_t colour;
    };
    for (const Probe p : {
             // Stretched twice: quarters of 16 x 16.
             Probe{0, 0, kRed}, Probe{15, 15, kRed}, Probe{16, 0, kGreen}, Probe{31, 15, kGreen},
             Probe{0, 16, kBlue}, Probe{31, 31, kWhite}, Probe{32, 32, kBlack},
             // Rotated a quarter turn anticlockwise about (48, 16): the top
             // row now runs upwards from (48, 16), the left column rightwards.
             Probe{52, 12, kRed}, Probe{52, 4, kGreen}, Probe{60, 12, kBlue}, Probe{60, 4, kWhite},
             Probe{47, 12, kBlack},
             // Tiled along a row from x = 0 at y = 48.
             Probe{4, 52, kRed}, Probe{12, 52, kGreen}, Probe{20, 52, kRed}, Probe{60, 60, kWhite},
             Probe{4, 47, kBlack}, Probe{36, 40, kBlack},
         }) {
        EXPECT_EQ(image.Pixel(p.x, p.y), p.colour) << "at " << p.x << ", " << p.y;
    }
    EXPECT_TRUE(testsupport::MatchesGolden(image, "gfx", "surface_stretched_rotated_tiled.png", {2, 4}));
}

// A whole surface stretched over all of another of its size, with nothing
// after the texture fetch, is copied by the device, and the pixels are those
// the draw gives; anything that would change a pixel keeps the draw.
TEST_F(SurfaceGL, AWholeSurfaceOverAnotherOfItsSizeIsCopiedWithTheDrawsPixels)
{
    // Quarters under a half-transparent square, so alpha values are copied too.
    const int32_t source = Quarters();
    ASSERT_TRUE(Surface_SetTarget(0, source));
    GPUState_SetRenderState(kRS_BlendEnable, 0);
    Draw_SetAlpha(0.5f);
    Draw_SetColour(kWhiteBGR);
    Draw_Rectangle(4, 4, 11, 11, false);
    Draw_SetAlpha(1.0f);
    ASSERT_TRUE(Surface_ResetTarget());
    const testsupport::Image original = ReadSurface(source);
    ASSERT_EQ(original.Pixel(6, 6), 0x7FFFFFFFu);

    const int32_t copied = BlackSurface(16, 16), drawn = BlackSurface(16, 16);
    ASSERT_TRUE(Surface_SetTarget(0, copied));
    Graphics::Flush();
    const uint32_t draws = Graphics::DrawCallCount;
    EXPECT_TRUE(Surface_CopyStretchedIfExact(source, 0, 0, 16, 16));
    EXPECT_EQ(Graphics::DrawCallCount, draws + 1) << "counted as the draw it stands for";
    ASSERT_TRUE(Surface_ResetTarget());
    ASSERT_TRUE(Surface_SetTarget(0, drawn));
    EXPECT_TRUE(Surface_DrawStretched(source, 0, 0, 16, 16, 0xFFFFFF, 1.0f));
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_TRUE(ReadSurface(copied).rgba == original.rgba);
    EXPECT_TRUE(ReadSurface(drawn).rgba == original.rgba);

    struct Case {
        const char* why;
        float x, width;
        int state, value;  // a render state set for the call (-1: none)
        int32_t targetSize;
    };
    for (const Case c : {Case{"half a pixel to the right", 0.5f, 16, -1, 0, 16},
                         Case{"stretched", 0, 15, -1, 0, 16},
                         Case{"onto a larger target", 0, 16, -1, 0, 32},
                         Case{"blending", 0, 16, kRS_BlendEnable, 1, 16},
                         Case{"the alpha test", 0, 16, kRS_AlphaTestEnable, 1, 16},
                         Case{"fog", 0, 16, kRS_FogEnable, 1, 16},
                         Case{"a write mask", 0, 16, kRS_ColourWriteEnable, 7, 16},
                         Case{"culling", 0, 16, kRS_CullMode, 1, 16}}) {
        const int32_t target = BlackSurface(c.targetSize, c.targetSize);
        ASSERT_TRUE(Surface_SetTarget(0, target));
        uint32_t saved = 0;
        if (c.state >= 0) {
            saved = GPUState_GetRenderState(c.state);
            GPUState_SetRenderState(c.state, static_cast<uint32_t>(c.value));
        }
        EXPECT_FALSE(Surface_CopyStretchedIfExact(source, c.x, 0, c.width, 16)) << c.why;
        if (c.state >= 0) GPUState_SetRenderState(c.state, saved);
        ASSERT_TRUE(Surface_ResetTarget());
        EXPECT_EQ(ReadSurface(target).Pixel(0, 0), kBlack) << c.why << ": nothing copied";
        Surface_Free(target, true);
    }
    GPUState_SetRenderState(kRS_BlendEnable, 1);
    // The device copies only whole textures of one size and format.
    GPUTexture* a = Texture_GetGPUTexture(Surface_GetTexture(source));
    GPUTexture* b = Texture_GetGPUTexture(Surface_GetTexture(BlackSurface(8, 8)));
    ASSERT_TRUE(a && a->device && b && b->device);
    EXPECT_FALSE(device_->CopyTexture(a->device->texture, b->device->texture));
    EXPECT_FALSE(device_->CopyTexture(a->device->texture, a->device->texture));
    EXPECT_FALSE(device_->CopyTexture(a->device->texture, 0));
}

// With the alpha test and fog off the device may draw with a program that
// runs neither: its pixels are those of the full program with fog on at a
// factor of 0 (starting far beyond what is drawn), exactly.
TEST_F(SurfaceGL, DrawsWithoutFogOrAlphaTestGiveTheFullProgramsPixels)
{
    const int32_t small = Quarters();
    const auto scene = [&](bool fog) {
        const int32_t target = BlackSurface(64, 64);
        EXPECT_TRUE(Surface_SetTarget(0, target));
        if (fog) {
            float start = 1e6f, end = 2e6f;
            uint32_t words[2];
            std::memcpy(&words[0], &start, 4);
            std::memcpy(&words[1], &end, 4);
            GPUState_SetRenderState(kRS_FogStart, words[0]);
            GPUState_SetRenderState(kRS_FogEnd, words[1]);
            GPUState_SetRenderState(kRS_FogColour, 0xFFFFFF);
            GPUState_SetRenderState(kRS_FogEnable, 1);
        }
        EXPECT_TRUE(Surface_DrawStretched(small, 3, 5, 37, 29, 0x80C0FF, 0.7f));
        EXPECT_TRUE(Surface_Draw(small, 40, 20, 1.3f, 0.9f, 33, 0x40FF80, 0.55f));
        Draw_SetAlpha(0.35f);
        Draw_SetColour(0x2080FF);
        Draw_Rectangle(10, 30, 50, 60, false);
        Draw_SetAlpha(1.0f);
        GPUState_SetRenderState(kRS_FogEnable, 0);
        EXPECT_TRUE(Surface_ResetTarget());
        const testsupport::Image image = ReadSurface(target);
        Surface_Free(target, true);
        return image;
    };
    const testsupport::Image plain = scene(false), fogged = scene(true);
    EXPECT_NE(plain.Pixel(20, 16), kBlack);
    int differ = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) differ += plain.Pixel(x, y) != fogged.Pixel(x, y);
    EXPECT_EQ(differ, 0);
}

// The device may hold a whole-surface copy back until something needs it
// (and meet a clear of the source by handing the copy the source's store):
// whatever comes next, both surfaces hold the pixels of the copy and then of
// that operation.
TEST_F(SurfaceGL, ACopyHoldsUnderEveryOperationAfterIt)
{
    const std::vector<uint32_t> blue(8 * 8, kBlue);
    const auto drawGreenCorner = [](int32_t id) {
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Draw_SetColour(kGreenBGR);
        Draw_Rectangle(0, 0, 7, 7, false);
        EXPECT_TRUE(Surface_ResetTarget());
    };
    const auto clearBlue = [](int32_t id) {
        EXPECT_TRUE(Surface_SetTarget(0, id));
        Graphics::Clear(kBlue, 1.0f, 1);
        EXPECT_TRUE(Surface_ResetTarget());
    };
    // Each step runs after the copy of the quarters (red top-left, white
    // bottom-right) from `source` over `copy`; it answers the surface that
    // shows the copy afterwards (the copy itself unless it was drawn on).
    using Step = std::function<int32_t(int32_t source, int32_t copy)>;
    struct Case {
        const char* name;
        Step then;
        uint32_t sourceNear, sourceFar;  // pixels (4, 4) and (12, 12); 0: the source is gone
        uint32_t copyNear, copyFar;
    };
    const Case cases[] = {
        {"nothing", [](int32_t, int32_t c) { return c; }, kRed, kWhite, kRed, kWhite},
        {"source drawn on in part", [&](int32_t s, int32_t c) { drawGreenCorner(s); return c; }, kGreen, kWhite,
         kRed, kWhite},
        {"source cleared whole", [&](int32_t s, int32_t c) { clearBlue(s); return c; }, kBlue, kBlue, kRed, kWhite},
        {"source cleared whole, then drawn on",
         [&](int32_t s, int32_t c) {
             clearBlue(s);
             drawGreenCorner(s);
             return c;
         },
         kGreen, kBlue, kRed, kWhite},
        {"source written in part",
         [&](int32_t s, int32_t c) {
             Graphics::WriteTexturePixels(blue.data(), Texture_GetGPUTexture(Surface_GetTexture(s)), 0, 0, 8, 8);
             return c;
         },
         kBlue, kWhite, kRed, kWhite},
        {"source copied over",
         [](int32_t s, int32_t c) {
             const int32_t black = BlackSurface(16, 16);
             EXPECT_TRUE(CopyWhole(black, s));
             Surface_Free(black, true);
             return c;
         },
         kBlack, kBlack, kRed, kWhite},
        {"source freed", [](int32_t s, int32_t c) { Surface_Free(s, true); return c; }, 0, 0, kRed, kWhite},
        {"copied again, then the source drawn on in part",
         [&](int32_t s, int32_t c) {
             EXPECT_TRUE(CopyWhole(s, c));
             drawGreenCorner(s);
             return c;
         },
         kGreen, kWhite, kRed, kWhite},
        {"copy drawn on in part", [&](int32_t, int32_t c) { drawGreenCorner(c); return c; }, kRed, kWhite, kGreen,
         kWhite},
        {"copy cleared whole", [&](int32_t, int32_t c) { clearBlue(c); return c; }, kRed, kWhite, kBlue, kBlue},
        {"copy drawn onto another surface, then the source cleared",
         [&](int32_t s, int32_t c) {
             const int32_t third = BlackSurface(16, 16);
             EXPECT_TRUE(Surface_SetTarget(0, third));
             EXPECT_TRUE(Surface_Draw(c, 0, 0, 1, 1, 0, 0xFFFFFF, 1.0f));
             EXPECT_TRUE(Surface_ResetTarget());
             clearBlue(s);
             return third;
         },
         kBlue, kBlue, kRed, kWhite},
    };
    for (const Case& c : cases) {
        const int32_t source = Quarters(), copy = BlackSurface(16, 16);
        ASSERT_TRUE(CopyWhole(source, copy)) << c.name;
        const int32_t shown = c.then(source, copy);
        const testsupport::Image copied = ReadSurface(shown);
        EXPECT_EQ(copied.Pixel(4, 4), c.copyNear) << c.name;
        EXPECT_EQ(copied.Pixel(12, 12), c.copyFar) << c.name;
        if (c.sourceNear != 0) {
            const testsupport::Image original = ReadSurface(source);
            EXPECT_EQ(original.Pixel(4, 4), c.sourceNear) << c.name;
            EXPECT_EQ(original.Pixel(12, 12), c.sourceFar) << c.name;
            Surface_Free(source, true);
        }
        if (shown != copy) Surface_Free(shown, true);
        Surface_Free(copy, true);
    }
}

TEST_F(SurfaceGL, AGrabReachingOutsideIsZeroThereAndTheSurfaceElsewhere)
{
    const int32_t s = Quarters();
    std::unique_ptr<TBitmap> bitmap(Surface_GrabBitmap(s, -2, -2, 4, 4));
    ASSERT_NE(bitmap, nullptr);
    ASSERT_EQ(bitmap->GetWidth(), 4);
    ASSERT_EQ(bitmap->GetHeight(), 4);
    EXPECT_EQ(bitmap->GetPixelFormat(), kPixelFormat32Bit);
    auto at = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, bitmap->GetPixels() + size_t(y) * size_t(bitmap->GetPitch()) + size_t(x) * 4, 4);
        return v;
    };
    // A bitmap holds blue first: the surface's red (0xFF0000FF there) reads
    // 0xFFFF0000 here.
    const auto image = [](uint32_t surfaceWord) {
        return (surfaceWord & 0xFF00FF00u) | (surfaceWord & 0xFFu) << 16 | (surfaceWord >> 16 & 0xFFu);
    };
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) EXPECT_EQ(at(x, y), x < 2 || y < 2 ? 0u : image(kRed)) << x << ", " << y;
    EXPECT_NE(files_.TakeConsole().find(
                  "Trying to grab data from outside surface bounds: x = -2, y = -2, w = 4, h = 4\n"),
              std::string::npos);

    // Wholly outside: nothing to read, a zero-filled bitmap all the same.
    bitmap.reset(Surface_GrabBitmap(s, 100, 100, 2, 3));
    ASSERT_NE(bitmap, nullptr);
    for (int i = 0; i < 2 * 3 * 4; ++i) EXPECT_EQ(bitmap->GetPixels()[i], 0) << i;

    // Inside: read directly, nothing logged.
    files_.TakeConsole();
    bitmap.reset(Surface_GrabBitmap(s, 7, 7, 2, 2));
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(at(0, 0), image(kRed));
    EXPECT_EQ(at(1, 0), image(kGreen));
    EXPECT_EQ(at(0, 1), image(kBlue));
    EXPECT_EQ(at(1, 1), image(kWhite));
    EXPECT_EQ(files_.TakeConsole(), "");
    EXPECT_EQ(Surface_GrabBitmap(1234, 0, 0, 2, 2), nullptr);
}

TEST_F(SurfaceGL, GetPixelReturnsTheColourAndGetPixelExtTheAlphaToo)
{
    const int32_t s = Surface_Create(4, 4);
    ASSERT_TRUE(Surface_SetTarget(0, s));
    Graphics::Clear(0x00336699, 1.0f, 3);  // alpha 0
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(SaveArea::Call("surface_getpixel", {Arg(double(s)), Arg(1.0), Arg(2.0)}).Real(), double(0x336699));
    EXPECT_EQ(SaveArea::Call("surface_getpixel_ext", {Arg(double(s)), Arg(1.0), Arg(2.0)}).Real(), double(0x336699));

    ASSERT_TRUE(Surface_SetTarget(0, s));
    Graphics::Clear(0x80336699, 1.0f, 3);
    ASSERT_TRUE(Surface_ResetTarget());
    EXPECT_EQ(SaveArea::Call("surface_getpixel_ext", {Arg(double(s)), Arg(0.0), Arg(0.0)}).Real(), double(0x80336699u));
    EXPECT_EQ(SaveArea::Call("surface_getpixel", {Arg(double(s)), Arg(0.0), Arg(0.0)}).Real(), double(0x336699));
    EXPECT_EQ(SaveArea::Call("surface_getpixel", {Arg(double(s)), Arg(9.0), Arg(0.0)}).Real(), 0.0) << "outside";
    EXPECT_EQ(SaveArea::Call("surface_getpixel", {Arg(77.0), Arg(0.0), Arg(0.0)}).error,
              "Trying to use non-existing surface.");
}

TEST_F(SurfaceGL, SurfaceSaveWritesWhatTheSurfaceHolds)
{
    const int32_t s = Quarters();
    // A translucent pixel: saved with its alpha.
    const uint32_t translucent = 0x40102030;
    Graphics::WriteTexturePixels(&translucent, Texture_GetGPUTexture(Surface_GetTexture(s)), 15, 0, 1, 1);
    const testsupport::Image expected = ReadSurface(s);

    EXPECT_EQ(SaveArea::Call("surface_save", {Arg(double(s)), Arg("shots/quarters.png")}).error, "");
    const std::string bytes = SaveArea::ReadFile(files_.Folder() + "/shots/quarters.png");
    ASSERT_NE(bytes, "<missing>");
    int32_t w = 0, h = 0;
    const uint8_t* decoded =
        Png_ReadTexture(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &w, &h, false);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, 16);
    ASSERT_EQ(h, 16);
    EXPECT_EQ(std::vector<uint8_t>(decoded, decoded + 16 * 16 * 4), expected.rgba);
    EXPECT_EQ(expected.Pixel(15, 0), translucent);

    // A part: (4, 4, 8, 2) from the red and green quarters.
    Png_Free();
    EXPECT_EQ(SaveArea::Call("surface_save_part", {Arg(double(s)), Arg("part.png"), Arg(4.0), Arg(4.0), Arg(8.0),
                                                   Arg(2.0)})
                  .error,
              "");
    const std::string part = SaveArea::ReadFile(files_.Folder() + "/part.png");
    decoded = Png_ReadTexture(reinterpret_cast<const uint8_t*>(part.data()), part.size(), &w, &h, false);
    ASSERT_NE(decoded, nullptr);
    ASSERT_EQ(w, 8);
    ASSERT_EQ(h, 2);
    auto pixel = [&](int x, int y) {
        uint32_t v;
        std::memcpy(&v, decoded + (size_t(y) * 8 + size_t(x)) * 4, 4);
        return v;
    };
    EXPECT_EQ(pixel(0, 0), kRed);
    EXPECT_EQ(pixel(3, 1), kRed);
    EXPECT_EQ(pixel(4, 0), kGreen);
    EXPECT_EQ(pixel(7, 1), kGreen);
}

TEST_F(SurfaceGL, SavesOutsideTheSaveAreaOrOfMissingSurfacesWriteNothing)
{
    const int32_t s = Quarters();
    const std::string escape = files_.Root() + "/escape.png";
    EXPECT_EQ(SaveArea::Call("surface_save", {Arg(double(s)), Arg("../escape.png")}).error, "");
    EXPECT_EQ(SaveArea::Call("surface_save", {Arg(double(s)), Arg(escape)}).error, "");
    EXPECT_EQ(SaveArea::ReadFile(escape), "<missing>");
    EXPECT_EQ(SaveArea::Call("surface_save", {Arg(99.0), Arg("missing.png")}).error,
              "Trying to use non-existing surface.");
    EXPECT_EQ(SaveArea::Call("surface_save_part", {Arg(99.0), Arg("missing.png"), Arg(0.0), Arg(0.0), Arg(1.0),
                                                   Arg(1.0)})
                  .error,
              "Trying to use non-existing surface.");
    EXPECT_EQ(SaveArea::ReadFile(files_.Folder() + "/missing.png"), "<missing>");
    // A part larger than any texture asks for no block that size.
    EXPECT_EQ(SaveArea::Call("surface_save_part", {Arg(double(s)), Arg("huge.png"), Arg(0.0), Arg(0.0),
                                                   Arg(2000000.0), Arg(2000000.0)})
                  .error,
              "");
    EXPECT_EQ(SaveArea::ReadFile(files_.Folder() + "/huge.png"), "<missing>");
}

TEST_F(SurfaceGL, CopiesReplaceTheDestinationWithoutBlending)
{
    const int32_t source = Surface_Create(4, 4);
    ASSERT_TRUE(Surface_SetTarget(0, source));
    Graphics::Clear(0x400000FF, 1.0f, 3);  // red at a quarter alpha
    ASSERT_TRUE(Surface_ResetTarget());
    const int32_t destination = Surface_Create(8, 8);
    ASSERT_TRUE(Surface_SetTarget(0, destination));
    Graphics::Clear(kGreen, 1.0f, 3);
    ASSERT_TRUE(Surface_ResetTarget());

    EXPECT_EQ(SaveArea::Call("surface_copy", {Arg(double(destination)), Arg(2.0), Arg(2.0), Arg(double(source))}).error,
              "");
    EXPECT_EQ(SaveArea::Call("surface_copy_part", {Arg(double(destination)), Arg(6.0), Arg(0.0), Arg(double(source)),
                                                   Arg(0.0), Arg(0.0), Arg(2.0), Arg(1.0)})
                  .error,
              "");
    EXPECT_EQ(Surface_StackDepth(), 0);
    const testsupport::Image image = ReadSurface(destination);
    EXPECT_EQ(image.Pixel(2, 2), 0x400000FFu) << "replaced, not blended";
    EXPECT_EQ(image.Pixel(5, 5), 0x400000FFu);
    EXPECT_EQ(image.Pixel(6, 6), kGreen);
    EXPECT_EQ(image.Pixel(1, 2), kGreen);
    EXPECT_EQ(image.Pixel(6, 0), 0x400000FFu);
    EXPECT_EQ(image.Pixel(7, 0), 0x400000FFu);
    EXPECT_EQ(image.Pixel(6, 1), kGreen);
    EXPECT_EQ(SaveArea::Call("surface_copy", {Arg(double(destination)), Arg(0.0), Arg(0.0), Arg(55.0)}).error,
              "Trying to use non-existing surface.");
}

}  // namespace
