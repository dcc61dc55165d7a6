// The value save format of game saves and saved variables (little-endian):
//
//   kind word (4 bytes), then by kind:
//     real, bool  8  the double
//     string      the text and a terminating 0
//     array       signed length (4), then every element in this format
//     ptr         8  the pointer sign-extended to 64 bits
//     int32       4  the value
//     int64       8  the value
//     other       nothing
//
// Saved files are untrusted: ReadValue checks every length and count against
// the bytes left, rejects kind words that name no value kind and limits array
// nesting. A pointer never reads back as a usable address: only the null and
// the all-bits-set ("invalid") pointers keep their value, any other reads back
// as null.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/value.h"

// The byte stream the format is written to and read from: an in-memory vector
// below, or a binary buffer (BufferValueStream in the data layer).
class ValueSaveBuffer {
public:
    virtual ~ValueSaveBuffer() = default;
    virtual void WriteBytes(const void* bytes, size_t count) = 0;
    // False (nothing read) when fewer than count bytes are left.
    virtual bool ReadBytes(void* bytes, size_t count) = 0;
    // The bytes left to read; PeekBytes gives them without moving.
    virtual size_t BytesLeft() const = 0;
    virtual const uint8_t* PeekBytes() const = 0;
};

// A growable in-memory buffer: writes append, reads advance from the start.
class MemoryValueBuffer final : public ValueSaveBuffer {
public:
    MemoryValueBuffer() = default;
    explicit MemoryValueBuffer(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}

    void WriteBytes(const void* bytes, size_t count) override;
    bool ReadBytes(void* bytes, size_t count) override;
    size_t BytesLeft() const override { return bytes_.size() - readPosition_; }
    const uint8_t* PeekBytes() const override { return bytes_.data() + readPosition_; }

    const std::vector<uint8_t>& Bytes() const { return bytes_; }

private:
    std::vector<uint8_t> bytes_;
    size_t readPosition_ = 0;
};

inline constexpr int32_t kMaxSavedArrayDepth = 128;

void WriteValue(const RValue* value, ValueSaveBuffer* buffer);

// Reads one value into out (released first). False on malformed input: out
// is then undefined and the buffer position is unspecified.
[[nodiscard]] bool ReadValue(RValue* out, ValueSaveBuffer* buffer);
