// The pure part of cutting a received stream into packets: where the next
// packet ends, given the bytes that remain. Peer bytes are untrusted; every
// read here stays inside the length given.
#pragma once

#include <cstdint>

struct PacketSpan {
    enum Kind { Whole, Incomplete, TooLarge } kind = Whole;
    int64_t length = 0;  // of a whole packet
};

// Framed header (magic, 12, payload size): 12 + payload bytes. Debugger
// header (magic, 44, total size): the total, unless it is below 12, which is
// no packet length; then, like any other start, the whole remainder. A
// remainder of 1..11 bytes is Incomplete when it is a prefix of either
// header (TCP split the header), else a packet as it is. A declared packet
// above the size limit is TooLarge.
PacketSpan PacketCutter_Next(const uint8_t* bytes, int64_t length);

struct PacketPayload {
    int32_t offset = 0;
    int32_t length = 0;
};
// A framed packet's payload (never more than was received); any other bytes
// are all payload.
PacketPayload PacketCutter_Payload(const uint8_t* bytes, int32_t length);

// A little-endian word of received bytes (the caller checked the length).
uint32_t PacketCutter_ReadU32(const uint8_t* bytes);

// Writes the 12-byte framed header, little-endian.
void PacketCutter_WriteHeader(uint8_t* out, uint32_t payloadSize);
