// Small builders for the bitmap tests: BMP files written byte by byte, and
// streams that read a byte vector in place (so a read past its end is a
// sanitizer report, not a quiet zero).
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "core/stream.h"

namespace bitmap_test {

inline void Put32(std::vector<uint8_t>& v, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
}
inline void Put16(std::vector<uint8_t>& v, uint16_t x)
{
    v.push_back(uint8_t(x));
    v.push_back(uint8_t(x >> 8));
}
inline void Set32(std::vector<uint8_t>& v, size_t at, uint32_t x)
{
    for (int i = 0; i < 4; ++i) v[at + i] = uint8_t(x >> (8 * i));
}

// A BMP file: "BM", the 14-byte file header, the 40-byte information header,
// the colour table (4 bytes an entry) and the rows as given (bottom row
// first, as files store them).
inline std::vector<uint8_t> MakeBmp(int32_t width, int32_t height, uint16_t bits, const std::vector<uint8_t>& rows,
                                    const std::vector<uint8_t>& table = {})
{
    std::vector<uint8_t> f = {'B', 'M'};
    const uint32_t offset = 54 + uint32_t(table.size());
    Put32(f, offset + uint32_t(rows.size()));
    Put32(f, 0);
    Put32(f, offset);
    Put32(f, 40);
    Put32(f, uint32_t(width));
    Put32(f, uint32_t(height));
    Put16(f, 1);
    Put16(f, bits);
    Put32(f, 0);
    f.resize(54, 0);
    f.insert(f.end(), table.begin(), table.end());
    f.insert(f.end(), rows.begin(), rows.end());
    return f;
}

// A stream over the bytes in place; the vector must outlive it.
inline std::unique_ptr<CStream> StreamOver(std::vector<uint8_t>& bytes)
{
    auto s = std::make_unique<CStream>();
    s->SetNotOwned(true);
    s->Attach(bytes.empty() ? nullptr : bytes.data(), bytes.size());
    return s;
}

// Reads the bytes as a BMP stream into the bitmap.
template <class Bitmap>
void LoadBytes(Bitmap& bitmap, std::vector<uint8_t>& bytes)
{
    auto s = StreamOver(bytes);
    bitmap.LoadFromStream(s.get());
}

}  // namespace bitmap_test
