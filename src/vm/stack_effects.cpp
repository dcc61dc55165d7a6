#include "vm/stack_effects.h"

#include <algorithm>
#include <cstring>

#include "vm/opcodes.h"
#include "vm/value_slots.h"

namespace vm {

namespace {

constexpr uint32_t kRefNoIndex = 0x80000000u;
constexpr uint32_t kRefInstanceScope = 0x40000000u;
constexpr uint32_t kRefScopeImmediate = 0x20000000u;
constexpr int32_t kInstanceScopeBase = 100000;
constexpr int32_t kScopeStackTop = -9;
constexpr int32_t kScopeKeyed = -10;

int32_t Load32(const uint8_t* p)
{
    int32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

// Bytes of the target items a scope takes from below the reference items.
int32_t TargetBytes(int32_t scope)
{
    return scope == kScopeStackTop ? 16 : scope == kScopeKeyed ? 32 : 0;
}

// The reference items of a variable word: the index item (when there is
// one) lies above the scope item (when the scope is on the stack).
struct RefLayout {
    int32_t items = 0;       // bytes of index and scope items
    int32_t scopeAt = -1;    // offset of the scope item among them; -1: scope in the word
    int32_t scopeFlag = 0;   // added to a scope read from the stack
    int32_t targets = 0;     // target bytes of a scope the word names
    uint32_t ref = kRefNoIndex | kRefScopeImmediate;
};

RefLayout DecodeLayout(uint32_t word, const uint8_t* operand)
{
    RefLayout l;
    if (!HasOperand(word)) {
        l.targets = TargetBytes(Immediate(word));
        return l;
    }
    l.ref = static_cast<uint32_t>(Load32(operand));
    const int32_t index = (l.ref & kRefNoIndex) ? 0 : 4;
    l.scopeFlag = (l.ref & kRefInstanceScope) ? kInstanceScopeBase : 0;
    if (l.ref & kRefScopeImmediate) {
        l.targets = TargetBytes(Immediate(word) + l.scopeFlag);
        l.items = index;
    } else {
        l.scopeAt = index;
        l.items = index + 4;
    }
    return l;
}

// Bytes of a pushed constant by type (the debugger string pushes a record).
int32_t ConstantBytes(uint8_t type)
{
    switch (type) {
    case kTypeDouble:
    case kTypeInt64: return 8;
    case kTypeFloat:
    case kTypeInt32:
    case kTypeBool:
    case kTypeString:
    case kTypeDebugString:
    case kTypeImmediate: return 4;
    default: return 0;
    }
}

// Bytes of the value item pop stores, by its type; -1 for types it refuses.
int32_t StoredValueBytes(uint8_t type)
{
    switch (type) {
    case kTypeDouble:
    case kTypeInt64: return 8;
    case kTypeInt32:
    case kTypeBool:
    case kTypeString: return 4;
    case kTypeVariable: return 16;
    default: return -1;
    }
}

// Stack bytes of an item for conv: every type up to string has one.
int32_t ConvBytes(uint8_t type)
{
    return type == kTypeDouble || type == kTypeInt64 ? 8 : type == kTypeVariable ? 16 : type <= kTypeString ? 4 : 0;
}

StackEffect Fixed(int32_t need, int32_t delta, StackFlow flow = kFlowNext, StackTop top = kTopOther)
{
    StackEffect e;
    e.need = e.needMin = need;
    e.delta = e.deltaMax = delta;
    e.flow = flow;
    e.top = top;
    return e;
}

StackEffect Nothing() { return Fixed(0, 0, kFlowNext, kTopKeep); }

StackEffect Ends() { return Fixed(0, 0, kFlowEnd); }

// Marks an effect whose scope item decides whether target values below it
// are read; the nominal outcome (no target items) reads and leaves the most.
StackEffect WithScope(StackEffect e, const RefLayout& l, int32_t valueBefore)
{
    if (l.scopeAt < 0) return e;
    e.dynamic = kDynamicScope;
    e.scopeAt = static_cast<uint8_t>(valueBefore + l.scopeAt);
    return e;
}

StackEffect PushEffect(uint32_t word, const uint8_t* operand)
{
    const uint8_t t1 = FirstType(word);
    if (t1 != kTypeVariable) return ConstantBytes(t1) ? Fixed(0, ConstantBytes(t1)) : Nothing();
    const RefLayout l = DecodeLayout(word, operand);
    const int32_t need = l.items + l.targets;
    return WithScope(Fixed(need, 16 - need, kFlowNext, kTopValue), l, 0);
}

StackEffect PopEffect(uint32_t word, const uint8_t* operand, bool popLocalFast)
{
    const uint8_t t1 = FirstType(word), t2 = SecondType(word);
    if (t1 == kTypeImmediate) {  // the exchange form
        const int32_t size = StackItemSize(t2);
        const int32_t n = 4 * static_cast<int8_t>(word & 0xFF);
        const int32_t shift = 4 * static_cast<int8_t>((word >> 8) & 0xFF);
        if (size <= 0 || size > 16 || n < 0) return Ends();
        return Fixed(std::max(n + size, shift), -shift);
    }
    if (t1 != kTypeInt32 && t1 != kTypeVariable) return Ends();
    const RefLayout l = DecodeLayout(word, operand);
    if (popLocalFast) return Fixed(l.items + 16, -(l.items + 16));
    const bool deleteForm = t2 == kTypeNone8;
    int32_t value = 0;
    int32_t valueBefore = 0;
    if (!deleteForm) {
        // Type 9 stores nothing (it clears an enclosing local).
        value = t1 == kTypeVariable && t2 == kTypeNoneU ? 0 : StoredValueBytes(t2);
        if (value < 0) return Ends();
        if (t1 == kTypeInt32) valueBefore = value;
    }
    const int32_t need = value + l.items + l.targets;
    return WithScope(Fixed(need, deleteForm ? 16 - need : -need, kFlowNext, deleteForm ? kTopValue : kTopOther), l,
                     valueBefore);
}

StackEffect DupEffect(uint32_t word)
{
    const uint32_t imm = word & 0xFFFF;
    const uint32_t type = (word >> 16) & 0xFF;
    if (imm & 0x8000) {
        int32_t unit = 0;
        switch (type) {
        case kTypeInt32: unit = 4; break;
        case kTypeVariable: unit = 16; break;
        case kTypeDouble:
        case kTypeFloat:
        case kTypeInt64:
        case kTypeBool:
        case kTypeString: return Ends();  // raises
        default: return Nothing();
        }
        const int32_t a = static_cast<int32_t>(imm & 0x7FF) * unit;
        const int32_t b = static_cast<int32_t>((imm >> 11) & 0xF) * unit;
        return a == 0 || b == 0 ? Nothing() : Fixed(a + b, 0, kFlowNext, unit == 16 ? kTopValue : kTopOther);
    }
    int32_t size = 0;
    switch (type) {
    case kTypeDouble:
    case kTypeInt64: size = 8; break;
    case kTypeFloat:
    case kTypeInt32:
    case kTypeBool:
    case kTypeString: size = 4; break;
    case kTypeVariable: size = 16; break;
    default: return Nothing();
    }
    const int32_t bytes = (static_cast<int32_t>(imm) + 1) * size;
    return Fixed(bytes, bytes, kFlowNext, size == 16 ? kTopValue : kTopOther);
}

StackEffect ConvEffect(uint32_t word)
{
    const uint8_t from = FirstType(word), to = SecondType(word);
    if (Form(word) & 3) {
        const int32_t item = StackItemSize(from);
        const bool toBool = (Form(word) & 1) != 0;
        return Fixed(item, (toBool ? 4 : 16) - item, kFlowNext, toBool ? kTopOther : kTopValue);
    }
    if (from == kTypeString && to == kTypeString) return Fixed(4, 0);
    // The handler reads the value, then fails: the run ends there.
    if (from == kTypeVariable && to == kTypeVariable) return Fixed(16, 0, kFlowEnd);
    return Fixed(ConvBytes(from), ConvBytes(to) - ConvBytes(from), kFlowNext,
                 to == kTypeVariable ? kTopValue : kTopOther);
}

bool ObjectForm(uint8_t op, uint8_t form)
{
    switch (op) {
    case kOpAdd: return form == 1 || form == 2;
    case kOpRem: return false;
    case kOpMul:
    case kOpDiv:
    case kOpMod:
    case kOpSub: return form == 1;
    default: return form != 0;
    }
}

const SlotTable& SlotsOf(uint8_t op)
{
    switch (op) {
    case kOpAdd: return kAddSlots;
    case kOpSub: return kSubSlots;
    case kOpMul: return kMulSlots;
    case kOpAnd:
    case kOpOr: return kAndOrSlots;
    case kOpXor: return kXorSlots;
    case kOpShl:
    case kOpShr: return kShiftSlots;
    default: return kDivisionSlots;
    }
}

// The typed forms size the slot by the declared byte, which a raw string read
// as a number rewrites to the working byte of that moment: with a variable
// on the other side the slot then follows the variable's kind.
StackEffect TypedBinaryEffect(uint8_t op, uint32_t word)
{
    const uint8_t t1 = FirstType(word), t2 = SecondType(word);
    const int32_t need = StackItemSize(t1) + StackItemSize(t2);
    const bool asReal = op != kOpAdd && op != kOpMul;
    const SlotTable& slots = SlotsOf(op);
    static constexpr uint8_t kNumberKinds[] = {kTypeDouble, kTypeInt32, kTypeInt64, kTypeString};
    const int kinds = asReal ? 3 : 4;  // a string variable read as a number works as a double
    const int topCount = t1 == kTypeVariable ? kinds : 1;
    const int leftCount = t2 == kTypeVariable ? kinds : 1;
    int32_t least = 16, most = 0;
    for (int a = 0; a < topCount; ++a) {
        for (int b = 0; b < leftCount; ++b) {
            uint8_t declared = static_cast<uint8_t>((t2 << 4) | t1);
            uint8_t working = declared;
            if (t1 == kTypeVariable) working = static_cast<uint8_t>((working & 0xF0) | kNumberKinds[a]);
            else if (t1 == kTypeString && asReal) declared = working = working & 0xF0;
            if (t2 == kTypeVariable) working = static_cast<uint8_t>((working & 0x0F) | (kNumberKinds[b] << 4));
            else if (t2 == kTypeString && asReal) declared = working = working & 0x0F;
            least = std::min<int32_t>(least, slots[declared]);
            most = std::max<int32_t>(most, slots[declared]);
        }
    }
    StackEffect e = Fixed(need, least - need, kFlowNext, least == 16 && most == 16 ? kTopValue : kTopOther);
    e.deltaMax = most - need;
    if (least != most) e.dynamic = kDynamicFull;
    return e;
}

StackEffect UnaryEffect(uint8_t op, uint32_t word)
{
    const uint8_t t1 = FirstType(word), form = Form(word);
    const int32_t item = StackItemSize(t1);
    if (form == 1 || form == 2) {
        const bool toBool = op == kOpNot && form == 1;
        return Fixed(item, (toBool ? 4 : 16) - item, kFlowNext, toBool ? kTopOther : kTopValue);
    }
    if (t1 == kTypeString) return Fixed(4, 12, kFlowNext, kTopValue);  // becomes a real value
    return Fixed(item, 0, kFlowNext, t1 == kTypeVariable ? kTopValue : item ? kTopOther : kTopKeep);
}

StackEffect CallEffect(uint32_t word)
{
    const int32_t argc = static_cast<uint16_t>(Immediate(word));
    const uint8_t t1 = FirstType(word);
    if (t1 == kTypeVariable) {
        // The callee and self values lie above the arguments; a skipped call
        // (bad references ignored) drops only the callee.
        StackEffect e = Fixed(32 + 16 * argc, -16 - 16 * argc, kFlowNext, kTopValue);
        e.deltaMax = -16;
        return e;
    }
    if (t1 != kTypeInt32 || !HasOperand(word)) return Ends();
    return Fixed(16 * argc, 16 - 16 * argc, kFlowNext, kTopValue);
}

int32_t ReturnItemBytes(uint32_t word)
{
    if (((word >> 16) & 0xFF) > 15) return 0;
    const uint8_t t = FirstType(word);
    return t == kTypeImmediate ? 0 : StackItemSize(t);  // type 15 pushes its own undefined
}

StackEffect PopNullEffect(uint32_t word)
{
    if (OpcodeByte(word) == opbyte::kBreak) {
        const BreakForm* form = BreakFormOf(Immediate(word));
        if (!form) return Ends();  // "Unhandled break instruction"
        // pushaf and pushac leave an element value (or a pointer value to it).
        const StackTop top = form->immediate == kBreakPushAF || form->immediate == kBreakPushAC ? kTopValue
                             : form->need == 0 && form->delta == 0 ? kTopKeep
                             : form->immediate == kBreakChkIndex ? kTopKeep
                                                                 : kTopOther;
        return Fixed(form->need, form->delta, kFlowNext, top);
    }
    const int32_t size = StackItemSize(FirstType(word));
    return Fixed(size, -size);
}

StackEffect PushEnvEffect(uint32_t word)
{
    // The record replaces the target items: an object value, or a target code
    // (with -9 a value below it, decided by the code on the stack).
    const int32_t target = (word & 0x800000u) ? 16 : 4;
    StackEffect e = Fixed(target, kWithRecordMin - target, kFlowPushEnv);
    e.deltaMax = kWithRecordMax - target;
    e.dynamic = kDynamicFull;
    return e;
}

StackEffect PopEnvEffect(uint32_t word)
{
    const bool leave = ((word >> 16) & 0xFF) == 0xF0;
    StackEffect e = Fixed(leave ? kWithRecordMin : 4, -kWithRecordMin, leave ? kFlowLeaveEnv : kFlowPopEnv);
    e.deltaMax = 0;
    e.dynamic = kDynamicFull;
    return e;
}

}  // namespace

StackEffect StackEffectOf(uint32_t word, const uint8_t* operand, bool popLocalFast)
{
    const uint8_t op = HandlerIndex(word);
    switch (kEffectOfOp[op]) {
    case kEffectPush: return PushEffect(word, operand);
    case kEffectPushValue: return Fixed(0, 16, kFlowNext, kTopValue);
    case kEffectPushInt16: return Fixed(0, 4);
    case kEffectPop: return PopEffect(word, operand, popLocalFast);
    case kEffectDup: return DupEffect(word);
    case kEffectConv: return ConvEffect(word);
    case kEffectBinary:
        if (ObjectForm(op, Form(word))) {
            const int32_t need = StackItemSize(FirstType(word)) + StackItemSize(SecondType(word));
            return Fixed(need, 16 - need, kFlowNext, kTopValue);
        }
        return TypedBinaryEffect(op, word);
    case kEffectUnary: return UnaryEffect(op, word);
    case kEffectCompare: {
        const int32_t need = StackItemSize(FirstType(word)) + StackItemSize(SecondType(word));
        return Fixed(need, 4 - need);
    }
    case kEffectBranch: return Fixed(0, 0, kFlowJump, kTopKeep);
    case kEffectBranchIf: return Fixed(4, -4, kFlowBranch);
    case kEffectCall: return CallEffect(word);
    case kEffectPushEnv: return PushEnvEffect(word);
    case kEffectPopEnv: return PopEnvEffect(word);
    case kEffectRet: {
        StackEffect e = Fixed(ReturnItemBytes(word), 0, kFlowEnd);
        e.needMin = 0;  // at the top of a run ret reads nothing
        return e;
    }
    case kEffectExit: return Ends();
    case kEffectPopz: return PopNullEffect(word);
    }
    return Ends();
}

int VariableValueReads(uint32_t word, const uint8_t* operand, bool popLocalFast, int32_t targets, ValueStretch* out)
{
    const uint8_t op = HandlerIndex(word), t1 = FirstType(word), t2 = SecondType(word);
    if (OpcodeByte(word) == opbyte::kBreak) return 0;
    const RefLayout l = DecodeLayout(word, operand);
    if (targets == kAnyTargets) targets = l.targets;
    if (kEffectOfOp[op] == kEffectPush) {
        if (t1 != kTypeVariable || targets == 0) return 0;
        out[0] = {l.items, targets};
        return 1;
    }
    if (kEffectOfOp[op] != kEffectPop || (t1 != kTypeInt32 && t1 != kTypeVariable)) return 0;
    // The pre-decoded store to a local skips its scope item unread.
    if (popLocalFast) return out[0] = {l.items, 16}, 1;
    const bool storesValue = t2 == kTypeVariable;
    int n = 0;
    if (t1 == kTypeInt32) {
        // The value lies above the references (the delete form has none).
        const int32_t value = t2 == kTypeNone8 ? 0 : StoredValueBytes(t2);
        if (value < 0) return 0;
        if (storesValue) out[n++] = {0, 16};
        if (targets > 0) out[n++] = {value + l.items, targets};
        return n;
    }
    // The value lies below the references and the targets.
    const int32_t value = storesValue ? 16 : 0;
    if (targets + value > 0) out[n++] = {l.items, targets + value};
    return n;
}

int32_t StackNeedAt(uint32_t word, const uint8_t* operand, const uint8_t* sp, int32_t avail, bool popLocalFast,
                    bool inCall, int32_t* values)
{
    const StackEffect e = StackEffectOf(word, operand, popLocalFast);
    int32_t need = e.need;
    *values = 0;
    const uint8_t op = HandlerIndex(word);
    if (kEffectOfOp[op] == kEffectRet) {
        if (!inCall) need = 0;
        else if (FirstType(word) == kTypeVariable && need == 16) *values = 16;
    }
    if (e.dynamic == kDynamicScope) {
        if (avail < e.scopeAt + 4) return -1;
        const RefLayout l = DecodeLayout(word, operand);
        // In 64 bits: a scope item near the int32 limit plus the instance flag.
        const int64_t scope = int64_t(Load32(sp + e.scopeAt)) + l.scopeFlag;
        *values = scope == kScopeStackTop ? 16 : scope == kScopeKeyed ? 32 : 0;
        need += *values;
    } else if (op == kOpPushEnv && !(word & 0x800000u)) {
        if (avail < 4) return -1;
        if (Load32(sp) == kScopeStackTop) {
            need = 20;
            *values = 16;
        }
    } else if (op == kOpPopEnv) {
        if (avail < 4) return -1;
        const int32_t first = Load32(sp);
        if (first == -1) {
            need = kWithRecordMax;
        } else if (((word >> 16) & 0xFF) == 0xF0) {
            // Words up to the first zero word, then saved other and self.
            need = -1;
            for (int32_t at = 0; at + 4 <= avail; at += 4) {
                if (Load32(sp + at) == 0) {
                    need = at + 4 + 8;
                    break;
                }
            }
            if (need < 0) return -1;
        } else {
            need = first == 0 ? kWithRecordMin : 4;
        }
    }
    return need;
}

}  // namespace vm
