// libFuzzer target over the readers of received datagrams: the input after
// its first byte is cut into datagrams (a length byte, then that many bytes;
// length 0 is an empty datagram), sent over loopback to a script's datagram
// socket or to a datagram server (bit 0 of the first byte), with reliable
// datagrams on or off (bit 1, sockets only). Every datagram must come out as
// one data event no larger than it (none held back behind an empty one),
// unless the reliable filter drops it, and nothing read outside what came.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/network_server.h"
#include "net/reliable.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

// At most this many datagrams an input: more could overflow the receive
// queue, and a datagram the system dropped is no reader's fault.
constexpr size_t kMaxDatagrams = 64;

// The data events posted since the last call, their sizes in order; each
// buffer's used size must be its event's size.
std::vector<int32_t> TakeDataSizes()
{
    std::vector<int32_t> sizes;
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
        int32_t map = -1;
        if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_NETWORKING) continue;
        CDS_Map* m = DsMap_Get(map);
        if (m == nullptr) continue;
        double size = -1;
        double buffer = -1;
        for (const RValue* k = m->First(); k != nullptr; k = m->Next(*k)) {
            const DsMapEntry* e = m->Find(*k);
            if (e == nullptr || e->key.Kind() != VALUE_STRING || e->value.Kind() != VALUE_REAL) continue;
            const std::string name = e->key.str->text;
            if (name == "size") size = e->value.real;
            if (name == "buffer") buffer = e->value.real;
        }
        if (buffer < 0) continue;
        IBuffer* b = GetBuffer(static_cast<int32_t>(buffer));
        if (b == nullptr || b->usedSize != static_cast<int32_t>(size)) __builtin_trap();
        sizes.push_back(static_cast<int32_t>(size));
    }
    AsyncRequests_FreeAll();
    return sizes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    if (size < 1) return 0;
    const bool toServer = (data[0] & 1) != 0;
    const bool reliable = !toServer && (data[0] & 2) != 0;
    SocketTable_Reset();
    int32_t index = -1;
    qvSocket* reader = nullptr;
    if (toServer) {
        index = Network_CreateServer(SOCKET_KIND_UDP, 0, 4, true);
        if (index < 0) return 0;
        reader = g_SocketTable[index].server->listening;
    } else {
        index = SocketTable_Alloc();
        reader = new qvSocket(SOCKET_KIND_UDP);
        reader->id = index;
        reader->reliable = reliable;
        g_SocketTable[index].socket = reader;
        if (!reader->GrowReadBuffer(kScriptReadBufferSize) || reader->OpenHandle() < 0 ||
            reader->Bind("127.0.0.1", 0) != 0) {
            FreeSocket(index);
            return 0;
        }
    }
    NetAddress local;
    NetSocket_LocalAddress(reader->handle, &local);
    const int sender = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(local.port);
    std::vector<size_t> sent;
    size_t at = 1;
    while (at < size && sent.size() < kMaxDatagrams) {
        const size_t length = std::min<size_t>(data[at], size - at - 1);
        ++at;
        if (sendto(sender, data + at, length, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) ==
            static_cast<ssize_t>(length))
            sent.push_back(length);
        at += length;
    }
    close(sender);
    // Loopback queues a datagram as it is sent: the passes find them all.
    std::vector<int32_t> got;
    for (int pass = 0; pass < 4 && got.size() < sent.size(); ++pass) {
        Network_Update();
        for (int32_t s : TakeDataSizes()) got.push_back(s);
    }
    if (!reliable && got.size() != sent.size()) __builtin_trap();
    if (got.size() > sent.size()) __builtin_trap();
    if (!reliable) {
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] < 0 || static_cast<size_t>(got[i]) > sent[i]) __builtin_trap();
    }
    FreeSocket(index);
    Rely_Shutdown();
    AsyncRequests_FreeAll();
    return 0;
}
