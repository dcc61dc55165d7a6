// The asset tables' lookup by name and the name of an asset by index and kind.
//
// Every asset is an index into the table of its kind; the kind codes are
// shared by the whole system (tag keys, asset_get_type, the asset constants).
// The tables belong to the subsystems above the script layer: the game
// installs their lookups at start-up (game/asset_services.h). Until then no
// name is found (-1) and no index has a name (null).
#pragma once

#include <cstdint>

enum AssetKind : int32_t {
    kAssetUnknown = -1,
    kAssetObject = 0,
    kAssetSprite = 1,
    kAssetSound = 2,
    kAssetRoom = 3,
    kAssetBackground = 4,  // the background table of a game without layers
    kAssetPath = 5,
    kAssetScript = 6,  // the index is the script's function id (100,000 + script index)
    kAssetFont = 7,
    kAssetTimeline = 8,
    kAssetTiles = 9,  // the background table of a layer-mode game (tilesets)
    kAssetShader = 10,
    kAssetSequence = 11,
    kAssetAnimationCurve = 12,
};

struct AssetLookupServices {
    int32_t (*findByName)(const char* name, int32_t* kind) = nullptr;
    const char* (*nameByIndex)(int32_t index, int32_t kind) = nullptr;
};
extern AssetLookupServices g_AssetLookupServices;

// Asset index by name over the asset tables, -1 when none; kind receives the
// asset's table (untouched when nothing is found; may be null).
int32_t FindAssetByName(const char* name, int32_t* kind);

// The name of an existing asset of that kind, null otherwise. Scripts accept
// an index from 0 or an id from 100,000 and are named without their
// "zsl_Script_" prefix; kinds 4 and 9 both name the background table.
const char* AssetNameByIndex(int32_t index, int32_t kind);
