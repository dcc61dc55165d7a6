// CWeakRef: a reference that does not keep its target alive (kind tag 6).
//
// The target lists its weak references; when the target is freed it clears
// them (ClearWeakRefs) and the reference reads back as the ptr value 0. While
// the target lives, marking the target marks its weak-reference objects. A
// weak reference that dies first takes itself off its target's list.
#pragma once

#include "core/object_base.h"

class CWeakRef : public QvObjectBase {
public:
    // Registers the object, makes it a plain "WeakRef" object with a "ref"
    // member, and lists it on the target (null for none).
    explicit CWeakRef(QvObjectBase* target = nullptr);
    ~CWeakRef() override;

    // Freed weak references are destroyed, not pooled (tag 6 has no pool).
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    QvObjectBase* target = nullptr;
};

// The 64-bit index operand of an access without an array index.
inline constexpr int64_t kNoArrayIndexOperand = int64_t(int32_t(0x80000000u));

// The "ref" getter, in the object model's native shape. args[0], when given,
// is the access's index operand (int64); no argument or kNoArrayIndexOperand means no
// index. Gives the target as an object value (flags 0), or the ptr value 0 once
// the target is gone; an indexed access raises "trying to index a property
// which is not an array".
void WeakRef_GetRef(QvObjectBase* self, QvObjectBase* other, RValue* result, int32_t argc, RValue** args);
