/*
 * Collapses an instance's box to the single pixel nearest its position, halves going to the even
 * neighbour, and marks the box current before queueing any tree update.
 */
#include "game/instance_bbox_seam.h"

#include <cmath>

#include "game/instance.h"
#include "game/instance_tree_seam.h"
#include "vm/value_conversions.h"

void Instance_ComputeBBox(CInstance* instance, bool updateTree)
{
    const int32_t x = TruncateToInt32(std::nearbyint(instance->i_x));
    const int32_t y = TruncateToInt32(std::nearbyint(instance->i_y));
    instance->i_bbox[0] = x;
    instance->i_bbox[1] = y;
    instance->i_bbox[2] = x;
    instance->i_bbox[3] = y;
    instance->flags &= ~kInstBoxDirty;
    if (updateTree) InstanceTree_QueueUpdate(instance);
}
