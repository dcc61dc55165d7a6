// The socket record: one network endpoint (a script's socket, a server's
// listening socket, an accepted client, the debugger's sockets) over one
// operating-system handle, with the operations the built-ins, the servers and
// the per-frame poll use. Framed packets carry a 12-byte header; a framed TCP
// connection opens with a fixed handshake (net/handshake_items.h).
//
// Peers are untrusted: every read of received bytes is bounds-checked, and a
// framed packet may declare at most kMaxPacketSize bytes.
//
// Locking: the socket table, every socket and server reached through it take
// "SocketMutex" (re-entrant), before "DsMutex".
#pragma once

#include <cstdint>

#include "platform/mutex.h"
#include "platform/net_socket.h"

struct qvServer;
class IBuffer;

enum SocketKind : int32_t {
    SOCKET_KIND_TCP = 0,
    SOCKET_KIND_UDP = 1,
    SOCKET_KIND_BLUETOOTH = 2,
    SOCKET_KIND_WEBSOCKET = 6,
};

enum SocketState : int32_t {
    SOCKET_STATE_IDLE = 0,
    SOCKET_STATE_AWAIT_REPLY = 1,
    SOCKET_STATE_CONNECTED = 2,
    SOCKET_STATE_CLOSED = 3,
    SOCKET_STATE_AWAIT_UPGRADE = 4,
};

enum HandshakeStep : int32_t {
    HANDSHAKE_STEP_START = 0,
    HANDSHAKE_STEP_GREETING = 1,
    HANDSHAKE_STEP_ANSWER = 3,
    HANDSHAKE_STEP_WEBSOCKET = 4,
};

// Results of one handshake step.
enum HandshakeResult : int32_t {
    KVS_HANDSHAKE_FAILED = 0,
    KVS_HANDSHAKE_PENDING = 1,
    KVS_HANDSHAKE_COMPLETE = 2,
};

inline constexpr uint32_t kPacketMagic = 0xDEADC0DEu;
inline constexpr uint32_t kPacketHeaderSize = 12;
inline constexpr uint32_t kDebugPacketMagic = 0xBE11C0DEu;
inline constexpr uint32_t kDebugPacketHeaderWord = 44;
// The largest framed or debugger packet a peer may announce; a larger one
// ends the connection instead of growing the carry to its size.
inline constexpr uint32_t kMaxPacketSize = 64u * 1024u * 1024u;

struct PacketHeader {
    uint32_t magic = kPacketMagic;
    uint32_t headerSize = kPacketHeaderSize;
    uint32_t payloadSize = 0;
};

// Growable storage kept between reads; only grows.
struct CarryBuffer {
    uint8_t* data = nullptr;
    int32_t length = 0;
    int32_t capacity = 0;
};

inline constexpr int32_t kScriptReadBufferSize = 64 * 1024;
inline constexpr int32_t kClientReadBufferSize = 4096;

class qvSocket {
public:
    explicit qvSocket(int32_t kind);
    // Around a handle a server accepted: the server's kind, a 4096-byte read
    // buffer.
    qvSocket(int handle, int32_t kind, qvServer* owner);
    ~qvSocket();
    qvSocket(const qvSocket&) = delete;
    qvSocket& operator=(const qvSocket&) = delete;

    // ---- the socket layer ------------------------------------------------
    int OpenHandle();
    int CreateHandle();
    int Bind(const char* host, int32_t port);
    int Listen(int backlog);
    int Accept();
    int Connect(const char* host, int32_t port);
    void PollConnect();
    int32_t BytesAvailable();
    // The length of the next waiting datagram (0 for an empty one), -1 when
    // none waits.
    int32_t NextDatagramSize();
    int64_t Recv(void* bytes, int32_t size);
    // One datagram, without waiting: -1 when none is there.
    int64_t RecvFrom(void* bytes, int32_t size);
    int SendToAddress(const char* host, int32_t port, const void* bytes, int32_t length);
    int SendBroadcast(int32_t port, const void* bytes, int32_t length);
    int SetTimeouts(int32_t receiveMs, int32_t sendMs);
    int SetAbortiveClose();
    void Close();
    void ReadPeerAddress();

    // ---- framed stream and handshake --------------------------------------
    int64_t SendFramed(const void* bytes, int32_t size);
    int64_t SendTo(const char* host, int32_t port, const void* bytes, int32_t size, bool framed);
    bool ReceiveStream(qvServer* server);
    void ReceiveDatagrams();
    // Grows the read buffer to at least wanted bytes (a script socket's is
    // 64 KiB at least); false when it cannot.
    bool GrowReadBuffer(int64_t wanted);
    void Receive(int32_t size, const uint8_t* bytes);
    int32_t ReadAvailable(int32_t limit);
    int32_t ReadSync(int32_t timeoutMs, int32_t limit, const uint8_t** data);

    // ---- WebSocket ----------------------------------------------------------
    // The client's upgrade request; what the send gives.
    int64_t SendWebSocketRequest(const char* host, int32_t port);
    // 0 failed (handle closed), 1 upgraded, 2 upgraded with the greeting
    // already answered.
    int32_t WaitWebSocketReply(int32_t timeoutMs, bool framed);
    // One binary frame, the packet header inside when asked; what the send
    // gives.
    int64_t SendWebSocketFrame(const void* bytes, int32_t size, bool withHeader);
    // The next whole message in [*cursor, end), joined to the frame carry;
    // true when one was produced (*cursor then points after its last frame).
    // Pings are answered, close frames logged; an incomplete frame waits in
    // the carry. A frame or message above the size limit sets *tooLarge
    // (when given) and drops the rest: the caller ends the connection.
    bool ReadWebSocketFrame(const uint8_t** cursor, const uint8_t* end, const uint8_t** message, int32_t* length,
                            bool* tooLarge = nullptr);
    // Reads WebSocket frames: kind 6, upgrade done.
    bool ReadsFrames() const;

    // ---- fields -------------------------------------------------------------
    int handle = -1;
    int broadcastHandle = -1;
    int32_t kind = SOCKET_KIND_TCP;
    int32_t acceptedAddressLength = 16;
    uint8_t acceptedAddress[16] = {};
    int32_t state = SOCKET_STATE_IDLE;
    bool internal = false;
    bool connectPending = false;
    bool handshakeRequested = false;
    bool handshakeFramed = false;
    bool handshaking = false;
    bool reliable = false;
    int32_t handshakeStep = HANDSHAKE_STEP_START;
    uint64_t handshakeStepStart = 0;
    uint64_t connectStart = 0;
    // The error a pending connect's first writable poll read (0: none yet).
    int32_t connectError = 0;
    // Internal (debugger) clients and datagram servers: debugger packets and
    // datagrams are kept here.
    IBuffer* receiveBuffer = nullptr;
    uint8_t* readBuffer = nullptr;
    int32_t readSize = 0;
    uint8_t* sendBuffer = nullptr;
    int32_t sendSize = 0;
    CarryBuffer packetCarry;
    CarryBuffer frameCarry;
    int32_t id = -1;
    char addressText[64] = {};
    int32_t port = 0;
    int32_t otherPort = 0;
    int32_t receiveTimeout = 120;
    int32_t sendTimeout = 120;
    int32_t callFlags = 0;
    qvServer* server = nullptr;
    uint8_t* messageBuffer = nullptr;
    int32_t messageCapacity = 0;
    int32_t messageLength = 0;

private:
    int64_t SendFrame(uint8_t first, const void* bytes, int32_t size, bool withHeader);
    void CutChunk(const uint8_t* bytes, int32_t length, qvServer* owner, bool* closed);
    void DeliverPacket(const uint8_t* bytes, int32_t length, qvServer* owner);
};

// Grows a socket's storage to at least wanted bytes (never shrinks, at most
// INT32_MAX); false when it cannot.
bool Network_Reserve(uint8_t** storage, int32_t* capacity, int64_t wanted);

// One send of the whole staging area with the call flags; what send gives.
int64_t SocketSend(qvSocket* socket, const void* bytes, int32_t length);

// ---- process-wide settings ----------------------------------------------------
extern int32_t ConnectTimeout;   // milliseconds; 50,000 at start
extern bool AsyncConnect;        // non-blocking connects; off at start
extern int32_t g_NetworkLastError;
extern GlobalMutex g_SocketMutex;

// The microsecond clock of connect and handshake time-outs; tests install
// their own. Null restores the runtime's clock.
using NetworkClock = int64_t (*)();
void Network_SetClock(NetworkClock clock);
int64_t Network_Now();

void Winsock_Init();

// ---- names and addresses --------------------------------------------------------
// "localhost" is 127.0.0.1 without a lookup; false (the resolver's code in
// g_NetworkLastError) when the name does not resolve.
bool Network_ResolveAddress(const char* host, NetAddress* address);
// The resolved address as dotted text into out (16 bytes); false when none.
bool Network_ResolveToText(const char* host, char out[16]);
void Network_LogWinsockError();
// The same for a given code.
void Network_LogErrorCode(int32_t code);
// The text for a socket-layer error code, or null.
const char* Network_WinsockErrorText(int32_t code);
struct tagIConsole;
void Network_HexDump(tagIConsole* console, const uint8_t* bytes, int32_t length);

// ---- client connection ------------------------------------------------------------
int ConnectWrap(qvSocket* socket, const char* host, int32_t port, bool framed);
int32_t ProcessKVSHandshake(qvSocket* socket);
// data: bytes already read (length dataSize), or null to read them here.
bool HandshakeStep1(qvSocket* socket, int32_t timeoutMs, const uint8_t* data, int32_t dataSize);
bool ProcessKVSHandshakeData2(qvSocket* socket, int32_t timeoutMs);

// ---- events --------------------------------------------------------------------
void Network_PostConnectEvent(int32_t serverId, int32_t clientId, int32_t port, int32_t otherPort,
                              const char* addressText, bool connected);
void Network_PostDataEvent(qvSocket* socket, int32_t buffer, int32_t size);
void Network_PostConnectResult(qvSocket* socket, bool succeeded);
