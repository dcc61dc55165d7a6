// The facts of a sprite that the instance variables read.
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
