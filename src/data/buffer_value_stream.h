// A binary buffer as the byte stream of the value save format: writes go
// through the buffer's byte writer at its position (a grow buffer grows, a
// fixed one keeps what fits); reads take the bytes between the position and
// the used size, so a reader never sees past what was written or loaded.
#pragma once

#include "data/buffer.h"
#include "vm/value_save.h"

class BufferValueStream final : public ValueSaveBuffer {
public:
    explicit BufferValueStream(IBuffer* buffer) : buffer_(buffer) {}

    void WriteBytes(const void* bytes, size_t count) override;
    bool ReadBytes(void* bytes, size_t count) override;
    size_t BytesLeft() const override;
    const uint8_t* PeekBytes() const override;

private:
    IBuffer* buffer_;
};
