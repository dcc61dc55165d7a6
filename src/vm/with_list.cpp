/*
 * A repeated append moves an instance to the tail through a vector of places and a map into it,
 * both emptied together.
 */
#include "vm/with_list.h"

#include <cstddef>
#include <unordered_map>

namespace {
std::vector<CInstance*> s_order;
std::unordered_map<CInstance*, size_t> s_place;
}  // namespace

bool WithList_AppendCheck(CInstance* instance)
{
    auto [it, added] = s_place.try_emplace(instance, s_order.size());
    if (!added) {
        // Nulling keeps the other stored places right: A, B, A gives null, B, A.
        s_order[it->second] = nullptr;
        it->second = s_order.size();
    }
    s_order.push_back(instance);
    return !added;
}

void WithList_Append(CInstance* instance)
{
    WithList_AppendCheck(instance);
}

void WithList_Collect(std::vector<CInstance*>* out)
{
    out->clear();
    for (CInstance* instance : s_order)
        if (instance) out->push_back(instance);
}

void WithList_Clear()
{
    s_order.clear();
    s_place.clear();
}
