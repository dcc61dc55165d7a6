// The instance iterator: one walk over every instance a target names. It
// reaches instances only through the access functions of
// instance_access.h, so it walks test tables and the game's alike.
//
// An object target runs through four states: the object's list of own and
// descendant instances (0), then the object-change queue (1), where only
// instances whose object index equals the target exactly count (the others
// are found in state 0 once the queue is applied), then the activation queue
// (2) for the reactivations no list holds yet, then, when asked, the room's
// deactivated list (3) for the other instances of the object or its
// descendants. An instance deactivated and reactivated in one pass is still
// in the lists, so state 2 leaves it to state 0: each instance comes once.
#include "core/global_object.h"
#include "core/instance_cast.h"
#include "vm/instance_access.h"
#include "vm/instance_lookup.h"

namespace {

int32_t ObjectIndexOf(const CInstance* instance) { return ObjectDef_Index(Instance_Object(instance)); }

// The first instance at or after the queue index whose object index is the target.
CInstance* ScanChangeQueue(InstanceIterator* it)
{
    const InstanceQueue& queue = ObjectChangeQueue;
    for (; it->queueIndex < queue.count; ++it->queueIndex) {
        CInstance* i = queue.items[it->queueIndex];
        if (i && ObjectIndexOf(i) == it->target) return i;
    }
    return nullptr;
}

// The first unlisted reactivation at or after the queue index that the
// target names and an earlier state has not given.
CInstance* ScanActivationQueue(InstanceIterator* it)
{
    if (!ActivationQueue_HoldsUnlisted) return nullptr;
    const InstanceQueue& queue = ActivationQueue;
    for (; it->queueIndex < queue.count; ++it->queueIndex) {
        CInstance* i = queue.items[it->queueIndex];
        if (!Instance_IsUnlistedReactivation(i) || !Instance_MatchesObjectTarget(i, it->target)) continue;
        const bool fromChangeQueue = it->target >= 0 && (Instance_Flags(i) & kInstanceFlagObjectChangeQueued) &&
                                     ObjectIndexOf(i) == it->target;
        if (!fromChangeQueue) return i;
    }
    return nullptr;
}

CInstance* ScanDeactivated(InstanceIterator* it)
{
    if (!it->includeDeactivated) return nullptr;
    if (!it->deactivatedStarted) {
        it->deactivatedStarted = true;
        it->deactivatedCursor = Room_FirstDeactivated(Room_Current());
    }
    for (; it->deactivatedCursor; it->deactivatedCursor = Instance_NextActive(it->deactivatedCursor)) {
        CInstance* i = it->deactivatedCursor;
        if (ActivationQueue_HoldsUnlisted && Instance_IsUnlistedReactivation(i)) continue;  // given in state 2
        if (ObjectDef_IsOrDescendsFrom(Instance_Object(i), it->target)) return i;
    }
    return nullptr;
}

}  // namespace

void InstanceIterator_Init(InstanceIterator* it, int32_t target, CInstance* self, CInstance* other,
                           int32_t includeDeactivated)
{
    *it = InstanceIterator{};
    it->target = target;
    it->includeDeactivated = includeDeactivated != 0;
    switch (target) {
    case -1: it->single = AsObject(self); return;
    case -2: it->single = AsObject(other); return;
    case -5: it->single = GlobalObject; return;
    case -3: {
        CRoom* room = Room_Current();
        if (!room) return;  // nothing without a room
        it->state = -2;
        it->allCursor = Room_FirstActive(room);
        return;
    }
    default: break;
    }
    if (target > 99999) {
        it->single = AsObject(FindInstanceById(target));
        return;
    }
    it->object = Object_Data(target);
    if (!it->object) {
        // Unknown object (or another negative code): the walk yields nothing.
        it->state = -1;
        it->single = nullptr;
        return;
    }
    it->state = 0;
    it->node = ObjectDef_Instances(it->object);
    if (!it->node || !it->node->element) {
        it->state = 1;
        it->queueIndex = 0;
    }
}

QvObjectBase* InstanceIterator_Current(InstanceIterator* it)
{
    switch (it->state) {
    case -2:
        if (it->allCursor) return AsObject(it->allCursor);
        it->state = -3;
        it->queueIndex = 0;
        [[fallthrough]];
    case -3: return AsObject(ScanActivationQueue(it));
    case -1: return it->single;
    case 0: return it->node ? AsObject(it->node->element) : nullptr;
    default: break;
    }
    if (it->state == 1) {
        if (CInstance* i = ScanChangeQueue(it)) return AsObject(i);
        it->queueIndex = 0;
        it->state = 2;
    }
    if (it->state == 2) {
        if (CInstance* i = ScanActivationQueue(it)) return AsObject(i);
        it->queueIndex = 0;
        it->state = 3;
    }
    return AsObject(ScanDeactivated(it));
}

void InstanceIterator_Advance(InstanceIterator* it)
{
    switch (it->state) {
    case -2: it->allCursor = Instance_NextActive(it->allCursor); return;
    case -3:
        if (it->queueIndex < ActivationQueue.count) ++it->queueIndex;
        return;
    case -1: it->single = nullptr; return;
    case 0:
        it->node = it->node ? it->node->next : nullptr;
        if (!it->node || !it->node->element) {
            it->queueIndex = 0;
            it->state = 1;
        }
        return;
    case 1:
        if (it->queueIndex < ObjectChangeQueue.count) ++it->queueIndex;
        else it->state = 2, it->queueIndex = 0;
        return;
    case 2:
        if (it->queueIndex < ActivationQueue.count) ++it->queueIndex;
        else it->state = 3, it->queueIndex = 0;
        return;
    case 3:
        if (it->deactivatedCursor) it->deactivatedCursor = Instance_NextActive(it->deactivatedCursor);
        return;
    default: return;
    }
}

// ---- the lookups of instance_lookup.h ----------------------------------------

QvObjectBase* InstanceLookup_FirstLiveTarget(int32_t target, CInstance* self, CInstance* other)
{
    InstanceIterator it;
    InstanceIterator_Init(&it, target, self, other, 0);
    const bool skipDead = it.state != -1;  // self, other, global and ids are taken as they are
    for (QvObjectBase* o = InstanceIterator_Current(&it); o; InstanceIterator_Advance(&it), o = InstanceIterator_Current(&it)) {
        if (!skipDead || o->kindTag != OBJECT_KIND_INSTANCE) return o;
        if ((Instance_Flags(AsInstance(o)) & (kInstanceFlagDestroyed | kInstanceFlagDeactivated)) == 0)
            return o;
    }
    return nullptr;
}
