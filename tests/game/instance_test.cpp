// CInstance: defaults and flags, the object it takes over, the geometry
// setters, object changes and copies, the id hash and the instance iterator.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <new>

#include "core/object_table.h"
#include "vm/instance_lookup.h"
#include "game_objects_support.h"

namespace {

// Checks an instance through its life: creation from an object definition, changes through the
// setters, a move to another object, copying, and lookup by id or target. Definitions are made
// before their instances, since an instance takes its flags, depth and mask from the definition
// when it is created. Several tests read or replace global state, such as the tree statistics, the
// sprite services, the change queue and the id hash, so they reset it or leave it empty. The
// iterator tests depend on the lists that creation, object changes and deactivation put an
// instance in.
class InstanceTest : public GameObjectsTest {};

TEST_F(InstanceTest, DefaultsAndFlagsFollowTheObject)
{
    // Each of these values differs from what an instance without a definition would be expected to
    // hold, so the checks below show that it was taken over.
    CObjectDef* d = Def(0, "wall");
    d->flags = kObjectFlagSolid | kObjectFlagVisible | kObjectFlagPersistent | kObjectFlagTreeAllowed;
    d->depth = 7;
    d->maskIndex = 3;
    CInstance* i = Make(0, 100001);
    EXPECT_EQ(i->kindTag, OBJECT_KIND_INSTANCE);
    EXPECT_GE(i->tableIndex, 0);
    // An alarm of -1 is not running.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(i->i_timer[k], -1);
    EXPECT_EQ(i->i_gravitydir, 270.0f);
    EXPECT_EQ(i->i_imagescalex, 1.0f);
    EXPECT_EQ(i->i_imagealpha, 1.0f);
    EXPECT_EQ(i->i_imageblend, 0xFFFFFFu);
    // Start and previous position are both filled from the creation position, (10, 20) here.
    EXPECT_EQ(i->i_xstart, 10.0f);
    EXPECT_EQ(i->i_yprevious, 20.0f);
    EXPECT_EQ(i->layerId, -1);
    EXPECT_EQ(i->hoverState, 2);
    EXPECT_EQ(i->depth, 7.0f);
    EXPECT_EQ(i->i_maskindex, 3);
    EXPECT_EQ(i->flags & (kInstSolid | kInstVisible | kInstPersistent | kInstBoxDirty),
              kInstSolid | kInstVisible | kInstPersistent | kInstBoxDirty);
    // A link that points to itself is in no list.
    EXPECT_EQ(i->collisionLink.next, &i->collisionLink);
    EXPECT_EQ(d->ownInstances.count, 1);
    EXPECT_EQ(Instance_GetId(i), 100001);
}

// Instances start at their alignment (their per-frame fields' lines are the
// same in each), and the checks of pointers from untrusted values still
// know them as registered objects; a plain struct too.
TEST_F(InstanceTest, InstancesAreAlignedAndKnownAsObjects)
{
    Def(0, "mover");
    // Several instances, because a single one could land on an aligned address by chance.
    for (int32_t k = 0; k < 16; ++k) {
        CInstance* i = Make(0, 100001 + k);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(i) % kInstanceAlignment, 0u) << k;
        EXPECT_TRUE(ObjectTable_Holds(i)) << k;
        // An address inside an object is refused; only its start counts as the object.
        EXPECT_FALSE(ObjectTable_Holds(reinterpret_cast<unsigned char*>(i) + 8)) << k;
    }
    QvObjectBase* plain = QvObjectBase::Alloc(0, VALUE_UNSET, OBJECT_KIND_STRUCT, false);
    EXPECT_TRUE(ObjectTable_Holds(plain));
    int32_t onStack[64] = {};
    // The pointer is 64 bytes into the array, in readable memory that was never registered.
    EXPECT_FALSE(ObjectTable_Holds(onStack + 16));
    // Aligned blocks too small for an object.
    for (std::size_t size : {std::size_t(16), std::size_t(48)}) {
        // The lookup gets a pointer with strict alignment but too little memory behind it, so
        // neither alignment nor a read of object fields may decide the answer.
        void* block = ::operator new(size, std::align_val_t{128});
        EXPECT_FALSE(ObjectTable_Holds(block)) << size;
        ::operator delete(block, std::align_val_t{128});
    }
}

TEST_F(InstanceTest, UnknownObjectIndexLeavesNoDefinition)
{
    CInstance* i = Make(-1, 100001);
    // The index alone cannot tell this instance from one of object 0; the null object pointer
    // does.
    EXPECT_EQ(i->i_objindex, 0);
    EXPECT_EQ(i->object, nullptr);
    EXPECT_EQ(i->i_spriteindex, -1);
}

TEST_F(InstanceTest, AlarmsOutsideZeroToElevenAreIgnored)
{
    CInstance* i = Make(-1, 100001);
    // Slot 11 is the last one. Writing to 12 must neither store anything nor disturb it, and
    // reading outside the range gives -1, the same as an alarm that is off.
    i->Instance_SetAlarm(12, 5);
    i->Instance_SetAlarm(11, 5);
    EXPECT_EQ(i->Instance_GetAlarm(12), -1);
    EXPECT_EQ(i->Instance_GetAlarm(11), 5);
    EXPECT_EQ(i->Instance_GetAlarm(-1), -1);
}

TEST_F(InstanceTest, SettersMarkTheBoxOnlyOnChange)
{
    CInstance* i = Make(-1, 100001);
    // A new instance already has its box marked, so the flags are cleared to see what the setter
    // does.
    i->flags = 0;
    g_InstanceTreeStats = InstanceTreeStats{};
    i->Instance_SetImageXScale(2.0f);
    // The repeated value must not ask for a second tree update, so the count stays at 1.
    i->Instance_SetImageXScale(2.0f);
    EXPECT_EQ(g_InstanceTreeStats.requested, 1);
    EXPECT_TRUE(i->flags & kInstBoxDirty);
    EXPECT_FALSE(i->flags & kInstPlainDrawing);
    i->Instance_SetImageXScale(1.0f);
    EXPECT_TRUE(i->flags & kInstPlainDrawing);
    // Set directly, so the drawing flag is worked out again only by the angle setters that follow.
    // The angle ends at 0, but alpha 0.5 still rules plain drawing out.
    i->i_imagealpha = 0.5f;
    i->Instance_SetImageAngle(10.0f);
    i->Instance_SetImageAngle(0.0f);
    EXPECT_FALSE(i->flags & kInstPlainDrawing);  // alpha is not plain
    g_InstanceTreeStats = InstanceTreeStats{};
    // This is the creation position, so nothing changes and no update is requested. One changed
    // coordinate is enough to request it.
    i->Instance_SetPosition(10.0f, 20.0f);
    EXPECT_EQ(g_InstanceTreeStats.requested, 0);
    i->Instance_SetPosition(11.0f, 20.0f);
    EXPECT_EQ(g_InstanceTreeStats.requested, 1);
}

TEST_F(InstanceTest, SpriteChangeResetsAnIndexBeyondTheFrames)
{
    g_InstanceSpriteServices.exists = [](int32_t s) { return s == 1 || s == 2; };
    g_InstanceSpriteServices.frameCount = [](int32_t s) { return s == 1 ? 2 : 10; };
    CInstance* i = Make(-1, 100001);
    // Index 5.5 fits the 10 frames of sprite 2 and is kept, but lies beyond the 2 frames of sprite
    // 1 and falls back to 0.
    i->i_imageindex = 5.5f;
    i->Instance_SetSpriteIndex(2);
    EXPECT_EQ(i->i_imageindex, 5.5f);
    i->Instance_SetSpriteIndex(1);
    EXPECT_EQ(i->i_imageindex, 0.0f);
    EXPECT_EQ(i->Instance_GetImageNumber(), 2);
    // The services are global, so later tests would otherwise still see these sprites.
    g_InstanceSpriteServices = InstanceSpriteServices{};
}

TEST_F(InstanceTest, ChangeObjectQueuesAndKeepsTheOldListsUntilApplied)
{
    CObjectDef* a = Def(0, "a");
    CObjectDef* b = Def(1, "b");
    b->flags |= kObjectFlagSolid;
    CInstance* i = Make(0, 100001);
    i->Instance_ChangeObject(1);
    // Asking again for the object it already has must not queue the instance twice.
    i->Instance_ChangeObject(1);
    ASSERT_EQ(ObjectChangeQueue.count, 1);
    // The object pointer, index and flags switch at once, while list membership waits for the
    // queue; previousObject records whose lists still hold the instance.
    EXPECT_EQ(i->previousObject, a);
    EXPECT_EQ(i->object, b);
    EXPECT_EQ(i->i_objindex, 1);
    EXPECT_TRUE(i->flags & kInstObjectChangeQueued);
    EXPECT_TRUE(i->flags & kInstSolid);
    EXPECT_EQ(a->ownInstances.count, 1);
    // Destroying the instance drops it from the queue and from a's lists.
    delete i;
    // The list still holds the deleted pointer and is emptied before anything can use it again.
    instances_.clear();
    EXPECT_EQ(ObjectChangeQueue.count, 0);
    EXPECT_EQ(a->ownInstances.count, 0);
}

TEST_F(InstanceTest, CopyFromTakesTheIdButNotThePhysicsBody)
{
    Def(0, "a");
    CInstance* src = Make(0, 100001);
    CInstance* dst = Make(-1, 100002);
    src->i_x = 99.0f;
    src->i_timer[3] = 8;
    // A made-up address that is only compared, never read. It is set back to null after the copy
    // so that destroying the source does not treat it as a body.
    src->physicsObject = reinterpret_cast<void*>(0x10);
    src->AddRealMember("hp", 12.0);
    dst->Instance_CopyFrom(src, true);
    src->physicsObject = nullptr;
    // Source and copy now share one id.
    EXPECT_EQ(dst->i_id, 100001);
    EXPECT_EQ(dst->i_x, 99.0f);
    EXPECT_EQ(dst->i_timer[3], 8);
    EXPECT_EQ(dst->physicsObject, nullptr);
    EXPECT_EQ(dst->object, src->object);
    RValue* hp = dst->FindMember("hp");
    ASSERT_NE(hp, nullptr);
    EXPECT_EQ(hp->real, 12.0);
}

TEST_F(InstanceTest, IdHashFindsInsertedInstances)
{
    CInstance* i = Make(-1, 100513);
    // Both ids give 161 under the mask, so they share a chain, and each must be found behind or
    // before the other.
    CInstance* j = Make(-1, 100001);  // same bucket (id AND 511)
    InstanceIdHash_Insert(i);
    InstanceIdHash_Insert(j);
    EXPECT_EQ(FindInstanceById(100513), i);
    EXPECT_EQ(FindInstanceById(100001), j);
    InstanceIdHash_Remove(100513);
    EXPECT_EQ(FindInstanceById(100513), nullptr);
    InstanceIdHash_Remove(100001);
    // Nothing is left in the global hash for later tests.
    EXPECT_EQ(InstanceIdHash_Count(), 0);
}

// Collects the ids in visiting order, with -5 for an object that is not an instance. The iterator
// is initialised first, and a null current object ends the walk.
std::vector<int32_t> WalkTargets(int32_t target, CInstance* self, bool deactivated)
{
    std::vector<int32_t> ids;
    InstanceIterator it;
    InstanceIterator_Init(&it, target, self, nullptr, deactivated);
    for (QvObjectBase* o = InstanceIterator_Current(&it); o; InstanceIterator_Advance(&it), o = InstanceIterator_Current(&it))
        ids.push_back(o->kindTag == OBJECT_KIND_INSTANCE ? static_cast<CInstance*>(o)->i_id : -5);
    return ids;
}

TEST_F(InstanceTest, IteratorWalksListsQueuesAndDeactivatedInstances)
{
    Def(0, "parent");
    Def(1, "child", 0);
    Def(2, "other");
    // Links child to parent; without it a walk over object 0 would not reach the child's
    // instances.
    Object_LinkParents();
    CInstance* p = Make(0, 100001);
    Make(1, 100002);
    CInstance* queued = Make(2, 100003);
    queued->Instance_ChangeObject(0);  // in the change queue with object index 0
    // Built by hand rather than with Make, since it must sit in the deactivated list; adding it to
    // instances_ hands it to the fixture along with the others.
    auto* sleeping = new CInstance(0, 0, 100004, 1, false);
    instances_.push_back(sleeping);
    sleeping->flags |= kInstDeactivated | kInstInDeactivatedList;
    AppendDeactivated(sleeping);

    // The order is part of the expectation: the object's own instances, its children's, the queued
    // ones, then the deactivated ones if asked for.
    EXPECT_EQ(WalkTargets(0, nullptr, false), (std::vector<int32_t>{100001, 100002, 100003}));
    EXPECT_EQ(WalkTargets(0, nullptr, true), (std::vector<int32_t>{100001, 100002, 100003, 100004}));
    EXPECT_EQ(WalkTargets(-3, nullptr, false), (std::vector<int32_t>{100001, 100002, 100003}));
    EXPECT_EQ(WalkTargets(-1, p, false), (std::vector<int32_t>{100001}));
    // An id that no instance has and an object index that was never defined both give an empty
    // walk.
    EXPECT_TRUE(WalkTargets(100999, nullptr, false).empty());
    EXPECT_TRUE(WalkTargets(57, nullptr, false).empty());
    // Target -3 walks the current room, so without a room there is nothing to visit.
    g_RunState.currentRoom = nullptr;
    EXPECT_TRUE(WalkTargets(-3, nullptr, false).empty());
}

TEST_F(InstanceTest, FirstTargetSkipsDestroyedInstances)
{
    Def(0, "a");
    // Created first, so it would be the first hit if the destroyed flag were not checked. It stays
    // in the lists, as the flag alone does not remove it.
    CInstance* dead = Make(0, 100001);
    CInstance* live = Make(0, 100002);
    dead->flags |= kInstDestroyed;
    EXPECT_EQ(Instance_FindFirstTarget(0, nullptr, nullptr), live);
    EXPECT_EQ(Instance_FindFirstTarget(-3, nullptr, nullptr), live);
}

}  // namespace
