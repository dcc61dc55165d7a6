/*
 * Draws the debug overlay over the finished frame and handles the clicks that switch its parts.
 * Overlay_Draw closes the frame's timing, lets a click change DebugOverlayFlags, then draws the
 * parts those flags select between Overlay_SaveRenderState and Overlay_RestoreRenderState. The
 * printing functions format into a local buffer and end in Overlay_DrawText, which batches glyph
 * quads from a font texture made on demand. The saved state is a single static record, so a save
 * must be followed by its restore before the next save.
 */
#include "debug/debug_overlay.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "audio/audio_debug_views.h"
#include "core/builtin_images.h"
#include "core/matrix.h"
#include "debug/debug_event_log.h"
#include "debug/debugger_link.h"
#include "debug/overlay_timing.h"
#include "game/data_file.h"
#include "game/frame_stats.h"
#include "game/object_definitions.h"
#include "game/options.h"
#include "game/run_state.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "input/io_state.h"
#include "room/room.h"
#include "sprite/font_builtin.h"

namespace {

constexpr int kFontImage = 15;
// Both ends are included, which makes 105 glyphs.
constexpr int kFirstGlyph = 32, kLastGlyph = 136;
// Glyph positions are divided by these to get texture coordinates: x 64 becomes 0.25.
constexpr float kFontWidth = 256.0f, kFontHeight = 128.0f;
constexpr float kTextDepth = 0.7f;
// Size of the formatting buffers, terminator included, so longer output is cut to 2047 characters.
constexpr size_t kPrintArea = 2048;
// The render states the overlay turns off; blending it turns on.
constexpr int kOffStates[] = {kRS_CullMode, kRS_ZTestEnable, kRS_Lighting, kRS_FogEnable};

// Zero means not set up yet. Overlay_Init leaves at least 2 here, so Overlay_LineHeight does not
// run it twice.
float s_lineHeight = 0.0f;

// The font texture's slot and the texture it held when made: a texture table
// emptied or reused since then makes it again.
int32_t s_fontSlot = -1;
GPUTexture* s_fontTexture = nullptr;

// What Overlay_SaveRenderState changes and must put back; states[i] belongs to kOffStates[i].
struct SavedState {
    uint32_t states[std::size(kOffStates)] = {};
    Matrix view{}, projection{}, world{};
};
SavedState s_saved;

// A glyph's rectangle in the font texture, in texels; w is also how far the pen advances at scale
// 1.
struct Glyph {
    int32_t x, y, w, h;
};

// Characters below the table have no glyph (width 0). The table stops at
// 136: codes above it advance by a space's width and draw nothing.
bool GlyphOf(unsigned char c, Glyph* out)
{
    if (c < kFirstGlyph) return false;
    if (c > kLastGlyph) {
        // The space lies inside the table, so this recursion goes one level deep.
        GlyphOf(' ', out);
        return true;
    }
    // Four bytes per glyph, counted from the space: 'A' (65) is entry 33 and starts at byte 132.
    const uint8_t* e = Font_DebugTable() + 4 * (c - kFirstGlyph);
    *out = {e[0], e[1], e[2], e[3]};
    return true;
}

GPUTexture* FontTexture()
{
    // The slot number alone proves nothing, since another texture may occupy it by now; the
    // texture it holds must also be the remembered one.
    if (s_fontSlot >= 0 && Texture_Exists(s_fontSlot) && Texture_GetGPUTexture(s_fontSlot) == s_fontTexture &&
        s_fontTexture != nullptr)
        return s_fontTexture;
    if (EmbeddedImages_Count() == 0) EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    // The glyphs are drawn when the texture is first uploaded.
    s_fontSlot =
        Texture_CreateFromImage(EmbeddedImages_GetUndrawnData(kFontImage), EmbeddedImages_GetSize(kFontImage));
    // After a failure this is null, which fails the test at the top, so the next call tries again.
    s_fontTexture = s_fontSlot >= 0 ? Texture_GetGPUTexture(s_fontSlot) : nullptr;
    return s_fontTexture;
}

// Uses up args; the caller keeps the va_start and va_end pair and must not read args again in
// between.
float PrintV(float x, float y, uint32_t colour, const char* format, va_list args)
{
    char text[kPrintArea];
    std::vsnprintf(text, sizeof text, format, args);
    return Overlay_DrawText(x, y, 1.0f, 1.0f, colour, text, int32_t(sizeof text));
}

void QuadAt(float x, float y, float width, float height, float depth, uint32_t colour)
{
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimTriangleStrip, nullptr, kFormatColour, 4));
    if (v == nullptr) return;
    // Triangle strip order: the two left corners, then the two right ones, so the two triangles
    // share the diagonal.
    v[0] = {x, y + height, depth, colour};
    v[1] = {x, y, depth, colour};
    v[2] = {x + width, y + height, depth, colour};
    v[3] = {x + width, y, depth, colour};
}

void DrawTimingBars(float width)
{
    const OverlayTimingState& t = Overlay_Timing();
    for (int32_t i = 0; i < t.count; ++i) {
        const TimingBarSection& s = t.sections[i];
        // Every section has ended by now (the frame's end closes the open
        // ones); one stamped by a clock that went back is not drawn.
        if (s.end < s.start) continue;
        // t.scale is the time that fills the whole width: with a width of 1280, a section starting
        // a quarter of t.scale after frameStart begins at x 320.
        const float x0 = float(s.start - t.frameStart) / t.scale * width;
        const float x1 = float(s.end - t.frameStart) / t.scale * width;
        QuadAt(x0, 10.0f, x1 - x0, 10.0f, 0.5f, s.colour);
    }
    // Five tick marks of two vertices each, at every quarter of the width. They run from y 8 to
    // 20, so they stand 2 pixels above the bars, which cover 10 to 20.
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimLineList, nullptr, kFormatColour, 10));
    if (v == nullptr) return;
    // The step is cut to whole pixels: a width of 1366 gives 341, and the last tick stands at
    // 1364.
    const float q = float(int32_t(width / 4.0f));
    for (int i = 0; i < 5; ++i) {
        v[2 * i] = {q * float(i), 8.0f, 0.4f, 0xFFFFFFFFu};
        v[2 * i + 1] = {q * float(i), 20.0f, 0.4f, 0xFFFFFFFFu};
    }
}

// '*' when an object definition carries the marked sprite word (top bit set,
// bits 28-30 clear).
char BuildMark()
{
    bool marked = false;
    // The callback captures nothing, so the result travels through the void pointer.
    ObjectTable_ForEachRaw(
        [](CObjectDef* d, void* out) {
            const uint32_t word = static_cast<uint32_t>(d->spriteIndex);
            // An index of -1 is 0xFFFFFFFF and has bits 28-30 set, so it does not count as marked;
            // 0x80000005 would.
            if ((word & 0x80000000u) != 0 && (word & 0x70000000u) == 0) *static_cast<bool*>(out) = true;
        },
        &marked);
    return marked ? '*' : ' ';
}

void DrawPanel(uint32_t flags, float width)
{
    const uint32_t white = 0xFFFFFFFFu;
    // Goes first: the depth test is off in the overlay, so whatever is drawn later lies on top.
    QuadAt(0.0f, 0.0f, width, 100.0f, 0.0f, 0xC0000000u);
    Overlay_PrintCentredIn(40.0f, width, white, "Pellix Games Trovik v%d.%d(%d)[%s]%c", 1, 0, 999, "r32908",
                           BuildMark());
    // The name and version come from the game's data, so the line waits until its header has been
    // read.
    if (g_GameData.headerRead)
        Overlay_PrintCentredIn(54.0f, width, white, "Game : %s v%d.%d", g_GameData.gameName.c_str(),
                               g_Options.versionMajor, g_Options.versionMinor);
    // The labels are only drawn here. Clicks are matched by position in Overlay_ApplyClick, so
    // moving a label does not move the area that reacts.
    Overlay_Print(width - 80.0f, 80.0f, white, "%s", "CLOSE");
    if (flags & kOverlayToggles) {
        Overlay_Print(10.0f, 10.0f, white, "%s", (flags & kDebugOverlayShown) ? "FPS : ON" : "FPS : OFF");
        Overlay_Print(10.0f, 30.0f, white, "%s", (flags & kOverlayAudioPanel) ? "AUDIO : ON" : "AUDIO : OFF");
    }
}

// The mouse in the overlay's terms: the window position scaled to the room
// (or view 0's port when the room shows views), or to the back buffer.
void OverlayMouse(float* x, float* y)
{
    const float bw = float(g_Display.backBufferWidth), bh = float(g_Display.backBufferHeight);
    // Without a room the window position passes through unchanged. With a back buffer 1280 wide
    // and a room 640 wide, mouse x 640 becomes 320. A back buffer without size gives 0 instead of
    // a division by zero.
    float w = bw, h = bh;
    if (const CRoom* room = g_RunState.currentRoom) {
        w = float(room->width);
        h = float(room->height);
        if (room->viewsEnabled && room->views[0].visible) {
            w = float(room->views[0].portWidth);
            h = float(room->views[0].portHeight);
        }
    }
    *x = bw > 0.0f ? float(g_FrameMouseX) * w / bw : 0.0f;
    *y = bh > 0.0f ? float(g_FrameMouseY) * h / bh : 0.0f;
}

// Kept between frames and passed by pointer, so Overlay_ApplyClick can carry its progress from one
// click to the next.
int32_t s_clickProgress = 0;

void HandleClicks()
{
    // A click counts on the frame of its release, so holding the button does not repeat it.
    if (!g_MouseReleased[0][0]) return;
    float x = 0.0f, y = 0.0f;
    OverlayMouse(&x, &y);
    DebugOverlayFlags = Overlay_ApplyClick(DebugOverlayFlags, &s_clickProgress, x, y,
                                           float(g_Display.backBufferWidth), float(g_Display.backBufferHeight));
}

}  // namespace

void Overlay_Init()
{
    // Test tooling: end-to-end games draw the same bars and rates every run.
    if (const char* step = std::getenv("KORVELT_TEST_OVERLAY_CLOCK")) Overlay_UseStepClock(std::strtoull(step, nullptr, 10));
    Overlay_ResetTiming();
    // Without a device the texture is left for the first text drawn, as Overlay_DrawText asks for
    // it too.
    if (Graphics::Device() != nullptr) FontTexture();
    Glyph at{};
    s_lineHeight = GlyphOf('@', &at) ? float(at.h + 2) : 2.0f;
}

void Overlay_Shutdown() {}

float Overlay_LineHeight()
{
    // Asking for the height before Overlay_Init runs the whole of it, the timing reset included.
    if (s_lineHeight == 0.0f) Overlay_Init();
    return s_lineHeight;
}

// Switches to pixel coordinates with the origin in a corner of the back buffer. Pair each call
// with Overlay_RestoreRenderState, which pops what is pushed here.
void Overlay_SaveRenderState()
{
    GPUState_Push();
    // Read before the loop below sets them to 0; afterwards the game's values would be lost.
    for (size_t i = 0; i < std::size(kOffStates); ++i) s_saved.states[i] = GPUState_GetRenderState(kOffStates[i]);
    Graphics::GetMatrix(kMatrixView, s_saved.view);
    Graphics::GetMatrix(kMatrixProjection, s_saved.projection);
    Graphics::GetMatrix(kMatrixWorld, s_saved.world);
    const float w = float(g_Display.backBufferWidth), h = float(g_Display.backBufferHeight);
    Matrix projection, view, world;
    // The sign of the height follows the render target's flip, so that the overlay stays upright
    // on either kind of target.
    Matrix::BuildOrtho(projection, w, -Graphics::RenderTargetFlip() * h, 1.0f, 32000.0f);
    Matrix_Identity(view);
    // Moves the origin from the centre to the corner: with a width of 1280, x 0 lands at -640,
    // less a tiny nudge of 1/1280. The 16000 puts the overlay's small depths midway between the
    // near plane at 1 and the far plane at 32000.
    view.SetTranslation(-w / 2.0f - 1.0f / w, -h / 2.0f + 1.0f / h, 16000.0f);
    Matrix_Identity(world);
    Graphics::SetMatrices(&world, &view, &projection);
    for (int state : kOffStates) GPUState_SetRenderState(state, 0);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
}

void Overlay_RestoreRenderState()
{
    // The overlay's batched vertices must be drawn while its own states and matrices still hold,
    // so the flush comes before anything is put back.
    Graphics::Flush();
    for (size_t i = 0; i < std::size(kOffStates); ++i) GPUState_SetRenderState(kOffStates[i], s_saved.states[i]);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
    // The world matrix too: a game's matrix_set(matrix_world) lasts across frames.
    Graphics::SetMatrices(&s_saved.world, &s_saved.view, &s_saved.projection);
    GPUState_Pop();
}

void Overlay_Draw()
{
    // Comes before every return, so the frame's timing is closed even when nothing is drawn.
    const float fpsReal = Overlay_EndFrameTiming(FpsReal, g_Display.presentMicros);
    if (Graphics::Device() == nullptr) {
        FpsReal = fpsReal;
        Overlay_Timing().frameOpen = false;
        return;
    }
    // Runs before the flags are read, so a click takes effect in the same frame, and also while
    // nothing is shown.
    HandleClicks();
    FpsReal = fpsReal;
    const uint32_t flags = DebugOverlayFlags;
    // Nothing shown: the game's states and matrices stay as they are without
    // a save and restore around nothing, and its own batched vertices are
    // drawn by the scene's end.
    if ((flags & (kDebugOverlayShown | kOverlayPanel | kOverlayAudioPanel | kOverlaySyncGroupPanel)) == 0) {
        Overlay_Timing().frameOpen = false;
        return;
    }
    Overlay_SaveRenderState();
    const float width = float(g_Display.backBufferWidth);
    // The bars are left out while the debugger holds the game paused; the text line below still
    // appears.
    if ((flags & kDebugOverlayShown) && !Debug_IsPaused()) DrawTimingBars(width);
    if (flags & kDebugOverlayShown)
        Overlay_PrintShadowed(0.0f, 0.0f, 0xFF000000u, 0xFFFFFFFFu, "%dfps\t\t(%d)(%d)",
                              int32_t(Overlay_Timing().previousFpsReal), int32_t(Graphics::TextureBindCount),
                              int32_t(Graphics::DrawCallCount));
    if (flags & kOverlayPanel) DrawPanel(flags, width);
    if (flags & kOverlayAudioPanel) DrawAudioDebug();
    if (flags & kOverlaySyncGroupPanel) Audio_DrawSyncGroupDebug();
    Overlay_RestoreRenderState();
    Overlay_Timing().frameOpen = false;
}

// The same corner order as QuadAt, at depth 0. Nothing is drawn when no vertices can be had.
void Overlay_Quad(float x, float y, float width, float height, uint32_t colour)
{
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimTriangleStrip, nullptr, kFormatColour, 4));
    if (v == nullptr) return;
    v[0] = {x, y + height, 0.0f, colour};
    v[1] = {x, y, 0.0f, colour};
    v[2] = {x + width, y + height, 0.0f, colour};
    v[3] = {x + width, y, 0.0f, colour};
}

// Returns how far the pen moved, tabs included. Reads at most n characters and stops at a
// terminator before that.
float Overlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t n)
{
    if (text == nullptr || n <= 0) return 0.0f;
    int32_t length = 0;
    while (length < n && text[length] != '\0') ++length;
    // Text starts on whole pixels, the fraction dropped: x 10.7 draws from 10.
    const float startX = float(int32_t(x));
    float penX = startX;
    const float penY = float(int32_t(y));
    if (length == 0) return 0.0f;
    GPUTexture* font = FontTexture();
    // Room for six vertices per character, the most the text can need; what spaces, tabs and
    // missing glyphs leave over is given back at the end.
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, font, kFormatTextured, 6 * length));
    int32_t drawn = 0;
    for (int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            // Tab stops lie every 64 pixels from the screen's origin, not from the start of the
            // text: a pen at 70 moves to 128, and one already at 64 stays there.
            penX = std::floor((penX + 63.0f) / 64.0f) * 64.0f;
            continue;
        }
        Glyph g{};
        if (!GlyphOf(c, &g)) continue;
        const float x1 = penX + float(g.w) * scaleX, y1 = penY + float(g.h) * scaleY;
        // A space and codes above the table only advance the pen. Without vertices the loop still
        // runs, so the returned width holds.
        if (c != ' ' && c <= kLastGlyph && v != nullptr) {
            const float u0 = float(g.x) / kFontWidth, v0 = float(g.y) / kFontHeight;
            const float u1 = float(g.x + g.w) / kFontWidth, v1 = float(g.y + g.h) / kFontHeight;
            // Indexed by glyphs drawn, not by character, so skipped characters leave no gaps and
            // the unused vertices all lie at the end.
            Vertex24* q = v + 6 * drawn;
            q[0] = {u0, v0, colour, penX, penY, kTextDepth};
            q[1] = {u1, v0, colour, x1, penY, kTextDepth};
            q[2] = {u1, v1, colour, x1, y1, kTextDepth};
            q[3] = {u1, v1, colour, x1, y1, kTextDepth};
            q[4] = {u0, v1, colour, penX, y1, kTextDepth};
            q[5] = {u0, v0, colour, penX, penY, kTextDepth};
            ++drawn;
        }
        penX = x1;
    }
    // For "ab cd", 30 vertices were taken and 24 filled, so 6 go back. This must come before the
    // next allocation, as it trims the latest one.
    if (v != nullptr && drawn < length) Graphics::UnallocVerts(6 * (length - drawn));
    return penX - startX;
}

float Overlay_Print(float x, float y, uint32_t colour, const char* format, ...)
{
    va_list args;
    va_start(args, format);
    const float width = PrintV(x, y, colour, format, args);
    va_end(args);
    return width;
}

float Overlay_PrintShadowed(float x, float y, uint32_t shadow, uint32_t colour, const char* format, ...)
{
    char text[kPrintArea];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Four copies, one pixel off along each diagonal, form an outline; they are drawn first so
    // that the text covers them.
    constexpr float kOffsets[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& o : kOffsets) Overlay_DrawText(x + o[0], y + o[1], 1.0f, 1.0f, shadow, text, int32_t(sizeof text));
    // The added 2 covers the outline's pixel on either side.
    return Overlay_DrawText(x, y, 1.0f, 1.0f, colour, text, int32_t(sizeof text)) + 2.0f;
}

void Overlay_PrintCentred(float y, uint32_t shadow, uint32_t colour, const char* text)
{
    if (text == nullptr) return;
    // Adding 1 rounds the halving up: width 1280 and text 101 wide give 590, not 589. Text wider
    // than the screen starts left of its edge.
    const int32_t x = (g_Display.backBufferWidth - Overlay_TextWidth(text, int32_t(kPrintArea)) + 1) / 2;
    // Passed as an argument, not as the format, so a percent sign in the text prints as itself.
    Overlay_PrintShadowed(float(x), y, shadow, colour, "%s", text);
}

void Overlay_PrintCentredIn(float y, float width, uint32_t colour, const char* format, ...)
{
    char text[kPrintArea];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // May end in a half, 590.5 for text 100 wide in 1280, which Overlay_DrawText cuts to 590.
    const float x = (width + 1.0f - float(Overlay_TextWidth(text, int32_t(sizeof text)))) * 0.5f;
    Overlay_DrawText(x, y, 1.0f, 1.0f, colour, text, int32_t(sizeof text));
}

// Matches the width Overlay_DrawText returns at scale 1 for text without tabs; a tab has no glyph
// and counts 0 here.
int32_t Overlay_TextWidth(const char* text, int32_t n)
{
    if (text == nullptr) return 0;
    int32_t width = 0;
    for (int32_t i = 0; i < n && text[i] != '\0'; ++i) {
        Glyph g{};
        if (GlyphOf(static_cast<unsigned char>(text[i]), &g)) width += g.w;
    }
    return width;
}
