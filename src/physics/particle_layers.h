// Particle systems on room layers (version-2 games): each system is drawn by
// the layer walk through an element that names it. The system table is global
// while layers belong to rooms, so the elements come off at room end and go
// back on at the next room start, on a layer of the same name when the system
// sat on a named layer.
//
// Games without layers keep no elements: their rooms draw systems by depth.
// Main thread only.
#pragma once

#include <cstdint>

struct CParticleSystem;

// The id of a new element for a system about to be made: layerId -1 puts it
// on an automatic layer of depth 0 of the current room; a layer of the target
// room when that is the current room, else (another room) an automatic layer
// of depth 0 here. -1 when the layer is missing or nothing could be placed.
int32_t ParticleSystem_MakeLayerElement(int32_t layerId);
// Names the system in its new element and gives the system the depth of the
// element's layer.
void ParticleSystem_LinkLayerElement(int32_t systemIndex, int32_t elementId);
// Takes the system's element off the current room; its id becomes -1.
void ParticleSystem_RemoveLayerElement(CParticleSystem& system);
// part_system_clear: an element missing from the current room or on a layer
// whose depth is not 0 moves to an automatic layer of depth 0.
void ParticleSystem_ReattachAtDepthZero(int32_t index);

// part_system_depth: stores the depth; the element moves at the next rebuild.
void ParticleSystem_SetDepth(int32_t index, float depth);
// After an event pass, for each system whose depth changed: a new element on
// an automatic layer of the system's depth (truncated).
void ParticleSystem_RebuildLayerElement(int32_t index);
// part_system_layer: onto the layer when the target room is the current room
// and holds it (the system takes its depth), else onto an automatic layer of
// the system's depth.
void ParticleSystem_SetLayer(int32_t index, int32_t layerId);
// The id of the layer holding the system's element, -1 when there is none.
int32_t ParticleSystem_GetLayer(int32_t index);

// Room end: elements come off (remembering named layers' names) and systems
// made not persistent are destroyed. Room start: each system without an
// element gets one, on the remembered layer name (made at the system's depth
// when missing) or on an automatic layer of its depth.
void Particles_RoomEnd();
void Particles_RoomStart();
