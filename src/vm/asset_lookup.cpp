#include "vm/asset_lookup.h"

#include <cstring>

#include "audio/sound_assets.h"
#include "core/header_flags.h"
#include "game/object_definitions.h"
#include "game/timelines.h"
#include "gfx/shader_table.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "sequence/anim_curve.h"
#include "sequence/sequence_tables.h"
#include "sprite/background_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "vm/builtin_registry.h"
#include "vm/script_table.h"

namespace {

bool Same(const char* a, const char* b) { return a != nullptr && std::strcmp(a, b) == 0; }

// The first index of a table whose present entry has the name, else -1.
template <class Exists, class Name>
int32_t FirstNamed(const char* name, int32_t count, Exists exists, Name nameOf)
{
    for (int32_t i = 0; i < count; ++i)
        if (exists(i) && Same(nameOf(i), name)) return i;
    return -1;
}

// Scripts are searched from the last; a stored name matches with or without
// its "zsl_Script_" prefix. The answer is the script's function id.
int32_t FindScript(const char* name)
{
    static constexpr char kPrefix[] = "zsl_Script_";
    constexpr size_t kPrefixLength = sizeof(kPrefix) - 1;
    for (int32_t i = Script_Count() - 1; i >= 0; --i) {
        const CScript* script = Script_Data(i);
        const char* stored = script != nullptr ? script->name : nullptr;
        if (stored == nullptr) continue;
        if (std::strcmp(stored, name) == 0 ||
            (std::strncmp(stored, kPrefix, kPrefixLength) == 0 && std::strcmp(stored + kPrefixLength, name) == 0))
            return i + kScriptFunctionBase;
    }
    return -1;
}

}  // namespace

// Objects, sprites (through the name map), sounds (the last of a repeated
// name), backgrounds, paths, fonts, timelines, scripts, rooms, shaders,
// sequences and animation curves, in the lookup's order (the first kind with
// the name wins).
int32_t FindAssetByName(const char* name, int32_t* kind)
{
    if (name == nullptr) return -1;
    struct Family {
        int32_t kind;
        int32_t (*find)(const char*);
    };
    static constexpr Family kFamilies[] = {
        {kAssetObject, [](const char* n) { return FirstNamed(n, Object_Count(), Object_Exists, ObjectTable_Name); }},
        {kAssetSprite, Sprite_Find},
        {kAssetSound, Audio_FindSoundByName},
        {kAssetBackground, Background_Find},
        {kAssetPath, Path_Find},
        {kAssetFont, Font_Find},
        {kAssetTimeline,
         [](const char* n) { return FirstNamed(n, TimeLine_Count(), TimeLine_Exists, TimeLine_GetName); }},
        {kAssetScript, FindScript},
        {kAssetRoom, [](const char* n) { return FirstNamed(n, Room_Count(), Room_Exists, Room_GetName); }},
        {kAssetShader, Shader_Find},
        {kAssetSequence, Sequence_FindIndexByName},
        {kAssetAnimationCurve, AnimCurve_Find},
    };
    for (const Family& f : kFamilies) {
        const int32_t index = f.find(name);
        if (index < 0) continue;
        if (kind != nullptr) *kind = f.kind == kAssetBackground && GameVersion2Flag ? kAssetTiles : f.kind;
        return index;
    }
    return -1;
}

const char* AssetNameByIndex(int32_t index, int32_t kind)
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
