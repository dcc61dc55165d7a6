// The machine tag is made anew at every use and never kept.
//
// Derivation (ours; files of other runtimes are not expected to load): with
// the machine identifier id of n bytes, the position p is the byte in the
// middle of id, modulo n + 1. The code is the byte of id at p modulo n, XOR
// 0x5A when p is even and 0xC3 when odd, printed as three decimal digits.
// The derived text is id with the code inserted at p. Group 2k of the tag is
// word k of the SHA-1 of the derived text, group 2k + 1 word k of the SHA-1
// of the code; both digests cover the terminating zero byte.
#include "data/secure_map.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "core/base64.h"
#include "core/digest.h"
#include "core/memory_manager.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/file_handles.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "data/json_convert.h"
#include "platform/machine_id.h"
#include "vm/string_values.h"

namespace {

constexpr uint8_t kEvenMix = 0x5A;
constexpr uint8_t kOddMix = 0xC3;
// The most bytes a secure text may have: base64 sizes are int32.
constexpr int64_t kMaxSecureText = 0x3FFFFFFF;

void Sha1Words(const std::string& text, uint32_t words[5])
{
    Sha1Context ctx;
    Sha1_Reset(&ctx);
    Sha1_Input(&ctx, text.c_str(), text.size() + 1);
    Sha1_Result(&ctx);
    for (int k = 0; k < 5; ++k) words[k] = ctx.hash[k];
}

// The map's JSON text with its terminating zero, base64, behind the tag.
std::string SecureText(int32_t mapIndex)
{
    char* json = nullptr;
    DsMap_ToJsonText(mapIndex, &json);
    const char* text = json != nullptr ? json : "{ }";
    const size_t length = std::strlen(text) + 1;  // the zero byte goes too
    std::string encoded(4 * ((length + 2) / 3) + 1, '\0');
    Base64_Encode(reinterpret_cast<const uint8_t*>(text), static_cast<int32_t>(length), encoded.data());
    if (json != nullptr) KV_FREE(json);
    encoded.resize(std::strlen(encoded.c_str()));
    char* tag = SecureMap_MakeTag();
    std::string joined(tag, kSecureMapTagLength);
    KV_FREE(tag);
    return joined + encoded;
}

// The base64 text after the tag (terminated) into a new map.
int32_t MapFromEncoded(const char* encoded, int64_t length)
{
    const int64_t capacity = (length * 3) / 4 + 4;
    std::string decoded(static_cast<size_t>(capacity) + 1, '\0');
    Base64_Decode(encoded, static_cast<int32_t>(capacity), reinterpret_cast<uint8_t*>(decoded.data()), true);
    return DsMap_FromJsonText(decoded.c_str(), -1);
}

}  // namespace

char* SecureMap_MakeTag()
{
    const std::string id = GetMachineId();
    const size_t n = id.size();
    const size_t p = n == 0 ? 0 : static_cast<uint8_t>(id[n / 2]) % (n + 1);
    const uint8_t at = n == 0 ? 0 : static_cast<uint8_t>(id[p % n]);
    char code[4];
    std::snprintf(code, sizeof code, "%03u", static_cast<unsigned>(at ^ (p % 2 == 0 ? kEvenMix : kOddMix)));
    std::string derived = id;
    derived.insert(p, code);

    uint32_t idWords[5];
    uint32_t codeWords[5];
    Sha1Words(derived, idWords);
    Sha1Words(code, codeWords);
    char* tag = static_cast<char*>(KV_ALLOC(kSecureMapTagLength + 1, true));
    for (int k = 0; k < 5; ++k) {
        std::snprintf(tag + 16 * k, 9, "%08x", idWords[k]);
        std::snprintf(tag + 16 * k + 8, 9, "%08x", codeWords[k]);
    }
    return tag;
}

bool SecureMap_CheckTag(const char* bytes)
{
    if (bytes == nullptr) return false;
    char* tag = SecureMap_MakeTag();
    bool same = true;
    for (int piece = 0; piece < 10 && same; ++piece)
        same = std::strncmp(bytes + 8 * piece, tag + 8 * piece, 8) == 0;
    KV_FREE(tag);
    return same;
}

void SecureMap_Save(int32_t mapIndex, const char* fileName)
{
    const std::string text = SecureText(mapIndex);
    // A refused or failed write is not reported.
    if (fileName != nullptr) File_SaveToSaveArea(fileName, text.data(), text.size());
}

int32_t SecureMap_SaveToBuffer(int32_t mapIndex, int32_t bufferIndex)
{
    const std::string text = SecureText(mapIndex);
    RValue value{{0.0}, 0, VALUE_UNDEFINED};
    NewStringRecord(&value, text.c_str());
    const int32_t result = WriteBufferValue(bufferIndex, BUFFER_TEXT, &value);
    ReleaseValue(&value);
    return result;
}

int32_t SecureMap_Load(const char* fileName)
{
    if (fileName == nullptr) return -1;
    char path[1024];
    if (File_ResolveSavePath(path, sizeof path, fileName) != 0 || path[0] == '\0') return -1;
    LoadSaveFile* file = LoadSaveFile_Open(path, "rb");
    if (file == nullptr) return -1;
    LoadSaveFile_Seek(file, 0, 2);
    const int64_t size = LoadSaveFile_Tell(file);
    LoadSaveFile_Seek(file, 0, 0);
    int32_t result = -1;
    // Shorter than the tag: nothing is read, nothing sized from it.
    if (size >= kSecureMapTagLength && size <= kMaxSecureText) {
        char tag[kSecureMapTagLength + 1] = {};
        LoadSaveFile_Read(tag, 1, kSecureMapTagLength, file);
        if (SecureMap_CheckTag(tag)) {
            const int64_t rest = size - kSecureMapTagLength;
            std::string encoded(static_cast<size_t>(rest) + 1, '\0');
            const int64_t got = LoadSaveFile_Read(encoded.data(), 1, static_cast<size_t>(rest), file);
            encoded.resize(got > 0 ? static_cast<size_t>(got) : 0);
            result = MapFromEncoded(encoded.c_str(), rest);
        }
    }
    LoadSaveFile_Close(file);
    return result;
}

int32_t SecureMap_LoadFromBuffer(int32_t bufferIndex)
{
    IBuffer* buffer = GetBuffer(bufferIndex);
    if (buffer == nullptr) return -1;
    const int64_t size = buffer->size;
    if (size < kSecureMapTagLength) return -1;
    char tag[kSecureMapTagLength + 1] = {};
    buffer->ReadBufferBytes(tag, 1, kSecureMapTagLength);
    if (!SecureMap_CheckTag(tag)) return -1;
    const int64_t rest = size - kSecureMapTagLength;
    std::string encoded(static_cast<size_t>(rest) + 1, '\0');
    const int32_t got = buffer->ReadBufferBytes(encoded.data(), 1, static_cast<int32_t>(rest));
    encoded.resize(got > 0 ? static_cast<size_t>(got) : 0);
    return MapFromEncoded(encoded.c_str(), rest);
}
