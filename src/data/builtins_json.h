// The JSON built-ins of the file family: json_encode, json_decode,
// json_stringify and json_parse.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_JsonEncode(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JsonDecode(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JsonStringify(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_JsonParse(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
