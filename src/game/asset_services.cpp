/*
 * Connects the script layer's asset lookups to the tables of the subsystems. Installing fills two
 * global service structs with a search from name to index and kind, the reverse from index and
 * kind to name, and a list of count and name functions per family. Nothing is cached here, so a
 * call sees the tables as they are at that moment. The two lookups cover sequences and animation
 * curves, which the family list leaves out.
 */
#include "game/asset_services.h"

#include <cstring>
#include <iterator>

#include "audio/sound_assets.h"
#include "core/header_flags.h"
#include "game/object_definitions.h"
#include "game/timelines.h"
#include "gfx/shader_table.h"
#include "objmodel/resource_object.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_tables.h"
#include "sprite/background_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "vm/asset_lookup.h"
#include "vm/builtin_registry.h"
#include "vm/script_table.h"

namespace {

// Only the stored name may be null; the searched name must not be, which FindAssetInTables checks
// before it calls any search.
bool SameAssetName(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// The first index of a table whose present entry has the name, else -1.
template <class Exists, class Name>
int32_t FirstAssetNamed(const char* name, int32_t count, Exists exists, Name nameOf)
{
    // The existence test comes first, so the name function is not asked about a gap in the table.
    for (int32_t i = 0; i < count; ++i)
        if (exists(i) && SameAssetName(nameOf(i), name)) return i;
    return -1;
}

// Scripts are searched from the last; a stored name matches with or without
// its "zsl_Script_" prefix. The answer is the script's function id.
int32_t FindScriptAsset(const char* name)
{
    static constexpr char kPrefix[] = "zsl_Script_";
    // The terminating zero is left out, giving 11, so that strncmp compares the prefix alone and
    // stored + 11 is the first character after it.
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    // Counting down makes the script with the highest index win when two match.
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
        const CScript* script = Script_Data(i);
        const char* stored = script != nullptr ? script->name : nullptr;
        if (stored == nullptr) continue;
        // A script stored as "zsl_Script_jump" is found by its full name through the first test
        // and by "jump" through the second. At table index 3 the answer is kScriptFunctionBase +
        // 3.
        if (std::strcmp(stored, name) == 0 ||
            (std::strncmp(stored, kPrefix, kPrefixLength) == 0 && std::strcmp(stored + kPrefixLength, name) == 0))
            return i + kScriptFunctionBase;
    }
    return -1;
}

// Objects, sprites (through the name map), sounds (the last of a repeated
// name), backgrounds, paths, fonts, timelines, scripts, rooms, shaders,
// sequences and animation curves, in the lookup's order (the first kind with
// the name wins).
int32_t FindAssetInTables(const char* name, int32_t* kind)
{
    if (name == nullptr) return -1;
    // Pairs the kind to report with a search that gives a negative number for a miss. The lambdas
    // capture nothing, so they convert to the plain function pointer.
    struct Family {
        int32_t kind;
        int32_t (*find)(const char*);
    };
    static constexpr Family kFamilies[] = {
        {kAssetObject,
         [](const char* n) { return FirstAssetNamed(n, Object_Count(), Object_Exists, ObjectTable_Name); }},
        {kAssetSprite, Sprite_Find},
        {kAssetSound, Audio_FindSoundByName},
        {kAssetBackground, Background_Find},
        {kAssetPath, Path_Find},
        {kAssetFont, Font_Find},
        {kAssetTimeline,
         [](const char* n) { return FirstAssetNamed(n, TimeLine_Count(), TimeLine_Exists, TimeLine_GetName); }},
        {kAssetScript, FindScriptAsset},
        {kAssetRoom, [](const char* n) { return FirstAssetNamed(n, Room_Count(), Room_Exists, Room_GetName); }},
        {kAssetShader, Shader_Find},
        {kAssetSequence, Sequence_FindIndexByName},
        {kAssetAnimationCurve, AnimCurve_Find},
    };
    // The order of the rows settles name clashes: an object and a sprite of the same name give the
    // object.
    for (const Family& f : kFamilies) {
        const int32_t index = f.find(name);
        if (index < 0) continue;
        // The kind is written only on a hit, so after a miss the caller's variable is unchanged.
        // With GameVersion2Flag set, a background is reported as kAssetTiles; AssetTableName takes
        // either kind for the same table.
        if (kind != nullptr) *kind = f.kind == kAssetBackground && GameVersion2Flag ? kAssetTiles : f.kind;
        return index;
    }
    return -1;
}

// The reverse of FindAssetInTables. Null means an unknown kind or an index with no asset.
const char* AssetTableName(int32_t index, int32_t kind)
{
    switch (kind) {
    case kAssetObject: return Object_Exists(index) ? ObjectTable_Name(index) : nullptr;
    case kAssetSprite: return Sprite_NameOrNull(index);
    case kAssetSound: return Audio_Exists(index) ? Audio_GetSoundName(index) : nullptr;
    case kAssetRoom: return Room_Exists(index) ? Room_GetName(index) : nullptr;
    case kAssetBackground:
    case kAssetTiles: return Background_NameOrNull(index);
    case kAssetPath: return Path_Exists(index) ? Path_GetName(index) : nullptr;
    case kAssetScript: {
        if (index < 0) return nullptr;
        // Takes both a function id and a plain table index: kScriptFunctionBase + 3 and 3 both
        // give script 3. Script_Data wants the table index while Script_GetName wants the function
        // id, hence the base is added back below.
        const int32_t script = index >= kScriptFunctionBase ? index - kScriptFunctionBase : index;
        return Script_Data(script) != nullptr ? Script_GetName(script + kScriptFunctionBase) : nullptr;
    }
    case kAssetFont: return Font_NameOrNull(index);
    case kAssetTimeline: return TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr;
    case kAssetShader: return Shader_Exists(index) ? Shader_GetName(index) : nullptr;
    case kAssetSequence: return Sequence_Exists(index) ? Sequence_GetName(index) : nullptr;
    case kAssetAnimationCurve: return AnimCurve_Exists(index) ? AnimCurve_GetName(index) : nullptr;
    default: return nullptr;
    }
}

// The resource object's families: each names only the assets that exist; a
// gap in a table gives null.
int32_t ResourceScriptCount() { return Script_Count(); }
// Takes a table index, not a function id, and gives the stored name as it is, with any prefix it
// carries.
const char* ResourceScriptName(int32_t index)
{
    const CScript* script = Script_Data(index);
    return script != nullptr ? script->name : nullptr;
}

int32_t ResourceObjectCount() { return Object_Count(); }
const char* ResourceObjectName(int32_t index) { return Object_Exists(index) ? ObjectTable_Name(index) : nullptr; }

int32_t ResourceSoundCount() { return Audio_GetSoundCount(); }
const char* ResourceSoundName(int32_t index) { return Audio_GetSoundName(index); }

int32_t ResourceTimelineCount() { return TimeLine_Count(); }
const char* ResourceTimelineName(int32_t index) { return TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr; }

// The existence check must come first, because the result of Shader_Get is dereferenced at once.
const char* ResourceShaderName(int32_t index) { return Shader_Exists(index) ? Shader_Get(index)->name : nullptr; }

const char* ResourcePathName(int32_t index) { return Path_Exists(index) ? Path_GetName(index) : nullptr; }

int32_t ResourceRoomCount() { return Room_Count(); }
const char* ResourceRoomName(int32_t index) { return Room_Exists(index) ? Room_GetName(index) : nullptr; }

// The families in their order (a later family's name wins).
constexpr ResourceFamily kResourceFamilies[] = {
    {ResourceObjectCount, ResourceObjectName},     {Sprite_Count, Sprite_NameOrNull},
    {ResourceSoundCount, ResourceSoundName},       {Background_Count, Background_NameOrNull},
    {Path_GetCount, ResourcePathName},             {Font_Count, Font_NameOrNull},
    {ResourceTimelineCount, ResourceTimelineName}, {ResourceScriptCount, ResourceScriptName},
    {ResourceRoomCount, ResourceRoomName},         {Shader_Count, ResourceShaderName},
};

}  // namespace

void Asset_InstallScriptServices()
{
    // The services keep pointers to functions and to a constant array of static lifetime, so
    // nothing here needs to be released.
    g_AssetLookupServices.findByName = FindAssetInTables;
    g_AssetLookupServices.nameByIndex = AssetTableName;
    g_ResourceObjectServices.families = kResourceFamilies;
    // Taken from the array itself, so a row added to the families is counted without a change
    // here.
    g_ResourceObjectServices.familyCount = int32_t(std::size(kResourceFamilies));
}
