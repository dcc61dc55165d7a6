// GCObjectContainer: a set of objects kept alive by the container (kind tag 7).
// The root container is the global object's member "ObjectContainer"; the
// global object is a root of the oldest generation, so what it holds lives
// until it is removed (native-class prototypes, the method prototype).
#pragma once

#include "core/object_base.h"

class GCObjectContainer : public QvObjectBase {
public:
    GCObjectContainer();
    ~GCObjectContainer() override;

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;

    // Adds with the write barrier; Remove shrinks the set when sparse.
    void Add(QvObjectBase* object);
    void Remove(QvObjectBase* object);

    ObjectSet* objects = nullptr;  // capacity 8 when made
};

// The collector's root container; null before the game data is loaded.
extern GCObjectContainer* RootObjectContainer;

// Nothing happens before the root container exists.
void ObjectContainer_Add(QvObjectBase* object);
// A game instance's physics body is destroyed first (by the instance layer).
void ObjectContainer_Remove(QvObjectBase* object);
