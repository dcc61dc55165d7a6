// The pure part of WebSocket framing: reading one frame header from
// untrusted bytes, writing the header of a frame we send, and the accept key
// of the upgrade reply. Socket state (carry, reassembly, answers) lives in
// net/websocket.cpp.
#pragma once

#include <cstdint>

// The largest frame payload, or reassembled message, we take from a peer;
// larger ones end the connection instead of growing memory to their size.
inline constexpr uint64_t kMaxWebSocketMessage = 64ull * 1024ull * 1024ull;

inline constexpr uint8_t kWsOpContinuation = 0;
inline constexpr uint8_t kWsOpText = 1;
inline constexpr uint8_t kWsOpBinary = 2;
inline constexpr uint8_t kWsOpClose = 8;
inline constexpr uint8_t kWsOpPing = 9;
inline constexpr uint8_t kWsOpPong = 10;

inline constexpr uint8_t kWsFirstByteBinary = 0x82;
inline constexpr uint8_t kWsFirstBytePong = 0x8A;
// Two bytes, a 64-bit length and a masking key.
inline constexpr int32_t kWsMaxHeaderSize = 14;

struct WsFrame {
    enum Kind { Whole, Incomplete, TooLarge } kind = Incomplete;
    uint8_t first = 0;      // the first byte as sent
    uint8_t opcode = 0;
    bool final = false;
    bool masked = false;
    uint8_t mask[4] = {};
    int32_t headerSize = 0;
    uint64_t payloadSize = 0;  // at most kMaxWebSocketMessage when Whole
};

// Reads the frame at bytes[0..length): Whole when its header and payload are
// all there, Incomplete when more must come, TooLarge when it declares more
// than kMaxWebSocketMessage. Never reads past length.
WsFrame WsFrame_Parse(const uint8_t* bytes, int64_t length);

// The header of a frame of payloadSize bytes into out (kWsMaxHeaderSize
// bytes); the mask key follows the length when mask is given. Its size.
int32_t WsFrame_WriteHeader(uint8_t* out, uint8_t first, uint64_t payloadSize, const uint8_t* mask);

// XORs bytes with the key, key byte i mod 4 for byte i.
void WsFrame_Mask(uint8_t* bytes, uint64_t count, const uint8_t mask[4]);

// The "Sec-WebSocket-Accept" text of a key: SHA-1 over the key and the fixed
// GUID, in base64 (28 characters and a terminating zero into out).
void WebSocket_AcceptKey(const char* key, int32_t keyLength, char out[29]);
