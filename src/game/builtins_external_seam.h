// External calls, extension options and the animated-GIF writer as built-ins.
//
// Minimal: external_define, external_call, external_free and the four gif_
// built-ins are registered now and raise a runtime error naming the built-in
// until native libraries and the GIF writer are built. extension_get_string is
// complete.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_ExternalDefine(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalCall(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExternalFree(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ExtensionGetString(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

void F_GifOpen(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifAddSurface(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSave(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_GifSaveBuffer(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
