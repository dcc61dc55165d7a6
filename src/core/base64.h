// Base64 text (RFC 4648 alphabet, "=" padding) for the buffer, map, string
// and network users.
//
// The decoder writes into a caller-sized buffer and never past it: bytes
// beyond the capacity are dropped without notice, so a caller sizes its
// buffer once (by Base64_DecodedLength or by three quarters of the text
// length plus 4). Decoding stops at the first "=" or at the first character
// outside the alphabet (a line break included); what came before is kept.
#pragma once

#include <cstdint>

// Writes the text of count bytes and a terminating zero into out, which holds
// at least 4 * ceil(count / 3) + 1 characters. A count of 0 or less writes
// only the terminator.
void Base64_Encode(const uint8_t* bytes, int32_t count, char* out);

// The number of bytes Base64_Decode makes of a well-formed text, padded or
// not; -3 for the empty text (callers treat 0 or less as nothing to decode).
int32_t Base64_DecodedLength(const char* text);

// Decodes into at most capacity bytes of out (capacity - 1 and a terminating
// zero when terminate is set). A capacity of 0 or less writes nothing.
void Base64_Decode(const char* text, int32_t capacity, uint8_t* out, bool terminate);
