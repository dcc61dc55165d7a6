/*
 * Keeps a packed, ordered table of provider callbacks and, when asked, turns the objects they
 * report into forced roots of a generation.
 */
#include "core/gc_roots.h"

#include <algorithm>

#include "core/gc_generations.h"

namespace {

// A fixed, constant-initialised table: a provider may register at any point
// of start-up, static initialisation included.
GCRootProvider s_providers[kGCMaxRootProviders] = {};
int32_t s_providerCount = 0;

}  // namespace

bool GC_AddRootProvider(GCRootProvider provider)
{
    if (provider == nullptr) return false;
    // The duplicate test comes before the full test, so adding a known provider again succeeds
    // even when the table is full.
    for (int32_t i = 0; i < s_providerCount; ++i) {
        if (s_providers[i] == provider) return true;
    }
    if (s_providerCount == kGCMaxRootProviders) return false;
    s_providers[s_providerCount++] = provider;
    return true;
}

void GC_RemoveRootProvider(GCRootProvider provider)
{
    for (int32_t i = 0; i < s_providerCount; ++i) {
        if (s_providers[i] != provider) continue;
        // Shifting left instead of swapping in the last entry keeps registration order.
        std::copy(s_providers + i + 1, s_providers + s_providerCount, s_providers + i);
        s_providers[--s_providerCount] = nullptr;
        return;
    }
}

void GC_AddProviderRoots(GCGeneration& generation)
{
    QvObjectBase* roots[kGCRootsPerProvider];
    for (int32_t p = 0; p < s_providerCount; ++p) {
        // The clamp bounds the read: a result of 12 becomes 8, and -1 becomes 0. The array is not
        // cleared, so a provider must write every entry it counts.
        const int32_t n = std::clamp(s_providers[p](roots, kGCRootsPerProvider), 0, kGCRootsPerProvider);
        for (int32_t i = 0; i < n; ++i) {
            if (roots[i] != nullptr) generation.AddRoot(roots[i], true);
        }
    }
}
