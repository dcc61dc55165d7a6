// Pages of data structures and buffers for the debugger's views, and the
// data-structure pool sizes.
//
// Requests come from the network: list lengths are cut to what the request
// holds, a structure or buffer that does not exist is answered with the
// 0xFFFFFFFF marker, and every page is bounded by its structure.
#pragma once

#include <cstdint>

class IBuffer;

inline constexpr int32_t kDebugDSPageItems = 50;
inline constexpr int32_t kDebugGridWholeCells = 400;
inline constexpr int32_t kDebugBufferPageBytes = 1024;

// u32 total, u32 count of the items that follow. A negative start becomes 0
// and asks for the whole structure when it is small (50 items or fewer,
// else none); otherwise at most 50 from start (negative past the end).
int32_t Debug_WriteDSPageHeader(IBuffer* reply, int32_t total, int32_t* start);

// One page each; false (nothing written) when no structure has that index.
bool GetDSList(IBuffer* reply, int32_t index, int32_t start);
bool GetDSMap(IBuffer* reply, int32_t index, int32_t start);
bool GetDSStack(IBuffer* reply, int32_t index, int32_t start);
bool GetDSQueue(IBuffer* reply, int32_t index, int32_t start);
bool GetDSPriority(IBuffer* reply, int32_t index, int32_t start);
bool GetDSGrid(IBuffer* reply, int32_t index, int32_t start);

// Read command 13: u32 n, n x {u32 kind, u32 index, s32 start}.
void Debug_SendDSPage(IBuffer* request, IBuffer* reply);
// Read command 16: s32 n, n x {s32 buffer id, u32 page}.
void Debug_SendBufferPage(IBuffer* request, IBuffer* reply);
// Six u32 pool sizes: lists, stacks, maps, queues, priorities, grids.
void Debug_WriteDSCounts(IBuffer* reply);
