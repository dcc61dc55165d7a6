// Typed record writing and reading over a binary buffer, for the runtime's
// own saved records (game saves, room and instance state, cameras).
//
// Every field goes through the buffer's typed write and read, so the bytes
// are little-endian and fixed-width whatever the host. The reader treats the
// buffer as untrusted: the first read that fails (past the end, no string
// terminator) latches the reader into failure, after which every read gives
// 0 or the empty string; callers check Ok() where a part ends and Count()
// before they allocate anything from a count.
#pragma once

#include <cstdint>
#include <string>

#include "core/value.h"

class IBuffer;

// A script value (layer and camera scripts, a layer's effect) as saved: the
// number truncated to an int32, -1 for anything else (a method cannot be
// saved).
int32_t SaveScriptIndex(const RValue& value);
// A real value, for the setters a saved index goes back through.
RValue SaveRealValue(double value);

class SaveWriter {
public:
    explicit SaveWriter(IBuffer* buffer) : buffer_(buffer) {}
    void S32(int32_t value);
    void U32(uint32_t value);
    void F32(float value);
    void F64(double value);
    void Bool(bool value) { S32(value ? 1 : 0); }
    // Null writes the empty string.
    void Str(const char* text);
    // False once any write did not fit (a fixed buffer that is full).
    bool Ok() const { return ok_; }

private:
    void Number(int32_t type, double value);
    IBuffer* buffer_;
    bool ok_ = true;
};

class SaveReader {
public:
    explicit SaveReader(IBuffer* buffer) : buffer_(buffer) {}
    int32_t S32();
    uint32_t U32();
    float F32();
    double F64();
    bool Bool() { return S32() != 0; }
    std::string Str();
    // A count of records at least minBytes each: it must be 0..limit and the
    // records must fit in the bytes left; otherwise the reader fails and the
    // answer is 0.
    int32_t Count(int64_t minBytes, int32_t limit);
    // Bytes between the position and the end of the buffer.
    int64_t BytesLeft() const;
    bool Ok() const { return ok_; }
    void Fail() { ok_ = false; }
    IBuffer* Buffer() const { return buffer_; }

private:
    double Number(int32_t type);
    IBuffer* buffer_;
    bool ok_ = true;
};
