// The HTTP built-ins of the file family: http_get, http_get_file,
// http_post_string, http_request and the two cross-origin settings.
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_HttpGet(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_HttpGetFile(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_HttpPostString(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_HttpRequest(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_HttpGetRequestCrossorigin(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_HttpSetRequestCrossorigin(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
