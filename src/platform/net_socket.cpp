/*
 * Wraps the IPv4 socket calls so that callers deal in descriptors, NetAddress values and
 * Winsock-style codes. The usual failure path is Fail, which stores the mapped errno for the
 * calling thread and returns -1. A success leaves the previous code in place, so
 * NetSocket_LastError is meaningful only straight after a failure on the same thread. ToSockaddr
 * and FromSockaddr translate addresses on the way in and out. Name resolution and random bytes
 * stand outside this scheme: one returns resolver codes, the other a bool.
 */
#include "platform/net_socket.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <sys/random.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// One value per thread, so a failure elsewhere cannot replace the code this thread is about to
// read.
thread_local int32_t t_lastError = 0;

// Has to run directly after the failing call, before another library call can change errno. The
// constant -1 lets callers use it as their return expression.
int Fail()
{
    t_lastError = NetSocket_MapErrno(errno);
    return -1;
}

// The octets already lie in network order, first octet first, so they are copied as bytes and only
// the port is swapped. Port 80 is stored as the bytes 00 50.
sockaddr_in ToSockaddr(const NetAddress& a)
{
    sockaddr_in s{};
    s.sin_family = AF_INET;
    s.sin_port = htons(a.port);
    std::memcpy(&s.sin_addr.s_addr, a.octets, 4);
    return s;
}

NetAddress FromSockaddr(const sockaddr_in& s)
{
    NetAddress a;
    std::memcpy(a.octets, &s.sin_addr.s_addr, 4);
    a.port = ntohs(s.sin_port);
    return a;
}

int SetIntOption(int handle, int level, int name, int value)
{
    return setsockopt(handle, level, name, &value, sizeof value) == 0 ? 0 : Fail();
}

// Splits the time into whole seconds and microseconds: 1500 ms becomes 1 s and 500000 us. Negative
// values become 0, which the kernel takes as no timeout at all, so a blocking call may then wait
// indefinitely.
int SetTimeOption(int handle, int name, int32_t milliseconds)
{
    if (milliseconds < 0) milliseconds = 0;
    timeval tv{};
    tv.tv_sec = milliseconds / 1000;
    tv.tv_usec = (milliseconds % 1000) * 1000;
    return setsockopt(handle, SOL_SOCKET, name, &tv, sizeof tv) == 0 ? 0 : Fail();
}

}  // namespace

int32_t NetSocket_LastError() { return t_lastError; }

int32_t NetSocket_MapErrno(int error)
{
    switch (error) {
    case EINTR: return NET_EINTR;
    case EBADF: return NET_EBADF;
    case EACCES: return NET_EACCES;
    case EFAULT: return NET_EFAULT;
    case EINVAL: return NET_EINVAL;
    case EMFILE: return NET_EMFILE;
    case EAGAIN: return NET_EWOULDBLOCK;
#if EWOULDBLOCK != EAGAIN
    // Compiled only where the two values differ; with equal values a second case label would not
    // compile.
    case EWOULDBLOCK: return NET_EWOULDBLOCK;
#endif
    // A non-blocking connect that has started is the "would block" case.
    case EINPROGRESS: return NET_EWOULDBLOCK;
    case EALREADY: return NET_EALREADY;
    case ENOTSOCK: return NET_ENOTSOCK;
    case EDESTADDRREQ: return NET_EDESTADDRREQ;
    case EMSGSIZE: return NET_EMSGSIZE;
    case EPROTOTYPE: return NET_EPROTOTYPE;
    case ENOPROTOOPT: return NET_ENOPROTOOPT;
    case EPROTONOSUPPORT: return NET_EPROTONOSUPPORT;
    case EOPNOTSUPP: return NET_EOPNOTSUPP;
    case EADDRINUSE: return NET_EADDRINUSE;
    case ECONNRESET: return NET_ECONNRESET;
    case ETIMEDOUT: return NET_ETIMEDOUT;
    case ECONNREFUSED: return NET_ECONNREFUSED;
    default: return error;
    }
}

int NetSocket_Open(bool datagram)
{
    // Close-on-exec is set as the socket is created. Setting it in a second call would leave a gap
    // in which another thread could start a program that inherits the handle.
    const int h = datagram ? socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, IPPROTO_UDP)
                           : socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, IPPROTO_TCP);
    return h >= 0 ? h : Fail();
}

void NetSocket_Close(int handle)
{
    // Negative handles are ignored, so the result of a failed open can be passed here.
    if (handle >= 0) close(handle);
}

int NetSocket_SetNoDelay(int handle, bool on) { return SetIntOption(handle, IPPROTO_TCP, TCP_NODELAY, on ? 1 : 0); }

// With on set and 0 seconds, closing a TCP handle discards unsent data and resets the connection.
// With a positive time, close may wait that long for the data to go out.
int NetSocket_SetLinger(int handle, bool on, int seconds)
{
    linger l{};
    l.l_onoff = on ? 1 : 0;
    l.l_linger = seconds;
    return setsockopt(handle, SOL_SOCKET, SO_LINGER, &l, sizeof l) == 0 ? 0 : Fail();
}

int NetSocket_SetNonBlocking(int handle, bool on)
{
    // F_SETFL replaces the status flags as a set, so the current ones are read first and only
    // O_NONBLOCK is changed.
    const int flags = fcntl(handle, F_GETFL, 0);
    if (flags < 0) return Fail();
    const int wanted = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
    return fcntl(handle, F_SETFL, wanted) == 0 ? 0 : Fail();
}

int NetSocket_SetReceiveTimeout(int handle, int32_t milliseconds) { return SetTimeOption(handle, SO_RCVTIMEO, milliseconds); }
int NetSocket_SetSendTimeout(int handle, int32_t milliseconds) { return SetTimeOption(handle, SO_SNDTIMEO, milliseconds); }
int NetSocket_SetReuseAddress(int handle, bool on) { return SetIntOption(handle, SOL_SOCKET, SO_REUSEADDR, on ? 1 : 0); }
int NetSocket_SetBroadcast(int handle, bool on) { return SetIntOption(handle, SOL_SOCKET, SO_BROADCAST, on ? 1 : 0); }

// Reading SO_ERROR also clears it, so the result should be kept. A pending error is returned as
// its code and is not stored for NetSocket_LastError: a refused connect gives 10061 here, while -1
// means the query itself failed.
int NetSocket_PendingError(int handle)
{
    int value = 0;
    socklen_t length = sizeof value;
    if (getsockopt(handle, SOL_SOCKET, SO_ERROR, &value, &length) != 0) return Fail();
    return value == 0 ? 0 : NetSocket_MapErrno(value);
}

int NetSocket_Bind(int handle, const NetAddress& address)
{
    const sockaddr_in s = ToSockaddr(address);
    return bind(handle, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0 ? 0 : Fail();
}

int NetSocket_Listen(int handle, int backlog) { return listen(handle, backlog) == 0 ? 0 : Fail(); }

int NetSocket_Accept(int handle, NetAddress* peer)
{
    sockaddr_in s{};
    socklen_t length = sizeof s;
    // On Linux the new handle does not inherit non-blocking mode from the listening one; a caller
    // that wants it must set it on the returned handle.
    const int h = accept4(handle, reinterpret_cast<sockaddr*>(&s), &length, SOCK_CLOEXEC);
    if (h < 0) return Fail();
    if (peer != nullptr) *peer = FromSockaddr(s);
    return h;
}

int NetSocket_Connect(int handle, const NetAddress& address)
{
    const sockaddr_in s = ToSockaddr(address);
    return connect(handle, reinterpret_cast<const sockaddr*>(&s), sizeof s) == 0 ? 0 : Fail();
}

int NetSocket_LocalAddress(int handle, NetAddress* address)
{
    sockaddr_in s{};
    socklen_t length = sizeof s;
    if (getsockname(handle, reinterpret_cast<sockaddr*>(&s), &length) != 0) return Fail();
    *address = FromSockaddr(s);
    return 0;
}

int NetSocket_PeerAddress(int handle, NetAddress* address)
{
    sockaddr_in s{};
    socklen_t length = sizeof s;
    if (getpeername(handle, reinterpret_cast<sockaddr*>(&s), &length) != 0) return Fail();
    *address = FromSockaddr(s);
    return 0;
}

int NetSocket_Wait(int handle, bool readable, bool writable, int32_t timeoutMs)
{
    if (handle < 0) return 0;
    pollfd p{};
    p.fd = handle;
    p.events = static_cast<short>((readable ? POLLIN : 0) | (writable ? POLLOUT : 0));
    int r;
    do {
        // poll takes a negative timeout as waiting forever, so negative values are turned into a
        // plain look.
        r = poll(&p, 1, timeoutMs < 0 ? 0 : timeoutMs);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return Fail();
    if (r == 0) return 0;
    // Errors and hang-ups count as ready, so the caller goes on to read or write and learns the
    // reason there. POLLNVAL is left out, which makes a descriptor that is not open come back as
    // 0.
    return (p.revents & (POLLIN | POLLOUT | POLLERR | POLLHUP)) != 0 ? 1 : 0;
}

int NetSocket_PollReadable(const int* handles, int32_t count, uint8_t* ready)
{
    if (count <= 0) return 0;
    // The set is at most a server's 1024 handles: kept on the stack.
    constexpr int32_t kMaxPoll = 1024;
    if (count > kMaxPoll) count = kMaxPoll;
    pollfd fds[kMaxPoll];
    for (int32_t i = 0; i < count; ++i) {
        fds[i].fd = handles[i];
        fds[i].events = POLLIN;
        fds[i].revents = 0;
    }
    int r;
    do {
        r = poll(fds, static_cast<nfds_t>(count), 0);
    } while (r < 0 && errno == EINTR);
    if (r < 0) return Fail();
    // Unlike NetSocket_Wait, a descriptor that is not open (POLLNVAL) is marked here, so the owner
    // notices it. poll skips negative handles, which therefore come out as 0. Since poll counts
    // the entries with any result bit, r agrees with the number of ones written.
    for (int32_t i = 0; i < count; ++i)
        ready[i] = (fds[i].revents & (POLLIN | POLLERR | POLLHUP | POLLNVAL)) != 0 ? 1 : 0;
    return r;
}

int32_t NetSocket_BytesAvailable(int handle)
{
    int count = 0;
    if (handle < 0 || ioctl(handle, FIONREAD, &count) != 0) return 0;
    return count;
}

int32_t NetSocket_NextDatagramSize(int handle)
{
    if (handle < 0) return -1;
    // One byte of room is enough, as only the length matters: a waiting 1200-byte datagram returns
    // 1200 and stays queued because of MSG_PEEK. MSG_DONTWAIT turns an empty queue into an error
    // instead of a wait.
    uint8_t probe = 0;
    // With MSG_TRUNC a peek gives the datagram's whole length.
    const ssize_t r = recv(handle, &probe, 1, MSG_PEEK | MSG_TRUNC | MSG_DONTWAIT);
    if (r < 0) return Fail();
    return r > INT32_MAX ? INT32_MAX : static_cast<int32_t>(r);
}

int64_t NetSocket_Recv(int handle, void* bytes, size_t size, int flags)
{
    const ssize_t r = recv(handle, bytes, size, flags);
    return r >= 0 ? r : Fail();
}

int64_t NetSocket_RecvFrom(int handle, void* bytes, size_t size, int flags, NetAddress* sender)
{
    sockaddr_in s{};
    socklen_t length = sizeof s;
    const ssize_t r = recvfrom(handle, bytes, size, flags | MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&s), &length);
    if (r < 0) return Fail();
    if (sender != nullptr) *sender = FromSockaddr(s);
    return r;
}

int64_t NetSocket_Send(int handle, const void* bytes, size_t size, int flags)
{
    const ssize_t r = send(handle, bytes, size, flags | MSG_NOSIGNAL);
    return r >= 0 ? r : Fail();
}

int64_t NetSocket_SendWithin(int handle, const void* bytes, size_t size, int32_t patienceMs)
{
    const auto* at = static_cast<const uint8_t*>(bytes);
    size_t sent = 0;
    // MSG_DONTWAIT makes each send take only what fits in the socket buffer, even on a blocking
    // handle. Progress leads straight to the next send, so patienceMs limits each stall and not
    // the whole transfer. A size of 0 skips the loop and returns 0.
    while (sent < size) {
        const ssize_t r = send(handle, at + sent, size - sent, MSG_NOSIGNAL | MSG_DONTWAIT);
        if (r > 0) {
            sent += static_cast<size_t>(r);
            continue;
        }
        if (r < 0 && errno == EINTR) continue;
        // A full send buffer goes on to the poll below; other errors end the call, even if earlier
        // bytes have gone out.
        if (r < 0 && errno != EAGAIN && errno != EWOULDBLOCK) return Fail();
        pollfd p{handle, POLLOUT, 0};
        int w;
        do {
            w = poll(&p, 1, patienceMs < 0 ? 0 : patienceMs);
        } while (w < 0 && errno == EINTR);
        // The error bits are tested even when w is 1, because poll reports them unasked and
        // possibly together with POLLOUT.
        if (w != 1 || (p.revents & (POLLERR | POLLHUP | POLLNVAL)) != 0) return -1;
    }
    return static_cast<int64_t>(sent);
}

int NetSocket_ShutdownBoth(int handle) { return shutdown(handle, SHUT_RDWR) == 0 ? 0 : Fail(); }

int64_t NetSocket_SendTo(int handle, const void* bytes, size_t size, int flags, const NetAddress& to)
{
    const sockaddr_in s = ToSockaddr(to);
    const ssize_t r = sendto(handle, bytes, size, flags | MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&s), sizeof s);
    return r >= 0 ? r : Fail();
}

int NetSocket_Resolve(const char* host, NetAddress* address)
{
    *address = NetAddress{};
    if (host == nullptr) return EAI_NONAME;
    in_addr direct{};
    if (inet_pton(AF_INET, host, &direct) == 1) {
        std::memcpy(address->octets, &direct.s_addr, 4);
        return 0;
    }
    addrinfo hints{};
    hints.ai_family = AF_INET;
    addrinfo* result = nullptr;
    const int code = getaddrinfo(host, nullptr, &hints, &result);
    if (code != 0) return code;
    // Remains the result if the list holds no usable IPv4 entry.
    int found = EAI_NONAME;
    for (addrinfo* r = result; r != nullptr; r = r->ai_next) {
        if (r->ai_family == AF_INET && r->ai_addr != nullptr) {
            const auto* s = reinterpret_cast<const sockaddr_in*>(r->ai_addr);
            std::memcpy(address->octets, &s->sin_addr.s_addr, 4);
            found = 0;
            break;
        }
    }
    // The address bytes were copied out above, so nothing points into the list once it is freed.
    freeaddrinfo(result);
    return found;
}

bool NetSocket_RandomBytes(void* bytes, size_t count)
{
    auto* out = static_cast<uint8_t*>(bytes);
    // getrandom may deliver fewer bytes than asked, so the loop moves on by what arrived. An
    // interrupted call is repeated, and a count of 0 succeeds without touching the buffer.
    while (count > 0) {
        const ssize_t r = getrandom(out, count, 0);
        if (r < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        out += r;
        count -= static_cast<size_t>(r);
    }
    return true;
}
