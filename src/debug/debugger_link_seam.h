// Stand-in until the debugger link is built: no client can connect, so
// nothing waits for one and errors are never handed to a debugger.
#pragma once

#include <cstdint>

class qvSocket;
class IBuffer;

// A debugger client is connected.
bool Debug_IsConnected();
// Sent to the client while set.
extern const char* DebugErrorText;

// Microseconds of the link's last service (Debug_Tick updates it).
extern int64_t DebugLastServiceTime;

// Services the link while the game is paused; returns when it may go on.
void Debug_PausedLoop();
// Services the link once.
void Debug_Tick();
// The link's "wait for the debugger" request is still on, or the debugger has
// not yet signalled that it is ready; false, no link exists.
bool Debug_HoldsGameStart();

// The profiler is told that the game stopped at a breakpoint (or went on).
// The profiler only keeps the flag until it is built.
extern bool ProfilerPaused;
void Profiler_SetPaused(bool paused);

// The link's server tells it of its client: logged in (the announcement
// socket is freed, then connected), gone (breakpoints reset, unpaused, then
// disconnected), and each debugger packet with the client's receive buffer.
// Nothing to do while no link exists.
void DebuggerDestroyIPSocket();
void Debug_SetConnected(bool on);
void Breakpoint_Reset();
void Debug_SetPaused(bool on);
void ProcessDebugPacket(qvSocket* client, IBuffer* reply, const uint8_t* request, int32_t length);
