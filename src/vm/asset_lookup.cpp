#include "vm/asset_lookup.h"

#include <cstring>

#include "audio/sound_assets.h"
#include "game/header_flags.h"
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

// Asset kinds as the lookup reports them.
constexpr int32_t kKindObject = 0;
constexpr int32_t kKindSprite = 1;
constexpr int32_t kKindSound = 2;
constexpr int32_t kKindRoom = 3;
constexpr int32_t kKindBackground = 4;
constexpr int32_t kKindPath = 5;
constexpr int32_t kKindTiles = 9;  // the background table of a version-2 game holds tilesets
constexpr int32_t kKindScript = 6;
constexpr int32_t kKindFont = 7;
constexpr int32_t kKindTimeline = 8;
constexpr int32_t kKindShader = 10;
constexpr int32_t kKindSequenceAsset = 11;
constexpr int32_t kKindCurve = 12;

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
        {kKindObject, [](const char* n) { return FirstNamed(n, Object_Count(), Object_Exists, ObjectTable_Name); }},
        {kKindSprite, Sprite_Find},
        {kKindSound, Audio_FindSoundByName},
        {kKindBackground, Background_Find},
        {kKindPath, Path_Find},
        {kKindFont, Font_Find},
        {kKindTimeline,
         [](const char* n) { return FirstNamed(n, TimeLine_Count(), TimeLine_Exists, TimeLine_GetName); }},
        {kKindScript, FindScript},
        {kKindRoom, [](const char* n) { return FirstNamed(n, Room_Count(), Room_Exists, Room_GetName); }},
        {kKindShader, Shader_Find},
        {kKindSequenceAsset, Sequence_FindIndexByName},
        {kKindCurve, AnimCurve_Find},
    };
    for (const Family& f : kFamilies) {
        const int32_t index = f.find(name);
        if (index < 0) continue;
        if (kind != nullptr) *kind = f.kind == kKindBackground && GameVersion2Flag ? kKindTiles : f.kind;
        return index;
    }
    return -1;
}
