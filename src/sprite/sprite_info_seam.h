// Stand-in until sprites and fonts are built: no sprite facts are given, and
// the font texture-page size is only kept.
#pragma once

#include <cstdint>

struct SpriteInfo {
    int32_t frameCount = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t xOrigin = 0;
    int32_t yOrigin = 0;
    int32_t kind = 0;  // 2: skeleton sprite
};

// The facts of a valid sprite; false (out untouched) when the index names none.
bool Sprite_Info(int32_t index, SpriteInfo* out);

// The texture page size fonts loaded from now on use; 1024 at start.
extern int32_t FontTexturePageSize;
