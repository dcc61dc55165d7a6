// A test-only game instance with the fields the core reads and writes, plus
// recording stand-ins for the game layer's list operations. Tests only: the
// real game instance lives with the game loop.
#pragma once

#include <string>
#include <vector>

#include "core/array_ref.h"
#include "core/gc_generations.h"
#include "core/object_base.h"
#include "core/object_table.h"

struct TestObjectDef {
    const char* name = "obj";
    TestObjectDef* parent = nullptr;
    int32_t objectIndex = 0;
    uint32_t flags = 0;
    bool usesPhysics = false;
};

struct TestPhysicsObject {};

struct TestPhysicsWorld {
    std::vector<TestPhysicsObject*> destroyed;
    void DestroyBody(TestPhysicsObject* body) { destroyed.push_back(body); }
};

class TestInstance : public QvObjectBase {
public:
    TestInstance() : QvObjectBase(0, VALUE_UNSET) {
        kindTag = OBJECT_KIND_INSTANCE;
        Register();
    }

    uint32_t flags = 0;  // instance flags (bit 1 deactivated, 0x40000 pending object change)
    int32_t id = 100000;
    int32_t objectIndex = 0;
    TestObjectDef* object = nullptr;
    TestObjectDef* previousObject = nullptr;
    TestPhysicsObject* physicsObject = nullptr;
    float depth = 0.0f;
    float sortedDepth = 0.0f;
    TestInstance* roomNext = nullptr;
    TestInstance* roomPrev = nullptr;
};

// The id of a TestInstance, -4 (noone) for anything else: an instance-id
// service for tests that hand instances to conversions.
inline int32_t TestInstance_Id(const QvObjectBase* o) {
    return o && o->kindTag == OBJECT_KIND_INSTANCE ? static_cast<const TestInstance*>(o)->id : -4;
}

struct TestRoom {
    TestInstance* activeHead = nullptr;
    TestInstance* activeTail = nullptr;
    int32_t activeCount = 0;
    TestPhysicsWorld* physicsWorld = nullptr;
};

// What the services asked of the game layer, in order.
inline std::vector<std::string>& GameLayerCalls() {
    static std::vector<std::string> calls;
    return calls;
}

inline void ForgetPendingInstance(TestInstance*) { GameLayerCalls().push_back("ForgetPendingInstance"); }
inline void InstanceTree_Remove(TestInstance*) { GameLayerCalls().push_back("InstanceTree_Remove"); }
inline void Object_RemoveInstance(TestObjectDef* o, TestInstance*) {
    GameLayerCalls().push_back(std::string("Object_RemoveInstance ") + o->name);
}
inline void Object_AddInstance(TestObjectDef* o, TestInstance*) {
    GameLayerCalls().push_back(std::string("Object_AddInstance ") + (o != nullptr ? o->name : "null"));
}
inline void Instance_CreatePhysicsFixture(TestInstance*, TestRoom*) {
    GameLayerCalls().push_back("Instance_CreatePhysicsFixture");
}

// Destroys every heap object still registered in the table (tests leave
// objects behind the way a game leaves them to the collector). Arrays are
// counted: a member or element holding one gives its reference back when its
// holder goes, and the last reference frees the array and takes it out of the
// table. So the other objects go first, then the arrays give back what they
// hold, and only the arrays nothing holds any more are destroyed outright;
// destroying a held array directly would leave its holder pointing at freed
// memory.
inline void DestroyAllRegisteredObjects() {
    for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
        QvObjectBase* o = g_ObjectTable.slots[i];
        if (o != nullptr && o->kindTag != OBJECT_KIND_ARRAY) delete o;
    }
    for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
        auto* array = static_cast<RefDynamicArrayOfRValue*>(g_ObjectTable.slots[i]);
        if (array == nullptr || array->items == nullptr) continue;
        for (int32_t k = 0; k < array->length; ++k) {
            ReleaseValue(&array->items[k]);
            array->items[k].kind = VALUE_UNDEFINED;
        }
    }
    for (int32_t i = 0; i < g_ObjectTable.capacity; ++i) {
        if (QvObjectBase* o = g_ObjectTable.slots[i]) delete o;
    }
}

// The end of a test that made collected objects: every object destroyed, the
// pools emptied, the table and the barrier state back to start-up.
inline void ResetCollectedObjects() {
    DestroyAllRegisteredObjects();
    QvObjectBase::PurgeFreePools();
    ObjectTable_Reset();
    GC_ResetBarrierState();
}
