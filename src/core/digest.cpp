/*
 * Computes MD5 and SHA-1 digests incrementally and CRC-32 registers through a lookup table. Both
 * digests gather input in a 64-byte block held in the caller's context, mix each full block into
 * the state, and finish by padding with the message's bit length; a context must be initialised
 * first and finished last. The CRC functions share one process-wide table, which is built on first
 * use and only read afterwards.
 */
#include "core/digest.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace {

// r must lie in 1..31: with 0 the right shift would be by 32, which is undefined for a 32-bit
// value.
constexpr uint32_t Rotl(uint32_t x, int r) { return (x << r) | (x >> (32 - r)); }

// ---- MD5 ------------------------------------------------------------------

// floor(|sin(i + 1)| * 2^32)
constexpr uint32_t kMd5Sine[64] = {
    0xD76AA478u, 0xE8C7B756u, 0x242070DBu, 0xC1BDCEEEu,
    0xF57C0FAFu, 0x4787C62Au, 0xA8304613u, 0xFD469501u,
    0x698098D8u, 0x8B44F7AFu, 0xFFFF5BB1u, 0x895CD7BEu,
    0x6B901122u, 0xFD987193u, 0xA679438Eu, 0x49B40821u,
    0xF61E2562u, 0xC040B340u, 0x265E5A51u, 0xE9B6C7AAu,
    0xD62F105Du, 0x02441453u, 0xD8A1E681u, 0xE7D3FBC8u,
    0x21E1CDE6u, 0xC33707D6u, 0xF4D50D87u, 0x455A14EDu,
    0xA9E3E905u, 0xFCEFA3F8u, 0x676F02D9u, 0x8D2A4C8Au,
    0xFFFA3942u, 0x8771F681u, 0x6D9D6122u, 0xFDE5380Cu,
    0xA4BEEA44u, 0x4BDECFA9u, 0xF6BB4B60u, 0xBEBFBC70u,
    0x289B7EC6u, 0xEAA127FAu, 0xD4EF3085u, 0x04881D05u,
    0xD9D4D039u, 0xE6DB99E5u, 0x1FA27CF8u, 0xC4AC5665u,
    0xF4292244u, 0x432AFF97u, 0xAB9423A7u, 0xFC93A039u,
    0x655B59C3u, 0x8F0CCC92u, 0xFFEFF47Du, 0x85845DD1u,
    0x6FA87E4Fu, 0xFE2CE6E0u, 0xA3014314u, 0x4E0811A1u,
    0xF7537E82u, 0xBD3AF235u, 0x2AD7D2BBu, 0xEB86D391u,
};

// One row for each round of 16 steps; within a round the four amounts repeat.
constexpr int kMd5Shift[4][4] = {{7, 12, 17, 22}, {5, 9, 14, 20}, {4, 11, 16, 23}, {6, 10, 15, 21}};

// Mixes one block into the state. The block is read byte by byte as little-endian words, so the
// caller's input needs no alignment.
void Md5_Transform(uint32_t state[4], const uint8_t block[64])
{
    uint32_t x[16];
    for (int i = 0; i < 16; ++i) {
        x[i] = uint32_t(block[i * 4]) | uint32_t(block[i * 4 + 1]) << 8 |
               uint32_t(block[i * 4 + 2]) << 16 | uint32_t(block[i * 4 + 3]) << 24;
    }
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        // Each round has its own mixing function and its own order of visiting the 16 words: step
        // 17 is in the second round and reads word (5 * 17 + 1) & 15 = 6.
        switch (i / 16) {
        case 0: f = (b & c) | (~b & d); g = i; break;
        case 1: f = (d & b) | (~d & c); g = (5 * i + 1) & 15; break;
        case 2: f = b ^ c ^ d; g = (3 * i + 5) & 15; break;
        default: f = c ^ (b | ~d); g = (7 * i) & 15; break;
        }
        // Computed before the four variables rotate, since it needs the old value of all of them.
        uint32_t next = b + Rotl(a + f + kMd5Sine[i] + x[g], kMd5Shift[i / 16][i & 3]);
        a = d;
        d = c;
        c = b;
        b = next;
    }
    // The result is added to the previous state, not stored over it, so every earlier block keeps
    // its influence on the digest.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

// ---- SHA-1 ----------------------------------------------------------------

void Sha1_ProcessBlock(Sha1Context* ctx)
{
    // Unlike MD5, the words are big-endian; the 16 of the block are then stretched to 80, each new
    // one from four earlier ones.
    uint32_t w[80];
    for (int t = 0; t < 16; ++t) {
        w[t] = uint32_t(ctx->block[t * 4]) << 24 | uint32_t(ctx->block[t * 4 + 1]) << 16 |
               uint32_t(ctx->block[t * 4 + 2]) << 8 | uint32_t(ctx->block[t * 4 + 3]);
    }
    for (int t = 16; t < 80; ++t) w[t] = Rotl(w[t - 3] ^ w[t - 8] ^ w[t - 14] ^ w[t - 16], 1);

    uint32_t a = ctx->hash[0], b = ctx->hash[1], c = ctx->hash[2], d = ctx->hash[3], e = ctx->hash[4];
    for (int t = 0; t < 80; ++t) {
        uint32_t f, k;
        if (t < 20) {
            f = (b & c) | (~b & d);
            k = 0x5A827999u;
        } else if (t < 40) {
            f = b ^ c ^ d;
            k = 0x6ED9EBA1u;
        } else if (t < 60) {
            f = (b & c) | (b & d) | (c & d);
            k = 0x8F1BBCDCu;
        } else {
            f = b ^ c ^ d;
            k = 0xCA62C1D6u;
        }
        uint32_t temp = Rotl(a, 5) + f + e + w[t] + k;
        e = d;
        d = c;
        c = Rotl(b, 30);
        b = a;
        a = temp;
    }
    ctx->hash[0] += a;
    ctx->hash[1] += b;
    ctx->hash[2] += c;
    ctx->hash[3] += d;
    ctx->hash[4] += e;
    // The block is free again, so both the input loop and the padding can go on filling from index
    // 0.
    ctx->blockIndex = 0;
}

// Appends 0x80, zeros to byte 56 (through an extra block when the length
// does not fit) and the bit length big-endian.
void Sha1_PadMessage(Sha1Context* ctx)
{
    // There is room for this byte because Sha1_Input processes a block as soon as it is full,
    // leaving blockIndex at 63 or less. A 55-byte message then stands at 56 and fits its length in
    // the same block; a 56-byte one stands at 57 and needs another.
    ctx->block[ctx->blockIndex++] = 0x80;
    if (ctx->blockIndex > 56) {
        while (ctx->blockIndex < 64) ctx->block[ctx->blockIndex++] = 0;
        Sha1_ProcessBlock(ctx);
    }
    while (ctx->blockIndex < 56) ctx->block[ctx->blockIndex++] = 0;
    for (int i = 0; i < 4; ++i) {
        ctx->block[56 + i] = uint8_t(ctx->lengthHigh >> (24 - 8 * i));
        ctx->block[60 + i] = uint8_t(ctx->lengthLow >> (24 - 8 * i));
    }
    Sha1_ProcessBlock(ctx);
}

// ---- CRC-32 ---------------------------------------------------------------

uint32_t crcTable[256];
// Set after the last table entry is written. The release store paired with the acquire load lets a
// thread that sees true read the table without taking part in call_once.
std::atomic<bool> crcTableBuilt{false};
std::once_flag crcTableOnce;

inline void EnsureCrcTable()
{
    if (!crcTableBuilt.load(std::memory_order_acquire)) Crc32_InitTable();
}

inline uint32_t Crc32Run(uint32_t reg, const uint8_t* p, size_t count)
{
    // The low byte of the register selects the entry. From 0xFFFFFFFF a zero byte picks entry 255,
    // 0x2D02EF8D, and the register becomes 0x00FFFFFF ^ 0x2D02EF8D = 0x2DFD1072.
    for (size_t i = 0; i < count; ++i) reg = (reg >> 8) ^ crcTable[(reg ^ p[i]) & 0xFF];
    return reg;
}

}  // namespace

void Md5_Init(Md5Context* ctx)
{
    ctx->bitCount[0] = ctx->bitCount[1] = 0;
    ctx->state[0] = 0x67452301u;
    ctx->state[1] = 0xEFCDAB89u;
    ctx->state[2] = 0x98BADCFEu;
    ctx->state[3] = 0x10325476u;
}

void Md5_Update(Md5Context* ctx, const void* bytes, size_t count)
{
    if (count == 0 || bytes == nullptr) return;
    const auto* in = static_cast<const uint8_t*>(bytes);
    // The number of bytes waiting in the block is not stored but derived from the bit count, so it
    // must be read before the count is advanced.
    uint32_t used = (ctx->bitCount[0] >> 3) & 63;

    // The bit length is kept modulo 2^64, as RFC 1321 defines it.
    uint64_t bits = (uint64_t(ctx->bitCount[1]) << 32 | ctx->bitCount[0]) + (uint64_t(count) << 3);
    ctx->bitCount[0] = uint32_t(bits);
    ctx->bitCount[1] = uint32_t(bits >> 32);

    if (used != 0) {
        // With 60 bytes waiting and 100 arriving, 4 complete the block, 64 are transformed
        // straight from the input and the last 32 are kept at the start of the block.
        size_t take = 64 - used;
        if (count < take) {
            std::memcpy(ctx->block + used, in, count);
            return;
        }
        std::memcpy(ctx->block + used, in, take);
        Md5_Transform(ctx->state, ctx->block);
        in += take;
        count -= take;
    }
    for (; count >= 64; in += 64, count -= 64) Md5_Transform(ctx->state, in);
    if (count != 0) std::memcpy(ctx->block, in, count);
}

void Md5_Final(Md5Context* ctx)
{
    uint8_t length[8];
    // The length is saved first because the padding goes through Md5_Update, which advances
    // bitCount.
    for (int i = 0; i < 4; ++i) {
        length[i] = uint8_t(ctx->bitCount[0] >> (8 * i));
        length[4 + i] = uint8_t(ctx->bitCount[1] >> (8 * i));
    }
    static constexpr uint8_t kPadding[64] = {0x80};
    uint32_t used = (ctx->bitCount[0] >> 3) & 63;
    // Pads to 56 bytes modulo 64, always with at least one byte: 55 waiting bytes take 1, 56 take
    // 64. The 8 length bytes then complete the block, so nothing is left waiting.
    Md5_Update(ctx, kPadding, used < 56 ? 56 - used : 120 - used);
    Md5_Update(ctx, length, 8);
    for (int i = 0; i < 4; ++i) {
        for (int j = 0; j < 4; ++j) ctx->digest[i * 4 + j] = uint8_t(ctx->state[i] >> (8 * j));
    }
}

void Sha1_Reset(Sha1Context* ctx)
{
    ctx->lengthLow = ctx->lengthHigh = 0;
    ctx->blockIndex = 0;
    ctx->computed = 0;
    ctx->corrupted = 0;
    ctx->hash[0] = 0x67452301u;
    ctx->hash[1] = 0xEFCDAB89u;
    ctx->hash[2] = 0x98BADCFEu;
    ctx->hash[3] = 0x10325476u;
    ctx->hash[4] = 0xC3D2E1F0u;
}

void Sha1_Input(Sha1Context* ctx, const void* bytes, size_t count)
{
    // An empty feed returns before the state check, so it does no harm even to a finished context.
    // A null pointer with a count is tested after it, and so still corrupts a finished one.
    if (count == 0) return;
    if (ctx->computed || ctx->corrupted) {
        ctx->corrupted = 1;
        return;
    }
    if (bytes == nullptr) return;
    const auto* in = static_cast<const uint8_t*>(bytes);
    for (size_t i = 0; i < count; ++i) {
        ctx->block[ctx->blockIndex++] = in[i];
        ctx->lengthLow += 8;
        // lengthLow grows in steps of 8 and therefore reaches exactly 0 when it wraps, which is
        // the moment to carry into lengthHigh.
        if (ctx->lengthLow == 0 && ++ctx->lengthHigh == 0) {
            ctx->corrupted = 1;  // message longer than 2^64 bits
            return;
        }
        if (ctx->blockIndex == 64) Sha1_ProcessBlock(ctx);
    }
}

int Sha1_Result(Sha1Context* ctx)
{
    if (ctx->corrupted) return 0;
    // Padding changes the hash, so it must run only once; repeated calls return the digest already
    // there.
    if (ctx->computed) return 1;
    Sha1_PadMessage(ctx);
    ctx->computed = 1;
    return 1;
}

void Crc32_InitTable()
{
    std::call_once(crcTableOnce, [] {
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            // Eight single-bit steps of the reflected division. For n = 128 seven shifts bring the
            // bit down to 1 and the eighth step gives 0xEDB88320.
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            crcTable[n] = c;
        }
        crcTableBuilt.store(true, std::memory_order_release);
    });
}

uint32_t Crc32Buffer(const void* bytes, size_t count)
{
    EnsureCrcTable();
    if (bytes == nullptr) return 0xFFFFFFFFu;
    return Crc32Run(0xFFFFFFFFu, static_cast<const uint8_t*>(bytes), count);
}

// As no complement is applied between calls, feeding a message in pieces gives the same register
// as feeding it whole.
uint32_t Crc32Continue(uint32_t reg, const void* bytes, size_t count)
{
    EnsureCrcTable();
    if (bytes == nullptr) return reg;
    return Crc32Run(reg, static_cast<const uint8_t*>(bytes), count);
}

uint32_t Crc32StringOrNull(const char* text)
{
    EnsureCrcTable();
    if (text == nullptr) return 0xFFFFFFFFu;
    return Crc32Run(0xFFFFFFFFu, reinterpret_cast<const uint8_t*>(text), std::strlen(text));
}
