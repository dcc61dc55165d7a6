// MurmurHash3 x86 32-bit, the string hash of every text-keyed hash map.
//
// The hash is the published algorithm unchanged, so values agree with any
// other implementation. Note that MurmurHash3 of zero bytes with seed 0 is 0:
// `HashString("")` is 0, and 0 is also the value a hash map uses to mark an
// empty slot. Maps that store these hashes must therefore remap a zero hash
// to a non-zero one (and clear the top bit as they always do) before storing.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash3(const void* bytes, size_t count, uint32_t seed);

// MurmurHash3 of the text's bytes without the terminator, seed 0. A null
// text hashes like the empty text (0; see the note above).
uint32_t HashString(const char* text);
