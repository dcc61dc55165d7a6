// The network server: listening, accepting and refusing clients, the server
// side of the framed handshake, and reading clients' streams or datagrams.
#include "net/network_server.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "debug/debugger_link.h"
#include "net/handshake_items.h"
#include "net/packet_cutter.h"
#include "net/socket_record.h"
#include "net/socket_table.h"
#include "vm/runtime_error.h"

namespace {

bool IsStreamKind(int32_t kind) { return kind == 0 || kind == 3 || kind == SOCKET_KIND_WEBSOCKET; }

bool StartsWithReply(const uint8_t* bytes, int32_t size)
{
    if (bytes == nullptr || size < 12) return false;
    for (int i = 0; i < 3; ++i) {
        if (PacketCutter_ReadU32(bytes + 4 * i) != kHandshakeReply[i]) return false;
    }
    return true;
}

bool IsDebuggerPacket(const uint8_t* bytes, int32_t size)
{
    return bytes != nullptr && size >= 8 && PacketCutter_ReadU32(bytes) == kDebugPacketMagic &&
           PacketCutter_ReadU32(bytes + 4) == kDebugPacketHeaderWord;
}

IBuffer* NewReceiveBuffer(int32_t size)
{
    auto* buffer = new Buffer_Standard();
    buffer->Resize(size);
    return buffer;
}

}  // namespace

// ---- SocketSet -------------------------------------------------------------------

bool SocketSet::Add(qvSocket* socket)
{
    int32_t free = -1;
    for (int32_t i = 0; i < capacity; ++i) {
        if (sockets[i] == nullptr) {
            free = i;
            break;
        }
    }
    if (free < 0) return false;
    sockets[free] = socket;
    for (int32_t i = 0; i < handleCount; ++i) {
        if (handles[i] == socket->handle) return true;
    }
    if (handleCount < capacity) handles[handleCount++] = socket->handle;
    return true;
}

bool SocketSet::Remove(qvSocket* socket)
{
    bool found = false;
    for (int32_t i = 0; i < capacity; ++i) {
        if (sockets[i] == socket) {
            sockets[i] = nullptr;
            found = true;
            break;
        }
    }
    if (!found) return false;
    for (int32_t i = 0; i < handleCount; ++i) {
        if (handles[i] == socket->handle) {
            std::memmove(handles + i, handles + i + 1, sizeof(int) * static_cast<size_t>(handleCount - i - 1));
            --handleCount;
            break;
        }
    }
    return true;
}

// ---- qvServer ------------------------------------------------------------------------

qvServer::qvServer(bool rawServer) : raw(rawServer)
{
    Winsock_Init();
    receiveBuffer = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(receiveSize)));
    if (receiveBuffer == nullptr) receiveSize = 0;
}

qvServer::~qvServer() { Destroy(); }

int qvServer::Start(int32_t serverKind, int32_t port, int32_t maximum, bool internal)
{
    maxClients = maximum;
    kind = serverKind;
    if (kind != 0 && kind != 1 && kind != 3 && kind != 4 && kind != 5 && kind != SOCKET_KIND_WEBSOCKET) return -1;
    delete listening;
    listening = nullptr;
    auto* socket = new qvSocket(kind);
    socket->internal = internal;
    if (socket->CreateHandle() < 0 || socket->handle < 0) {
        DebugConsole->Output("Error: Can't open main server socket\n");
        delete socket;
        return -1;
    }
    int r = socket->Bind(bindHost, port);
    if (r != 0) {
        DebugConsole->Output("cannot bind port ");
        delete socket;
        return r;
    }
    if (IsStreamKind(kind)) {
        r = socket->Listen(kServerBacklog);
        if (r != 0) {
            DebugConsole->Output("cannot listen on selected port");
            delete socket;
            return r;
        }
    } else {
        socket->receiveBuffer = NewReceiveBuffer(secondBufferSize);
    }
    listening = socket;
    listening->port = port;
    delete clients;
    delete working;
    clients = new SocketSet();
    working = new SocketSet();
    clients->Add(listening);
    return 0;
}

void qvServer::SetId(int32_t index)
{
    id = index;
    if (listening != nullptr) listening->id = index;
}

void qvServer::Destroy()
{
    // Internal clients (the debugger's) belong to no table entry: they close
    // with their server, so the peer sees the end instead of a silent link.
    if (clients != nullptr) {
        for (qvSocket*& client : clients->sockets) {
            if (client == nullptr || client == listening || !client->internal) continue;
            delete client;
            client = nullptr;
        }
    }
    delete listening;
    listening = nullptr;
    delete clients;
    clients = nullptr;
    delete working;
    working = nullptr;
    std::free(receiveBuffer);
    receiveBuffer = nullptr;
    receiveSize = 0;
}

bool qvServer::RemoveClient(qvSocket* socket)
{
    if (clients == nullptr || socket == nullptr || !clients->Remove(socket)) return false;
    --clientCount;
    return true;
}

void qvServer::Process()
{
    if (IsStreamKind(kind)) {
        ProcessStream();
    } else {
        ProcessDatagrams();
    }
}

void qvServer::Refuse(qvSocket* client)
{
    client->ReadPeerAddress();
    DebugConsole->Output("Client Refused: %s\n", client->addressText);
    if (SocketSend(client, kHandshakeFarewell, kHandshakeFarewellSize) != kHandshakeFarewellSize)
        DebugConsole->Output("send error");
    client->Close();
    delete client;
}

void qvServer::DropClient(qvSocket* client)
{
    if (client->internal) {
        delete client;
    } else {
        FreeSocketByObject(client);
    }
}

void qvServer::AcceptClient()
{
    const int handle = listening->Accept();
    if (handle < 0) return;
    auto* client = new qvSocket(handle, kind, this);
    if (clientCount >= maxClients) {
        Refuse(client);
        return;
    }
    int32_t entry = -1;
    if (listening->internal) {
        client->internal = true;
    } else {
        entry = SocketTable_Alloc();
        if (entry < 0) {
            Refuse(client);
            return;
        }
        SocketSlot* slot = SocketTable_Slot(entry);
        slot->serverOwned = true;
        slot->socket = client;
        slot->server = nullptr;
    }
    ++clientCount;
    client->id = entry;
    if (client->handle >= 0) {
        clients->Add(client);
        client->ReadPeerAddress();
        DebugConsole->Output("Client(%d) Connected: %s\n", entry, client->addressText);
        client->port = listening->port;
    }
    if (!raw && kind != SOCKET_KIND_WEBSOCKET) {
        client->state = SOCKET_STATE_AWAIT_REPLY;
        if (SocketSend(client, kHandshakeGreeting, kHandshakeGreetingSize) < kHandshakeGreetingSize) {
            // A client that never got the greeting cannot log in: it is
            // freed as a failed handshake is, without an event.
            RemoveClient(client);
            DebugConsole->Output("send error");
            DropClient(client);
            return;
        }
    }
    if (client->internal) client->receiveBuffer = NewReceiveBuffer(secondBufferSize);
    if (kind == SOCKET_KIND_WEBSOCKET) {
        client->state = SOCKET_STATE_AWAIT_UPGRADE;
    } else if (raw) {
        client->state = SOCKET_STATE_CONNECTED;
        Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
    }
}

void qvServer::ProcessStream()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    if (listening == nullptr || clients == nullptr) return;
    // The pass works on a copy: accepting or dropping clients changes the set.
    int32_t count = 0;
    int32_t positions[SocketSet::kCapacity];
    qvSocket* sockets[SocketSet::kCapacity];
    int handles[SocketSet::kCapacity];
    for (int32_t i = 0; i < clients->capacity; ++i) {
        qvSocket* s = clients->sockets[i];
        if (s == nullptr) continue;
        positions[count] = i;
        sockets[count] = s;
        handles[count] = s->handle;
        ++count;
    }
    working->handleCount = count;
    uint8_t ready[SocketSet::kCapacity];
    const int r = NetSocket_PollReadable(handles, count, ready);
    if (r < 0) {
        Network_LogWinsockError();
        return;
    }
    if (r == 0) return;
    for (int32_t n = 0; n < count; ++n) {
        if (!ready[n] || clients->sockets[positions[n]] != sockets[n]) continue;
        qvSocket* socket = sockets[n];
        if (socket == listening) {
            AcceptClient();
            continue;
        }
        const bool alive = socket->ReceiveStream(this);
        FreePendingClients();
        if (alive || clients->sockets[positions[n]] != socket) continue;
        const int32_t state = socket->state;
        const int32_t port = socket->port;
        const int32_t otherPort = socket->otherPort;
        char address[64];
        std::memcpy(address, socket->addressText, sizeof address);
        DebugConsole->Output("Client(%d) Disconnected: %s\n", socket->id, address);
        if (socket->internal) {
            Breakpoint_Reset();
            Debug_SetPaused(false);
            Debug_SetConnected(false);
        }
        RemoveClient(socket);
        socket->Close();
        socket->state = SOCKET_STATE_CLOSED;
        if (socket->internal) {
            delete socket;
            continue;
        }
        const int32_t index = FreeSocketByObject(socket);
        if (state >= SOCKET_STATE_CONNECTED) Network_PostConnectEvent(id, index, port, otherPort, address, false);
    }
}

void qvServer::ProcessDatagrams()
{
    if (listening == nullptr || listening->handle < 0) return;
    if (NetSocket_Wait(listening->handle, true, false, 0) != 1) return;
    // Until none waits, an empty datagram counting as one (see
    // qvSocket::ReceiveDatagrams).
    for (;;) {
        const int32_t waiting = listening->NextDatagramSize();
        if (waiting < 0) break;
        if (waiting > receiveSize || receiveBuffer == nullptr) {
            const int64_t grown = static_cast<int64_t>(std::max(receiveSize, waiting)) + 32768;
            auto* bigger = static_cast<uint8_t*>(std::realloc(receiveBuffer, static_cast<size_t>(grown)));
            if (bigger == nullptr) break;
            receiveBuffer = bigger;
            receiveSize = static_cast<int32_t>(grown);
        }
        // RecvFrom records the sender's address and port on the socket.
        const int64_t got = listening->RecvFrom(receiveBuffer, receiveSize);
        if (got < 0) break;
        HandleClientData(listening, receiveBuffer, static_cast<int32_t>(got));
    }
}

void qvServer::HandleClientData(qvSocket* client, const uint8_t* bytes, int32_t size)
{
    if (client == nullptr || size < 0) return;
    const bool datagram = !IsStreamKind(kind);
    if (!datagram && client->state == SOCKET_STATE_AWAIT_UPGRADE) {
        if (!AcceptWebSocket(client, bytes, size)) {
            RemoveClient(client);
            client->Close();
            client->state = SOCKET_STATE_CLOSED;
            pendingFree_.push_back(client);
        }
        return;
    }
    if (!datagram && client->state == SOCKET_STATE_AWAIT_REPLY) {
        if (!StartsWithReply(bytes, size)) {
            DebugConsole->Output("ERROR: login failed\n");
            RemoveClient(client);
            client->Close();
            client->state = SOCKET_STATE_CLOSED;
            // Freed once its read returns: the cutter is still inside it.
            pendingFree_.push_back(client);
            return;
        }
        uint8_t answer[kHandshakeAnswerSize];
        for (int i = 0; i < 3; ++i) {
            for (int b = 0; b < 4; ++b) answer[i * 4 + b] = static_cast<uint8_t>(kHandshakeAnswer[i] >> (8 * b));
        }
        if (kind == SOCKET_KIND_WEBSOCKET) {
            client->SendWebSocketFrame(answer, kHandshakeAnswerSize, false);
        } else {
            SocketSend(client, answer, kHandshakeAnswerSize);
        }
        if (client->internal) {
            DebuggerDestroyIPSocket();
            Debug_SetConnected(true);
        } else {
            Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
        }
        client->state = SOCKET_STATE_CONNECTED;
        return;
    }
    if (datagram || client->state == SOCKET_STATE_CONNECTED) {
        if (client->internal && IsDebuggerPacket(bytes, size)) {
            if (client->receiveBuffer != nullptr) client->receiveBuffer->Seek(BUFFER_SEEK_START, 0);
            ProcessDebugPacket(client, client->receiveBuffer, bytes, size);
            return;
        }
        client->Receive(size, bytes);
    }
}

void qvServer::FreePendingClients()
{
    std::vector<qvSocket*> pending;
    pending.swap(pendingFree_);
    for (qvSocket* client : pending) DropClient(client);
}

// ---- creation from scripts ------------------------------------------------------------

int32_t Network_CreateServer(int32_t serverKind, int32_t port, int32_t maximum, bool rawServer)
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    Winsock_Init();
    if (maximum > kServerMaxClients) {
        RaiseRuntimeError("Maximum number of clients for server must be less than %d on this platform",
                          kServerMaxClients);
        return -1;
    }
    if (maximum < 1) {
        RaiseRuntimeError("Maximum number of clients for server cannot be less than 1");
        return -1;
    }
    if (serverKind == SOCKET_KIND_BLUETOOTH) {
        RaiseRuntimeError("Error: Bluetooth not yet implemented");
        return -1;
    }
    const int32_t index = SocketTable_Alloc();
    if (index < 0) {
        RaiseRuntimeError("Cannot allocate anymore sockets");
        return -1;
    }
    SocketSlot* slot = SocketTable_Slot(index);
    auto* server = new qvServer(rawServer);
    slot->server = server;
    if (server->Start(serverKind, port, maximum, false) != 0) {
        delete server;
        slot->server = nullptr;
        slot->inUse = false;
        return -1;
    }
    server->SetId(index);
    return index;
}
