// Stand-in until particle systems live on room layers: version-2 games get
// no layer element for a system, so creating one there fails (-1); removing
// or moving an element that was never made does nothing.
#pragma once

#include <cstdint>

struct CParticleSystem;

// The new element's id for a system about to be made on the layer (-1: an
// automatic layer of depth 0), or -1 when none could be placed. Minimal: -1.
int32_t ParticleSystem_MakeLayerElement(int32_t layerId);
// Links a made element to its system. Minimal: nothing to link.
void ParticleSystem_LinkLayerElement(int32_t systemIndex, int32_t elementId);
// Takes the system's element off the current room. Minimal: there is none.
void ParticleSystem_RemoveLayerElement(CParticleSystem& system);
// part_system_clear: the element back onto an automatic layer of depth 0.
// Minimal: there is no element to move.
void ParticleSystem_ReattachAtDepthZero(int32_t index);
// The frame's rebuild of a system's layer element. Minimal: there is none.
void ParticleSystem_RebuildLayerElement(int32_t systemId);
