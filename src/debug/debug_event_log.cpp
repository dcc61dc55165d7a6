#include "debug/debug_event_log.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "core/memory_manager.h"
#include "debug/debugger_link.h"

uint32_t DebugOverlayFlags = kDebugOverlayShown;
DebugEventSink DebugLogEventSink = nullptr;

void Debug_LogEvent(int32_t type, const char* format, ...)
{
    DebugLinkState& s = g_DebugLink;
    char text[512];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    text[sizeof text - 1] = '\0';
    if (DebugLogEventSink != nullptr) DebugLogEventSink(type, text);

    if (s.messageCount >= kDebugMessageLimit) {
        s.queueOverflow = true;
        return;
    }
    if (s.messages == nullptr || s.messageCount + 1 >= s.messageCapacity) {
        const int32_t capacity = s.messages == nullptr ? 64 : s.messageCapacity * 2;
        auto* grown = static_cast<DebugMessage*>(KV_ALLOC(sizeof(DebugMessage) * capacity, true));
        if (s.messageCount > 0) std::memcpy(grown, s.messages, sizeof(DebugMessage) * s.messageCount);
        KV_FREE(s.messages);
        s.messages = grown;
        s.messageCapacity = capacity;
    }
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    std::memcpy(copy, text, length + 1);
    s.messages[s.messageCount++] = DebugMessage{static_cast<uint16_t>(type), copy};
}
