// Maps saved as JSON text bound to the machine that wrote them.
//
// A secure map text (file contents, or bytes in a buffer) is an 80-digit
// machine tag followed by the base64 form of the map's JSON text and its
// terminating zero byte; no header, no length, no terminator.
#pragma once

#include <cstdint>

inline constexpr int32_t kSecureMapTagLength = 80;

// The tag of this machine: 80 lower-case hexadecimal digits and a zero, in a
// new tracked block the caller frees.
char* SecureMap_MakeTag();
// The 80 bytes equal this machine's tag.
bool SecureMap_CheckTag(const char* bytes);

// The back ends of the four secure built-ins. Saving an index that is not a
// live map saves an empty map. Loading gives the index of a new map, or -1
// (no map made) for a missing or refused file, an invalid buffer, a text
// shorter than the tag, another machine's tag or text that is not JSON.
void SecureMap_Save(int32_t mapIndex, const char* fileName);
// WriteBufferValue's result (it raises for an invalid buffer index).
int32_t SecureMap_SaveToBuffer(int32_t mapIndex, int32_t bufferIndex);
int32_t SecureMap_Load(const char* fileName);
// Reads from the buffer's position; the length is the buffer's whole size.
int32_t SecureMap_LoadFromBuffer(int32_t bufferIndex);
