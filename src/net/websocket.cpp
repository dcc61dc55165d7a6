// WebSocket over a framed or raw socket: the client's upgrade request and the
// wait for its reply, the server's answer to a request, writing binary frames
// and reading frames back into whole messages.
//
// After the upgrade every message travels in frames; the framed protocol
// (packet header, handshake items) rides inside them. Frames from a peer are
// untrusted: headers are read only as far as they arrived, lengths stay 64
// bits wide and anything above kMaxWebSocketMessage ends the connection.
// Clients mask what they send with a key from the system's random source;
// sockets accepted by a server never mask.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/base64.h"
#include "core/console.h"
#include "game/command_line.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/packet_cutter.h"
#include "net/socket_record.h"
#include "net/websocket_frame.h"

namespace {

constexpr char kReplyStart[] = "HTTP/1.1 101";
constexpr int32_t kReplyStartSize = 12;
constexpr int32_t kReplyReadLimit = 65536;

// Returns the position just past the first CR LF CR LF, or null when there is none. When the blank
// line is the last thing in the range, the result equals the end of the range, not null, so a
// caller sees zero bytes after it.
const uint8_t* FindBlankLine(const uint8_t* bytes, int32_t size)
{
    static constexpr uint8_t kBlank[4] = {'\r', '\n', '\r', '\n'};
    const uint8_t* end = bytes + size;
    const uint8_t* found = std::search(bytes, end, kBlank, kBlank + 4);
    return found == end ? nullptr : found + 4;
}

void LogHandshakeFailure(int32_t id, const char* reason)
{
    DebugConsole->Output("Socket(%d): WS handshake failed (%s).\n", id, reason);
}

}  // namespace

// False on a WebSocket while WaitWebSocketReply has set the step to HANDSHAKE_STEP_WEBSOCKET,
// because what arrives then is HTTP text and not frames.
bool qvSocket::ReadsFrames() const
{
    return kind == SOCKET_KIND_WEBSOCKET && handshakeStep != HANDSHAKE_STEP_WEBSOCKET;
}

// ---- client side ----------------------------------------------------------------

int64_t qvSocket::SendWebSocketRequest(const char* host, int32_t remotePort)
{
    uint8_t nonce[16];
    if (!NetSocket_RandomBytes(nonce, sizeof nonce)) {
        // Without the system's source the clock still gives a distinct key.
        const int64_t a = Network_Now();
        const int64_t b = Network_Now();
        std::memcpy(nonce, &a, 8);
        std::memcpy(nonce + 8, &b, 8);
    }
    // 16 bytes make 24 base64 characters, plus the terminating zero.
    char key[25];
    Base64_Encode(nonce, 16, key);
    std::string request = "GET / HTTP/1.1\r\nHost: ";
    request += host != nullptr ? host : "";
    request += ":" + std::to_string(remotePort) + "\r\n";
    request += "Upgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Key: ";
    request += key;
    request += "\r\nSec-WebSocket-Version: 13\r\n\r\n";
    return SocketSend(this, request.data(), static_cast<int32_t>(request.size()));
}

// Returns 0 when the reply is absent or not a 101 (the socket is then closed), 1 when the upgrade
// was accepted, and 2 when framed is set and HandshakeStep1 also succeeded on a message that
// arrived together with the reply.
int32_t qvSocket::WaitWebSocketReply(int32_t timeoutMs, bool framed)
{
    const int32_t savedStep = handshakeStep;
    handshakeStep = HANDSHAKE_STEP_WEBSOCKET;
    const uint8_t* data = nullptr;
    const int32_t size = ReadSync(timeoutMs, kReplyReadLimit, &data);
    // Restored before the checks, so the failure path and the frame handling below both run with
    // the step the socket had before the wait.
    handshakeStep = savedStep;
    // The size test must stay ahead of memcmp, which reads kReplyStartSize bytes whatever has
    // arrived.
    if (data == nullptr || size < kReplyStartSize || std::memcmp(data, kReplyStart, kReplyStartSize) != 0) {
        Close();
        return 0;
    }
    // The server may send its first frame right behind the reply, as AcceptWebSocket does with its
    // greeting, so one read can hold both. What follows the blank line has to be read as frames
    // here or it would be lost.
    const uint8_t* frames = FindBlankLine(data, size);
    if (frames == nullptr) return 1;
    const uint8_t* end = data + size;
    const uint8_t* message = nullptr;
    int32_t length = 0;
    if (framed) {
        if (ReadWebSocketFrame(&frames, end, &message, &length) && HandshakeStep1(this, 0, message, length)) return 2;
        return 1;
    }
    while (frames < end && ReadWebSocketFrame(&frames, end, &message, &length)) Receive(length, message);
    return 1;
}

// ---- server side ----------------------------------------------------------------

bool qvServer::AcceptWebSocket(qvSocket* client, const uint8_t* bytes, int32_t size)
{
    if (client == nullptr) return false;
    if (bytes == nullptr) size = 0;
    if (size < 4 || std::memcmp(bytes, "GET", 3) != 0) {
        LogHandshakeFailure(client->id, "first packet isn't a HTTP request");
        DebugConsole->Output("Request data:");
        for (int32_t i = 0; i < size; ++i) {
            const uint8_t c = bytes[i];
            if (c >= 32 && c <= 127) {
                DebugConsole->Output(" %c", c);
            } else {
                DebugConsole->Output(" %02x", c);
            }
        }
        DebugConsole->Output("\n");
        return false;
    }
    bool upgradeSeen = false;
    bool connectionSeen = false;
    std::string key;
    bool keySeen = false;
    int32_t pos = 0;
    while (pos < size) {
        int32_t lineEnd = pos;
        while (lineEnd < size && bytes[lineEnd] != '\r' && bytes[lineEnd] != '\n') ++lineEnd;
        const char* line = reinterpret_cast<const char*>(bytes + pos);
        const int32_t lineLength = lineEnd - pos;
        // A line without a colon, such as "GET / HTTP/1.1" or the closing empty one, is passed
        // over.
        const void* colon = std::memchr(line, ':', static_cast<size_t>(lineLength));
        if (colon != nullptr) {
            const int32_t nameLength = static_cast<int32_t>(static_cast<const char*>(colon) - line);
            const std::string_view name(line, static_cast<size_t>(nameLength));
            // The value starts two characters after the ':' (past ": "); a
            // line ending sooner has an empty value.
            const int32_t valueStart = std::min(nameLength + 2, lineLength);
            // For "Upgrade: websocket" the colon is at 7 and the value starts at 9. For a bare
            // "Upgrade:" the line length 8 is the smaller bound, so the view is empty and doesn't
            // run into the next line.
            const std::string_view value(line + valueStart, static_cast<size_t>(lineLength - valueStart));
            if (name == "Upgrade") {
                if (value.substr(0, 9) != "websocket") {
                    LogHandshakeFailure(client->id, "'Upgrade' is not 'websocket'");
                    return false;
                }
                upgradeSeen = true;
            } else if (name == "Connection") {
                // Searched rather than compared, since this header may be a list such as
                // "keep-alive, Upgrade".
                if (value.find("Upgrade") == std::string_view::npos) {
                    LogHandshakeFailure(client->id, "'Connection' does not contain 'Upgrade'");
                    return false;
                }
                connectionSeen = true;
            } else if (name == "Sec-WebSocket-Key") {
                // A repeated header replaces the earlier key. The text is copied, so it is held
                // apart from the request bytes.
                key.assign(value);
                keySeen = true;
            }
        }
        // CR LF, a lone CR and a lone LF all end a line: in "a\r\nb" lineEnd is 1 and pos becomes
        // 3. pos still equals lineEnd only when the data ran out, and the last step then carries
        // it past size.
        pos = lineEnd;
        if (pos < size && bytes[pos] == '\r') ++pos;
        if (pos < size && bytes[pos] == '\n') ++pos;
        if (pos == lineEnd) ++pos;
    }
    if (!keySeen) {
        LogHandshakeFailure(client->id, "'Sec-WebSocket-Key' was not sent");
        return false;
    }
    if (!connectionSeen) {
        LogHandshakeFailure(client->id, "'Connection' was not sent");
        return false;
    }
    if (!upgradeSeen) {
        LogHandshakeFailure(client->id, "'Upgrade' was not sent");
        return false;
    }
    char accept[29];
    WebSocket_AcceptKey(key.data(), static_cast<int32_t>(key.size()), accept);
    std::string reply =
        "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\nSec-WebSocket-Accept: ";
    reply += accept;
    reply += "\r\n\r\n";
    // The reply has to go out before the greeting frame below, because the client looks for frames
    // only after the reply's blank line.
    SocketSend(client, reply.data(), static_cast<int32_t>(reply.size()));
    DebugConsole->Output("Socket(%d): WebSocket handshake completed, switching to WS protocol.\n", client->id);
    // A raw server reports the connection at once. Otherwise the greeting opens the framed
    // handshake and the client's answer is awaited. Both branches set a new state, which matters
    // because ReadWebSocketFrame passes bytes through unparsed in SOCKET_STATE_AWAIT_UPGRADE.
    if (raw) {
        client->state = SOCKET_STATE_CONNECTED;
        Network_PostConnectEvent(id, client->id, client->port, client->otherPort, client->addressText, true);
    } else {
        client->state = SOCKET_STATE_AWAIT_REPLY;
        client->SendWebSocketFrame(kHandshakeGreeting, kHandshakeGreetingSize, false);
    }
    return true;
}

// ---- frames -------------------------------------------------------------------------

int64_t qvSocket::SendWebSocketFrame(const void* bytes, int32_t size, bool withHeader)
{
    // Null bytes are accepted only with size 0, which sends an empty payload.
    if (size < 0 || (bytes == nullptr && size > 0)) return -1;
    if (g_CommandLine.networkDebug) {
        DebugConsole->Output("WRI : ");
        Network_HexDump(DebugConsole, static_cast<const uint8_t*>(bytes), size);
    }
    return SendFrame(kWsFirstByteBinary, bytes, size, withHeader);
}

// Lays out the frame header, the optional packet header and the body in sendBuffer, then sends
// them with one call. Returns -1 when the total exceeds INT32_MAX or the buffer can't be reserved.
int64_t qvSocket::SendFrame(uint8_t first, const void* bytes, int32_t size, bool withHeader)
{
    const int64_t payload = static_cast<int64_t>(size) + (withHeader ? kPacketHeaderSize : 0);
    // The real header size is known only after it is written, so room is reserved for the largest.
    // The sum is 64 bits wide, so a size near INT32_MAX fails the test below instead of wrapping.
    const int64_t total = payload + kWsMaxHeaderSize;
    if (total > INT32_MAX || !Network_Reserve(&sendBuffer, &sendSize, total)) return -1;
    uint8_t mask[4];
    const bool masking = server == nullptr;
    if (masking && !NetSocket_RandomBytes(mask, 4)) {
        const uint32_t clock = static_cast<uint32_t>(Network_Now());
        for (int i = 0; i < 4; ++i) mask[i] = static_cast<uint8_t>(clock >> (8 * i));
    }
    // The frame's length counts the packet header as well as the body. A masked payload of 200
    // bytes gets a header of 2 + 2 + 4 = 8 bytes, and 208 are sent.
    const int32_t header = WsFrame_WriteHeader(sendBuffer, first, static_cast<uint64_t>(payload), masking ? mask : nullptr);
    uint8_t* body = sendBuffer + header;
    if (withHeader) {
        PacketCutter_WriteHeader(body, static_cast<uint32_t>(size));
        body += kPacketHeaderSize;
    }
    if (size > 0) std::memcpy(body, bytes, static_cast<size_t>(size));
    // Masking comes last so that it covers the packet header too, and it works on the copy,
    // leaving the caller's bytes as they were.
    if (masking) WsFrame_Mask(sendBuffer + header, static_cast<uint64_t>(payload), mask);
    return SocketSend(this, sendBuffer, header + static_cast<int32_t>(payload));
}

// Returns true with the next whole message and moves *cursor past it, so callers repeat the call
// until it returns false. The message may lie in the caller's range, in frameCarry or in
// messageBuffer, and later calls reuse those buffers, so it must be used before the next call.
// tooLarge is also set when a buffer can't be reserved.
bool qvSocket::ReadWebSocketFrame(const uint8_t** cursor, const uint8_t* end, const uint8_t** message,
                                  int32_t* length, bool* tooLarge)
{
    *message = nullptr;
    *length = 0;
    if (tooLarge != nullptr) *tooLarge = false;
    const uint8_t* start = *cursor;
    const int64_t incoming = end - start;
    if (kind != SOCKET_KIND_WEBSOCKET || state == SOCKET_STATE_AWAIT_UPGRADE) {
        *cursor = end;
        if (incoming <= 0) return false;
        *message = start;
        *length = static_cast<int32_t>(incoming);
        return true;
    }
    if (incoming <= 0) return false;
    // Work on the carry joined with the new bytes, or on the new bytes in place.
    uint8_t* work = const_cast<uint8_t*>(start);
    int64_t workLength = incoming;
    const int32_t carried = frameCarry.length;
    if (carried > 0) {
        if (!Network_Reserve(&frameCarry.data, &frameCarry.capacity, static_cast<int64_t>(carried) + incoming)) {
            frameCarry.length = 0;
            if (tooLarge != nullptr) *tooLarge = true;
            *cursor = end;
            return false;
        }
        std::memcpy(frameCarry.data + carried, start, static_cast<size_t>(incoming));
        work = frameCarry.data;
        // With 3 bytes carried and 10 new ones workLength is 13. If the first frame takes 8 bytes,
        // it ends 5 bytes into the caller's range, which is the pos - carried used for the cursor
        // below.
        workLength = carried + incoming;
        frameCarry.length = 0;
    }
    // Also drops a half-joined message, so later fragments can't be appended to it.
    auto fail = [&]() {
        messageLength = 0;
        if (tooLarge != nullptr) *tooLarge = true;
        *cursor = end;
        return false;
    };
    int64_t pos = 0;
    while (pos < workLength) {
        uint8_t* frameStart = work + pos;
        const int64_t left = workLength - pos;
        const WsFrame frame = WsFrame_Parse(frameStart, left);
        if (frame.kind == WsFrame::TooLarge) return fail();
        // Taken from the byte itself, not from frame.opcode, which is still 0 when only one byte
        // has arrived. An unknown opcode is thus refused without waiting for the rest of its
        // header.
        const uint8_t opcode = frameStart[0] & 0x0F;
        const bool dataFrame = opcode <= kWsOpBinary;
        const bool knownControl = opcode == kWsOpPing || opcode == kWsOpPong || opcode == kWsOpClose;
        if (!dataFrame && !knownControl) {
            DebugConsole->Output("Socket(%d): Unknown WebSocket opcode %d (header is 0x%x, length is %d)\n", id,
                                 frameStart[0] & 0x0F, frameStart[0], static_cast<int32_t>(left));
            *cursor = end;
            return false;
        }
        if (frame.kind == WsFrame::Incomplete) {
            // The remainder may sit inside the carry itself: memmove.
            if (!Network_Reserve(&frameCarry.data, &frameCarry.capacity, left)) return fail();
            std::memmove(frameCarry.data, frameStart, static_cast<size_t>(left));
            // The cast keeps the value: an incomplete frame is shorter than kMaxWebSocketMessage
            // plus the largest header.
            frameCarry.length = static_cast<int32_t>(left);
            *cursor = end;
            return false;
        }
        uint8_t* payload = frameStart + frame.headerSize;
        const int32_t payloadSize = static_cast<int32_t>(frame.payloadSize);
        if (frame.masked) WsFrame_Mask(payload, frame.payloadSize, frame.mask);
        // Advanced before the opcode is handled, so each continue below goes on with the next
        // frame.
        pos += frame.headerSize + static_cast<int64_t>(frame.payloadSize);
        if (frame.opcode == kWsOpClose) {
            // A close payload may be empty. Otherwise it begins with the code, high byte first:
            // 0x03 0xE8 is 1000.
            if (payloadSize >= 2) {
                DebugConsole->Output("Socket(%d): Connection closed, error code %d.\n", id,
                                     (static_cast<int32_t>(payload[0]) << 8) | payload[1]);
            } else {
                DebugConsole->Output("Socket(%d): Connection closed, no error.\n", id);
            }
            *cursor = end;
            return false;
        }
        if (frame.opcode == kWsOpPing) {
            // The payload is already unmasked and SendFrame copies it into sendBuffer, so the work
            // bytes stay intact. messageLength isn't touched, which lets a ping arrive between the
            // fragments of a message.
            SendFrame(kWsFirstBytePong, payload, payloadSize, false);
            continue;
        }
        if (frame.opcode == kWsOpPong) continue;
        const bool starts = frame.opcode != kWsOpContinuation;
        // A message in a single frame is handed out where it lies, without a copy.
        if (starts && frame.final) {
            messageLength = 0;
            *message = payload;
            *length = payloadSize;
        } else {
            // The first fragment restarts the count and continuations add to it: 100, 50 and a
            // final 30 bytes give 100, 150 and 180. The limit applies to this sum, so many small
            // fragments can't pass it. At least one byte is reserved so that an empty message
            // still has a buffer.
            const int64_t joined = (starts ? 0 : static_cast<int64_t>(messageLength)) + payloadSize;
            if (static_cast<uint64_t>(joined) > kMaxWebSocketMessage ||
                !Network_Reserve(&messageBuffer, &messageCapacity, std::max<int64_t>(joined, 1)))
                return fail();
            if (starts) messageLength = 0;
            if (payloadSize > 0) std::memcpy(messageBuffer + messageLength, payload, static_cast<size_t>(payloadSize));
            messageLength = static_cast<int32_t>(joined);
            if (!frame.final) continue;
            *message = messageBuffer;
            *length = messageLength;
            messageLength = 0;
        }
        // Back in the caller's range: the frame ended past what was carried,
        // and the caller's bytes after it are still untouched.
        *cursor = start + (pos - carried);
        return true;
    }
    *cursor = end;
    return false;
}
