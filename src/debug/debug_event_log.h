// The debug overlay's flag word and the debugger link's event log: an event
// goes to the sink the link installs, and with none installed it is dropped.
#pragma once

#include <cstdint>

// Bit 2 (kDebugOverlayShown): the overlay is shown.
extern uint32_t DebugOverlayFlags;
inline constexpr uint32_t kDebugOverlayShown = 2;

// Where Debug_LogEvent hands a formatted event (type, text); null: dropped.
// The debugger link installs itself here.
using DebugEventSink = void (*)(int32_t type, const char* text);
extern DebugEventSink DebugLogEventSink;

// Formats the event (cut at 4,095 bytes) and hands it to the sink.
[[gnu::format(printf, 2, 3)]] void Debug_LogEvent(int32_t type, const char* format, ...);
