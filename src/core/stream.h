// CStream: the growable little-endian memory stream through which saved and
// loaded structures pass.
//
// Fields are packed without gaps: integers as 4 bytes, 64-bit integers and
// reals as 8, booleans as a 4-byte 1 or 0, strings and nested blocks as a u32
// length followed by the bytes. A written stream grows its buffer ahead of
// need (doubling), so its meaningful length is the position; the size is the
// buffer's length and bounds every read. Reads past the end never fail: they
// give 0, false, null or a short count, and every length read from the data
// is checked against what remains before anything is allocated or copied.
//
// Buffers are tracked blocks. A stream whose not-owned flag is set (after the
// caller attached a buffer it keeps) never frees or resizes that buffer.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

class CStream {
public:
    // An owned, zero-filled buffer of that many bytes (none for 0).
    explicit CStream(int64_t initialSize = 0);
    ~CStream();
    CStream(const CStream&) = delete;
    CStream& operator=(const CStream&) = delete;

    // Reads the caller's buffer from position 0; frees an owned buffer first.
    // Set the not-owned flag when the caller keeps the buffer.
    void Attach(void* buffer, uint64_t size);
    void SetNotOwned(bool notOwned) { notOwned_ = notOwned; }
    bool IsNotOwned() const { return notOwned_; }
    // Frees an owned buffer (size 0); the position stays.
    void FreeBuffer();

    uint8_t* GetBuffer() const { return buffer_; }
    uint64_t GetSize() const { return size_; }
    uint64_t GetPosition() const { return position_; }
    void SetPosition(uint64_t position) { position_ = position; }
    // Origin 0 from the start, 1 from the position, 2 from the size; any
    // other origin leaves the position. Gives the new position.
    uint64_t Seek(int32_t offset, int16_t origin);

    // Replaces the contents with the file's bytes after the first
    // bytesToSkip; a file found nowhere leaves the stream empty.
    void LoadFromFile(const char* utf8Name, int64_t bytesToSkip);

    // ---- writing: grow when needed, store at the position, advance --------
    void WriteInteger(int64_t value);  // the low 32 bits
    void WriteInt64(int64_t value);
    void WriteReal(double value);
    void WriteBoolean(bool value);
    void WriteString(const char* text);  // null writes length 0
    // Gives count, or 0 for a null source, a count of 0 or one of 2^31 or more.
    int64_t WriteBytes(const void* source, int64_t count);
    int64_t Write(const void* source, int64_t count) { return WriteBytes(source, count); }
    // Writes the other stream's whole buffer as a compressed nested stream;
    // the other stream's position is restored.
    void WriteStream(CStream* other);

    // ---- reading ------------------------------------------------------------
    // At or past the end: 0 (false) and the position stays. A field cut short
    // by the end is read as the bytes that remain, zero-padded.
    int32_t ReadInteger();
    int64_t ReadInt64();
    double ReadReal();
    bool ReadBoolean();
    // A new zero-terminated tracked text; null for length 0. A length larger
    // than what remains reads what remains.
    void ReadString(char** text);
    char* ReadStringCopy();
    // Copies min(count, remaining) bytes; gives the count copied.
    int64_t ReadBytes(void* destination, int64_t count);
    int64_t ReadBlock(void* destination, int64_t count) { return ReadBytes(destination, count); }
    // count 0: appends the source's whole buffer and moves the source to its
    // end. Otherwise takes min(count, source remaining) bytes at the source's
    // position: shared, this stream becomes a not-owned view of them; else
    // they are appended here. The source advances by what was taken, which
    // is given back.
    int64_t ReadFromStream(CStream* source, int64_t count, bool share);
    // A u32 length and a copy of that many bytes (fewer at the end) as a new
    // stream at position 0; length 0 copies the whole source.
    std::unique_ptr<CStream> ReadStream();
    // A u32 length and that many bytes inflated into a new stream at position
    // 0 whose size is the inflated length; length 0 means the whole stream is one compressed block. Null when
    // inflation fails.
    std::unique_ptr<CStream> ReadCompressedStream();

    // ---- text form ----------------------------------------------------------
    // The first `position` bytes as upper-case hex pairs in a new tracked
    // text; null when the position is 0.
    char* ToHexString() const;
    // Replaces the contents with the bytes of the leading hex pairs (stops at
    // the first pair that is not two digits); size = pair count, position 0.
    // An empty text changes nothing.
    void FromHexString(const char* text);

    // Legacy scrambled records: the substitution they use is unknown here, so
    // this refuses (reports on DebugConsole, changes nothing, gives false).
    bool DecodeBytes(int32_t seed, int64_t start, int64_t count);

    // Largest buffer a stream holds: lengths are 32-bit and reads compare
    // positions as signed 32-bit values.
    static constexpr uint64_t kMaxSize = 0x7FFFFFFFu;

private:
    // Makes room for n more bytes at the position (doubling rule); false when
    // the buffer cannot grow (not owned, too large, or out of memory).
    bool Reserve(uint64_t n);
    uint64_t Remaining() const { return position_ < size_ ? size_ - position_ : 0; }
    void ReadField(void* destination, size_t width);
    void WriteField(const void* source, size_t width);

    bool notOwned_ = false;
    uint64_t size_ = 0;
    uint64_t position_ = 0;
    uint8_t* buffer_ = nullptr;
};

// Deflates `source` from its position to its size into `destination` at its
// position, in 16,384-byte chunks; level -1 is zlib's default. Gives 0, the
// zlib error, or -1 when the destination cannot grow. An empty source gives a
// complete empty zlib stream.
int ZCompressStream(CStream* source, CStream* destination, int level);
// Inflates `source` from its position, appending to `destination`; the
// source is left just after the compressed data. Gives 0 at the end of the
// compressed data, -3 when the source ends first or a dictionary is asked for,
// zlib's data or memory error, or -1 when the destination cannot grow.
int ZDecompressStream(CStream* source, CStream* destination);
