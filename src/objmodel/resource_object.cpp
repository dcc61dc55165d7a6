#include "objmodel/resource_object.h"

#include "core/gc_generations.h"
#include "game/global_object.h"
#include "objmodel/property_access.h"
#include "objmodel/standard_setup.h"
#include "vm/script_table.h"

namespace {

int32_t ScriptCount() { return Script_Count(); }

const char* ScriptName(int32_t index)
{
    const CScript* script = Script_Data(index);
    return script != nullptr ? script->name : nullptr;
}

// Minimal: the asset families whose tables are not built yet contribute
// nothing. Each becomes a ResourceFamily over its table when it exists, in
// this order: object definitions, sprites, sounds, backgrounds, paths, fonts,
// timelines, (scripts), rooms, shaders.
constexpr ResourceFamily kObjectFamily{nullptr, nullptr};
constexpr ResourceFamily kSpriteFamily{nullptr, nullptr};
constexpr ResourceFamily kSoundFamily{nullptr, nullptr};
constexpr ResourceFamily kBackgroundFamily{nullptr, nullptr};
constexpr ResourceFamily kPathFamily{nullptr, nullptr};
constexpr ResourceFamily kFontFamily{nullptr, nullptr};
constexpr ResourceFamily kTimelineFamily{nullptr, nullptr};
constexpr ResourceFamily kScriptFamily{ScriptCount, ScriptName};
constexpr ResourceFamily kRoomFamily{nullptr, nullptr};
constexpr ResourceFamily kShaderFamily{nullptr, nullptr};

constexpr const ResourceFamily* kFamilies[] = {
    &kObjectFamily, &kSpriteFamily, &kSoundFamily,  &kBackgroundFamily, &kPathFamily,
    &kFontFamily,   &kTimelineFamily, &kScriptFamily, &kRoomFamily,     &kShaderFamily,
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
    for (const ResourceFamily* family : kFamilies) AddResourceFamily(resource, *family);
}
