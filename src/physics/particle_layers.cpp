/*
 * Ties each particle system to an element on a layer of the current room. NewElement takes an
 * element from the pool, Place puts it on a given layer or at a depth, and RemoveElementOf takes
 * it off; the public functions combine these steps. Moving a system removes the old element before
 * placing a new one, and layerElementId holds the current id or -1. Particles_RoomEnd and
 * Particles_RoomStart work as a pair through s_rememberedLayers.
 */
#include "physics/particle_layers.h"

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "core/header_flags.h"
#include "game/frame_step.h"
#include "game/run_state.h"
#include "physics/particle_systems.h"
#include "room/layer_elements.h"
#include "room/layer_operations.h"
#include "room/layer_pools.h"
#include "room/layers.h"

namespace {

// Per system index, the named layer its element sat on at the last room end.
std::vector<std::optional<std::string>> s_rememberedLayers;

CRoom* ParticleRoom() { return g_RunState.currentRoom; }

// Layer depths are whole numbers.
int32_t LayerDepth(float depth) { return static_cast<int32_t>(std::trunc(depth)); }

// An index of -1 marks an element whose system does not exist yet; ParticleSystem_LinkLayerElement
// fills it in. Null from the pool is passed on, and Place turns it into -1.
ParticleSystemElement* NewElement(int32_t systemIndex)
{
    auto* e = ElementPool_Take<ParticleSystemElement>();
    if (e != nullptr) e->systemId = systemIndex;
    return e;
}

// Adds the element (or gives it back on failure); its id or -1.
int32_t Place(ParticleSystemElement* e, RoomLayer* layer, int32_t autoDepth)
{
    if (e == nullptr) return -1;
    CRoom* room = ParticleRoom();
    const int32_t id = layer != nullptr ? AddElementToLayer(room, layer, e, true)
                                        : AddElementAtDepth(room, autoDepth, e, true, true);
    // An element that no layer took has no other owner, so it goes back to the pool.
    if (id == -1) ElementPool_GiveElement(e);
    return id;
}

// The id is reset at once, so a second call finds -1 and leaves the room alone. Particles_RoomEnd
// relies on this, as ParticleSystem_Destroy removes the element again after it.
void RemoveElementOf(CParticleSystem& s)
{
    if (s.layerElementId != -1) RemoveElementById(ParticleRoom(), s.layerElementId, true, false);
    s.layerElementId = -1;
}

// The system's element onto an automatic layer of its depth.
void PlaceAtOwnDepth(int32_t index, CParticleSystem& s)
{
    // The fraction is cut toward zero: depth 2.9 goes to layer depth 2, and -2.9 to -2.
    s.layerElementId = Place(NewElement(index), nullptr, LayerDepth(s.depth));
}

}  // namespace

int32_t ParticleSystem_MakeLayerElement(int32_t layerId)
{
    if (layerId == -1) return Place(NewElement(-1), nullptr, 0);
    CRoom* target = GetTargetRoom();
    RoomLayer* layer = target != nullptr ? FindLayerById(target, layerId) : nullptr;
    if (layer == nullptr) return -1;
    if (target == ParticleRoom()) return Place(NewElement(-1), layer, 0);
    // The layer exists, but in another room. The other functions here look element ids up in the
    // current room, so the element has to be placed there.
    return Place(NewElement(-1), nullptr, 0);
}

void ParticleSystem_LinkLayerElement(int32_t systemIndex, int32_t elementId)
{
    CParticleSystem* s = ParticleSystem_Get(systemIndex);
    RoomLayer* layer = nullptr;
    LayerElement* e = FindElementById(ParticleRoom(), elementId, &layer);
    if (s == nullptr || e == nullptr || e->type != kElementParticleSystem) return;
    static_cast<ParticleSystemElement*>(e)->systemId = systemIndex;
    // ParticleSystem_Create calls this after clearing the system, so this depth replaces the 0 set
    // there.
    if (layer != nullptr) s->depth = static_cast<float>(layer->depth);
}

void ParticleSystem_RemoveLayerElement(CParticleSystem& system) { RemoveElementOf(system); }

void ParticleSystem_ReattachAtDepthZero(int32_t index)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !GameVersion2Flag) return;  // rooms without layers keep none
    RoomLayer* layer = nullptr;
    const LayerElement* e =
        s->layerElementId != -1 ? FindElementById(ParticleRoom(), s->layerElementId, &layer) : nullptr;
    if (e != nullptr && layer != nullptr && layer->depth == 0) return;
    RemoveElementOf(*s);
    // PlaceAtOwnDepth reads the stored depth, so the result is depth 0 only because
    // ParticleSystem_Clear zeroes it before calling.
    PlaceAtOwnDepth(index, *s);
}

void ParticleSystem_SetDepth(int32_t index, float depth)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr) return;
    s->depth = depth;
    ParticleRebuildQueue_Append(index);
}

void ParticleSystem_RebuildLayerElement(int32_t index)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !GameVersion2Flag) return;
    RemoveElementOf(*s);
    PlaceAtOwnDepth(index, *s);
}

void ParticleSystem_SetLayer(int32_t index, int32_t layerId)
{
    CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || !GameVersion2Flag) return;
    RemoveElementOf(*s);
    CRoom* target = GetTargetRoom();
    RoomLayer* layer = target != nullptr && target == ParticleRoom() ? FindLayerById(target, layerId) : nullptr;
    if (layer != nullptr) {
        s->layerElementId = Place(NewElement(index), layer, 0);
        // The layer's depth is taken over only once the element is placed; after a failure the old
        // depth still picks the automatic layer below.
        if (s->layerElementId != -1) {
            s->depth = static_cast<float>(layer->depth);
            return;
        }
    }
    // A layer that is missing here, or an add that failed: the system stays
    // drawn, on an automatic layer of its depth.
    PlaceAtOwnDepth(index, *s);
}

int32_t ParticleSystem_GetLayer(int32_t index)
{
    const CParticleSystem* s = ParticleSystem_Get(index);
    if (s == nullptr || s->layerElementId == -1) return -1;
    RoomLayer* layer = nullptr;
    if (FindElementById(ParticleRoom(), s->layerElementId, &layer) == nullptr || layer == nullptr) return -1;
    return layer->id;
}

void Particles_RoomEnd()
{
    if (!GameVersion2Flag) return;
    const int32_t n = ParticleSystems_Length();
    s_rememberedLayers.assign(static_cast<size_t>(n), std::nullopt);
    for (int32_t k = 0; k < n; ++k) {
        CParticleSystem* s = ParticleSystem_Get(k);
        if (s == nullptr) continue;
        RoomLayer* layer = nullptr;
        // Looked up while the element is still on its layer: after RemoveElementOf the id is -1
        // and no longer leads there. The name is copied into a string because the layer belongs to
        // the room being left.
        if (s->layerElementId != -1) FindElementById(ParticleRoom(), s->layerElementId, &layer);
        const bool named = layer != nullptr && !layer->automatic && layer->name != nullptr;
        std::optional<std::string> name = named ? std::optional<std::string>(layer->name) : std::nullopt;
        RemoveElementOf(*s);
        if (s->destroyAtRoomEnd) {
            ParticleSystem_Destroy(k);
            // Destroying freed the record s points to, so nothing may use it from here on; the
            // slot's remembered entry stays empty.
            continue;
        }
        s_rememberedLayers[static_cast<size_t>(k)] = std::move(name);
    }
}

void Particles_RoomStart()
{
    if (!GameVersion2Flag) return;
    const int32_t n = ParticleSystems_Length();
    // Systems in slots added since the room end, or before any room end, have no entry. They get
    // an empty one and are placed by depth.
    if (s_rememberedLayers.size() < static_cast<size_t>(n)) s_rememberedLayers.resize(static_cast<size_t>(n));
    CRoom* room = ParticleRoom();
    for (int32_t k = 0; k < n; ++k) {
        CParticleSystem* s = ParticleSystem_Get(k);
        // A system that already has its element must not get a second one, or the layer walk would
        // meet it twice.
        if (s == nullptr || s->layerElementId != -1) continue;
        const std::optional<std::string>& name = s_rememberedLayers[static_cast<size_t>(k)];
        if (name.has_value() && room != nullptr) {
            RoomLayer* layer = FindLayerByName(room, name->c_str());
            if (layer == nullptr) layer = CreateNamedLayer(room, LayerDepth(s->depth), name->c_str());
            if (layer != nullptr) s->layerElementId = Place(NewElement(k), layer, 0);
            if (s->layerElementId != -1) continue;
        }
        PlaceAtOwnDepth(k, *s);
    }
    s_rememberedLayers.clear();
    s_rememberedLayers.shrink_to_fit();
}
