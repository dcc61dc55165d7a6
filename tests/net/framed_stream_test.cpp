// Cutting a received stream into packets, over a real loopback connection:
// packets in one read, split over reads at every point, carried header
// prefixes, large payloads, hostile sizes; datagrams framed, raw and empty;
// the event's buffer as the game's buffer built-ins see it.
#include <gtest/gtest.h>

#include <random>
#include <thread>

#include "data/buffer.h"
#include "game/command_line.h"
#include "socket_test_support.h"
#include "support/recording_console.h"

namespace {

using nettest::Framed;
using nettest::Pattern;
using nettest::TakeEvents;
using Bytes = std::vector<uint8_t>;

class FramedStream : public testing::Test {
protected:
    void SetUp() override
    {
        // The queue of finished requests is shared by the whole process, so events left by an
        // earlier test would otherwise be counted here.
        AsyncRequests_FreeAll();
        AsyncConnect = false;
        int port = 0;
        listener = nettest::BoundLoopback(false, &port);
        ASSERT_GE(listener, 0);
        // The connection is made within this call. It can finish before accept runs, because the
        // system completes the handshake for a listening socket, so one thread is enough for both
        // ends.
        ASSERT_EQ(client.Connect("127.0.0.1", port), 0);
        client.id = 7;
        peer = accept(listener, nullptr, nullptr);
        ASSERT_GE(peer, 0);
    }
    void TearDown() override
    {
        AsyncRequests_FreeAll();
        // A test that closes the peer itself sets it to -1, which keeps the handle from being
        // closed twice.
        if (peer >= 0) close(peer);
        close(listener);
    }
    // Sends the bytes from the peer and reads them in one ReceiveStream.
    void Feed(const Bytes& bytes)
    {
        const int32_t before = client.BytesAvailable();
        ASSERT_TRUE(nettest::SendAll(peer, bytes.data(), bytes.size()));
        // Waits until everything has arrived, as loopback data may come in pieces. Otherwise
        // ReceiveStream could read less than the test meant to feed, and the split points would
        // shift.
        ASSERT_TRUE(nettest::AwaitBytes(client, before + static_cast<int32_t>(bytes.size())));
        EXPECT_TRUE(client.ReceiveStream(nullptr));
    }
    static std::vector<Bytes> Payloads(const std::vector<nettest::NetEvent>& events)
    {
        std::vector<Bytes> out;
        for (const auto& e : events) {
            // These checks use EXPECT, since ASSERT can't be used in a function that returns a
            // value. Type 3 is the event for received data, and 7 is the id given in SetUp.
            EXPECT_EQ(e.type, 3);
            EXPECT_EQ(e.id, 7);
            EXPECT_EQ(e.size, static_cast<double>(e.bytes.size()));
            out.push_back(e.bytes);
        }
        return out;
    }
    testsupport::RecordingConsole console;
    // Declared after the console so that it is destroyed first, while the console it refers to
    // still exists.
    testsupport::ConsoleCapture capture{DebugConsole, console};
    int listener = -1;
    int peer = -1;
    qvSocket client{SOCKET_KIND_TCP};
};

Bytes Join(const std::vector<Bytes>& parts)
{
    Bytes all;
    for (const Bytes& p : parts) all.insert(all.end(), p.begin(), p.end());
    return all;
}

TEST_F(FramedStream, TwoPacketsInOneReadGiveTwoEventsInOrder)
{
    Feed(Join({Framed(Pattern(5, 1)), Framed(Pattern(9, 2))}));
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(Payloads(events), (std::vector<Bytes>{Pattern(5, 1), Pattern(9, 2)}));
    EXPECT_EQ(events[0].ip, "127.0.0.1");
    EXPECT_EQ(events[0].port, client.port);
}

TEST_F(FramedStream, APacketSplitOverThreeReadsArrivesAfterTheThird)
{
    // The packet is 52 bytes long, 12 of header and 40 of payload. The cut at 7 falls inside the
    // header and the one at 30 inside the payload, so both kinds of unfinished packet are carried
    // over.
    const Bytes packet = Framed(Pattern(40, 3));
    Feed(Bytes(packet.begin(), packet.begin() + 7));
    EXPECT_TRUE(TakeEvents().empty());
    Feed(Bytes(packet.begin() + 7, packet.begin() + 30));
    EXPECT_TRUE(TakeEvents().empty());
    Feed(Bytes(packet.begin() + 30, packet.end()));
    EXPECT_EQ(Payloads(TakeEvents()), (std::vector<Bytes>{Pattern(40, 3)}));
}

TEST_F(FramedStream, AnEmptyPayloadGivesAnEmptyBuffer)
{
    Feed(Framed({}));
    const auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].size, 0);
    EXPECT_TRUE(events[0].bytes.empty());
}

TEST_F(FramedStream, ShortChunksThatStartNoHeaderAreDeliveredAsTheyAre)
{
    // These bytes can't begin a header, so they are delivered at once. Holding them back until 12
    // bytes had come would leave short raw messages stuck.
    Feed({'a', 'b', 'c'});
    EXPECT_EQ(Payloads(TakeEvents()), (std::vector<Bytes>{Bytes{'a', 'b', 'c'}}));
    // Raw bytes of 12 or more with no header start are one packet too.
    const Bytes raw = Pattern(30, 100);
    Feed(raw);
    EXPECT_EQ(Payloads(TakeEvents()), (std::vector<Bytes>{raw}));
}

TEST_F(FramedStream, EverySplitPointOfTwoAndThreePackets)
{
    // The sizes lie at and around 0 and the header length of 12, where mistakes of one byte would
    // show. With payloads of 0 and 1 the stream is 12 + 13 = 25 bytes, giving the splits 1 to 24.
    const std::vector<size_t> sizes = {0, 1, 11, 12};
    for (size_t a : sizes) {
        for (size_t b : sizes) {
            for (int count = 2; count <= 3; ++count) {
                std::vector<Bytes> payloads = {Pattern(a, 10), Pattern(b, 20)};
                if (count == 3) payloads.push_back(Pattern(a + b, 30));
                std::vector<Bytes> packets;
                for (const Bytes& p : payloads) packets.push_back(Framed(p));
                const Bytes stream = Join(packets);
                for (size_t split = 1; split < stream.size(); ++split) {
                    Feed(Bytes(stream.begin(), stream.begin() + static_cast<std::ptrdiff_t>(split)));
                    Feed(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(split), stream.end()));
                    ASSERT_EQ(Payloads(TakeEvents()), payloads) << "sizes " << a << "," << b << " split " << split;
                    // Nothing may be left over after the last packet, because the next round uses
                    // the same client and would start with the stale bytes.
                    ASSERT_EQ(client.packetCarry.length, 0);
                }
            }
        }
    }
}

TEST_F(FramedStream, SeededRandomSplitsKeepEveryPacket)
{
    // The fixed seed gives the same payload sizes and splits in every run, so a failure can be
    // repeated.
    std::mt19937 random(12345);
    std::vector<Bytes> payloads;
    for (int i = 0; i < 40; ++i) payloads.push_back(Pattern(random() % 300, static_cast<uint8_t>(i)));
    std::vector<Bytes> packets;
    for (const Bytes& p : payloads) packets.push_back(Framed(p));
    const Bytes stream = Join(packets);
    size_t at = 0;
    while (at < stream.size()) {
        // Each piece is 1 to 97 bytes long, or shorter at the end of the stream. One piece can
        // therefore cut a header or hold several small packets.
        const size_t n = std::min<size_t>(1 + random() % 97, stream.size() - at);
        Feed(Bytes(stream.begin() + static_cast<std::ptrdiff_t>(at), stream.begin() + static_cast<std::ptrdiff_t>(at + n)));
        at += n;
    }
    EXPECT_EQ(Payloads(TakeEvents()), payloads);
}

TEST_F(FramedStream, LargePayloadsArriveWhole)
{
    for (size_t size : {size_t{64 * 1024}, size_t{1024 * 1024}}) {
        const Bytes payload = Pattern(size, 5);
        const Bytes packet = Framed(payload);
        // The sending needs its own thread: a megabyte may not fit into the socket buffers, and a
        // blocked send would then wait for reads that the same thread could never make.
        std::thread writer([&] { nettest::SendAll(peer, packet.data(), packet.size()); });
        std::vector<nettest::NetEvent> events;
        for (int i = 0; i < 100000 && events.empty(); ++i) {
            pollfd p{client.handle, POLLIN, 0};
            poll(&p, 1, 10);
            // EXPECT and not ASSERT, because leaving the function before the join would destroy a
            // running thread and end the whole program.
            EXPECT_TRUE(client.ReceiveStream(nullptr));
            events = TakeEvents();
        }
        writer.join();
        ASSERT_EQ(events.size(), 1u) << size;
        EXPECT_EQ(events[0].bytes, payload);
    }
}

TEST_F(FramedStream, HostileSizes)
{
    // A debugger header whose size is below 12: the rest is one packet.
    Bytes debug = {0xDE, 0xC0, 0x11, 0xBE, 44, 0, 0, 0, 0, 0, 0, 0, 'x', 'y'};
    // All 14 bytes come back as one packet, with the 12 header bytes still in front of the x and
    // y.
    Feed(debug);
    EXPECT_EQ(Payloads(TakeEvents()), (std::vector<Bytes>{debug}));
    // A declared size above the limit closes the connection.
    Bytes huge = Framed({});
    // Bytes 8 to 11 hold the size, lowest byte first. FF FF FF 7F is 0x7FFFFFFF, or 2147483647,
    // the largest positive 32-bit value.
    huge[8] = 0xFF;
    huge[9] = 0xFF;
    huge[10] = 0xFF;
    huge[11] = 0x7F;
    // Feed can't be used here, as it expects ReceiveStream to succeed, while this header makes it
    // fail and close the handle.
    ASSERT_TRUE(nettest::SendAll(peer, huge.data(), huge.size()));
    ASSERT_TRUE(nettest::AwaitBytes(client, 12));
    EXPECT_FALSE(client.ReceiveStream(nullptr));
    EXPECT_EQ(client.handle, -1);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(FramedStream, APeerCloseIsReportedAndAQuietPeerIsNot)
{
    EXPECT_TRUE(client.ReceiveStream(nullptr));
    close(peer);
    // Keeps TearDown from closing the same number again, which might by then belong to another
    // open file.
    peer = -1;
    pollfd p{client.handle, POLLIN, 0};
    // The close takes a moment to arrive. A closed peer makes the socket readable, so poll returns
    // as soon as ReceiveStream can notice it.
    poll(&p, 1, 1000);
    EXPECT_FALSE(client.ReceiveStream(nullptr));
}

TEST_F(FramedStream, SendFramedPutsTheHeaderInFrontAndDumpsWithNetworkDebug)
{
    g_CommandLine.networkDebug = true;
    const Bytes payload = {'h', 'i'};
    // The result counts the header too: 12 + 2 = 14. The dump checked below shows only the
    // payload, 68 69 for "hi".
    EXPECT_EQ(client.SendFramed(payload.data(), 2), 14);
    g_CommandLine.networkDebug = false;
    EXPECT_EQ(console.text, "WRI : 00000000 ::  68 69\t h i\n");
    Bytes got(14);
    ASSERT_EQ(recv(peer, got.data(), 14, MSG_WAITALL), 14);
    EXPECT_EQ(got, Framed(payload));
    EXPECT_EQ(client.SendFramed(nullptr, -1), -1);
}

TEST(Datagrams, AFramedDatagramCarriesItsPayloadAndARawOneAllItsBytes)
{
    AsyncRequests_FreeAll();
    qvSocket receiver(SOCKET_KIND_UDP);
    ASSERT_GE(receiver.OpenHandle(), 0);
    // Port 0 lets the system pick a free one, so the real number has to be read back before
    // anything can be sent to it.
    ASSERT_EQ(receiver.Bind("127.0.0.1", 0), 0);
    receiver.id = 3;
    NetAddress local;
    ASSERT_EQ(NetSocket_LocalAddress(receiver.handle, &local), 0);
    qvSocket sender(SOCKET_KIND_UDP);
    ASSERT_GE(sender.OpenHandle(), 0);
    ASSERT_EQ(sender.Bind("127.0.0.1", 0), 0);
    NetAddress from;
    ASSERT_EQ(NetSocket_LocalAddress(sender.handle, &from), 0);
    const Bytes payload = Pattern(20, 9);
    // Framed, the 20 bytes go out as 32, with the 12 header bytes in front. The receiver strips
    // them, so both datagrams end up as the same payload.
    EXPECT_EQ(sender.SendTo("localhost", local.port, payload.data(), 20, true), 32);
    EXPECT_EQ(sender.SendTo("localhost", local.port, payload.data(), 20, false), 20);
    for (int i = 0; i < 1000 && receiver.BytesAvailable() == 0; ++i) NetSocket_Wait(receiver.handle, true, false, 5);
    receiver.ReceiveDatagrams();
    // The second datagram may land just after the first read.
    std::vector<nettest::NetEvent> events = TakeEvents();
    if (events.size() < 2) {
        NetSocket_Wait(receiver.handle, true, false, 1000);
        receiver.ReceiveDatagrams();
        for (auto& e : TakeEvents()) events.push_back(std::move(e));
    }
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].bytes, payload);
    EXPECT_EQ(events[1].bytes, payload);
    EXPECT_EQ(events[0].id, 3);
    EXPECT_EQ(events[0].ip, "127.0.0.1");
    EXPECT_EQ(events[0].port, from.port);
}

TEST(Datagrams, AnEmptyDatagramIsDeliveredEmptyAndHoldsNothingBack)
{
    AsyncRequests_FreeAll();
    qvSocket receiver(SOCKET_KIND_UDP);
    receiver.id = 5;
    ASSERT_GE(receiver.OpenHandle(), 0);
    ASSERT_EQ(receiver.Bind("127.0.0.1", 0), 0);
    int senderPort = 0;
    const int sender = nettest::BoundLoopback(true, &senderPort);
    // Reading an empty datagram gives 0 bytes, which on a stream would mean that the peer has
    // closed. Two in a row before the last text show that reading goes on past them.
    const std::vector<Bytes> sent = {{'o', 'n', 'e'}, {}, {}, {'t', 'w', 'o'}};
    for (const Bytes& d : sent)
        ASSERT_TRUE(nettest::SendDatagram(sender, nettest::LocalPort(receiver.handle), d.data(), d.size()));
    const auto events = nettest::CollectEvents(sent.size(), [&] { receiver.ReceiveDatagrams(); });
    close(sender);
    ASSERT_EQ(events.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(events[i].type, 3) << i;
        EXPECT_EQ(events[i].id, 5) << i;
        EXPECT_EQ(events[i].size, static_cast<double>(sent[i].size())) << i;
        EXPECT_EQ(events[i].bytes, sent[i]) << i;
        EXPECT_EQ(events[i].port, senderPort) << i;
    }
    // Nothing waits any more: the next pass reads nothing and does not block.
    receiver.ReceiveDatagrams();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST(ReceivedData, ThePayloadCountsAsWrittenForTheBufferBuiltins)
{
    AsyncRequests_FreeAll();
    qvSocket s(SOCKET_KIND_TCP);
    s.id = 2;
    const Bytes hello = {'H', 'E', 'L', 'L', 'O'};
    const struct {
        const char* name;
        Bytes bytes;
    } cases[] = {{"raw", hello}, {"framed", Framed(hello)}};
    for (const auto& c : cases) {
        // The bytes are handed straight to Receive, so this socket needs neither a handle nor a
        // connection.
        s.Receive(static_cast<int32_t>(c.bytes.size()), c.bytes.data());
        // Reset for each case, so that a case without an event can't pass by finding the buffer of
        // the one before.
        int32_t bufferId = -1;
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
            int32_t map = -1;
            // Turns the request into the map a game's event would see. Requests of other kinds are
            // skipped, and the map's "buffer" entry names the buffer that holds the payload.
            if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_NETWORKING) continue;
            if (CDS_Map* m = DsMap_Get(map)) bufferId = static_cast<int32_t>(nettest::Number(m, "buffer"));
        }
        IBuffer* b = GetBuffer(bufferId);
        ASSERT_NE(b, nullptr) << c.name;
        // Five in both cases: the framed one arrives as 17 bytes, but its 12 header bytes don't
        // count as buffer contents.
        EXPECT_EQ(b->usedSize, 5) << c.name;
        RValue text{};
        b->Base64Encode(&text, 0, 5);
        ASSERT_EQ(text.Kind(), VALUE_STRING) << c.name;
        EXPECT_STREQ(text.str->text, "SEVMTE8=") << c.name;
        ReleaseValue(&text);
        AsyncRequests_FreeAll();
    }
}

}  // namespace
