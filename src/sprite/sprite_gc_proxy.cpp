#include "sprite/sprite_gc_proxy.h"

#include "core/object_container.h"

Sprite_GCProxy::Sprite_GCProxy(CSprite* sprite_) : QvObjectBase(0, VALUE_UNSET), sprite(sprite_)
{
    Register();
    kindTag = OBJECT_KIND_CONTAINER;
    ObjectContainer_Add(this);
}

// Nine-slice objects are not collected objects yet, so marking the proxy
// itself is all there is to do.
bool Sprite_GCProxy::Mark(uint32_t* bitmap, int32_t bitCount) { return QvObjectBase::Mark(bitmap, bitCount); }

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
    sprite = nullptr;
    ObjectContainer_Remove(this);
}
