#include "debug/debug_event_log.h"

#include <cstdarg>
#include <cstdio>

uint32_t DebugOverlayFlags = 0;
DebugEventSink DebugLogEventSink = nullptr;

void Debug_LogEvent(int32_t type, const char* format, ...)
{
    if (DebugLogEventSink == nullptr) return;
    char text[4096];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    DebugLogEventSink(type, text);
}
