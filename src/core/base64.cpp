#include "core/base64.h"

#include <cstring>

namespace {

constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// The alphabet position of c, or -1 for "=", the terminator and anything
// else outside the alphabet.
int Position(char c)
{
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return -1;
}

}  // namespace

void Base64_Encode(const uint8_t* bytes, int32_t count, char* out)
{
    int32_t i = 0;
    for (; i + 3 <= count; i += 3) {
        const uint32_t group = (uint32_t(bytes[i]) << 16) | (uint32_t(bytes[i + 1]) << 8) | bytes[i + 2];
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = kAlphabet[(group >> 6) & 63];
        *out++ = kAlphabet[group & 63];
    }
    const int32_t rest = count > 0 ? count - i : 0;
    if (rest > 0) {
        uint32_t group = uint32_t(bytes[i]) << 16;
        if (rest == 2) group |= uint32_t(bytes[i + 1]) << 8;
        *out++ = kAlphabet[(group >> 18) & 63];
        *out++ = kAlphabet[(group >> 12) & 63];
        *out++ = rest == 2 ? kAlphabet[(group >> 6) & 63] : '=';
        *out++ = '=';
    }
    *out = '\0';
}

int32_t Base64_DecodedLength(const char* text)
{
    const size_t n = std::strlen(text);
    if (n > size_t(INT32_MAX) - 3) return 0;  // no text that long reaches here; refuse rather than wrap
    const int32_t g = int32_t((n + 3) & ~size_t(3));
    int32_t length = (g - 4) / 4 * 3;
    if (g - 4 < 0) return length;
    // Positions g-3 .. g-1 may lie past the terminator of an unpadded text:
    // the count stops there, so nothing past it is read.
    for (int32_t at = g - 3; at < g && Position(text[at]) >= 0; ++at) ++length;
    return length;
}

void Base64_Decode(const char* text, int32_t capacity, uint8_t* out, bool terminate)
{
    if (capacity <= 0) return;
    const int32_t limit = terminate ? capacity - 1 : capacity;
    int32_t written = 0;
    auto put = [&](uint32_t byte) {
        if (written < limit) out[written++] = uint8_t(byte);
    };
    uint32_t group = 0;
    int k = 0;
    for (; *text != '\0'; ++text) {
        const int p = Position(*text);
        if (p < 0) break;
        group = (group << 6) | uint32_t(p);
        if (++k == 4) {
            put(group >> 16);
            put(group >> 8);
            put(group);
            group = 0;
            k = 0;
        }
    }
    // A partial group of k characters gives k - 1 bytes.
    if (k >= 2) {
        group <<= 6 * (4 - k);
        put(group >> 16);
        if (k == 3) put(group >> 8);
    }
    if (terminate) out[written] = 0;
}
