/*
 * Appends formatted text by printing into the free room of a block and, when the text does not
 * fit, enlarging the block and printing again. Both growth paths only choose a capacity and leave
 * the move to Reallocate, which aborts the process when memory runs out, so callers get no
 * allocation failure to handle.
 */
#include "game/char_buffer.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Moves the text into a new block of the given capacity. The old bytes,
// terminator included, are kept.
void Reallocate(CharBuffer* buffer, int64_t capacity)
{
    if (capacity > INT32_MAX) capacity = INT32_MAX;
    char* block = static_cast<char*>(std::malloc(static_cast<size_t>(capacity)));
    if (!block) std::abort();
    if (buffer->text) {
        std::memcpy(block, buffer->text, static_cast<size_t>(buffer->length) + 1);
        std::free(buffer->text);
    } else {
        block[0] = '\0';
    }
    buffer->text = block;
    buffer->capacity = static_cast<int32_t>(capacity);
}

// Growth after a print that did not fit.
void GrowAfterOverflow(CharBuffer* buffer, int64_t formatLength)
{
    // With capacity 24, length 0 and the format "%s", need is 24 + 48 = 72; 36 is too small, so
    // the new capacity is 72 * 3 / 2 = 108.
    int64_t need = buffer->capacity + (std::max<int64_t>(32, formatLength) * 3) / 2;
    int64_t capacity = buffer->capacity == 0 ? need * 3 / 2 : int64_t(buffer->capacity) * 3 / 2;
    if (capacity < need + buffer->length) capacity = (need + buffer->length) * 3 / 2;
    Reallocate(buffer, capacity);
}

}  // namespace

void CharBuffer_Grow(CharBuffer* buffer, int32_t needed)
{
    int64_t capacity = buffer->capacity == 0 ? int64_t(needed) * 3 / 2 : int64_t(buffer->capacity) * 3 / 2;
    int64_t wanted = (int64_t(needed) + buffer->length) * 3 / 2;
    Reallocate(buffer, std::max(capacity, wanted));
}

char* CharBuffer_AppendFormat(CharBuffer* buffer, const char* format, ...)
{
    int64_t formatLength = static_cast<int64_t>(std::strlen(format));
    int32_t n = static_cast<int32_t>(std::max<int64_t>(16, std::min<int64_t>(formatLength, INT32_MAX / 2)));
    // An empty buffer has -1 bytes of room by this sum, so its first append always allocates and
    // text is not null below.
    if (buffer->capacity - buffer->length - 1 < n) CharBuffer_Grow(buffer, n);
    buffer->text[buffer->length] = '\0';

    for (;;) {
        int64_t room = int64_t(buffer->capacity) - buffer->length - 1;
        va_list args;
        // Each attempt starts the argument list anew, because vsnprintf uses it up.
        va_start(args, format);
        // The room plus the terminator's byte: vsnprintf counts the terminator.
        int printed = std::vsnprintf(buffer->text + buffer->length, static_cast<size_t>(room + 1), format, args);
        va_end(args);
        if (printed < 0) {
            // An encoding error cannot be cured by more room: keep the text as it was.
            buffer->text[buffer->length] = '\0';
            return buffer->text;
        }
        if (printed <= room) {
            buffer->length += printed;
            buffer->text[buffer->length] = '\0';
            return buffer->text;
        }
        // Cuts off the partial print, so that Reallocate copies only the finished text and its
        // terminator.
        buffer->text[buffer->length] = '\0';
        GrowAfterOverflow(buffer, formatLength);
    }
}

void CharBuffer_Free(CharBuffer* buffer)
{
    if (!buffer->text) return;
    std::free(buffer->text);
    // Clearing the fields makes a second call harmless and lets the buffer be filled again.
    buffer->text = nullptr;
    buffer->capacity = 0;
    buffer->length = 0;
}

int Log_Printf(const char* format, ...)
{
    va_list args;
    va_start(args, format);
    int result = std::vprintf(format, args);
    va_end(args);
    // Flushing at once gets the line out even if the process dies right afterwards.
    std::fflush(stdout);
    return result;
}
