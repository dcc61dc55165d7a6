/*
 * Runs the game's side of the debugger connection around one shared record, g_DebugLink.
 * Debug_Configure stores the addresses, Debug_CreateServer opens the port on a link object that
 * must already be set, and Debug_Tick then serves requests, sends announcements, gathers
 * frame-rate samples and finally deletes the link after a quit. While the game is held,
 * Debug_PausedLoop takes over the serving, and the debugger thread makes the same server passes on
 * its own. Debug_DestroyLink takes it all down and puts the record back to its defaults.
 */
#include "debug/debugger_link.h"

#include <cstring>

#include "core/console.h"
#include "core/header_flags.h"
#include "core/memory_manager.h"
#include "core/timing.h"
#include "debug/debug_handles.h"
#include "debug/debug_stepping.h"
#include "debug/profiler.h"
#include "game/entry.h"
#include "game/frame_stats.h"
#include "game/game_loop_state.h"
#include "game/instance.h"
#include "game/instance_collision.h"
#include "game/main_loop.h"
#include "game/main_window.h"
#include "game/run_state.h"
#include "gfx/game_window.h"
#include "gfx/mouse_mapping.h"
#include "input/io_state.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"
#include "platform/net_socket.h"
#include "platform/thread.h"
#include "room/room.h"
#include "vm/breakpoints.h"

DebugLinkState g_DebugLink;
const char* DebugErrorText = nullptr;
bool DebuggerPaused = false;

namespace {

DebugClock s_clock = nullptr;

// The copy includes the terminator and belongs to the caller, who releases it with KV_FREE. Null
// stays null, which the address fields use to mean "none".
char* CopyText(const char* text)
{
    if (text == nullptr) return nullptr;
    const size_t length = std::strlen(text);
    auto* copy = static_cast<char*>(KV_ALLOC(length + 1, false));
    std::memcpy(copy, text, length + 1);
    return copy;
}

// A datagram socket in a table entry, as a game's network_create_socket(1)
// makes it; -1 when the table is full.
int32_t CreateDatagramEntry()
{
    // Held from the allocation until the socket is stored and opened, so code that takes the same
    // lock does not meet a claimed slot that is still being filled.
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    const int32_t index = SocketTable_Alloc();
    if (index < 0) return -1;
    auto* socket = new qvSocket(SOCKET_KIND_UDP);
    socket->id = index;
    socket->GrowReadBuffer(kScriptReadBufferSize);
    SocketTable_Slot(index)->socket = socket;
    socket->OpenHandle();
    return index;
}

// True when a socket can be bound to the address: it is one of this
// machine's.
bool IsLocalAddress(const char* host)
{
    // The probe asks the system instead of comparing addresses: binding fails for an address this
    // machine does not own. The port is set to 0 so that a busy port cannot make a local address
    // look foreign. Failing to create the socket or to resolve the host also counts as not local.
    qvSocket probe(SOCKET_KIND_UDP);
    if (probe.CreateHandle() < 0 || probe.handle < 0) return false;
    NetAddress address;
    if (!Network_ResolveAddress(host, &address)) return false;
    address.port = 0;
    return NetSocket_Bind(probe.handle, address) == 0;
}

void SendAnnouncement()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    DebugLinkState& s = g_DebugLink;
    // Stamped before the checks below, so a failed or skipped announcement also waits out the full
    // interval and is not retried on every tick.
    s.lastPingTime = Debug_Now();
    OutputConsole->Output("PingIP %s Port:%d\n", s.debugAddress ? s.debugAddress : "", s.debugPort);
    if (s.pingSocket < 0 || s.pingSocket >= 1024) return;
    SocketSlot* slot = SocketTable_Slot(s.pingSocket);
    if (slot == nullptr || !slot->inUse || slot->socket == nullptr) return;
    static const char kPing[8] = {'K', 'V', 'S', ':', 'P', 'i', 'n', 'g'};
    const int64_t sent = slot->socket->SendTo(s.debugAddress, s.debugPort, kPing, 8, true);
    DebugConsole->Output("---sent= %d\n", static_cast<int32_t>(sent));
}

// While paused: a new press of the left button selects the first instance
// of the room under the mouse.
void CheckInstanceClick()
{
    // Compares the button with its state at the last call, so holding it down counts as one press.
    // The selection is cleared before the search: a click that hits no instance leaves -1.
    // Destroyed and deactivated instances are passed over, and the first hit in the room's list
    // order wins.
    DebugLinkState& s = g_DebugLink;
    const bool down = g_WinMouseHeld[0] != 0;
    const bool pressed = down && !s.lastMouseDown;
    s.lastMouseDown = down;
    if (!pressed) return;
    s.selectedInstance = -1;
    CRoom* room = g_RunState.currentRoom;
    if (room == nullptr) return;
    float x = 0, y = 0;
    Mouse_WindowToRoom(static_cast<float>(g_WinMouseX), static_cast<float>(g_WinMouseY), &x, &y);
    for (CInstance* i = room->active.head; i != nullptr; i = i->roomNext) {
        if (i->flags & (kInstDestroyed | kInstDeactivated)) continue;
        if (Instance_CollisionPoint(i, x, y, true)) {
            s.selectedInstance = i->i_id;
            return;
        }
    }
}

void ServerPass()
{
    DbgServer* link = g_DebugLink.link;
    if (link != nullptr && link->server != nullptr) link->server->Process();
}

void FreeMessages()
{
    DebugLinkState& s = g_DebugLink;
    for (int32_t i = 0; i < s.messageCount; ++i) KV_FREE(s.messages[i].text);
    KV_FREE(s.messages);
    s.messages = nullptr;
    s.messageCount = s.messageCapacity = 0;
}

Thread* s_thread = nullptr;

// Serves once at the start, then about 60 times a second. The stop request is looked at between
// sleeps, so stopping can take one 16 ms sleep plus a server pass.
uint32_t DebuggerThreadBody(Thread* thread)
{
    ServerPass();
    while (!thread->StopRequested()) {
        Platform_Sleep(16);
        ServerPass();
    }
    return 0;
}

}  // namespace

void Debug_SetClock(DebugClock clock) { s_clock = clock; }
int64_t Debug_Now() { return s_clock ? s_clock() : Timing_Microseconds(); }

DbgServer::DbgServer(bool waitFlag) : server(new qvServer(false))
{
    Winsock_Init();
    active = 1;
    wait = waitFlag ? 1 : 0;
}

DbgServer::~DbgServer()
{
    // The server is shut down through Destroy before its memory is released.
    if (server != nullptr) server->Destroy();
    delete server;
}

void Debug_Configure(const char* debugAddress, int32_t debugPort, const char* bindAddress, int32_t serverPort)
{
    DebugLinkState& s = g_DebugLink;
    // The old copies are freed before the new text is read, so the arguments must not point at the
    // addresses already stored in g_DebugLink.
    KV_FREE(const_cast<char*>(s.debugAddress));
    KV_FREE(const_cast<char*>(s.bindAddress));
    s.debugAddress = CopyText(debugAddress);
    s.debugPort = debugPort;
    s.bindAddress = nullptr;
    // The loopback address is left as null because Debug_CreateServer falls back on it anyway,
    // which also spares the probe.
    if (bindAddress != nullptr && std::strcmp(bindAddress, "127.0.0.1") != 0 && IsLocalAddress(bindAddress))
        s.bindAddress = CopyText(bindAddress);
    s.serverPort = serverPort;
}

void Debug_InitRemoteInterface() {}

bool Debug_CreateServer()
{
    DebugLinkState& s = g_DebugLink;
    if (s.link == nullptr || !s.link->active) {
        OutputConsole->Output("m_Debugger already set\n");
        return false;
    }
    const char* host = s.bindAddress ? s.bindAddress : "127.0.0.1";
    // Starting from port 6502, the ports tried are 6502 to 6506. The last failure does not raise
    // the number again, so serverPort then stays at 6506.
    for (int32_t attempt = 0; attempt < kDebugServerAttempts; ++attempt) {
        OutputConsole->Output("Creating Debugger server port:%d\n", s.serverPort);
        s.link->server->bindHost = host;
        if (s.link->server->Start(SOCKET_KIND_TCP, s.serverPort, 1, true) == 0) {
            // Port 0 takes one the system gives: the debugger is told that one.
            NetAddress bound;
            if (s.serverPort == 0 && NetSocket_LocalAddress(s.link->server->listening->handle, &bound) == 0)
                s.serverPort = bound.port;
            OutputConsole->Output("[DbgServer]%d\n", s.serverPort);
            OutputConsole->Output("Debugger listening on %s:%d\n", host, s.serverPort);
            return true;
        }
        if (attempt + 1 < kDebugServerAttempts) ++s.serverPort;
    }
    return false;
}

void DebuggerCreateIPSocket()
{
    DebugLinkState& s = g_DebugLink;
    // With no address to announce to, no socket is made and pingSocketOpen stays as it was, which
    // is what Debug_Tick checks before it announces.
    if (s.debugAddress == nullptr) return;
    OutputConsole->Output("DebuggerCreateIPSocket\n");
    s.pingSocket = CreateDatagramEntry();
    s.pingSocketOpen = s.pingSocket >= 0;
}

void DebuggerDestroyIPSocket()
{
    DebugLinkState& s = g_DebugLink;
    // Setting the index back to -1 lets this be called again without freeing the same table entry
    // twice.
    if (s.pingSocket >= 0) {
        OutputConsole->Output("DebuggerDestroyIPSocket %d\n", s.pingSocket);
        FreeSocket(s.pingSocket);
        s.pingSocket = -1;
    }
    s.pingSocketOpen = false;
}

void Debug_SetConnected(bool on)
{
    g_DebugLink.connected = on;
    if (on) {
        OutputConsole->Output("Debugger connected\n");
        return;
    }
    OutputConsole->Output("Debugger disconnected\n");
    // Losing the debugger drops the handles, turns frame pacing on and withdraws the profiler
    // request, so the game goes on at its paced speed without measuring for a reader that has
    // gone.
    DebugHandle_Clear();
    FramePacingEnabled = 1;
    Profiler_SetRequested(false);
}

bool Debug_IsConnected() { return g_DebugLink.connected; }
bool Debug_LinkExists() { return g_DebugLink.link != nullptr; }
bool Debug_IsPaused() { return DebuggerHold != 0; }

void Debug_SetPaused(bool on)
{
    Profiler_SetPaused(on);
    DebuggerHold = on ? 1 : 0;
    // Both ways of switching forget the line and code of an earlier step, so stepping starts
    // afresh after a pause or a resume.
    DebugStepLine = -1;
    DebugStepCode = nullptr;
    if (!on && !Window_GetFullscreen()) MainWindow_BringToFront();
}

void Debug_Tick()
{
    DebugLinkState& s = g_DebugLink;
    if (s.link == nullptr) return;
    s.lastTickTime = Debug_Now();
    // The code gets its own words back before requests are served, so breakpoint entries can
    // change during the pass. Breakpoint_ApplyAll then writes break words for the list as it
    // stands afterwards.
    Breakpoint_RestoreWords();
    ServerPass();
    Breakpoint_ApplyAll();
    // Tested again after the server pass, because the steps below are meant for a live link.
    if (s.link == nullptr) return;
    if (WaitForDebugger && !DebuggerHold) WaitForDebugger = false;
    // The clock counts microseconds, so 500000 spaces the announcements at least half a second
    // apart.
    if (s.pingSocketOpen && Debug_Now() - s.lastPingTime > kDebugPingInterval) SendAnnouncement();
    bool sample = true;
    if (DebuggerHold) {
        CheckInstanceClick();
        sample = !DebuggerHold;
    }
    if (sample) {
        // One mode keeps the separate figures, up to 128, and ignores further ones while the array
        // is full. The other keeps a sum and a count, enough for an average: 60 and 30 give 90
        // over 2 frames.
        if (GameVersion2Flag) {
            if (s.frameSamples == nullptr)
                s.frameSamples = static_cast<float*>(KV_ALLOC(sizeof(float) * kDebugFrameSampleCapacity, true));
            if (s.frameSampleCount < kDebugFrameSampleCapacity) s.frameSamples[s.frameSampleCount++] = FpsReal;
        } else {
            s.frameSum += FpsReal;
            ++s.frameCount;
        }
    }
    // The link outlives the quit request until the debugger has disconnected. The request is
    // cleared with it, so a later link would not be deleted for an old quit.
    if (!s.connected && s.quitRequested) {
        OutputConsole->Output("Killing debug server\n");
        s.quitRequested = false;
        delete s.link;
        s.link = nullptr;
    }
}

int32_t Debug_PausedLoop()
{
    DebuggerHold = 1;
    for (;;) {
        CheckInstanceClick();
        g_DebugLink.lastTickTime = Debug_Now();
        ProcessMessages();
        ServerPass();
        // The step test comes before the hold test: a request that sets a step and also lifts the
        // hold must still return 1, or the caller would take it for a plain resume.
        if (DebugStepMode != -1) return 1;
        if (!DebuggerHold || QuitRequested || g_DebugLink.link == nullptr) return 0;
    }
}

void Debug_StartThread()
{
    Profiler_SetPaused(true);
    if (s_thread != nullptr) return;
    s_thread = new Thread();
    // Set before Start, so the mutex is in place when the new thread first asks whether it should
    // stop.
    s_thread->stopMutex = new Mutex("TermMutex");
    // A failed start releases both objects and leaves s_thread null, so a later call can try again
    // and Debug_StopThread has nothing to stop.
    if (!s_thread->Start(DebuggerThreadBody, nullptr, "Debugger Thread", 1)) {
        delete s_thread->stopMutex;
        delete s_thread;
        s_thread = nullptr;
    }
}

void Debug_StopThread()
{
    Profiler_SetPaused(false);
    if (s_thread == nullptr) return;
    Thread_StopAndDestroy(s_thread);
    s_thread = nullptr;
}

void Debug_CaptureOutput(const char* text)
{
    if (text == nullptr) return;
    DebugLinkState& s = g_DebugLink;
    if (s.consoleBuffer == nullptr) {
        s.consoleBuffer = static_cast<char*>(KV_ALLOC(kDebugConsoleBufferSize, true));
        s.consoleUsed = 0;
    }
    const size_t length = std::strlen(text);
    // Text is taken whole or not at all, and the terminator needs room too. With 32,700 bytes
    // used, 66 more characters fit and 67 are dropped, though a shorter text may still fit later.
    if (static_cast<size_t>(s.consoleUsed) + length > kDebugConsoleBufferSize - 2) return;
    std::memcpy(s.consoleBuffer + s.consoleUsed, text, length);
    s.consoleUsed += static_cast<int32_t>(length);
    s.consoleBuffer[s.consoleUsed] = '\0';
}

void Debug_ClearSingleStep()
{
    if (g_DebugLink.link == nullptr || !DebugSingleStep) return;
    // The flag has to go first, since Breakpoint_ApplyAll writes nothing while it is set.
    DebugSingleStep = false;
    Breakpoint_ApplyAll();
}

void Debug_RequestQuit()
{
    // Raises a flag and leaves the deleting to Debug_Tick, which does it after its server pass has
    // returned, not while a request is still being handled.
    g_DebugLink.quitRequested = true;
    OutputConsole->Output("Got Debugger quit command\n");
}

void Breakpoint_Reset()
{
    // The covered words go back first: freeing the entries first would leave
    // break words in the code that no entry explains.
    Breakpoint_RestoreWords();
    Breakpoint_ClearAll();
}

void Breakpoint_ApplyAll()
{
    if (!DebugSingleStep) Breakpoint_ApplyWords();
}

bool Debug_HoldsGameStart()
{
    // Without a link nothing could ever end the wait, so the game is not held.
    if (g_DebugLink.link == nullptr) return false;
    return WaitForDebugger || !g_DebugLink.breakpointsReceived;
}

void Debug_StartUpWait()
{
    while (Debug_HoldsGameStart() && !QuitRequested) {
        // The tick is what lets this loop end: it clears WaitForDebugger when the game is not
        // held, and its server pass takes in what the debugger sends.
        Debug_Tick();
        ProcessMessages();
        // A short nap: nothing else runs while the game waits.
        Platform_Sleep(1);
    }
}

void Debug_DestroyLink()
{
    DebugLinkState& s = g_DebugLink;
    // The thread goes first because its passes read the link that is deleted below.
    Debug_StopThread();
    DebuggerDestroyIPSocket();
    if (s.link != nullptr) OutputConsole->Output("Debug server stopped\n");
    delete s.link;
    FreeMessages();
    KV_FREE(s.consoleBuffer);
    KV_FREE(s.frameSamples);
    KV_FREE(const_cast<char*>(s.debugAddress));
    KV_FREE(const_cast<char*>(s.bindAddress));
    // Resetting the whole record nulls the pointers just freed, so a second call finds nothing to
    // free. It also forgets the configuration: the server port is 6502 again.
    s = DebugLinkState{};
}

void Debug_FreeMessages() { FreeMessages(); }

bool Debug_Send(qvSocket* client, const void* bytes, int32_t size)
{
    if (client == nullptr || size < 0 || client->state == SOCKET_STATE_CLOSED) return false;
    // A partial send counts as a failure, because the next reply would then begin in the middle of
    // this one. Marking the client closed makes later calls return false at once, without waiting
    // out the 2 seconds again.
    if (NetSocket_SendWithin(client->handle, bytes, static_cast<size_t>(size), kDebugSendPatienceMs) == size)
        return true;
    OutputConsole->Output("Debugger not taking replies: cut off\n");
    client->state = SOCKET_STATE_CLOSED;
    NetSocket_ShutdownBoth(client->handle);
    return false;
}
