/*
 * Answers one debugger request at a time: ProcessDebugPacket reads the command word and either
 * acts on the game at once (pause, step, restart, breakpoints) or hands the bytes to
 * Debug_HandleReadCommand. That wraps them in a buffer, starts the reply, lets Debug_ReadCommand
 * append the body and has SendReply fill in the size. Replies carry no field tags, so the order of
 * the write calls is the wire format. Handlers share the two buffer positions, the hold flag
 * DebuggerHold, the step variables and g_DebugLink, some of which a status request empties as it
 * reports.
 */
#include "debug/debug_packets.h"

#include <algorithm>
#include <cstring>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/memory_usage.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "core/timing.h"
#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "debug/debug_game_data.h"
#include "debug/debug_handles.h"
#include "debug/debug_instance_view.h"
#include "debug/debug_pages.h"
#include "debug/debug_paused_view.h"
#include "debug/debug_pixels.h"
#include "debug/debug_state_view.h"
#include "debug/debug_breakpoints.h"
#include "debug/debug_expression.h"
#include "debug/debug_set_variable.h"
#include "debug/debug_stepping.h"
#include "debug/debug_watch.h"
#include "debug/debug_struct_view.h"
#include "debug/debug_symbols.h"
#include "debug/debugger_link.h"
#include "debug/profiler.h"
#include "core/array_ref.h"
#include "game/builtins_room_game.h"
#include "game/frame_stats.h"
#include "game/instance.h"
#include "game/main_loop.h"
#include "game/main_window.h"
#include "gfx/game_window.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "vm/breakpoints.h"
#include "vm/context_code.h"
#include "vm/interpreter.h"

namespace {

// Copies the value's bytes as they lie in memory, so the template type fixes the field's width on
// the wire. Callers that pass int32_t by name do so to pin it to four bytes.
template <class T>
void WriteRaw(IBuffer* reply, T value)
{
    reply->WriteBufferBytes(&value, sizeof value, 1);
}

// Reads at the current position and moves past the value only on success. With 18 of 20 bytes
// consumed, a 4-byte read fails because 22 exceeds 20, and the position stays at 18 with *out
// untouched.
template <class T>
bool ReadRaw(IBuffer* request, T* out)
{
    // The sign test comes first because the sum is compared as unsigned. The sum is formed in 64
    // bits, so a position near the 32-bit limit cannot wrap to a small number.
    if (request->position < 0 || static_cast<int64_t>(request->position) + sizeof(T) > static_cast<uint64_t>(request->size))
        return false;
    std::memcpy(out, request->data + request->position, sizeof(T));
    request->position += static_cast<int32_t>(sizeof(T));
    return true;
}

// A list count cut to the entries of the given size the request still holds.
int32_t ReadCount(IBuffer* request, int32_t entrySize)
{
    const int32_t n = DebugRead_S32(request);
    // Zero, negatives and the -3 of a failed read pass through unchanged: the caller's loop then
    // runs no times, and the reply echoes the value, -3 going out as 0xFFFFFFFD.
    if (n < 1) return n;
    // A declared count of 1000 with 40 bytes left and 12-byte entries becomes 3; the odd 4 bytes
    // are not counted as an entry.
    return std::min(n, DebugRead_Left(request) / entrySize);
}

// Reporting also consumes: the frame samples or frame average, and the queued messages of the
// version 2 layout, are cleared once written, so the next status covers only what has gathered
// since.
void WriteStatus(IBuffer* reply, IBuffer* request)
{
    DebugLinkState& s = g_DebugLink;
    const int32_t echo = DebugRead_S32(request);
    const int32_t flags = DebugRead_S32(request);
    DebugWrite_U32(reply, DebuggerHold ? 1u : 0u);
    DebugWrite_U32(reply, static_cast<uint32_t>(echo));
    // The flag selects between two reply layouts. Version 2 sends each stored sample and then
    // FpsFrameCount; the other sends a single average, cut to a whole number, with 0 when no frame
    // was counted so that nothing is divided by zero.
    if (GameVersion2Flag) {
        DebugWrite_U32(reply, static_cast<uint32_t>(s.frameSampleCount));
        for (int32_t i = 0; i < s.frameSampleCount; ++i) DebugWrite_F32(reply, s.frameSamples[i]);
        WriteRaw<int32_t>(reply, FpsFrameCount);
        s.frameSampleCount = 0;
    } else {
        WriteRaw<int32_t>(reply, s.frameCount > 0 ? static_cast<int32_t>(s.frameSum / s.frameCount) : 0);
        s.frameSum = 0.0f;
        s.frameCount = 0;
    }
    int64_t heap = 0, pooled = 0;
    GetMemoryUsage(&heap, &pooled);
    const int32_t receive = (s.link && s.link->server) ? s.link->server->receiveSize : 0;
    // Takes the debugger's own buffers out of the heap figure, so that being connected does not
    // show up as memory used by the game. The receive buffer counts only while a link with a
    // server exists.
    heap -= receive + reply->size + kDebugConsoleBufferSize;
    DebugWrite_U32(reply, static_cast<uint32_t>(heap));
    DebugWrite_U64(reply, static_cast<uint64_t>(pooled));
    if (GameVersion2Flag) {
        DebugWrite_U16(reply, static_cast<uint16_t>(s.messageCount));
        for (int32_t i = 0; i < s.messageCount; ++i) {
            DebugWrite_U16(reply, s.messages[i].kind);
            Debug_WriteString(reply, s.messages[i].text);
        }
        // Freed only after each text has been copied into the reply, since the loop above reads
        // them from the queue.
        Debug_FreeMessages();
        s.queueOverflow = false;
    }
    Debug_WriteConsoleText(reply);
    // Bit 0 asks for profiling and bit 1, when set, turns frame pacing off. If the flags are
    // absent they read as -3, whose low bits are 01: profiling is requested and pacing stays on.
    Profiler_SetRequested((flags & 1) != 0);
    FramePacingEnabled = (flags & 2) ? 0 : 1;
    Profiler_WriteSamples(reply);
}

// Answers each id in request order with the id, then 1 and the instance, or 0 alone if there is
// none. Unknown ids keep their place, so the client can match answers to questions.
void WriteInstances(IBuffer* reply, IBuffer* request)
{
    const int32_t n = ReadCount(request, 4);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const int32_t id = DebugRead_S32(request);
        DebugWrite_U32(reply, static_cast<uint32_t>(id));
        // Negative ids are answered as not found without a lookup.
        CInstance* instance = id >= 0 ? InstanceIdHash_Find(id) : nullptr;
        if (instance == nullptr) {
            DebugWrite_U32(reply, 0);
            continue;
        }
        DebugWrite_U32(reply, 1);
        Debug_WriteInstance(reply, instance);
    }
}

// Works as WriteInstances does, but with 8-byte handles that DebugHandle_Object must resolve; a
// number from the network is not itself used as an address.
void WriteStructs(IBuffer* reply, IBuffer* request)
{
    const int32_t n = ReadCount(request, 8);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t handle = static_cast<uint64_t>(DebugRead_U64(request));
        DebugWrite_U64(reply, handle);
        QvObjectBase* object = DebugHandle_Object(handle);
        if (object == nullptr) {
            DebugWrite_U32(reply, 0);
            continue;
        }
        DebugWrite_U32(reply, 1);
        Debug_WriteObject(reply, object, true);
    }
}

// Sends whole arrays, not pages. A handle that does not resolve to an array has no marker of its
// own: it yields three zero words, the same as an empty array.
void WriteArrays(IBuffer* reply, IBuffer* request)
{
    const int32_t n = ReadCount(request, 12);
    DebugWrite_U32(reply, static_cast<uint32_t>(n));
    for (int32_t i = 0; i < n; ++i) {
        const uint64_t handle = static_cast<uint64_t>(DebugRead_U64(request));
        // Each entry is 12 bytes, a handle and one more word. The word is not used, but it must be
        // consumed or the next handle would be read from the wrong place.
        DebugRead_S32(request);
        DebugWrite_U64(reply, handle);
        QvObjectBase* object = DebugHandle_Object(handle);
        // The kind tag is tested before the cast, since a handle may name another kind of object
        // whose layout has no items or length.
        auto* array = (object && object->kindTag == OBJECT_KIND_ARRAY) ? static_cast<RefDynamicArrayOfRValue*>(object)
                                                                       : nullptr;
        const int32_t length = (array && array->items) ? array->length : 0;
        DebugWrite_U32(reply, static_cast<uint32_t>(length));
        DebugWrite_U32(reply, 0);
        DebugWrite_U32(reply, static_cast<uint32_t>(length));
        for (int32_t k = 0; k < length; ++k) Debug_WriteValue(&array->items[k], reply);
    }
}

// The first word tells the client which of two bodies follows: global state while the game runs,
// or memory figures and the paused state while it is held. Unlike the status reply, the heap
// figure here is not reduced by the debugger's buffers.
void WriteState(IBuffer* reply, IBuffer* request)
{
    const int32_t flags = DebugRead_S32(request);
    DebugWrite_U32(reply, DebuggerHold ? 1u : 0u);
    if (!DebuggerHold) {
        Debug_WriteGlobalState(reply, flags);
        return;
    }
    int64_t heap = 0, pooled = 0;
    GetMemoryUsage(&heap, &pooled);
    DebugWrite_U32(reply, static_cast<uint32_t>(heap));
    DebugWrite_U64(reply, static_cast<uint64_t>(pooled));
    Debug_WritePausedState(reply, flags);
}

// The position after the last write is the total size, header included. It goes into the word at
// offset 4 that BeginReply left as zero, so a reply with one body word stores 16.
void SendReply(qvSocket* client, IBuffer* reply)
{
    const int32_t size = reply->position;
    reply->Seek(BUFFER_SEEK_START, 4);
    DebugWrite_U32(reply, static_cast<uint32_t>(size));
    reply->Seek(BUFFER_SEEK_START, size);
    Debug_Send(client, reply->data, size);
}

// Rewinds the reply buffer for reuse. Bytes of a longer earlier reply may remain behind the
// position, but SendReply sends only up to it.
void BeginReply(IBuffer* reply, int32_t command)
{
    reply->Seek(BUFFER_SEEK_START, 0);
    DebugWrite_U32(reply, kDebugMagic);
    DebugWrite_U32(reply, 0);
    DebugWrite_U32(reply, static_cast<uint32_t>(command));
}

// The step begins at the running code's position (debug_stepping.h) and
// total call depth, or at no code when none runs (the interpreter then stops at the next instruction
// run, whatever the mode). A mode other than into, over or out (or none
// sent) leaves the game as it is: stored, it would act as an over.
void StartStep(int32_t mode)
{
    if (mode < kDebugStepInto || mode > kDebugStepOut) return;
    DebugStepLine = -1;
    DebugStepCode = nullptr;
    DebugStepDepth = 0;
    if (const VMExecContext* c = VMCurrentContext) {
        DebugStepCode = c->code;
        uint32_t word = 0;
        // The instruction word is read only if all four of its bytes lie inside the code;
        // otherwise Debug_StepPlace gets 0.
        if (c->currentOffset >= 0 && c->currentOffset + 4 <= VM_CodeSize(c))
            std::memcpy(&word, VM_CodeBytes(c) + c->currentOffset, 4);
        DebugStepLine = Debug_StepPlace(c, word).position;
        DebugStepDepth = Debug_StepDepth(c);
    }
    // The mode and the release of the hold come last, when the starting place and depth are
    // already stored.
    DebugStepMode = mode;
    DebuggerHold = 0;
}

// The restart is requested whether or not the game is held. The remaining steps apply only to a
// held game: they let it run again, forget the step's starting place and, unless it is fullscreen,
// bring its window forward.
void Restart()
{
    DebugSingleStep = true;
    Breakpoint_RestoreWords();
    RequestGameRestart();
    if (!DebuggerHold) return;
    Profiler_SetPaused(false);
    DebuggerHold = 0;
    DebugStepLine = -1;
    DebugStepCode = nullptr;
    if (!Window_GetFullscreen()) MainWindow_BringToFront();
}

}  // namespace

// Never negative: a position before the start counts as 0, and one beyond the end leaves 0 bytes.
int32_t DebugRead_Left(const IBuffer* request)
{
    return std::max(0, request->size - std::max(0, request->position));
}

// A genuine -3 in the request looks the same as a failed read, so list readers bound their count
// first rather than test each value.
int32_t DebugRead_S32(IBuffer* request)
{
    int32_t v = 0;
    return ReadRaw(request, &v) ? v : kDebugReadFailure;
}

// Signed despite its name, so that it can return -3; callers that cast it see 0xFFFFFFFFFFFFFFFD.
int64_t DebugRead_U64(IBuffer* request)
{
    int64_t v = 0;
    return ReadRaw(request, &v) ? v : kDebugReadFailure;
}

void DebugWrite_U16(IBuffer* reply, uint16_t value) { WriteRaw(reply, value); }
void DebugWrite_U32(IBuffer* reply, uint32_t value) { WriteRaw(reply, value); }
void DebugWrite_U64(IBuffer* reply, uint64_t value) { WriteRaw(reply, value); }
void DebugWrite_F32(IBuffer* reply, float value) { WriteRaw(reply, value); }
void DebugWrite_F64(IBuffer* reply, double value) { WriteRaw(reply, value); }

// The four bytes at `at` must already have been written as a placeholder, because they are
// overwritten, not inserted. With the reply at 40 and `at` 12, bytes 12 to 15 change and writing
// goes on at 40.
void DebugWrite_PatchU32(IBuffer* reply, int32_t at, uint32_t value)
{
    const int32_t end = reply->position;
    reply->Seek(BUFFER_SEEK_START, at);
    DebugWrite_U32(reply, value);
    reply->Seek(BUFFER_SEEK_START, end);
}

// The length counts the closing zero, so "abc" is sent as 4 and four bytes, an empty string as 1
// and one byte, and null as 7 and seven bytes.
void Debug_WriteString(IBuffer* reply, const char* text)
{
    if (text == nullptr) text = "<null>";
    const size_t length = std::strlen(text);
    DebugWrite_U32(reply, static_cast<uint32_t>(length + 1));
    reply->WriteBufferBytes(text, 1, static_cast<int32_t>(length + 1));
}

void Debug_WriteValue(const RValue* value, IBuffer* reply)
{
    DebugWrite_U32(reply, value->kind);
    // The top four bits are ignored when choosing the payload, yet the word above was written with
    // them, so a reader has to mask the kind in the same way.
    switch (value->kind & 0x0FFFFFFFu) {
    case VALUE_REAL:
    case VALUE_BOOL:
        DebugWrite_F64(reply, value->real);
        break;
    case VALUE_STRING:
        Debug_WriteString(reply, (value->str != nullptr) ? value->str->text : nullptr);
        break;
    // Arrays and objects go out as handles, which the client can send back in a later request to
    // have the contents expanded.
    case VALUE_ARRAY:
        DebugWrite_U64(reply, DebugHandle_ForObject(reinterpret_cast<QvObjectBase*>(value->arr)));
        break;
    case VALUE_PTR:
        // Shown, never taken back: no request reads a pointer.
        DebugWrite_U64(reply, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(value->ptr)));
        break;
    // The kind tag follows the handle, so the client can tell what sort of object it is without
    // asking; null gives tag 0. This payload is 12 bytes, against 8 for an array.
    case VALUE_OBJECT:
        DebugWrite_U64(reply, DebugHandle_ForObject(value->obj));
        WriteRaw<int32_t>(reply, value->obj != nullptr ? value->obj->kindTag : 0);
        break;
    case VALUE_INT32:
        WriteRaw<int32_t>(reply, value->i32);
        break;
    case VALUE_INT64:
        DebugWrite_U64(reply, static_cast<uint64_t>(value->i64));
        break;
    // Other kinds are complete with the kind word alone.
    default:
        break;
    }
}

uint8_t* Debug_ReadBytes(IBuffer* request, int32_t* count)
{
    const int32_t n = DebugRead_S32(request);
    *count = 0;
    // A length beyond the remaining bytes is refused whole, not shortened: 10 with 6 bytes left
    // gives null and a count of 0. The position has then passed the length word but none of the
    // data.
    if (n < 1 || n > DebugRead_Left(request)) return nullptr;
    auto* bytes = static_cast<uint8_t*>(KV_ALLOC(static_cast<size_t>(n), false));
    for (int32_t i = 0; i < n; ++i) {
        uint8_t b = 0;
        ReadRaw(request, &b);
        bytes[i] = b;
    }
    *count = n;
    return bytes;
}

// Parameters come from the request's current position, and a batch calls this repeatedly on the
// same request. Each handler must therefore consume exactly its own parameters, or the next
// command code is read from the wrong place.
void Debug_ReadCommand(int32_t command, IBuffer* reply, IBuffer* request)
{
    switch (command) {
    case 1:
        WriteStatus(reply, request);
        break;
    case 7:
        WriteInstances(reply, request);
        break;
    case 8:
        WriteStructs(reply, request);
        break;
    case 10:
        Debug_CompileWatches(reply, request);
        break;
    case 11:
        WriteState(reply, request);
        break;
    case 12:
        WriteArrays(reply, request);
        break;
    case 13:
        Debug_SendDSPage(request, reply);
        break;
    case 15:
        DebugWrite_U32(reply, static_cast<uint32_t>(g_DebugLink.selectedInstance));
        break;
    case 16:
        Debug_SendBufferPage(request, reply);
        break;
    case 17:
        Debug_SetVariable(reply, request);
        break;
    case 18:
        Debug_SendPixels(request, reply);
        break;
    // Control commands and a batch inside a batch also end here, so batches do not nest. Nothing
    // is added to the reply.
    default:
        DebugConsole->Output("Debug_ReadCommand: unknown command %d\n", command);
        break;
    }
}

void Debug_HandleReadCommand(int32_t command, qvSocket* client, IBuffer* reply, const uint8_t* request,
                             int32_t length)
{
    // The wrapper takes a place in the game's own buffer table, so it must be released by index at
    // the end, and Debug_SendBufferPage has to recognise it.
    const int32_t index =
        CreateBufferFromMemory(const_cast<uint8_t*>(request), std::max(length, 0), false, BUFFER_FIXED, 1);
    IBuffer* in = GetBuffer(index);
    if (in == nullptr) return;
    // Parameters begin after the 16-byte header; a shorter request starts at its end, where each
    // read fails.
    in->Seek(BUFFER_SEEK_START, std::min(16, in->size));
    BeginReply(reply, command);
    if (command == 19) {
        // Each sub-command takes at least its code word.
        const int32_t n = ReadCount(in, 4);
        // The count is an upper bound, as parameters use up words too. A batch claiming 100 with
        // 12 bytes left is cut to 3; if the first is command 7 with one id, it takes all 12, and
        // the other two codes read as -3 and are logged as unknown.
        DebugWrite_U32(reply, static_cast<uint32_t>(n));
        for (int32_t i = 0; i < n; ++i) {
            const int32_t code = DebugRead_S32(in);
            DebugWrite_U32(reply, static_cast<uint32_t>(code));
            Debug_ReadCommand(code, reply, in);
        }
    } else {
        Debug_ReadCommand(command, reply, in);
    }
    SendReply(client, reply);
    FreeBuffer(index);
}

void ProcessDebugPacket(qvSocket* client, IBuffer* reply, const uint8_t* request, int32_t length)
{
    // Sixteen bytes are the header including the command word. The argument after it is optional
    // and is read only from 20 bytes on.
    if (request == nullptr || length < 16 || reply == nullptr) return;
    int32_t command = 0;
    std::memcpy(&command, request + 12, 4);
    int32_t argument = kDebugReadFailure;
    if (length >= 20) std::memcpy(&argument, request + 16, 4);
    if (command < 1 || command > 21 || command == 5) {
        OutputConsole->Output("ProcessDebugPacket called with unknown command %d\n", command);
        return;
    }
    // The code one request runs (its watches) stops at one evaluation's
    // limit in all, however many watches it sends.
    struct RequestDeadline {
        const int64_t saved = VMRunDeadline;
        RequestDeadline()
        {
            const int64_t deadline = Timing_Microseconds() + kDebugEvaluationLimit;
            // A saved value of 0 means no limit was set. An earlier deadline already in force is
            // kept, so a request can shorten the time allowed but not extend it.
            if (saved == 0 || deadline < saved) VMRunDeadline = deadline;
        }
        // Restores the previous deadline on each way out of the switch.
        ~RequestDeadline() { VMRunDeadline = saved; }
    } deadline;
    switch (command) {
    case 2:
        Debug_SendGameData(client, reply);
        break;
    case 21:
        Debug_SendQvDebug(client, reply);
        break;
    // Clearing the step's starting place keeps an earlier step from being measured against it
    // after the pause.
    case 3:
        Profiler_SetPaused(true);
        DebuggerHold = 1;
        DebugStepLine = -1;
        DebugStepCode = nullptr;
        break;
    case 4:
        Debug_SetPaused(false);
        break;
    case 6:
        StartStep(argument);
        break;
    case 9: {
        const int32_t index =
            CreateBufferFromMemory(const_cast<uint8_t*>(request), length, false, BUFFER_FIXED, 1);
        if (IBuffer* in = GetBuffer(index)) {
            // The length test at the top guarantees that offset 16 is within the buffer.
            in->Seek(BUFFER_SEEK_START, 16);
            Debug_SetBreakpoints(in);
        }
        FreeBuffer(index);
        g_DebugLink.breakpointsReceived = true;
        break;
    }
    case 14:
        Restart();
        break;
    // Needs no parameters, so it is answered without wrapping the request. The body matches the
    // one Debug_ReadCommand writes for the same command in a batch.
    case 15:
        BeginReply(reply, 15);
        DebugWrite_U32(reply, static_cast<uint32_t>(g_DebugLink.selectedInstance));
        SendReply(client, reply);
        break;
    case 20:
        Debug_RequestQuit();
        break;
    default:
        Debug_HandleReadCommand(command, client, reply, request, length);
        break;
    }
}
