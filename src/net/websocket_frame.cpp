/*
 * Converts between WebSocket frame headers and their fields, and computes the accept text for an
 * upgrade reply. No state is kept between calls: after an Incomplete result the caller keeps the
 * bytes and parses the frame again from its start. Parsing copies out the mask key but leaves the
 * payload as it was, so the caller applies WsFrame_Mask itself; the same XOR masks and unmasks.
 */
#include "net/websocket_frame.h"

#include <cstring>

#include "core/base64.h"
#include "core/digest.h"

namespace {

constexpr char kAcceptGuid[] = "258EAFA5-E914-47DA-95CA-C5AB0DC85B11";

}  // namespace

WsFrame WsFrame_Parse(const uint8_t* bytes, int64_t length)
{
    WsFrame frame;
    // Each early return leaves kind at its default, Incomplete.
    if (length < 2) return frame;
    frame.first = bytes[0];
    frame.opcode = bytes[0] & 0x0F;
    frame.final = (bytes[0] & 0x80) != 0;
    frame.masked = (bytes[1] & 0x80) != 0;
    const uint8_t shortLength = bytes[1] & 0x7F;
    int32_t header = 2;
    uint64_t payload = shortLength;
    if (shortLength == 126) {
        header = 4;
        if (length < header) return frame;
        // The length is big-endian: bytes 0x01 0x00 give 256.
        payload = (static_cast<uint64_t>(bytes[2]) << 8) | bytes[3];
    } else if (shortLength == 127) {
        header = 10;
        if (length < header) return frame;
        payload = 0;
        for (int i = 0; i < 8; ++i) payload = (payload << 8) | bytes[2 + i];
    }
    if (frame.masked) {
        if (length < header + 4) return frame;
        std::memcpy(frame.mask, bytes + header, 4);
        header += 4;
    }
    frame.headerSize = header;
    frame.payloadSize = payload;
    // Tested before the payload has arrived, so an oversized frame is refused from its header
    // alone.
    if (payload > kMaxWebSocketMessage) {
        frame.kind = WsFrame::TooLarge;
        return frame;
    }
    // The returns above guarantee length >= header, so the unsigned difference can't wrap.
    if (static_cast<uint64_t>(length - header) < payload) return frame;
    frame.kind = WsFrame::Whole;
    return frame;
}

int32_t WsFrame_WriteHeader(uint8_t* out, uint8_t first, uint64_t payloadSize, const uint8_t* mask)
{
    out[0] = first;
    const uint8_t maskBit = mask != nullptr ? 0x80 : 0x00;
    int32_t n = 2;
    if (payloadSize <= 125) {
        out[1] = static_cast<uint8_t>(maskBit | payloadSize);
    } else if (payloadSize <= 0xFFFF) {
        out[1] = static_cast<uint8_t>(maskBit | 126);
        out[2] = static_cast<uint8_t>(payloadSize >> 8);
        out[3] = static_cast<uint8_t>(payloadSize);
        n = 4;
    } else {
        out[1] = static_cast<uint8_t>(maskBit | 127);
        for (int i = 0; i < 8; ++i) out[2 + i] = static_cast<uint8_t>(payloadSize >> (8 * (7 - i)));
        n = 10;
    }
    if (mask != nullptr) {
        std::memcpy(out + n, mask, 4);
        n += 4;
    }
    return n;
}

void WsFrame_Mask(uint8_t* bytes, uint64_t count, const uint8_t mask[4])
{
    for (uint64_t i = 0; i < count; ++i) bytes[i] ^= mask[i & 3];
}

void WebSocket_AcceptKey(const char* key, int32_t keyLength, char out[29])
{
    Sha1Context sha;
    Sha1_Reset(&sha);
    if (keyLength > 0) Sha1_Input(&sha, key, static_cast<size_t>(keyLength));
    // The array's terminating zero is not part of the hash input.
    Sha1_Input(&sha, kAcceptGuid, sizeof kAcceptGuid - 1);
    Sha1_Result(&sha);
    uint8_t digest[20];
    for (int w = 0; w < 5; ++w) {
        // Each hash word is written high byte first, whatever the machine's byte order.
        for (int b = 0; b < 4; ++b) digest[w * 4 + b] = static_cast<uint8_t>(sha.hash[w] >> (8 * (3 - b)));
    }
    Base64_Encode(digest, 20, out);
}
