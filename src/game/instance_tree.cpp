/*
 * Keeps an R-tree of instance bounding boxes in step with the game by queueing changes and
 * applying them in one pass. Queue calls put an instance's link record at the front of the update
 * list; the flush takes the records off, refreshes each live instance's box and moves entries by
 * their previous rectangle. The flag kInstInTree on each instance tells whether an entry must be
 * removed before a new one goes in. Queries first call InstanceTree_EnsureObject, which picks tree
 * or scan and enters a target's instances on its first tree search.
 */
#include "game/instance_tree.h"

#include <cstddef>
#include <memory>

#include "game/instance_access.h"
#include "game/instance_bbox.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "sprite/skeleton_instance.h"

// Switched on by the first query for -3; from then on Eligible accepts any object that has
// kObjectFlagTreeAllowed.
bool InstanceTreeAllObjects = false;
InstanceLinkList InstanceTreeUpdateList;
InstanceLinkList CollisionList;
InstanceTreeStats g_InstanceTreeStats;

namespace {

// Null until Tree(), a rebuild or a reset makes one, and null again after InstanceTree_Delete.
std::unique_ptr<InstanceRTree> s_tree;

// Link records sit at fixed offsets in CInstance; the lists walk back from
// a record to its instance.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Winvalid-offsetof"
constexpr size_t kCollisionLinkAt = offsetof(CInstance, collisionLink);
constexpr size_t kTreeUpdateLinkAt = offsetof(CInstance, treeUpdateLink);
#pragma GCC diagnostic pop

// The offset must belong to the same link member the record is, or the result points at no
// instance.
CInstance* FromLink(InstanceLink* link, size_t at)
{
    return reinterpret_cast<CInstance*>(reinterpret_cast<char*>(link) - at);
}

// A null owner means the record is on no list, so a second call does nothing. The circular list
// with its sentinel head gives each linked record two real neighbours, so the ends need no special
// case.
void Unlink(InstanceLink& link)
{
    auto* list = static_cast<InstanceLinkList*>(link.owner);
    if (!list) return;
    link.previous->next = link.next;
    link.next->previous = link.previous;
    link = InstanceLink{&link, &link, nullptr};
    --list->count;
}

void PushFront(InstanceLinkList& list, InstanceLink& link)
{
    // Already the front (an instance moved again, its x and then its y):
    // taking it off and putting it back would leave the list as it is.
    if (list.head.next == &link) return;
    // The record may sit further back in this list or in another one. Moving the last of three
    // takes count from 3 to 2 and back to 3.
    Unlink(link);
    link.next = list.head.next;
    link.previous = &list.head;
    list.head.next->previous = &link;
    list.head.next = &link;
    link.owner = &list;
    ++list.count;
}

// Unlinks records one by one so that each loses its owner; resetting just the head would leave
// them pointing into the list.
void EmptyList(InstanceLinkList& list)
{
    while (!list.Empty()) Unlink(*list.head.next);
}

InstanceRTree* Tree()
{
    if (!s_tree) s_tree = std::make_unique<InstanceRTree>(kInstanceTreeNodesPerBlock);
    return s_tree.get();
}

// The object's instances are kept in the tree (collision events or named by a query).
bool ObjectKept(const CObjectDef* d) { return (d->flags & (kObjectFlagCollides | kObjectFlagKeptInTree)) != 0; }

// kObjectFlagTreeAllowed is required even for solid instances. InstanceTree_Tracks does not test
// it, so an instance can be queued and flushed yet get no entry from InstanceTree_Move.
bool Eligible(const CInstance* i)
{
    const CObjectDef* d = i->object;
    if (!d || (d->flags & kObjectFlagTreeAllowed) == 0) return false;
    return InstanceTreeAllObjects || ObjectKept(d) || (i->flags & kInstSolid);
}

// Removes the entry under the rectangle, then under the root's cover when
// the rectangle was stale.
void RemoveEntry(CInstance* i, const InstanceRTree::Rect& rect)
{
    if (s_tree->Remove(rect, i)) s_tree->Remove(InstanceRTree::NodeCover(s_tree->Root()), i);
}

// Enters an instance that a query brought into the tree.
void EnterDirectly(CInstance* i)
{
    // The box must be current before the insert, since a later removal looks the entry up by
    // i_bbox. Callers check kInstInTree first, which prevents a second entry.
    if (i->flags & kInstBoxDirty) Instance_ComputeBBox(i, false);
    Tree()->Insert(InstanceTree_BoxRect(i->i_bbox), i);
    i->flags |= kInstInTree;
}

// Also the reactivations no list holds yet: marking the object kept makes
// later tree updates take its instances, but theirs were asked for before.
void EnterObjectInstances(const CObjectDef* d)
{
    for (ObjectInstanceNode* n = ObjectDef_Instances(d); n && n->element; n = n->next) {
        CInstance* i = n->element;
        if (Instance_IsLive(i) && (i->flags & kInstInTree) == 0) EnterDirectly(i);
    }
    ForEachUnlistedReactivation(d->index, [](CInstance* i) {
        if ((i->flags & kInstInTree) == 0) EnterDirectly(i);
        return true;
    });
}

// The object's instances with its descendants'; the list keeps its count
// (walking it would make every query linear), and the reactivations no list
// holds yet.
int32_t CountInstances(const CObjectDef* d)
{
    int32_t count = d->descendantInstances.count;
    ForEachUnlistedReactivation(d->index, [&count](CInstance*) { return ++count, true; });
    return count;
}

}  // namespace

CInstance* CollisionList_Instance(InstanceLink* link) { return FromLink(link, kCollisionLinkAt); }
void CollisionList_Unlink(CInstance* instance) { Unlink(instance->collisionLink); }
void InstanceLinkList_PushFront(InstanceLinkList& list, InstanceLink& link) { PushFront(list, link); }
void InstanceLinkList_Unlink(InstanceLink& link) { Unlink(link); }

InstanceRTree* InstanceTree_Get() { return s_tree.get(); }
bool InstanceTree_Exists() { return s_tree != nullptr; }

InstanceRTree::Rect InstanceTree_BoxRect(const int32_t box[4])
{
    // Swapped corners are put in order: the box 10, 5, 2, 9 gives 2, 5, 10, 9.
    return InstanceRTree::Rect{box[0] < box[2] ? box[0] : box[2], box[1] < box[3] ? box[1] : box[3],
                               box[0] < box[2] ? box[2] : box[0], box[1] < box[3] ? box[3] : box[1]};
}

void InstanceTree_Add(CInstance* instance)
{
    if (!instance) return;
    Tree();
    Instance_ComputeBBox(instance, true);
    CollisionList_Queue(instance);
}

void InstanceTree_QueueTracked(CInstance* instance)
{
    // An instance queued again moves to the front rather than appearing twice, but the counter
    // still goes up.
    PushFront(InstanceTreeUpdateList, instance->treeUpdateLink);
    ++g_InstanceTreeStats.queued;
    CollisionList_Queue(instance);
}

void CollisionList_Queue(CInstance* instance)
{
    if (instance && instance->object && (instance->object->flags & kObjectFlagCollides))
        PushFront(CollisionList, instance->collisionLink);
}

void InstanceTree_FlushPending()
{
    while (!InstanceTreeUpdateList.Empty()) {
        InstanceLink* link = InstanceTreeUpdateList.head.next;
        CInstance* i = FromLink(link, kTreeUpdateLinkAt);
        // Taken off before the work, so an instance queued again meanwhile is handled later in
        // this same loop.
        Unlink(*link);
        ++g_InstanceTreeStats.flushed;
        if (!Instance_IsLive(i)) continue;
        auto* skeleton = static_cast<CSkeletonInstance*>(i->Instance_GetSkeleton());
        if (!skeleton) {
            Instance_ComputeBBox(i, true);
            continue;
        }
        // The entry is filed under the old box, which is about to be overwritten, so
        // InstanceTree_Move needs this copy.
        int32_t previous[4] = {i->i_bbox[0], i->i_bbox[1], i->i_bbox[2], i->i_bbox[3]};
        const SkeletonPose pose{i->Instance_GetImageIndex(), i->i_x, i->i_y, i->i_imagescalex, i->i_imagescaley,
                                i->i_imageangle};
        int32_t box[4];
        // Bounds go to a local box first; if the skeleton gives none, i_bbox is untouched and the
        // ordinary computation takes over.
        bool ok = false;
        {
            SkeletonInstanceScope scope(i);
            ok = skeleton->ComputeBounds(pose, box);
        }
        if (ok) {
            for (int k = 0; k < 4; ++k) i->i_bbox[k] = box[k];
            // This path writes the box itself, so it must also clear the dirty mark.
            i->flags &= ~kInstBoxDirty;
        } else {
            Instance_ComputeBBox(i, true);
        }
        InstanceTree_Move(i, previous);
    }
}

void InstanceTree_Move(CInstance* instance, const int32_t previous[4])
{
    if (!instance) return;
    const bool inTree = (instance->flags & kInstInTree) != 0;
    // An existing entry may be moved for an instance that is no longer live, but a new entry needs
    // a live one.
    if ((!inTree && !Instance_IsLive(instance)) || !Eligible(instance)) return;
    Tree();
    const InstanceRTree::Rect old = InstanceTree_BoxRect(previous);
    const InstanceRTree::Rect now = InstanceTree_BoxRect(instance->i_bbox);
    if (inTree) {
        // An unchanged rectangle costs no tree work.
        if (old == now) return;
        RemoveEntry(instance, old);
    }
    s_tree->Insert(now, instance);
    instance->flags |= kInstInTree;
}

void InstanceTree_Remove(CInstance* instance)
{
    if (!instance) return;
    if (s_tree && (instance->flags & kInstInTree)) RemoveEntry(instance, InstanceTree_BoxRect(instance->i_bbox));
    instance->flags &= ~kInstInTree;
    // The lists run through records inside the instance, so both must let go before its memory is
    // freed.
    Unlink(instance->treeUpdateLink);
    Unlink(instance->collisionLink);
}

int32_t InstanceTree_EnsureObject(int32_t target, CObjectDef** object)
{
    if (object) *object = nullptr;
    if (target >= 100000) return kTreeScan;
    if (target == -3) {
        if (InstanceTreeAllObjects) return kTreeSearch;
        InstanceTreeAllObjects = true;
        // Objects already kept are skipped. Each other definition offers its own instances, not
        // its descendants', so that an instance is not met again through a parent.
        Objects_ForEach([](CObjectDef* d) {
            if (ObjectKept(d)) return;
            d->flags |= kObjectFlagKeptInTree;
            for (ObjectInstanceNode* n = d->ownInstances.first; n && n->element; n = n->next) {
                CInstance* i = n->element;
                if (Instance_IsLive(i) && (i->flags & kInstInTree) == 0 && Instance_CollisionSprite(i))
                    EnterDirectly(i);
            }
        });
        ForEachUnlistedReactivation(-3, [](CInstance* i) {
            if ((i->flags & kInstInTree) == 0 && Instance_CollisionSprite(i)) EnterDirectly(i);
            return true;
        });
        return kTreeSearch;
    }
    CObjectDef* d = target >= 0 ? Object_Data(target) : nullptr;
    // Negative targets other than -3 end here too.
    if (!d) return kTreeNothing;
    if (object) *object = d;
    const int32_t count = CountInstances(d);
    if (count == 0) return kTreeNothing;
    // With a root level of 3, two instances are scanned and three go on to the tree. Without a
    // tree the limit is 0, so a scan is never chosen here. Coming before the marking, this leaves
    // a sparsely used object unmarked.
    if (count < (s_tree ? s_tree->Root()->level : 0)) return kTreeScan;
    if (ObjectKept(d) || InstanceTreeAllObjects) return kTreeSearch;
    Object_MarkKeptInTree(d);
    EnterObjectInstances(d);
    return kTreeSearch;
}

void InstanceTree_Delete()
{
    if (s_tree) ++g_InstanceTreeStats.deletes;
    s_tree.reset();
}

void InstanceTree_Rebuild(int32_t clearObjectFlags)
{
    ++g_InstanceTreeStats.rebuilds;
    s_tree = std::make_unique<InstanceRTree>(kInstanceTreeNodesPerBlock);
    CRoom* room = g_RunState.currentRoom;
    if (!room) return;
    // Must precede the loop, because InstanceTree_Tracks reads this flag to decide what gets
    // queued.
    if (clearObjectFlags) Objects_ForEach([](CObjectDef* d) { d->flags &= ~kObjectFlagKeptInTree; });
    for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext) {
        // The new tree holds no entries; a leftover flag would make InstanceTree_Move return early
        // for an unchanged box.
        i->flags &= ~kInstInTree;
        i->flags |= kInstBoxDirty;
        const CObjectDef* d = i->object;
        if (InstanceTree_Tracks(i)) {
            PushFront(InstanceTreeUpdateList, i->treeUpdateLink);
            CollisionList_Queue(i);
        }
        if (Instance_IsLive(i) && d && (d->flags & kObjectFlagTreeAllowed)) Instance_ComputeBBox(i, true);
    }
    // Deactivated instances lose the mark but are not queued.
    for (CInstance* i = Room_FirstDeactivated(room); i; i = i->roomNext) i->flags &= ~kInstInTree;
}

void InstanceTree_Reset()
{
    s_tree = std::make_unique<InstanceRTree>(kInstanceTreeNodesPerBlock);
    // Instances that outlive the reset are left unlinked and can be queued again normally.
    EmptyList(InstanceTreeUpdateList);
    EmptyList(CollisionList);
}
