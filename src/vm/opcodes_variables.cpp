// Variable opcodes, minimal: the Locals object (push.l, push.v/pop.v with
// scope local and the pre-decoded DoPopLocalFast) and the argument scope,
// without array indices. Every other scope and form raises "opcode not
// supported yet" until the variable access work completes this file.
#include <cstring>

#include "core/gc_generations.h"
#include "core/object_base.h"
#include "game/header_flags.h"
#include "vm/builtin_variables.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/string_handles.h"
#include "vm/variable_names.h"
#include "vm/vm_error.h"

namespace {

constexpr int32_t kScopeLocal = -7;
constexpr int32_t kScopeArgument = -15;
constexpr uint32_t kRefNoIndex = 0x80000000u;
constexpr uint32_t kRefInstanceScope = 0x40000000u;
constexpr uint32_t kRefScopeImmediate = 0x20000000u;

bool IsSlow(uint32_t kind) { return ((kSlowPathKindBits >> (kind & 31)) & 1) != 0; }

// The value item typed by a data type at p; its size goes to *size. Takes
// over the item's reference (a string handle gives up its record).
bool TakeTypedItem(uint8_t type, const uint8_t* p, RValue* out, int32_t* size)
{
    out->flags = 0;
    switch (type) {
    case vm::kTypeDouble:
        out->real = VM_Load<double>(p);
        out->kind = VALUE_REAL;
        *size = 8;
        return true;
    case vm::kTypeInt32:
        out->real = VM_Load<int32_t>(p);
        out->kind = VALUE_REAL;
        *size = 4;
        return true;
    case vm::kTypeInt64:
        out->i64 = VM_Load<int64_t>(p);
        out->kind = VALUE_INT64;
        *size = 8;
        return true;
    case vm::kTypeBool:
        out->real = VM_Load<int32_t>(p) != 0 ? 1.0 : 0.0;
        out->kind = VALUE_BOOL;
        *size = 4;
        return true;
    case vm::kTypeString:
        out->str = StringHandle_Take(VM_Load<uint32_t>(p));
        out->kind = VALUE_STRING;
        *size = 4;
        return true;
    case vm::kTypeVariable:
        *out = VM_LoadValue(p);
        *size = 16;
        return true;
    default:
        return false;
    }
}

}  // namespace

bool VM_ReadLocal(VMExecContext* c, int32_t slot, RValue* out)
{
    const RValue* m = c->locals ? c->locals->FindOwnSlot(slot) : nullptr;
    out->i64 = 0;
    out->flags = 0;
    out->kind = VALUE_UNDEFINED;
    if (!m || m->Kind() == VALUE_UNSET) return false;
    CopyValue(out, m);
    return true;
}

void VM_StoreLocal(VMExecContext* c, int32_t slot, const RValue& value)
{
    RValue v = value;
    if (!c->locals) {
        ReleaseValue(&v);
        return;
    }
    RValue* m = c->locals->GetOrAddSlot(slot);
    if (!IsSlow(m->kind) && !IsSlow(v.kind)) {
        *m = v;
        return;
    }
    ContextStackScope owner(c->locals);
    CopyValue(m, &v);
    ReleaseValue(&v);
}

uint8_t* DoPushLocal(uint32_t, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int32_t slot = VM_Load<int32_t>(operand) & 0x7FFFFFF;
    RValue v;
    if (!VM_ReadLocal(c, slot, &v)) {
        VM_Error(c, "local variable %s(%d) not set before reading it.", VariableNameFromId(nullptr, kScopeLocal, slot),
                 slot);
    }
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

// Minimal: the global object and the built-in variable table come later.
uint8_t* DoPushGlobal(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* DoPushBuiltin(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    return VM_NotSupportedYet(word, sp, operand, c);
}

uint8_t* VM_PushVariable(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    if (!vm::HasOperand(word)) return VM_NotSupportedYet(word, sp, operand, c);
    const uint32_t ref = VM_Load<uint32_t>(operand);
    if (!(ref & kRefNoIndex) || !(ref & kRefScopeImmediate) || (ref & kRefInstanceScope))
        return VM_NotSupportedYet(word, sp, operand, c);
    const int32_t scope = vm::Immediate(word);
    const int32_t slot = static_cast<int32_t>(ref & 0x7FFFFFF);
    RValue v;
    if (scope == kScopeLocal) {
        if (!VM_ReadLocal(c, slot, &v) && !InfoFlag15) {
            VM_Error(c, "Variable %s.%s(%d, %d) not set before reading it.", "local",
                     VariableNameFromId(nullptr, scope, slot), slot, static_cast<int32_t>(0x80000000u));
        }
        if (v.Kind() == VALUE_UNDEFINED && InfoFlag15) v.kind = VALUE_UNSET;
    } else if (scope == kScopeArgument) {
        const int32_t k = slot - (BuiltinInstanceVarCount + 2);
        if (k < 0 || k >= c->argCount) {
            VM_Error(c, "Push :: Execution Error - Variable Get %d.%s(%d, %d)", scope,
                     VariableNameFromId(nullptr, scope, slot), slot, static_cast<int32_t>(0x80000000u));
            v = RValue{{0.0}, 0, VALUE_UNDEFINED};
        } else {
            v.i64 = 0;
            v.flags = 0;
            v.kind = VALUE_UNDEFINED;
            const RValue arg = VM_LoadValue(reinterpret_cast<const uint8_t*>(c->args + k));
            CopyValue(&v, &arg);
        }
    } else {
        return VM_NotSupportedYet(word, sp, operand, c);
    }
    sp = VM_EnsureRoom(c, sp, 16) - 16;
    VM_StoreValue(sp, v);
    return sp;
}

uint8_t* Pop(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint8_t first = vm::FirstType(word);
    if (first == vm::kTypeImmediate || !vm::HasOperand(word)) return VM_NotSupportedYet(word, sp, operand, c);
    if (first != vm::kTypeInt32 && first != vm::kTypeVariable) {
        VM_Error(c, "Pop :: Execution Error - Instruction malformed");
        return sp;
    }
    const uint32_t ref = VM_Load<uint32_t>(operand);
    const int32_t scope = vm::Immediate(word);
    if (!(ref & kRefNoIndex) || !(ref & kRefScopeImmediate) || (ref & kRefInstanceScope) ||
        (scope != kScopeLocal && scope != kScopeArgument) || vm::SecondType(word) == vm::kTypeNone8 ||
        vm::SecondType(word) == vm::kTypeNoneU)
        return VM_NotSupportedYet(word, sp, operand, c);
    RValue v;
    int32_t size = 0;
    if (!TakeTypedItem(vm::SecondType(word), sp, &v, &size)) {
        VM_Error(c, "Pop :: Execution Engine");
        return sp;
    }
    if (size == 16) VM_StoreUndefined(sp);
    const int32_t slot = static_cast<int32_t>(ref & 0x7FFFFFF);
    if (scope == kScopeLocal) {
        VM_StoreLocal(c, slot, v);
        return sp + size;
    }
    const int32_t k = slot - (BuiltinInstanceVarCount + 2);
    if (k < 0 || k >= c->argCount) {
        ReleaseValue(&v);
        VM_Error(c, "Pop :: Execution Error - Variable set failed %s - read only variable?",
                 VariableNameFromId(nullptr, scope, slot));
        return sp + size;
    }
    auto* p = reinterpret_cast<uint8_t*>(c->args + k);
    VM_ReleaseStackValue(p);
    VM_StoreValue(p, v);
    return sp + size;
}

uint8_t* DoPopLocalFast(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const uint32_t ref = VM_Load<uint32_t>(operand);
    if (!(ref & kRefNoIndex)) return VM_NotSupportedYet(word, sp, operand, c);  // element stores: array work
    if (!(ref & kRefScopeImmediate)) sp += 4;
    RValue v = VM_LoadValue(sp);
    VM_StoreUndefined(sp);
    VM_StoreLocal(c, static_cast<int32_t>(ref & 0x7FFFFFF), v);
    return sp + 16;
}

uint8_t* DoConvIntToVar(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c)
{
    const int32_t i = VM_Load<int32_t>(sp);
    sp = VM_EnsureRoom(c, sp, 12);
    sp -= 12;
    VM_StoreReal(sp, static_cast<double>(i));
    return sp;
}
