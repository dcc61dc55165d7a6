// Roots held by the layers above the core: objects that every marking slice
// treats as forced roots while they exist (while a room runs: the camera
// manager, the layers' scratch instance, the debugger's watch instance).
//
// The core cannot see those layers, so each owner registers a provider at
// start-up and the collector asks every provider at the start of each slice.
// The camera manager and the layers register theirs when they first make
// their script-context instance.
#pragma once

#include <cstdint>

class QvObjectBase;
struct GCGeneration;

// At most this many roots are taken from one provider per slice.
inline constexpr int32_t kGCRootsPerProvider = 8;
// At most this many providers.
inline constexpr int32_t kGCMaxRootProviders = 16;

// Writes up to `capacity` objects into out and gives how many it wrote; null
// entries are skipped.
using GCRootProvider = int32_t (*)(QvObjectBase** out, int32_t capacity);

// Adds the provider once; adding it again changes nothing. False when the
// list is full.
bool GC_AddRootProvider(GCRootProvider provider);
void GC_RemoveRootProvider(GCRootProvider provider);

// Adds every provider's roots to the generation's root list as forced roots,
// in registration order.
void GC_AddProviderRoots(GCGeneration& generation);
