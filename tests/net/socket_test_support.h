// Loopback helpers of the socket tests: a listener and peers made with plain
// POSIX calls (the other end of the wire, not our code), the networking
// events read from the asynchronous queue as a game sees them, and a clock
// that moves forward by a fixed step on every reading.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "core/value.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/socket_record.h"
#include "vm/string_values.h"

namespace nettest {

// A TCP or UDP handle bound to 127.0.0.1 on a port the system chose.
inline int BoundLoopback(bool datagram, int* port, bool reuseAddress = false)
{
    const int fd = socket(AF_INET, datagram ? SOCK_DGRAM : SOCK_STREAM, 0);
    const int one = 1;
    if (reuseAddress) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    *port = ntohs(a.sin_port);
    if (!datagram) listen(fd, 8);
    return fd;
}

// A port with nothing listening on it (bound, then released).
inline int ClosedPort()
{
    int port = 0;
    const int fd = BoundLoopback(true, &port);
    close(fd);
    const int tcp = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(tcp, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t length = sizeof a;
    getsockname(tcp, reinterpret_cast<sockaddr*>(&a), &length);
    close(tcp);
    return ntohs(a.sin_port);
}

// One datagram from fd to 127.0.0.1:port; true when it went whole.
inline bool SendDatagram(int fd, int port, const void* bytes, size_t size)
{
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    to.sin_port = htons(static_cast<uint16_t>(port));
    return sendto(fd, bytes, size, 0, reinterpret_cast<sockaddr*>(&to), sizeof to) == static_cast<ssize_t>(size);
}

inline bool SendAll(int fd, const void* bytes, size_t size)
{
    const auto* p = static_cast<const uint8_t*>(bytes);
    while (size > 0) {
        const ssize_t r = send(fd, p, size, MSG_NOSIGNAL);
        if (r <= 0) return false;
        p += r;
        size -= static_cast<size_t>(r);
    }
    return true;
}

// Waits (poll, never a sleep loop on time) until the socket has count bytes
// waiting; false when they never come.
inline bool AwaitBytes(qvSocket& s, int32_t count)
{
    for (int i = 0; i < 2000 && s.BytesAvailable() < count; ++i) {
        pollfd p{s.handle, POLLIN, 0};
        poll(&p, 1, 5);
    }
    return s.BytesAvailable() >= count;
}

inline std::vector<uint8_t> Framed(const std::vector<uint8_t>& payload)
{
    std::vector<uint8_t> out(12 + payload.size());
    const uint32_t words[3] = {kPacketMagic, kPacketHeaderSize, static_cast<uint32_t>(payload.size())};
    for (int w = 0; w < 3; ++w) {
        for (int b = 0; b < 4; ++b) out[w * 4 + b] = static_cast<uint8_t>(words[w] >> (8 * b));
    }
    std::copy(payload.begin(), payload.end(), out.begin() + 12);
    return out;
}

inline std::vector<uint8_t> Pattern(size_t size, uint8_t seed)
{
    std::vector<uint8_t> out(size);
    for (size_t i = 0; i < size; ++i) out[i] = static_cast<uint8_t>(seed + i * 7);
    return out;
}

// One networking event taken off the queue.
struct NetEvent {
    double type = -1;
    double id = -1;
    double socket = -1;
    double size = -1;
    double succeeded = -1;
    double port = -1;
    std::string ip;
    std::vector<uint8_t> bytes;  // the buffer's used bytes, for data events
};

inline const DsMapEntry* Lookup(CDS_Map* m, const char* key)
{
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    ReleaseValue(&k);
    return e;
}

inline double Number(CDS_Map* m, const char* key)
{
    const DsMapEntry* e = Lookup(m, key);
    return e != nullptr && e->value.Kind() == VALUE_REAL ? e->value.real : -1;
}

// Every posted networking event in posting order; the queue is emptied.
inline std::vector<NetEvent> TakeEvents()
{
    std::vector<NetEvent> events;
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
        int32_t map = -1;
        if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_NETWORKING) continue;
        CDS_Map* m = DsMap_Get(map);
        if (m == nullptr) continue;
        NetEvent e;
        e.type = Number(m, "type");
        e.id = Number(m, "id");
        e.socket = Number(m, "socket");
        e.size = Number(m, "size");
        e.succeeded = Number(m, "succeeded");
        e.port = Number(m, "port");
        const DsMapEntry* ip = Lookup(m, "ip");
        if (ip != nullptr && ip->value.Kind() == VALUE_STRING) e.ip = ip->value.str->text;
        const double buffer = Number(m, "buffer");
        if (buffer >= 0) {
            IBuffer* b = GetBuffer(static_cast<int32_t>(buffer));
            // What a game reads of it: the used range.
            if (b != nullptr && b->data != nullptr) e.bytes.assign(b->data, b->data + b->usedSize);
        }
        events.push_back(std::move(e));
    }
    AsyncRequests_FreeAll();
    return events;
}

// The port the system gave a bound handle.
inline int LocalPort(int handle)
{
    NetAddress a;
    NetSocket_LocalAddress(handle, &a);
    return a.port;
}

// A plain TCP client connected to 127.0.0.1:port, or -1.
inline int ConnectPlain(int port)
{
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    return fd;
}

// Runs pass (a server's or the per-frame pass) until count networking events
// were posted, waiting at most a millisecond between rounds (bounded); the
// events taken.
template <class Pass>
std::vector<NetEvent> CollectEvents(size_t count, Pass pass)
{
    std::vector<NetEvent> events;
    for (int i = 0; i < 400 && events.size() < count; ++i) {
        pass();
        for (NetEvent& e : TakeEvents()) events.push_back(std::move(e));
        if (events.size() < count) poll(nullptr, 0, 1);
    }
    return events;
}

// The clock of connect and handshake time-outs in tests.
inline int64_t g_fakeNow = 0;
inline int64_t g_fakeStep = 0;
inline int64_t FakeClock()
{
    g_fakeNow += g_fakeStep;
    return g_fakeNow;
}

}  // namespace nettest
