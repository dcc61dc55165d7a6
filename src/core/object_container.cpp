/*
 * Keeps a set of objects reachable by marking each of them whenever the container itself gets
 * marked. Add and Remove change only that set, and the destructor deletes the set but not the
 * objects in it. The two free functions at the end forward to the root container.
 */
#include "core/object_container.h"

#include "core/gc_generations.h"

GCObjectContainer* RootObjectContainer = nullptr;

GCObjectContainer::GCObjectContainer() : QvObjectBase(0, VALUE_UNSET), objects(new ObjectSet()) {
    kindTag = OBJECT_KIND_CONTAINER;
    Register();
}

GCObjectContainer::~GCObjectContainer() {
    delete objects;
    objects = nullptr;
    // Without this, ObjectContainer_Add and ObjectContainer_Remove would go on using a deleted
    // container.
    if (RootObjectContainer == this) RootObjectContainer = nullptr;
}

bool GCObjectContainer::Mark(uint32_t* bitmap, int32_t bitCount) {
    // When the base returns false, the set is not walked and false is passed on.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    int32_t cursor = -1;
    QvObjectBase* object;
    while (objects->Iterate(&cursor, &object, nullptr)) GCMarkObject(object, false);
    return true;
}

void GCObjectContainer::Free(bool keep) {
    FreeMembers(keep, nullptr);
    // Must come last: the destructor deletes the set, and no field may be touched afterwards.
    delete this;
}

void GCObjectContainer::FreeDeferred(bool keep, GCFreeContext* context) {
    FreeMembers(keep, context);
    delete this;
}

void GCObjectContainer::Add(QvObjectBase* object) {
    if (object == nullptr) return;
    objects->Insert(object, object);
    // Tells the collector of the new reference, since a young object may now be held only by an
    // older container.
    GC_RecordReference(this, object);
}

void GCObjectContainer::Remove(QvObjectBase* object) {
    if (object == nullptr) return;
    objects->Remove(object);
    ObjectSet_Shrink(objects);
}

void ObjectContainer_Add(QvObjectBase* object) {
    if (RootObjectContainer != nullptr) RootObjectContainer->Add(object);
}

void ObjectContainer_Remove(QvObjectBase* object) {
    if (RootObjectContainer == nullptr) return;
    // A game instance's physics body is released by the instance layer on
    // every path that frees an instance; the container only forgets it.
    RootObjectContainer->Remove(object);
}
