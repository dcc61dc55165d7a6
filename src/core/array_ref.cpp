#include "core/array_ref.h"

#include "core/element_ref.h"
#include "core/gc_generations.h"
#include "core/memory_manager.h"

int64_t CurrentArrayOwner = 0;

namespace {

void SetItemUndefined(RValue* v) {
    v->i64 = 0;
    v->flags = 0;
    v->kind = VALUE_UNDEFINED;
}

// Drops an item of an array that is being freed. A nested array is another
// collected object that the same sweep may already have destroyed, so its
// count is not touched: a surviving array keeps one count too many, which
// costs at most one needless copy on a later write, never a wrong value.
void DropItem(RValue* v) {
    if (v->Kind() != VALUE_ARRAY) ReleaseValue(v);
    SetItemUndefined(v);
}

// Drops every item and frees the block; the array is left empty.
void ReleaseItems(RefDynamicArrayOfRValue* array) {
    for (int32_t i = 0; i < array->length; ++i) DropItem(&array->items[i]);
    KV_FREE(array->items);
    array->items = nullptr;
    array->length = 0;
    array->capacity = 0;
}

}  // namespace

RefDynamicArrayOfRValue::RefDynamicArrayOfRValue() : QvObjectBase(0, VALUE_UNSET) {
    kindTag = OBJECT_KIND_ARRAY;
    Register();
}

RefDynamicArrayOfRValue::~RefDynamicArrayOfRValue() {
    ElementRef_ForgetArray(this);
    ReleaseItems(this);
}

void RefDynamicArrayOfRValue::ClearWeakRefs() {
    QvObjectBase::ClearWeakRefs();
    ElementRef_ForgetArray(this);
}

bool RefDynamicArrayOfRValue::Mark(uint32_t* bitmap, int32_t bitCount) {
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    for (int32_t i = 0; i < length; ++i) GCMarkValue(items[i]);
    return true;
}

void RefDynamicArrayOfRValue::Free(bool keep) {
    FreeMembers(keep, nullptr);
    delete this;
}

void RefDynamicArrayOfRValue::FreeDeferred(bool keep, GCFreeContext* context) {
    FreeMembers(keep, context);
    for (int32_t i = 0; i < length; ++i) {
        RValue* v = &items[i];
        if (context != nullptr && v->Kind() == VALUE_STRING) {
            // The collector thread never touches string counts: the main
            // thread releases these before it destroys the array.
            context->DeferRelease(v, 0);
            continue;
        }
        DropItem(v);
    }
    // The destructor must not release the queued items a second time.
    length = 0;
    if (context != nullptr) {
        context->DeferArray(this);
    } else {
        delete this;
    }
}
