// The standard heap under the memory manager's header blocks, kept in large
// pages.
//
// A room of thousands of instances walks megabytes of them every frame, one
// or two cache lines of each, spread over a page each few instances. With
// 4 KB pages every such walk misses the address translation cache as well as
// the data cache, and under a virtual machine's nested paging a translation
// miss costs as much as several memory reads. The kernel gives 2 MB pages to
// memory that asks for them (transparent huge pages in "madvise" mode, the
// common default), so the heap asks for them as it grows: it grows in
// stretches large pages fit in, each advised before anything is written
// there (a page touched while unadvised stays small).
//
// A heap grown in long stretches keeps a long free stretch at its end, and a
// block carved from there is not known to be zero: the C library clears it.
// So a block of kHeapMappedFrom bytes or more is a mapping of its own: zero
// pages until written (a pool's page handed out block by block is never
// cleared), resized by remapping, given back whole. Under the address
// sanitizer every block stays the sanitizer's, which must see them all.
//
// Advice is only a hint: where the kernel has no large pages to give,
// nothing else changes.
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr size_t kHeapMappedFrom = 128 * 1024;

// Makes the heap grow in large-page stretches; once, before the game's data
// is read. Later calls do nothing.
void HeapPages_Init();

// A block of `bytes`, zero-filled when clear; null when the system refuses.
void* HeapPages_Allocate(size_t bytes, bool clear);
// The block resized from oldBytes to newBytes, moved or not, its first
// min(oldBytes, newBytes) bytes kept; null (the block unchanged) when the
// system refuses. What it grew by is not cleared.
void* HeapPages_Resize(void* block, size_t oldBytes, size_t newBytes);
// Gives back a block of `bytes` made here.
void HeapPages_Release(void* block, size_t bytes);

// A zero-filled block of `bytes` (kHeapMappedFrom or more) for memory that is
// seldom or never given back, such as a pool's pages: carved from stretches
// advised for large pages, so that a pool a game fills with thousands of
// short-lived objects is walked without translation misses. Zero pages until
// written, as any mapping of its own; HeapPages_Release and HeapPages_Resize
// take it like one. Null when the system refuses.
void* HeapPages_AllocateKept(size_t bytes);

// The bytes of the blocks that are mappings of their own (page-rounded).
int64_t HeapPages_MappedBytes();
