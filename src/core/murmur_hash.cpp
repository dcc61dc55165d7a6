/*
 * Hashes a byte range in order: whole 4-byte blocks are mixed into h, then the one to three
 * leftover bytes, then the length, and a last mix spreads the result.
 */
#include "core/murmur_hash.h"

#include <cstring>

namespace {

// r must stay within 1 to 31, since 0 would shift by 32, which is undefined.
constexpr uint32_t MurmurRotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

constexpr uint32_t FinalMix(uint32_t h)
{
    h ^= h >> 16;
    h *= 0x85EBCA6Bu;
    h ^= h >> 13;
    h *= 0xC2B2AE35u;
    h ^= h >> 16;
    return h;
}

}  // namespace

uint32_t MurmurHash3(const void* bytes, size_t count, uint32_t seed)
{
    constexpr uint32_t c1 = 0xCC9E2D51u;
    constexpr uint32_t c2 = 0x1B873593u;
    const auto* data = static_cast<const uint8_t*>(bytes);
    const size_t blocks = count / 4;
    uint32_t h = seed;

    for (size_t i = 0; i < blocks; ++i) {
        uint32_t k;
        std::memcpy(&k, data + i * 4, 4);  // little-endian host: the block as published
        k *= c1;
        k = MurmurRotl(k, 15);
        k *= c2;
        h ^= k;
        h = MurmurRotl(h, 13);
        h = h * 5 + 0xE6546B64u;
    }

    const uint8_t* tail = data + blocks * 4;
    uint32_t k = 0;
    // The cases fall through so that case 1 mixes whatever was gathered: for 7 bytes, bytes 6, 5
    // and 4 go in at bits 16, 8 and 0.
    switch (count & 3) {
    case 3:
        k ^= uint32_t(tail[2]) << 16;
        [[fallthrough]];
    case 2:
        k ^= uint32_t(tail[1]) << 8;
        [[fallthrough]];
    case 1:
        k ^= tail[0];
        k *= c1;
        k = MurmurRotl(k, 15);
        k *= c2;
        h ^= k;
        break;
    default:
        break;
    }

    // The published hash mixes in the length as a 32-bit value.
    h ^= static_cast<uint32_t>(count);
    return FinalMix(h);
}

uint32_t HashString(const char* text)
{
    if (text == nullptr) text = "";
    return MurmurHash3(text, std::strlen(text), 0);
}
