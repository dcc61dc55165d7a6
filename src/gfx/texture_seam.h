// Stand-in until rendering builds the texture table: the TXTR reader gets one
// image-less slot per texture page, numbered in creation order.
#pragma once

#include <cstddef>
#include <cstdint>

// A new slot index for the encoded page at `block` (null for none;
// at most `size` readable bytes there); `scalable` is the entry's flag bit 0.
int32_t Texture_CreateFromImageFlags(const uint8_t* block, size_t size, bool scalable);
// The slot's mip-chain level word (the record's flag 0x10 is set by
// the texture table once it exists).
void Texture_SetMipLevels(int32_t slot, uint32_t levels);
// Texture groups are not read yet, so there is nothing to remap.
void TextureGroup_RemapTextures(const int32_t* remap, int32_t count);
// Slots made since the last reset (tests), and the reset at FreeGameData.
int32_t Texture_SlotCountMinimal();
void Texture_ResetMinimal();
