// Stand-in until native extensions and the GIF writer are built: the
// external_ and gif_ built-ins raise a runtime error naming the built-in.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_ExternalDefine(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalCall(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalFree(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

void F_GifOpen(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifAddSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSave(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSaveBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
