#include "objmodel/resource_object.h"

#include "audio/sound_assets.h"
#include "core/gc_generations.h"
#include "core/global_object.h"
#include "game/object_definitions.h"
#include "game/timelines.h"
#include "gfx/shader_table.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "physics/path_table.h"
#include "room/room_table.h"
#include "sprite/background_table.h"
#include "sprite/font_table.h"
#include "sprite/sprite_table.h"
#include "vm/script_table.h"

namespace {

// Each family names only the assets that exist; a gap in a table gives null.
int32_t ScriptCount() { return Script_Count(); }
const char* ScriptName(int32_t index)
{
    const CScript* script = Script_Data(index);
    return script != nullptr ? script->name : nullptr;
}

int32_t ObjectCount() { return Object_Count(); }
const char* ObjectName(int32_t index) { return Object_Exists(index) ? ObjectTable_Name(index) : nullptr; }

int32_t SoundCount() { return Audio_GetSoundCount(); }
const char* SoundName(int32_t index) { return Audio_GetSoundName(index); }

int32_t TimelineCount() { return TimeLine_Count(); }
const char* TimelineName(int32_t index) { return TimeLine_Exists(index) ? TimeLine_GetName(index) : nullptr; }

const char* ShaderName(int32_t index) { return Shader_Exists(index) ? Shader_Get(index)->name : nullptr; }

const char* PathName(int32_t index) { return Path_Exists(index) ? Path_GetName(index) : nullptr; }

int32_t RoomCount() { return Room_Count(); }
const char* RoomName(int32_t index) { return Room_Exists(index) ? Room_GetName(index) : nullptr; }

// The families in their order (a later family's name wins).
constexpr ResourceFamily kResourceFamilies[] = {
    {ObjectCount, ObjectName},     {Sprite_Count, Sprite_NameOrNull},
    {SoundCount, SoundName},       {Background_Count, Background_NameOrNull},
    {Path_GetCount, PathName},     {Font_Count, Font_NameOrNull},
    {TimelineCount, TimelineName}, {ScriptCount, ScriptName},
    {RoomCount, RoomName},         {Shader_Count, ShaderName},
};

}  // namespace

void AddResourceFamily(QvObjectBase* resource, const ResourceFamily& family)
{
    if (family.count == nullptr || family.name == nullptr) return;
    const int32_t count = family.count();
    for (int32_t i = 0; i < count; ++i) {
        const char* name = family.name(i);
        if (name == nullptr || *name == '\0') continue;
        resource->AddRealMember(name, i, 1);
    }
}

void BuildResourceObject()
{
    if (GlobalObject == nullptr) return;
    QvObjectBase* resource = NewPlainObject();
    GlobalObject->AddObjectMember("resource", resource, 1);
    ContextStackScope owner(resource);
    for (const ResourceFamily& family : kResourceFamilies) AddResourceFamily(resource, family);
}
