// Sprite_GCProxy: the collected object that keeps a sprite's nine-slice
// object alive while the collector runs. It sits in the root container from
// its creation until its sprite lets it go.
#pragma once

#include "core/object_base.h"

class CSprite;

class Sprite_GCProxy : public QvObjectBase {
public:
    explicit Sprite_GCProxy(CSprite* sprite);

    bool Mark(uint32_t* bitmap, int32_t bitCount) override;
    void Free(bool keep) override;
    void FreeDeferred(bool keep, GCFreeContext* context) override;
    // Forgets the sprite and leaves the root container; the collector frees
    // the proxy later.
    void Release();

    CSprite* sprite;
};
