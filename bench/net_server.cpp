// The network server's pass: one qvServer::Process over 1,000 connected idle
// clients (the poll of every handle and nothing to read), and a framed server
// echoing 1 KiB packets to 100 clients (each round: every client sends one,
// the server's passes cut them into data events, and each is sent back).
// Clients are plain POSIX sockets.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <benchmark/benchmark.h>

#include <vector>

#include "core/console.h"
#include "game/async_queue.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

// Asks the bound socket for its port, since the clients need the number the listener really got.
int LocalPort(int handle)
{
    NetAddress a;
    NetSocket_LocalAddress(handle, &a);
    return a.port;
}

int ConnectPlain(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    return fd;
}

void RecvAll(int fd, uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t r = recv(fd, bytes, size, 0);
        if (r <= 0) return;
        bytes += r;
        size -= static_cast<size_t>(r);
    }
}

void SendAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t r = send(fd, bytes, size, MSG_NOSIGNAL);
        if (r <= 0) return;
        bytes += r;
        size -= static_cast<size_t>(r);
    }
}

// A server in the table with count clients accepted (one accept per pass,
// so each connect is followed by passes until it is in).
struct ServerWithClients {
    int32_t index = -1;
    std::vector<int> fds;
    ServerWithClients(int count, bool raw)
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        // The table is global and the library may call a benchmark function more than once, so
        // each construction starts from a cleared one.
        SocketTable_Reset();
        index = Network_CreateServer(0, 0, kServerMaxClients, raw);
        qvServer* server = g_SocketTable[index].server;
        const int port = LocalPort(server->listening->handle);
        for (int i = 0; i < count; ++i) {
            fds.push_back(ConnectPlain(port));
            while (server->clientCount <= i) server->Process();
        }
    }
    ~ServerWithClients()
    {
        // The server goes before the client descriptors, and the queue is emptied last so that
        // events left by this run do not reach the next.
        FreeSocket(index);
        for (int fd : fds) close(fd);
        AsyncRequests_FreeAll();
    }
};

void BM_ServerIdlePass(benchmark::State& state)
{
    ServerWithClients net(static_cast<int>(state.range(0)), true);
    AsyncRequests_FreeAll();
    qvServer* server = g_SocketTable[net.index].server;
    for (auto _ : state) server->Process();
    state.counters["clients"] = server->clientCount;
}

// Logs every client in once, untimed, then times rounds in which the server and all clients share
// this thread; no client read may block on data that still needs a server pass.
void BM_ServerFramedEcho(benchmark::State& state)
{
    const int clients = static_cast<int>(state.range(0));
    ServerWithClients net(clients, false);
    qvServer* server = g_SocketTable[net.index].server;
    // Every client logs in.
    uint8_t greeting[kHandshakeGreetingSize];
    uint8_t reply[kHandshakeReplySize];
    for (int w = 0; w < 4; ++w) {
        // Writes each word low byte first whatever the host's order: 0x01020304 goes out as 04 03
        // 02 01.
        for (int b = 0; b < 4; ++b) reply[w * 4 + b] = static_cast<uint8_t>(kHandshakeReply[w] >> (8 * b));
    }
    uint8_t answer[kHandshakeAnswerSize];
    for (int fd : net.fds) {
        // No pass runs in this loop, so it relies on the greeting having been sent while the
        // clients were accepted.
        RecvAll(fd, greeting, sizeof greeting);
        SendAll(fd, reply, sizeof reply);
    }
    for (int fd : net.fds) {
        while (true) {
            pollfd p{fd, POLLIN, 0};
            // A zero timeout only asks whether the answer has come; if not, a server pass runs,
            // since waiting in recv here would stop the thread that has to produce it.
            if (poll(&p, 1, 0) == 1) break;
            server->Process();
        }
        RecvAll(fd, answer, sizeof answer);
    }
    // Networking events still queued from the login would otherwise be counted as packets in the
    // first round.
    AsyncRequests_FreeAll();
    std::vector<uint8_t> packet(12 + 1024, 0x5A);
    for (int w = 0; w < 3; ++w) {
        // The header words are the magic, the header size and the payload size; the last is 1024,
        // without the 12 header bytes, in a packet of 1036.
        const uint32_t word = w == 0 ? kPacketMagic : w == 1 ? kPacketHeaderSize : 1024u;
        for (int b = 0; b < 4; ++b) packet[w * 4 + b] = static_cast<uint8_t>(word >> (8 * b));
    }
    std::vector<uint8_t> back(packet.size());
    for (auto _ : state) {
        for (int fd : net.fds) SendAll(fd, packet.data(), packet.size());
        int seen = 0;
        while (seen < clients) {
            server->Process();
            for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
                int32_t map = -1;
                if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_NETWORKING) continue;
                ++seen;
            }
            // Freed after each walk, so an event is counted once even when a round takes several
            // passes.
            AsyncRequests_FreeAll();
        }
        // Each client gets one packet back.
        for (int32_t i = 0; i < kSocketTableSize; ++i) {
            SocketSlot& slot = g_SocketTable[i];
            // SendFramed writes a header of its own, so the payload is passed from offset 12; the
            // client then reads 1036 bytes, the size of its receive buffer.
            if (slot.serverOwned && slot.socket != nullptr) slot.socket->SendFramed(packet.data() + 12, 1024);
        }
        for (int fd : net.fds) RecvAll(fd, back.data(), back.size());
    }
    state.SetItemsProcessed(state.iterations() * clients);
}

// Both ends live in this process, so 1000 clients take 2000 descriptors besides the listener, and
// the open-file limit must allow it.
BENCHMARK(BM_ServerIdlePass)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ServerFramedEcho)->Arg(100)->Unit(benchmark::kMicrosecond);

}  // namespace
