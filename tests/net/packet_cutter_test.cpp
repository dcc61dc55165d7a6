// Where the next packet of a received stream ends, over hand-made byte runs.
#include <gtest/gtest.h>

#include <vector>

#include "net/packet_cutter.h"
#include "net/socket_record.h"

namespace {

std::vector<uint8_t> PaddedWords(std::initializer_list<uint32_t> words, size_t extra = 0)
{
    std::vector<uint8_t> out;
    for (uint32_t w : words) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
    }
    out.resize(out.size() + extra, 0xAB);
    return out;
}

struct CutCase {
    const char* name;
    std::vector<uint8_t> bytes;
    PacketSpan::Kind kind;
    int64_t length;
};

TEST(PacketCutter, FindsTheEndOfEachKindOfStart)
{
    const std::vector<CutCase> cases = {
        {"framed, whole", PaddedWords({kPacketMagic, 12, 5}, 5), PacketSpan::Whole, 17},
        {"framed, more behind", PaddedWords({kPacketMagic, 12, 1}, 9), PacketSpan::Whole, 13},
        {"framed, empty payload", PaddedWords({kPacketMagic, 12, 0}), PacketSpan::Whole, 12},
        {"framed, short", PaddedWords({kPacketMagic, 12, 5}, 4), PacketSpan::Incomplete, 0},
        {"framed, too large", PaddedWords({kPacketMagic, 12, kMaxPacketSize}), PacketSpan::TooLarge, 0},
        {"framed, largest allowed", PaddedWords({kPacketMagic, 12, kMaxPacketSize - 12}), PacketSpan::Incomplete, 0},
        {"debugger, whole", PaddedWords({kDebugPacketMagic, 44, 16}, 4), PacketSpan::Whole, 16},
        {"debugger, short", PaddedWords({kDebugPacketMagic, 44, 20}, 4), PacketSpan::Incomplete, 0},
        {"debugger, size 0 is no length", PaddedWords({kDebugPacketMagic, 44, 0}, 3), PacketSpan::Whole, 15},
        {"debugger, size 11 is no length", PaddedWords({kDebugPacketMagic, 44, 11}), PacketSpan::Whole, 12},
        {"debugger, too large", PaddedWords({kDebugPacketMagic, 44, 0xFFFFFFFFu}), PacketSpan::TooLarge, 0},
        {"unknown start: all of it", PaddedWords({1, 2, 3}, 30), PacketSpan::Whole, 42},
        {"framed magic, wrong size word", PaddedWords({kPacketMagic, 13, 3}, 1), PacketSpan::Whole, 13},
        {"short, framed prefix", PaddedWords({kPacketMagic, 12}, 0), PacketSpan::Incomplete, 0},
        {"short, three header bytes", {0xDE, 0xC0, 0xAD}, PacketSpan::Incomplete, 0},
        {"short, debugger prefix", PaddedWords({kDebugPacketMagic}), PacketSpan::Incomplete, 0},
        {"short, header and part of the size", PaddedWords({kPacketMagic, 12}, 3), PacketSpan::Incomplete, 0},
        {"short, no prefix", {'a', 'b', 'c'}, PacketSpan::Whole, 3},
        {"short, prefix broken late", {0xDE, 0xC0, 0xAD, 0xDE, 13}, PacketSpan::Whole, 5},
    };
    for (const CutCase& c : cases) {
        const PacketSpan span = PacketCutter_Next(c.bytes.data(), static_cast<int64_t>(c.bytes.size()));
        EXPECT_EQ(span.kind, c.kind) << c.name;
        if (c.kind == PacketSpan::Whole) {
            EXPECT_EQ(span.length, c.length) << c.name;
        }
    }
}

TEST(PacketCutter, PayloadNeverReachesPastTheBytesReceived)
{
    const std::vector<uint8_t> whole = PaddedWords({kPacketMagic, 12, 4}, 4);
    PacketPayload p = PacketCutter_Payload(whole.data(), 16);
    EXPECT_EQ(p.offset, 12);
    EXPECT_EQ(p.length, 4);
    const std::vector<uint8_t> lying = PaddedWords({kPacketMagic, 12, 0xFFFFFFF0u}, 2);
    p = PacketCutter_Payload(lying.data(), 14);
    EXPECT_EQ(p.offset, 12);
    EXPECT_EQ(p.length, 2);
    const std::vector<uint8_t> raw = {1, 2, 3};
    p = PacketCutter_Payload(raw.data(), 3);
    EXPECT_EQ(p.offset, 0);
    EXPECT_EQ(p.length, 3);
}

TEST(PacketCutter, WritesTheHeaderLittleEndian)
{
    uint8_t out[12];
    PacketCutter_WriteHeader(out, 0x01020304u);
    EXPECT_EQ(std::vector<uint8_t>(out, out + 12), PaddedWords({kPacketMagic, 12, 0x01020304u}));
}

}  // namespace
