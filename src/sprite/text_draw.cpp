// Drawing split texts: plain and coloured lines placed with integer
// alignment arithmetic, scaled and rotated lines placed in floats along the
// rotated line step.
#include <algorithm>
#include <cmath>

#include "core/angles.h"
#include "debug/overlay_timing.h"
#include "gfx/draw_state.h"
#include "sprite/font.h"
#include "sprite/text_layout.h"

namespace {

// Four corner colours and one alpha, passed by pointer to the shared drawing functions. A null
// pointer there selects the current draw colour and alpha instead.
struct ColourArgs {
    uint32_t c[4];
    float alpha;
};

// Only a negative value picks the line height; 0 is kept and draws all lines on top of each other.
int32_t Separation(const CFontKV& font, int32_t separation)
{
    return separation < 0 ? font.LineHeight() : separation;
}

// How far the first line moves up for the vertical alignment.
int64_t VerticalLift(int32_t lineCount, int32_t separation)
{
    const int64_t total = int64_t(lineCount) * separation;
    switch (Text_GetVAlign()) {
    case kTextAlignMiddle: return total / 2;
    case kTextAlignBottom: return total;
    default: return 0;
    }
}

// Uses the line's own width, so each line is aligned separately around x. A width of 101 gives -50
// when centred and -101 when right-aligned.
int32_t HorizontalOffset(CFontKV& font, const uint32_t* line)
{
    switch (Text_GetHAlign()) {
    case kTextAlignCentre: return -(font.LineWidth(line) / 2);
    case kTextAlignRight: return -font.LineWidth(line);
    default: return 0;
    }
}

// The debug overlay's "Text" timing bar around one drawn text.
struct TextBar {
    // Ending the bar in the destructor keeps begin and end paired on the early return for a
    // missing font too.
    TextBar() { TimingBar_Begin(kBarText, "Text"); }
    ~TextBar() { TimingBar_End(); }
    TextBar(const TextBar&) = delete;
    TextBar& operator=(const TextBar&) = delete;
};

void DrawLines(float x, float y, char* text, int32_t separation, int32_t width, const ColourArgs* colours)
{
    const TextBar bar;
    CFontKV* font = Text_SelectFont();
    if (font == nullptr) return;
    // Owns the buffer that every line->text points into, so it has to outlive the loop.
    TextLines lines;
    Text_SplitLines(text, width, &lines);
    const int32_t step = Separation(*font, separation);
    y -= float(VerticalLift(lines.count, step));
    // The mask keeps the three colour bytes; alpha travels separately.
    const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
    const float alpha = Draw_GetAlpha();
    for (TextLine* line = lines.head; line != nullptr; line = line->next) {
        // An empty line draws nothing but still moves y down, which keeps blank lines visible as
        // gaps.
        if (line->text[0] != 0) {
            const float lx = x + float(HorizontalOffset(*font, line->text));
            if (colours != nullptr)
                font->DrawLineColour(lx, y, line->text, colours->c[0], colours->c[1], colours->c[2], colours->c[3],
                                     colours->alpha);
            else
                font->DrawLine(lx, y, line->text, colour, alpha);
        }
        y += float(step);
    }
}

void DrawLinesTransformed(float x, float y, char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle, const ColourArgs* colours)
{
    const TextBar bar;
    CFontKV* font = Text_SelectFont();
    if (font == nullptr) return;
    TextLines lines;
    Text_SplitLines(text, width, &lines);
    const double radians = double(angle) * kPi / 180.0;
    const float s = float(std::sin(radians)), c = float(std::cos(radians));
    const float d = float(Separation(*font, separation));
    // The step from one line to the next, turned with the text. At angle 0 it is (0, yscale * d),
    // straight down; at 90 degrees it is (yscale * d, 0), so lines follow each other to the right.
    const float stepX = s * yscale * d, stepY = c * yscale * d;
    const float n = float(lines.count);
    float x0 = x, y0 = y;
    // Moves the start back along the rotated step, in floats and without rounding: three lines
    // with a step of (0, 15) move up 22.5 for middle, where DrawLines would use 22.
    if (Text_GetVAlign() == kTextAlignMiddle) {
        x0 -= n * stepX * 0.5f;
        y0 -= n * stepY * 0.5f;
    } else if (Text_GetVAlign() == kTextAlignBottom) {
        x0 -= n * stepX;
        y0 -= n * stepY;
    }
    // The font's own scale goes into the glyph scale only; the line step and the alignment offsets
    // use just the caller's xscale and yscale.
    const float sx = xscale * font->xScale, sy = yscale * font->yScale;
    const uint32_t colour = Draw_GetColour() & 0xFFFFFFu;
    const float alpha = Draw_GetAlpha();
    for (TextLine* line = lines.head; line != nullptr; line = line->next) {
        if (line->text[0] != 0) {
            float u = 0.0f;
            if (Text_GetHAlign() == kTextAlignCentre)
                u = -(xscale * float(font->LineWidth(line->text)) * 0.5f);
            else if (Text_GetHAlign() == kTextAlignRight)
                u = -(xscale * float(font->LineWidth(line->text)));
            const float lx = x0 + u * c, ly = y0 - u * s;
            if (colours != nullptr)
                font->DrawLineTransformedColour(lx, ly, line->text, sx, sy, angle, colours->c[0], colours->c[1],
                                                colours->c[2], colours->c[3], colours->alpha);
            else
                font->DrawLineTransformed(lx, ly, line->text, sx, sy, angle, colour, alpha);
        }
        // Done for empty lines as well, so the lines after them keep their places.
        x0 += stepX;
        y0 += stepY;
    }
}

}  // namespace

void Text_Draw(float x, float y, char* text, int32_t separation, int32_t width)
{
    DrawLines(x, y, text, separation, width, nullptr);
}

void Text_DrawColour(float x, float y, char* text, int32_t separation, int32_t width, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha)
{
    // A local is enough, since DrawLines passes the values on and does not keep the pointer.
    const ColourArgs colours{{c1, c2, c3, c4}, alpha};
    DrawLines(x, y, text, separation, width, &colours);
}

void Text_DrawTransformed(float x, float y, char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle)
{
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle, nullptr);
}

void Text_DrawTransformedColour(float x, float y, char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha)
{
    const ColourArgs colours{{c1, c2, c3, c4}, alpha};
    DrawLinesTransformed(x, y, text, separation, width, xscale, yscale, angle, &colours);
}
