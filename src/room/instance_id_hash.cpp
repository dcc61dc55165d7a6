#include "room/instance_id_hash.h"

#include <vector>

#include "game/instance.h"

void InstanceIdHash_Add(CInstance* instance)
{
    if (instance) InstanceIdHash_Insert(instance);
}

void InstanceIdHash_Remove(CInstance* instance)
{
    if (!instance) return;
    const int32_t id = instance->i_id;
    CInstance* first = InstanceIdHash_Find(id);
    if (first == instance) {
        InstanceIdHash_Remove(id);
        return;
    }
    if (!first) return;
    // Rare: another instance with the same id comes first. Take every node
    // of this id off and put the others back in their order, so lookups of
    // the id still find the same instance first.
    std::vector<CInstance*> same;
    for (CInstance* at = first; at; at = InstanceIdHash_Find(id)) {
        InstanceIdHash_Remove(id);
        same.push_back(at);
    }
    for (CInstance* other : same)
        if (other != instance) InstanceIdHash_Insert(other);
}
