/*
 * Maps an integer key to a 31-bit hash by wrapping arithmetic.
 */
#include "room/int_key_hash.h"

// Key -1 gives 0x61C88650; the unsigned cast makes the wrap well defined.
uint32_t IntKeyHash(int32_t key) { return (static_cast<uint32_t>(key) * 0x1E3779B1u + 1u) & 0x7FFFFFFFu; }
