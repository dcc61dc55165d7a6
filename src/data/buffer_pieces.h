// The piece walk shared by the region copies between memory and buffers:
// bytes move in pieces bounded by what is left of the count and of either
// side, a side that wraps continuing at its byte 0.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>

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
