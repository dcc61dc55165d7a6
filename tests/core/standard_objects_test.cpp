// Standard collected objects and the write barrier: function objects, weak
// references, containers, generations, the context stack and the gray list.
#include <gtest/gtest.h>

#include "core/gc_generations.h"
#include "core/object_container.h"
#include "core/script_ref.h"
#include "core/test_instance.h"
#include "core/weak_ref.h"
#include "vm/runtime_error.h"

namespace {

// The object table, barrier state and root container are globals, so they are reset on both sides
// of a test. Table indices therefore start again at 0 in each test, and several checks below rely
// on that.
class StandardObjectsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    void TearDown() override {
        // The global pointer is dropped first, so that it does not outlast the container when the
        // registered objects are destroyed.
        RootObjectContainer = nullptr;
        DestroyAllRegisteredObjects();
        QvObjectBase::PurgeFreePools();
        ObjectTable_Reset();
        GC_ResetBarrierState();
    }
    static QvObjectBase* NewStruct() { return QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false); }
};

// An object takes its generation from the current allocation generation, so that is set before
// each allocation. Storing a generation 0 object into a generation 4 owner makes set 0 remember
// the target and sets 1, 2 and 3 remember the owner, while set 4 stays empty.
TEST_F(StandardObjectsTest, BarrierRemembersYoungTargetAndOwnerInBetween) {
    GC_SetCurrentAllocGeneration(4);
    QvObjectBase* owner = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    QvObjectBase* young = NewStruct();
    owner->AddObjectMember("child", young);
    EXPECT_TRUE(GC_Generation(0).rememberedSet->Contains(young));
    EXPECT_FALSE(GC_Generation(0).rememberedSet->Contains(owner));
    for (int g = 1; g <= 3; ++g) EXPECT_TRUE(GC_Generation(g).rememberedSet->Contains(owner)) << g;
    EXPECT_EQ(GC_Generation(4).rememberedSet->Count(), 0);

    // Forgetting an object takes it out of the remembered set, which would otherwise still hold
    // its pointer.
    GC_ForgetObject(young);
    EXPECT_FALSE(GC_Generation(0).rememberedSet->Contains(young));
}

// Both objects share one generation, so the store creates no reference from old to young and every
// remembered set stays empty. A null owner or a null target is accepted and queues nothing.
TEST_F(StandardObjectsTest, BarrierIgnoresStoresIntoYoungerOrEqualOwners) {
    QvObjectBase* a = NewStruct();
    QvObjectBase* b = NewStruct();
    a->AddObjectMember("peer", b);
    for (int g = 0; g < kGCGenerationCount; ++g) EXPECT_EQ(GC_Generation(g).rememberedSet->Count(), 0);
    GC_RecordReference(nullptr, b);
    GC_RecordReference(a, nullptr);
    EXPECT_EQ(GrayList.count, 0);
}

// The reference arrives inside an RValue here instead of through AddObjectMember, and the barrier
// must still learn the owner. With owner generation 2 and target generation 0, set 0 gets the
// target and set 1 the owner. The context stack must be empty again afterwards.
TEST_F(StandardObjectsTest, ValueCopiesPassTheBarrierWithTheContextOwner) {
    GC_SetCurrentAllocGeneration(2);
    QvObjectBase* owner = NewStruct();
    GC_SetCurrentAllocGeneration(0);
    QvObjectBase* young = NewStruct();
    RValue v{};
    v.kind = VALUE_OBJECT;
    v.obj = young;
    owner->AddValueMember("copied", &v);
    EXPECT_TRUE(GC_Generation(0).rememberedSet->Contains(young));
    EXPECT_TRUE(GC_Generation(1).rememberedSet->Contains(owner));
    EXPECT_EQ(ContextStackCount(), 0);
}

// Fault guarded: a target stored into an owner the sweep will not trace again
// must be greyed, or the sweep in progress would free a live object.
TEST_F(StandardObjectsTest, StoreDuringCollectionGreysUnseenTargetInWindow) {
    QvObjectBase* owner = NewStruct();  // index 0
    QvObjectBase* target = NewStruct(); // index 1
    // These globals imitate a collection of generation 0 that is in its sweep. The window takes in
    // index 1, the target, but not index 0, the owner.
    MarkFrame = 1;
    GCCollectionInProgress = true;
    GCCollectedGeneration = 0;
    MarkLimit = 0;
    SweepWindow = {1, 2};  // the owner lies outside the window
    GC_RecordReference(owner, target);
    ASSERT_EQ(GrayList.count, 1);
    EXPECT_EQ(GrayList.items[0].pointer, target);
    EXPECT_NE(target->flags & kObjectFlagGrayQueued, 0u);
    GC_RecordReference(owner, target);  // already queued: not twice
    EXPECT_EQ(GrayList.count, 1);
    // Clearing the list also removes the queued flag from its objects. A flag left behind would
    // make later stores treat the object as already queued.
    GC_ClearGrayList();
    EXPECT_EQ(target->flags & kObjectFlagGrayQueued, 0u);
    SweepWindow = {};
}

// The object is of generation 3 and the limit is 1, so a plain mark passes over it. A forced mark
// queues it all the same, and the entry keeps the force flag.
TEST_F(StandardObjectsTest, MarkObjectRespectsLimitAndForce) {
    GC_SetCurrentAllocGeneration(3);
    QvObjectBase* old = NewStruct();
    MarkFrame = 1;
    MarkLimit = 1;
    GCMarkObject(old, false);
    EXPECT_EQ(GrayList.count, 0);
    GCMarkObject(old, true);
    ASSERT_EQ(GrayList.count, 1);
    EXPECT_EQ(GrayList.items[0].force, 1);
    RValue real{};
    GCMarkValue(real);  // not a reference
    EXPECT_EQ(GrayList.count, 1);
    GC_ClearGrayList();
}

// Marking sets the object's own bit at once but only queues what it refers to: the member and the
// prototype make two gray entries. The bitmap has 4 * 32 = 128 bits, which matches the limit
// passed to Mark.
TEST_F(StandardObjectsTest, MarkQueuesReferencesAndSetsTheBit) {
    QvObjectBase* o = NewStruct();
    QvObjectBase* child = NewStruct();
    QvObjectBase* proto = NewStruct();
    o->AddObjectMember("child", child);
    o->prototype = proto;
    o->flags |= kObjectFlagDisposed;
    MarkFrame = 1;
    MarkLimit = 0;
    uint32_t bitmap[4] = {};
    EXPECT_TRUE(o->Mark(bitmap, 128));
    // The first object after the table reset has index 0, hence bit 0 of word 0.
    EXPECT_EQ(bitmap[0] & 1u, 1u);
    EXPECT_EQ(o->flags & kObjectFlagDisposed, 0u);  // marked again: a later death calls dispose again
    EXPECT_EQ(GrayList.count, 2);
    EXPECT_FALSE(o->Mark(bitmap, 128));  // once per cycle
    GC_ClearGrayList();
}

// One object may be on the stack more than once. After a, b, a, popping one entry uncovers b, and
// popping ten from the remaining two just empties the stack.
TEST_F(StandardObjectsTest, ContextStackPushPopTop) {
    QvObjectBase* a = NewStruct();
    QvObjectBase* b = NewStruct();
    EXPECT_EQ(ContextStackTop(), nullptr);
    ContextStackPush(a);
    ContextStackPush(b);
    ContextStackPush(a);
    EXPECT_EQ(ContextStackTop(), a);
    ContextStackPop(1);
    EXPECT_EQ(ContextStackTop(), b);
    ContextStackPop(10);  // never below empty
    EXPECT_EQ(ContextStackCount(), 0);
    EXPECT_EQ(ContextStackTop(), nullptr);
}

TEST_F(StandardObjectsTest, ScriptRefRegistersWithUnsetBoundValues) {
    GC_SetCurrentAllocGeneration(4);
    auto* ref = new CScriptRef(0, VALUE_UNSET);
    EXPECT_EQ(ref->kindTag, OBJECT_KIND_SCRIPTREF);
    EXPECT_GE(ref->tableIndex, 0);
    EXPECT_EQ(ref->generation, 4);
    EXPECT_EQ(ref->boundValue.kind, uint32_t(VALUE_UNSET));
    EXPECT_EQ(ref->boundSelf.kind, uint32_t(VALUE_UNSET));
    // The index is saved first because FreeNow destroys the reference, after which its fields must
    // not be read.
    const int32_t index = ref->tableIndex;
    ref->FreeNow(false);  // destroyed, slot released
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
}

// Calls the getter with the argument layout of a script call. A null index is passed as an
// argument count of 0, and the result starts as undefined so that a value left unset would show.
RValue GetRef(CWeakRef* ref, RValue* index) {
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    RValue* args[1] = {index};
    WeakRef_GetRef(ref, nullptr, &result, index != nullptr ? 1 : 0, args);
    return result;
}

// A missing argument and the kNoArrayIndexOperand value both mean a read without an index, and
// both give the target. Building the reference raises the target's weakRefCount, and freeing the
// target sets the reference's pointer to null. Later reads then give a null VALUE_PTR, not an
// object.
TEST_F(StandardObjectsTest, WeakRefReadsTargetThenPtrZeroAfterItDies) {
    QvObjectBase* target = NewStruct();
    auto* ref = new CWeakRef(target);
    EXPECT_STREQ(ref->className, "WeakRef");
    EXPECT_EQ(ref->kindTag, OBJECT_KIND_WEAKREF);
    ASSERT_EQ(target->weakRefCount, 1);

    RValue noIndex{};
    noIndex.kind = VALUE_INT64;
    noIndex.i64 = kNoArrayIndexOperand;
    for (RValue* index : {static_cast<RValue*>(nullptr), &noIndex}) {
        RValue r = GetRef(ref, index);
        EXPECT_EQ(r.Kind(), uint32_t(VALUE_OBJECT));
        EXPECT_EQ(r.obj, target);
        EXPECT_EQ(r.flags, 0u);
    }

    target->FreeNow(false);
    EXPECT_EQ(ref->target, nullptr);
    RValue r = GetRef(ref, nullptr);
    EXPECT_EQ(r.Kind(), uint32_t(VALUE_PTR));
    EXPECT_EQ(r.ptr, nullptr);
}

// Index 0 is a real index, unlike the marker value, so the read raises an error even though this
// reference has no target at all.
TEST_F(StandardObjectsTest, IndexedWeakRefReadRaises) {
    auto* ref = new CWeakRef(nullptr);
    RValue index{};
    index.kind = VALUE_INT64;
    index.i64 = 0;
    try {
        GetRef(ref, &index);
        FAIL() << "no error raised";
    } catch (const QvZSLException& e) {
        ASSERT_EQ(e.GetValue().Kind(), uint32_t(VALUE_OBJECT));
        EXPECT_STREQ(e.Message(), "trying to index a property which is not an array");
    }
}

// Mend: a freed weak reference is destroyed (not leaked) and leaves its
// target's list, so the target never writes through a dangling pointer.
TEST_F(StandardObjectsTest, FreedWeakRefIsDestroyedAndLeavesTargetList) {
    QvObjectBase* target = NewStruct();
    auto* ref = new CWeakRef(target);
    // Saved before the free, since the reference is gone afterwards.
    const int32_t index = ref->tableIndex;
    ref->FreeNow(false);
    EXPECT_EQ(ObjectTable_Get(index), nullptr);
    EXPECT_EQ(target->weakRefCount, 0);
    target->FreeNow(false);  // clearing its (now empty) list touches nothing freed
}

TEST_F(StandardObjectsTest, RootContainerAddRemoveAndShrink) {
    QvObjectBase* o = NewStruct();
    ObjectContainer_Add(o);  // before the root container exists: nothing
    auto* root = new GCObjectContainer();
    RootObjectContainer = root;
    EXPECT_EQ(root->kindTag, OBJECT_KIND_CONTAINER);
    ObjectContainer_Add(o);
    EXPECT_TRUE(root->objects->Contains(o));

    std::vector<QvObjectBase*> many;
    for (int i = 0; i < 40; ++i) {
        many.push_back(NewStruct());
        root->Add(many.back());
    }
    // The container now holds 1 + 40 = 41 objects. Removing them all must bring the capacity down
    // again, to 8.
    EXPECT_EQ(root->objects->Capacity(), 128);
    for (QvObjectBase* m : many) root->Remove(m);
    ObjectContainer_Remove(o);
    EXPECT_EQ(root->objects->Count(), 0);
    EXPECT_EQ(root->objects->Capacity(), 8);
}

// Marking a container queues the objects it holds, which is what keeps them alive through a
// collection.
TEST_F(StandardObjectsTest, ContainerMarkQueuesItsObjects) {
    auto* box = new GCObjectContainer();
    QvObjectBase* held = NewStruct();
    box->Add(held);
    MarkFrame = 1;
    MarkLimit = 0;
    uint32_t bitmap[4] = {};
    EXPECT_TRUE(box->Mark(bitmap, 128));
    ASSERT_EQ(GrayList.count, 1);
    EXPECT_EQ(GrayList.items[0].pointer, held);
    GC_ClearGrayList();
    box->FreeNow(false);  // members freed, then destroyed
}

// The fields are first given values that differ from the reset state. Reset empties the sets and
// restores lastCollected to -1 and ratio to 4096, but the generation's number and traversalTime
// survive it.
TEST_F(StandardObjectsTest, GenerationResetKeepsTraversalTime) {
    GCGeneration& g = GC_Generation(2);
    g.AddObject(NewStruct());
    g.AddRoot(NewStruct(), true);
    g.lastCollected = 7;
    g.ratio = 1.0f;
    g.traversalTime = 55;
    g.Reset();
    EXPECT_EQ(g.rememberedSet->Count(), 0);
    EXPECT_EQ(g.rememberedSet->Capacity(), 16);
    EXPECT_EQ(g.rootCount, 0);
    EXPECT_EQ(g.lastCollected, -1);
    EXPECT_EQ(g.ratio, 4096.0f);
    EXPECT_EQ(g.number, 2);
    EXPECT_EQ(g.traversalTime, 55);
}

}  // namespace
