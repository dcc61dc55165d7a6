/*
 * Hands out consecutive slot numbers from a single counter without looking at the image; a reset
 * starts again at 0.
 */
#include "gfx/texture_seam.h"

namespace {
int32_t s_slots = 0;
}

int32_t Texture_CreateFromImageFlags(const uint8_t*, size_t, bool) { return s_slots++; }

void Texture_SetMipLevels(int32_t, uint32_t) {}

void TextureGroup_RemapTextures(const int32_t*, int32_t) {}

int32_t Texture_SlotCountMinimal() { return s_slots; }

void Texture_ResetMinimal() { s_slots = 0; }
