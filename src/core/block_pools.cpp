/*
 * Defines the shared pools and their out-of-line slow paths.
 */
#include "core/block_pools.h"

#include "core/gc_generations.h"

constinit MemberBlockBucket MemberBlockPool;
constinit StackBlockBucket StackBlockPool;
MemberBlockList MemberBlockFreeList;

RValue* RValueBlock_AllocFromPool() { return static_cast<RValue*>(MemberBlockPool.Alloc(false)); }


uint64_t RValueBlock_GetPoolBytes() {
    // Blocks on MemberBlockFreeList were never returned to the bucket, so none is counted twice.
    return 16u * (uint64_t(uint32_t(MemberBlockPool.GetFreeCount())) + uint64_t(uint32_t(MemberBlockFreeList.count)));
}

void StackBlockPool_AddPage() { StackBlockPool.AddPage(); }
