// UTF-8 code-point walking for texts changed or measured by code point.
//
// Decoding validates: an overlong form, a surrogate, a value above U+10FFFF,
// a stray continuation byte or a sequence cut short (by the terminator or by
// a non-continuation byte) gives kUtf8Invalid and advances exactly one byte.
// So a walk never passes the terminating zero, and a caller rewriting a text
// in place can copy an invalid byte unchanged without ever growing the text.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int32_t kUtf8Invalid = -1;

// The code point at *cursor; advances past it. At the terminator it gives 0
// and advances one byte, like any other one-byte code point.
int32_t Utf8_Decode(const char** cursor);

// Bytes needed for cp: 1..4, or 3 for values that are written as U+FFFD.
int Utf8_EncodedLength(int32_t cp);

// Writes cp as 1..4 bytes at *cursor and advances; surrogates and values
// outside 0..U+10FFFF are written as U+FFFD. Gives the byte count.
int Utf8_Encode(char** cursor, int32_t cp);

// Code points up to the terminator; each invalid byte counts as one.
int64_t Utf8_Length(const char* text);
