// The debugger's breakpoint list (command 9): each entry names an
// instruction by a code handle plus an instruction offset (debug_handles.h)
// and sets or removes a breakpoint there. An address is used only when it
// names the start of an instruction of a known code object; anything else
// sets nothing, so no break word is ever written where the network says.
#pragma once

#include <cstdint>

class IBuffer;
class VMBuffer;

// Reads the list from the request (positioned after the four header words):
// u32 n, then per entry u64 address, u32 set, and for a version-2 game u32
// condition size and that many bytes. The breakpoints-received flag is set
// first.
void Debug_SetBreakpoints(IBuffer* request);

// The code bytes a code handle plus offset name, or null when the handle
// names no known code or the offset lies outside it.
VMBuffer* Debug_CodeForAddress(uint64_t address, int32_t* offset);
