// The texture log: one line on the output console when a texture is made
// resident or loses its GPU side, naming the texture group that lists it.
// Level 0 (the start) logs nothing, 1 only textures of a group, 2 or more
// also those of none. Main thread only.
#pragma once

#include <cstdint>

struct GPUTexture;

extern int32_t TextureDebugMessageLevel;

// Nothing for a null texture or one without a slot.
void TextureGroup_LogFlushed(const GPUTexture* texture);
void TextureGroup_LogUnpacked(const GPUTexture* texture);
