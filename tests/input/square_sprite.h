// One 32 x 32 box sprite (index 0) with a full bounding box, for the games
// whose instances the mouse and the fingers touch.
#pragma once

#include "sprite/sprite_support.h"

inline void AddSquareSprite(kvtool::DataFileWriter& w)
{
    w.AddTexturePage(kvtool::MakeTexturePage(0, 0, 4, 4, 0, 0, 4, 4, 4, 4, 0));
    kvtool::SpriteSpec s = NamedSprite("spr_square", 32, 32);
    s.bboxRight = s.bboxBottom = 31;
    s.frames = {0};
    kvtool::SetSpritesChunk(w, {s});
}
