// WebSocket: our client against a small server written here with plain POSIX
// calls (the request and the masked frames checked byte by byte, frames of
// its own sent back: split, fragmented, pings, closes, unknown opcodes), our
// server against a client written here, and our client against our server.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/base64.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/socket_table.h"
#include "net/websocket_frame.h"
#include "socket_test_support.h"
#include "support/recording_console.h"

namespace {

using nettest::TakeEvents;
using Bytes = std::vector<uint8_t>;

// A plain substring search, so a check on the console passes whatever other lines were logged
// around the expected one.
bool Contains(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A frame as a peer writes it; masked with a fixed key when asked.
Bytes Frame(uint8_t first, const Bytes& payload, bool masked = false)
{
    // The buffer starts at the largest header size and is cut down to the count that
    // WsFrame_WriteHeader returns, so the payload follows directly after the header.
    Bytes out(kWsMaxHeaderSize);
    const uint8_t key[4] = {0x11, 0x22, 0x33, 0x44};
    out.resize(static_cast<size_t>(WsFrame_WriteHeader(out.data(), first, payload.size(), masked ? key : nullptr)));
    const size_t at = out.size();
    out.insert(out.end(), payload.begin(), payload.end());
    // Masking works in place from the end of the header; the header has to stay readable, since it
    // carries the key.
    if (masked) WsFrame_Mask(out.data() + at, payload.size(), key);
    return out;
}

Bytes TextBytes(const std::string& s) { return Bytes(s.begin(), s.end()); }

// Reads exactly count bytes from a POSIX handle (bounded wait).
Bytes ReadExactly(int fd, size_t count)
{
    // Returns fewer bytes than asked for when the peer closes, when recv fails, or after 400 waits
    // of 10 ms (about four seconds of silence), so callers compare the size.
    Bytes out(count);
    size_t got = 0;
    for (int i = 0; i < 400 && got < count; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) != 1) continue;
        const ssize_t r = recv(fd, out.data() + got, count - got, 0);
        if (r <= 0) break;
        got += static_cast<size_t>(r);
    }
    out.resize(got);
    return out;
}

// One frame read by a peer: its header bytes and its payload, unmasked.
struct PeerFrame {
    // Header as it came over the wire, with the extended length and the mask key when present; its
    // size therefore shows which length form the sender chose.
    Bytes header;
    Bytes payload;
};

// Reads in three steps and takes no byte beyond the frame, so the next call starts at the next
// frame. For a masked payload of 300 bytes the second byte is 0xFE: 126 asks for 2 more length
// bytes and the top bit for 4 key bytes, which makes a header of 8.
PeerFrame ReadFrame(int fd)
{
    PeerFrame f;
    f.header = ReadExactly(fd, 2);
    if (f.header.size() < 2) return f;
    const uint8_t shortLength = f.header[1] & 0x7F;
    const size_t extended = shortLength == 126 ? 2 : shortLength == 127 ? 8 : 0;
    const size_t mask = (f.header[1] & 0x80) ? 4 : 0;
    const Bytes rest = ReadExactly(fd, extended + mask);
    f.header.insert(f.header.end(), rest.begin(), rest.end());
    // The parser sees the header alone here, before the payload is read. This relies on
    // payloadSize, masked and mask being filled in as soon as the header is complete; the kind is
    // not looked at.
    const WsFrame parsed = WsFrame_Parse(f.header.data(), static_cast<int64_t>(f.header.size()));
    f.payload = ReadExactly(fd, static_cast<size_t>(parsed.payloadSize));
    if (parsed.masked) WsFrame_Mask(f.payload.data(), f.payload.size(), parsed.mask);
    return f;
}

TEST(WebSocketAcceptKey, MatchesTheExampleOfTheProtocol)
{
    // The answer is the Base64 form of a 20-byte SHA-1 digest: 28 characters, and one more for the
    // terminating zero that EXPECT_STREQ needs.
    char accept[29];
    const char key[] = "dGhlIHNhbXBsZSBub25jZQ==";
    // The terminating zero is not part of the key and would change the digest, hence 24 and not
    // 25.
    WebSocket_AcceptKey(key, static_cast<int32_t>(sizeof key - 1), accept);
    EXPECT_STREQ(accept, "s3pPLMBiTxaQ9kYGzzhZRbK+xOo=");
}

TEST(WebSocketFrameParse, NeverReadsPastWhatArrivedAndRefusesHugeLengths)
{
    // 300 bytes need the 2-byte extended length, so with the mask the header is 2 + 2 + 4 = 8 and
    // the frame 308. The loop tries every shorter length from 0 to 307, which cuts inside the
    // length, the key and the payload in turn.
    const Bytes whole = Frame(0x82, Bytes(300, 7), true);
    for (size_t n = 0; n < whole.size(); ++n) {
        EXPECT_EQ(WsFrame_Parse(whole.data(), static_cast<int64_t>(n)).kind, WsFrame::Incomplete) << n;
    }
    EXPECT_EQ(WsFrame_Parse(whole.data(), static_cast<int64_t>(whole.size())).kind, WsFrame::Whole);
    // Eight bytes of 0xFF would be -1 as a signed 64-bit number, so a check that only compares
    // upwards after a signed conversion would let this length through.
    uint8_t huge[10] = {0x82, 127, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
    EXPECT_EQ(WsFrame_Parse(huge, 10).kind, WsFrame::TooLarge);
    // 0x04000001 is 64 MiB plus one byte. The header alone has to be enough for the refusal,
    // without waiting for a payload.
    uint8_t justOver[10] = {0x82, 127, 0, 0, 0, 0, 0x04, 0, 0, 1};
    EXPECT_EQ(WsFrame_Parse(justOver, 10).kind, WsFrame::TooLarge);
}

// Our client socket connected to a peer written here.
class WebSocketClient : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        listener = nettest::BoundLoopback(false, &port);
        ASSERT_GE(listener, 0);
        ws.id = 5;
        // Connecting before accept works in one thread because the system completes the TCP
        // handshake for a listening socket by itself.
        ASSERT_EQ(ws.Connect("127.0.0.1", port), 0);
        peer = accept(listener, nullptr, nullptr);
        ASSERT_GE(peer, 0);
    }
    // Also runs when an ASSERT in SetUp has failed. The handles may then still be -1, for which
    // close just returns an error.
    void TearDown() override
    {
        ws.Close();
        close(peer);
        close(listener);
        AsyncRequests_FreeAll();
    }
    // The peer sends bytes; our socket reads them in one read. The events.
    std::vector<nettest::NetEvent> Deliver(const Bytes& bytes)
    {
        nettest::SendAll(peer, bytes.data(), bytes.size());
        // Waiting for the full count before the read fixes where the stream is cut. Otherwise TCP
        // could hand over a part of it, and the tests of split and joined frames would depend on
        // timing.
        EXPECT_TRUE(nettest::AwaitBytes(ws, static_cast<int32_t>(bytes.size())));
        ws.ReceiveStream(nullptr);
        return TakeEvents();
    }
    qvSocket ws{SOCKET_KIND_WEBSOCKET};
    int listener = -1;
    int peer = -1;
    int port = 0;
    // Has to stay declared before capture, which is built from it and must be destroyed first.
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
};

TEST_F(WebSocketClient, TheRequestIsSentWholeWithAFreshRandomKey)
{
    std::string keys[2];
    for (std::string& key : keys) {
        ASSERT_GT(ws.SendWebSocketRequest("example.org", 8080), 0);
        std::string text;
        // Reading one byte at a time stops exactly at the blank line that ends the request, so the
        // second round starts with an empty stream.
        while (text.find("\r\n\r\n") == std::string::npos) {
            const Bytes b = ReadExactly(peer, 1);
            ASSERT_EQ(b.size(), 1u);
            text += static_cast<char>(b[0]);
        }
        const std::string head =
            "GET / HTTP/1.1\r\nHost: example.org:8080\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
            "Sec-WebSocket-Key: ";
        const std::string tail = "\r\nSec-WebSocket-Version: 13\r\n\r\n";
        ASSERT_EQ(text.substr(0, head.size()), head) << text;
        // The head was checked first and is longer than the tail, so this subtraction cannot go
        // below zero.
        ASSERT_EQ(text.substr(text.size() - tail.size()), tail);
        key = text.substr(head.size(), text.size() - head.size() - tail.size());
        // 16 random bytes make 24 Base64 characters: five groups of three bytes and one padded
        // group.
        ASSERT_EQ(key.size(), 24u);
        EXPECT_EQ(Base64_DecodedLength(key.c_str()), 16);
    }
    EXPECT_NE(keys[0], keys[1]);
}

TEST_F(WebSocketClient, HeaderLengthsFollowThePayloadSizeAndClientsMask)
{
    struct Case {
        int32_t size;
        size_t header;
    };
    // Sizes on both sides of each change of length form: up to 125 the length fits in the second
    // byte, up to 65535 it takes 2 more bytes, above that 8 more. The header column leaves out the
    // mask key.
    const Case cases[] = {{0, 2}, {125, 2}, {126, 4}, {65535, 4}, {65536, 10}};
    qvServer owner(false);
    for (const bool masked : {true, false}) {
        // A socket that belongs to a server sends unmasked frames; one without a server acts as a
        // client and masks.
        ws.server = masked ? nullptr : &owner;
        for (const Case& c : cases) {
            const Bytes payload = nettest::Pattern(static_cast<size_t>(c.size), static_cast<uint8_t>(c.size));
            // The result counts the bytes on the wire, not the payload: for 65536 bytes, masked,
            // that is 10 + 4 + 65536 = 65550. The peer reads only after the call returns, in the
            // same thread.
            EXPECT_EQ(ws.SendWebSocketFrame(payload.data(), c.size, false),
                      static_cast<int64_t>(c.header + (masked ? 4 : 0)) + c.size);
            const PeerFrame f = ReadFrame(peer);
            EXPECT_EQ(f.header.size(), c.header + (masked ? 4 : 0)) << c.size;
            EXPECT_EQ(f.header[0], 0x82);
            EXPECT_EQ((f.header[1] & 0x80) != 0, masked);
            EXPECT_EQ(f.payload, payload) << c.size;
        }
    }
    // The owner is a local and is gone before TearDown calls ws.Close(), so the pointer must not
    // outlive this test body.
    ws.server = nullptr;
}

TEST_F(WebSocketClient, APacketFrameCarriesThePacketHeaderInside)
{
    const Bytes payload = TextBytes("hello");
    // 6 is the 2-byte frame header with the 4-byte mask key; 17 is the 12-byte packet header with
    // the 5 bytes of text.
    EXPECT_EQ(ws.SendWebSocketFrame(payload.data(), 5, true), 6 + 17);
    const PeerFrame f = ReadFrame(peer);
    EXPECT_EQ(f.header[1], 0x80 | 17);
    EXPECT_EQ(f.payload, nettest::Framed(payload));
}

TEST_F(WebSocketClient, AFragmentedMessageIsDeliveredOnceAfterItsLastFrame)
{
    // 0x01 opens a text message without the final bit, 0x00 continues it, and 0x80 is a
    // continuation with the final bit. Only the last one may produce an event, with the three
    // payloads joined in order.
    EXPECT_TRUE(Deliver(Frame(0x01, TextBytes("one "))).empty());
    EXPECT_TRUE(Deliver(Frame(0x00, TextBytes("two "))).empty());
    const auto events = Deliver(Frame(0x80, TextBytes("three")));
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, TextBytes("one two three"));
}

TEST_F(WebSocketClient, AFrameSplitAcrossReadsIsDeliveredAfterTheSecond)
{
    // The payload is 312 bytes with its packet header, so the frame header takes 8. The cuts fall
    // inside the two fixed bytes, in the middle of the extended length, and one byte into the
    // payload.
    for (const size_t cut : {size_t{1}, size_t{3}, size_t{9}}) {
        const Bytes frame = Frame(0x82, nettest::Framed(nettest::Pattern(300, 3)), true);
        EXPECT_TRUE(Deliver(Bytes(frame.begin(), frame.begin() + static_cast<long>(cut))).empty()) << cut;
        const auto events = Deliver(Bytes(frame.begin() + static_cast<long>(cut), frame.end()));
        ASSERT_EQ(events.size(), 1u) << cut;
        // The packet header is gone from the event, while the tests that send plain payloads get
        // them back unchanged.
        EXPECT_EQ(events[0].bytes, nettest::Pattern(300, 3));
    }
}

TEST_F(WebSocketClient, SeveralFramesInOneReadAreSeveralMessages)
{
    Bytes both = Frame(0x82, TextBytes("first"));
    const Bytes second = Frame(0x82, TextBytes("second"));
    both.insert(both.end(), second.begin(), second.end());
    // One call to ReceiveStream has to go on through the buffer until no whole frame is left;
    // stopping after the first would leave the second undelivered here.
    const auto events = Deliver(both);
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].bytes, TextBytes("first"));
    EXPECT_EQ(events[1].bytes, TextBytes("second"));
}

TEST_F(WebSocketClient, APingIsAnsweredWithAPongCarryingItsPayload)
{
    Bytes bytes = Frame(0x89, TextBytes("are you there"));
    const Bytes after = Frame(0x82, TextBytes("data"));
    bytes.insert(bytes.end(), after.begin(), after.end());
    const auto events = Deliver(bytes);
    // Nothing serves the socket between Deliver and this read, so the pong must have been sent
    // while the ping was being read.
    const PeerFrame pong = ReadFrame(peer);
    EXPECT_EQ(pong.header[0], 0x8A);
    // A client masks its control frames as well as its data.
    EXPECT_NE(pong.header[1] & 0x80, 0);
    EXPECT_EQ(pong.payload, TextBytes("are you there"));
    // The ping itself makes no event, and the data frame behind it in the same read is still
    // delivered.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, TextBytes("data"));
}

TEST_F(WebSocketClient, CloseAndUnknownFramesAreLoggedAndTheRestDropped)
{
    struct Case {
        Bytes frame;
        std::string line;
    };
    // The close code is stored high byte first: 0x03 0xE9 is 3 * 256 + 233 = 1001. The length of
    // 11 in the last line covers everything left in the read, not just the unknown frame: 2 + 3
    // bytes for it and 2 + 4 for the "late" frame behind it.
    const Case cases[] = {
        {Frame(0x88, Bytes{0x03, 0xE9, 'b', 'y', 'e'}), "Socket(5): Connection closed, error code 1001.\n"},
        {Frame(0x88, Bytes{}), "Socket(5): Connection closed, no error.\n"},
        {Frame(0x83, TextBytes("xyz")), "Socket(5): Unknown WebSocket opcode 3 (header is 0x83, length is 11)\n"},
    };
    for (const Case& c : cases) {
        // Without this a line logged by an earlier case could satisfy the check.
        console.text.clear();
        Bytes bytes = c.frame;
        const Bytes after = Frame(0x82, TextBytes("late"));
        bytes.insert(bytes.end(), after.begin(), after.end());
        EXPECT_TRUE(Deliver(bytes).empty()) << c.line;
        EXPECT_TRUE(Contains(console.text, c.line)) << console.text;
        // The socket reads on afterwards.
        const auto events = Deliver(Frame(0x82, TextBytes("next")));
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0].bytes, TextBytes("next"));
    }
}

TEST_F(WebSocketClient, AFrameAboveTheLimitEndsTheConnection)
{
    const uint8_t header[10] = {0x82, 127, 0, 0, 0, 0, 0x04, 0, 0, 1};
    // The 10 header bytes are enough to end the connection; none of the announced payload is sent.
    EXPECT_TRUE(Deliver(Bytes(header, header + 10)).empty());
    EXPECT_EQ(ws.handle, -1);
}

TEST_F(WebSocketClient, FragmentsAboveTheLimitEndTheConnection)
{
    // Each frame passes on its own; the message they make does not.
    Bytes first = Frame(0x02, Bytes(40u * 1024u * 1024u, 1));
    // 40 MiB and 25 MiB make 65 MiB, above the 64 MiB that a single frame is held to, so the total
    // has to be checked as fragments are joined.
    Bytes last = Frame(0x80, Bytes(25u * 1024u * 1024u, 2));
    const uint8_t* message = nullptr;
    int32_t length = 0;
    bool tooLarge = false;
    const uint8_t* cursor = first.data();
    // Called directly on memory, which avoids sending 65 MiB through the socket. False has two
    // meanings here: no finished message yet, or a refusal, and tooLarge tells them apart.
    EXPECT_FALSE(ws.ReadWebSocketFrame(&cursor, first.data() + first.size(), &message, &length, &tooLarge));
    EXPECT_FALSE(tooLarge);
    cursor = last.data();
    EXPECT_FALSE(ws.ReadWebSocketFrame(&cursor, last.data() + last.size(), &message, &length, &tooLarge));
    EXPECT_TRUE(tooLarge);
    // The fragments collected so far are dropped with the refusal, so they cannot become the start
    // of a later message.
    EXPECT_EQ(ws.messageLength, 0);
}

// Our server against a client written here.
class WebSocketServer : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        // Begins with an empty table, because the tests count used slots and expect the first
        // client in slot 1, after the server.
        SocketTable_Reset();
        AsyncConnect = false;
    }
    void TearDown() override
    {
        for (int fd : fds) close(fd);
        Network_Shutdown();
        AsyncRequests_FreeAll();
    }
    int32_t MakeServer(bool raw)
    {
        // Port 0 lets the system pick a free one, which is then read back from the listening
        // socket for the clients.
        const int32_t index = Network_CreateServer(SOCKET_KIND_WEBSOCKET, 0, 4, raw);
        EXPECT_GE(index, 0);
        if (index >= 0) port = nettest::LocalPort(g_SocketTable[index].server->listening->handle);
        return index;
    }
    // A client that connected and was accepted (state 4 on the server).
    int Client()
    {
        const int fd = nettest::ConnectPlain(port);
        EXPECT_GE(fd, 0);
        fds.push_back(fd);
        // Two used slots mean the server and one client. A second client while the first is still
        // in the table would end this wait at once, perhaps before it was accepted, so clients
        // have to come one after another.
        for (int i = 0; i < 400 && UsedEntries() < 2; ++i) {
            Network_Update();
            // With no handles poll is just a sleep of 1 ms.
            poll(nullptr, 0, 1);
        }
        return fd;
    }
    // Reads from fd while the per-frame pass runs, until count bytes came.
    Bytes ReadServing(int fd, size_t count)
    {
        Bytes out;
        for (int i = 0; i < 400 && out.size() < count; ++i) {
            // Server and client share this thread, so the server can only answer if its update
            // runs between the reads.
            Network_Update();
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 5) != 1) continue;
            uint8_t chunk[512];
            // Never takes more than what is still missing. Bytes that follow directly, such as the
            // greeting after the HTTP reply, stay in the socket for the next call.
            const ssize_t r = recv(fd, chunk, std::min(sizeof chunk, count - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), chunk, chunk + r);
        }
        return out;
    }
    int32_t UsedEntries() const
    {
        int32_t n = 0;
        for (const SocketSlot& s : g_SocketTable) n += s.inUse ? 1 : 0;
        return n;
    }
    static std::string Request(const std::string& headers)
    {
        // The closing line break makes the blank line that ends the request, so the headers passed
        // in must each end with their own.
        return "GET /chat HTTP/1.1\r\nHost: server.example.com\r\n" + headers + "\r\n";
    }
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
    std::vector<int> fds;
    int port = 0;
};

// Upgrade stands second in a list on purpose: the server has to find it among other Connection
// values. The key is the one from the accept key test, which is why the reply below can be a
// constant.
const std::string kGoodHeaders =
    "Upgrade: websocket\r\nConnection: keep-alive, Upgrade\r\nSec-WebSocket-Key: dGhlIHNhbXBsZSBub25jZQ==\r\n"
    "Sec-WebSocket-Version: 13\r\n";
const std::string kReply =
    "HTTP/1.1 101 Switching Protocols\r\nUpgrade: websocket\r\nConnection: Upgrade\r\n"
    "Sec-WebSocket-Accept: s3pPLMBiTxaQ9kYGzzhZRbK+xOo=\r\n\r\n";

Bytes WordBytes(const uint32_t* words, int count)
{
    Bytes out;
    for (int i = 0; i < count; ++i) {
        // Low byte first whatever the machine's own order: 0x11223344 becomes 44 33 22 11.
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(words[i] >> (8 * b)));
    }
    return out;
}

TEST_F(WebSocketServer, AFramedClientUpgradesThenLogsInInsideFrames)
{
    const int32_t server = MakeServer(false);
    const int fd = Client();
    const std::string request = Request(kGoodHeaders);
    nettest::SendAll(fd, request.data(), request.size());
    EXPECT_EQ(ReadServing(fd, kReply.size()), TextBytes(kReply));
    EXPECT_TRUE(Contains(console.text, "WebSocket handshake completed, switching to WS protocol.\n"));
    // The greeting in an unmasked frame without packet header.
    Bytes greeting = Frame(0x82, Bytes(kHandshakeGreeting, kHandshakeGreeting + kHandshakeGreetingSize));
    EXPECT_EQ(ReadServing(fd, greeting.size()), greeting);
    // On a framed server the upgrade alone is no connection for the game yet; the event waits for
    // the login inside the frames.
    EXPECT_TRUE(TakeEvents().empty());
    const Bytes reply = Frame(0x82, WordBytes(kHandshakeReply, 4), true);
    nettest::SendAll(fd, reply.data(), reply.size());
    // 14 is a 2-byte unmasked header and three words of 4 bytes.
    EXPECT_EQ(ReadServing(fd, 14), Frame(0x82, WordBytes(kHandshakeAnswer, 3)));
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    const Bytes packet = Frame(0x82, nettest::Framed(TextBytes("payload")), true);
    nettest::SendAll(fd, packet.data(), packet.size());
    events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 3);
    EXPECT_EQ(events[0].bytes, TextBytes("payload"));
}

TEST_F(WebSocketServer, ARawServerConnectsAtTheUpgrade)
{
    const int32_t server = MakeServer(true);
    const int fd = Client();
    // An accepted TCP connection gives no event by itself, even on a raw server.
    EXPECT_TRUE(TakeEvents().empty());
    const std::string request = Request(kGoodHeaders);
    nettest::SendAll(fd, request.data(), request.size());
    EXPECT_EQ(ReadServing(fd, kReply.size()), TextBytes(kReply));
    // No greeting and no login here: the connect event comes with the upgrade.
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    const Bytes frame = Frame(0x82, TextBytes("raw bytes"), true);
    nettest::SendAll(fd, frame.data(), frame.size());
    events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, TextBytes("raw bytes"));
}

TEST_F(WebSocketServer, BadRequestsFailWithTheirReasonAndFreeTheClient)
{
    struct Case {
        std::string request;
        std::string reason;
    };
    const Case cases[] = {
        {Request("Upgrade: websocket\r\nconnection: Upgrade\r\nSec-WebSocket-Key: abc\r\n"), "'Connection' was not sent"},
        {Request("Upgrade: h2c\r\nConnection: Upgrade\r\nSec-WebSocket-Key: abc\r\n"), "'Upgrade' is not 'websocket'"},
        {Request("Upgrade: websocket\r\nConnection: keep-alive\r\nSec-WebSocket-Key: abc\r\n"),
         "'Connection' does not contain 'Upgrade'"},
        {Request("Upgrade: websocket\r\nConnection: Upgrade\r\n"), "'Sec-WebSocket-Key' was not sent"},
        {Request("Connection: Upgrade\r\nSec-WebSocket-Key: abc\r\n"), "'Upgrade' was not sent"},
        {"POST / HTTP/1.1\r\n\r\n", "first packet isn't a HTTP request"},
        {"GE", "first packet isn't a HTTP request"},
    };
    // One server serves all cases, so each failed client must free its slot before the next one
    // connects.
    MakeServer(false);
    for (const Case& c : cases) {
        console.text.clear();
        const int fd = Client();
        ASSERT_EQ(UsedEntries(), 2);
        const int32_t client = g_SocketTable[1].inUse ? 1 : -1;
        nettest::SendAll(fd, c.request.data(), c.request.size());
        // The server closes the connection: the client reads the end.
        EXPECT_TRUE(ReadServing(fd, 1).empty()) << c.reason;
        EXPECT_TRUE(Contains(console.text, "Socket(" + std::to_string(client) + "): WS handshake failed (" + c.reason +
                                          ").\n"))
            << console.text;
        EXPECT_EQ(UsedEntries(), 1);
        // A client that fails the handshake was never announced, so its end is not reported
        // either.
        EXPECT_TRUE(TakeEvents().empty());
    }
    // The console was cleared before each case, so this sees the output of the last one, the two
    // bytes "GE".
    EXPECT_TRUE(Contains(console.text, "Request data: G E\n")) << console.text;
}

// Our client against our server, in one thread: the synchronous connect
// services the server while it waits.
TEST_F(WebSocketServer, OurClientUpgradesLogsInAndExchangesPackets)
{
    const int32_t server = MakeServer(false);
    qvSocket ws{SOCKET_KIND_WEBSOCKET};
    ws.id = 77;
    ASSERT_EQ(ConnectWrap(&ws, "127.0.0.1", port, true), 0) << console.text;
    auto events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    // The connect event carries the server's id and names the new client in its socket field; the
    // data event below carries the client's id instead.
    const int32_t client = static_cast<int32_t>(events[0].socket);
    const Bytes payload = nettest::Pattern(1000, 5);
    // 1012 is the payload with its 12-byte packet header; 8 is the frame header with a 2-byte
    // extended length and the mask key. The way back below has no mask, so it adds only 4.
    EXPECT_EQ(ws.SendWebSocketFrame(payload.data(), 1000, true), 1012 + 8);
    events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].id, client);
    EXPECT_EQ(events[0].bytes, payload);
    qvSocket* accepted = g_SocketTable[client].socket;
    EXPECT_EQ(accepted->SendWebSocketFrame(payload.data(), 1000, true), 1012 + 4);
    // The whole frame of 1016 bytes has to be there, so that the single read below yields the
    // complete message.
    ASSERT_TRUE(nettest::AwaitBytes(ws, 1016));
    ws.ReceiveStream(nullptr);
    events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].bytes, payload);
    ws.Close();
}

}  // namespace
