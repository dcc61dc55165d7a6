// The gamepad system events queued so far ("event_type", "pad_index"), taken
// off the request queue.
#pragma once

#include <string>
#include <vector>

#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "vm/string_values.h"

namespace padtest {

// Turns queued system events into plain type and index pairs that a test can compare as a list and
// read in a failure message. Reading them also empties the whole request queue, entries of other
// kinds included, so a later call returns just what was queued in between.
struct Posted {
    std::string type;
    double index;
    bool operator==(const Posted&) const = default;
};

inline std::ostream& operator<<(std::ostream& out, const Posted& p) { return out << p.type << "/" << p.index; }

inline std::vector<Posted> TakePosted()
{
    std::vector<Posted> out;
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
        const auto* payload = static_cast<const AsyncEventPayload*>(r->payload);
        if (!payload || payload->kind != ASYNC_SYSTEM_EVENT) continue;
        CDS_Map* map = DsMap_Get(payload->mapId);
        if (!map) continue;
        // An entry without one of the keys, or with a value of another kind, keeps the
        // placeholder, so the comparison shows what was absent.
        Posted p{"<none>", -1};
        for (const char* key : {"event_type", "pad_index"}) {
            RValue k{};
            CreateStringValue(&k, key);
            const DsMapEntry* e = map->Find(k);
            ReleaseValue(&k);
            if (!e) continue;
            if (e->value.Kind() == VALUE_STRING) p.type = e->value.str->text;
            if (e->value.Kind() == VALUE_REAL) p.index = e->value.real;
        }
        out.push_back(p);
    }
    AsyncRequests_FreeAll();
    return out;
}

}  // namespace padtest
