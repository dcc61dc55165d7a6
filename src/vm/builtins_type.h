// The type-test and conversion built-ins (is_*, bool, real, int64, ptr,
// string, typeof, instanceof), the method built-ins that bind a function to a
// self and take the binding apart, and the weak-reference built-ins.
#pragma once

#include <cstdint>

struct RValue;
class CInstance;
class QvObjectBase;

// Object flag of a method value whose script has statics (bit 31 of its code
// flags).
inline constexpr uint32_t kMethodFlagHasStatics = 1u << 2;

// Registers the family; called by InitMathFunctions.
void InitTypeFunctions();

// The handler of "method": other subsystems call it directly with the
// built-in shape (self value, function).
void MethodValue(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The function index of a method value: script index + 100,000 for a script
// method (the script table searched from its last entry), the built-in
// table's row for a native one (searched from its last row), else -1.
int32_t Method_GetFunctionIndex(QvObjectBase* method);

// The one "[[Method]]" prototype shared by method values, made on first use.
QvObjectBase* MethodPrototype();
