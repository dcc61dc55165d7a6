/*
 * Answers every request for a skeleton with a new, empty object, never null, which the caller
 * owns; callers learn of the failure from IsValid.
 */
#include "sprite/skeleton_sprite_seam.h"

#include <string>

namespace {
std::string s_lastError = "skeleton animation is not available";
std::string s_lastFile;
}

CSkeletonSprite* CSkeletonSprite::CreateFromFile(const char* path)
{
    // Null becomes "", because a std::string cannot be assigned from a null pointer.
    s_lastFile = path ? path : "";
    return new CSkeletonSprite();
}

const char* Skeleton_LastFileAsked() { return s_lastFile.c_str(); }

CSkeletonSprite* CSkeletonSprite::CreateFromTexture(const uint8_t*, size_t, const uint32_t*)
{
    return new CSkeletonSprite();
}

CSkeletonSprite* CSkeletonSprite::CreateFromPages(const uint8_t*, size_t, const uint32_t*)
{
    return new CSkeletonSprite();
}

const char* Skeleton_RuntimeLastError() { return s_lastError.c_str(); }
void Skeleton_SetRuntimeLastError(const char* text) { s_lastError = text ? text : ""; }
