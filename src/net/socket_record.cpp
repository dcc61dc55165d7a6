/*
 * Carries out a socket record's work on its system handle, from opening and configuring it to
 * connecting, transferring bytes and closing. Connect either waits for the outcome or, with
 * AsyncConnect on, leaves connectPending set; repeated PollConnect calls then settle the connect,
 * step any requested handshake and post the result. Close puts the handle back to -1, which the
 * other steps test to see whether one is open. Nothing here locks g_SocketMutex itself.
 */
#include "net/socket_record.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

#include "core/console.h"
#include "core/timing.h"
#include "data/buffer.h"

int32_t ConnectTimeout = 50000;
bool AsyncConnect = false;
// Connect writes this on failure and does not clear it on success, so a nonzero value may come
// from an earlier attempt.
int32_t g_NetworkLastError = 0;
GlobalMutex g_SocketMutex("SocketMutex");

namespace {

NetworkClock g_clock = nullptr;

void FormatAddress(const NetAddress& a, char* out, size_t size)
{
    std::snprintf(out, size, "%d.%d.%d.%d", a.octets[0], a.octets[1], a.octets[2], a.octets[3]);
}

}  // namespace

void Network_SetClock(NetworkClock clock) { g_clock = clock; }

// The clock is looked up on every call, so one swapped during a pending connect is compared with a
// start time taken from the old one.
int64_t Network_Now() { return g_clock != nullptr ? g_clock() : Timing_Microseconds(); }

void Winsock_Init()
{
    // POSIX sockets need no start-up; the flag keeps the one-time shape.
    static std::once_flag once;
    std::call_once(once, [] {});
}

// ---- construction -------------------------------------------------------------

qvSocket::qvSocket(int32_t socketKind) : kind(socketKind) {}

// If the allocation fails, readBuffer stays null and readSize stays 0, so the size never claims
// storage that is not there.
qvSocket::qvSocket(int acceptedHandle, int32_t serverKind, qvServer* owner)
    : handle(acceptedHandle), kind(serverKind), server(owner)
{
    readBuffer = static_cast<uint8_t*>(std::malloc(kClientReadBufferSize));
    if (readBuffer != nullptr) readSize = kClientReadBufferSize;
}

// The record owns its buffers and both handles. The server pointer is only a link back and is not
// freed.
qvSocket::~qvSocket()
{
    std::free(readBuffer);
    std::free(sendBuffer);
    std::free(messageBuffer);
    delete receiveBuffer;
    Close();
    NetSocket_Close(broadcastHandle);
    broadcastHandle = -1;
    std::free(packetCarry.data);
    std::free(frameCarry.data);
}

// ---- handles and options ----------------------------------------------------------

int qvSocket::OpenHandle()
{
    handle = NetSocket_Open(kind == SOCKET_KIND_UDP);
    return handle;
}

// Gives 0 on success. An already open handle is kept and only configured; on an option failure it
// is left open for the caller to close.
int qvSocket::CreateHandle()
{
    if (kind != SOCKET_KIND_TCP && kind != SOCKET_KIND_WEBSOCKET && kind != SOCKET_KIND_UDP) return -1;
    if (handle < 0 && OpenHandle() < 0) {
        DebugConsole->Output("Error: Can't create socket\n");
        return -1;
    }
    if (kind != SOCKET_KIND_UDP) {
        int r = NetSocket_SetNoDelay(handle, true);
        // Internal sockets get linger on with zero seconds, so closing them drops the connection
        // at once; the others have linger turned off.
        if (r == 0) r = NetSocket_SetLinger(handle, internal, 0);
        // Before the bind: the system lets a later listener bind the port while
        // connections this one accepted linger in TIME_WAIT only when they (and
        // so this listener) had it on. Datagram listeners go without, so that no
        // second socket can take a port one of them holds.
        if (r == 0) r = NetSocket_SetReuseAddress(handle, true);
        if (r != 0) {
            DebugConsole->Output("Error (0x%08x): Could not set socket option\n", NetSocket_LastError());
            return r;
        }
    }
    // A failure here or in the receive time-out does not reach the caller: the result is that of
    // the send time-out alone.
    if (NetSocket_SetNonBlocking(handle, true) != 0) DebugConsole->Output("Error: Can't put socket into ASYNC mode\n");
    NetSocket_SetReceiveTimeout(handle, receiveTimeout);
    return NetSocket_SetSendTimeout(handle, sendTimeout);
}

// A host that does not resolve gives -1 before the handle is touched.
int qvSocket::Bind(const char* host, int32_t bindPort)
{
    NetAddress address;
    if (host != nullptr && !Network_ResolveAddress(host, &address)) return -1;
    address.port = static_cast<uint16_t>(bindPort);
    int r = NetSocket_Bind(handle, address);
    if (r != 0) {
        DebugConsole->Output("Error (0x%8x): Can't bind port\n", NetSocket_LastError());
        DebugConsole->Output("Setting SO_REUSEADDR and retrying...");
        NetSocket_SetReuseAddress(handle, true);
        r = NetSocket_Bind(handle, address);
        if (r != 0) DebugConsole->Output("Error (0x%8x): Can't bind port even with SO_REUSEADDR\n", NetSocket_LastError());
    }
    return r;
}

int qvSocket::Listen(int backlog)
{
    const int r = NetSocket_Listen(handle, backlog);
    if (r != 0) DebugConsole->Output("Error: Can't listen to socket\n");
    return r;
}

// The new handle belongs to the caller. The peer's address is stored in this listening record, so
// the next accept overwrites it.
int qvSocket::Accept()
{
    acceptedAddressLength = 16;
    NetAddress peer;
    const int h = NetSocket_Accept(handle, &peer);
    if (h < 0) {
        Network_LogWinsockError();
        return -1;
    }
    // Clearing first leaves byte 1 and bytes 8 to 15 zero, as in an IPv4 sockaddr_in.
    std::memset(acceptedAddress, 0, sizeof acceptedAddress);
    acceptedAddress[0] = 2;  // family: IPv4
    // The port goes in network order, high byte first: 8080 is 0x1F90, stored as 0x1F then 0x90.
    acceptedAddress[2] = static_cast<uint8_t>(peer.port >> 8);
    acceptedAddress[3] = static_cast<uint8_t>(peer.port & 0xFF);
    std::memcpy(acceptedAddress + 4, peer.octets, 4);
    return h;
}

// Gives 0 when connected, or when merely started with AsyncConnect on; an immediate system error
// comes back negated, other failures as -1.
int qvSocket::Connect(const char* host, int32_t remotePort)
{
    NetAddress address;
    if (!Network_ResolveAddress(host, &address)) return -1;
    address.port = static_cast<uint16_t>(remotePort);
    FormatAddress(address, addressText, sizeof addressText);
    port = remotePort;
    if (handle < 0) handle = NetSocket_Open(false);
    if (handle < 0) return -1;
    NetSocket_SetNoDelay(handle, true);
    if (NetSocket_SetLinger(handle, true, 0) != 0)
        DebugConsole->Output("Error (0x%08x): Could not set socket option\n", NetSocket_LastError());
    // Non-blocking mode makes the connect return at once, so that ConnectTimeout rather than the
    // system bounds the wait.
    if (NetSocket_SetNonBlocking(handle, true) != 0)
        DebugConsole->Output("ioctlsocket failed with error: %ld\n", static_cast<long>(NetSocket_LastError()));
    if (NetSocket_Connect(handle, address) != 0) {
        const int32_t error = NetSocket_LastError();
        // NET_EWOULDBLOCK only says that the connect is under way; any other code is a real
        // failure.
        if (error != NET_EWOULDBLOCK) {
            g_NetworkLastError = error;
            Network_LogErrorCode(error);
            Close();
            return -error;
        }
    }
    // The handle stays non-blocking on this path, and 0 means only that PollConnect must finish
    // the job.
    if (AsyncConnect) {
        connectPending = true;
        connectError = 0;
        connectStart = static_cast<uint64_t>(Network_Now());
        return 0;
    }
    if (NetSocket_Wait(handle, false, true, ConnectTimeout) != 1) {
        DebugConsole->Output("Socket timeout connecting\n");
        Close();
        return -1;
    }
    // A failed connect also makes the handle writable, so only the pending error tells success
    // from refusal.
    const int error = NetSocket_PendingError(handle);
    if (error != 0) {
        // A refused or reset connection fails here, with its handle closed,
        // rather than leaving a dead handle for the first read to find.
        g_NetworkLastError = error;
        Network_LogErrorCode(error);
        Close();
        return -1;
    }
    // The waiting path returns the handle to blocking mode once connected.
    NetSocket_SetNonBlocking(handle, false);
    return 0;
}

// Does nothing unless a connect or handshake is under way, and never waits for writability: the
// wait uses a zero time-out.
void qvSocket::PollConnect()
{
    if (connectPending) {
        const bool writable = NetSocket_Wait(handle, false, true, 0) == 1;
        // The system clears the connect's error on the read that reports it,
        // so it is kept: a later poll would find the refused handle writable
        // with no error and take it for connected.
        if (writable && connectError == 0) connectError = NetSocket_PendingError(handle);
        if (writable && connectError == 0) {
            connectPending = false;
            connectStart = 0;
            // With a handshake requested, no result is posted yet; success is announced only when
            // the handshake completes.
            if (handshakeRequested) {
                handshakeStep = HANDSHAKE_STEP_START;
                handshaking = true;
            } else {
                Network_PostConnectResult(this, true);
            }
        } else if (static_cast<uint64_t>(Network_Now()) - connectStart >
                   static_cast<uint64_t>(ConnectTimeout) * 1000u) {
            // Reached when the handle is still not writable, or has a kept error, after the
            // time-out. The clock counts microseconds, so 50000 ms is compared as 50,000,000.
            connectPending = false;
            Close();
            Network_PostConnectResult(this, false);
        }
    }
    // Tested separately rather than as an else, so a handshake started above takes its first step
    // in the same call. A pending result changes nothing and the next call tries again.
    if (handshaking) {
        const int32_t r = ProcessKVSHandshake(this);
        if (r == KVS_HANDSHAKE_COMPLETE) {
            Network_PostConnectResult(this, true);
            handshaking = false;
        } else if (r == KVS_HANDSHAKE_FAILED) {
            connectPending = false;
            Close();
            handshaking = false;
            Network_PostConnectResult(this, false);
        }
    }
}

int32_t qvSocket::BytesAvailable() { return NetSocket_BytesAvailable(handle); }

int32_t qvSocket::NextDatagramSize() { return NetSocket_NextDatagramSize(handle); }

// A size of zero or less gives 0 without asking the system, so callers cannot read that 0 as a
// closed connection.
int64_t qvSocket::Recv(void* bytes, int32_t size)
{
    if (size <= 0) return 0;
    return NetSocket_Recv(handle, bytes, static_cast<size_t>(size), callFlags);
}

int64_t qvSocket::RecvFrom(void* bytes, int32_t size)
{
    if (size <= 0) return -1;
    NetAddress sender;
    const int64_t r = NetSocket_RecvFrom(handle, bytes, static_cast<size_t>(size), callFlags, &sender);
    // The address fields follow the latest sender, so they must be read before the next datagram
    // arrives; a failed read leaves them as they were.
    if (r >= 0) {
        FormatAddress(sender, addressText, sizeof addressText);
        port = sender.port;
        otherPort = sender.port;
    }
    return r;
}

// Sends once and may take fewer bytes than asked, so the caller must compare the result with
// length.
int64_t SocketSend(qvSocket* socket, const void* bytes, int32_t length)
{
    if (socket == nullptr || length < 0) return -1;
    return NetSocket_Send(socket->handle, bytes, static_cast<size_t>(length), socket->callFlags);
}

// Gives 0 when the whole datagram went out, -1 for an unresolved host, -2 for a bad length or
// failed send, and -3 for a short one.
int qvSocket::SendToAddress(const char* host, int32_t remotePort, const void* bytes, int32_t length)
{
    NetAddress to;
    if (!Network_ResolveAddress(host, &to)) return -1;
    to.port = static_cast<uint16_t>(remotePort);
    if (length < 0) return -2;
    const int64_t r = NetSocket_SendTo(handle, bytes, static_cast<size_t>(length), callFlags, to);
    if (r < 0) {
        Network_LogWinsockError();
        return -2;
    }
    return r < length ? -3 : 0;
}

int qvSocket::SendBroadcast(int32_t remotePort, const void* bytes, int32_t length)
{
    // The broadcast handle is opened on first use, separate from the main handle, and kept until
    // the record is destroyed.
    if (broadcastHandle < 0) {
        broadcastHandle = NetSocket_Open(true);
        if (broadcastHandle < 0) return -1;
        NetSocket_SetBroadcast(broadcastHandle, true);
    }
    if (length < 0) return -2;
    NetAddress to;
    std::memset(to.octets, 255, 4);
    to.port = static_cast<uint16_t>(remotePort);
    const int64_t r = NetSocket_SendTo(broadcastHandle, bytes, static_cast<size_t>(length), callFlags, to);
    if (r < 0) {
        Network_LogWinsockError();
        return -2;
    }
    return r < length ? -3 : 0;
}

// The values are stored first, so a handle that CreateHandle configures later gets them even if
// setting them now fails.
int qvSocket::SetTimeouts(int32_t receiveMs, int32_t sendMs)
{
    receiveTimeout = receiveMs;
    sendTimeout = sendMs;
    int r = NetSocket_SetReceiveTimeout(handle, receiveMs);
    if (r == 0) r = NetSocket_SetSendTimeout(handle, sendMs);
    return r;
}

// Linger on with zero seconds makes the next close reset the connection and discard unsent data.
int qvSocket::SetAbortiveClose()
{
    const int r = NetSocket_SetLinger(handle, true, 0);
    if (r != 0) DebugConsole->Output("Error (0x%08x): Could not set socket option\n", NetSocket_LastError());
    return r;
}

// Storing -1 makes a second call do nothing, which the destructor relies on after an earlier
// close. The broadcast handle is not touched.
void qvSocket::Close()
{
    if (handle != -1) NetSocket_Close(handle);
    handle = -1;
}

// On failure the old address stays. Only otherPort takes the peer's port; port keeps its value.
void qvSocket::ReadPeerAddress()
{
    NetAddress peer;
    if (NetSocket_PeerAddress(handle, &peer) != 0) return;
    char text[16];
    FormatAddress(peer, text, sizeof text);
    std::memcpy(addressText, text, sizeof text);
    otherPort = peer.port;
}
