// Echo throughput on loopback: framed packets of 1 KiB and 64 KiB sent with
// SendFramed and cut back out of the stream with ReceiveStream (one data
// event and one buffer per packet), beside a plain send/recv echo of the same
// bytes. The echoing peer is plain POSIX calls in both cases.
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
#include "net/socket_record.h"

namespace {

// Holds the loopback descriptors of one run. The constructor leaves a listener ready on port; a
// client must then connect before AcceptPeer fills peer. BM_FramedEcho connects through a
// qvSocket, so client stays -1 there and the destructor skips it.
struct Loopback {
    int listener = -1;
    int client = -1;  // plain client for the baseline
    int peer = -1;
    int port = 0;
    Loopback()
    {
        listener = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        // The port in the address is still zero here, so the kernel picks a free one, and
        // getsockname below reads it back.
        bind(listener, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(listener, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        listen(listener, 4);
    }
    void AcceptPeer()
    {
        // The listen backlog lets a connect finish before this accept, so one thread can do both
        // in turn.
        peer = accept(listener, nullptr, nullptr);
        const int one = 1;
        setsockopt(peer, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    }
    ~Loopback()
    {
        if (client >= 0) close(client);
        if (peer >= 0) close(peer);
        close(listener);
    }
};

// Loops because a stream recv may return only part of the request. On end of stream or an error it
// gives up quietly, leaving the rest of the buffer unchanged.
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
        // MSG_NOSIGNAL turns a write to a closed connection into an error return instead of a
        // SIGPIPE that would end the process.
        const ssize_t r = send(fd, bytes, size, MSG_NOSIGNAL);
        if (r <= 0) return;
        bytes += r;
        size -= static_cast<size_t>(r);
    }
}

void BM_FramedEcho(benchmark::State& state)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    const size_t size = static_cast<size_t>(state.range(0));
    Loopback net;
    qvSocket client(SOCKET_KIND_TCP);
    client.Connect("127.0.0.1", net.port);
    net.AcceptPeer();
    std::vector<uint8_t> payload(size, 0x5A);
    // Leaves room for the 12-byte packet header: a 1024-byte payload is echoed as 1036 bytes, so
    // the client can cut it as a packet again.
    std::vector<uint8_t> echo(size + 12);
    for (auto _ : state) {
        client.SendFramed(payload.data(), static_cast<int32_t>(size));
        RecvAll(net.peer, echo.data(), echo.size());
        SendAll(net.peer, echo.data(), echo.size());
        // A game reads once per frame; here until the packet is whole.
        client.ReceiveStream(nullptr);
        while (AsyncRequests_Head() == nullptr) {
            pollfd p{client.handle, POLLIN, 0};
            poll(&p, 1, 100);
            client.ReceiveStream(nullptr);
        }
        AsyncRequests_FreeAll();
    }
    // Payload counts once per direction, 2048 bytes a round for 1 KiB; headers are left out.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}

void BM_PlainEcho(benchmark::State& state)
{
    const size_t size = static_cast<size_t>(state.range(0));
    Loopback net;
    net.client = socket(AF_INET, SOCK_STREAM, 0);
    const int one = 1;
    setsockopt(net.client, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(net.port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    connect(net.client, reinterpret_cast<sockaddr*>(&a), sizeof a);
    net.AcceptPeer();
    std::vector<uint8_t> payload(size, 0x5A);
    std::vector<uint8_t> echo(size);
    std::vector<uint8_t> back(size);
    for (auto _ : state) {
        // One thread plays both ends, so a whole payload has to fit in the kernel's socket
        // buffers; a blocking send that filled them would wait for a reader that cannot run.
        SendAll(net.client, payload.data(), size);
        RecvAll(net.peer, echo.data(), size);
        SendAll(net.peer, echo.data(), size);
        RecvAll(net.client, back.data(), size);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size * 2));
}

BENCHMARK(BM_FramedEcho)->Arg(1024)->Arg(64 * 1024);
BENCHMARK(BM_PlainEcho)->Arg(1024)->Arg(64 * 1024);

}  // namespace
