/*
 * Keeps the state that belongs to a layer record: its script and effect values, its name text, its
 * id and its link to the garbage collector. Pooled layers are not collected objects, so a
 * Layer_GCProxy stands in for a layer and marks the values it holds. The setters go through
 * StoreLayerValue, which makes that proxy when first needed, and RoomLayer_Reset releases the
 * values and then the proxy. Id counters and the shared layer script instance are globals used
 * across rooms.
 */
#include "room/layers.h"

#include <cstring>

#include "core/gc_generations.h"
#include "core/gc_roots.h"
#include "core/memory_manager.h"
#include "core/object_container.h"
#include "game/instance.h"
#include "game/object_definitions.h"
#include "objmodel/standard_setup.h"
#include "room/room.h"
#include "room/room_table.h"
#include "vm/runtime_error.h"

int32_t LastLayerId = 0;
int32_t HighestLayerId = 0;
int32_t NextElementId = 0;
CInstance* LayerScriptInstance = nullptr;
int32_t TargetRoom = -1;
bool ForceDrawDepth = false;
float ForcedDrawDepth = 0.0f;
uint32_t TilemapGlobalMask = kTilemapDefaultMask;

namespace {

RValue Real(double v)
{
    RValue r;
    r.real = v;
    r.flags = 0;
    r.kind = VALUE_REAL;
    return r;
}

// Stores a script or effect value with the proxy as the barrier's owner.
void StoreLayerValue(RoomLayer* layer, RValue* slot, const RValue& value)
{
    // Only an object value needs marking, so a layer holding plain numbers never gets a proxy. It
    // must exist before the push, which names it as owner for the copy.
    if (value.Kind() == VALUE_OBJECT && !layer->proxy) layer->proxy = new Layer_GCProxy(layer);
    ContextStackPush(layer->proxy);
    // The old value is released and the slot set to undefined first, so the copy never lands on a
    // live value.
    ReleaseValue(slot);
    *slot = UndefinedValue();
    CopyValue(slot, &value);
    ContextStackPop(1);
}

// Tells whether a value names a script. Numbers count from 0 up, so the default of -1 means none;
// a real must also stay below 2147483648, the first value outside a 32-bit signed integer.
bool HasScript(const RValue& v)
{
    switch (v.Kind()) {
    case VALUE_REAL:
    case VALUE_BOOL: return v.real >= 0.0 && v.real < 2147483648.0;
    case VALUE_INT32: return v.i32 >= 0;
    case VALUE_INT64: return v.i64 >= 0;
    case VALUE_OBJECT: return v.obj && v.obj->kindTag == OBJECT_KIND_SCRIPTREF;
    default: return false;
    }
}

}  // namespace

// Any number passes, even -1, which lets a caller clear a script. Other values must be function
// objects, or a runtime error is raised.
void ValidateScriptRef(const RValue& value, const char* name)
{
    switch (value.Kind()) {
    case VALUE_REAL:
    case VALUE_INT32:
    case VALUE_INT64:
    case VALUE_BOOL: return;
    case VALUE_OBJECT:
        if (IsFunctionObject(value.obj)) return;
        break;
    default: break;
    }
    RaiseRuntimeError("%s :: invalid script reference", name);
}

// ---- effect info ----------------------------------------------------------------

std::unique_ptr<LayerEffectInfo> LayerEffectInfo_Copy(const LayerEffectInfo* info)
{
    if (!info) return nullptr;
    return std::make_unique<LayerEffectInfo>(*info);
}

// ---- proxy ----------------------------------------------------------------------

Layer_GCProxy::Layer_GCProxy(RoomLayer* layer_) : QvObjectBase(0, VALUE_UNSET), layer(layer_)
{
    Register();
    kindTag = OBJECT_KIND_CONTAINER;
    // Paired with the removal in Release.
    ObjectContainer_Add(this);
}

bool Layer_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // When the base reports false, the layer's values are not visited in this call.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    // Null once the layer has released the proxy; the proxy may outlive that link.
    if (layer) {
        GCMarkValue(layer->beginScript);
        GCMarkValue(layer->endScript);
        GCMarkValue(layer->effect);
    }
    return true;
}

void Layer_GCProxy::Free(bool keep)
{
    FreeMembers(keep, nullptr);
    delete this;
}

void Layer_GCProxy::FreeDeferred(bool keep, GCFreeContext* context)
{
    FreeMembers(keep, context);
    delete this;
}

// Cuts the link without deleting the proxy, which is deleted in Free or FreeDeferred. Clearing the
// pointer keeps a later Mark from reading a record that may already serve another layer.
void Layer_GCProxy::Release()
{
    layer = nullptr;
    ObjectContainer_Remove(this);
}

// ---- the record ------------------------------------------------------------------

RoomLayer::RoomLayer() : beginScript(Real(-1.0)), endScript(Real(-1.0)), effect(UndefinedValue()) { }

// Leaves the scripts undefined rather than -1 and does not touch the element list;
// ElementPool_GiveLayer handles both afterwards.
void RoomLayer_Reset(RoomLayer* layer)
{
    LayerText_Free(layer->name);
    layer->name = nullptr;
    layer->effectInfo.reset();
    // The values go before the proxy lets go of them.
    for (RValue* v : {&layer->beginScript, &layer->endScript, &layer->effect}) {
        ReleaseValue(v);
        *v = UndefinedValue();
    }
    if (layer->proxy) {
        layer->proxy->Release();
        layer->proxy = nullptr;
    }
}

// ---- ids -------------------------------------------------------------------------

int32_t NewLayerId()
{
    // Goes above both the last id handed out and the highest one read. With 12 and 20 the result
    // is 21, and the next call gives 22.
    LastLayerId = (LastLayerId > HighestLayerId ? LastLayerId : HighestLayerId) + 1;
    return LastLayerId;
}

int32_t NewElementId() { return NextElementId++; }

// Sets the value even when it is lower than before; NewLayerId still stays above LastLayerId.
void SetHighestLayerId(int32_t id) { HighestLayerId = id; }

RoomIdCounters RoomIdCounters_Get() { return {NextElementId, HighestLayerId}; }

// LastLayerId is not among the counters, so restoring them does not make NewLayerId repeat ids it
// gave out.
void RoomIdCounters_Set(const RoomIdCounters& counters)
{
    NextElementId = counters.nextElementId;
    HighestLayerId = counters.highestLayerId;
}

// ---- texts -----------------------------------------------------------------------

char* LayerText_Copy(const char* text)
{
    if (!text) return nullptr;
    const size_t n = std::strlen(text) + 1;
    char* copy = static_cast<char*>(KV_ALLOC(n, false));
    std::memcpy(copy, text, n);
    return copy;
}

void LayerText_Free(const char* text)
{
    // Names read from a room record point into the loaded file and were never allocated, so only
    // copies are freed.
    if (text && !IsInGameFile(text)) KV_FREE(const_cast<char*>(text));
}

// ---- lookups ---------------------------------------------------------------------

RoomLayer* FindLayerById(CRoom* room, int32_t id)
{
    if (!room) return nullptr;
    auto* e = room->layerMap.Find(id);
    return e ? e->value : nullptr;
}

RoomLayer* FindLayerByName(CRoom* room, const char* name)
{
    if (!room || !name) return nullptr;
    for (RoomLayer* l = room->layers.head; l; l = l->next) {
        if (!l->name) continue;
        const char* a = l->name;
        const char* b = name;
        // Ignores case for A to Z only; other bytes must match exactly. Both texts must end
        // together, so "Wall" does not find "Walls". With duplicate names the first in list order
        // wins.
        while (*a && *b) {
            char ca = *a, cb = *b;
            if (ca >= 'A' && ca <= 'Z') ca = static_cast<char>(ca + 32);
            if (cb >= 'A' && cb <= 'Z') cb = static_cast<char>(cb + 32);
            if (ca != cb) break;
            ++a;
            ++b;
        }
        if (*a == 0 && *b == 0) return l;
    }
    return nullptr;
}

// ---- scripts and effect ----------------------------------------------------------

void SetLayerBeginScript(RoomLayer* layer, const RValue& value)
{
    if (!layer) return;
    // Checked before anything is stored, so the error is raised with the old script still in the
    // slot.
    ValidateScriptRef(value, "layer_script_begin");
    StoreLayerValue(layer, &layer->beginScript, value);
}

void SetLayerEndScript(RoomLayer* layer, const RValue& value)
{
    if (!layer) return;
    ValidateScriptRef(value, "layer_script_end");
    StoreLayerValue(layer, &layer->endScript, value);
}

void SetLayerEffect(RoomLayer* layer, const RValue& value)
{
    if (!layer) return;
    StoreLayerValue(layer, &layer->effect, value);
}

// Copies without the script check of the setters. Object values give the target a proxy of its
// own, separate from the source's.
void CopyLayerValues(RoomLayer* to, const RoomLayer* from)
{
    StoreLayerValue(to, &to->beginScript, from->beginScript);
    StoreLayerValue(to, &to->endScript, from->endScript);
    StoreLayerValue(to, &to->effect, from->effect);
}

bool LayerHasBeginScript(const RoomLayer* layer) { return layer && HasScript(layer->beginScript); }
bool LayerHasEndScript(const RoomLayer* layer) { return layer && HasScript(layer->endScript); }

namespace {
// The layer script instance is a forced root while it exists.
int32_t LayerScriptRoots(QvObjectBase** out, int32_t capacity)
{
    if (capacity < 1 || !LayerScriptInstance) return 0;
    out[0] = LayerScriptInstance;
    return 1;
}
}  // namespace

void LayerScriptInstance_Ensure(const RoomLayer* layer)
{
    // One instance serves all layers, made for the first layer seen with a script; later calls
    // return at once until it is dropped.
    if (LayerScriptInstance) return;
    if (!LayerHasBeginScript(layer) && !LayerHasEndScript(layer)) return;
    GC_AddRootProvider(LayerScriptRoots);
    LayerScriptInstance = new CInstance(0.0f, 0.0f, 0, Object_HiddenIndex(), false);
}

void LayerScriptInstance_Drop()
{
    // The instance is a collected object: the collector frees it once unreachable.
    LayerScriptInstance = nullptr;
}
