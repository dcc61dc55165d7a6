// The debug overlay's drawing: its bitmap-font text printer, filled
// rectangles, the screen-space render state it draws in, and the per-frame
// draw at the end of every scene.
//
// The overlay draws in back-buffer pixels, y down, over the frame the game
// drew. Its font is the 256 x 128 built-in overlay font image with the
// debug font's glyph table (characters 32..136); the line height, which the
// audio panels use as their row pitch, is the "@" glyph's height plus 2.
//
// What is drawn follows the flag word DebugOverlayFlags (debug_event_log.h):
// the timing bars and the frame-rate line (bit 1), the panel unlocked by a
// hidden click sequence (bit 0) with its toggles (bit 3, a second sequence),
// and the audio panels (bits 4 and 5). The command line, "options.ini" and
// the game change the same word.
#pragma once

#include <cstdint>

inline constexpr uint32_t kOverlayPanel = 0x1;
inline constexpr uint32_t kOverlayToggles = 0x8;
inline constexpr uint32_t kOverlayAudioPanel = 0x10;
inline constexpr uint32_t kOverlaySyncGroupPanel = 0x20;

// At display start-up: the timing state, the font texture and the line height.
void Overlay_Init();
// At graphics shutdown; the overlay holds nothing to give back.
void Overlay_Shutdown();
float Overlay_LineHeight();

// The overlay's draw at the end of a scene: closes the frame's timing,
// stores fps_real, handles the panel's clicks and draws.
void Overlay_Draw();

// Pushes the GPU state and sets up the overlay's screen space (an
// orthographic view of the back buffer, y down; no culling, depth test,
// lighting or fog; blending on). Restore puts everything back.
void Overlay_SaveRenderState();
void Overlay_RestoreRenderState();

// A filled, untextured rectangle at depth 0.
void Overlay_Quad(float x, float y, float width, float height, uint32_t colour);
// Draws at most n characters of the text with the overlay font (tabs move to
// the next multiple of 64; codes above 136 have no glyph and advance by a
// space's width); the width drawn.
float Overlay_DrawText(float x, float y, float scaleX, float scaleY, uint32_t colour, const char* text, int32_t n);
// printf-style into 2,048 bytes, then drawn once in the colour.
[[gnu::format(printf, 4, 5)]] float Overlay_Print(float x, float y, uint32_t colour, const char* format, ...);
// The text four times in the shadow colour, 1 pixel off diagonally, then in
// the colour; the drawn width plus 2.
[[gnu::format(printf, 5, 6)]] float Overlay_PrintShadowed(float x, float y, uint32_t shadow, uint32_t colour,
                                                          const char* format, ...);
// The text (never a format) shadowed, centred in the back buffer's width.
void Overlay_PrintCentred(float y, uint32_t shadow, uint32_t colour, const char* text);
// printf-style, drawn once centred in `width`.
[[gnu::format(printf, 4, 5)]] void Overlay_PrintCentredIn(float y, float width, uint32_t colour, const char* format,
                                                          ...);
// The sum of the glyph widths of at most n characters.
int32_t Overlay_TextWidth(const char* text, int32_t n);
