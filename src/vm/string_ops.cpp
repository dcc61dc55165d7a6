/*
 * Searches, slices and rebuilds UTF-8 text, turning 1-based code-point positions into byte
 * pointers by walking forward from the start of the text. Slices come back as views into the
 * caller's text, which must outlive them; edits build a new string and leave their input alone.
 * The position searches share two scans, one stopping at the first match and one remembering the
 * latest. Out-of-range positions and counts are clamped or answered early, before they reach
 * pointer arithmetic. No state is kept between calls.
 */
#include "vm/string_ops.h"

#include <utf8proc.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "vm/utf8_text.h"

namespace {

// 1-based position of the first match at a 0-based code-point index of at
// least skip, else 0.
int64_t FirstMatchFrom(const char* text, const char* part, int64_t skip)
{
    const int64_t n = Utf8_Length(part);
    int64_t index = 0;
    for (const char* p = text; *p; ++index) {
        // skip is 0-based and the result 1-based: for "c" in "abcabc", skip 2 accepts index 2 and
        // returns 3, while skip 3 passes over it and returns 6.
        if (index >= skip && Utf8_CompareN(p, part, n) == 0) return index + 1;
        Utf8_DecodeOrByte(&p);
    }
    return 0;
}

// 1-based position of the last match at a position no greater than limit
// (limit < 0: no limit), else 0.
int64_t LastMatchUpTo(const char* text, const char* part, int64_t limit)
{
    const int64_t n = Utf8_Length(part);
    int64_t found = 0;
    int64_t position = 1;
    for (const char* p = text; *p && (limit < 0 || position <= limit); ++position) {
        // The scan moves one code point at a time even after a match, so overlapping matches
        // count: "aa" in "aaa" gives 2, not 1.
        if (Utf8_CompareN(p, part, n) == 0) found = position;
        Utf8_DecodeOrByte(&p);
    }
    return found;
}

}  // namespace

std::string_view StringOps_CharAt(const char* text, int64_t n)
{
    const char* at = Utf8_Skip(text, std::max<int64_t>(n, 1) - 1);
    const char* end = at;
    Utf8_DecodeOrByte(&end);
    return std::string_view(at, static_cast<size_t>(end - at));
}

std::string_view StringOps_Copy(const char* text, int64_t index, int64_t count)
{
    // An index below 1 becomes 1 without shortening count: index -3 with count 2 still gives the
    // first two code points.
    const char* from = Utf8_Skip(text, std::max<int64_t>(index, 1) - 1);
    const char* to = Utf8_Skip(from, std::max<int64_t>(count, 0));
    return std::string_view(from, static_cast<size_t>(to - from));
}

std::string StringOps_Delete(const char* text, int64_t index, int64_t count)
{
    const int64_t length = Utf8_Length(text);
    if (count <= 0 || index < 1 || index > length) return std::string(text);
    // For "hello" with index 2 and count 3, from stands at "ello" and to at "o", so the result is
    // "h" + "o".
    const char* from = Utf8_Skip(text, index - 1);
    const char* to = Utf8_Skip(from, count);  // stops at the end: min(count, length - index + 1)
    std::string out(text, static_cast<size_t>(from - text));
    out += to;
    return out;
}

std::string StringOps_Insert(const char* part, const char* text, int64_t index)
{
    const int64_t length = Utf8_Length(text);
    // keep is the number of code points left in front of part. Index 1 or lower puts part first,
    // and an index above the length appends it; "X" into "abc" at index 2 keeps 1 and gives
    // "aXbc".
    const int64_t keep = std::clamp<int64_t>(index - 1, 0, length);
    const char* at = Utf8_Skip(text, keep);
    std::string out(text, static_cast<size_t>(at - text));
    out += part;
    out += at;
    return out;
}

int64_t StringOps_Pos(const char* part, const char* text)
{
    if (*part == 0 || *text == 0) return 0;
    return FirstMatchFrom(text, part, 0);
}

int64_t StringOps_PosExt(const char* part, const char* text, int64_t start)
{
    if (start < 0 || *part == 0 || *text == 0) return 0;
    // The 1-based start is passed unchanged as a 0-based skip, which is what makes the search
    // begin one position after start.
    return FirstMatchFrom(text, part, start);
}

int64_t StringOps_LastPos(const char* part, const char* text)
{
    if (*text == 0) return 0;
    if (*part == 0) return Utf8_Length(text);
    return LastMatchUpTo(text, part, -1);
}

int64_t StringOps_LastPosExt(const char* part, const char* text, int64_t start)
{
    // Start 0 would name no position at all: nothing is found.
    if (start < 1 || *text == 0) return 0;
    const int64_t length = Utf8_Length(text);
    const int64_t partLength = Utf8_Length(part);
    if (partLength > length) return 0;
    if (partLength == 0) return std::min(start, length);
    // The limit is at least 1 here, as start >= 1 and part is no longer than text, so it can't be
    // mistaken for the negative "no limit". For "abc" in "abcabc", start 5 is cut to 6 - 3 + 1 = 4
    // and finds 4; start 3 finds 1.
    return LastMatchUpTo(text, part, std::min(start, length - partLength + 1));
}

int64_t StringOps_Count(const char* part, const char* text)
{
    int64_t count = 0;
    // A match never starts at the terminator, so one byte on is still inside
    // the text (at worst its terminator).
    for (const char* match = Utf8_Find(text, part); match != nullptr; match = Utf8_Find(match + 1, part)) ++count;
    return count;
}

namespace {

// One walk for both the replacement and its length, so the size check and the
// text can never disagree.
template <class Sink>
void ReplaceWalk(const char* text, const char* part, const char* with, bool all, Sink&& sink)
{
    const size_t partBytes = std::strlen(part);
    const size_t withBytes = std::strlen(with);
    const char* p = text;
    if (partBytes != 0) {
        while (*p) {
            // The inserted text is never scanned again, because p moves only through the source.
            // With all set, replacing "aa" by "b" in "aaa" emits "b", then the leftover "a".
            if (std::strncmp(p, part, partBytes) == 0) {
                sink(with, withBytes);
                p += partBytes;
                if (!all) break;
                continue;
            }
            const char* next = p;
            Utf8_DecodeOrByte(&next);
            sink(p, static_cast<size_t>(next - p));
            p = next;
        }
    }
    // Emits what the loop left: the whole text for an empty part, the rest after a single
    // replacement, or zero bytes after a full walk.
    sink(p, std::strlen(p));
}

}  // namespace

int64_t StringOps_ReplaceLength(const char* text, const char* part, const char* with, bool all)
{
    int64_t length = 0;
    ReplaceWalk(text, part, with, all, [&](const char*, size_t n) { length += static_cast<int64_t>(n); });
    return length;
}

std::string StringOps_Replace(const char* text, const char* part, const char* with, bool all)
{
    std::string out;
    ReplaceWalk(text, part, with, all, [&](const char* bytes, size_t n) { out.append(bytes, n); });
    return out;
}

int64_t StringOps_RepeatLength(const char* text, int64_t n)
{
    return n <= 0 ? 0 : static_cast<int64_t>(std::strlen(text)) * n;
}

std::string StringOps_Repeat(const char* text, int64_t n)
{
    std::string out;
    if (n <= 0) return out;
    // The early return above keeps a negative n from being cast to a huge size.
    out.reserve(static_cast<size_t>(StringOps_RepeatLength(text, n)));
    for (int64_t i = 0; i < n; ++i) out += text;
    return out;
}

std::string StringOps_Filter(const char* text, uint32_t keep)
{
    std::string out;
    // Going byte by byte is enough here: the bytes of a multi-byte UTF-8 sequence lie above the
    // ASCII range, so none can pass for a digit or letter.
    for (const char* p = text; *p; ++p) {
        const char c = *p;
        const bool digit = c >= '0' && c <= '9';
        const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
        if ((digit && (keep & kFilterDigits)) || (letter && (keep & kFilterLetters))) out += c;
    }
    return out;
}

std::string StringOps_ChangeCase(const char* text, bool upper)
{
    std::string out;
    const char* p = text;
    while (*p) {
        // Decoding moves p on, so the start is kept for copying a byte that doesn't decode.
        const char* at = p;
        int32_t cp = Utf8_Decode(&p);
        if (cp == kUtf8Invalid) {
            out += *at;  // a stray byte is kept as it is
            continue;
        }
        if (upper ? utf8proc_islower(cp) : utf8proc_isupper(cp)) cp = upper ? utf8proc_toupper(cp) : utf8proc_tolower(cp);
        char encoded[4];
        char* cursor = encoded;
        Utf8_Encode(&cursor, cp);
        out.append(encoded, static_cast<size_t>(cursor - encoded));
    }
    return out;
}

std::string StringOps_Format(double value, int32_t total, int32_t decimals)
{
    const int d = std::clamp<int32_t>(decimals, 0, kFormatMaxCount);
    const int t = std::clamp<int32_t>(total, 0, kFormatMaxCount);
    // total counts the places before the point, not the whole field: 3.14159 with total 5 and
    // decimals 2 gives width 8 and "    3.14". The width is a minimum, so a longer number is not
    // cut.
    const int width = d + t + (decimals >= 1 ? 1 : 0);
    const int length = std::snprintf(nullptr, 0, "%*.*f", width, d, value);
    if (length <= 0) return std::string();
    std::string out(static_cast<size_t>(length), '\0');
    // The first call only measured. The extra byte in the size is the string's own terminator,
    // where snprintf writes its NUL.
    std::snprintf(out.data(), out.size() + 1, "%*.*f", width, d, value);
    return out;
}

std::string StringOps_HashToNewline(const char* text)
{
    std::string out;
    char previous = 0;
    // previous follows the source rather than the output, so the test still sees the backslash or
    // '#' that was really there before this character.
    for (const char* p = text; *p; previous = *p++) {
        if (*p == '#' && previous != '\\')
            out += "\r\n";
        else
            out += *p;
    }
    return out;
}
