// The built-ins compiled code calls for language constructs ("@@" names),
// the test-harness built-ins and the unhandled-exception handler.
#pragma once

#include <cstdint>

class CInstance;
class QvObjectBase;

void RegisterInternalBuiltins();
// The first instance or object a target designates, or null.
QvObjectBase* FindFirstTarget(int32_t target, CInstance* self, CInstance* other);
