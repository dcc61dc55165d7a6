// A growable NUL-terminated text; the block comes from the tracked allocator
// and belongs to whoever holds the buffer.
#pragma once

#include <cstddef>

struct TextBuffer {
    char* base = nullptr;
    size_t used = 0;      // bytes before the terminator
    size_t capacity = 0;
};
void TextBuffer_Append(TextBuffer& buffer, const char* text);
void TextBuffer_Free(TextBuffer& buffer);
