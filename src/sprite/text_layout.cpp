// Text state, line splitting and measuring.
#include "sprite/text_layout.h"

#include <algorithm>
#include <new>

#include "core/console.h"
#include "core/support.h"
#include "core/utf8.h"
#include "game/options.h"
#include "gfx/draw_state.h"
#include "sprite/font.h"
#include "sprite/font_table.h"
#include "vm/string_values.h"
#include "vm/unhandled_exception.h"

namespace {

int32_t s_font = -1;
int32_t s_halign = kTextAlignLeft;
int32_t s_valign = kTextAlignTop;
CFontKV* s_fontInUse = nullptr;

constexpr uint32_t kCR = 13, kLF = 10, kSpace = 32;
constexpr uint32_t kReplacement = 0xFFFD;

bool IsBreak(uint32_t ch) { return ch == kCR || ch == kLF; }

// CR after LF or LF after CR: the second half of one line break.
bool CompletesPair(uint32_t terminator, uint32_t previous)
{
    return (terminator == kCR && previous == kLF) || (terminator == kLF && previous == kCR);
}

void AddLine(TextLines& lines, uint32_t* start)
{
    auto* node = new TextLine{nullptr, start};
    if (lines.tail != nullptr)
        lines.tail->next = node;
    else
        lines.head = node;
    lines.tail = node;
    ++lines.count;
}

// Decodes at most `count` characters of `text` into a new zero-terminated
// buffer; *decoded gets the number actually read (the text may be shorter
// than the count claims only if it was changed meanwhile, never longer).
uint32_t* Decode(const char* text, int32_t count, int32_t* decoded)
{
    auto* buffer = new uint32_t[size_t(count) + 1];
    const char* cursor = text;
    int32_t n = 0;
    while (n < count && *cursor != 0) {
        const int32_t cp = Utf8_Decode(&cursor);
        buffer[n++] = cp == kUtf8Invalid ? kReplacement : uint32_t(cp);
    }
    buffer[n] = 0;
    *decoded = n;
    return buffer;
}

void ReportUnableToFit(const char* text, int32_t width)
{
    char* callstack = GetCallstackText();
    // The text is an argument, never the format: script text may hold '%'.
    OutputConsole->Output("string \"%s\" with width %d - unable to fit\ncallstack - %s\n", text, width,
                          callstack != nullptr ? callstack : "");
    FreeBlockVM(callstack);
}

}  // namespace

TextLines::~TextLines() { TextLines_Destroy(*this); }

void TextLines_Clear(TextLines& lines)
{
    for (TextLine* node = lines.head; node != nullptr;) {
        TextLine* next = node->next;
        delete node;
        node = next;
    }
    lines.head = lines.tail = nullptr;
    lines.count = 0;
    delete[] lines.buffer;
    lines.buffer = nullptr;
}

void TextLines_Destroy(TextLines& lines) { TextLines_Clear(lines); }

void Text_SetFont(int32_t index)
{
    if (Font_Exists(index)) {
        s_font = index;
        return;
    }
    Font_MakeDefault();
    s_font = -1;
}

int32_t Text_GetFont() { return s_font; }

void Text_SetHAlign(int32_t value)
{
    s_halign = value == kTextAlignCentre || value == kTextAlignRight ? value : kTextAlignLeft;
}

void Text_SetVAlign(int32_t value)
{
    s_valign = value == kTextAlignMiddle || value == kTextAlignBottom ? value : kTextAlignTop;
}

int32_t Text_GetHAlign() { return s_halign; }
int32_t Text_GetVAlign() { return s_valign; }

CFontKV* Text_SelectFont()
{
    s_fontInUse = Font_Exists(s_font) ? Font_Data(s_font) : Font_MakeDefault();
    return s_fontInUse;
}

bool Text_IsSpace(uint32_t ch)
{
    switch (ch) {
    case 0: case 32: case 133: case 5760: case 6158: case 8232: case 8233: case 8287: case 12288:
        return true;
    default:
        return (ch >= 9 && ch <= 13) || (ch >= 8192 && ch <= 8198) || (ch >= 8200 && ch <= 8205);
    }
}

size_t StrLen32(const uint32_t* characters)
{
    if (characters == nullptr) return 0;
    size_t n = 0;
    while (characters[n] != 0) ++n;
    return n;
}

void Text_SplitLines(char* text, int32_t width, TextLines* out)
{
    if (out == nullptr) return;
    TextLines_Clear(*out);
    if (text == nullptr) return;
    const int32_t stored = width < 0 ? kTextNoWidthLimit : width;
    const bool limited = stored != kTextNoWidthLimit;

    const int32_t count = Text_HashToNewline(text);
    if (count <= 0) return;
    int32_t n = 0;
    uint32_t* buf = Decode(text, count, &n);
    out->buffer = buf;
    if (n == 0) return;

    // The splitter always measures with the font chosen now, so a font
    // deleted since the last draw is never touched.
    CFontKV* font = limited ? Text_SelectFont() : nullptr;
    int32_t s = 0, i = 0;
    uint32_t previous = buf[0];
    while (s < n) {
        // A line ended by CR, LF or the end of the text; an empty one that
        // completes a CR LF or LF CR pair is no line.
        const auto endAtBreak = [&] {
            const uint32_t terminator = buf[i];
            if (!(i == s && CompletesPair(terminator, previous))) {
                previous = terminator;
                buf[i] = 0;
                AddLine(*out, buf + s);
            }
            s = i = i + 1;
        };
        if (!limited || font == nullptr) {
            while (i < n && !IsBreak(buf[i])) ++i;
            endAtBreak();
            continue;
        }

        while (i < n && buf[i] == kSpace) ++i;  // kept, but not measured
        int64_t sum = 0;
        while (sum < stored && i < n && !IsBreak(buf[i])) {
            sum += font->GetShift(buf[i]);
            ++i;
        }
        if (sum > stored) --i;  // that character starts the next line

        if (i < n && IsBreak(buf[i])) {
            endAtBreak();
            continue;
        }
        if (i == s) {
            ReportUnableToFit(text, stored);
            return;
        }
        int32_t end = i;
        if (i < n && !Text_IsSpace(buf[i])) {
            int32_t j = i - 1;
            while (j > s && buf[j] != kSpace) --j;
            if (j > s) {
                end = j;
            } else {
                while (!Text_IsSpace(buf[end])) ++end;  // the word overflows the width
            }
        }
        previous = buf[end];
        int32_t cut = end;
        while (cut > s && Text_IsSpace(buf[cut - 1])) --cut;
        buf[cut] = 0;
        AddLine(*out, buf + s);
        s = i = end + 1;
    }
}

int32_t Text_StringWidth(char* text, int32_t width)
{
    CFontKV* font = Text_SelectFont();
    if (font == nullptr) return 0;
    TextLines lines;
    Text_SplitLines(text, width, &lines);
    int32_t widest = 0;
    for (TextLine* line = lines.head; line != nullptr; line = line->next)
        widest = std::max(widest, font->LineWidth(line->text));
    return widest;
}

int32_t Text_StringHeight(char* text, int32_t separation, int32_t width)
{
    CFontKV* font = Text_SelectFont();
    if (font == nullptr) return 0;
    TextLines lines;
    Text_SplitLines(text, width, &lines);
    if (lines.count == 0) return 0;
    const int64_t step = separation < 0 ? font->LineHeight() : separation;
    const int64_t height = int64_t(font->LineHeight()) + step * (lines.count - 1);
    return int32_t(std::clamp<int64_t>(height, INT32_MIN, INT32_MAX));
}

void Text_ResetState()
{
    s_font = -1;
    s_halign = kTextAlignLeft;
    s_valign = kTextAlignTop;
    Draw_SetColour(g_Options.defaultDrawColour);
    Draw_SetAlpha(1.0f);
}

void Text_Free()
{
    s_fontInUse = nullptr;
    Font_DeleteDefault();
    Text_ResetState();
}
