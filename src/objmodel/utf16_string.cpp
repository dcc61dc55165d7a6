/*
 * Translates between UTF-8 text and UTF-16 code units, one code point at a time. The constructor
 * runs the decoder over the text twice, once to count units and once to fill the array it owns.
 * Ranges of that array go back through AppendUtf16AsUtf8 and the encoder into a TextBuilder, whose
 * text becomes the new string. Utf16UnitAt makes no copy and counts units along the text itself,
 * so a lookup costs time in proportion to the index.
 */
#include "objmodel/utf16_string.h"

#include "core/memory_manager.h"
#include "objmodel/text_builder.h"
#include "vm/string_values.h"

int32_t Utf8_DecodeLoose(const char** cursor)
{
    const auto* p = reinterpret_cast<const uint8_t*>(*cursor);
    const uint8_t lead = p[0];
    if (lead == 0) return 0;
    if (lead < 0x80) {
        *cursor += 1;
        return lead;
    }
    int extra;
    int32_t cp;
    // Tested from the longest form down, since a four-byte lead has the 0x20 bit set too. For E2
    // 82 AC the lead gives 2 with two bytes to follow, and the loop builds 0x82 and then 0x20AC.
    if (lead & 0x10) {
        extra = 3;
        cp = lead & 0x07;
    } else if (lead & 0x20) {
        extra = 2;
        cp = lead & 0x0F;
    } else {
        extra = 1;
        cp = lead & 0x1F;
    }
    int used = 1;
    // A sequence cut short by the terminator ends at it, so no walk passes it.
    for (; used <= extra && p[used] != 0; ++used) cp = (cp << 6) | (p[used] & 0x3F);
    *cursor += used;
    return cp;
}

int Utf8_EncodeLoose(char* out, int32_t cp)
{
    auto* o = reinterpret_cast<uint8_t*>(out);
    const auto u = static_cast<uint32_t>(cp);
    if (u < 0x80) {
        o[0] = static_cast<uint8_t>(u);
        return 1;
    }
    if (u < 0x800) {
        o[0] = static_cast<uint8_t>(0xC0 | (u >> 6));
        o[1] = static_cast<uint8_t>(0x80 | (u & 0x3F));
        return 2;
    }
    // Surrogate values fall in this range and are not filtered: 0xD800 becomes ED A0 80.
    if (u < 0x10000) {
        o[0] = static_cast<uint8_t>(0xE0 | (u >> 12));
        o[1] = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
        o[2] = static_cast<uint8_t>(0x80 | (u & 0x3F));
        return 3;
    }
    o[0] = static_cast<uint8_t>(0xF0 | ((u >> 18) & 0x07));
    o[1] = static_cast<uint8_t>(0x80 | ((u >> 12) & 0x3F));
    o[2] = static_cast<uint8_t>(0x80 | ((u >> 6) & 0x3F));
    o[3] = static_cast<uint8_t>(0x80 | (u & 0x3F));
    return 4;
}

C_UTF16String::C_UTF16String(const char* utf8)
{
    if (utf8 == nullptr) return;
    int64_t n = 0;
    for (const char* p = utf8;;) {
        const int32_t cp = Utf8_DecodeLoose(&p);
        if (cp == 0) break;
        n += cp > 0xFFFF ? 2 : 1;
    }
    if (n == 0) return;
    // Keeps the byte size, two per unit, within the int32 range.
    if (n > INT32_MAX / 2) n = INT32_MAX / 2;
    count = static_cast<int32_t>(n);
    units = static_cast<char16_t*>(KV_ALLOC(static_cast<size_t>(count) * sizeof(char16_t), true));
    int32_t k = 0;
    for (const char* p = utf8; k < count;) {
        const int32_t cp = Utf8_DecodeLoose(&p);
        if (cp == 0) break;
        if (cp > 0xFFFF) {
            // U+1F600 less 0x10000 is 0xF600, whose upper ten bits 0x3D give D83D. The low half
            // needs no subtraction, as 0x10000 has no bits there: 0x200 gives DE00.
            units[k++] = static_cast<char16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            // A clamped count can end between the halves of a pair, hence the second bounds test.
            if (k < count) units[k++] = static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
        } else {
            units[k++] = static_cast<char16_t>(cp);
        }
    }
}

C_UTF16String::~C_UTF16String()
{
    if (units != nullptr) KV_FREE(units);
}

void AppendUtf16AsUtf8(TextBuilder& out, const char16_t* units, int32_t count)
{
    if (count <= 0) return;
    // Six bytes per unit bound the output (a pair gives four for two units).
    char* w = out.Reserve(count > INT32_MAX / 6 - 1 ? INT32_MAX - 1 : count * 6 + 1);
    if (w == nullptr) return;
    char* const start = w;
    for (int32_t i = 0; i < count; ++i) {
        int32_t cp = units[i];
        if (cp == 0) break;
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count) {
            const int32_t next = units[i + 1];
            // Only the high unit is consumed, so the next pass handles the following unit on its
            // own.
            if (next < 0xDC00 || next > 0xDFFF) continue;  // the high surrogate is dropped
            cp = 0x10000 + ((cp - 0xD800) << 10) + (next - 0xDC00);
            ++i;
        }
        w += Utf8_EncodeLoose(w, cp);
    }
    // The length moves once, after the loop, because Reserve leaves that step to its caller.
    out.length += static_cast<int32_t>(w - start);
    out.buffer[out.length] = '\0';
}

void Utf16RangeToString(const C_UTF16String& s, RValue* result, int32_t start, int32_t count)
{
    // The part before the string is cut off the count: start -2 with count 5 becomes units 0 to 2.
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (start > s.count) start = s.count;
    if (count > s.count - start) count = s.count - start;
    TextBuilder text;
    if (count > 0) AppendUtf16AsUtf8(text, s.units + start, count);
    CreateStringValue(result, text.Text());
}

// For the letter a followed by U+1F600, index 0 gives the letter, 1 gives D83D, 2 gives DE00 and 3
// gives 0.
char16_t Utf16UnitAt(const RValue& s, int32_t index)
{
    if (index < 0 || s.Kind() != VALUE_STRING || s.str == nullptr || s.str->text == nullptr) return 0;
    int32_t position = 0;
    for (const char* p = s.str->text;;) {
        const int32_t cp = Utf8_DecodeLoose(&p);
        if (cp == 0) return 0;
        if (cp > 0xFFFF) {
            if (position == index) return static_cast<char16_t>(0xD800 | (((cp - 0x10000) >> 10) & 0x3FF));
            if (position + 1 == index) return static_cast<char16_t>(0xDC00 | (cp & 0x3FF));
            position += 2;
        } else {
            if (position == index) return static_cast<char16_t>(cp);
            position += 1;
        }
        if (position > index) return 0;
    }
}
