// Text state (current font and alignment), line splitting, measuring and
// drawing of texts in one of the game's fonts or the built-in default font.
// Texts come in as UTF-8; the splitter decodes them into 32-bit characters
// and may rewrite the UTF-8 text in place first (the "#" line breaks of old
// games), so every operation that takes a `char*` takes a private copy the
// caller no longer needs.
//
// Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>

class CFontKV;

// One line of a split text: its characters, zero-terminated, inside the
// owning TextLines' buffer.
struct TextLine {
    TextLine* next = nullptr;
    uint32_t* text = nullptr;
};

// The lines of one split text, in order, and the character buffer they
// point into (owned).
struct TextLines {
    TextLine* head = nullptr;
    TextLine* tail = nullptr;
    int32_t count = 0;
    uint32_t* buffer = nullptr;

    TextLines() = default;
    TextLines(const TextLines&) = delete;
    TextLines& operator=(const TextLines&) = delete;
    ~TextLines();
};

// Frees the nodes and the buffer; the list is empty afterwards.
void TextLines_Clear(TextLines& lines);
void TextLines_Destroy(TextLines& lines);

// 0 for left, 1 centre, 2 right; 0 top, 1 middle, 2 bottom.
inline constexpr int32_t kTextAlignLeft = 0, kTextAlignCentre = 1, kTextAlignRight = 2;
inline constexpr int32_t kTextAlignTop = 0, kTextAlignMiddle = 1, kTextAlignBottom = 2;
// A width that means "no wrapping".
inline constexpr int32_t kTextNoWidthLimit = 10000000;

// The current font: an index of the font table, or -1 for the built-in
// default font, which a font index that names no font also selects.
void Text_SetFont(int32_t index);
int32_t Text_GetFont();
void Text_SetHAlign(int32_t value);
void Text_SetVAlign(int32_t value);
int32_t Text_GetHAlign();
int32_t Text_GetVAlign();

// The current font if it exists, else the default font (made when missing);
// it becomes the font in use. Null only when the default font cannot be made.
CFontKV* Text_SelectFont();

// Splits `text` (rewritten in place in games older than version 2) into
// lines no wider than `width` pixels in the font in use; a negative width
// means no limit.
void Text_SplitLines(char* text, int32_t width, TextLines* lines);
bool Text_IsSpace(uint32_t ch);
size_t StrLen32(const uint32_t* characters);

// Draws in the current draw colour and alpha at (x, y). A negative
// separation means the font's line height; a negative width, no wrapping.
void Text_Draw(float x, float y, char* text, int32_t separation, int32_t width);
// Corner colours top-left, top-right, bottom-right, bottom-left (0xBBGGRR),
// alpha 0..1; each line's gradient spans its own width.
void Text_DrawColour(float x, float y, char* text, int32_t separation, int32_t width, uint32_t c1, uint32_t c2,
                     uint32_t c3, uint32_t c4, float alpha);
// Scaled and rotated by `angle` degrees, counter-clockwise on screen.
void Text_DrawTransformed(float x, float y, char* text, int32_t separation, int32_t width, float xscale,
                          float yscale, float angle);
void Text_DrawTransformedColour(float x, float y, char* text, int32_t separation, int32_t width, float xscale,
                                float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                                float alpha);

// Extents in pixels: the widest line, and the first line's height plus the
// separation for every further line; 0 for a text without lines.
int32_t Text_StringWidth(char* text, int32_t width);
int32_t Text_StringHeight(char* text, int32_t separation, int32_t width);

// At game end: default font, left and top alignment, the game's default draw
// colour and full alpha.
void Text_ResetState();
// At shutdown: also deletes the default font.
void Text_Free();
