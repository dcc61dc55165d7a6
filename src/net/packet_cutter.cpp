/*
 * Works out packet boundaries and payloads from header fields alone. PacketCutter_Next measures
 * the packet at the front of the bytes, PacketCutter_Payload strips the framed header, and
 * PacketCutter_WriteHeader produces the header both recognise. No state is kept between calls, so
 * an Incomplete remainder has to be passed in again with more bytes behind it.
 */
#include "net/packet_cutter.h"

#include <algorithm>

#include "core/byte_order.h"
#include "net/socket_record.h"

namespace {

// Does bytes[0..length) match the first words of the header (magic, word)?
bool IsPrefixOf(const uint8_t* bytes, int64_t length, uint32_t magic, uint32_t word)
{
    uint8_t start[8];
    WriteLE32(start, magic);
    WriteLE32(start + 4, word);
    // Only the two fixed words are compared, so 9 to 11 bytes can still match without their full
    // size field. Length 0 compares nothing and matches, which makes empty input Incomplete.
    const int64_t n = std::min<int64_t>(length, 8);
    return std::equal(bytes, bytes + n, start);
}

}  // namespace

uint32_t PacketCutter_ReadU32(const uint8_t* p) { return ReadLE32(p); }

PacketSpan PacketCutter_Next(const uint8_t* bytes, int64_t length)
{
    PacketSpan span;
    if (length < static_cast<int64_t>(kPacketHeaderSize)) {
        if (IsPrefixOf(bytes, length, kPacketMagic, kPacketHeaderSize) ||
            IsPrefixOf(bytes, length, kDebugPacketMagic, kDebugPacketHeaderWord)) {
            span.kind = PacketSpan::Incomplete;
        }
        span.length = length;
        return span;
    }
    const uint32_t magic = PacketCutter_ReadU32(bytes);
    const uint32_t word = PacketCutter_ReadU32(bytes + 4);
    const uint32_t size = PacketCutter_ReadU32(bytes + 8);
    int64_t packet = length;
    bool declared = false;
    if (magic == kPacketMagic && word == kPacketHeaderSize) {
        // Widened before the addition: a size of 0xFFFFFFFF gives 4294967307 here, where 32-bit
        // arithmetic would wrap to 11 and pass the limit.
        packet = static_cast<int64_t>(kPacketHeaderSize) + size;
        declared = true;
    } else if (magic == kDebugPacketMagic && word == kDebugPacketHeaderWord && size >= kPacketHeaderSize) {
        packet = size;
        declared = true;
    }
    // Tested before completeness, so an oversized packet is refused from its header alone instead
    // of being waited for.
    if (declared && packet > static_cast<int64_t>(kMaxPacketSize)) {
        span.kind = PacketSpan::TooLarge;
        return span;
    }
    if (packet > length) {
        span.kind = PacketSpan::Incomplete;
        return span;
    }
    span.length = packet;
    return span;
}

PacketPayload PacketCutter_Payload(const uint8_t* bytes, int32_t length)
{
    PacketPayload payload{0, length};
    if (length >= static_cast<int32_t>(kPacketHeaderSize) && PacketCutter_ReadU32(bytes) == kPacketMagic &&
        PacketCutter_ReadU32(bytes + 4) == kPacketHeaderSize) {
        const int64_t available = length - static_cast<int64_t>(kPacketHeaderSize);
        payload.offset = static_cast<int32_t>(kPacketHeaderSize);
        // With 30 bytes received and a declared size of 100, the payload is the 18 bytes after the
        // header.
        payload.length = static_cast<int32_t>(std::min<int64_t>(PacketCutter_ReadU32(bytes + 8), available));
    }
    return payload;
}

void PacketCutter_WriteHeader(uint8_t* out, uint32_t payloadSize)
{
    WriteLE32(out, kPacketMagic);
    WriteLE32(out + 4, kPacketHeaderSize);
    WriteLE32(out + 8, payloadSize);
}
