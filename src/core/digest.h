// Message digests and checksums: MD5 (RFC 1321), SHA-1 (FIPS 180-1) and the
// CRC-32 register.
//
// The contexts keep the field order the system has always used; both digests
// are incremental, fed any number of times and finished once. Finishing MD5
// leaves its 16 bytes in the context; SHA-1's digest is H0..H4 (each printed
// big-endian). Once finished, a SHA-1 context refuses further input: feeding
// it marks it corrupted, and its next result answers 0.
//
// The CRC-32 results are the running register (start 0xFFFFFFFF, reflected
// polynomial 0xEDB88320) without the final complement, i.e. the bitwise
// complement of the standard CRC-32. Stored checksums and hash keys depend on
// that, so it must not be "fixed".
#pragma once

#include <cstddef>
#include <cstdint>

#include "core/murmur_hash.h"  // MurmurHash3 and HashString, the string hash

struct Md5Context {
    uint32_t bitCount[2];  // message length in bits, low word first
    uint32_t state[4];
    uint8_t block[64];
    uint8_t digest[16];  // the state as little-endian bytes, after Md5_Final
};

void Md5_Init(Md5Context* ctx);
void Md5_Update(Md5Context* ctx, const void* bytes, size_t count);
void Md5_Final(Md5Context* ctx);

struct Sha1Context {
    uint32_t hash[5];     // H0..H4, the digest once finished
    uint32_t lengthLow;   // message length in bits
    uint32_t lengthHigh;
    uint8_t block[64];
    int32_t blockIndex;
    int32_t computed;
    int32_t corrupted;
};

void Sha1_Reset(Sha1Context* ctx);
void Sha1_Input(Sha1Context* ctx, const void* bytes, size_t count);
// 1 when the digest is ready (now or earlier), 0 when the context is corrupted.
int Sha1_Result(Sha1Context* ctx);

// Builds the CRC-32 table once; later calls return at once. Safe from any
// thread. The checksums below build it themselves when nobody has yet.
void Crc32_InitTable();
uint32_t Crc32Buffer(const void* bytes, size_t count);
// Feeds more bytes into a running register (start with 0xFFFFFFFF).
uint32_t Crc32Continue(uint32_t reg, const void* bytes, size_t count);
// A null text gives 0xFFFFFFFF, the same as the empty text.
uint32_t Crc32StringOrNull(const char* text);
