/*
 * Narrows text by dropping each unit's high byte, so 0x0141 becomes 'A'.
 */
#include "core/text_narrowing.h"

#include <cstddef>

#include "core/memory_manager.h"

char* WideToAscii(const char16_t* text)
{
    if (text == nullptr) return nullptr;
    size_t length = 0;
    while (text[length] != 0) ++length;
    // The loop writes no terminator; it relies on a zeroed block.
    auto* out = static_cast<char*>(KV_ALLOC(length + 1, true));
    if (out == nullptr) return nullptr;
    for (size_t i = 0; i < length; ++i) out[i] = static_cast<char>(text[i] & 0xFF);
    return out;
}
