// Minimal until skeletons are built: a skeleton sprite's data is taken but
// never loaded, so every skeleton reports a failed load and the sprite keeps
// its place in the table without a usable skeleton.
#pragma once

#include <cstddef>
#include <cstdint>

class CDS_List;
class CInstance;

class CSkeletonSprite {
public:
    // Versions 0 and 1 of the skeleton block: five words, then the data.
    static CSkeletonSprite* CreateFromTexture(const uint8_t* data, size_t size, const uint32_t words[5]);
    // Version 2: three words, then the data.
    static CSkeletonSprite* CreateFromPages(const uint8_t* data, size_t size, const uint32_t words[3]);
    // A skeleton from a ".json" file: none loads.
    static CSkeletonSprite* CreateFromFile(const char* path);
    bool IsValid() const { return false; }
    // Frames of animation 0 of a temporary instance of the skeleton; never
    // asked while no skeleton loads.
    int32_t FirstAnimationFrameCount() const { return 1; }
    // The slots under a point; none while no skeleton loads.
    bool FindSlotsAt(CInstance*, float, float, float, CDS_List*) const { return false; }
    // The pages of its atlas and the texture slot of each; none while no
    // skeleton loads.
    int32_t GetAtlasPageCount() const { return 0; }
    int32_t GetAtlasPageTexture(int32_t) const { return -1; }
};

// The skeleton runtime's last error text; the sprite loader replaces it with
// its banner so the start-up summary shows it.
const char* Skeleton_RuntimeLastError();
// The last file a skeleton was asked from ("" before any).
const char* Skeleton_LastFileAsked();
void Skeleton_SetRuntimeLastError(const char* text);
