// The "resource" object: every asset of the game by name, its value the
// asset's index (a real, attributes 1). Families are added in a fixed order
// (objects, sprites, sounds, backgrounds, paths, fonts, timelines, scripts,
// rooms, shaders), so when two assets share a name the later family wins.
#pragma once

#include <cstdint>

class QvObjectBase;

// One asset family: its table size and the name of index i (null for an
// absent or deleted asset).
struct ResourceFamily {
    int32_t (*count)();
    const char* (*name)(int32_t index);
};

// The families BuildResourceObject lists, in their order. The asset tables
// belong to the subsystems above the object model: the game installs their
// families at start-up (game/asset_services.h). Until then the object is
// made empty.
struct ResourceObjectServices {
    const ResourceFamily* families = nullptr;
    int32_t familyCount = 0;
};
extern ResourceObjectServices g_ResourceObjectServices;

// Adds every present asset of the family to the object.
void AddResourceFamily(QvObjectBase* resource, const ResourceFamily& family);
