// Room layers: the record, its effect info, the collector proxy, the ids and
// the layer system's globals.
//
// A room keeps its layers in ascending depth (equal depths in insertion
// order) and finds them by id through its layer map. Layer and element ids are
// never reused: run-time layers take max(LastLayerId, HighestLayerId) + 1, so
// they never meet the ids stored in room definitions, and a running room's
// copy of a definition keeps the definition's ids. A layer's script and effect
// values may hold objects; the first object stored makes the layer's
// Layer_GCProxy, a root-held collected object whose Mark marks the three
// values, so they live as long as the layer. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/object_base.h"
#include "core/value.h"
#include "room/layer_elements.h"

class CInstance;
class CRoom;
struct RoomLayer;

// One effect parameter: kind 1 float or colour values, 4 text values.
struct LayerEffectParam {
    std::string name;
    int32_t kind = 0;
    std::vector<float> floats;
    std::vector<std::string> texts;
    int32_t ValueCount() const { return static_cast<int32_t>(kind == 4 ? texts.size() : floats.size()); }
};
inline constexpr int32_t kEffectParamFloat = 1;
inline constexpr int32_t kEffectParamText = 4;

struct LayerEffectInfo {
    std::string type;
    std::vector<LayerEffectParam> params;
};
// A deep copy; null for null.
std::unique_ptr<LayerEffectInfo> LayerEffectInfo_Copy(const LayerEffectInfo* info);

class Layer_GCProxy : public QvObjectBase {
public:
    explicit Layer_GCProxy(RoomLayer* layer);

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    // Detaches from the layer and leaves the root container; the collector
    // frees it later.
    void Release();

    RoomLayer* layer;
};

struct RoomLayer {
    RoomLayer();
    RoomLayer(RoomLayer&&) = default;
    RoomLayer& operator=(RoomLayer&&) = default;

    int32_t id = -1;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f;
    float hspeed = 0.0f, vspeed = 0.0f;
    uint8_t visible = 1;
    uint8_t beingDestroyed = 0;
    uint8_t automatic = 0;
    const char* name = nullptr;  // owned unless it lies in the data file
    RValue beginScript;
    RValue endScript;
    RValue effect;
    std::unique_ptr<LayerEffectInfo> effectInfo;
    int32_t shader = -1;
    LayerElementList elements;
    RoomLayer* next = nullptr;
    RoomLayer* prev = nullptr;
    Layer_GCProxy* proxy = nullptr;
};

// ---- globals ----------------------------------------------------------------
extern int32_t LastLayerId;
extern int32_t HighestLayerId;
extern int32_t NextElementId;
extern CInstance* LayerScriptInstance;
extern int32_t TargetRoom;  // -1: the current room
extern bool ForceDrawDepth;
extern float ForcedDrawDepth;
extern uint32_t TilemapGlobalMask;

// max(LastLayerId, HighestLayerId) + 1, kept in LastLayerId.
int32_t NewLayerId();
int32_t NewElementId();
void SetHighestLayerId(int32_t id);
// The element and layer id counters, kept around a load that may be thrown
// away so that a failed load hands out no ids.
struct RoomIdCounters {
    int32_t nextElementId;
    int32_t highestLayerId;
};
RoomIdCounters RoomIdCounters_Get();
void RoomIdCounters_Set(const RoomIdCounters& counters);

// ---- texts --------------------------------------------------------------------
// A tracked copy; null for null.
char* LayerText_Copy(const char* text);
// Frees a copy; text inside the data file (and null) is left alone.
void LayerText_Free(const char* text);

// ---- lookups ------------------------------------------------------------------
RoomLayer* FindLayerById(CRoom* room, int32_t id);
// The first layer from the head whose name equals the text ignoring ASCII case.
RoomLayer* FindLayerByName(CRoom* room, const char* name);

// ---- scripts and effect -------------------------------------------------------
// Raise "%s :: invalid script reference" unless the value is a number, a bool
// or a callable object.
void SetLayerBeginScript(RoomLayer* layer, const RValue& value);
void SetLayerEndScript(RoomLayer* layer, const RValue& value);
void SetLayerEffect(RoomLayer* layer, const RValue& value);
// Copies the begin script, end script and effect of a layer already checked
// (a running room's copy of its definition).
void CopyLayerValues(RoomLayer* to, const RoomLayer* from);
bool LayerHasBeginScript(const RoomLayer* layer);
bool LayerHasEndScript(const RoomLayer* layer);
// Accepts a number, a bool or a function object; anything else raises
// "%s :: invalid script reference" with the setter's name.
void ValidateScriptRef(const RValue& value, const char* name);
// The layer script instance is made when the layer has a script and none exists.
void LayerScriptInstance_Ensure(const RoomLayer* layer);
// Drops the layer script instance (the collector frees it).
void LayerScriptInstance_Drop();

// Frees what the layer owns (name, effect info, proxy link, scripts) and
// empties its element list; the layer's other fields are left for the pool.
void RoomLayer_Reset(RoomLayer* layer);
