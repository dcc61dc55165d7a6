// Stand-in until backgrounds, fonts and skeletons are built: no textures to
// make, nothing to free, no skeleton load errors.
#pragma once

#include <cstdint>

void Background_InitTextures();
void Backgrounds_Shutdown();
void Fonts_Shutdown();
// Errors the skeletal-animation kit reported while loading, and the last text.
int32_t Skeleton_LoadErrorCount();
const char* Skeleton_LastLoadError();
