// CharBuffer: a growable NUL-terminated text to which formatted text is
// appended, and Log_Printf, a printf to standard output.
//
// Both sit below the consoles and the tracked allocator (they use the C heap
// and the printf family), so crash and stack-trace paths can use them while
// the runtime's own services are broken or not started.
#pragma once

#include <cstdint>

struct CharBuffer {
    char* text = nullptr;  // C heap; null while empty
    int32_t capacity = 0;  // bytes
    int32_t length = 0;    // bytes, terminator not counted
};

// Appends the formatted text; returns the text.
[[gnu::format(printf, 2, 3)]] char* CharBuffer_AppendFormat(CharBuffer* buffer, const char* format, ...);
// Makes room for `needed` more bytes: 1.5 x the capacity (1.5 x needed when
// empty), or 1.5 x (needed + length) when that is larger.
void CharBuffer_Grow(CharBuffer* buffer, int32_t needed);
// Harmless on an empty buffer.
void CharBuffer_Free(CharBuffer* buffer);

[[gnu::format(printf, 1, 2)]] int Log_Printf(const char* format, ...);
