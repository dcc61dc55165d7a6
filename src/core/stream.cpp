/*
 * Implements a growable byte stream with one position shared by reads and writes, plus zlib
 * packing between streams. Writes pass through Reserve, which enlarges the buffer and sets size_
 * to the enlarged length, so the size can exceed the bytes written. Reads stop at the end of the
 * data and never fail loudly. A stream either owns its block or, with notOwned_ set, borrows
 * another's memory and can neither free nor grow it. WriteStream and ReadCompressedStream are the
 * two ends of the packed format: a 32-bit length, then zlib data.
 */
#include "core/stream.h"

#include <algorithm>
#include <cstring>
#include <zlib.h>

#include "core/console.h"
#include "core/file_system.h"
#include "core/memory_manager.h"

namespace {

// Limits each input slice and is the size of the output array on the stack.
constexpr size_t kZChunk = 16384;

void* ZStream_Alloc(void*, uInt items, uInt size)
{
    // Multiplied in 64 bits, because 65536 * 65536 would wrap to 0 in 32. A null result makes zlib
    // report a memory error.
    uint64_t bytes = static_cast<uint64_t>(items) * size;
    if (bytes == 0 || bytes > CStream::kMaxSize) return nullptr;
    return MemoryManager::Alloc(static_cast<size_t>(bytes), __FILE__, __LINE__, true);
}

void ZStream_Free(void*, void* block)
{
    MemoryManager::Free(block);
}

void PrepareZStream(z_stream& z)
{
    // The init calls read the allocator fields, and inflateInit also next_in and avail_in, so they
    // must be set beforehand.
    std::memset(&z, 0, sizeof z);
    z.zalloc = ZStream_Alloc;
    z.zfree = ZStream_Free;
}

inline int StreamHexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    // Also the answer for the terminating zero, which is what ends the scan in FromHexString.
    return -1;
}

}  // namespace

CStream::CStream(int64_t initialSize)
{
    // A size out of range or a failed allocation leaves an empty stream, which can still grow on
    // the first write.
    if (initialSize > 0 && static_cast<uint64_t>(initialSize) <= kMaxSize) {
        buffer_ = static_cast<uint8_t*>(
            MemoryManager::Alloc(static_cast<size_t>(initialSize), __FILE__, __LINE__, true));
        if (buffer_) size_ = static_cast<uint64_t>(initialSize);
    }
}

CStream::~CStream()
{
    FreeBuffer();
}

void CStream::Attach(void* buffer, uint64_t size)
{
    // notOwned_ is left as it is: an owning stream takes the block over and later hands it to
    // MemoryManager::Free, while a borrowing one only points at it.
    FreeBuffer();
    buffer_ = static_cast<uint8_t*>(buffer);
    size_ = buffer ? size : 0;
    position_ = 0;
}

void CStream::FreeBuffer()
{
    // Borrowed memory is left alone and the fields keep their values, so callers that change
    // buffers reset them themselves.
    if (notOwned_) return;
    MemoryManager::Free(buffer_);
    buffer_ = nullptr;
    size_ = 0;
}

uint64_t CStream::Seek(int32_t offset, int16_t origin)
{
    int64_t base;
    switch (origin) {
    case 0: base = 0; break;
    case 1: base = static_cast<int64_t>(position_); break;
    case 2: base = static_cast<int64_t>(size_); break;
    default: return position_;
    }
    // Seeking before the start stops at the start instead of wrapping.
    int64_t target = base + offset;
    // Positions past the end are allowed. With size 10, Seek(5, 2) gives 15, and a write there
    // grows the buffer with zeros in the gap.
    position_ = target < 0 ? 0 : static_cast<uint64_t>(target);
    return position_;
}

void CStream::LoadFromFile(const char* utf8Name, int64_t bytesToSkip)
{
    FreeBuffer();
    // Cleared only after FreeBuffer has seen it, since the loaded block will be owned.
    notOwned_ = false;
    buffer_ = nullptr;
    size_ = 0;
    position_ = 0;

    size_t length = 0;
    char* data = File_LoadSaveAreaThenBundle(utf8Name, &length);
    if (!data) return;
    uint64_t skip = bytesToSkip > 0 ? static_cast<uint64_t>(bytesToSkip) : 0;
    if (skip >= length) {
        MemoryManager::Free(data);
        return;
    }
    // The data moves down rather than the pointer up, because the block must be freed by its
    // starting address. A 10-byte file with 4 skipped leaves size 6.
    if (skip) std::memmove(data, data + skip, length - skip);
    buffer_ = reinterpret_cast<uint8_t*>(data);
    size_ = length - skip;
}

bool CStream::Reserve(uint64_t n)
{
    // Makes room for n bytes at the position. It changes nothing on failure, so a caller that
    // checks first never writes half an item.
    uint64_t need = position_ + n;
    if (need <= size_) return true;
    // The last test catches a 64-bit wrap of the sum.
    if (notOwned_ || need > kMaxSize || need < position_) {
        DebugConsole->Output("CStream: cannot grow the buffer to %llu bytes\n",
                             static_cast<unsigned long long>(need));
        return false;
    }
    // Doubling keeps many small writes from reallocating each time. With size 100 and position 90,
    // 20 more bytes need 110 and the buffer grows to 200.
    uint64_t grown = std::min(std::max(2 * size_, need), kMaxSize);
    uint8_t* block = buffer_
        ? static_cast<uint8_t*>(MemoryManager::ReAlloc(buffer_, static_cast<size_t>(grown), __FILE__, __LINE__))
        : static_cast<uint8_t*>(MemoryManager::Alloc(static_cast<size_t>(grown), __FILE__, __LINE__, true));
    if (!block) return false;
    // Only the new tail is cleared, so bytes beyond what was written read as zero.
    std::memset(block + size_, 0, static_cast<size_t>(grown - size_));
    buffer_ = block;
    size_ = grown;
    return true;
}

void CStream::WriteField(const void* source, size_t width)
{
    // All or nothing: when there is no room, neither the bytes nor the position change.
    if (!Reserve(width)) return;
    std::memcpy(buffer_ + position_, source, width);
    position_ += width;
}

void CStream::ReadField(void* destination, size_t width)
{
    size_t available = static_cast<size_t>(std::min<uint64_t>(width, Remaining()));
    // Cleared first so that a short read gives zeros for the missing bytes. With 3 bytes left, a
    // 4-byte field gets those 3 and one zero, and the position stops at the end.
    std::memset(destination, 0, width);
    if (available) std::memcpy(destination, buffer_ + position_, available);
    position_ += available;
}

void CStream::WriteInteger(int64_t value)
{
    // Only the low 32 bits are stored, in host byte order: 2^32 + 5 is written as 5.
    uint32_t low = static_cast<uint32_t>(value);
    WriteField(&low, 4);
}

void CStream::WriteInt64(int64_t value)
{
    WriteField(&value, 8);
}

void CStream::WriteReal(double value)
{
    WriteField(&value, 8);
}

void CStream::WriteBoolean(bool value)
{
    // Takes four bytes in the stream, matching ReadBoolean, which reads a whole integer.
    WriteInteger(value ? 1 : 0);
}

void CStream::WriteString(const char* text)
{
    size_t length = text ? std::strlen(text) : 0;
    if (length >= kMaxSize) length = 0;
    // Room for prefix and text is reserved together, so a length is never written without its
    // text. "ab" takes 6 bytes, with no terminator.
    if (!Reserve(4 + length)) return;
    WriteInteger(static_cast<int64_t>(length));
    if (length) WriteField(text, length);
}

int64_t CStream::WriteBytes(const void* source, int64_t count)
{
    // The result is the full count or 0, never a partial write.
    if (!source || count <= 0 || count >= (int64_t{1} << 31)) return 0;
    if (!Reserve(static_cast<uint64_t>(count))) return 0;
    std::memcpy(buffer_ + position_, source, static_cast<size_t>(count));
    position_ += static_cast<uint64_t>(count);
    return count;
}

void CStream::WriteStream(CStream* other)
{
    if (!other) return;
    // The whole of the other stream is packed, wherever its position stands, and that position is
    // put back afterwards.
    uint64_t saved = other->position_;
    other->position_ = 0;
    CStream packed;
    ZCompressStream(other, &packed, -1);
    other->position_ = saved;
    // The whole packed buffer, growth padding included: inflation stops at
    // the end of the zlib data.
    WriteInteger(static_cast<int64_t>(packed.size_));
    if (packed.size_) WriteBytes(packed.buffer_, static_cast<int64_t>(packed.size_));
}

int32_t CStream::ReadInteger()
{
    int32_t value;
    ReadField(&value, 4);
    return value;
}

int64_t CStream::ReadInt64()
{
    int64_t value;
    ReadField(&value, 8);
    return value;
}

double CStream::ReadReal()
{
    double value;
    ReadField(&value, 8);
    return value;
}

bool CStream::ReadBoolean()
{
    return ReadInteger() != 0;
}

void CStream::ReadString(char** text)
{
    // With a null text nothing is read and the position stays where it was.
    if (text) *text = ReadStringCopy();
}

char* CStream::ReadStringCopy()
{
    uint32_t length = static_cast<uint32_t>(ReadInteger());
    // An empty string comes back as null, not as "". Otherwise the caller owns the block.
    if (length == 0) return nullptr;
    // Sized by what remains, not by the stored length, which may be corrupt.
    size_t take = static_cast<size_t>(std::min<uint64_t>(length, Remaining()));
    // The extra byte is the terminator, already zero from the cleared allocation.
    char* text = static_cast<char*>(MemoryManager::Alloc(take + 1, __FILE__, __LINE__, true));
    if (!text) return nullptr;
    if (take) std::memcpy(text, buffer_ + position_, take);
    position_ += take;
    return text;
}

int64_t CStream::ReadBytes(void* destination, int64_t count)
{
    if (!destination || count <= 0) return 0;
    size_t take = static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(count), Remaining()));
    // Unlike ReadField, a short read leaves the rest of the destination untouched, so callers must
    // use the returned count.
    if (take) std::memcpy(destination, buffer_ + position_, take);
    position_ += take;
    return static_cast<int64_t>(take);
}

int64_t CStream::ReadFromStream(CStream* source, int64_t count, bool share)
{
    // A stream cannot be its own source: sharing would free the very bytes it wants, and growth
    // during a copy could move them.
    if (!source || source == this || count < 0) return 0;
    // Count 0 means the entire source from its first byte, regardless of its position, which ends
    // up at the end.
    if (count == 0) {
        uint64_t whole = source->size_;
        if (whole && WriteBytes(source->buffer_, static_cast<int64_t>(whole)) == 0) return 0;
        source->position_ = source->size_;
        return static_cast<int64_t>(whole);
    }
    // Never more than the source holds after its position.
    uint64_t take = std::min(static_cast<uint64_t>(count), source->Remaining());
    if (share) {
        // The own block must go before notOwned_ is set, or FreeBuffer would skip it. From then on
        // the source has to keep its buffer alive and in place.
        FreeBuffer();
        notOwned_ = true;
        buffer_ = take ? source->buffer_ + source->position_ : nullptr;
        size_ = take;
        // Left at the end, as after a copy, so a reader has to seek back first.
        position_ = take;
    } else if (take && WriteBytes(source->buffer_ + source->position_, static_cast<int64_t>(take)) == 0) {
        return 0;
    }
    source->position_ += take;
    return static_cast<int64_t>(take);
}

std::unique_ptr<CStream> CStream::ReadStream()
{
    uint32_t length = static_cast<uint32_t>(ReadInteger());
    auto result = std::make_unique<CStream>();
    // A stored length of 0 selects this stream's whole buffer, not an empty result.
    if (length == 0) {
        result->ReadFromStream(this, 0, false);
    } else {
        uint64_t take = std::min<uint64_t>(length, Remaining());
        if (take) result->WriteBytes(buffer_ + position_, static_cast<int64_t>(take));
        position_ += take;
    }
    result->position_ = 0;
    return result;
}

std::unique_ptr<CStream> CStream::ReadCompressedStream()
{
    uint32_t length = static_cast<uint32_t>(ReadInteger());
    DebugConsole->Output("ZDecompressStream %d\n", static_cast<int>(length));

    CStream packed;
    // Set before Attach so that the destructor of packed does not free this stream's buffer.
    packed.notOwned_ = true;
    if (length == 0) {
        packed.Attach(buffer_, size_);
        position_ = size_;
    } else {
        uint64_t take = std::min<uint64_t>(length, Remaining());
        packed.Attach(take ? buffer_ + position_ : nullptr, take);
        // Skips the full stored length, so padding after the zlib data is passed over too.
        position_ += take;
    }
    auto result = std::make_unique<CStream>();
    if (ZDecompressStream(&packed, result.get()) != 0) return nullptr;
    DebugConsole->Output("Done ZDecompressStream\n");
    // The size is the inflated length, not the grown buffer's.
    result->size_ = result->position_;
    result->position_ = 0;
    return result;
}

char* CStream::ToHexString() const
{
    static const char kDigits[] = "0123456789ABCDEF";
    // Covers the bytes before the position, not the whole buffer. Byte 0xA7 becomes "A7", and the
    // caller owns the text.
    uint64_t count = std::min(position_, size_);
    if (count == 0) return nullptr;
    char* text = static_cast<char*>(
        MemoryManager::Alloc(static_cast<size_t>(2 * count + 1), __FILE__, __LINE__, false));
    if (!text) return nullptr;
    for (uint64_t i = 0; i < count; ++i) {
        text[2 * i] = kDigits[buffer_[i] >> 4];
        text[2 * i + 1] = kDigits[buffer_[i] & 15];
    }
    text[2 * count] = 0;
    return text;
}

void CStream::FromHexString(const char* text)
{
    if (!text || !*text) return;
    size_t pairs = 0;
    // Stops at the first incomplete or invalid pair: "A7F" yields one byte. The second digit is
    // examined only if the first is valid, so the scan never passes the terminator.
    while (StreamHexDigit(text[2 * pairs]) >= 0 && StreamHexDigit(text[2 * pairs + 1]) >= 0 && pairs < kMaxSize)
        ++pairs;

    uint8_t* block = nullptr;
    if (pairs) {
        block = static_cast<uint8_t*>(MemoryManager::Alloc(pairs, __FILE__, __LINE__, false));
        // Allocating before the old buffer is released means a failure here leaves the stream as
        // it was. Text without a valid pair, by contrast, empties it.
        if (!block) return;
        for (size_t i = 0; i < pairs; ++i) {
            block[i] = static_cast<uint8_t>(StreamHexDigit(text[2 * i]) << 4 | StreamHexDigit(text[2 * i + 1]));
        }
    }
    FreeBuffer();
    notOwned_ = false;
    buffer_ = block;
    size_ = pairs;
    position_ = 0;
}

bool CStream::DecodeBytes(int32_t seed, int64_t start, int64_t count)
{
    DebugConsole->Output("CStream::DecodeBytes: scrambled legacy data is not supported "
                         "(seed %d, start %lld, count %lld)\n",
                         seed, static_cast<long long>(start), static_cast<long long>(count));
    // Only logs the request; the stream is not touched.
    return false;
}

// Packs from the source's position to its end and appends at the destination's position. A source
// with 40000 bytes left is fed as 16384, 16384 and 7232, the last with Z_FINISH.
int ZCompressStream(CStream* source, CStream* destination, int level)
{
    if (!source || !destination) return Z_STREAM_ERROR;
    z_stream z;
    PrepareZStream(z);
    int rc = deflateInit(&z, level);
    if (rc != Z_OK) return rc;

    unsigned char out[kZChunk];
    int flush;
    // Runs at least once, so an empty source still gets a finished stream.
    do {
        uint64_t position = source->GetPosition();
        uint64_t size = source->GetSize();
        uint64_t take = position < size ? std::min<uint64_t>(kZChunk, size - position) : 0;
        z.next_in = take ? source->GetBuffer() + position : nullptr;
        z.avail_in = static_cast<uInt>(take);
        source->SetPosition(position + take);
        flush = position + take >= size ? Z_FINISH : Z_NO_FLUSH;
        // A completely filled output array means deflate may hold more, so it is called again
        // before new input is supplied.
        do {
            z.next_out = out;
            z.avail_out = kZChunk;
            rc = deflate(&z, flush);
            if (rc == Z_STREAM_ERROR) {
                deflateEnd(&z);
                return rc;
            }
            int64_t have = static_cast<int64_t>(kZChunk - z.avail_out);
            if (have && destination->WriteBytes(out, have) != have) {
                deflateEnd(&z);
                // Reports that the destination refused the bytes; what was written earlier stays
                // there.
                return -1;
            }
        } while (z.avail_out == 0);
    } while (flush != Z_FINISH);
    deflateEnd(&z);
    return Z_OK;
}

// Inflates one zlib stream from the source's position, appending to the destination, and leaves
// the source just behind the compressed data.
int ZDecompressStream(CStream* source, CStream* destination)
{
    if (!source || !destination) return Z_STREAM_ERROR;
    z_stream z;
    PrepareZStream(z);
    int rc = inflateInit(&z);
    if (rc != Z_OK) return rc;

    unsigned char out[kZChunk];
    do {
        uint64_t position = source->GetPosition();
        uint64_t size = source->GetSize();
        uint64_t take = position < size ? std::min<uint64_t>(kZChunk, size - position) : 0;
        // Input ran out before the end marker, so truncated or empty data is an error.
        if (take == 0) {
            inflateEnd(&z);
            return Z_DATA_ERROR;
        }
        source->SetPosition(position + take);
        z.next_in = source->GetBuffer() + position;
        z.avail_in = static_cast<uInt>(take);
        do {
            z.next_out = out;
            z.avail_out = kZChunk;
            rc = inflate(&z, Z_NO_FLUSH);
            // No preset dictionary is supplied, so data asking for one counts as corrupt.
            if (rc == Z_NEED_DICT) rc = Z_DATA_ERROR;
            if (rc == Z_DATA_ERROR || rc == Z_MEM_ERROR || rc == Z_STREAM_ERROR) {
                inflateEnd(&z);
                return rc;
            }
            int64_t have = static_cast<int64_t>(kZChunk - z.avail_out);
            if (have && destination->WriteBytes(out, have) != have) {
                inflateEnd(&z);
                return -1;
            }
        } while (z.avail_out == 0 && rc != Z_STREAM_END);
    } while (rc != Z_STREAM_END);
    // Give back what followed the compressed data in the last chunk.
    source->SetPosition(source->GetPosition() - z.avail_in);
    inflateEnd(&z);
    return Z_OK;
}
