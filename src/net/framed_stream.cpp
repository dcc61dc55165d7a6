// Framed packets: sending them, cutting a received byte stream back into
// packets across reads, and delivering received data to the game.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "core/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "game/command_line.h"
#include "net/packet_cutter.h"
#include "net/reliable.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"

bool Network_Reserve(uint8_t** storage, int32_t* capacity, int64_t wanted)
{
    if (wanted <= *capacity) return true;
    if (wanted > INT32_MAX) return false;
    auto* grown = static_cast<uint8_t*>(std::realloc(*storage, static_cast<size_t>(wanted)));
    if (grown == nullptr) return false;
    *storage = grown;
    *capacity = static_cast<int32_t>(wanted);
    return true;
}

bool qvSocket::GrowReadBuffer(int64_t wanted)
{
    if (readBuffer == nullptr && wanted < kScriptReadBufferSize) wanted = kScriptReadBufferSize;
    return Network_Reserve(&readBuffer, &readSize, wanted);
}

int64_t qvSocket::SendFramed(const void* bytes, int32_t size)
{
    if (size < 0 || size > INT32_MAX - static_cast<int32_t>(kPacketHeaderSize) || (bytes == nullptr && size > 0)) return -1;
    if (g_CommandLine.networkDebug) {
        DebugConsole->Output("WRI : ");
        Network_HexDump(DebugConsole, static_cast<const uint8_t*>(bytes), size);
    }
    const int32_t total = size + static_cast<int32_t>(kPacketHeaderSize);
    if (!Network_Reserve(&sendBuffer, &sendSize, total)) return -1;
    PacketCutter_WriteHeader(sendBuffer, static_cast<uint32_t>(size));
    if (size > 0) std::memcpy(sendBuffer + kPacketHeaderSize, bytes, static_cast<size_t>(size));
    return SocketSend(this, sendBuffer, total);
}

int64_t qvSocket::SendTo(const char* host, int32_t remotePort, const void* bytes, int32_t size, bool framed)
{
    const int32_t header = framed ? static_cast<int32_t>(kPacketHeaderSize) : 0;
    if (size < 0 || size > INT32_MAX - header || (bytes == nullptr && size > 0)) return -2;
    const int32_t total = size + header;
    if (!Network_Reserve(&sendBuffer, &sendSize, std::max(total, 1))) return -2;
    if (framed) PacketCutter_WriteHeader(sendBuffer, static_cast<uint32_t>(size));
    if (size > 0) std::memcpy(sendBuffer + header, bytes, static_cast<size_t>(size));
    const int r = SendToAddress(host, remotePort, sendBuffer, total);
    return r < 0 ? r : total;
}

int32_t qvSocket::ReadAvailable(int32_t limit)
{
    int32_t total = 0;
    for (;;) {
        const int32_t waiting = BytesAvailable();
        if (waiting <= 0) break;
        const int64_t room = static_cast<int64_t>(readSize) - total;
        if (waiting > room && !GrowReadBuffer(static_cast<int64_t>(readSize) + (waiting - room) + 16384)) break;
        const int32_t want = std::min(limit - total, readSize - total);
        if (want <= 0) break;
        const int64_t r = Recv(readBuffer + total, want);
        if (r <= 0) break;
        total += static_cast<int32_t>(r);
        if (total >= limit) break;
    }
    return total;
}

int32_t qvSocket::ReadSync(int32_t timeoutMs, int32_t limit, const uint8_t** data)
{
    const int64_t start = Network_Now();
    int32_t result = 0;
    *data = nullptr;
    const bool frames = ReadsFrames();
    // Room for the header of the frame a server sends around the bytes.
    if (frames) limit += limit <= 125 ? 2 : limit <= 65535 ? 4 : 10;
    for (;;) {
        const int32_t got = ReadAvailable(limit);
        if (got > 0 && frames) {
            const uint8_t* cursor = readBuffer;
            const uint8_t* message = nullptr;
            int32_t length = 0;
            if (ReadWebSocketFrame(&cursor, readBuffer + got, &message, &length)) {
                *data = message;
                result = length;
            }
        } else if (got > 0) {
            *data = readBuffer;
            result = got;
        }
        if (result == 0) {
            Network_PollServers();
        }
        if (Network_Now() - start > static_cast<int64_t>(timeoutMs) * 1000) {
            if (timeoutMs > 0) DebugConsole->Output("Socket(%d): Synchronous read timed out.\n", id);
            break;
        }
        if (result != 0) break;
        // Sleeps until data comes, at most a millisecond, instead of spinning.
        NetSocket_Wait(handle, true, false, 1);
    }
    return result;
}

bool qvSocket::ReceiveStream(qvServer* owner)
{
    const int32_t waiting = BytesAvailable();
    if (waiting <= 0) {
        // Nothing waiting on a handle that is not readable is a quiet peer,
        // not a closed one.
        return NetSocket_Wait(handle, true, false, 0) != 1;
    }
    const int32_t got = ReadAvailable(waiting);
    if (got <= 0) return false;
    bool closed = false;
    if (kind == SOCKET_KIND_WEBSOCKET) {
        const uint8_t* cursor = readBuffer;
        const uint8_t* message = nullptr;
        int32_t length = 0;
        bool tooLarge = false;
        while (!closed && ReadWebSocketFrame(&cursor, readBuffer + got, &message, &length, &tooLarge)) {
            CutChunk(message, length, owner, &closed);
        }
        closed = closed || tooLarge;
    } else {
        CutChunk(readBuffer, got, owner, &closed);
    }
    if (closed) {
        Close();
        return false;
    }
    return true;
}

void qvSocket::CutChunk(const uint8_t* bytes, int32_t length, qvServer* owner, bool* closed)
{
    const uint8_t* work = bytes;
    int64_t remain = length;
    if (packetCarry.length > 0) {
        const int64_t joined = static_cast<int64_t>(packetCarry.length) + length;
        if (!Network_Reserve(&packetCarry.data, &packetCarry.capacity, joined)) {
            *closed = true;
            packetCarry.length = 0;
            return;
        }
        std::memcpy(packetCarry.data + packetCarry.length, bytes, static_cast<size_t>(length));
        work = packetCarry.data;
        remain = joined;
        packetCarry.length = 0;
    }
    int64_t pos = 0;
    while (pos < remain) {
        const uint8_t* p = work + pos;
        const int64_t left = remain - pos;
        const PacketSpan span = PacketCutter_Next(p, left);
        if (span.kind == PacketSpan::TooLarge) {
            *closed = true;
            return;
        }
        if (span.kind == PacketSpan::Incomplete) {
            // The remainder may sit inside the carry itself: memmove.
            if (!Network_Reserve(&packetCarry.data, &packetCarry.capacity, left)) {
                *closed = true;
                return;
            }
            std::memmove(packetCarry.data, p, static_cast<size_t>(left));
            packetCarry.length = static_cast<int32_t>(left);
            return;
        }
        DeliverPacket(p, static_cast<int32_t>(span.length), owner);
        pos += span.length;
    }
}

void qvSocket::DeliverPacket(const uint8_t* bytes, int32_t length, qvServer* owner)
{
    if (owner != nullptr) {
        owner->HandleClientData(this, bytes, length);
        return;
    }
    Receive(length, bytes);
}

void qvSocket::Receive(int32_t size, const uint8_t* bytes)
{
    if (size < 0 || (bytes == nullptr && size > 0)) return;
    if (g_CommandLine.networkDebug) {
        DebugConsole->Output("RCV : ");
        Network_HexDump(DebugConsole, bytes, size);
    }
    // The payload goes from the read bytes straight into the event's buffer,
    // written as a game's writes would be: its used size is the payload's, so
    // base64, save, copy and the other used-range operations see it.
    const PacketPayload payload = PacketCutter_Payload(bytes, size);
    const int32_t buffer = CreateBuffer(payload.length, BUFFER_FIXED, 1);
    if (buffer < 0) return;
    IBuffer* target = GetBuffer(buffer);
    if (payload.length > 0 && target != nullptr && target->data != nullptr && target->size >= payload.length)
        CopyMemoryIntoBuffer(target, bytes + payload.offset, payload.length, 0, payload.length, 0, false, false, false);
    Network_PostDataEvent(this, buffer, payload.length);
}

void qvSocket::ReceiveDatagrams()
{
    // Until none waits: an empty datagram counts as one (the waiting byte
    // count is 0 for it, and stopping there would leave it in front of every
    // later one) and is delivered as empty data.
    for (;;) {
        const int32_t waiting = NextDatagramSize();
        if (waiting < 0) break;
        if ((waiting > readSize || readBuffer == nullptr) &&
            !GrowReadBuffer(static_cast<int64_t>(std::max(readSize, waiting)) + 32768))
            break;
        const int64_t r = RecvFrom(readBuffer, readSize);
        if (r < 0) break;
        if (!reliable) {
            Receive(static_cast<int32_t>(r), readBuffer);
            continue;
        }
        int32_t offset = 0;
        int32_t length = 0;
        if (Rely_FilterIncoming(id, readBuffer, static_cast<int32_t>(r), addressText, port, &offset, &length)) {
            Receive(length, readBuffer + offset);
        }
    }
}
