/*
 * Moves raw bytes between a caller's memory and an IBuffer, with the buffer's own position as the
 * only cursor, so stream calls and direct buffer calls advance the same place.
 */
#include "data/buffer_value_stream.h"

#include <cstring>

void BufferValueStream::WriteBytes(const void* bytes, size_t count)
{
    while (count > 0) {
        // The buffer's writer counts in int32_t, so a larger size_t goes out in pieces.
        const int32_t piece = static_cast<int32_t>(count < static_cast<size_t>(INT32_MAX) ? count : INT32_MAX);
        if (buffer_->WriteBufferBytes(bytes, 1, piece) != piece) return;
        bytes = static_cast<const uint8_t*>(bytes) + piece;
        count -= static_cast<size_t>(piece);
    }
}

bool BufferValueStream::ReadBytes(void* bytes, size_t count)
{
    // A short read takes nothing: position stays where it was.
    if (count > BytesLeft()) return false;
    if (count > 0) std::memcpy(bytes, PeekBytes(), count);
    buffer_->position += static_cast<int32_t>(count);
    return true;
}

size_t BufferValueStream::BytesLeft() const
{
    const int32_t end = buffer_->usedSize < buffer_->size ? buffer_->usedSize : buffer_->size;
    if (buffer_->data == nullptr || buffer_->position < 0 || buffer_->position >= end) return 0;
    return static_cast<size_t>(end - buffer_->position);
}

const uint8_t* BufferValueStream::PeekBytes() const
{
    return BytesLeft() > 0 ? buffer_->data + buffer_->position : buffer_->data;
}
