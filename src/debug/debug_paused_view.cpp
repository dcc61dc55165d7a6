// Everything here reads the game's state in place while the main thread
// waits in the paused loop; the call stack is taken through the
// interpreter's read-only frame walk, never by following anything the
// debugger sent.
#include "debug/debug_paused_view.h"

#include "core/header_flags.h"
#include "core/object_base.h"
#include "core/string_record.h"
#include "core/value.h"
#include "data/buffer.h"
#include "debug/debug_handles.h"
#include "debug/debug_instance_view.h"
#include "debug/debug_packets.h"
#include "debug/debug_pages.h"
#include "debug/debug_state_view.h"
#include "debug/debugger_link.h"
#include "game/instance.h"
#include "gfx/draw_state.h"
#include "gfx/gpu_state.h"
#include "gfx/surface.h"
#include "gfx/texture_table.h"
#include "vm/call_stack_walk.h"
#include "vm/error_report.h"
#include "vm/interpreter.h"

namespace {

// The cap applies to each context separately: a chain of three contexts can give up to 300 walked
// frames, plus one extra frame for each of the two outer contexts.
constexpr int32_t kMaxFramesPerContext = 100;
constexpr int32_t kRenderStateWords = 35;

void WriteCodePosition(IBuffer* reply, const CCode* code, int32_t offset)
{
    DebugWrite_U64(reply, DebugHandle_ForCodeObject(code));
    DebugWrite_U32(reply, static_cast<uint32_t>(offset));
}

// A null pointer or a negative count is turned into zero before the count is written, so the count
// word always equals the number of values after it.
void WriteArguments(IBuffer* reply, const uint8_t* args, int32_t count)
{
    if (args == nullptr || count < 0) count = 0;
    DebugWrite_U32(reply, static_cast<uint32_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        // Arguments lie 16 bytes apart, so argument 3 is loaded from byte 48.
        const RValue v = VM_LoadValue(args + 16 * static_cast<size_t>(i));
        Debug_WriteValue(&v, reply);
    }
}

// The locals of a stack frame are always asked for, whereas those of the paused context itself
// depend on flag bit 4.
void WriteFrame(IBuffer* reply, const CallStackFrameView& f)
{
    WriteCodePosition(reply, f.code, f.pc);
    Debug_WriteInstanceRef(reply, f.self);
    Debug_WriteInstanceRef(reply, f.other);
    WriteArguments(reply, f.args, f.argCount);
    Debug_WriteObjectVariables(reply, f.locals, true);
}

// The reader must know InfoFlag15, because it switches the form from an instance reference to a
// full object value. The temporary value borrows the instance without taking a reference, so it
// must not be released here.
void WriteSelfOrOther(IBuffer* reply, CInstance* instance)
{
    if (!InfoFlag15) {
        Debug_WriteInstanceRef(reply, instance);
        return;
    }
    RValue v{};
    v.obj = instance;
    v.flags = 0;
    v.kind = VALUE_OBJECT;
    Debug_WriteValue(&v, reply);
}

void WriteRenderState(IBuffer* reply, bool asked)
{
    if (!asked) {
        DebugWrite_U32(reply, 0);
        return;
    }
    // The count covers all that follows: 35 render states, the colour, the alpha byte and a
    // closing zero, 38 words in all. Changing the writes below means changing the 3.
    DebugWrite_U32(reply, kRenderStateWords + 3);
    // State numbers run from 1 to 35; there is no word for state 0.
    for (int i = 1; i <= kRenderStateWords; ++i) DebugWrite_U32(reply, GPUState_GetRenderState(i));
    DebugWrite_U32(reply, Draw_GetColour());
    DebugWrite_U32(reply, static_cast<uint32_t>(Draw_GetAlphaByte()));
    DebugWrite_U32(reply, 0);
}

}  // namespace

void Debug_WriteCallStack(IBuffer* reply, const VMExecContext* context, bool asked)
{
    if (!asked || context == nullptr) {
        DebugWrite_U32(reply, 0xFFFFFFFFu);
        return;
    }
    WriteArguments(reply, reinterpret_cast<const uint8_t*>(context->args), context->argCount);
    // The number of frames is known only after the walk, so a zero holds its place and is patched
    // at the end.
    const int32_t at = reply->position;
    DebugWrite_U32(reply, 0);
    uint32_t frames = 0;
    for (const VMExecContext* c = context; c != nullptr; c = c->previous) {
        // An outer context gets a frame for its own current position before its walked frames. The
        // innermost one gets none, since its arguments stand before the count and
        // Debug_WritePausedState writes its position, self, other and locals. With two contexts of
        // 2 and 1 walked frames, the count is 2 + 1 + 1 = 4.
        if (c != context) {
            WriteFrame(reply, CallStackFrameView{c->code, c->currentOffset, c->self, c->other,
                                                 reinterpret_cast<const uint8_t*>(c->args), c->argCount, c->locals});
            ++frames;
        }
        CallStack_ContextFrames(c, kMaxFramesPerContext, [&](const CallStackFrameView& f) {
            WriteFrame(reply, f);
            ++frames;
        });
    }
    DebugWrite_PatchU32(reply, at, frames);
}

void Debug_WriteTextureList(IBuffer* reply, bool asked)
{
    // The two counts sit side by side, textures at this position and surfaces 4 bytes on; both
    // stay zero when the list is not asked for.
    const int32_t at = reply->position;
    DebugWrite_U32(reply, 0);
    DebugWrite_U32(reply, 0);
    if (!asked) return;
    uint32_t textures = 0, surfaces = 0;
    const int32_t slots = Texture_Count();
    for (int32_t t = 0; t < slots; ++t) {
        const TextureSlot* slot = Texture_GetSlot(t);
        // Free slots are passed over but the indices keep their gaps: with slots 0 and 2 in use,
        // the words are 0 and 2 and the count is 2.
        if (slot == nullptr || !slot->inUse) continue;
        DebugWrite_U32(reply, static_cast<uint32_t>(t));
        ++textures;
    }
    SurfaceMapCursor cursor;
    while (const Surface* s = SurfaceMap_NextEntry(&cursor)) {
        DebugWrite_U32(reply, static_cast<uint32_t>(s->id));
        DebugWrite_U32(reply, static_cast<uint32_t>(s->texture));
        ++surfaces;
    }
    DebugWrite_PatchU32(reply, at, textures);
    DebugWrite_PatchU32(reply, at + 4, surfaces);
}

void Debug_WriteConsoleText(IBuffer* reply)
{
    DebugLinkState& s = g_DebugLink;
    if (s.consoleBuffer == nullptr) {
        Debug_WriteString(reply, "");
        return;
    }
    // The text must be written before the buffer is emptied. The buffer itself stays allocated,
    // and both the used count and the first byte are reset so that they agree.
    Debug_WriteString(reply, s.consoleBuffer);
    s.consoleUsed = 0;
    s.consoleBuffer[0] = '\0';
}

void Debug_WriteLastError(IBuffer* reply)
{
    StringRecord* text = LastErrorText;
    Debug_WriteString(reply, (text != nullptr && text->text != nullptr) ? text->text : "");
    // The global is cleared before the record is released, so it never points at a released
    // record; the text has already gone into the reply by then.
    LastErrorText = nullptr;
    if (text != nullptr) ReleaseStringRecord(text);
}

// The parts have a fixed order, and one that is not asked for still leaves its marker, so the
// reader can find the next. Writing the state also consumes the console text and the last error: a
// second request shows only what came since.
void Debug_WritePausedState(IBuffer* reply, int32_t flags)
{
    if (const VMExecContext* c = VMCurrentContext) {
        WriteCodePosition(reply, c->code, c->currentOffset);
        WriteSelfOrOther(reply, c->self);
        WriteSelfOrOther(reply, c->other);
        Debug_WriteObjectVariables(reply, c->locals, (flags & 16) != 0);
        // Self may be an object of another kind, so its kind tag is tested before it is written as
        // an instance. The leading 1 or 0 tells the reader whether a record follows.
        if ((flags & 32) != 0 && c->self != nullptr && c->self->kindTag == OBJECT_KIND_INSTANCE) {
            DebugWrite_U32(reply, 1);
            Debug_WriteInstance(reply, c->self);
        } else {
            DebugWrite_U32(reply, 0);
        }
        Debug_WriteCallStack(reply, c, (flags & 64) != 0);
    } else {
        // With no code running, this one word of all ones replaces the whole context part, from
        // the code position to the call stack.
        DebugWrite_U64(reply, ~uint64_t{0});
    }
    Debug_WriteGlobals(reply, (flags & 8) != 0);
    Debug_WriteConsoleText(reply);
    Debug_WriteDSCounts(reply);
    Debug_WriteInstances(reply, (flags & 1) != 0);
    WriteRenderState(reply, (flags & 2) != 0);
    Debug_WriteTextureList(reply, (flags & 4) != 0);
    Debug_WriteLastError(reply);
}
