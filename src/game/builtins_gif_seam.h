// Stand-in until the GIF writer is built: the gif_ built-ins raise a runtime
// error naming the built-in.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_GifOpen(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifAddSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSave(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSaveBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
