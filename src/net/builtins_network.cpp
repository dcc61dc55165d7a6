// The network_* built-ins: sockets and servers named by socket-table index,
// connects, sends, name resolution and the process-wide settings.
#include "net/builtins_network.h"

#include "core/value.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "gfx/padded_args.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"
#include "objmodel/standard_setup.h"
#include "vm/arg_getters.h"
#include "vm/builtin_registry.h"
#include "vm/runtime_error.h"

namespace {

using Lock = MutexLock<GlobalMutex>;

// Scripts name sockets and servers by their index in a shared socket table, and each built-in here
// turns such indexes, and buffer indexes, into calls on the objects behind them. Handlers follow
// one pattern: pad the arguments, store a default result that early returns leave standing, read
// the arguments, then look up the entry and act. Where a handler touches the table itself, it
// holds g_SocketMutex from the lookup until it is done with the socket. Framed and raw variants
// share one worker function and differ by a flag. InitNetworkFunctions resets the table and
// registers the names.
constexpr int32_t kBluetooth = SOCKET_KIND_BLUETOOTH;

// Sockets of other kinds leave network_create_socket without an open handle;
// network_create_socket_ext opens one at once whatever the kind.
bool OpensHandleAtOnce(int32_t kind) { return kind == 1 || kind == 4 || kind == 5; }

// A new socket of the kind in a new entry; -1 (after raising) when none is
// free.
int32_t CreateSocketEntry(int32_t kind)
{
    // Both callers already hold g_SocketMutex, which keeps the new index theirs until the entry is
    // filled.
    const int32_t index = SocketTable_Alloc();
    if (index < 0) {
        RaiseRuntimeError("Cannot allocate any more sockets");
        return -1;
    }
    auto* socket = new qvSocket(kind);
    // The socket carries its own table index, so code that has only the pointer can still name the
    // entry.
    socket->id = index;
    socket->GrowReadBuffer(kScriptReadBufferSize);
    SocketTable_Slot(index)->socket = socket;
    return index;
}

void F_NetworkCreateSocket(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    // Every early return below leaves this -1 as the script's answer.
    StdSetReal(&result, -1.0);
    // Winsock has to be started before a handle can be opened, so the call comes ahead of any
    // socket work.
    Winsock_Init();
    const int32_t kind = GetArgInt32(padded.args, 0);
    // Refused before an entry is taken, so there is nothing to give back.
    if (kind == kBluetooth) {
        RaiseRuntimeError("Error: Bluetooth not yet implemented");
        return;
    }
    Lock lock(g_SocketMutex);
    const int32_t index = CreateSocketEntry(kind);
    if (index < 0) return;
    if (OpensHandleAtOnce(kind)) SocketTable_Slot(index)->socket->OpenHandle();
    StdSetReal(&result, index);
}

void F_NetworkCreateSocketExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    StdSetReal(&result, -1.0);
    Winsock_Init();
    const int32_t kind = GetArgInt32(padded.args, 0);
    const int32_t port = GetArgInt32(padded.args, 1);
    if (kind == kBluetooth) {
        RaiseRuntimeError("Error: Bluetooth not yet implemented");
        return;
    }
    Lock lock(g_SocketMutex);
    const int32_t index = CreateSocketEntry(kind);
    if (index < 0) return;
    qvSocket* socket = SocketTable_Slot(index)->socket;
    // Binding needs an open handle, so this precedes Bind. Kind 3 gets the handle but is not
    // bound, and its port goes unused.
    socket->OpenHandle();
    if (kind != 3 && socket->Bind(nullptr, port) != 0) {
        // The entry is already filled at this point. Without giving it back, each failed bind, for
        // example on a port in use, would cost one table entry for good. Nothing is raised; the
        // script just sees -1.
        FreeSocket(index);
        return;
    }
    StdSetReal(&result, index);
}

void CreateServer(RValue& result, int32_t argc, RValue* given, bool raw)
{
    PaddedArgs<3> padded(argc, given);
    StdSetReal(&result, -1.0);
    const int32_t kind = GetArgInt32(padded.args, 0);
    const int32_t port = GetArgInt32(padded.args, 1);
    const int32_t maximum = GetArgInt32(padded.args, 2);
    // The call is made without g_SocketMutex held, and its return value goes to the script
    // unchanged.
    StdSetReal(&result, Network_CreateServer(kind, port, maximum, raw));
}

void F_NetworkCreateServer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    CreateServer(result, argc, given, false);
}

void F_NetworkCreateServerRaw(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    CreateServer(result, argc, given, true);
}

// The socket a connect built-in works on; null (after raising "Illegal
// socket index") for a negative index, one past the table, or an entry that
// holds no socket.
qvSocket* ConnectTarget(int32_t index)
{
    // Only slot->socket is considered. A server's listening socket, which SendSource reaches
    // through SocketTable_EntrySocket, is not looked for here.
    const SocketSlot* slot = SocketTable_Slot(index);
    if (slot == nullptr || !slot->inUse || slot->socket == nullptr) {
        RaiseRuntimeError("Illegal socket index");
        return nullptr;
    }
    return slot->socket;
}

// The four connect built-ins. Framed: ConnectWrap with the handshake (exactly
// three arguments). Raw: WebSocket sockets still upgrade, others only
// connect. The result is the connect's, or for the async forms the index
// (0 or more) or -1.
void ConnectCall(RValue& result, int32_t argc, RValue* given, bool framed, bool async)
{
    PaddedArgs<3> padded(argc, given);
    // This default decides what a refused call returns: a bad socket index gives 0 from
    // network_connect but -1 from the other three.
    StdSetReal(&result, framed && !async ? 0.0 : -1.0);
    // Tests the real argc, because the padded copy would hide missing arguments. The raw forms
    // skip the test and work with the padded values.
    if (framed && argc != 3) {
        RaiseRuntimeError("Illegal argument count");
        return;
    }
    Winsock_Init();
    const int32_t index = GetArgInt32(padded.args, 0);
    const char* host = GetArgString(padded.args, 1);
    const int32_t port = GetArgInt32(padded.args, 2);
    // Held until the function returns, so the connect itself also runs under the lock and other
    // built-ins that need it wait meanwhile.
    Lock lock(g_SocketMutex);
    qvSocket* socket = ConnectTarget(index);
    if (socket == nullptr) return;
    int r;
    if (framed) {
        r = ConnectWrap(socket, host, port, true);
    } else if (socket->kind == SOCKET_KIND_WEBSOCKET) {
        r = ConnectWrap(socket, host, port, false);
    } else {
        r = socket->Connect(host, port);
    }
    if (async) {
        // Async changes only the reported value; the connect call above is the same for both
        // forms. With index 7, a connect result of 0 is reported as 7 and a result of -1 as -1.
        StdSetReal(&result, r >= 0 ? index : -1);
    } else {
        StdSetReal(&result, r);
    }
}

void F_NetworkConnect(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    ConnectCall(result, argc, given, true, false);
}

void F_NetworkConnectAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    ConnectCall(result, argc, given, true, true);
}

void F_NetworkConnectRaw(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    ConnectCall(result, argc, given, false, false);
}

void F_NetworkConnectRawAsync(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    ConnectCall(result, argc, given, false, true);
}

// The entry's socket (its server's listening socket for a server) and the
// buffer's first size bytes; false when any is missing. A size past the
// buffer's end is refused.
bool SendSource(int32_t index, int32_t bufferIndex, int32_t size, qvSocket** socket, IBuffer** buffer)
{
    // Call with g_SocketMutex held and keep it while using the socket, since the pointer handed
    // back belongs to the table entry.
    const SocketSlot* slot = SocketTable_Slot(index);
    if (slot == nullptr || !slot->inUse) return false;
    *socket = SocketTable_EntrySocket(index);
    *buffer = GetBuffer(bufferIndex);
    // The null tests come first because the last one reads the buffer's size. A 64 byte buffer
    // accepts sizes 0 to 64 and refuses -1 and 65. Both out pointers may have been written even
    // when this is false, so use them only after true.
    return *socket != nullptr && *buffer != nullptr && size >= 0 && size <= (*buffer)->size;
}

void Send(RValue& result, int32_t argc, RValue* given, bool framed)
{
    PaddedArgs<3> padded(argc, given);
    StdSetReal(&result, -1.0);
    Winsock_Init();
    const int32_t index = GetArgInt32(padded.args, 0);
    const int32_t bufferIndex = GetArgInt32(padded.args, 1);
    const int32_t size = GetArgInt32(padded.args, 2);
    Lock lock(g_SocketMutex);
    qvSocket* socket = nullptr;
    IBuffer* buffer = nullptr;
    // A bad index, buffer or size raises nothing here; the script gets the -1 stored above.
    if (!SendSource(index, bufferIndex, size, &socket, &buffer)) return;
    int64_t r;
    // Tested before framed, because a WebSocket needs its own frame around the data in either
    // mode. The flag is passed along instead of choosing the function.
    if (socket->kind == SOCKET_KIND_WEBSOCKET) {
        r = socket->SendWebSocketFrame(buffer->data, size, framed);
    } else if (framed) {
        r = socket->SendFramed(buffer->data, size);
    } else {
        // Raw sending on other kinds hands over the buffer's bytes with no framing added by this
        // code.
        r = SocketSend(socket, buffer->data, size);
    }
    StdSetReal(&result, static_cast<double>(r));
}

void F_NetworkSendPacket(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    Send(result, argc, given, true);
}

void F_NetworkSendRaw(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    Send(result, argc, given, false);
}

void F_NetworkSendBroadcast(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<4> padded(argc, given);
    StdSetReal(&result, -1.0);
    Winsock_Init();
    const int32_t index = GetArgInt32(padded.args, 0);
    const int32_t port = GetArgInt32(padded.args, 1);
    const int32_t bufferIndex = GetArgInt32(padded.args, 2);
    const int32_t size = GetArgInt32(padded.args, 3);
    // Only the buffer index raises an error; a bad socket index or size still ends in a plain -1
    // from SendSource, which looks the buffer up again.
    if (GetBuffer(bufferIndex) == nullptr) {
        RaiseRuntimeError("Illegal Buffer ID");
        return;
    }
    Lock lock(g_SocketMutex);
    qvSocket* socket = nullptr;
    IBuffer* buffer = nullptr;
    if (!SendSource(index, bufferIndex, size, &socket, &buffer)) return;
    const int r = socket->SendBroadcast(port, buffer->data, size);
    // SendBroadcast reports success as 0, while scripts get the byte count: sending 100 bytes
    // returns 100, and a nonzero code is passed through as it is.
    StdSetReal(&result, r == 0 ? size : r);
}

void SendUdp(RValue& result, int32_t argc, RValue* given, bool framed)
{
    PaddedArgs<5> padded(argc, given);
    StdSetReal(&result, -1.0);
    Winsock_Init();
    const int32_t index = GetArgInt32(padded.args, 0);
    const char* host = GetArgString(padded.args, 1);
    const int32_t port = GetArgInt32(padded.args, 2);
    const int32_t bufferIndex = GetArgInt32(padded.args, 3);
    const int32_t size = GetArgInt32(padded.args, 4);
    // Indexes are passed on, not pointers, and no lock is taken here, so unlike Send this does no
    // lookup or size check of its own.
    StdSetReal(&result, static_cast<double>(Network_SendUdp(index, host, port, bufferIndex, size, framed)));
}

void F_NetworkSendUdp(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    SendUdp(result, argc, given, true);
}

void F_NetworkSendUdpRaw(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    SendUdp(result, argc, given, false);
}

void F_NetworkResolve(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    // Stays the result when no host is given or the name cannot be resolved.
    StdSetString(&result, "");
    {
        // The inner block releases the lock before the lookup. Name resolution can block for a
        // long time, and holding the lock would stall every other built-in that needs it.
        Lock lock(g_SocketMutex);
        Winsock_Init();
    }
    const char* host = GetArgString(padded.args, 0);
    char text[16];
    if (host != nullptr && Network_ResolveToText(host, text)) StdSetString(&result, text);
}

void F_NetworkDestroy(RValue&, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<1> padded(argc, given);
    // The index goes to FreeSocket as given, and the script's result is left untouched.
    FreeSocket(GetArgInt32(padded.args, 0));
}

void F_NetworkSetTimeout(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<3> padded(argc, given);
    StdSetReal(&result, 0.0);
    const int32_t index = GetArgInt32(padded.args, 0);
    const int32_t readMs = GetArgInt32(padded.args, 1);
    const int32_t writeMs = GetArgInt32(padded.args, 2);
    Lock lock(g_SocketMutex);
    const SocketSlot* slot = SocketTable_Slot(index);
    if (slot == nullptr || !slot->inUse) return;
    // Goes through the entry, so for a server the timeouts are set on its listening socket.
    qvSocket* socket = SocketTable_EntrySocket(index);
    if (socket != nullptr) StdSetReal(&result, socket->SetTimeouts(readMs, writeMs));
}

void F_NetworkSetConfig(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* given)
{
    PaddedArgs<2> padded(argc, given);
    StdSetReal(&result, 0.0);
    const int32_t option = GetArgInt32(padded.args, 0);
    // Options 0 and 1 change process-wide settings and need no lock. For 2, 3 and 4 the second
    // argument is a socket index, so they lock the table first.
    switch (option) {
    case 0:
        ConnectTimeout = GetArgInt32(padded.args, 1);
        return;
    case 1:
        AsyncConnect = GetArgBool(padded.args, 1);
        return;
    case 2:
    case 3: {
        const int32_t index = GetArgInt32(padded.args, 1);
        Lock lock(g_SocketMutex);
        const SocketSlot* slot = SocketTable_Slot(index);
        if (slot == nullptr) return;
        if (slot->server != nullptr) {
            RaiseRuntimeError(option == 2 ? "unable to enable reliable UDP on a server it must be a socket"
                                          : "unable to disable reliable UDP on a server it must be a socket");
            return;
        }
        // Option 2 switches reliable on and option 3 switches it off. An entry without a socket is
        // passed over silently and the result stays 0.
        if (slot->socket != nullptr) slot->socket->reliable = option == 2;
        return;
    }
    case 4: {
        const int32_t index = GetArgInt32(padded.args, 1);
        Lock lock(g_SocketMutex);
        qvSocket* socket = SocketTable_EntrySocket(index);
        // The script gets SetAbortiveClose's own return value, or the default 0 when the index
        // leads to no socket.
        if (socket != nullptr) StdSetReal(&result, socket->SetAbortiveClose());
        return;
    }
    default:
        StdSetReal(&result, -1.0);
        RaiseRuntimeError("network_set_config : unknown parameter");
        return;
    }
}

}  // namespace

void InitNetworkFunctions()
{
    // Runs before the names are registered, so no built-in can be called on a table that is not
    // set up.
    SocketTable_Reset();
    // In each row the first number equals the PaddedArgs size used by the handler; change the two
    // together.
    RegisterBuiltinFunction("network_create_socket", F_NetworkCreateSocket, 1, 0);
    RegisterBuiltinFunction("network_create_socket_ext", F_NetworkCreateSocketExt, 2, 0);
    RegisterBuiltinFunction("network_create_server", F_NetworkCreateServer, 3, 0);
    RegisterBuiltinFunction("network_create_server_raw", F_NetworkCreateServerRaw, 3, 0);
    RegisterBuiltinFunction("network_connect", F_NetworkConnect, 3, 0);
    RegisterBuiltinFunction("network_connect_async", F_NetworkConnectAsync, 3, 0);
    RegisterBuiltinFunction("network_connect_raw", F_NetworkConnectRaw, 3, 0);
    RegisterBuiltinFunction("network_connect_raw_async", F_NetworkConnectRawAsync, 3, 0);
    RegisterBuiltinFunction("network_send_packet", F_NetworkSendPacket, 3, 0);
    RegisterBuiltinFunction("network_send_raw", F_NetworkSendRaw, 3, 0);
    RegisterBuiltinFunction("network_send_broadcast", F_NetworkSendBroadcast, 4, 0);
    RegisterBuiltinFunction("network_send_udp", F_NetworkSendUdp, 5, 0);
    RegisterBuiltinFunction("network_send_udp_raw", F_NetworkSendUdpRaw, 5, 0);
    RegisterBuiltinFunction("network_resolve", F_NetworkResolve, 1, 0);
    RegisterBuiltinFunction("network_destroy", F_NetworkDestroy, 1, 0);
    RegisterBuiltinFunction("network_set_timeout", F_NetworkSetTimeout, 3, 0);
    RegisterBuiltinFunction("network_set_config", F_NetworkSetConfig, 2, 0);
}
