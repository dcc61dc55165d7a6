// The built-ins compiled code calls for language constructs ("@@" names),
// the test-harness built-ins and the unhandled-exception handler.
#pragma once

#include <cstdint>

class CInstance;
class QvObjectBase;

// Object flag of a function object that the compiler made for a constructor
// (the flag method values copy from the code's statics bit).
inline constexpr uint32_t kObjectFlagConstructor = 1u << 2;

// Registers every internal built-in in its fixed order (function indices
// depend on it).
void RegisterInternalBuiltins();
// The first instance or object a target designates, or null. The game
// layer's instance iteration answers (see game/instance_lookup.h).
QvObjectBase* FindFirstTarget(int32_t target, CInstance* self, CInstance* other);
