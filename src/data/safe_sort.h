// A sort that stays inside its range whatever the comparison answers.
//
// std::sort requires a strict weak order and may read past the ends of its
// range when the comparison is inconsistent; the value comparison is not one
// (a text against a number is "greater" in both orders). This is a merge sort
// over an index permutation: it reads only indices it was given, always ends,
// and a comparison that throws leaves the caller's data untouched because only
// the permutation was being rearranged. Stable.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// Sorts order[0..n) by less(a, b) over the elements the indices name.
template <class Less>
void SafeSortIndices(std::vector<int32_t>& order, Less&& less) {
    const size_t n = order.size();
    if (n < 2) return;
    std::vector<int32_t> buffer(n);
    int32_t* from = order.data();
    int32_t* to = buffer.data();
    for (size_t width = 1; width < n; width *= 2) {
        for (size_t lo = 0; lo < n; lo += 2 * width) {
            const size_t mid = lo + width < n ? lo + width : n;
            const size_t hi = lo + 2 * width < n ? lo + 2 * width : n;
            size_t i = lo, j = mid, k = lo;
            while (i < mid && j < hi) to[k++] = less(from[j], from[i]) ? from[j++] : from[i++];
            while (i < mid) to[k++] = from[i++];
            while (j < hi) to[k++] = from[j++];
        }
        int32_t* t = from;
        from = to;
        to = t;
    }
    if (from != order.data()) order.assign(from, from + n);
}
