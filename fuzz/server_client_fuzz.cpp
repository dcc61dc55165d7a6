// libFuzzer target over what a framed server reads from a client: a real
// loopback client connects to a server of the socket table, optionally logs
// in (byte 0, bit 0), then sends the rest of the input as its handshake reply
// and packets, and closes. The server's passes run until the client is gone:
// the reply check, the cutter and the delivery see every byte, and any input
// must end with the client's entry freed and nothing read outside what came.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>

#include "core/console.h"
#include "game/async_queue.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

namespace {

int32_t UsedEntries()
{
    int32_t n = 0;
    for (const SocketSlot& s : g_SocketTable) n += s.inUse ? 1 : 0;
    return n;
}

bool SendAll(int fd, const uint8_t* bytes, size_t size)
{
    while (size > 0) {
        const ssize_t r = send(fd, bytes, size, MSG_NOSIGNAL);
        if (r <= 0) return false;
        bytes += r;
        size -= static_cast<size_t>(r);
    }
    return true;
}

// Serves until the client has count bytes to read (bounded); false if not.
bool ServeUntilReadable(int fd, size_t count)
{
    for (int i = 0; i < 2000; ++i) {
        Network_PollServers();
        int waiting = 0;
        if (ioctl(fd, FIONREAD, &waiting) == 0 && waiting >= static_cast<int>(count)) return true;
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, 1);
    }
    return false;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    static int32_t server = -1;
    static int port = 0;
    if (server < 0) {
        SocketTable_Reset();
        server = Network_CreateServer(0, 0, 4, false);
        if (server < 0) return 0;
        NetAddress local;
        NetSocket_LocalAddress(g_SocketTable[server].server->listening->handle, &local);
        port = local.port;
    }
    if (size < 1) return 0;
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return 0;
    }
    uint8_t greeting[kHandshakeGreetingSize];
    if (ServeUntilReadable(fd, sizeof greeting) && recv(fd, greeting, sizeof greeting, 0) > 0) {
        if (data[0] & 1) {
            uint8_t reply[kHandshakeReplySize];
            for (int w = 0; w < 4; ++w) {
                for (int b = 0; b < 4; ++b) reply[w * 4 + b] = static_cast<uint8_t>(kHandshakeReply[w] >> (8 * b));
            }
            SendAll(fd, reply, sizeof reply);
            uint8_t answer[kHandshakeAnswerSize];
            if (ServeUntilReadable(fd, sizeof answer)) recv(fd, answer, sizeof answer, 0);
        }
        SendAll(fd, data + 1, size - 1);
    }
    shutdown(fd, SHUT_WR);
    // Until the server has read everything and seen the close.
    for (int i = 0; i < 2000 && UsedEntries() > 1; ++i) {
        Network_PollServers();
        poll(nullptr, 0, 0);
    }
    close(fd);
    AsyncRequests_FreeAll();
    return 0;
}
