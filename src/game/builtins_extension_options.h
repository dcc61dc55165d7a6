// extension_get_string: an extension's option text from "options.ini".
#pragma once

#include <cstdint>

#include "core/value.h"

class CInstance;

void F_ExtensionGetString(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
