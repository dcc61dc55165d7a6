#include "debug/debug_overlay.h"

#include <cstdarg>
#include <cstdio>
#include <iterator>

#include "audio/audio_debug_views.h"
#include "core/builtin_images.h"
#include "core/matrix.h"
#include "debug/debug_event_log.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/transform.h"
#include "gfx/vertex_batch.h"
#include "sprite/font_builtin.h"

namespace {

constexpr int kFontImage = 15;
constexpr int kFirstGlyph = 32, kLastGlyph = 136;
constexpr float kFontWidth = 256.0f, kFontHeight = 128.0f;
constexpr float kTextDepth = 0.7f;
constexpr size_t kPrintArea = 2048;
// The render states the overlay turns off; blending it turns on.
constexpr int kOffStates[] = {kRS_CullMode, kRS_ZTestEnable, kRS_Lighting, kRS_FogEnable};

float s_lineHeight = 0.0f;

// The font texture's slot and the texture it held when made: a texture table
// emptied or reused since then makes it again.
int32_t s_fontSlot = -1;
GPUTexture* s_fontTexture = nullptr;

struct SavedState {
    uint32_t states[std::size(kOffStates)] = {};
    Matrix view{}, projection{}, world{};
};
SavedState s_saved;

struct Glyph {
    int32_t x, y, w, h;
};

// Characters outside the table have no glyph (width 0).
bool GlyphOf(unsigned char c, Glyph* out)
{
    if (c < kFirstGlyph || c > kLastGlyph) return false;
    const uint8_t* e = Font_DebugTable() + 4 * (c - kFirstGlyph);
    *out = {e[0], e[1], e[2], e[3]};
    return true;
}

GPUTexture* FontTexture()
{
    if (s_fontSlot >= 0 && Texture_Exists(s_fontSlot) && Texture_GetGPUTexture(s_fontSlot) == s_fontTexture &&
        s_fontTexture != nullptr)
        return s_fontTexture;
    if (EmbeddedImages_Count() == 0) EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    s_fontSlot = Texture_CreateFromImage(EmbeddedImages_GetData(kFontImage), EmbeddedImages_GetSize(kFontImage));
    s_fontTexture = s_fontSlot >= 0 ? Texture_GetGPUTexture(s_fontSlot) : nullptr;
    return s_fontTexture;
}

float PrintV(float x, float y, uint32_t colour, const char* format, va_list args)
{
    char text[kPrintArea];
    std::vsnprintf(text, sizeof text, format, args);
    return Overlay_DrawText(x, y, 1.0f, 1.0f, colour, text, int32_t(sizeof text));
}

}  // namespace

void Overlay_Init()
{
    Glyph at{};
    s_lineHeight = GlyphOf('@', &at) ? float(at.h + 2) : 2.0f;
}

float Overlay_LineHeight()
{
    if (s_lineHeight == 0.0f) Overlay_Init();
    return s_lineHeight;
}

void Overlay_SaveRenderState()
{
    GPUState_Push();
    for (size_t i = 0; i < std::size(kOffStates); ++i) s_saved.states[i] = GPUState_GetRenderState(kOffStates[i]);
    Graphics::GetMatrix(kMatrixView, s_saved.view);
    Graphics::GetMatrix(kMatrixProjection, s_saved.projection);
    Graphics::GetMatrix(kMatrixWorld, s_saved.world);
    const float w = float(g_Display.backBufferWidth), h = float(g_Display.backBufferHeight);
    Matrix projection, view, world;
    Matrix::BuildOrtho(projection, w, -Graphics::RenderTargetFlip() * h, 1.0f, 32000.0f);
    Matrix_Identity(view);
    view.SetTranslation(-w / 2.0f - 1.0f / w, -h / 2.0f + 1.0f / h, 16000.0f);
    Matrix_Identity(world);
    Graphics::SetMatrices(&world, &view, &projection);
    for (int state : kOffStates) GPUState_SetRenderState(state, 0);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
}

void Overlay_RestoreRenderState()
{
    Graphics::Flush();
    for (size_t i = 0; i < std::size(kOffStates); ++i) GPUState_SetRenderState(kOffStates[i], s_saved.states[i]);
    GPUState_SetRenderState(kRS_BlendEnable, 1);
    // The world matrix too: a game's matrix_set(matrix_world) lasts across frames.
    Graphics::SetMatrices(&s_saved.world, &s_saved.view, &s_saved.projection);
    GPUState_Pop();
}

void Overlay_Draw()
{
    const uint32_t panels = DebugOverlayFlags & (kOverlayAudioPanel | kOverlaySyncGroupPanel);
    if (panels == 0 || Graphics::Device() == nullptr) return;
    Overlay_SaveRenderState();
    if (panels & kOverlayAudioPanel) DrawAudioDebug();
    if (panels & kOverlaySyncGroupPanel) Audio_DrawSyncGroupDebug();
    Overlay_RestoreRenderState();
}

void Overlay_Quad(float x, float y, float width, float height, uint32_t colour)
{
    auto* v = static_cast<Vertex16*>(Graphics::AllocVerts(kPrimTriangleStrip, nullptr, kFormatColour, 4));
    if (v == nullptr) return;
    v[0] = {x, y + height, 0.0f, colour};
    v[1] = {x, y, 0.0f, colour};
    v[2] = {x + width, y + height, 0.0f, colour};
    v[3] = {x + width, y, 0.0f, colour};
}

float Overlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t n)
{
    if (text == nullptr || n <= 0) return 0.0f;
    int32_t length = 0;
    while (length < n && text[length] != '\0') ++length;
    const float startX = float(int32_t(x));
    float penX = startX;
    const float penY = float(int32_t(y));
    if (length == 0) return 0.0f;
    GPUTexture* font = FontTexture();
    auto* v = static_cast<Vertex24*>(Graphics::AllocVerts(kPrimTriangleList, font, kFormatTextured, 6 * length));
    int32_t drawn = 0;
    for (int32_t i = 0; i < length; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\t') {
            penX = float(int32_t((penX + 63.0f) / 64.0f) * 64);
            continue;
        }
        Glyph g{};
        if (!GlyphOf(c, &g)) continue;
        const float x1 = penX + float(g.w) * scaleX, y1 = penY + float(g.h) * scaleY;
        if (c != ' ' && v != nullptr) {
            const float u0 = float(g.x) / kFontWidth, v0 = float(g.y) / kFontHeight;
            const float u1 = float(g.x + g.w) / kFontWidth, v1 = float(g.y + g.h) / kFontHeight;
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
    constexpr float kOffsets[4][2] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}};
    for (const auto& o : kOffsets) Overlay_DrawText(x + o[0], y + o[1], 1.0f, 1.0f, shadow, text, int32_t(sizeof text));
    return Overlay_DrawText(x, y, 1.0f, 1.0f, colour, text, int32_t(sizeof text)) + 2.0f;
}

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
