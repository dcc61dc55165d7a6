// The asynchronous networking events: a ds_map of results per event, posted
// to the game's asynchronous queue as kind 68.
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

enum NetworkEventType : int32_t {
    NETWORK_EVENT_CONNECT = 1,
    NETWORK_EVENT_DISCONNECT = 2,
    NETWORK_EVENT_DATA = 3,
    NETWORK_EVENT_CONNECT_RESULT = 4,
};

// The socket whose address and port an event carries: when the socket's
// entry holds a server, the server's listening socket (a datagram server's
// last sender).
const qvSocket* AddressSource(const qvSocket* socket)
{
    const SocketSlot* slot = SocketTable_Slot(socket->id);
    if (slot != nullptr && slot->inUse && slot->server != nullptr && slot->server->listening != nullptr)
        return slot->server->listening;
    return socket;
}

}  // namespace

void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort,
                              const char* addressText, bool connected)
{
    int32_t map = -1;
    {
        DsMutexScope ds;
        map = DsMap_CreateFromPairs(0);
        DsMapAddRealByKey(map, "type", connected ? NETWORK_EVENT_CONNECT : NETWORK_EVENT_DISCONNECT);
        DsMapAddRealByKey(map, "id", serverId);
        DsMapAddRealByKey(map, "socket", clientId);
        DsMapAddRealByKey(map, "port", port);
        DsMapAddRealByKey(map, "other_port", otherPort);
        DsMapAddStringByKey(map, "ip", addressText != nullptr ? addressText : "");
    }
    // Posted once the map mutex is let go: the queue takes its own mutex
    // first, then the map's.
    Async_PostEvent(map, ASYNC_NETWORKING);
}

void Network_PostDataEvent(qvSocket* socket, int32_t buffer, int32_t size)
{
    MutexLock<GlobalMutex> sockets(g_SocketMutex);
    int32_t map = -1;
    {
        DsMutexScope ds;
        map = DsMap_CreateFromPairs(0);
        DsMapAddRealByKey(map, "type", NETWORK_EVENT_DATA);
        DsMapAddRealByKey(map, "id", socket->id);
        DsMapAddRealByKey(map, "buffer", buffer);
        DsMapAddRealByKey(map, "size", size);
        const qvSocket* source = AddressSource(socket);
        DsMapAddStringByKey(map, "ip", source->addressText);
        DsMapAddRealByKey(map, "port", source->port);
    }
    Async_PostEventWithBuffer(map, buffer, ASYNC_NETWORKING);
}

void Network_PostConnectResult(qvSocket* socket, bool succeeded)
{
    MutexLock<GlobalMutex> sockets(g_SocketMutex);
    int32_t map = -1;
    {
        DsMutexScope ds;
        map = DsMap_CreateFromPairs(0);
        DsMapAddRealByKey(map, "type", NETWORK_EVENT_CONNECT_RESULT);
        DsMapAddRealByKey(map, "socket", socket->id);
        DsMapAddRealByKey(map, "id", socket->id);
        DsMapAddRealByKey(map, "succeeded", succeeded ? 1.0 : 0.0);
        const qvSocket* source = AddressSource(socket);
        DsMapAddStringByKey(map, "ip", source->addressText);
        DsMapAddRealByKey(map, "port", source->port);
    }
    Async_PostEvent(map, ASYNC_NETWORKING);
}
