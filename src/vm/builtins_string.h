// The string built-ins: chr, ansi_char, ord and the string_* family.
#pragma once

#include <cstdint>

// Results longer than this many bytes are refused: a string record counts its
// bytes in 32 bits.
inline constexpr int64_t kMaxStringResultBytes = 0x7FFFFFFE;

// Registers the family (part of the math family's registration).
void InitStringFunctions();
