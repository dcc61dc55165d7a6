/*
 * Hands out and takes back the layer, element and tile block records of the room system, all
 * through one set of free lists. The set is a function-local static, built on the first LayerPools
 * call and shared by every function here. Elements are routed to a pool by their type number, both
 * when taken and when given back. Giving a layer back also gives back the elements still on it,
 * and a legacy tile element likewise returns its blocks.
 */
#include "room/layer_pools.h"

#include "room/tilemap.h"

bool LayerPoolsReady = false;

LayerPoolSet& LayerPools()
{
    static LayerPoolSet pools;
    return pools;
}

// Prime does nothing on a pool that has already allocated, so a repeated call only drops the
// script instance, resets the mask and sets the flag again.
void LayerPools_Init()
{
    LayerPoolSet& p = LayerPools();
    p.layers.Prime();
    p.backgrounds.Prime();
    p.instances.Prime();
    p.legacyTiles.Prime();
    p.sprites.Prime();
    p.tilemaps.Prime();
    p.particleSystems.Prime();
    p.tiles.Prime();
    p.sequences.Prime();
    p.blocks.Prime();
    LayerScriptInstance_Drop();
    TilemapGlobalMask = kTilemapDefaultMask;
    LayerPoolsReady = true;
}

RoomLayer* ElementPool_TakeLayer() { return LayerPools().layers.Take(); }

void ElementPool_GiveLayer(RoomLayer* layer)
{
    if (!layer) return;
    // Must run before Give, which overwrites the whole record: the name pointer would be lost and
    // the proxy would still point at a pooled layer.
    RoomLayer_Reset(layer);
    // Elements still listed (not the normal path) go back to their pools.
    while (LayerElement* e = layer->elements.head) {
        // Unlinked first, because Give clears the element's links and the loop reads the head
        // again.
        layer->elements.Unlink(e);
        ElementPool_GiveElement(e);
    }
    LayerPools().layers.Give(layer);
}


LayerElement* ElementPool_TakeElement(int32_t type)
{
    LayerPoolSet& p = LayerPools();
    switch (type) {
    case kElementBackground: return p.backgrounds.Take();
    case kElementInstance: return p.instances.Take();
    case kElementLegacyTiles: return p.legacyTiles.Take();
    case kElementSprite: return p.sprites.Take();
    case kElementTilemap: return p.tilemaps.Take();
    case kElementParticleSystem: return p.particleSystems.Take();
    case kElementTile: return p.tiles.Take();
    case kElementSequence: return p.sequences.Take();
    default: return nullptr;
    }
}

void ElementPool_GiveElement(LayerElement* e)
{
    if (!e) return;
    LayerPoolSet& p = LayerPools();
    // The type must match the record's real class, since Give assigns a complete fresh record of
    // the cast type.
    switch (e->type) {
    case kElementBackground: p.backgrounds.Give(static_cast<BackgroundElement*>(e)); break;
    case kElementInstance: p.instances.Give(static_cast<InstanceElement*>(e)); break;
    case kElementLegacyTiles: {
        auto* t = static_cast<LegacyTileElement*>(e);
        while (LegacyTileBlock* b = t->blocks.head) {
            // The head moves on before the block is given back, since Give replaces the block's
            // next with a free-list link.
            t->blocks.head = b->next;
            ElementPool_GiveBlock(b);
        }
        p.legacyTiles.Give(t);
        break;
    }
    case kElementSprite: p.sprites.Give(static_cast<SpriteElement*>(e)); break;
    case kElementTilemap: {
        auto* t = static_cast<TilemapElement*>(e);
        TilemapCells_Free(t->cells);
        p.tilemaps.Give(t);
        break;
    }
    case kElementParticleSystem: p.particleSystems.Give(static_cast<ParticleSystemElement*>(e)); break;
    case kElementTile: p.tiles.Give(static_cast<TileElement*>(e)); break;
    case kElementSequence: p.sequences.Give(static_cast<SequenceElement*>(e)); break;
    default: break;
    }
}

LegacyTileBlock* ElementPool_TakeBlock() { return LayerPools().blocks.Take(); }
void ElementPool_GiveBlock(LegacyTileBlock* block)
{
    if (block) LayerPools().blocks.Give(block);
}
