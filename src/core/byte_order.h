// Little-endian fields of files, chunks and blocks. They are read and written
// byte by byte, so neither the host's alignment nor a struct laid over the
// bytes matters; compilers turn each into a single load or store.
#pragma once

#include <cstdint>
#include <cstring>

inline uint16_t ReadLE16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | p[1] << 8); }

inline uint32_t ReadLE32(const uint8_t* p)
{
    return uint32_t{p[0]} | uint32_t{p[1]} << 8 | uint32_t{p[2]} << 16 | uint32_t{p[3]} << 24;
}

inline int32_t ReadLEInt32(const uint8_t* p) { return static_cast<int32_t>(ReadLE32(p)); }

inline float ReadLEFloat(const uint8_t* p)
{
    const uint32_t bits = ReadLE32(p);
    float f;
    std::memcpy(&f, &bits, 4);
    return f;
}

inline void WriteLE16(uint8_t* p, uint16_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
}

inline void WriteLE32(uint8_t* p, uint32_t v)
{
    p[0] = static_cast<uint8_t>(v);
    p[1] = static_cast<uint8_t>(v >> 8);
    p[2] = static_cast<uint8_t>(v >> 16);
    p[3] = static_cast<uint8_t>(v >> 24);
}
