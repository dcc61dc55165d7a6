// The client side of the framed connection: connecting, then the handshake,
// either synchronously inside the connect or stepped once per frame.
#include <cstring>

#include "core/console.h"
#include "net/handshake_items.h"
#include "net/packet_cutter.h"
#include "net/socket_record.h"

namespace {

constexpr int32_t kSyncHandshakeTimeoutMs = 5000;
// The shortest upgrade reply worth reading: "HTTP/1.1 101" and one more.
constexpr int32_t kWebSocketReplyMinimum = 13;

bool StepExpired(const qvSocket* socket, int64_t now)
{
    return static_cast<uint64_t>(now) - socket->handshakeStepStart > static_cast<uint64_t>(ConnectTimeout) * 1000u;
}

int32_t Pending(const qvSocket* socket)
{
    DebugConsole->Output("ProcessKVSHandshake returning KVS_HANDSHAKE_PENDING %d\n", socket->id);
    return KVS_HANDSHAKE_PENDING;
}

}  // namespace

bool HandshakeStep1(qvSocket* socket, int32_t timeoutMs, const uint8_t* data, int32_t dataSize)
{
    if (data == nullptr) dataSize = socket->ReadSync(timeoutMs, kHandshakeGreetingSize, &data);
    if (data != nullptr && dataSize == kHandshakeGreetingSize &&
        std::memcmp(data, kHandshakeGreeting, kHandshakeGreetingSize) == 0) {
        uint8_t reply[kHandshakeReplySize];
        for (int i = 0; i < 4; ++i) {
            for (int b = 0; b < 4; ++b) reply[i * 4 + b] = static_cast<uint8_t>(kHandshakeReply[i] >> (8 * b));
        }
        if (socket->kind == SOCKET_KIND_WEBSOCKET) {
            socket->SendWebSocketFrame(reply, kHandshakeReplySize, false);
        } else {
            SocketSend(socket, reply, kHandshakeReplySize);
        }
        return true;
    }
    if (data == nullptr || dataSize <= 0) {
        DebugConsole->Output("Process Handshake failed size %d expected %d returned NULL buffer\n", dataSize,
                             kHandshakeGreetingSize);
    } else {
        // The peer's bytes are printed as text only up to their own length.
        DebugConsole->Output("Process Handshake failed size %d expected %d returned %.*s\n", dataSize,
                             kHandshakeGreetingSize, dataSize, reinterpret_cast<const char*>(data));
    }
    return false;
}

bool ProcessKVSHandshakeData2(qvSocket* socket, int32_t timeoutMs)
{
    const uint8_t* data = nullptr;
    const int32_t size = socket->ReadSync(timeoutMs, kHandshakeAnswerSize, &data);
    uint32_t words[3] = {0, 0, 0};
    if (data != nullptr && size >= kHandshakeAnswerSize) {
        for (int i = 0; i < 3; ++i) words[i] = PacketCutter_ReadU32(data + 4 * i);
    }
    if (size == kHandshakeAnswerSize && words[0] == kHandshakeAnswer[0] && words[1] == kHandshakeAnswer[1] &&
        words[2] == kHandshakeAnswer[2]) {
        DebugConsole->Output("ProcessKVSHandshakeData2 returning true %d\n", socket->id);
        return true;
    }
    DebugConsole->Output("ProcessKVSHandshakeData2 failed size %d expected %d SIG1 %d SIG2 %d Size %d\n", size,
                         kHandshakeAnswerSize, static_cast<int32_t>(words[0]), static_cast<int32_t>(words[1]),
                         static_cast<int32_t>(words[2]));
    return false;
}

int ConnectWrap(qvSocket* socket, const char* host, int32_t port, bool framed)
{
    const int r = socket->Connect(host, port);
    if (r != 0) {
        DebugConsole->Output("Socket ConnectWrap failed error:%d\n", r);
        return r;
    }
    if (AsyncConnect) {
        socket->handshakeFramed = framed;
        socket->handshakeRequested = true;
        DebugConsole->Output("ConnectWrap with g_network_async_connect setting handshake state to %d %d\n",
                             framed ? 1 : 0, socket->id);
        return 0;
    }
    bool greeted = false;
    if (socket->kind == SOCKET_KIND_WEBSOCKET) {
        socket->SendWebSocketRequest(host, port);
        const int32_t reply = socket->WaitWebSocketReply(kSyncHandshakeTimeoutMs, framed);
        if (reply < 1) {
            DebugConsole->Output("Socket(%d): synchronous WebSocket handshake failed.\n", socket->id);
            return -1;
        }
        DebugConsole->Output("Socket(%d): synchronous WebSocket handshake completed.\n", socket->id);
        greeted = reply == 2;
    }
    if (!framed) return 0;
    // A reply that carried the greeting has already answered it.
    if (!greeted) {
        if (!HandshakeStep1(socket, kSyncHandshakeTimeoutMs, nullptr, 0)) {
            DebugConsole->Output("Socket(%d): synchronous handshake step 1 failed.\n", socket->id);
            socket->Close();
            return -1;
        }
        DebugConsole->Output("Socket(%d): synchronous handshake step 1 completed.\n", socket->id);
    }
    if (ProcessKVSHandshakeData2(socket, kSyncHandshakeTimeoutMs)) {
        DebugConsole->Output("Socket(%d): synchronous handshake step 2 completed.\n", socket->id);
        return 0;
    }
    DebugConsole->Output("Socket(%d): synchronous handshake step 2 failed.\n", socket->id);
    socket->Close();
    return -1;
}

int32_t ProcessKVSHandshake(qvSocket* socket)
{
    const int64_t now = Network_Now();
    switch (socket->handshakeStep) {
    case HANDSHAKE_STEP_START:
        socket->handshakeStepStart = static_cast<uint64_t>(now);
        if (socket->kind == SOCKET_KIND_WEBSOCKET) {
            DebugConsole->Output("Starting WebSocket handshake for socket(%d) at t=%lld\n", socket->id,
                                 static_cast<long long>(now));
            socket->SendWebSocketRequest(socket->addressText, socket->port);
            socket->handshakeStep = HANDSHAKE_STEP_WEBSOCKET;
            return Pending(socket);
        }
        if (!socket->handshakeFramed) {
            DebugConsole->Output("ProcessKVSHandshake shouldn't happen %d\n", socket->id);
            return KVS_HANDSHAKE_COMPLETE;
        }
        DebugConsole->Output("Starting KVS handshake for socket(%d) at t=%lld\n", socket->id,
                             static_cast<long long>(now));
        socket->handshakeStep = HANDSHAKE_STEP_GREETING;
        return Pending(socket);
    case HANDSHAKE_STEP_GREETING:
        if (socket->BytesAvailable() < kHandshakeGreetingSize) {
            if (StepExpired(socket, now)) {
                DebugConsole->Output("Socket(%d): Handshake step 1 timed out (start=%lld, now=%lld).\n", socket->id,
                                     static_cast<long long>(socket->handshakeStepStart), static_cast<long long>(now));
                socket->Close();
                return KVS_HANDSHAKE_FAILED;
            }
            return Pending(socket);
        }
        if (!HandshakeStep1(socket, 0, nullptr, 0)) {
            DebugConsole->Output("Socket(%d): Handshake step 1 failed (format mismatch).\n", socket->id);
            socket->Close();
            return KVS_HANDSHAKE_FAILED;
        }
        DebugConsole->Output("Socket(%d): Handshake step 1 completed.\n", socket->id);
        socket->handshakeStepStart = static_cast<uint64_t>(Network_Now());
        socket->handshakeStep = HANDSHAKE_STEP_ANSWER;
        return Pending(socket);
    case HANDSHAKE_STEP_ANSWER: {
        const int32_t waiting = socket->BytesAvailable();
        DebugConsole->Output("Socket(%d): Waiting for handshake step 2 (have %d, need %d)\n", socket->id, waiting,
                             kHandshakeAnswerSize);
        if (waiting < kHandshakeAnswerSize) {
            if (StepExpired(socket, now)) {
                DebugConsole->Output("Socket(%d): Handshake step 2 timed out (start=%lld, now=%lld).\n", socket->id,
                                     static_cast<long long>(socket->handshakeStepStart), static_cast<long long>(now));
                socket->Close();
                return KVS_HANDSHAKE_FAILED;
            }
            return Pending(socket);
        }
        if (!ProcessKVSHandshakeData2(socket, 0)) {
            DebugConsole->Output("Socket(%d): Handshake step 2 failed (format mismatch).\n", socket->id);
            socket->Close();
            return KVS_HANDSHAKE_FAILED;
        }
        DebugConsole->Output("Socket(%d): Handshake completed.\n", socket->id);
        return KVS_HANDSHAKE_COMPLETE;
    }
    case HANDSHAKE_STEP_WEBSOCKET: {
        const int32_t waiting = socket->BytesAvailable();
        DebugConsole->Output("Socket(%d): Waiting for websocket handshake (have %d, need %d)\n", socket->id, waiting,
                             kWebSocketReplyMinimum);
        if (waiting < kWebSocketReplyMinimum) {
            if (StepExpired(socket, now)) {
                DebugConsole->Output("Socket(%d): WebSocket handshake expired (start=%lld, now=%lld).\n", socket->id,
                                     static_cast<long long>(socket->handshakeStepStart), static_cast<long long>(now));
                socket->Close();
                return KVS_HANDSHAKE_FAILED;
            }
            return Pending(socket);
        }
        const int32_t reply = socket->WaitWebSocketReply(0, socket->handshakeFramed);
        if (reply < 1) return KVS_HANDSHAKE_FAILED;
        DebugConsole->Output("Socket(%d): WebSocket handshake completed.\n", socket->id);
        if (!socket->handshakeFramed) return KVS_HANDSHAKE_COMPLETE;
        socket->handshakeStepStart = static_cast<uint64_t>(Network_Now());
        if (reply == 2) {
            DebugConsole->Output("Socket(%d): Handshake step 1 completed (was after WS handshake).\n", socket->id);
            socket->handshakeStep = HANDSHAKE_STEP_ANSWER;
        } else {
            socket->handshakeStep = HANDSHAKE_STEP_GREETING;
        }
        return Pending(socket);
    }
    default:
        // No step of ours.
        socket->Close();
        return KVS_HANDSHAKE_FAILED;
    }
}
