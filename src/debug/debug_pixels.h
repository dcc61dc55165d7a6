// The debugger's pixel read-back (read command 18): whole textures or
// surfaces as 8-bit RGBA rows.
#pragma once

class IBuffer;

// Request s32 n, then n x {s32 id, u32 is-texture}; reply u32 n, then per
// entry s32 -1 for a texture or surface that does not exist or cannot be
// read, else s32 texture index, s32 surface id (-1 for a texture), u32
// width, u32 height, u32 byte size and the rows. Never more pixels than the
// texture holds.
void Debug_SendPixels(IBuffer* request, IBuffer* reply);
