// UTF-8 text operations shared by the string built-ins, the object model's
// string methods, data-structure key comparison and file-name handling.
//
// Texts are NUL-terminated. Walking uses the validating decoder of
// core/utf8.h, so no walk ever passes the terminator, whatever bytes a script
// put into a text (string_set_byte_at and ansi_char can make any byte). A
// byte that does not start a well-formed sequence counts as one code point
// whose value is the byte itself (0x80..0xFF), so distinct stray bytes stay
// distinct in comparisons and Utf8_Length agrees with every walk here.
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/utf8.h"

// The code point at *cursor, advancing past it; a stray byte gives its own
// value. At the terminator it gives 0 and does not advance.
int32_t Utf8_DecodeOrByte(const char** cursor);

// The address of code point k (0-based); the terminator when the text has k
// or fewer code points (k <= 0 gives the text itself).
const char* Utf8_Skip(const char* text, int64_t k);

// Compares at most n code points. 0 when they are equal or both texts end
// together; otherwise the first unequal code point of a minus that of b, an
// ended text contributing 0.
int32_t Utf8_CompareN(const char* a, const char* b, int64_t n);

// Without a limit; code points match when their "C" locale lower-case forms
// are equal (only A-Z fold). The difference returned is that of the code
// points as they stand at the first mismatch.
int32_t Utf8_CompareNoCase(const char* a, const char* b);

// The first code-point-aligned position of text where part matches (over
// part's code-point length), or null; null for an empty text.
const char* Utf8_Find(const char* text, const char* part);

// The address of the last code point equal to a or b, or null.
const char* Utf8_FindLast(const char* text, char a, char b);
