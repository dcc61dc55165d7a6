// The animated GIF writer: gif_open starts an animation of a fixed size,
// gif_add_surface appends a frame read back from a surface (fixed 3-3-2
// palette, or a palette of its own learned by the quantiser), gif_save and
// gif_save_buffer encode every frame into a buffer and write it to a file or
// hand the buffer to the game.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_GifOpen(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifAddSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSave(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSaveBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// Closes every writer still open (a game that ended without saving its
// animation), with the buffer each was writing to: run by the shutdown.
void Gif_CloseAll();

// The fixed palette's entry for a colour.
int32_t GifFixedPaletteIndex(int32_t red, int32_t green, int32_t blue);
