// The built-ins compiled code calls for language constructs ("@@" names),
// the test-harness built-ins and the unhandled-exception handler.
#pragma once

#include <cstdint>

class CInstance;
class QvObjectBase;
struct RValue;

// Object flag of a function object that the compiler made for a constructor
// (the flag method values copy from the code's statics bit).
inline constexpr uint32_t kObjectFlagConstructor = 1u << 2;

// Registers every internal built-in in its fixed order (function indices
// depend on it).
void RegisterInternalBuiltins();
// The first instance or object a target designates, or null. The game
// layer's instance iteration answers (see game/instance_lookup.h).
QvObjectBase* FindFirstTarget(int32_t target, CInstance* self, CInstance* other);

// @@NewObject@@ (name, value, name, value, ...): a plain object with a member
// for each pair, set by Internal_SetLiteralMember in order (a later pair of a
// name replaces an earlier one); a trailing name without a value is ignored.
// Its names are read as strings (GetArgString). The call path makes such an
// object itself when every name is a string already.
void F_Internal_NewObject(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// The member of that name (id found or made) becomes a copy of the value with
// every attribute; the caller has the object on top of the context stack.
void Internal_SetLiteralMember(QvObjectBase* object, const char* name, const RValue* value);
// The same for the member id the name has (nothing for an id below 0).
void Internal_SetLiteralMemberId(QvObjectBase* object, int32_t id, const RValue* value);
