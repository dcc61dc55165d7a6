// The debugger link: one TCP server a developer's debugger connects to, the
// datagram announcement that tells the debugger where the game is, the
// per-frame service, the loop that keeps the link alive while the game is
// paused, the debugger thread that serves it while a modal dialog blocks the
// main thread, the console capture and the typed message queue.
//
// The server listens on 127.0.0.1 unless "debugIP" names another address of
// this machine, then on that address alone; never on every interface.
//
// Threads: the main thread, and the "Debugger Thread" only while a modal
// dialog blocks the main thread.
#pragma once

#include <cstdint>


class qvSocket;
class IBuffer;
struct qvServer;

// The link object: its server (debugger clients, no socket-table entries).
struct DbgServer {
    explicit DbgServer(bool wait);
    ~DbgServer();
    DbgServer(const DbgServer&) = delete;
    DbgServer& operator=(const DbgServer&) = delete;

    qvServer* server = nullptr;
    uint8_t active = 0;
    uint8_t wait = 0;
};

inline constexpr int32_t kDebugConsoleBufferSize = 32768;
inline constexpr int32_t kDebugMessageLimit = 4096;
inline constexpr int32_t kDebugFrameSampleCapacity = 128;
inline constexpr int64_t kDebugPingInterval = 500000;
inline constexpr int32_t kDebugServerAttempts = 5;
// How long a reply may wait for a debugger that takes none of its bytes.
inline constexpr int32_t kDebugSendPatienceMs = 2000;

struct DebugMessage {
    uint16_t kind;
    char* text;  // tracked block
};

// The link's process-wide state.
struct DebugLinkState {
    DbgServer* link = nullptr;
    bool connected = false;
    bool quitRequested = false;
    bool breakpointsReceived = false;
    int64_t lastTickTime = 0;
    int32_t pingSocket = -1;
    bool pingSocketOpen = false;
    int64_t lastPingTime = 0;
    const char* debugAddress = nullptr;  // tracked copy, null: no announcement
    int32_t debugPort = 0;
    int32_t serverPort = 6502;
    const char* bindAddress = nullptr;  // tracked copy, null: 127.0.0.1
    char* consoleBuffer = nullptr;
    int32_t consoleUsed = 0;
    DebugMessage* messages = nullptr;
    int32_t messageCount = 0;
    int32_t messageCapacity = 0;
    bool queueOverflow = false;
    float* frameSamples = nullptr;
    int32_t frameSampleCount = 0;
    float frameSum = 0.0f;
    int32_t frameCount = 0;
    int32_t selectedInstance = -1;
    bool lastMouseDown = false;
};
extern DebugLinkState g_DebugLink;

// Configuration before the server is made: the announcement target (host
// text, port; null host: none) and the address to listen on (null:
// 127.0.0.1). An address that is not one of this machine's is replaced by
// 127.0.0.1.
void Debug_Configure(const char* debugAddress, int32_t debugPort, const char* bindAddress, int32_t serverPort);

void Debug_InitRemoteInterface();
// Opens the server on the server port, raising it by one per failure, five
// ports in all; false when none could be opened.
bool Debug_CreateServer();
void DebuggerCreateIPSocket();
void DebuggerDestroyIPSocket();
void Debug_SetConnected(bool on);
bool Debug_IsConnected();
// A link exists (the interpreter then polls it).
bool Debug_LinkExists();
void Debug_Tick();
// Serves the link until resumed, stepped or quit: 1 when a step was asked.
int32_t Debug_PausedLoop();
void Debug_SetPaused(bool on);
bool Debug_IsPaused();
void Debug_StartThread();
void Debug_StopThread();
// Appends console text to the capture buffer (dropped when it does not fit).
void Debug_CaptureOutput(const char* text);
void Debug_ClearSingleStep();
// The quit command: the link is deleted once the debugger has gone.
void Debug_RequestQuit();
// Frees every breakpoint entry after writing the covered words back.
void Breakpoint_Reset();
// Writes the break words unless breakpoints are suspended.
void Breakpoint_ApplyAll();
// The start-up wait goes on while the debugger has not been heard from.
bool Debug_HoldsGameStart();
// The start-up wait: services the link while it holds the game start,
// pumping the window's messages; a quit request (window closed, SIGTERM)
// ends it.
void Debug_StartUpWait();
// Sends a reply to the debugger. A debugger that stops taking bytes (or has
// gone) is cut off instead of holding the game: its later requests are
// ignored and the next server pass drops it as disconnected. False then.
bool Debug_Send(qvSocket* client, const void* bytes, int32_t size);
// Deletes the link and frees everything it holds (tests, shutdown): stops
// the debugger thread, closes the server and its debugger's connection.
void Debug_DestroyLink();
// Empties the message queue (the status reply sends it first).
void Debug_FreeMessages();

// The run state's debugger-paused flag (cleared when the run state resets).
extern bool DebuggerPaused;

// The runtime error shown while paused (null: none).
extern const char* DebugErrorText;

// The clock the link reads; tests install their own. Null: the runtime's.
using DebugClock = int64_t (*)();
void Debug_SetClock(DebugClock clock);
int64_t Debug_Now();
