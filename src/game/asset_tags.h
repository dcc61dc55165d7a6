// Asset tags: the TAGS chunk and the tag manager's operations.
//
// Two tables: the set of known tag names (each text interned once, so tags
// compare by pointer identity) and, per tagged asset, its list of tags keyed
// by AssetTagKey. Names read from the file point into the loaded game data
// image; names added at run time are copies owned by the set. A new load
// replaces both tables. Names are case-sensitive. Main thread only.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

// kind << 24 | (index & 0xFFFFFF); the kinds are the asset kind codes.
using AssetTagKey = uint32_t;
constexpr AssetTagKey AssetTag_Key(int32_t index, int32_t kind)
{
    return (static_cast<uint32_t>(kind) << 24) | (static_cast<uint32_t>(index) & 0xFFFFFFu);
}

inline constexpr uint32_t kTagsVersion = 1;

// An asset's tags: count used of capacity, each an interned name.
struct AssetTagList {
    int32_t count = 0;
    int32_t capacity = 0;
    const char** tags = nullptr;
};

// Creates both tables empty and fills them from the chunk. Another version
// logs "unknown TAGS_VERSION:%d expected:%d\n" and gives false with the
// tables empty; a malformed chunk gives false with *error set.
[[nodiscard]] bool TagManager_Load(const uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Reads the TAGS chunk for the walk: false only for a malformed chunk; a
// chunk of another version leaves the game without tags and the walk goes on.
[[nodiscard]] bool TAGS_Load(uint8_t* image, size_t imageSize, size_t data, uint32_t size, std::string* error);

// Replaces names[0..n) by their interned pointers, compacted to the front;
// unknown names are interned as copies when create is set (never the empty
// name), else dropped. The count kept.
int32_t TagManager_ResolveNames(const char** names, int32_t n, bool create);

// Each of these resolves the caller's names in place (see above).
// True when at least one name was new on the asset; the asset gets a list
// even when none was.
bool TagManager_AddTags(int32_t index, int32_t kind, const char** names, int32_t n);
// True when at least one was removed; the last tag moves into a removed place.
bool TagManager_RemoveTags(int32_t index, int32_t kind, const char** names, int32_t n);
// Empties the list (its capacity stays); false when the asset has none.
bool TagManager_ClearTags(int32_t index, int32_t kind);
// False for an asset without a list; `all` when no name is known; else every
// known name (all) or any one of them must be on the asset.
bool TagManager_HasTags(int32_t index, int32_t kind, const char** names, int32_t n, bool all);
// Null when the asset has no list.
const AssetTagList* TagManager_GetTags(int32_t index, int32_t kind);
// The indices of the assets of `kind` (any kind for -1) carrying any known
// name, once each, in table order; empty when no name is known.
std::vector<int32_t> TagManager_GetAssetIds(const char** names, int32_t kind, int32_t n);

// The asset-name lookup by index and kind (null for no asset), supplied by
// the asset lookups' owner.
using AssetNameLookup = const char* (*)(int32_t index, int32_t kind);
// The names of the assets of any kind carrying any known name; assets the
// lookup gives no name for are skipped.
std::vector<const char*> TagManager_GetAssetNames(const char** names, int32_t n, AssetNameLookup nameOf);

// Frees both tables and the run-time name copies (the image they point into
// is going away).
void TagManager_Reset();
