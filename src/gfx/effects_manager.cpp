/*
 * Turns effect descriptions into live layer effects and steps them. CreateEffect chooses a host by
 * the description's kind, either a struct built by a script or a FilterHost on a shader, and wraps
 * it in an EffectInstance, which SetupLayerEffect puts on the layer before it applies the stored
 * settings. Script hosts are built with the context instance as self, so Init creates that before
 * it walks the rooms. StepLayerEffects compares a shared pass counter with the instance's
 * lastStep, so that no instance steps twice in a pass.
 */
#include "gfx/effects_manager.h"

#include <cstring>
#include <string>
#include <vector>

#include "core/object_container.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "game/run_state.h"
#include "gfx/shader_table.h"
#include "objmodel/function_objects.h"
#include "objmodel/internal_builtins_handlers.h"
#include "objmodel/standard_setup.h"
#include "room/layers.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/script_table.h"

namespace {

CInstance* s_context = nullptr;
// An instance starts with lastStep -1, which no pass number equals at first, so a new effect steps
// in the next pass that reaches it.
int32_t s_stepCounter = 0;

// Only a script reference object counts; a member that holds a number, such as a script id, is not
// called.
bool IsFunctionValue(const RValue* v)
{
    return v && v->Kind() == VALUE_OBJECT && v->obj && v->obj->kindTag == OBJECT_KIND_SCRIPTREF;
}

// "@@Dispose@@" of a script effect: its cleanup method, when it has one.
void ScriptEffectDispose(QvObjectBase* self, QvObjectBase*, RValue*, int32_t, RValue**)
{
    FilterHost_CallMethod(self, "cleanup", 0, nullptr);
}

QvObjectBase* CreateScriptHost(const EffectInfo& info)
{
    // Without the context instance there is no self for the constructor, so script effects fail
    // before Init and after Shutdown.
    if (!info.target || !s_context) return nullptr;
    const int32_t script = Script_FindIdByName(info.target->c_str());
    if (script < 0) return nullptr;
    RValue argument{};
    argument.i32 = script;
    argument.kind = VALUE_INT32;
    RValue result = UndefinedValue();
    F_Internal_NewZSLObject(result, s_context, nullptr, 1, &argument);
    // A constructor result that is not an object is released here; on success the object is handed
    // on to the caller without a release.
    if (result.Kind() != VALUE_OBJECT || !result.obj) {
        ReleaseValue(&result);
        return nullptr;
    }
    QvObjectBase* host = result.obj;
    if (g_ObjectModelServices.newNativeFunction)
        host->AddObjectMember("@@Dispose@@", g_ObjectModelServices.newNativeFunction(ScriptEffectDispose, 0), 0);
    return host;
}

bool StartsWith(const char* text, const char* prefix) { return text && std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

bool HasEffectName(const RoomLayer* layer)
{
    return StartsWith(layer->name, "effect_") || StartsWith(layer->name, "filter_");
}

void Attach(CRoom* room, RoomLayer* layer, EffectInstance* effect)
{
    RValue value{};
    value.obj = effect;
    value.kind = VALUE_OBJECT;
    SetLayerEffect(layer, value);
    if (room) room->AddFXLayer(layer->id);
}

// Text becomes sprite names for a sampler and everything else is passed as floats. The pointers
// gathered in texts point into the strings of p, so they hold only while p is unchanged.
void ApplyStoredParameter(EffectInstance* effect, const LayerEffectParam& p)
{
    if (p.kind == kEffectParamText) {
        std::vector<const char*> texts;
        for (const std::string& t : p.texts) texts.push_back(t.c_str());
        effect->SetParameterFromLayer(p.name.c_str(), kEffectParamTypeSampler, int32_t(texts.size()), texts.data());
    } else {
        effect->SetParameterFromLayer(p.name.c_str(), kEffectParamTypeFloat, int32_t(p.floats.size()), p.floats.data());
    }
}

}  // namespace

EffectInstance* EffectsManager::CreateEffect(const char* name)
{
    if (!name) return nullptr;
    EffectInfo* info = GetEffectInfo(name);
    if (!info) return nullptr;
    QvObjectBase* host = nullptr;
    if (info->kind == kEffectKindEffect) {
        host = CreateScriptHost(*info);
    } else if (info->kind == kEffectKindFilter) {
        // A missing target and an unknown shader both give -1, leave the host null and so yield no
        // effect.
        const int32_t index = info->target ? Shader_Find(info->target->c_str()) : -1;
        if (index >= 0) host = new FilterHost(Shader_Get(index), info);
    }
    if (!host) return nullptr;
    auto* effect = new EffectInstance(host, info);
    effect->CopyDefaults();
    return effect;
}

void EffectsManager::SetupLayerEffect(CRoom* room, RoomLayer* layer)
{
    if (!layer) return;
    const LayerEffectInfo* stored = layer->effectInfo.get();
    if (!stored) {
        const int32_t kind = layer->effect.Kind();
        // Without stored settings the layer's name decides, and only while its effect is still
        // undefined. A layer named "effect_rain" asks for the description "_effect_rain".
        if (!HasEffectName(layer) || kind != VALUE_UNDEFINED) return;
        const std::string name = std::string("_") + layer->name;
        if (EffectInstance* effect = CreateEffect(name.c_str())) Attach(room, layer, effect);
        return;
    }
    EffectInstance* effect = CreateEffect(stored->type.c_str());
    if (!effect) return;
    Attach(room, layer, effect);
    // CreateEffect has already copied the defaults, so these stored values replace them;
    // parameters that are not stored keep their default.
    for (const LayerEffectParam& p : stored->params) ApplyStoredParameter(effect, p);
}

void EffectsManager::StepLayerEffects(CRoom* room)
{
    FilterHost_FreeOrphanSurfaces();
    if (!room) room = g_RunState.currentRoom;
    if (!room) return;
    // A step method may change the room's list; the pass walks the list as it
    // stood.
    const std::vector<int32_t> ids = room->effectLayerIds.ids;
    for (int32_t id : ids) {
        RoomLayer* layer = FindLayerById(room, id);
        if (!layer || !layer->visible || !IsEffectValue(layer->effect)) continue;
        auto* effect = static_cast<EffectInstance*>(layer->effect.obj);
        // Two layers can hold the same instance: the first visible one steps it and the second is
        // skipped here.
        if (effect->lastStep == s_stepCounter) continue;
        QvObjectBase* host = effect->host;
        bool found = false;
        RValue* step = Object_FindMemberChecked(host, "step", &found);
        if (found && IsFunctionValue(step)) {
            // The callee is a copy, because the method may change its host's members while it runs
            // and step points at one of them.
            RValue callee = *step;
            RValue result = UndefinedValue();
            CallIfFunction(host, &result, callee, 0, nullptr);
            ReleaseValue(&result);
        }
        effect->lastStep = s_stepCounter;
    }
    // Not reached when there is no room, so the counter counts only passes that walked a list.
    ++s_stepCounter;
}

namespace {

// The context instance goes to the collector, which frees it after the
// object definitions are gone (shutdown frees them first): it keeps no link
// to its object, so freeing it does not reach back into a freed definition.
void ReleaseContext()
{
    if (!s_context) return;
    s_context->object = nullptr;
    s_context->previousObject = nullptr;
    ObjectContainer_Remove(s_context);
    s_context = nullptr;
}

}  // namespace

void EffectsManager::Init()
{
    // Hosts destroyed at the end of an earlier game in this process queued
    // surface ids of that game; they name nothing now.
    FilterHost_ForgetOrphanSurfaces();
    ReleaseContext();
    s_context = new CInstance(0.0f, 0.0f, 0, Object_HiddenIndex(), false);
    ObjectContainer_Add(s_context);
    // The context instance must exist by now, since setting up a script effect runs its
    // constructor.
    for (int32_t i = 0; i < Room_Count(); ++i) {
        CRoom* room = Room_Data(i);
        if (!room) continue;
        for (RoomLayer* layer = room->layers.head; layer; layer = layer->next) {
            if (layer->effectInfo) {
                SetupLayerEffect(room, layer);
            } else if (HasEffectName(layer)) {
                GetEffectInfo((std::string("_") + layer->name).c_str());
                SetupLayerEffect(room, layer);
            }
        }
    }
}

void EffectsManager::Shutdown()
{
    FreeDescriptions();
    ReleaseContext();
    FilterHost_ForgetOrphanSurfaces();
    // The game shaders go with the effects that draw through them.
    Shader_FreeAll();
}

CInstance* EffectsManager::ContextInstance() { return s_context; }

int32_t EffectsManager::StepCounter() { return s_stepCounter; }
