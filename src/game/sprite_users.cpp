/*
 * Walks the rooms' instance lists, linked through roomNext, for instances that a sprite change
 * affects. Marking stays within the current room, while dropping skeletons also covers the rooms
 * of the table.
 */
#include "game/sprite_users.h"

#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/run_state.h"
#include "room/room_table.h"
#include "sprite/skeleton_instance.h"

namespace {

void MarkDirty(CInstance* instance)
{
    instance->flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(instance);
}

void DropSkeletonsIn(CRoom* room, const void* data)
{
    if (room == nullptr) return;
    for (CInstance* first : {Room_FirstActive(room), Room_FirstDeactivated(room)})
        for (CInstance* i = first; i; i = i->roomNext) {
            const auto* skeleton = static_cast<const CSkeletonInstance*>(i->skeleton);
            if (skeleton != nullptr && skeleton->data == data) i->Instance_DeleteSkeleton();
        }
}

}  // namespace

void Sprite_MarkInstancesDirty(int32_t sprite)
{
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr) return;
    for (CInstance* i = Room_FirstActive(room); i; i = i->roomNext)
        if (i->i_spriteindex == sprite) MarkDirty(i);
    for (CInstance* i = Room_FirstDeactivated(room); i; i = i->roomNext)
        if (i->i_spriteindex == sprite) MarkDirty(i);
}

void Sprite_DropInstanceSkeletons(const void* data)
{
    // Null would otherwise match skeletons whose own data is null.
    if (data == nullptr) return;
    // The current room is handled apart from the table, so it is covered even when the table does
    // not hold it; the loop skips it to avoid a second walk.
    DropSkeletonsIn(g_RunState.currentRoom, data);
    for (int32_t r = 0; r < Room_Count(); ++r)
        if (CRoom* room = Room_Data(r); room != g_RunState.currentRoom) DropSkeletonsIn(room, data);
}
