// The JSON object: "parse" through json-c's tokener into script values and
// "stringify" through the value-to-JSON conversion and json-c's printer.
#pragma once

#include <cstdint>

#include "core/object_base.h"
#include "core/value.h"

void JsonParse(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
void JsonStringify(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
