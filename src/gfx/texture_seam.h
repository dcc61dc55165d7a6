// Minimal stand-in for the texture table, until rendering is built: the TXTR
// reader creates one slot per texture page and remaps the texture-page entries
// and texture groups through the returned slot indices. Slots are numbered in
// creation order and hold no image yet.
#pragma once

#include <cstddef>
#include <cstdint>

// Minimal: a new slot index for the encoded page at `block` (null for none;
// at most `size` readable bytes there); `scalable` is the entry's flag bit 0.
int32_t Texture_CreateFromImageFlags(const uint8_t* block, size_t size, bool scalable);
// Minimal: the slot's mip-chain level word (the record's flag 0x10 is set by
// the texture table once it exists).
void Texture_SetMipLevels(int32_t slot, uint32_t levels);
// Minimal: texture groups are not read yet, so there is nothing to remap.
void TextureGroup_RemapTextures(const int32_t* remap, int32_t count);
// Slots made since the last reset (tests), and the reset at FreeGameData.
int32_t Texture_SlotCountMinimal();
void Texture_ResetMinimal();
