// Large pages for the standard heap.
//
// A room of thousands of instances walks megabytes of them every frame, one
// or two cache lines of each, spread over a page each few instances. With
// 4 KB pages every such walk misses the address translation cache as well as
// the data cache, and under a virtual machine's nested paging a translation
// miss costs as much as several memory reads. The kernel gives 2 MB pages to
// memory that asks for them (transparent huge pages in "madvise" mode, the
// common default), so the heap asks for them as it grows.
//
// What asking needs: the heap grows in steps a large page fits in, and each
// new stretch is advised before anything is written there (a page touched
// while unadvised stays small). Advice is only a hint: where the kernel has
// none to give, or the heap is not the C library's own (a sanitizer's), this
// does nothing and nothing else changes.
#pragma once

// Makes the heap grow in large-page steps; once, before the game's data is
// read. Later calls do nothing.
void HeapPages_Init();

// Advises the stretch the heap grew by since the last call. Cheap when it did
// not grow: call it after every standard-heap block is made or resized.
void HeapPages_NoteGrowth();
