#include "game/sprite_users.h"

#include "game/instance.h"
#include "game/instance_access.h"
#include "game/instance_tree.h"
#include "game/run_state.h"

namespace {

void MarkDirty(CInstance* instance)
{
    instance->flags |= kInstBoxDirty;
    InstanceTree_QueueUpdate(instance);
}

}  // namespace

void Sprite_MarkInstancesDirty(int32_t sprite)
{
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr) return;
    for (CInstance* i = Room_FirstActive(room); i; i = Instance_NextActive(i))
        if (i->i_spriteindex == sprite) MarkDirty(i);
    for (CInstance* i = Room_FirstDeactivated(room); i; i = Instance_NextActive(i))
        if (i->i_spriteindex == sprite) MarkDirty(i);
}
