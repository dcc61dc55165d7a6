/*
 * Walks, compares and searches NUL-terminated text one code point at a time. Every walk steps
 * through Utf8_DecodeOrByte, so all of them agree on where code points begin, and searching builds
 * on the bounded comparison. Nothing is allocated: the searches return pointers into the caller's
 * text.
 */
#include "vm/utf8_text.h"

int32_t Utf8_DecodeOrByte(const char** cursor)
{
    const unsigned char lead = static_cast<unsigned char>(**cursor);
    if (lead == 0) return 0;
    if (lead < 0x80) {
        ++*cursor;
        return lead;
    }
    // The cursor is not moved here after a failed decode, so the loops below rely on Utf8_Decode
    // having stepped past the bad byte.
    const int32_t cp = Utf8_Decode(cursor);
    return cp == kUtf8Invalid ? lead : cp;
}

const char* Utf8_Skip(const char* text, int64_t k)
{
    while (k > 0 && *text) {
        Utf8_DecodeOrByte(&text);
        --k;
    }
    return text;
}

int32_t Utf8_CompareN(const char* a, const char* b, int64_t n)
{
    for (int64_t i = 0; i < n; ++i) {
        if (*a == 0 && *b == 0) return 0;
        const int32_t ca = Utf8_DecodeOrByte(&a);
        const int32_t cb = Utf8_DecodeOrByte(&b);
        // For "ab" against "a" the second step compares 'b' with the terminator's 0 and returns
        // 98.
        if (ca != cb) return ca - cb;
    }
    return 0;
}

namespace {

inline int32_t LowerC(int32_t cp) { return cp >= 'A' && cp <= 'Z' ? cp + ('a' - 'A') : cp; }

}  // namespace

int32_t Utf8_CompareNoCase(const char* a, const char* b)
{
    for (;;) {
        if (*a == 0 && *b == 0) return 0;
        const int32_t ca = Utf8_DecodeOrByte(&a);
        const int32_t cb = Utf8_DecodeOrByte(&b);
        // Folding decides only whether the two match: "a" against "B" returns 97 - 66 = 31,
        // although a sorts before b.
        if (LowerC(ca) != LowerC(cb)) return ca - cb;
    }
}

const char* Utf8_Find(const char* text, const char* part)
{
    // An empty part has length 0, so it matches at the start of any non-empty text.
    const int64_t n = Utf8_Length(part);
    while (*text) {
        if (Utf8_CompareN(text, part, n) == 0) return text;
        Utf8_DecodeOrByte(&text);
    }
    return nullptr;
}

const char* Utf8_FindLast(const char* text, char a, char b)
{
    // A forward walk keeps the decoding identical to every other walk; for
    // well-formed text it finds what a backward scan from the end finds.
    const int32_t ca = static_cast<unsigned char>(a);
    // The unsigned casts let a character above 0x7F match a code point of that value; a negative
    // one would match nothing.
    const int32_t cb = static_cast<unsigned char>(b);
    const char* found = nullptr;
    while (*text) {
        const char* at = text;
        const int32_t cp = Utf8_DecodeOrByte(&text);
        if (cp == ca || cp == cb) found = at;
    }
    return found;
}
