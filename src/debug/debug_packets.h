// The debugger's packet protocol: requests {u32 0xBE11C0DE, u32 44, u32 -,
// u32 command, parameters...} and replies {u32 0xBE11C0DE, u32 total size,
// u32 command, body...}, little-endian, built in the debugger client's reply
// buffer and sent in one write.
//
// Requests come from the network: every read stops at the request's end
// (yielding -3 past it), and every count is cut to what the request can
// hold, so no count drives an unbounded reply or allocation.
#pragma once

#include <cstdint>

class qvSocket;
class IBuffer;
struct RValue;

inline constexpr uint32_t kDebugMagic = 0xBE11C0DEu;
inline constexpr int32_t kDebugReadFailure = -3;

// The command word of a request (offset 12), echoed in its reply. The read
// commands (status, instances, structs, watches, paused state, arrays, the
// pages, set variable, pixels, batch) answer through Debug_ReadCommand; a
// batch carries read commands of its own. 5 is no command.
enum DebugCommand : int32_t {
    DEBUG_COMMAND_STATUS = 1,
    DEBUG_COMMAND_GAME_DATA = 2,
    DEBUG_COMMAND_PAUSE = 3,
    DEBUG_COMMAND_RESUME = 4,
    DEBUG_COMMAND_UNUSED = 5,
    DEBUG_COMMAND_STEP = 6,
    DEBUG_COMMAND_INSTANCES = 7,
    DEBUG_COMMAND_STRUCTS = 8,
    DEBUG_COMMAND_BREAKPOINTS = 9,
    DEBUG_COMMAND_WATCHES = 10,
    DEBUG_COMMAND_PAUSED_STATE = 11,
    DEBUG_COMMAND_ARRAYS = 12,
    DEBUG_COMMAND_DS_PAGES = 13,
    DEBUG_COMMAND_RESTART = 14,
    DEBUG_COMMAND_SELECTED_INSTANCE = 15,
    DEBUG_COMMAND_BUFFER_PAGES = 16,
    DEBUG_COMMAND_SET_VARIABLE = 17,
    DEBUG_COMMAND_PIXELS = 18,
    DEBUG_COMMAND_BATCH = 19,
    DEBUG_COMMAND_QUIT = 20,
    DEBUG_COMMAND_SYMBOLS = 21,
};

// Every request from the debugger client (client may be null: the reply is
// built but not sent).
void ProcessDebugPacket(qvSocket* client, IBuffer* reply, const uint8_t* request, int32_t length);
// Builds and sends the reply of a read command.
void Debug_HandleReadCommand(int32_t command, qvSocket* client, IBuffer* reply, const uint8_t* request,
                             int32_t length);
// Appends one read command's reply body, reading its parameters.
void Debug_ReadCommand(int32_t command, IBuffer* reply, IBuffer* request);
// u32 (length + 1), the bytes, a zero; null as "<null>".
void Debug_WriteString(IBuffer* reply, const char* text);
// u32 kind word, then the payload its kind selects.
void Debug_WriteValue(const RValue* value, IBuffer* reply);
// u32 n then n bytes into a new tracked block (caller frees), n cut to what
// the request still holds; null for n below 1 or beyond it.
uint8_t* Debug_ReadBytes(IBuffer* request, int32_t* count);

// Little-endian scalar reads and writes on buffers; a read past the end gives
// -3 and leaves the position.
int32_t DebugRead_S32(IBuffer* request);
int64_t DebugRead_U64(IBuffer* request);
// Bytes left to read.
int32_t DebugRead_Left(const IBuffer* request);
void DebugWrite_U16(IBuffer* reply, uint16_t value);
void DebugWrite_U32(IBuffer* reply, uint32_t value);
void DebugWrite_U64(IBuffer* reply, uint64_t value);
void DebugWrite_F32(IBuffer* reply, float value);
void DebugWrite_F64(IBuffer* reply, double value);
// Writes a u32 at an earlier position (a count known only at the list's
// end) and returns to where the reply stood.
void DebugWrite_PatchU32(IBuffer* reply, int32_t at, uint32_t value);
