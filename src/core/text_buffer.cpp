/*
 * Appends texts to a growing block, copying the terminator each time so the next append overwrites
 * it.
 */
#include "core/text_buffer.h"

#include <cstring>

#include "core/memory_manager.h"

void TextBuffer_Append(TextBuffer& buffer, const char* text)
{
    const size_t length = std::strlen(text);
    if (buffer.capacity < buffer.used + length + 1) {
        size_t capacity = buffer.capacity * 2;
        // Covers the empty buffer, where doubling gives 0: a first text of 3 bytes gets capacity
        // 5.
        if (capacity < buffer.used + length + 2) capacity = buffer.used + length + 2;
        buffer.base = static_cast<char*>(KV_REALLOC(buffer.base, capacity));
        buffer.capacity = capacity;
    }
    std::memcpy(buffer.base + buffer.used, text, length + 1);
    buffer.used += length;
}

void TextBuffer_Free(TextBuffer& buffer)
{
    KV_FREE(buffer.base);
    buffer = TextBuffer{};
}
