// Bulk operations of binary buffers: region copies, fill, files, base64,
// digests and zlib. Offsets and counts come from scripts: every range is
// clamped to the buffer (or wrapped round it) before a byte is touched, and
// every sum that makes a size is formed in 64 bits.
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "core/base64.h"
#include "core/console.h"
#include "core/digest.h"
#include "core/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_region_copy.h"
#include "data/file_whole.h"
#include "objmodel/standard_setup.h"
#include "vm/string_values.h"

namespace {

// Moves bytes between buffers and files, text, digests and zlib streams. Save, Base64Encode and
// Compress read the used part as cut by CopyBufferUsedRange, while the digests walk the full size
// through WalkDigestRange. Load, Base64Decode and CopyTo write through CopyMemoryIntoBuffer, which
// settles growth, wrapping and clamping; Fill steps by itself. Both writing paths raise the used
// size as they go. WrapBulkIndex needs n above 0 and also wraps negative offsets: -3 with n 10
// gives 7.
int32_t WrapBulkIndex(int64_t offset, int32_t n)
{
    const int64_t r = offset % n;
    return static_cast<int32_t>(r < 0 ? r + n : r);
}

void RaiseUsedSize(IBuffer* buffer, int64_t end)
{
    buffer->usedSize = static_cast<int32_t>(std::min<int64_t>(std::max<int64_t>(buffer->usedSize, end), buffer->size));
}

// Feeds the digest range of a buffer in pieces that end at the buffer's end:
// a wrap buffer runs on round from byte 0, other kinds are clamped.
template <typename Feed>
bool WalkDigestRange(const IBuffer& b, int32_t offset, int32_t count, Feed feed)
{
    // On false the digest methods leave their out value untouched. A count of 0 on a non-empty
    // buffer returns true with nothing fed, which gives the digest of no bytes.
    if (b.size <= 0 || b.data == nullptr) return false;
    int64_t n = count < 0 ? b.size : count;
    if (b.kind == BUFFER_WRAP) {
        int32_t p = WrapBulkIndex(offset, b.size);
        // The count may exceed the buffer: size 10, offset 8 and count 25 feed pieces of 2, 10, 10
        // and 3 bytes.
        while (n > 0) {
            const int64_t piece = std::min<int64_t>(n, b.size - p);
            feed(b.data + p, static_cast<size_t>(piece));
            n -= piece;
            p = 0;
        }
        return true;
    }
    // An offset past the end is pulled back to the last byte: offset 12 in 10 bytes with count 5
    // digests byte 9 alone.
    const int32_t o = std::clamp(offset, 0, b.size - 1);
    n = std::min<int64_t>(n, b.size - o);
    if (n > 0) feed(b.data + o, static_cast<size_t>(n));
    return true;
}

// The bytes one fill element is made of: as a typed write would store them,
// except that the 16- and 32-bit integer kinds take the value as a signed
// 32-bit integer. Empty for an unknown type or a value that does not encode.
std::vector<uint8_t> FillElement(int32_t type, RValue* value)
{
    Buffer_Standard scratch(0, BUFFER_GROW, 1);
    const bool integer = type == BUFFER_U16 || type == BUFFER_S16 || type == BUFFER_U32 || type == BUFFER_S32;
    // Going through the 32-bit write keeps the low bytes of a value too large for 16 bits: 70000
    // is stored as 70 11 01 00 hex, the fill takes 70 11, and that reads back as 4464.
    if (scratch.Write(integer ? BUFFER_S32 : type, value) != 0) return {};
    int32_t length = std::clamp(scratch.usedSize, 0, scratch.size);
    if (integer) length = BufferTypeSize(type);  // little-endian: the low bytes
    return std::vector<uint8_t>(scratch.data, scratch.data + length);
}

}  // namespace

// Returns the destination offset after the last byte, or -1 when the source is empty, growth fails
// or the offset lies past a buffer that neither grows nor wraps. The source must not lie in a
// buffer that grows here, since Resize may move it.
int32_t CopyMemoryIntoBuffer(IBuffer* buffer, const uint8_t* source, int32_t sourceLength, int32_t sourceOffset,
                             int32_t count, int32_t destOffset, bool allowGrowth, bool destWraps, bool sourceWraps)
{
    if (buffer == nullptr || source == nullptr || sourceLength < 1) return -1;
    int64_t n = count;
    int64_t s = sourceOffset;
    SourceRange(sourceLength, &s, &n, &sourceWraps);
    int64_t d = std::max(destOffset, 0);
    if (allowGrowth && buffer->kind == BUFFER_GROW) {
        if (d + n > kMaxBufferSize) return -1;
        if (buffer->size < d + n) buffer->Resize(static_cast<int32_t>(d + n));
        if (buffer->size < d + n || buffer->data == nullptr) return -1;
        destWraps = false;
    } else {
        if (buffer->size < 1 || buffer->data == nullptr) return -1;
        if (destWraps) {
            d %= buffer->size;
            // Wrapping stays on only when the range crosses the end: d 8 and n 2 in 10 bytes take
            // the single memmove and return 10.
            destWraps = d + n > buffer->size;
        } else {
            if (d >= buffer->size) return -1;
            n = std::min<int64_t>(n, buffer->size - d);
        }
    }
    uint8_t* data = buffer->data;
    const int32_t size = buffer->size;
    if (!destWraps && !sourceWraps) {
        // memmove, because CopyTo passes the buffer's own storage as the source when a buffer that
        // does not grow is copied onto itself.
        if (n > 0) std::memmove(data + d, source + s, static_cast<size_t>(n));
        RaiseUsedSize(buffer, d + n);
        return static_cast<int32_t>(d + n);
    }
    // With 10 bytes, d 8 and n 5 from an unwrapped source, pieces of 2 and 3 are written, the used
    // size rises to 10 and the result is 3.
    d = CopyRegionPieces(data, size, d, destWraps, source, sourceLength, s, sourceWraps, n,
                         [&](int64_t end) { RaiseUsedSize(buffer, end); });
    return static_cast<int32_t>(d);
}

void CopyBufferUsedRange(const IBuffer& buffer, int32_t offset, int32_t count, int32_t* start, int32_t* length)
{
    const int32_t used = buffer.data != nullptr ? std::clamp(buffer.usedSize, 0, buffer.size) : 0;
    *start = 0;
    *length = 0;
    if (used == 0) return;
    *start = std::min(std::max(offset, 0), used - 1);
    // With 10 used bytes, offset 4 and count -1 begin as 10 and are cut to 6; offset 12 and count
    // 5 give start 9 and length 1.
    int64_t n = count < 0 ? used : count;
    if (*start + n > used) n = used - *start;
    *length = static_cast<int32_t>(n);
}

bool IBuffer::Save(const char* fileName, int32_t offset, int32_t count)
{
    if (fileName == nullptr) return false;
    int32_t start = 0;
    int32_t n = 0;
    CopyBufferUsedRange(*this, offset, count, &start, &n);
    static const uint8_t kNothing = 0;
    return File_SaveToSaveArea(fileName, n > 0 ? data + start : &kNothing, static_cast<size_t>(n));
}

int32_t IBuffer::Load(const char* fileName, int32_t sourceOffset, int32_t count, int32_t destOffset)
{
    if (fileName == nullptr) return 0;
    if (std::strncmp(fileName, "http://", 7) == 0 || std::strncmp(fileName, "https://", 8) == 0) return 0;
    size_t length = 0;
    char* bytes = nullptr;
    if (File_ExistsInSaveArea(fileName))
        bytes = File_LoadFromSaveArea(fileName, &length);
    else if (File_ExistsInBundle(fileName))
        bytes = File_LoadFromBundle(fileName, &length);
    if (bytes == nullptr) return 0;
    // A file beyond the largest buffer is read but copies nothing.
    if (length > 0 && length <= static_cast<size_t>(kMaxBufferSize)) {
        const int32_t n = static_cast<int32_t>(length);
        const int32_t s = std::min(std::max(sourceOffset, 0), n - 1);
        const int32_t c = count < 0 ? n : std::min(count, n - s);
        CopyMemoryIntoBuffer(this, reinterpret_cast<const uint8_t*>(bytes), n, s, c, destOffset, kind == BUFFER_GROW,
                             kind == BUFFER_WRAP, false);
    }
    MemoryManager::Free(bytes);
    // 1 means the file was read, even if it was empty; 0 is for one refused, not found or not
    // loaded.
    return 1;
}

void IBuffer::CopyTo(int32_t sourceOffset, int32_t count, IBuffer* dest, int32_t destOffset)
{
    if (dest == nullptr || data == nullptr || size < 1) return;
    const bool grow = dest->kind == BUFFER_GROW;
    if (dest == this && grow) {
        // Growing moves the storage the bytes come from.
        std::vector<uint8_t> copy(data, data + size);
        CopyMemoryIntoBuffer(dest, copy.data(), size, sourceOffset, count, destOffset, true, false, false);
        return;
    }
    // The whole size is the source, not the used part, and each side wraps by its own kind.
    CopyMemoryIntoBuffer(dest, data, size, sourceOffset, count, destOffset, grow, dest->kind == BUFFER_WRAP,
                         kind == BUFFER_WRAP);
}

void IBuffer::Fill(int32_t offset, int32_t count, int32_t type, RValue* value, int32_t elementLimit, bool zeroPadding)
{
    if (size <= 0 || data == nullptr || type < BUFFER_U8 || type > BUFFER_TEXT || value == nullptr) return;
    std::vector<uint8_t> element = FillElement(type, value);
    // The limit only shorten here: a 12-byte text with limit 8 repeats its first 8 bytes, while a
    // shorter one is padded in the loop below.
    if (elementLimit > 0 && static_cast<int32_t>(element.size()) > elementLimit) element.resize(elementLimit);
    const int64_t elementLength = static_cast<int64_t>(element.size());
    if (elementLength == 0) return;  // nothing to repeat
    int64_t n = count < 0 ? size : count;
    int64_t p = offset;
    if (kind == BUFFER_WRAP) {
        p = WrapBulkIndex(p, size);
    } else {
        if (p < 0 || p >= size) return;
        n = std::min<int64_t>(n, size - p);
    }
    // Writes len bytes (the element, or zeros) at p, wrapping round a wrap
    // buffer; a non-wrapping range never reaches the end (n was cut).
    auto put = [&](const uint8_t* bytes, int64_t len) {
        int64_t done = 0;
        while (done < len) {
            const int64_t piece = std::min<int64_t>(len - done, size - p);
            if (bytes != nullptr)
                std::memcpy(data + p, bytes + done, static_cast<size_t>(piece));
            else if (zeroPadding)
                std::memset(data + p, 0, static_cast<size_t>(piece));
            // Skipped padding leaves the old bytes in place and does not raise the used size,
            // though p still moves past it.
            if (bytes != nullptr || zeroPadding) RaiseUsedSize(this, p + piece);
            done += piece;
            p += piece;
            if (p == size) p = 0;
        }
    };
    // Two ways to space elements: with a limit, each starts at a multiple of it counted from the
    // fill's start; without one, at a multiple of alignment counted from the buffer's byte 0.
    const int64_t grid = elementLimit > 0 ? elementLimit : alignment;
    int64_t covered = 0;
    // Limit 8, an element of 5 bytes and n 20 go 5 bytes, 3 pad, 5 bytes, 3 pad, then 4 pad, as a
    // third element does not fit.
    while (covered < n) {
        int64_t pad;
        if (elementLimit > 0)
            pad = covered == 0 ? 0 : (grid - (covered % grid)) % grid;
        else
            pad = (grid - (p % grid)) % grid;
        pad = std::min(pad, n - covered);
        put(nullptr, pad);
        covered += pad;
        if (covered >= n) break;
        if (elementLength > n - covered) {
            // Too short for another element: the fill ends here.
            put(nullptr, n - covered);
            break;
        }
        put(element.data(), elementLength);
        covered += elementLength;
    }
}

void IBuffer::Base64Encode(RValue* out, int32_t offset, int32_t count)
{
    if (out == nullptr) return;
    int32_t start = 0;
    int32_t n = 0;
    CopyBufferUsedRange(*this, offset, count, &start, &n);
    // Four characters for every three bytes begun, plus 4 spare: 10 bytes give 20. For 0 bytes the
    // spare ones leave room for the terminator.
    std::vector<char> text(static_cast<size_t>(4 * ((static_cast<int64_t>(n) + 2) / 3) + 4));
    Base64_Encode(n > 0 ? data + start : nullptr, n, text.data());
    CreateStringValue(out, text.data());
}

int32_t IBuffer::Base64Decode(const char* text, int32_t destOffset, int32_t count)
{
    if (text == nullptr) return 0;
    const int32_t length = Base64_DecodedLength(text);
    if (length <= 0) return 0;
    std::vector<uint8_t> block(static_cast<size_t>(length));
    Base64_Decode(text, length, block.data(), false);
    CopyMemoryIntoBuffer(this, block.data(), length, 0, count, destOffset, kind == BUFFER_GROW, kind == BUFFER_WRAP,
                         false);
    return 1;
}

void IBuffer::MD5(RValue* out, int32_t offset, int32_t count)
{
    if (out == nullptr) return;
    Md5Context ctx;
    Md5_Init(&ctx);
    if (!WalkDigestRange(*this, offset, count, [&](const uint8_t* p, size_t n) { Md5_Update(&ctx, p, n); })) return;
    Md5_Final(&ctx);
    // 32 digits and a terminator. Each snprintf ends with a zero that the next one overwrites, and
    // %02x keeps leading zeros.
    char hex[33];
    for (int i = 0; i < 16; ++i) std::snprintf(hex + 2 * i, 3, "%02x", ctx.digest[i]);
    CreateStringValue(out, hex);
}

void IBuffer::SHA1(RValue* out, int32_t offset, int32_t count)
{
    if (out == nullptr) return;
    Sha1Context ctx;
    Sha1_Reset(&ctx);
    if (!WalkDigestRange(*this, offset, count, [&](const uint8_t* p, size_t n) { Sha1_Input(&ctx, p, n); })) return;
    if (!Sha1_Result(&ctx)) return;
    char hex[41];
    for (int i = 0; i < 5; ++i) std::snprintf(hex + 8 * i, 9, "%08x", ctx.hash[i]);
    CreateStringValue(out, hex);
}

void IBuffer::CRC32(RValue* out, int32_t offset, int32_t count)
{
    if (out == nullptr) return;
    uint32_t reg = 0xFFFFFFFFu;
    if (!WalkDigestRange(*this, offset, count, [&](const uint8_t* p, size_t n) { reg = Crc32Continue(reg, p, n); }))
        return;
    // The register goes out as the walk leaves it, with no final inversion in this method. A
    // double holds every 32-bit value exactly.
    StdSetReal(out, static_cast<double>(reg));
}

// The block comes from malloc, so the caller releases it with std::free; null with length 0 stands
// for an empty range or a failure. Decompress keeps the same rule.
uint8_t* IBuffer::Compress(int32_t offset, int32_t count, int32_t* outLength)
{
    if (outLength) *outLength = 0;
    int32_t start = 0;
    int32_t n = 0;
    CopyBufferUsedRange(*this, offset, count, &start, &n);
    if (n <= 0) return nullptr;
    // The documented room, or zlib's own bound where that is larger (tiny inputs).
    const int64_t room = std::max<int64_t>(n / 100 + static_cast<int64_t>(n) + 12, compressBound(static_cast<uLong>(n)));
    // For 1000 bytes the first formula gives 10 + 1000 + 12 = 1022. A length past INT32_MAX could
    // not be reported through outLength.
    if (room > INT32_MAX) return nullptr;
    uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(room)));
    if (block == nullptr) return nullptr;
    uLongf written = static_cast<uLongf>(room);
    if (compress2(block, &written, data + start, static_cast<uLong>(n), Z_DEFAULT_COMPRESSION) != Z_OK) {
        std::free(block);
        return nullptr;
    }
    if (outLength) *outLength = static_cast<int32_t>(written);
    return block;
}

uint8_t* IBuffer::Decompress(int32_t* outLength)
{
    if (outLength) *outLength = 0;
    const int32_t used = std::clamp(usedSize, 0, size);
    if (data == nullptr || used <= 0) return nullptr;
    z_stream stream{};
    stream.next_in = data;
    stream.avail_in = static_cast<uInt>(used);
    int result = inflateInit(&stream);
    if (result != Z_OK) {
        DebugConsole->Output("inflateInit failed with error:%d\n", result);
        return nullptr;
    }
    // Both the first size of the block and the amount it grows by: 100 used bytes give 8192, 5000
    // give 10000.
    const int64_t step = std::max<int64_t>(8192, 2 * static_cast<int64_t>(used));
    int64_t capacity = std::min<int64_t>(step, INT32_MAX);
    uint8_t* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(capacity)));
    int64_t total = 0;
    const char* failure = nullptr;
    while (block != nullptr) {
        // Set anew each turn, since realloc may have moved the block.
        stream.next_out = block + total;
        stream.avail_out = static_cast<uInt>(capacity - total);
        result = inflate(&stream, Z_NO_FLUSH);
        total = capacity - stream.avail_out;
        if (result == Z_STREAM_END) break;
        // A stream cut short ends here: once the input is used up, the next inflate makes no
        // progress and returns Z_BUF_ERROR instead of Z_OK.
        if (result != Z_OK) {
            failure = stream.msg != nullptr ? stream.msg : "";
            break;
        }
        if (stream.avail_out == 0) {
            // Output past the largest buffer fails like a broken stream.
            if (capacity + step > INT32_MAX) {
                result = Z_BUF_ERROR;
                failure = "output too large";
                break;
            }
            // Kept apart from block: when realloc fails the old block is still owned and is freed
            // after the loop.
            uint8_t* grown = static_cast<uint8_t*>(std::realloc(block, static_cast<size_t>(capacity + step)));
            if (grown == nullptr) {
                result = Z_MEM_ERROR;
                failure = "";
                break;
            }
            block = grown;
            capacity += step;
        }
    }
    // Every way out of the loop passes here, also a failed first malloc, so zlib's state is
    // released.
    inflateEnd(&stream);
    if (block == nullptr) return nullptr;
    if (failure != nullptr) {
        DebugConsole->Output("inflate failed with error:%d %s\n", result, failure);
        std::free(block);
        return nullptr;
    }
    if (outLength) *outLength = static_cast<int32_t>(total);
    return block;
}
