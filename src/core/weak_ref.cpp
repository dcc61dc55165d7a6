/*
 * Builds and tears down a two-way link between a weak reference and its target: the reference
 * holds a raw pointer, and the target lists the reference. Both sides must change together, or one
 * would be left pointing at a destroyed object. Scripts read the link through the getter installed
 * as the "ref" member.
 */
#include "core/weak_ref.h"

#include "core/gc_generations.h"
#include "core/script_services.h"

CWeakRef::CWeakRef(QvObjectBase* target_) : QvObjectBase(0, VALUE_UNSET) {
    kindTag = OBJECT_KIND_WEAKREF;
    Register();

    const ObjectModelServices& s = g_ObjectModelServices;
    if (s.objectPrototype != nullptr) {
        prototype = s.objectPrototype();
        GC_RecordReference(this, prototype);
    }
    getHook = s.standardGetHook;
    deleteHook = s.standardDeleteHook;
    defineHook = s.standardDefineHook;
    className = "WeakRef";
    if (s.newPropertyObject != nullptr) AddObjectMember("ref", s.newPropertyObject(this, WeakRef_GetRef, nullptr), 0);

    if (target_ != nullptr) {
        target = target_;
        target_->AddWeakRef(this);
    }
}

CWeakRef::~CWeakRef() {
    // The target must not keep a pointer to a destroyed reference.
    if (target == nullptr) return;
    QvObjectBase* t = target;
    for (int32_t i = 0; i < t->weakRefCount; ++i) {
        if (t->weakRefs[i] == this) {
            // The last entry fills the gap, so list order is not kept: removing a from [a, b, c]
            // leaves [c, b].
            t->weakRefs[i] = t->weakRefs[--t->weakRefCount];
            break;
        }
    }
    target = nullptr;
}

void CWeakRef::Free(bool keep) {
    QvObjectBase::Free(keep);
    // Comes last, since the base clean-up needs the object alive and no member may be touched
    // afterwards.
    delete this;
}

void CWeakRef::FreeDeferred(bool keep, GCFreeContext* context) {
    QvObjectBase::FreeDeferred(keep, context);
    delete this;
}

void WeakRef_GetRef(QvObjectBase* self, QvObjectBase*, RValue* result, int32_t argc, RValue** args) {
    const bool indexed = argc > 0 && args != nullptr && args[0] != nullptr && args[0]->i64 != kNoArrayIndexOperand;
    if (indexed) {
        Script_RaiseError("trying to index a property which is not an array");
        return;
    }
    // Any other kind of object gives null here and reads like a reference whose target is gone.
    auto* ref = dynamic_cast<CWeakRef*>(self);
    QvObjectBase* target = ref != nullptr ? ref->target : nullptr;
    ReleaseValue(result);
    result->flags = 0;
    if (target != nullptr) {
        result->kind = VALUE_OBJECT;
        result->obj = target;
    } else {
        result->kind = VALUE_PTR;
        result->ptr = nullptr;
    }
}
