// The two pools the runtime carves itself, outside the allocator's size
// classes: 16-byte member-value blocks (every member RValue of every
// PropertyMap lives in one) and the interpreter's 32 KB stack blocks. Both take
// 1 MB pages, so a member costs no allocator call. A member page yields 65,535
// blocks and a stack page 31 (one block's worth goes to alignment).
//
// Released member blocks never go back to the bucket: they collect on
// MemberBlockFreeList (main thread) or on a collector-thread free context,
// which the main thread splices into that list. Main thread only.
#pragma once

#include <cstdint>

#include "core/bucket.h"
#include "core/gc_generations.h"
#include "core/prefetch.h"
#include "core/value.h"


using MemberBlockBucket = CBucket<16, 1048576, false>;
using StackBlockBucket = CBucket<32768, 1048576, false>;

extern MemberBlockBucket MemberBlockPool;
extern StackBlockBucket StackBlockPool;

struct MemberBlockList {
    void* head = nullptr;  // linked through each block's first word
    int32_t count = 0;
};
extern MemberBlockList MemberBlockFreeList;

static_assert(sizeof(RValue) == MemberBlockBucket::kBlockSize);

// RValueBlock_Alloc's way when the free list is empty.
RValue* RValueBlock_AllocFromPool();
// A block for a new member; its contents are left over from earlier use or the
// page fill, so the caller sets kind and payload. Null only when no page can be
// made.
inline RValue* RValueBlock_Alloc() {
    if (void* block = MemberBlockFreeList.head) [[likely]] {
        void* next = *static_cast<void**>(block);
        MemberBlockFreeList.head = next;
        MemberBlockFreeList.count -= 1;
        // The next take reads the link in the next block, which the collector
        // thread may have written last: asked for now, it has arrived by then
        // (a prefetch of null does nothing).
        PrefetchForWrite(next);
        return static_cast<RValue*>(block);
    }
    return RValueBlock_AllocFromPool();
}
// With a context the block waits there for the main thread; otherwise it goes
// on MemberBlockFreeList.
inline void RValueBlock_Free(RValue* block, GCFreeContext* context) {
    if (block == nullptr) return;
    if (context != nullptr) {
        context->PushBlock(block);
        return;
    }
    *reinterpret_cast<void**>(block) = MemberBlockFreeList.head;
    MemberBlockFreeList.head = block;
    MemberBlockFreeList.count += 1;
}
// 16 x (free blocks in the bucket + blocks on MemberBlockFreeList).
uint64_t RValueBlock_GetPoolBytes();
// Adds one page (31 blocks) to the interpreter's stack pool.
void StackBlockPool_AddPage();
