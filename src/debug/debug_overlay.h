// The debug overlay's drawing: its bitmap-font text printer, filled
// rectangles, the screen-space render state it draws in, and the per-frame
// draw at the end of every scene.
//
// The overlay draws in back-buffer pixels, y down, over the frame the game
// drew. Its font is the 256 x 128 built-in overlay font image with the
// debug font's glyph table (characters 32..136); the line height, which the
// audio panels use as their row pitch, is the "@" glyph's height plus 2.
//
// Built so far: the text printers, rectangles, render state and the audio
// panels (flag bits 0x10 and 0x20, see debug_event_log.h). The timing bars,
// the frame-rate line and the unlockable panel are not drawn yet.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOverlayAudioPanel = 0x10;
inline constexpr uint32_t kOverlaySyncGroupPanel = 0x20;

// Sets the line height; the font texture is made when first drawn with.
void Overlay_Init();
float Overlay_LineHeight();

// The overlay's draw at the end of a scene.
void Overlay_Draw();

// Pushes the GPU state and sets up the overlay's screen space (an
// orthographic view of the back buffer, y down; no culling, depth test,
// lighting or fog; blending on). Restore puts everything back.
void Overlay_SaveRenderState();
void Overlay_RestoreRenderState();

// A filled, untextured rectangle at depth 0.
void Overlay_Quad(float x, float y, float width, float height, uint32_t colour);
// Draws at most n characters of the text with the overlay font (tabs move to
// the next multiple of 64); the width drawn.
float Overlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t n);
// printf-style into 2,048 bytes, then drawn once in the colour.
[[gnu::format(printf, 4, 5)]] float Overlay_Print(float x, float y, uint32_t colour, const char* format, ...);
// The text four times in the shadow colour, 1 pixel off diagonally, then in
// the colour; the drawn width plus 2.
[[gnu::format(printf, 5, 6)]] float Overlay_PrintShadowed(float x, float y, uint32_t shadow, uint32_t colour,
                                                          const char* format, ...);
// The sum of the glyph widths of at most n characters.
int32_t Overlay_TextWidth(const char* text, int32_t n);
