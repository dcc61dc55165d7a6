// The socket table, freeing its entries, the per-frame network pass and
// datagram sends from scripts.
#include "net/socket_table.h"

#include "core/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "net/network_server.h"
#include "net/reliable.h"
#include "net/socket_record.h"

SocketSlot g_SocketTable[kSocketTableSize];

namespace {

// Bluetooth, kind 2, is in neither group, so the frame's pass polls its connect but does not read
// it.
bool IsStreamSocketKind(int32_t kind) { return kind == 0 || kind == 3 || kind == SOCKET_KIND_WEBSOCKET; }
bool IsDatagramKind(int32_t kind) { return kind == 1 || kind == 4 || kind == 5; }

// The destructor closes again, which does nothing because the handle is -1 by then. The caller
// must have removed every pointer to the socket first.
void DestroySocket(qvSocket* socket)
{
    socket->Close();
    socket->state = SOCKET_STATE_CLOSED;
    delete socket;
}

}  // namespace

void SocketMutex_Lock() { g_SocketMutex.Lock(); }
void SocketMutex_Unlock() { g_SocketMutex.Unlock(); }

// Slots at and above this one have never been in use: the frame's update
// stops there instead of walking the whole table (written under the mutex).
static int32_t s_slotsEverUsed = 0;

int32_t SocketTable_Alloc()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        SocketSlot& slot = g_SocketTable[i];
        if (slot.inUse) continue;
        // Overwrites old pointers without freeing them, so whoever clears inUse must also have
        // released what the entry held.
        slot = SocketSlot{};
        slot.inUse = true;
        // The mark is one past the highest index used: the first use of entry 3 raises it to 4. It
        // never goes down, even when entries are freed.
        if (i >= s_slotsEverUsed) s_slotsEverUsed = i + 1;
        return i;
    }
    return -1;
}

void SocketTable_Reset()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    for (SocketSlot& slot : g_SocketTable) slot = SocketSlot{};
}

// Checks the range only; the entry may be free, so callers test inUse themselves.
SocketSlot* SocketTable_Slot(int32_t index)
{
    if (index < 0 || index >= kSocketTableSize) return nullptr;
    return &g_SocketTable[index];
}

qvSocket* SocketTable_EntrySocket(int32_t index)
{
    const SocketSlot* slot = SocketTable_Slot(index);
    if (slot == nullptr) return nullptr;
    if (slot->socket != nullptr) return slot->socket;
    return slot->server != nullptr ? slot->server->listening : nullptr;
}

// Freeing an already free entry does nothing more, as both its pointers are null.
void FreeSocket(int32_t index)
{
    if (index < 0 || index >= kSocketTableSize) {
        DebugConsole->Output("FreeSocket: Specified socket %d invalid\n", index);
        return;
    }
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    SocketSlot& slot = g_SocketTable[index];
    if (slot.inUse) slot.inUse = false;
    if (qvServer* server = slot.server) {
        // Detached before the teardown, so the scan below and anything that looks up this entry no
        // longer finds the dying server.
        slot.server = nullptr;
        for (SocketSlot& other : g_SocketTable) {
            // RemoveClient's result tells whether the client was this server's; clients of other
            // servers keep their entries.
            if (!other.serverOwned || other.socket == nullptr || !server->RemoveClient(other.socket)) continue;
            other.serverOwned = false;
            other.inUse = false;
            qvSocket* client = other.socket;
            other.socket = nullptr;
            DestroySocket(client);
        }
        server->Destroy();
        delete server;
    }
    if (qvSocket* socket = slot.socket) {
        slot.socket = nullptr;
        // The reverse case: an accepted client freed on its own must leave its server's list
        // before it is deleted, or the server would keep a dangling pointer.
        for (SocketSlot& other : g_SocketTable) {
            if (other.server != nullptr) other.server->RemoveClient(socket);
        }
        DestroySocket(socket);
    }
    slot.serverOwned = false;
}

// FreeSocket takes the mutex again, which works because it is re-entrant; holding it here keeps
// the entry from changing between the match and the free.
int32_t FreeSocketByObject(qvSocket* socket)
{
    if (socket == nullptr) return -1;
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    for (int32_t i = 0; i < kSocketTableSize; ++i) {
        if (g_SocketTable[i].socket == socket) {
            FreeSocket(i);
            return i;
        }
    }
    return -1;
}

// Each entry is polled for its connect first and read only afterwards, so a connect that settles
// without a handshake can be read in the same frame.
void Network_Update()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    for (int32_t i = 0; i < s_slotsEverUsed; ++i) {
        SocketSlot& slot = g_SocketTable[i];
        if (!slot.inUse) continue;
        if (slot.socket != nullptr) slot.socket->PollConnect();
        if (slot.server != nullptr) {
            slot.server->Process();
            continue;
        }
        // The entry may have been freed by the steps above.
        qvSocket* socket = slot.socket;
        // Server-owned clients are skipped because their server's Process reads them; reading here
        // too would split their stream between two readers.
        if (socket == nullptr || !slot.inUse || slot.serverOwned || socket->readBuffer == nullptr) continue;
        // Bytes that arrive during a handshake are left for the handshake code, not taken as
        // script data.
        if (socket->connectPending || socket->handshaking) continue;
        if (IsStreamSocketKind(socket->kind)) {
            if (socket->handle >= 0) socket->ReceiveStream(nullptr);
        } else if (IsDatagramKind(socket->kind)) {
            socket->ReceiveDatagrams();
        }
    }
    Rely_Update();
}

void Network_PollServers()
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    for (SocketSlot& slot : g_SocketTable) {
        if (slot.inUse && slot.server != nullptr) slot.server->Process();
    }
}

// Each FreeSocket call locks for itself. The reliable layer is shut down last, once no entry holds
// a socket.
void Network_Shutdown()
{
    for (int32_t i = 0; i < kSocketTableSize; ++i) FreeSocket(i);
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    Rely_Shutdown();
}

int64_t Network_SendUdp(int32_t index, const char* host, int32_t port, int32_t buffer, int32_t size, bool framed)
{
    MutexLock<GlobalMutex> lock(g_SocketMutex);
    const SocketSlot* slot = SocketTable_Slot(index);
    IBuffer* bytes = GetBuffer(buffer);
    if (slot == nullptr || !slot->inUse || bytes == nullptr) return -1;
    // Never more than the buffer holds.
    if (size < 0 || size > bytes->size) return -1;
    // Only an entry with its own socket can take the reliable path; a server's entry falls through
    // to its listening socket.
    if (framed && slot->socket != nullptr && slot->socket->reliable) {
        const int64_t r = Rely_SendReliable(index, host, port, bytes->data, size);
        if (r < 0) return r;
        // The header's 12 bytes are taken off the count: 112 sent gives 100, while 12 or fewer
        // means no payload went out and gives -4.
        return r <= static_cast<int64_t>(kPacketHeaderSize) ? -4 : r - static_cast<int64_t>(kPacketHeaderSize);
    }
    qvSocket* socket = SocketTable_EntrySocket(index);
    if (socket == nullptr) return -1;
    return socket->SendTo(host, static_cast<uint16_t>(port), bytes->data, size, framed);
}
