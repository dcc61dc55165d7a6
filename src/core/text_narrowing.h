// Narrowing of zero-terminated 16-bit text to 8-bit text.
#pragma once

// A new zero-terminated text holding the low byte of each 16-bit unit (no
// decoding: only ASCII survives intact). The block comes from MemoryManager
// and the caller frees it with MemoryManager::Free. A null text, or a failed
// allocation, gives null.
char* WideToAscii(const char16_t* text);
