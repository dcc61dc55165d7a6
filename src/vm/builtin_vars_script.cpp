// The rows that read the script engine's own state: the running call's
// arguments, the value constants and the last runtime error.
//
// The argument rows work on the running call's argument array
// (VM_CurrentArgs, VM_CurrentArgCount). A call owns exactly that many slots,
// so a write to a slot at or beyond the count is ignored: storing there
// would overwrite the interpreter's stack.
#include <cstdint>
#include <limits>

#include "core/string_record.h"
#include "vm/array_access.h"
#include "vm/builtin_vars_families.h"
#include "vm/builtin_vars_values.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Argument access takes two routes: the numbered getters and setters fix their slot at compile
// time, while the indexed form picks it at run time; both setters end in WriteArgumentSlot. Each
// access fetches the argument array and count anew, so it acts on whichever call is running at
// that moment. The constants are built directly in the output value, and the error rows read and
// write two globals, LastErrorOccurred and LastErrorText, independently of each other.
constexpr int32_t kArgumentSlots = 16;

bool ReadArgumentSlot(int32_t slot, int32_t index, RValue* out)
{
    RValue* args = VM_CurrentArgs();
    // Reading a slot the call did not pass succeeds with undefined: argument5 in a call with two
    // arguments raises nothing, unlike the indexed form in GV_Argument.
    if (args == nullptr || slot >= VM_CurrentArgCount()) return BVar_SetUndefined(out);
    // The direct struct copy is taken only for values IsPlainReadValue accepts and without an
    // index; everything else goes through ArrayGetElement.
    if (index == kNoArrayIndex && IsPlainReadValue(args[slot])) {
        *out = args[slot];
        return true;
    }
    // The output arrives without a valid value, so it gets a defined kind before the element layer
    // works on it.
    BVar_SetUndefined(out);
    return ArrayGetElement(out, &args[slot], nullptr, index, false, false);
}

bool WriteArgumentSlot(int32_t slot, int32_t index, RValue* value)
{
    RValue* args = VM_CurrentArgs();
    // An ignored write still returns true, so the script carries on without an error.
    if (args == nullptr || slot < 0 || slot >= VM_CurrentArgCount()) return true;
    ArraySetElement(&args[slot], value, nullptr, index);
    return true;
}

}  // namespace

// ---- arguments ---------------------------------------------------------------

bool GV_Argument(CInstance*, int32_t index, RValue* out)
{
    RValue* args = VM_CurrentArgs();
    if (args == nullptr || index < 0 || index >= VM_CurrentArgCount()) {
        RaiseRuntimeError("illegal access of argument, argument is not provided to script");
        // Reached only while errors are suppressed; the output is left unwritten.
        return false;
    }
    BVar_SetUndefined(out);
    CopyValue(out, &args[index]);
    return true;
}

bool SV_Argument(CInstance*, int32_t index, RValue* value)
{
    // BVar_Slot maps an index outside 0..15 to slot 0, so index 20 writes argument 0, whereas
    // index 5 in a two-argument call stays 5 and is ignored.
    return WriteArgumentSlot(BVar_Slot(index, kArgumentSlots), kBuiltinNoIndex, value);
}

template <int N>
bool GV_ArgumentN(CInstance*, int32_t index, RValue* out)
{
    return ReadArgumentSlot(N, index, out);
}

template <int N>
bool SV_ArgumentN(CInstance*, int32_t index, RValue* value)
{
    return WriteArgumentSlot(N, index, value);
}

// The header only declares the templates, so each slot number needs an explicit instantiation here
// for other source files to link against.
#define KV_ARGUMENT_ROW(n)                                          \
    template bool GV_ArgumentN<n>(CInstance*, int32_t, RValue*); \
    template bool SV_ArgumentN<n>(CInstance*, int32_t, RValue*);
KV_ARGUMENT_ROW(0)
KV_ARGUMENT_ROW(1)
KV_ARGUMENT_ROW(2)
KV_ARGUMENT_ROW(3)
KV_ARGUMENT_ROW(4)
KV_ARGUMENT_ROW(5)
KV_ARGUMENT_ROW(6)
KV_ARGUMENT_ROW(7)
KV_ARGUMENT_ROW(8)
KV_ARGUMENT_ROW(9)
KV_ARGUMENT_ROW(10)
KV_ARGUMENT_ROW(11)
KV_ARGUMENT_ROW(12)
KV_ARGUMENT_ROW(13)
KV_ARGUMENT_ROW(14)
KV_ARGUMENT_ROW(15)
#undef KV_ARGUMENT_ROW

bool GV_ArgumentCount(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, VM_CurrentArgCount()); }

// ---- constants ---------------------------------------------------------------

bool GV_PointerInvalid(CInstance*, int32_t, RValue* out)
{
    out->ptr = reinterpret_cast<void*>(~uintptr_t(0));
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

bool GV_PointerNull(CInstance*, int32_t, RValue* out)
{
    out->ptr = nullptr;
    out->flags = 0;
    out->kind = VALUE_PTR;
    return true;
}

bool GV_Undefined(CInstance*, int32_t, RValue* out) { return BVar_SetUndefined(out); }

bool GV_NaN(CInstance*, int32_t, RValue* out)
{
    BVar_SetReal(out, 0.0);
    // Must follow BVar_SetReal, which sets kind and flags but also stores 0.0; writing the bits
    // through i64 gives a fixed quiet NaN pattern.
    out->i64 = static_cast<int64_t>(0xFFF8000000000000ull);
    return true;
}

bool GV_Infinity(CInstance*, int32_t, RValue* out)
{
    return BVar_SetReal(out, std::numeric_limits<double>::infinity());
}

// ---- the last error ------------------------------------------------------------

bool GV_ErrorOccurred(CInstance*, int32_t, RValue* out) { return BVar_SetReal(out, LastErrorOccurred ? 1.0 : 0.0); }

bool SV_ErrorOccurred(CInstance*, int32_t, RValue* value)
{
    // 0.5 counts as true, 0.49 and negative numbers as false; NaN also gives false because the
    // comparison fails.
    LastErrorOccurred = BVar_Real(value) >= 0.5;
    return true;
}

bool GV_ErrorLast(CInstance*, int32_t, RValue* out) { return BVar_ReadText(LastErrorText, out); }
// Assigning anything but a string leaves the previous text in place.
bool SV_ErrorLast(CInstance*, int32_t, RValue* value) { return BVar_ShareText(&LastErrorText, value); }
