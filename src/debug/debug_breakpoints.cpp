#include "debug/debug_breakpoints.h"

#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "data/buffer.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "debug/debug_stepping.h"
#include "debug/debugger_link.h"
#include "game/main_loop.h"
#include "vm/breakpoints.h"
#include "vm/code.h"
#include "vm/vm_buffer.h"

VMBuffer* Debug_CodeForAddress(uint64_t address, int32_t* offset)
{
    int32_t codeIndex = -1;
    uint32_t at = 0;
    *offset = -1;
    if (!DebugHandle_Code(address, &codeIndex, &at)) return nullptr;
    int32_t walked = 0;
    for (CCode* code = g_CodeObjectList.head; code != nullptr && walked <= g_CodeObjectList.count;
         code = code->next, ++walked) {
        if (code->index != codeIndex || !code->codeBuffer || !code->codeBuffer->code) continue;
        VMBuffer* buffer = code->codeBuffer.get();
        if (at >= static_cast<uint32_t>(buffer->size)) return nullptr;
        *offset = static_cast<int32_t>(at);
        return buffer;
    }
    return nullptr;
}

void Debug_SetBreakpoints(IBuffer* request)
{
    g_DebugLink.breakpointsReceived = true;
    const int32_t n = DebugRead_S32(request);
    for (int32_t i = 0; i < n && DebugRead_Left(request) >= 12; ++i) {
        const uint64_t address = static_cast<uint64_t>(DebugRead_U64(request));
        const int32_t set = DebugRead_S32(request);
        uint8_t* condition = nullptr;
        int32_t conditionSize = 0;
        if (GameVersion2Flag) {
            const int32_t at = request->position;
            const int32_t claimed = DebugRead_S32(request);
            request->position = at;
            condition = Debug_ReadBytes(request, &conditionSize);
            // A condition cut short is not taken for no condition: the entry
            // and the rest of the list are dropped.
            if (claimed > 0 && condition == nullptr) break;
        }

        int32_t offset = -1;
        VMBuffer* buffer = Debug_CodeForAddress(address, &offset);
        if (buffer != nullptr && set != 0) {
            Breakpoint_Add(buffer, offset, conditionSize, condition);
        } else if (buffer != nullptr) {
            Breakpoint_Remove(buffer->code + offset);
        }
        if (condition != nullptr) KV_FREE(condition);
    }
    // While paused or suspended the break words stay out of the code; the
    // link's service and the break trap write them back when they are due.
    if (DebuggerHold || DebugSingleStep) Breakpoint_RestoreWords();
}
