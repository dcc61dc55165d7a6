// Image files for run-time sprites: finding a game file and decoding image
// bytes by their signature.
#pragma once

#include <cstddef>
#include <cstdint>

// Whether the data starts with the signature's bytes.
bool Sprite_HasSignature(const uint8_t* data, size_t size, const char* signature, size_t length);
// JPEG (FF D8 FF) or GIF ("GIF8") by signature; then PNG, for any other data
// when pngFallback is set, else only for data with the PNG signature. The
// pixels (bytes blue, green, red, alpha) are the caller's (MemoryManager::Free);
// null when nothing decoded.
uint8_t* Sprite_DecodeImage(const uint8_t* data, size_t size, bool pngFallback, int32_t* width, int32_t* height);
// The whole file from the save area when it is there, else from the game's
// folder; null when neither has it (MemoryManager::Free).
char* Sprite_LoadGameFile(const char* path, size_t* size);
