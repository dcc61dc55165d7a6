// The identities the debugger link sends for code addresses, structs, arrays
// and pointers, and resolves when the debugger sends them back. They are
// opaque 64-bit numbers, never addresses: nothing the debugger sends is read
// as memory.
//
// - A code address is (code index + 1) << 32; the debugger adds instruction
//   offsets to it (the low 32 bits).
// - Structs, arrays and other objects get a number from the link's own table
//   (high bit set, entry + 1 below it); it resolves only while that object
//   lives: an object made later at its address is not taken for it.
// Pointer values are sent as they are: nothing the debugger sends is read
// as one.
// The table is emptied when the debugger disconnects. Main thread (or the
// debugger thread while the main thread waits in a modal dialog).
#pragma once

#include <cstdint>

class CCode;
class QvObjectBase;

inline constexpr uint64_t kDebugObjectHandleBit = 1ull << 63;

uint64_t DebugHandle_ForCode(int32_t codeIndex);
// The handle of a code object's block: codes that share one block of
// bytecode (entries into it at different offsets) share the handle of the
// lowest-indexed of them, so offsets into the block read the same from
// every one. 0 for null.
uint64_t DebugHandle_ForCodeObject(const CCode* code);
// False when the handle names no code (the index is then -1).
bool DebugHandle_Code(uint64_t handle, int32_t* codeIndex, uint32_t* offset);

// 0 for null.
uint64_t DebugHandle_ForObject(QvObjectBase* object);
// The live object the handle names, or null.
QvObjectBase* DebugHandle_Object(uint64_t handle);
void DebugHandle_Clear();
int32_t DebugHandle_Count();
