// Reliable datagrams: a runtime socket against a peer written here with plain
// POSIX calls (CRC, duplicates, acknowledgement and resend timing, bad
// datagrams), and two runtime sockets through a UDP relay in the test that
// drops, duplicates and reorders by a seeded pattern. The clock is the
// network clock, set by the test, so no test waits for timers.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <random>
#include <string>

#include "core/byte_order.h"
#include "core/digest.h"
#include "data/buffer_table.h"
#include "net/reliable.h"
#include "net/socket_table.h"
#include "socket_test_support.h"
#include "support/recording_console.h"

namespace {

using nettest::TakeEvents;
using Bytes = std::vector<uint8_t>;

// Time as the network code sees it, in microseconds. It moves only when a test assigns it, so a
// deadline can be hit or missed by a single microsecond.
int64_t g_now = 0;
int64_t TestClock() { return g_now; }
constexpr int64_t kSecond = 1000000;

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// Builds the wire form: CRC, type, then a sequence number except in plain datagrams, then the
// payload. A reliable "hello" takes 12 + 5 = 17 bytes. The sequence argument is ignored for a
// plain datagram, whose header is 8 bytes.
Bytes Datagram(uint32_t type, uint32_t sequence, const std::string& payload, bool spoilCrc = false)
{
    const size_t header = type == RELY_TYPE_PLAIN ? 8 : 12;
    Bytes out(header + payload.size());
    WriteLE32(out.data() + 4, type);
    if (header == 12) WriteLE32(out.data() + 8, sequence);
    std::memcpy(out.data() + header, payload.data(), payload.size());
    // Written last, because the CRC covers everything after its own four bytes, type and sequence
    // included. Spoiling flips its lowest bit, so the value is certain to mismatch while the rest
    // stays well formed.
    WriteLE32(out.data(), Crc32Buffer(out.data() + 4, out.size() - 4) ^ (spoilCrc ? 1u : 0u));
    return out;
}

// The payload is one little-endian word for each acknowledged number, so three numbers make 12
// bytes and a datagram of 24. The list carries a sequence number of its own, separate from the
// numbers it acknowledges.
Bytes AckList(uint32_t sequence, const std::vector<uint32_t>& numbers)
{
    std::string words(numbers.size() * 4, '\0');
    for (size_t i = 0; i < numbers.size(); ++i) WriteLE32(reinterpret_cast<uint8_t*>(words.data()) + i * 4, numbers[i]);
    return Datagram(RELY_TYPE_ACKS, sequence, words);
}

void SendTo(int fd, int port, const Bytes& bytes)
{
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    sendto(fd, bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&a), sizeof a);
}

// Every datagram waiting on fd, with the sender's port.
std::vector<std::pair<int, Bytes>> ReceiveAll(int fd)
{
    std::vector<std::pair<int, Bytes>> out;
    for (;;) {
        // Larger than any UDP payload, so no datagram is cut short.
        uint8_t buffer[65536];
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t r =
            recvfrom(fd, buffer, sizeof buffer, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &length);
        // The call does not wait, so an empty queue returns -1 and ends the loop. Zero is not an
        // end: it is an empty datagram and is kept.
        if (r < 0) break;
        out.emplace_back(ntohs(from.sin_port), Bytes(buffer, buffer + r));
    }
    return out;
}

class Reliable : public testing::Test {
protected:
    void SetUp() override
    {
        // Requests, sockets and peer records outlive a single test, so they are dropped here
        // before the clock goes back to 0. A peer left over with a later time would upset the
        // timing checks.
        AsyncRequests_FreeAll();
        SocketTable_Reset();
        Rely_Shutdown();
        g_now = 0;
        Network_SetClock(TestClock);
        peer = nettest::BoundLoopback(true, &peerPort);
        ASSERT_GE(peer, 0);
    }
    void TearDown() override
    {
        close(peer);
        Network_Shutdown();
        Network_SetClock(nullptr);
        // The buffers made by SendReliably are freed only after the network has been shut down.
        for (int32_t b : buffers) FreeBuffer(b);
        AsyncRequests_FreeAll();
    }
    // A reliable datagram socket of the table on a loopback port.
    int32_t ReliableSocket(int* port)
    {
        const int32_t index = SocketTable_Alloc();
        auto* socket = new qvSocket(SOCKET_KIND_UDP);
        socket->id = index;
        socket->GrowReadBuffer(kScriptReadBufferSize);
        socket->OpenHandle();
        // Port 0 lets the system choose a free port, so tests do not collide. The chosen one is
        // read back from the handle and returned through the pointer.
        EXPECT_EQ(socket->Bind("127.0.0.1", 0), 0);
        socket->reliable = true;
        SocketTable_Slot(index)->socket = socket;
        *port = nettest::LocalPort(socket->handle);
        return index;
    }
    // Returns what Network_SendUdp reports, which the tests expect to be the payload length
    // without the 12 header bytes. The buffer is remembered so that TearDown can free it.
    int64_t SendReliably(int32_t index, int port, const std::string& text)
    {
        const int32_t b = CreateBuffer(static_cast<int32_t>(text.size()), BUFFER_FIXED, 1);
        if (!text.empty()) std::memcpy(GetBuffer(b)->data, text.data(), text.size());
        buffers.push_back(b);
        return Network_SendUdp(index, "127.0.0.1", port, b, static_cast<int32_t>(text.size()), true);
    }
    // The peer sends; the frame pass reads. The data events' payloads.
    std::vector<std::string> PeerSends(int port, const Bytes& bytes)
    {
        SendTo(peer, port, bytes);
        // One frame pass both reads the datagram and runs the acknowledgement and resend timers,
        // so a call to this helper may also make the socket send. Taking all events afterwards
        // keeps them out of the next call's result.
        Network_Update();
        std::vector<std::string> out;
        for (const auto& e : TakeEvents()) out.emplace_back(e.bytes.begin(), e.bytes.end());
        return out;
    }
    int peer = -1;
    int peerPort = 0;
    std::vector<int32_t> buffers;
    // Must be declared before the capture: members are built in order and destroyed in reverse, so
    // the console exists for as long as the capture refers to it.
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
};

TEST_F(Reliable, PlainAndReliableDatagramsDeliverTheirPayloads)
{
    int port = 0;
    ReliableSocket(&port);
    EXPECT_EQ(PeerSends(port, Datagram(RELY_TYPE_PLAIN, 0, "plain")), std::vector<std::string>{"plain"});
    EXPECT_EQ(PeerSends(port, Datagram(RELY_TYPE_RELIABLE, 7, "sequenced")), std::vector<std::string>{"sequenced"});
}

TEST_F(Reliable, BadDatagramsAreNeverDelivered)
{
    int port = 0;
    ReliableSocket(&port);
    const std::string from = "127.0.0.1:" + std::to_string(peerPort);
    struct Case {
        Bytes datagram;
        std::string line;  // empty: dropped without a word
    };
    // An acknowledgement list of 8 + 3 = 11 bytes, one short of the 12-byte header it needs. Its
    // type is changed after building, so the CRC has to be computed again or the datagram would
    // fail on that and not on its length.
    Bytes shortAcks = Datagram(RELY_TYPE_PLAIN, 0, "abc");
    WriteLE32(shortAcks.data() + 4, RELY_TYPE_ACKS);
    WriteLE32(shortAcks.data(), Crc32Buffer(shortAcks.data() + 4, shortAcks.size() - 4));
    // The order matters, as the loop treats two entries by index. The unknown type 5 has a correct
    // CRC, so it gets past that check and reaches the one for the type. Seven bytes are too few
    // even for the plain header.
    const Case cases[] = {
        {Datagram(RELY_TYPE_RELIABLE, 3, "spoilt", true),
         "RELY: crc on incoming packet from " + from + " does not match, discarding!\n"},
        {Bytes{'r', 'a', 'w', ' ', 'b', 'y', 't', 'e', 's', '!'},
         "RELY: crc on incoming packet from " + from + " does not match, discarding!\n"},
        {Datagram(5, 3, "odd"), "RELY: malformed packet from " + from + " (unknown type).  discarding!\n"},
        {Bytes{1, 2, 3, 4, 5, 6, 7}, ""},
        {Datagram(RELY_TYPE_PLAIN, 0, ""), ""},
        {Bytes(shortAcks.begin(), shortAcks.begin() + 11), ""},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        console.text.clear();
        Bytes d = cases[i].datagram;
        if (i == 5) WriteLE32(d.data(), Crc32Buffer(d.data() + 4, d.size() - 4));
        const auto delivered = PeerSends(port, d);
        if (i == 4) {
            // An empty plain datagram is a good one with no payload.
            EXPECT_EQ(delivered.size(), 1u) << console.text;
            continue;
        }
        EXPECT_TRUE(delivered.empty()) << i;
        if (cases[i].line.empty()) {
            EXPECT_EQ(console.text, "") << i;
        } else {
            EXPECT_EQ(console.text, cases[i].line) << i;
        }
    }
    // None of these datagrams, the delivered plain one included, may leave a peer record behind;
    // records belong to sequenced traffic.
    EXPECT_EQ(Rely_PeerCount(), 0);
}

TEST_F(Reliable, ADatagramReceivedTwiceIsDeliveredOnce)
{
    int port = 0;
    const int32_t socket = ReliableSocket(&port);
    const Bytes d = Datagram(RELY_TYPE_RELIABLE, 5, "once");
    EXPECT_EQ(PeerSends(port, d).size(), 1u);
    EXPECT_TRUE(PeerSends(port, d).empty());
    EXPECT_TRUE(Has(console.text, "Already received packet 5 from 127.0.0.1:" + std::to_string(peerPort) + "\n"));
    // The repeat is dropped without adding a second entry, so one acknowledgement is owed for
    // sequence 5 and not two.
    EXPECT_EQ(Rely_PendingAcks(socket, "127.0.0.1", peerPort), 1);
}

TEST_F(Reliable, AcknowledgementsLeaveTogetherOnceTheirTimeHasPassed)
{
    int port = 0;
    ReliableSocket(&port);
    // All three arrive at time 0, so they share one deadline and can leave in a single list.
    for (uint32_t s : {10u, 11u, 12u}) PeerSends(port, Datagram(RELY_TYPE_RELIABLE, s, "x"));
    g_now = kSecond / 2;
    Network_Update();
    EXPECT_TRUE(ReceiveAll(peer).empty());
    g_now = kSecond;  // not more than the time: still waiting
    Network_Update();
    EXPECT_TRUE(ReceiveAll(peer).empty());
    g_now = kSecond + 1000;
    Network_Update();
    const auto got = ReceiveAll(peer);
    ASSERT_EQ(got.size(), 1u);
    const Bytes& acks = got[0].second;
    // A 12-byte header and three words of 4 bytes, 24 in all. The numbers follow in the order they
    // arrived.
    ASSERT_EQ(acks.size(), 12u + 12u);
    EXPECT_EQ(ReadLE32(acks.data()), Crc32Buffer(acks.data() + 4, acks.size() - 4));
    EXPECT_EQ(ReadLE32(acks.data() + 4), RELY_TYPE_ACKS);
    EXPECT_EQ(ReadLE32(acks.data() + 12), 10u);
    EXPECT_EQ(ReadLE32(acks.data() + 16), 11u);
    EXPECT_EQ(ReadLE32(acks.data() + 20), 12u);
    // Nothing more is pending: the next frames send nothing.
    g_now += 5 * kSecond;
    Network_Update();
    for (const auto& d : ReceiveAll(peer)) EXPECT_NE(ReadLE32(d.second.data() + 8), 0u);
}

TEST_F(Reliable, TwoHundredFiftyFourPendingAreAcknowledgedAtOnce)
{
    int port = 0;
    const int32_t socket = ReliableSocket(&port);
    std::vector<Bytes> acks;
    for (uint32_t s = 1; s <= 254; ++s) {
        SendTo(peer, port, Datagram(RELY_TYPE_RELIABLE, 1000 + s, "n"));
        // The waiting datagrams are read in groups of at most 50, so they do not pile up in the
        // socket. The last group holds four: 251 to 254.
        if (s % 50 == 0 || s == 254) {
            Network_Update();
            for (auto& d : ReceiveAll(peer)) acks.push_back(std::move(d.second));
        }
    }
    // The clock stays at 0 throughout, so the timer cannot be the cause: reaching 254 pending
    // numbers is what sends the list. Any list sent earlier would make this count larger than one.
    ASSERT_EQ(acks.size(), 1u);
    ASSERT_EQ(acks[0].size(), 12u + 254u * 4u);
    EXPECT_EQ(ReadLE32(acks[0].data() + 12), 1001u);
    EXPECT_EQ(ReadLE32(acks[0].data() + 12 + 253 * 4), 1254u);
    EXPECT_EQ(Rely_PendingAcks(socket, "127.0.0.1", peerPort), 0);
    TakeEvents();
}

TEST_F(Reliable, WithNoTrafficBackTheSenderResendsUntilAcknowledged)
{
    int port = 0;
    const int32_t socket = ReliableSocket(&port);
    EXPECT_EQ(SendReliably(socket, peerPort, "hello"), 5);
    auto got = ReceiveAll(peer);
    ASSERT_EQ(got.size(), 1u);
    const Bytes first = got[0].second;
    const uint32_t sequence = ReadLE32(first.data() + 8);
    EXPECT_EQ(sequence, 1u);
    EXPECT_EQ(ReadLE32(first.data() + 4), RELY_TYPE_RELIABLE);
    struct Step {
        int64_t at;
        size_t resent;
    };
    // A resend is due once more than three seconds have passed since the last sending. At 6 s only
    // 2,999,990 microseconds have passed since the resend at 3 s + 10, so nothing goes out; at 6 s
    // + 20 it is 3,000,010 and the datagram leaves again.
    for (const Step& s : {Step{3 * kSecond, 0}, Step{3 * kSecond + 10, 1}, Step{6 * kSecond, 0},
                          Step{6 * kSecond + 20, 1}}) {
        g_now = s.at;
        Network_Update();
        got = ReceiveAll(peer);
        ASSERT_EQ(got.size(), s.resent) << s.at;
        if (s.resent == 1) {
            // The resent bytes equal the first ones, sequence number included. A fresh number
            // would make the receiver deliver the message a second time.
            EXPECT_EQ(got[0].second, first);
        }
    }
    // The list is used up by the protocol and gives no data event. Its own number, 900, is what
    // the socket acknowledges in the loop below.
    EXPECT_TRUE(PeerSends(port, AckList(900, {sequence})).empty());
    EXPECT_EQ(Rely_PendingResends(), 0);
    for (int i = 1; i <= 10; ++i) {
        g_now += kSecond;
        Network_Update();
        // Only our acknowledgement of the peer's list goes out now.
        for (const auto& d : ReceiveAll(peer)) EXPECT_EQ(ReadLE32(d.second.data() + 4), RELY_TYPE_ACKS);
    }
}

TEST_F(Reliable, OneResendAtMostPerFrameAndTheSettingsAreBounded)
{
    int port = 0;
    const int32_t socket = ReliableSocket(&port);
    // The checks below need both settings to behave: at 4 s nothing may leave, though the three
    // seconds seen in the previous test would be over, and just after 5 s a resend must leave,
    // which a time of 31 would prevent.
    Rely_SetOption("RESEND_TIME", "5");
    Rely_SetOption("resend_time", "31");  // above the bound: ignored
    SendReliably(socket, peerPort, "a");
    SendReliably(socket, peerPort, "b");
    EXPECT_EQ(ReceiveAll(peer).size(), 2u);
    g_now = 4 * kSecond;
    Network_Update();
    EXPECT_TRUE(ReceiveAll(peer).empty());
    g_now = 5 * kSecond + 1;
    // Both messages are due at this moment, but each frame pass resends only one. The second
    // follows in the next pass with the clock unchanged, and the third pass finds nothing due.
    Network_Update();
    EXPECT_EQ(ReceiveAll(peer).size(), 1u);
    Network_Update();
    EXPECT_EQ(ReceiveAll(peer).size(), 1u);
    Network_Update();
    EXPECT_TRUE(ReceiveAll(peer).empty());
}

TEST_F(Reliable, ThePeerListIsBounded)
{
    // Each port counts as a separate peer, and the clock rises with it, so port 1 is the one heard
    // from longest ago when the last peer goes over the bound.
    for (int32_t p = 1; p <= kRelyMaxPeers + 1; ++p) {
        g_now = p;
        EXPECT_TRUE(Rely_RecordReceived(0, "10.0.0.1", p, 1));
    }
    EXPECT_EQ(Rely_PeerCount(), kRelyMaxPeers);
    // -1 means no record for that peer, as opposed to 0 for a peer that is owed nothing. The
    // newcomer took the place of the oldest, and port 2 is still there.
    EXPECT_EQ(Rely_PendingAcks(0, "10.0.0.1", 1), -1);
    EXPECT_EQ(Rely_PendingAcks(0, "10.0.0.1", 2), 1);
    EXPECT_EQ(Rely_PendingAcks(0, "10.0.0.1", kRelyMaxPeers + 1), 1);
}

// Two runtime sockets talk through a relay that drops, duplicates and
// reorders what passes; every message still arrives exactly once.
TEST_F(Reliable, MessagesThroughALossyRelayArriveExactlyOnce)
{
    int portA = 0;
    int portB = 0;
    const int32_t a = ReliableSocket(&portA);
    ReliableSocket(&portB);
    int relayA = 0;  // what A sends to
    int relayB = 0;  // what B sees as A
    // A sends to relayA and its datagrams reach B from relayB. Replies go back the same way, so
    // each side sees one steady address for the other, which the per-peer sequence records depend
    // on.
    const int fdA = nettest::BoundLoopback(true, &relayA);
    const int fdB = nettest::BoundLoopback(true, &relayB);
    // The fixed seed makes the rolls the same in each run, as the generator's output is set by the
    // C++ standard.
    std::mt19937 pattern(20261218);
    bool lossy = true;
    std::vector<std::pair<int, Bytes>> held;  // (fd to send from, datagram) waiting one round
    auto pass = [&](int from, int to, int toPort) {
        for (auto& d : ReceiveAll(from)) {
            // Of ten values, 0 to 2 drop the datagram, 3 sends it twice, 4 holds it for a round,
            // and 5 to 9 pass it on once. With loss switched off the value is 9, a plain pass.
            const uint32_t roll = lossy ? pattern() % 10 : 9;
            if (roll < 3) continue;  // dropped
            if (roll == 3) SendTo(to, toPort, d.second);
            if (roll == 4) {
                // The number kept is the destination port, from which the main loop later picks
                // the relay socket to send from.
                held.emplace_back(to == fdB ? portB : portA, d.second);
                continue;
            }
            SendTo(to, toPort, d.second);
        }
    };
    constexpr int kMessages = 40;
    // "message " is 8 characters, so the expected size is 9 for one digit and 10 from message 10
    // on.
    for (int i = 0; i < kMessages; ++i) EXPECT_EQ(SendReliably(a, relayA, "message " + std::to_string(i)), 9 + (i >= 10));
    std::map<std::string, int> received;
    for (int round = 0; round < 400; ++round) {
        // The rounds cover 100 seconds of clock time in quarter-second steps. Loss ends after 75,
        // leaving 25 clean seconds in which whatever is still unacknowledged can be resent and
        // delivered.
        if (round == 300) lossy = false;
        g_now += kSecond / 4;
        // Taken out before this round's passes, so a datagram held now waits for the next round.
        // Those from the last round are sent after the new ones, which is what puts them out of
        // order, and they are not rolled again.
        const auto late = std::move(held);
        held.clear();
        pass(fdA, fdB, portB);
        pass(fdB, fdA, portA);
        for (const auto& [toPort, d] : late) SendTo(toPort == portB ? fdB : fdA, toPort, d);
        Network_Update();
        for (const auto& e : TakeEvents()) {
            if (e.type == 3) ++received[std::string(e.bytes.begin(), e.bytes.end())];
        }
    }
    ASSERT_EQ(received.size(), static_cast<size_t>(kMessages));
    for (const auto& [text, count] : received) EXPECT_EQ(count, 1) << text;
    // Shows that repeats did reach a socket and were refused, so the counts of one above are not
    // just the result of a quiet relay.
    EXPECT_TRUE(Has(console.text, "Already received packet "));
    // Only acknowledgement lists, which are acknowledged in turn, remain.
    EXPECT_LE(Rely_PendingResends(), 2);
    close(fdA);
    close(fdB);
}

}  // namespace
