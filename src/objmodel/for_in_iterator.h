// The for-in built-ins. The iterator value (kind 14) names a
// PropertyNameIterator that only these built-ins create and delete: releasing
// or copying the value never touches it, so the compiled loop must end with
// "@@ForInIteratorDelete@@" (which accepts undefined, the value of a loop
// over undefined or null). The value holds a checked handle, never an
// address: a copy used after the delete is refused like a non-iterator.
#pragma once

#include <cstdint>

struct RValue;
class CInstance;

void F_ForInIterator(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ForInIteratorGetNext(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void F_ForInIteratorDelete(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// Frees every iterator a loop never deleted (at shutdown).
void ForInIterators_FreeAll();
