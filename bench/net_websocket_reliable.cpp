// WebSocket and reliable-datagram throughput on loopback, every side a
// runtime socket:
// - BM_WebSocketEcho: 1 KiB packets (packet header inside a frame) from a
//   masking client to an accepted-side socket and back, each read back into
//   a data event; BM_FramedRuntimeEcho is the same round over the framed TCP
//   stream, the figure to compare with.
// - BM_ReliableDatagrams: reliable datagrams between two table sockets with
//   acknowledgements running; items are datagrams delivered once and
//   acknowledged (the sender's resend list back to its floor).
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

#include "core/console.h"
#include "data/buffer_table.h"
#include "game/async_queue.h"
#include "net/network_server.h"
#include "net/reliable.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

struct StreamPair {
    int listener = -1;
    qvServer owner{false};
    qvSocket client;
    qvSocket* accepted = nullptr;
    explicit StreamPair(int32_t kind) : client(kind)
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        listen(listener, 4);
        client.Connect("127.0.0.1", ntohs(a.sin_port));
        accepted = new qvSocket(accept(listener, nullptr, nullptr), kind, &owner);
        // Read as a plain socket: data events, no server pass.
        accepted->state = SOCKET_STATE_CONNECTED;
    }
    ~StreamPair()
    {
        delete accepted;
        close(listener);
    }
};

// Reads until one data event has come.
void AwaitEvent(qvSocket& s)
{
    s.ReceiveStream(nullptr);
    while (AsyncRequests_Head() == nullptr) {
        pollfd p{s.handle, POLLIN, 0};
        poll(&p, 1, 100);
        s.ReceiveStream(nullptr);
    }
    AsyncRequests_FreeAll();
}

void Echo(benchmark::State& state, int32_t kind)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    StreamPair pair(kind);
    std::vector<uint8_t> payload(1024, 0x5A);
    for (auto _ : state) {
        if (kind == SOCKET_KIND_WEBSOCKET) {
            pair.client.SendWebSocketFrame(payload.data(), 1024, true);
            AwaitEvent(*pair.accepted);
            pair.accepted->SendWebSocketFrame(payload.data(), 1024, true);
        } else {
            pair.client.SendFramed(payload.data(), 1024);
            AwaitEvent(*pair.accepted);
            pair.accepted->SendFramed(payload.data(), 1024);
        }
        AwaitEvent(pair.client);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2048));
}

void BM_WebSocketEcho(benchmark::State& state) { Echo(state, SOCKET_KIND_WEBSOCKET); }
void BM_FramedRuntimeEcho(benchmark::State& state) { Echo(state, SOCKET_KIND_TCP); }

int32_t ReliableSocket(int* port)
{
    const int32_t index = SocketTable_Alloc();
    auto* socket = new qvSocket(SOCKET_KIND_UDP);
    socket->id = index;
    socket->GrowReadBuffer(kScriptReadBufferSize);
    socket->OpenHandle();
    socket->Bind("127.0.0.1", 0);
    socket->reliable = true;
    SocketTable_Slot(index)->socket = socket;
    NetAddress a;
    NetSocket_LocalAddress(socket->handle, &a);
    *port = a.port;
    return index;
}

void BM_ReliableDatagrams(benchmark::State& state)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    SocketTable_Reset();
    Rely_Shutdown();
    int portA = 0;
    int portB = 0;
    const int32_t a = ReliableSocket(&portA);
    ReliableSocket(&portB);
    const int32_t buffer = CreateBuffer(64, BUFFER_FIXED, 1);
    std::memset(GetBuffer(buffer)->data, 0x42, 64);
    // One batch fills the receiver's ring, so its acknowledgements leave at
    // once; the sender's resend list is then back to the acknowledgement
    // lists in flight.
    constexpr int kBatch = 254;
    int64_t delivered = 0;
    for (auto _ : state) {
        for (int i = 0; i < kBatch; ++i) Network_SendUdp(a, "127.0.0.1", portB, buffer, 64, true);
        int got = 0;
        for (int round = 0; round < 1000 && (got < kBatch || Rely_PendingResends() > 2); ++round) {
            Network_Update();
            for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) ++got;
            AsyncRequests_FreeAll();
        }
        delivered += got;
    }
    state.SetItemsProcessed(delivered);
    FreeBuffer(buffer);
    Network_Shutdown();
}

BENCHMARK(BM_WebSocketEcho);
BENCHMARK(BM_FramedRuntimeEcho);
BENCHMARK(BM_ReliableDatagrams);

}  // namespace
