// The debug overlay's flag word and the debugger link's typed message queue.
#pragma once

#include <cstdint>

// Bit 2 (kDebugOverlayShown): the overlay is shown.
extern uint32_t DebugOverlayFlags;
inline constexpr uint32_t kDebugOverlayShown = 2;

// Diagnostics: when set, also handed each formatted event (type, text).
using DebugEventSink = void (*)(int32_t type, const char* text);
extern DebugEventSink DebugLogEventSink;

// Queues a typed message for the debugger (formatted into 512 bytes); beyond
// 4,096 queued messages it is dropped and the overflow flag set. The status
// reply sends and empties the queue.
[[gnu::format(printf, 2, 3)]] void Debug_LogEvent(int32_t type, const char* format, ...);
