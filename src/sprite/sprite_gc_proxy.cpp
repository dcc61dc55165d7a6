/*
 * Marks a sprite's nine-slice object whenever the collector marks this proxy, which joins the root
 * container on construction and leaves it in Release.
 */
#include "sprite/sprite_gc_proxy.h"

#include "core/gc_generations.h"
#include "core/object_container.h"
#include "sprite/nine_slice.h"
#include "sprite/sprite.h"

Sprite_GCProxy::Sprite_GCProxy(CSprite* sprite_) : QvObjectBase(0, VALUE_UNSET), sprite(sprite_)
{
    Register();
    kindTag = OBJECT_KIND_CONTAINER;
    ObjectContainer_Add(this);
}

// The sprite's nine-slice object lives as long as the sprite holds it.
bool Sprite_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount)
{
    // When the base class declines, the nine-slice object is not marked through this call either.
    if (!QvObjectBase::Mark(bitmap, bitCount)) return false;
    if (sprite && sprite->nineSlice) GCMarkObject(sprite->nineSlice, false);
    return true;
}

void Sprite_GCProxy::Free(bool keep)
{
    FreeMembers(keep, nullptr);
    delete this;
}

void Sprite_GCProxy::FreeDeferred(bool keep, GCFreeContext* context)
{
    FreeMembers(keep, context);
    delete this;
}

void Sprite_GCProxy::Release()
{
    // A Mark that still comes before the proxy is freed then skips the sprite.
    sprite = nullptr;
    ObjectContainer_Remove(this);
}
