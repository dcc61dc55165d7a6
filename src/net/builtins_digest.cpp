// The digest built-ins (MD5 and SHA-1 of texts and files), base64, and
// os_is_paused.
//
// The unicode digests hash the text as 16-bit little-endian units: a code
// point below 0x10000 is one unit, a larger one its low 16 bits and then its
// high 16 bits (not a surrogate pair), as stored digests expect.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/digest.h"
#include "core/utf8.h"
#include "data/file_handles.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "net/platform_update.h"
#include "vm/arg_getters.h"

namespace {

using platsvc::SetString;

// A digest built-in creates one digest object, feeds it the text or file, and turns it into
// lower-case hex text exactly once. The algorithm is a template parameter picked in the row table,
// while the hashing helpers see only the Digest interface. Unicode hashing makes two passes over
// the text, one to size the buffer and one to fill it, and both rely on the same decoder to agree.
// The base64 built-ins work through zero-filled scratch buffers and hand the result on as a C
// string.
constexpr size_t kFileChunk = 2048;

// One code point of the text; an invalid byte counts as U+FFFD.
int32_t NextCodePoint(const char** cursor)
{
    // Code point 0 ends the loops in both callers. Replacing invalid bytes here, in one place,
    // keeps the counting and the writing pass in step.
    const int32_t cp = Utf8_Decode(cursor);
    return cp == kUtf8Invalid ? 0xFFFD : cp;
}

// The digest interface both algorithms are driven through.
struct Digest {
    virtual ~Digest() = default;
    // May be called repeatedly; feeding a file in pieces gives the same digest as feeding it
    // whole.
    virtual void Feed(const void* bytes, size_t count) = 0;
    // Runs the algorithm's final step on the context, so call it once and after the last Feed.
    virtual std::string Hex() = 0;
};

struct Md5Digest final : Digest {
    Md5Context ctx;
    Md5Digest() { Md5_Init(&ctx); }
    void Feed(const void* bytes, size_t count) override { Md5_Update(&ctx, bytes, count); }
    std::string Hex() override
    {
        Md5_Final(&ctx);
        char text[33];
        // The size 3 covers two digits and a terminator, which the next round overwrites. The last
        // round writes at offsets 30 to 32 and so fills text[33] exactly; a byte 0x0a gives "0a".
        for (int i = 0; i < 16; ++i) std::snprintf(text + 2 * i, 3, "%02x", ctx.digest[i]);
        return text;
    }
};

struct Sha1Digest final : Digest {
    Sha1Context ctx;
    Sha1Digest() { Sha1_Reset(&ctx); }
    void Feed(const void* bytes, size_t count) override { Sha1_Input(&ctx, bytes, count); }
    std::string Hex() override
    {
        Sha1_Result(&ctx);
        char text[41];
        // Five 32-bit words of eight digits make 40 characters plus the terminator. Leading zeros
        // must stay: 0x1a prints as "0000001a".
        for (int i = 0; i < 5; ++i) std::snprintf(text + 8 * i, 9, "%08x", ctx.hash[i]);
        return text;
    }
};

void HashUtf8(Digest& digest, const char* text) { digest.Feed(text, std::strlen(text)); }

void HashUnicode(Digest& digest, const char* text)
{
    // On the heap: a long text must not overflow the stack.
    std::vector<uint8_t> bytes(2 * static_cast<size_t>(CountUtf16Units(text)));
    // This writes exactly the bytes counted above. "A" followed by U+1F600 is three units, stored
    // as 41 00 00 F6 01 00.
    Utf8ToUtf16Units(text, bytes.data());
    digest.Feed(bytes.data(), bytes.size());
}

// False when the file exists nowhere.
bool HashFile(Digest& digest, const char* name)
{
    // The save area wins when the name exists in both places.
    const bool inSaveArea = File_ExistsInSaveArea(name);
    if (!inSaveArea && !File_ExistsInBundle(name)) return false;
    if (inSaveArea) {
        char path[2048];
        File_ResolveSavePath(path, sizeof path, name);
        FILE* file = path[0] ? std::fopen(path, "rb") : nullptr;
        // True means found, not read: with nothing fed, the caller gets the digest of empty input.
        if (file == nullptr) return true;
        std::fseek(file, 0, SEEK_END);
        long length = std::ftell(file);
        std::fseek(file, 0, SEEK_SET);
        uint8_t chunk[kFileChunk];
        // A 5000 byte file is fed as 2048, 2048 and 904 bytes. A length of -1 from a failed ftell
        // skips the loop.
        while (length > 0) {
            const size_t want = length < static_cast<long>(kFileChunk) ? static_cast<size_t>(length) : kFileChunk;
            const size_t got = std::fread(chunk, 1, want, file);
            // Without this, a read error or a file that shrank would loop forever, since length
            // would stop falling.
            if (got == 0) break;
            digest.Feed(chunk, got);
            length -= static_cast<long>(got);
        }
        std::fclose(file);
        return true;
    }
    LoadSaveFile* file = LoadSaveFile_Open(name, "rb");
    if (file == nullptr) return true;
    if (file->Size() > 0) digest.Feed(file->Data(), static_cast<size_t>(file->Size()));
    LoadSaveFile_Close(file);
    return true;
}

template <class D>
void F_StringUtf8(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    D digest;
    HashUtf8(digest, GetArgString(args, 0));
    // The string returned by Hex lives until the end of this statement, so its pointer stays valid
    // during the call.
    SetString(result, digest.Hex().c_str());
}

template <class D>
void F_StringUnicode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    D digest;
    HashUnicode(digest, GetArgString(args, 0));
    SetString(result, digest.Hex().c_str());
}

template <class D>
void F_File(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const std::string name = GetArgString(args, 0);
    D digest;
    SetString(result, HashFile(digest, name.c_str()) ? digest.Hex().c_str() : "");
}

void F_Base64Encode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const char* text = GetArgString(args, 0);
    const size_t length = std::strlen(text);
    // Room for the padded text and its terminator (a third more, plus 4).
    std::vector<char> out(4 * ((length + 2) / 3) + 4, 0);
    Base64_Encode(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(length), out.data());
    SetString(result, out.data());
}

void F_Base64Decode(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    const char* text = GetArgString(args, 0);
    const size_t length = std::strlen(text);
    // Four characters decode to at most three bytes, so 8 characters get 10 bytes of room for 6.
    // The spare zeros terminate the text.
    std::vector<uint8_t> out(length * 3 / 4 + 4, 0);
    Base64_Decode(text, static_cast<int32_t>(out.size()), out.data(), true);
    // Passed on as a C string, so decoded data ends at its first zero byte.
    SetString(result, reinterpret_cast<const char*>(out.data()));
}

void F_OsIsPaused(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Platform_IsPaused() ? 1.0 : 0.0);
}

constexpr PlatformBuiltinRow kPauseRows[] = {
    {"os_is_paused", F_OsIsPaused, 0},
};

constexpr PlatformBuiltinRow kDigestRows[] = {
    {"base64_encode", F_Base64Encode, 1},
    {"base64_decode", F_Base64Decode, 1},
    {"md5_string_utf8", F_StringUtf8<Md5Digest>, 1},
    {"md5_string_unicode", F_StringUnicode<Md5Digest>, 1},
    {"md5_file", F_File<Md5Digest>, 1},
    {"sha1_string_utf8", F_StringUtf8<Sha1Digest>, 1},
    {"sha1_string_unicode", F_StringUnicode<Sha1Digest>, 1},
    {"sha1_file", F_File<Sha1Digest>, 1},
};

}  // namespace

// Does not count the terminator. The 0xFFFF limit must match the one in Utf8ToUtf16Units, or the
// buffer sized from this count would not fit.
int64_t CountUtf16Units(const char* text)
{
    int64_t units = 0;
    const char* cursor = text;
    for (int32_t cp; (cp = NextCodePoint(&cursor)) != 0;) units += cp > 0xFFFF ? 2 : 1;
    return units;
}

// The caller provides 2 * CountUtf16Units(text) bytes; no terminator is written.
void Utf8ToUtf16Units(const char* text, uint8_t* out)
{
    const char* cursor = text;
    // Writes the low byte first by shifting, so the digest does not depend on the machine's byte
    // order.
    auto put = [&out](uint32_t unit) {
        *out++ = static_cast<uint8_t>(unit);
        *out++ = static_cast<uint8_t>(unit >> 8);
    };
    for (int32_t cp; (cp = NextCodePoint(&cursor)) != 0;) {
        const uint32_t u = static_cast<uint32_t>(cp);
        put(u & 0xFFFF);
        if (u > 0xFFFF) put(u >> 16);
    }
}

void RegisterPauseQueryBuiltin() { RegisterPlatformRows(kPauseRows); }
void RegisterDigestBuiltins() { RegisterPlatformRows(kDigestRows); }
