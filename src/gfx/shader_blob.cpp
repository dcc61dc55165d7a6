/*
 * Turns the raw bytes of a shader blob into the lists of a ShaderBlob. Parse first checks the
 * ranges given by the header, then walks the records, checking each name as it is met. A bad name
 * stops the remaining loops and empties the result, so callers get a complete blob or an empty
 * one.
 */
#include "gfx/shader_blob.h"

#include <cstring>

namespace {

class BlobReader {
public:
    // Borrows the bytes without copying them; they must outlive the reader.
    BlobReader(const uint8_t* data, size_t size) : data_(data), size_(size) {}

    uint32_t Word(size_t offset) const
    {
        uint32_t w = 0;
        // Subtracting from the size avoids the wrap that offset + 4 could suffer. Outside the blob
        // the result is 0.
        if (offset <= size_ && size_ - offset >= 4)
            w = uint32_t(data_[offset]) | uint32_t(data_[offset + 1]) << 8 | uint32_t(data_[offset + 2]) << 16 |
                uint32_t(data_[offset + 3]) << 24;
        return w;
    }
    // A list of `count` records of `record` bytes at `offset` lies inside.
    bool Fits(uint64_t offset, uint64_t count, uint64_t record) const
    {
        // An empty list passes whatever its offset says.
        if (count == 0) return true;
        if (offset == 0 || offset > size_) return false;
        // Dividing avoids an overflowing product: with 40 bytes left and records of 20, a count of
        // 2 passes and 3 does not.
        return count <= (size_ - offset) / record;
    }
    // The NUL-terminated name at `offset` (0: absent, empty).
    bool Name(uint32_t offset, std::string* out) const
    {
        out->clear();
        if (offset == 0) return true;
        if (offset >= size_) return false;
        // The terminator must lie inside the blob, or the name would run past its end.
        const void* end = std::memchr(data_ + offset, 0, size_ - offset);
        if (end == nullptr) return false;
        out->assign(reinterpret_cast<const char*>(data_ + offset), static_cast<const uint8_t*>(end) - (data_ + offset));
        return true;
    }
    const uint8_t* At(size_t offset) const { return data_ + offset; }

private:
    const uint8_t* data_;
    size_t size_;
};

}  // namespace

bool ShaderBlob::Parse(const uint8_t* data, size_t size)
{
    *this = ShaderBlob{};
    if (data == nullptr || size < kHeaderSize) return false;
    const BlobReader r(data, size);
    // Word 0 is the kind, words 1 to 5 the counts, word 6 the code size and words 7 to 12 the
    // offsets.
    const uint32_t counts[5] = {r.Word(4), r.Word(8), r.Word(12), r.Word(16), r.Word(20)};
    const uint32_t codeSize = r.Word(24);
    const uint32_t offsets[6] = {r.Word(28), r.Word(32), r.Word(36), r.Word(40), r.Word(44), r.Word(48)};
    static constexpr size_t kRecords[5] = {kBufferRecord, kVariableRecord, kSamplerRecord, kFourthRecord, kInputRecord};
    // The fourth list is checked like the others, though its records are not kept.
    for (int i = 0; i < 5; ++i)
        if (!r.Fits(offsets[i], counts[i], kRecords[i])) return false;
    if (!r.Fits(offsets[5], codeSize, 1)) return false;

    bool ok = true;
    kind = r.Word(0);
    for (uint32_t i = 0; i < counts[0] && ok; ++i) {
        const size_t at = offsets[0] + i * kBufferRecord;
        // Added before its name is checked; a failure leaves it half filled until the reset at the
        // end.
        ConstantBuffer& b = buffers.emplace_back();
        ok = r.Name(r.Word(at), &b.name);
        b.slot = r.Word(at + 4);
        b.size = r.Word(at + 16);
    }
    for (uint32_t i = 0; i < counts[1] && ok; ++i) {
        const size_t at = offsets[1] + i * kVariableRecord;
        Variable& v = variables.emplace_back();
        ok = r.Name(r.Word(at), &v.name);
        v.buffer = r.Word(at + 4);
        v.offset = r.Word(at + 8);
        v.size = r.Word(at + 12);
        v.classCode = r.Word(at + 16);
        v.columns = r.Word(at + 20);
        v.rows = r.Word(at + 24);
        v.elements = r.Word(at + 28);
    }
    for (uint32_t i = 0; i < counts[2] && ok; ++i) {
        const size_t at = offsets[2] + i * kSamplerRecord;
        Sampler& s = samplers.emplace_back();
        ok = r.Name(r.Word(at), &s.name);
        s.slot = r.Word(at + 4);
    }
    for (uint32_t i = 0; i < counts[4] && ok; ++i) {
        const size_t at = offsets[4] + i * kInputRecord;
        InputElement& e = inputs.emplace_back();
        ok = r.Name(r.Word(at), &e.semantic);
        e.index = r.Word(at + 4);
    }
    // The bytecode is copied, as are the names, so the result does not depend on the input buffer.
    if (ok && codeSize > 0) bytecode.assign(r.At(offsets[5]), r.At(offsets[5]) + codeSize);
    if (!ok) *this = ShaderBlob{};
    return ok;
}
