// The piece walk shared by the region copies between memory and buffers:
// bytes move in pieces bounded by what is left of the count and of either
// side, a side that wraps continuing at its byte 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

// The source side of a region copy (length above 0): a negative count runs
// to the end; a wrapping source brings the offset into range and stays
// wrapping only when the count runs past its end; otherwise offset and count
// are clamped to it.
inline void SourceRange(int32_t length, int64_t* offset, int64_t* count, bool* wraps)
{
    if (*count < 0) *count = length;
    if (*wraps) {
        const int64_t r = *offset % length;
        *offset = r < 0 ? r + length : r;
        *wraps = *offset + *count > length;
    } else {
        *offset = std::min<int64_t>(std::max<int64_t>(*offset, 0), length - 1);
        *count = std::min<int64_t>(*count, length - *offset);
    }
}

// Copies n bytes from source + s into dest + d; after each piece
// onPiece(end of the piece in dest) runs. Gives the final destination
// offset (after wrapping). Offsets lie inside their sides.
template <typename OnPiece>
int64_t CopyRegionPieces(uint8_t* dest, int64_t destLength, int64_t d, bool destWraps, const uint8_t* source,
                         int64_t sourceLength, int64_t s, bool sourceWraps, int64_t n, OnPiece onPiece)
{
    while (n > 0) {
        const int64_t piece = std::min({n, destLength - d, sourceLength - s});
        std::memmove(dest + d, source + s, static_cast<size_t>(piece));
        onPiece(d + piece);
        n -= piece;
        d += piece;
        s += piece;
        if (d == destLength) {
            if (!destWraps) break;
            d = 0;
        }
        if (s == sourceLength) {
            if (!sourceWraps) break;
            s = 0;
        }
    }
    return d;
}
