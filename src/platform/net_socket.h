// Thin layer over the operating system's IPv4 sockets: the only code that
// includes the socket headers. Handles are plain descriptors (-1: none).
// Readiness waits use poll(), so descriptors above 1023 work; every send
// passes MSG_NOSIGNAL, so a peer that went away gives an error instead of
// killing the process. Failures return -1 and leave the reason in
// NetSocket_LastError() as a Winsock-style code (10035 would block, ...).
#pragma once

#include <cstddef>
#include <cstdint>

// An IPv4 address with its port, both in host order.
struct NetAddress {
    uint8_t octets[4] = {0, 0, 0, 0};
    uint16_t port = 0;
};

// Error codes of the socket layer, the numbers games and logs know.
enum NetErrorCode : int32_t {
    NET_EINTR = 10004,
    NET_EBADF = 10009,
    NET_EACCES = 10013,
    NET_EFAULT = 10014,
    NET_EINVAL = 10022,
    NET_EMFILE = 10024,
    NET_EWOULDBLOCK = 10035,
    NET_EINPROGRESS = 10036,
    NET_EALREADY = 10037,
    NET_ENOTSOCK = 10038,
    NET_EDESTADDRREQ = 10039,
    NET_EMSGSIZE = 10040,
    NET_EPROTOTYPE = 10041,
    NET_ENOPROTOOPT = 10042,
    NET_EPROTONOSUPPORT = 10043,
    NET_EOPNOTSUPP = 10045,
    NET_EADDRINUSE = 10048,
    NET_ECONNRESET = 10054,
    NET_ETIMEDOUT = 10060,
    NET_ECONNREFUSED = 10061,
    NET_SERVICE_NOT_FOUND = 10108,
};

// The code of the last failed call on this thread (0 when it had no errno).
int32_t NetSocket_LastError();
// Maps an errno value to the codes above (its own value when unknown).
int32_t NetSocket_MapErrno(int error);

int NetSocket_Open(bool datagram);
void NetSocket_Close(int handle);

int NetSocket_SetNoDelay(int handle, bool on);
int NetSocket_SetLinger(int handle, bool on, int seconds);
int NetSocket_SetNonBlocking(int handle, bool on);
int NetSocket_SetReceiveTimeout(int handle, int32_t milliseconds);
int NetSocket_SetSendTimeout(int handle, int32_t milliseconds);
int NetSocket_SetReuseAddress(int handle, bool on);
int NetSocket_SetBroadcast(int handle, bool on);
// SO_ERROR of the handle (the result of a non-blocking connect); -1 when it
// cannot be read.
int NetSocket_PendingError(int handle);

int NetSocket_Bind(int handle, const NetAddress& address);
int NetSocket_Listen(int handle, int backlog);
// The accepted handle (the peer in *peer), or -1.
int NetSocket_Accept(int handle, NetAddress* peer);
// 0 connected; -1 with NET_EWOULDBLOCK when a non-blocking connect started.
int NetSocket_Connect(int handle, const NetAddress& address);
int NetSocket_LocalAddress(int handle, NetAddress* address);
int NetSocket_PeerAddress(int handle, NetAddress* address);

// Waits up to timeoutMs (0: just looks) for the handle to be readable and/or
// writable; 1 ready, 0 not, -1 failure (a closed handle is never ready).
int NetSocket_Wait(int handle, bool readable, bool writable, int32_t timeoutMs);
// Looks (no wait) which of count handles are readable, closed or failed:
// ready[i] is 1 for those, 0 for the others. The number ready, or -1.
int NetSocket_PollReadable(const int* handles, int32_t count, uint8_t* ready);
// Bytes waiting to be read (0 when it cannot be told).
int32_t NetSocket_BytesAvailable(int handle);
// The length of the next datagram waiting on a datagram handle (0 for an
// empty one, which the waiting count cannot tell from none), or -1 when none
// is waiting. Nothing is read.
int32_t NetSocket_NextDatagramSize(int handle);

// One call each; the system's result (-1 failure).
int64_t NetSocket_Recv(int handle, void* bytes, size_t size, int flags);
// Never waits: -1 with NET_EWOULDBLOCK when nothing is there.
int64_t NetSocket_RecvFrom(int handle, void* bytes, size_t size, int flags, NetAddress* sender);
int64_t NetSocket_Send(int handle, const void* bytes, size_t size, int flags);
int64_t NetSocket_SendTo(int handle, const void* bytes, size_t size, int flags, const NetAddress& to);
// Sends every byte without ever blocking on the peer for long: whenever the
// peer takes nothing for patienceMs the send gives up. The bytes sent when
// all went, -1 when the peer stalled, closed or failed (some may have gone).
int64_t NetSocket_SendWithin(int handle, const void* bytes, size_t size, int32_t patienceMs);
// Ends both directions of a stream: the peer sees the end, and this side's
// next read returns 0 (the handle stays open until closed).
int NetSocket_ShutdownBoth(int handle);

// Dotted IPv4 text converts directly; any other name goes to the system's
// resolver (first IPv4 result). 0, or the resolver's error code.
int NetSocket_Resolve(const char* host, NetAddress* address);

// Fills count bytes from the system's random source (getrandom); false when
// it cannot, leaving the bytes unspecified.
bool NetSocket_RandomBytes(void* bytes, size_t count);
