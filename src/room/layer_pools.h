// Free-list pools of layers, elements and legacy tile blocks.
//
// Every layer record, element and block comes from its pool and goes back to
// it; none is freed while the process runs. An empty pool allocates its
// growth count of new records in one block and then doubles the growth
// count. The pool owns the blocks, so records handed out are never lost to
// the allocator and all of them are freed when the pool is destroyed at exit.
// A record is reset to its fresh state when it is given back (`Give`).
#pragma once

#include <cstdint>
#include <new>
#include <vector>

#include "core/memory_manager.h"
#include "room/layer_elements.h"
#include "room/layers.h"

template <class T>
class ElementPool {
public:
    explicit ElementPool(int32_t firstSize) : growth_(firstSize), firstSize_(firstSize) {}
    ~ElementPool() { FreeAll(); }
    ElementPool(const ElementPool&) = delete;
    ElementPool& operator=(const ElementPool&) = delete;

    // The head record, unlinked, in its fresh state.
    T* Take()
    {
        if (!head_) Grow();
        T* r = head_;
        head_ = static_cast<T*>(r->next);
        if (head_) head_->prev = nullptr;
        else tail_ = nullptr;
        r->next = nullptr;
        r->prev = nullptr;
        --freeCount_;
        return r;
    }
    // Resets the record and pushes it at the head.
    void Give(T* r)
    {
        *r = T{};
        r->next = head_;
        if (head_) head_->prev = r;
        else tail_ = r;
        head_ = r;
        ++freeCount_;
    }

    int32_t FreeCount() const { return freeCount_; }
    int32_t Growth() const { return growth_; }
    int32_t FirstSize() const { return firstSize_; }
    int32_t Allocated() const { return allocated_; }
    // Allocates the first records now (pool filling); the growth count stays
    // at the first size, so the next empty pool allocates as many again.
    void Prime()
    {
        if (allocated_ != 0) return;
        Grow();
        growth_ = firstSize_;
    }

private:
    void Grow()
    {
        const int32_t n = growth_;
        T* block = static_cast<T*>(KV_ALLOC(sizeof(T) * static_cast<size_t>(n), false));
        blocks_.push_back({block, n});
        for (int32_t i = 0; i < n; ++i) {
            T* r = new (block + i) T{};
            r->next = head_;
            if (head_) head_->prev = r;
            else tail_ = r;
            head_ = r;
        }
        freeCount_ += n;
        allocated_ += n;
        growth_ *= 2;
    }
    void FreeAll()
    {
        for (auto& b : blocks_) {
            for (int32_t i = 0; i < b.count; ++i) b.records[i].~T();
            MemoryManager::Free(b.records);
        }
        blocks_.clear();
    }

    struct Block {
        T* records;
        int32_t count;
    };
    T* head_ = nullptr;
    T* tail_ = nullptr;
    int32_t freeCount_ = 0;
    int32_t growth_;
    int32_t firstSize_;
    int32_t allocated_ = 0;
    std::vector<Block> blocks_;
};

// The ten pools: layers, element types 1 to 8, legacy tile blocks.
struct LayerPoolSet {
    ElementPool<RoomLayer> layers{32};
    ElementPool<BackgroundElement> backgrounds{32};
    ElementPool<InstanceElement> instances{256};
    ElementPool<LegacyTileElement> legacyTiles{32};
    ElementPool<SpriteElement> sprites{64};
    ElementPool<TilemapElement> tilemaps{32};
    ElementPool<ParticleSystemElement> particleSystems{32};
    ElementPool<TileElement> tiles{1024};
    ElementPool<SequenceElement> sequences{32};
    ElementPool<LegacyTileBlock> blocks{32};
};
LayerPoolSet& LayerPools();

extern bool LayerPoolsReady;
// Fills the pools once; also drops a layer script instance left from before
// and resets TilemapGlobalMask.
void LayerPools_Init();

RoomLayer* ElementPool_TakeLayer();
// Frees what the layer owns (RoomLayer_Reset) and pools it.
void ElementPool_GiveLayer(RoomLayer* layer);
// A fresh element of the type; null for an unknown type.
LayerElement* ElementPool_TakeElement(int32_t type);
template <class T>
T* ElementPool_Take()
{
    return static_cast<T*>(ElementPool_TakeElement(T::kType));
}
// Resets the element to its type's fresh state (freeing what it owns:
// background data, tilemap cells, source tiles) and pools it. Blocks it still
// holds go back to the block pool.
void ElementPool_GiveElement(LayerElement* element);
LegacyTileBlock* ElementPool_TakeBlock();
void ElementPool_GiveBlock(LegacyTileBlock* block);
