// The debugger's view of the game while it is paused (read command 11 while
// paused): where the code stands, self and other, Locals and the call stack,
// then the global state, console text, render state, textures and surfaces
// and the last error.
#pragma once

#include <cstdint>

class IBuffer;
struct VMExecContext;

// Flags: bit 0 room instances, 1 render state, 2 textures and surfaces,
// 3 globals, 4 Locals, 5 self's instance record, 6 call stack.
void Debug_WritePausedState(IBuffer* reply, int32_t flags);
// Not asked: u32 0xFFFFFFFF only. Otherwise the executing call's arguments,
// then a patched frame count and the frames, innermost first, at most 100
// script frames per context.
void Debug_WriteCallStack(IBuffer* reply, const VMExecContext* context, bool asked);
// u32 textures in use, u32 surfaces, their texture indices, then per surface
// {s32 id, s32 texture index} in surface-map order. Not asked: two zeros.
void Debug_WriteTextureList(IBuffer* reply, bool asked);
// The captured console text ("" without a console buffer); the buffer is
// emptied.
void Debug_WriteConsoleText(IBuffer* reply);
// The last error text ("" when none); the text is then forgotten.
void Debug_WriteLastError(IBuffer* reply);
