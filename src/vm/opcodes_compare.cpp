// The comparison opcode, minimal: typed kinds 1 to 6 over double, int32 and
// variable operands holding a real, bool or int32, through the difference
// and the math epsilon. Strings, int64, undefined, references and the
// object-model kinds raise "opcode not supported yet" until the comparison
// work completes this file.
#include <cmath>

#include "core/value.h"
#include "vm/interpreter.h"
#include "vm/opcode_handlers.h"
#include "vm/opcodes.h"
#include "vm/vm_error.h"



namespace {

enum class Operand { Double, Int32, Unsupported, Malformed };

Operand Resolve(uint8_t type, const uint8_t* p, double* d, int32_t* i, int32_t* size)
{
    switch (type) {
    case vm::kTypeDouble:
        *size = 8;
        *d = VM_Load<double>(p);
        return Operand::Double;
    case vm::kTypeInt32:
        *size = 4;
        *i = VM_Load<int32_t>(p);
        return Operand::Int32;
    case vm::kTypeVariable: {
        *size = 16;
        const RValue v = VM_LoadValue(p);
        switch (v.kind) {
        case VALUE_REAL:
        case VALUE_BOOL:
            *d = v.real;
            return Operand::Double;
        case VALUE_INT32:
            *i = v.i32;
            return Operand::Int32;
        case VALUE_VEC3:
        case VALUE_VEC4:
        case VALUE_VEC44:
        case VALUE_ACCESSOR:
        case VALUE_NULL:
            return Operand::Malformed;
        default:
            return v.kind > VALUE_BOOL ? Operand::Malformed : Operand::Unsupported;
        }
    }
    default:
        return Operand::Unsupported;
    }
}

bool Apply(int32_t kind, double d, double e)
{
    if (std::isnan(d)) return false;
    switch (kind) {
    case 1: return d < -e;
    case 2: return d <= e;
    case 3: return d >= -e && d <= e;
    case 4: return d < -e || d > e;
    case 5: return d >= -e;
    default: return d > e;
    }
}

}  // namespace

uint8_t* DoSet(uint32_t word, uint8_t* sp, const uint8_t* operand, VMExecContext* c)
{
    const int32_t kind = vm::Form(word);
    if (kind < 1 || kind > 6) return VM_NotSupportedYet(word, sp, operand, c);
    double dr = 0, dl = 0;
    int32_t ir = 0, il = 0, sizeR = 0, sizeL = 0;
    const Operand r = Resolve(vm::FirstType(word), sp, &dr, &ir, &sizeR);
    if (r == Operand::Unsupported) return VM_NotSupportedYet(word, sp, operand, c);
    if (r == Operand::Malformed) VM_Error(c, "DoSet :1: Malformed variable");
    const Operand l = Resolve(vm::SecondType(word), sp + sizeR, &dl, &il, &sizeL);
    if (l == Operand::Unsupported) return VM_NotSupportedYet(word, sp, operand, c);
    if (l == Operand::Malformed) VM_Error(c, "DoSet :2: Malformed variable");

    bool result = false;
    if (r == Operand::Int32 && l == Operand::Int32) {
        result = Apply(kind, static_cast<double>(static_cast<int64_t>(il) - ir), MathEpsilon);
    } else if (r != Operand::Malformed && l != Operand::Malformed) {
        const double left = l == Operand::Int32 ? il : dl;
        const double right = r == Operand::Int32 ? ir : dr;
        double d = left - right;
        if (std::isnan(d) && r == Operand::Double && l == Operand::Double) {
            if (std::isinf(left) && std::isinf(right)) d = 0.0;
            else if (std::isnan(left) && std::isnan(right)) d = 2 * MathEpsilon;
        }
        result = Apply(kind, d, MathEpsilon);
    } else {
        result = kind == 4;  // a malformed operand makes the pair unequal
    }
    uint8_t* out = sp + sizeR + sizeL - 4;
    VM_Store<int32_t>(out, result ? 1 : 0);
    return out;
}
