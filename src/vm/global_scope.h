// The game's global variables: the slots of GlobalObject by global index, the
// global scope chain (GlobalObject, then the objects linked after it, such as
// the object model's "kv") and the declared-global flags. The globals' part of
// a saved game is global_save.h.
//
// Declared-global flags: one byte per variable id from 100,000 up (byte i is
// id 100,000 + i); 1 sends the builtin and local-or-self scopes of the
// variable opcodes to the global object instead of self. GlobalVarFlags_Reset
// makes 10,000 zero bytes; a loaded game replaces them.
//
// Attributes: a global first created by a write carries all property
// attributes (7); a write over an existing global keeps its attributes. A
// global without the configurable bit (2) cannot be deleted.
#pragma once

#include <cstdint>

#include "core/value.h"

class QvObjectBase;
class ValueSaveBuffer;

bool GlobalVariable_Get(int32_t index, int32_t arrayIndex, RValue* out, bool makeArray, bool grow);
void SetGlobalVariable(int32_t index, int32_t arrayIndex, const RValue* value);

bool GlobalScope_Get(int32_t id, int32_t arrayIndex, RValue* out);
void GlobalScope_Set(int32_t id, int32_t arrayIndex, const RValue* value);
bool GlobalScope_Delete(int32_t id, int32_t arrayIndex);

// The next-scope link of a scope object (null ends the chain). Only the global
// object and "kv" are ever linked, so the links live in a small table here
// rather than in a field every object would carry; at most kMaxScopeLinks
// scopes have a link.
inline constexpr int32_t kMaxScopeLinks = 8;
void GlobalScope_SetNext(QvObjectBase* scope, QvObjectBase* next);
QvObjectBase* GlobalScope_Next(const QvObjectBase* scope);
void GlobalScope_ClearLinks();

// The object model's accessor calls (CallAccessorGetter and
// CallAccessorSetter), installed when its standard objects are set up.
// Without them (no object model) an accessor global reads as the accessor
// object and a write to it does nothing.
struct GlobalAccessorServices {
    void (*callGetter)(RValue* result, QvObjectBase* self, const RValue* accessor) = nullptr;
    void (*callSetter)(QvObjectBase* self, const RValue* value, const RValue* accessor) = nullptr;
};
extern GlobalAccessorServices g_GlobalAccessorServices;

// Ids below this are never marked (built-in rows, argument slots).
inline constexpr int32_t kGlobalVarFlagBase = 100000;
uint8_t GlobalVarFlag_Get(int32_t id);
// Marks or clears id as declared global (the loader's and the tests' entry);
// grows the array when id lies beyond it.
void GlobalVarFlag_Set(int32_t id, bool declared);
void GlobalVarFlags_Reset();
void GlobalVarFlags_Free();
int32_t GlobalVarFlags_Length();
const uint8_t* GlobalVarFlags_Bytes();
// The whole array becomes these n bytes (each 0 or 1); n = 0 frees it.
void GlobalVarFlags_Replace(const uint8_t* bytes, int32_t n);

// The globals are GlobalObject's slot array; 0 without a global object.
int32_t GlobalVariableCount();
