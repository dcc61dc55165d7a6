/*
 * Converts between UTF-8 bytes and code points, moving a cursor the caller holds. Utf8_Length
 * counts by repeated decoding, so its count agrees with a caller's own Utf8_Decode loop, malformed
 * bytes included.
 */
#include "core/utf8.h"

namespace {

inline bool IsContinuation(unsigned char b)
{
    return (b & 0xC0) == 0x80;
}

}  // namespace

int32_t Utf8_Decode(const char** cursor)
{
    // Unsigned bytes matter: where char is signed, a lead of 0x80 or above would be negative and
    // pass as ASCII.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(*cursor);
    unsigned char lead = p[0];
    if (lead < 0x80) {
        *cursor += 1;
        return lead;
    }
    int length;
    int32_t cp;
    int32_t minimum;
    if ((lead & 0xE0) == 0xC0) {
        // The minimum exposes overlong forms: C0 AF decodes to 0x2F, below 0x80, and is refused.
        length = 2, cp = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3, cp = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4, cp = lead & 0x07, minimum = 0x10000;
    } else {
        *cursor += 1;
        return kUtf8Invalid;
    }
    // Checked byte by byte so that a terminator stops the scan.
    for (int i = 1; i < length; ++i) {
        // Stepping over the lead alone lets the next call resynchronise: E2 82 41 gives two
        // invalid results, then 'A'.
        if (!IsContinuation(p[i])) {
            *cursor += 1;
            return kUtf8Invalid;
        }
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = (cp << 6) | (p[i] & 0x3F);
    }
    if (cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        *cursor += 1;
        return kUtf8Invalid;
    }
    *cursor += length;
    return cp;
}

int Utf8_EncodedLength(int32_t cp)
{
    // This test must match the one in Utf8_Encode, or the predicted length would differ from the
    // bytes written.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 3;
    if (cp < 0x80) return 1;
    if (cp < 0x800) return 2;
    if (cp < 0x10000) return 3;
    return 4;
}

int Utf8_Encode(char** cursor, int32_t cp)
{
    // Replaced before the width is chosen, so kUtf8Invalid becomes three bytes; an in-place
    // rewrite must copy the raw byte instead, or it could overtake its reader.
    if (cp < 0 || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
    unsigned char* p = reinterpret_cast<unsigned char*>(*cursor);
    int n;
    if (cp < 0x80) {
        p[0] = static_cast<unsigned char>(cp);
        n = 1;
    } else if (cp < 0x800) {
        p[0] = static_cast<unsigned char>(0xC0 | (cp >> 6));
        p[1] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 2;
    } else if (cp < 0x10000) {
        p[0] = static_cast<unsigned char>(0xE0 | (cp >> 12));
        p[1] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 3;
    } else {
        // For example, 0x1F600 is written as F0 9F 98 80.
        p[0] = static_cast<unsigned char>(0xF0 | (cp >> 18));
        p[1] = static_cast<unsigned char>(0x80 | ((cp >> 12) & 0x3F));
        p[2] = static_cast<unsigned char>(0x80 | ((cp >> 6) & 0x3F));
        p[3] = static_cast<unsigned char>(0x80 | (cp & 0x3F));
        n = 4;
    }
    *cursor += n;
    return n;
}

int64_t Utf8_Length(const char* text)
{
    if (!text) return 0;
    int64_t count = 0;
    while (*text) {
        Utf8_Decode(&text);
        ++count;
    }
    return count;
}
