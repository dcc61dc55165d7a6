/*
 * Cuts paths and converts dialog texts on UTF-8 bytes; Filename_Path hands its results out through
 * Text_Copy, while Text_HashToNewline rewrites the caller's buffer.
 */
#include "core/support.h"

#include <cstring>

#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/utf8.h"

char* Filename_Path(const char* utf8Path, bool keepSeparator)
{
    if (!utf8Path) return Text_Copy("", 0);
    const char* last = nullptr;
    for (const char* p = utf8Path; *p; ++p) {
        // Comparing bytes is enough: every byte of a multi-byte UTF-8 character is 0x80 or above,
        // so none can look like a separator.
        if (*p == '\\' || *p == '/') last = p;
    }
    if (!last) return Text_Copy("", 0);
    // For "a/b.txt" the offset is 1, giving "a", or "a/" with the separator kept.
    size_t length = static_cast<size_t>(last - utf8Path) + (keepSeparator ? 1 : 0);
    return Text_Copy(utf8Path, length);
}

int Text_HashToNewline(char* utf8Text)
{
    if (!utf8Text) return 0;
    if (GameVersion2Flag) return static_cast<int>(Utf8_Length(utf8Text));

    // The writer never passes the reader: each code point is re-written with
    // the bytes it was read from, or fewer.
    const char* read = utf8Text;
    char* write = utf8Text;
    bool afterBackslash = false;
    int count = 0;
    while (*read) {
        const char* at = read;
        int32_t cp = Utf8_Decode(&read);
        if (cp == '#') {
            if (afterBackslash) {
                // Overwrites the backslash already stored, so "a\#b" becomes "a#b" with count 3.
                write[-1] = '#';  // "\#" is one '#', already counted
                afterBackslash = false;
                continue;
            }
            *write++ = '\n';
        } else if (cp == kUtf8Invalid) {
            *write++ = *at;
        } else {
            Utf8_Encode(&write, cp);
        }
        afterBackslash = cp == '\\';
        ++count;
    }
    *write = 0;
    return count;
}

uint32_t NextPowerOfTwo(uint32_t n)
{
    // Above 2^31 the shift would wrap to 0 and the loop would never end. For 5 the loop steps 1,
    // 2, 4, 8.
    if (n == 0 || n > 0x80000000u) return 0;
    uint32_t power = 1;
    while (power < n) power <<= 1;
    return power;
}

bool Platform_IsBigEndian()
{
    return false;
}

char* Text_Copy(const char* text, size_t length)
{
    char* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    if (!copy) return nullptr;
    if (length) std::memcpy(copy, text, length);
    copy[length] = 0;
    return copy;
}
