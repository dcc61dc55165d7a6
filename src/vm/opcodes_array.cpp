#include "vm/opcodes_array.h"

#include "core/array_ref.h"
#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "vm/array_access.h"
#include "vm/code.h"
#include "vm/runtime_error.h"
#include "vm/vm_error.h"

RefDynamicArrayOfRValue* SavedArrayReference = nullptr;

namespace {

// Instances are collected objects; the context keeps them as CInstance.
QvObjectBase* SelfObject(const VMExecContext* c) { return reinterpret_cast<QvObjectBase*>(c->self); }

// Raises the out-of-range error the last element access left, if any.
void RaiseIndexErrorIfSet() {
    if (ArrayIndexErrorState.flag == 0) return;
    const ArrayIndexError e = ArrayIndexErrorState;
    ArrayIndexErrorState_Clear();
    RaiseRuntimeError("Variable Index [%d] out of range [%d]", e.index, e.length);
}

// The array item of pushaf and pushac: an element reference names the slot
// that holds the array (any other ptr value names nothing); an array value on
// the stack is its own slot (held by `holder`).
RValue* ArraySlotOfItem(const RValue& item, RValue* holder) {
    if (item.Kind() == VALUE_PTR) return ElementRef_Resolve(item);
    *holder = item;
    return holder;
}

// Pushes the array on the collector's context stack when there is one.
class OptionalContextScope {
public:
    explicit OptionalContextScope(QvObjectBase* object) : pushed_(object != nullptr) {
        if (pushed_) ContextStackPush(object);
    }
    ~OptionalContextScope() {
        if (pushed_) ContextStackPop(1);
    }
    OptionalContextScope(const OptionalContextScope&) = delete;
    OptionalContextScope& operator=(const OptionalContextScope&) = delete;

private:
    bool pushed_;
};

}  // namespace

uint8_t* DoBreakChkIndex(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    const int32_t index = VM_Load<int32_t>(sp);
    if (index < 0) {
        VM_Error(c, "Array index must be positive");
    } else if (index >= kMaxArrayIndex) {
        VM_Error(c, "Array index must be < %d", kMaxArrayIndex);
    }
    return sp;
}

uint8_t* DoBreakPushAF(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    const int32_t index = VM_Load<int32_t>(sp);
    uint8_t* itemAt = sp + 4;
    const RValue item = VM_LoadValue(itemAt);
    RValue element;
    StoreUndefined(&element);
    {
        OwnedUndefined holder;
        RValue* slot = ArraySlotOfItem(item, &holder.v);
        if (slot == nullptr) {
            RaiseRuntimeError("Array setup incorrect");
            return itemAt;
        }
        // The item position is overwritten only once the read is done; until
        // then it still holds the stack's reference (in holder, when it is the
        // array, which lets it go at the end of this block or on a throw).
        VM_StoreUndefined(itemAt);
        ArrayIndexErrorState_Clear();
        ArrayGetElement(&element, slot, SelfObject(c), index, false, false);
    }
    VM_StoreValue(itemAt, element);
    RaiseIndexErrorIfSet();
    return itemAt;
}

uint8_t* DoBreakPopAF(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    const int32_t index = VM_Load<int32_t>(sp);
    const RValue target = VM_LoadValue(sp + 4);
    uint8_t* valueAt = sp + 20;
    uint8_t* const after = sp + 36;
    {
        // The value's reference moves off the stack; it goes at the end of
        // this block, or on a throw.
        OwnedUndefined value;
        value.v = VM_LoadValue(valueAt);
        VM_StoreUndefined(valueAt);
        // The last pushac's reference is used up however the store ends.
        struct ForgetArrayReference {
            ~ForgetArrayReference() { CurrentArrayReference = nullptr; }
        } forget;

        // Resolved now, after whatever ran since pushac: the element is found
        // in its array's current item block.
        RefDynamicArrayOfRValue* holding = nullptr;
        RValue* slot = ElementRef_Resolve(target, &holding);
        if (slot == nullptr) {
            CurrentArrayReference = nullptr;
            RaiseRuntimeError("Array setup incorrect");
            return after;
        }
        ArrayIndexErrorState_Clear();
        // The array holding the element is the barrier owner of what the
        // store makes (CurrentArrayReference names the same array when the
        // reference came from the last pushac, but may be stale otherwise).
        OptionalContextScope barrierOwner(holding);
        ArraySetElement(slot, &value.v, SelfObject(c), index);
    }
    RaiseIndexErrorIfSet();
    return after;
}

uint8_t* DoBreakPushAC(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    const int32_t index = VM_Load<int32_t>(sp);
    uint8_t* itemAt = sp + 4;
    const RValue item = VM_LoadValue(itemAt);
    RValue elementRef;
    StoreUndefined(&elementRef);
    {
        // The stack's own count of the item (when it is the array) goes at
        // the end of this block, or on a throw.
        OwnedUndefined holder;
        RValue* slot = ArraySlotOfItem(item, &holder.v);
        VM_StoreUndefined(itemAt);

        if (slot == nullptr || slot->Kind() != VALUE_ARRAY) {
            RaiseRuntimeError("variable is not an array");
            return itemAt;
        }
        if (index < 0 || slot->arr == nullptr) {
            const int32_t length = slot->arr != nullptr ? slot->arr->length : 0;
            RaiseRuntimeError("Variable Index [%d] out of range [%d]", index, length);
            return itemAt;
        }
        ArrayIndexErrorState_Clear();
        // The pointer targets an element of the array, which the collector
        // keeps (no collection runs inside script code).
        ArrayGetElement(&elementRef, slot, SelfObject(c), index, true, true);
    }
    VM_StoreValue(itemAt, elementRef);
    RaiseIndexErrorIfSet();
    return itemAt;
}

uint8_t* DoBreakSetOwner(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext*) {
    CurrentArrayOwner = int64_t(VM_Load<int32_t>(sp));
    return sp + 4;
}

uint8_t* DoBreakIsStaticOk(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    int32_t initialised = 0;
    if (c->code != nullptr) {
        const RValue* marker = c->code->GetStatics()->FindOwnSlot(kStaticsInitialisedId);
        initialised = marker != nullptr && marker->Kind() != VALUE_UNSET ? 1 : 0;
    }
    sp = VM_EnsureRoom(c, sp, 4) - 4;
    VM_Store<int32_t>(sp, initialised);
    return sp;
}

uint8_t* DoBreakSetStatic(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext* c) {
    if (c->code == nullptr) return sp;
    RValue* marker = c->code->GetStatics()->GetOrAddSlot(kStaticsInitialisedId);
    ReleaseValue(marker);
    marker->real = 1.0;
    marker->flags = kAllPropertyFlags;
    marker->kind = VALUE_REAL;
    return sp;
}

uint8_t* DoBreakSaveARef(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext*) {
    SavedArrayReference = CurrentArrayReference;
    return sp;
}

uint8_t* DoBreakRestoreARef(uint32_t, uint8_t* sp, const uint8_t*, VMExecContext*) {
    CurrentArrayReference = SavedArrayReference;
    SavedArrayReference = nullptr;
    return sp;
}

VMHandler ArrayBreakFormHandler(int16_t immediate) {
    static constexpr VMHandler kForms[9] = {
        DoBreakChkIndex, DoBreakPushAF,    DoBreakPopAF,    DoBreakPushAC,      DoBreakSetOwner,
        DoBreakIsStaticOk, DoBreakSetStatic, DoBreakSaveARef, DoBreakRestoreARef,
    };
    if (immediate > -1 || immediate < -9) return nullptr;
    return kForms[-immediate - 1];
}
