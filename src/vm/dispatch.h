// Pre-decoded dispatch tables of code blocks.
//
// A code block's handler table (one DispatchEntry per instruction plus an end
// entry) and its offset-to-instruction table (one int32 per code word: the
// ordinal of the instruction starting there, -1 for operand words) are built
// once per code pointer and shared by every VMBuffer over that code, through
// the dispatch cache. The tables are reference-counted per code block, so a
// buffer that shares them can outlive the one that built them, and a later
// buffer over a freed code address never finds stale tables.
//
// Building validates the code: every instruction lies inside the code, branch
// targets are instruction starts (or the end of the code), call indices name
// a built-in or a script slot of the tables, push.s names an entry of the
// string table. Bad code is refused with a runtime error and no table is kept.
#pragma once

#include <cstdint>

class VMBuffer;
struct DispatchEntry;

// Fills the buffer's two table fields (built or shared); a no-op once set.
// Raises a runtime error for invalid code.
void VMBuffer_PrepareDispatch(VMBuffer* buffer);
// Drops the buffer's hold on its tables (freed with the last holder).
void VMBuffer_ReleaseDispatch(VMBuffer* buffer);

// The cache's lookup: the buffer that built the tables of a code pointer
// (null when none, or when that buffer has let go of them).
VMBuffer* DispatchCache_Find(const uint8_t* code);

// Number of table builds so far (tests check that sharing builds once).
int32_t DispatchCache_BuildCount();
