/*
 * Holds the drawing state that primitives and quads read: colour, alpha, depth and the circle
 * tables, along with the colour word helpers. The alpha byte is kept both on its own and in the
 * top byte of the current colour, and the colour and alpha setters keep the two equal. The circle
 * tables stay zero until they are first built, so DrawState_Reset, Draw_InitCircleTable or
 * Draw_SetCirclePrecision must run before round shapes are drawn.
 */
#include "gfx/draw_state.h"

#include <algorithm>
#include <cmath>

#include "core/colour.h"
#include "gfx/render_targets.h"
#include "gfx/vertex_batch.h"

bool g_CornerIdEnabled = false;
bool g_SwfAntialias = false;
float g_SwfAntialiasLevel = 1.0f;
bool g_SkeletonBlendModes = false;

namespace {

constexpr int32_t kMaxPrecision = 64;

uint32_t s_colour = 0xFF000000u;
int32_t s_alpha = 255;
float s_depth = 0.0f;
int32_t s_precision = 24;
// One entry beyond the largest precision, for the closing angle.
float s_cos[kMaxPrecision + 1];
float s_sin[kMaxPrecision + 1];
float s_cachedAlpha = 1.0f;
uint32_t s_cachedWhite = 0xFFFFFFFFu;

void BuildTable()
{
    constexpr double kTwoPi = 6.283185307179586;
    for (int32_t k = 0; k <= s_precision; ++k) {
        s_cos[k] = float(std::cos(kTwoPi * k / s_precision));
        s_sin[k] = float(std::sin(kTwoPi * k / s_precision));
    }
}

// Cuts the fraction off rather than rounding: 0.5 gives 127.5 and so 127.
uint32_t TruncatedByte(float alpha)
{
    const double b = std::trunc(double(alpha) * 255.0);
    if (!(b >= 0.0)) return 0;  // negative or NaN
    return b >= 255.0 ? 255u : uint32_t(b);
}

void CornerWords(uint32_t w, uint32_t out[4])
{
    if (!g_CornerIdEnabled) {
        out[0] = out[1] = out[2] = out[3] = w;
        return;
    }
    // Clears the lowest bit of red and of blue, then uses the two bits to number the corners 0 to
    // 3. White 0xFFFFFFFF becomes 0xFFFEFFFE, 0xFFFEFFFF, 0xFFFFFFFE and 0xFFFFFFFF.
    const uint32_t base = w & ~0x10001u;
    out[0] = base;
    out[1] = base + 1;
    out[2] = base + 0x10000;
    out[3] = w | 0x10001u;
}

}  // namespace

void Draw_SetColour(uint32_t colour) { s_colour = (colour & 0xFFFFFFu) | uint32_t(s_alpha) << 24; }
uint32_t Draw_GetColour() { return s_colour; }

void Draw_SetAlpha(float alpha)
{
    s_alpha = int32_t(Alpha_ToByte(alpha));
    s_colour = (s_colour & 0xFFFFFFu) | uint32_t(s_alpha) << 24;
}

float Draw_GetAlpha() { return float(s_alpha) / 255.0f; }
int32_t Draw_GetAlphaByte() { return s_alpha; }

float Graphics_GetDepth() { return s_depth; }

void Graphics_SetDepth(float depth)
{
    // NaN would poison every vertex; it is taken as 0.
    s_depth = std::isnan(depth) ? 0.0f : std::clamp(depth, -16000.0f, 16000.0f);
}

void Draw_SetCirclePrecision(int32_t precision)
{
    // Limits the value to 4 to 64 and rounds down to a multiple of 4, so 30 becomes 28. Rounded
    // rectangles rely on this to split the circle into equal quarters.
    if (precision < 4) precision = 4;
    else if (precision > kMaxPrecision) precision = kMaxPrecision;
    else precision &= ~3;
    s_precision = precision;
    BuildTable();
}

int32_t Draw_GetCirclePrecision() { return s_precision; }

void Draw_InitCircleTable()
{
    s_precision = 24;
    BuildTable();
}

const float* Draw_CircleCos() { return s_cos; }
const float* Draw_CircleSin() { return s_sin; }

uint32_t Colour_Make(int32_t red, int32_t green, int32_t blue)
{
    return uint32_t(red & 0xFF) | uint32_t(green & 0xFF) << 8 | uint32_t(blue & 0xFF) << 16;
}

uint32_t Colour_SetAlphaByte(uint32_t colour, uint32_t byte) { return byte << 24 | (colour & 0xFFFFFFu); }

uint32_t Colour_SetAlpha(uint32_t colour, float alpha) { return Colour_SetAlphaByte(colour, TruncatedByte(alpha)); }

uint32_t Alpha_ToByte(float alpha)
{
    // Written as a negated test so that NaN also gives 0.
    if (!(alpha > 0.0f)) return 0;
    return uint32_t(std::min(alpha, 1.0f) * 255.0f);
}

uint32_t Colour_Lerp(uint32_t a, uint32_t b, float t) { return Colour_Merge(a, b, t) & 0xFFFFFFu; }

void Draw_GetQuadColours(uint32_t colour, float alpha, uint32_t out[4])
{
    if ((colour & 0xFFFFFFu) == 0xFFFFFFu) {
        // White reuses its last word while alpha stays within 0.0001 of the cached value, so the
        // word and its alpha must be updated together.
        if (std::fabs(alpha - s_cachedAlpha) > 0.0001f) {
            s_cachedWhite = Colour_SetAlpha(colour, alpha);
            s_cachedAlpha = alpha;
        }
        CornerWords(s_cachedWhite, out);
        return;
    }
    CornerWords(Colour_SetAlpha(colour, alpha), out);
}

void Draw_Clear(uint32_t colour)
{
    // Primitives still waiting in the batch are sent first; otherwise they would be drawn over the
    // cleared target.
    Graphics::Flush();
    Graphics::Clear(colour, 1.0f, 3);
}

void Draw_ClearAlpha(uint32_t colour, float alpha) { Draw_Clear((colour & 0xFFFFFFu) | Alpha_ToByte(alpha) << 24); }

void DrawState_Reset()
{
    s_colour = 0xFF000000u;
    s_alpha = 255;
    s_depth = 0.0f;
    s_cachedAlpha = 1.0f;
    s_cachedWhite = 0xFFFFFFFFu;
    g_CornerIdEnabled = false;
    g_SwfAntialias = false;
    g_SwfAntialiasLevel = 1.0f;
    g_SkeletonBlendModes = false;
    Draw_InitCircleTable();
}
