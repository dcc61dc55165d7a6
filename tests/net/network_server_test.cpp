// The network server and the socket table over real loopback connections:
// accepting, greeting, checking the reply, refusing at the maximum, reading
// clients' packets, disconnects, datagram servers, and freeing entries.
// Clients are plain POSIX sockets written here (framed, raw, misbehaving).
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "data/buffer.h"
#include "debug/debug_packets.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/socket_table.h"
#include "socket_test_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"

namespace {

using nettest::Framed;
using nettest::Pattern;
using nettest::TakeEvents;
using Bytes = std::vector<uint8_t>;

using nettest::ConnectPlain;
using nettest::LocalPort;

// Reads exactly count bytes, servicing the table between waits; what came.
Bytes ReadWhileServing(int fd, size_t count)
{
    Bytes out;
    for (int i = 0; i < 400 && out.size() < count; ++i) {
        Network_Update();
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 5) != 1) continue;
        uint8_t chunk[256];
        const ssize_t r = recv(fd, chunk, std::min(sizeof chunk, count - out.size()), 0);
        if (r <= 0) break;
        out.insert(out.end(), chunk, chunk + r);
    }
    return out;
}

Bytes Words(std::initializer_list<uint32_t> words)
{
    Bytes out;
    for (uint32_t w : words) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(w >> (8 * b)));
    }
    return out;
}

// Runs the per-frame pass until pred holds (bounded; each round waits on the
// handles at most a few milliseconds, never a fixed time).
template <class Pred>
bool ServeUntil(Pred pred)
{
    for (int i = 0; i < 400; ++i) {
        Network_Update();
        if (pred()) return true;
        poll(nullptr, 0, 1);
    }
    return false;
}

class NetworkServer : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        SocketTable_Reset();
        AsyncConnect = false;
    }
    void TearDown() override
    {
        for (int fd : fds) close(fd);
        Network_Shutdown();
        AsyncRequests_FreeAll();
    }
    // A server on a port the system chose; its entry index.
    int32_t MakeServer(int32_t kind, int32_t maximum, bool raw)
    {
        const int32_t index = Network_CreateServer(kind, 0, maximum, raw);
        EXPECT_GE(index, 0);
        if (index < 0) return index;
        port = LocalPort(g_SocketTable[index].server->listening->handle);
        return index;
    }
    int Client()
    {
        const int fd = ConnectPlain(port);
        EXPECT_GE(fd, 0);
        fds.push_back(fd);
        return fd;
    }
    // A framed client through the whole handshake; its fd.
    int LoggedInClient()
    {
        const int fd = Client();
        EXPECT_EQ(ReadWhileServing(fd, kHandshakeGreetingSize),
                  Bytes(kHandshakeGreeting, kHandshakeGreeting + kHandshakeGreetingSize));
        const Bytes reply = Words({kHandshakeReply[0], kHandshakeReply[1], kHandshakeReply[2], kHandshakeReply[3]});
        nettest::SendAll(fd, reply.data(), reply.size());
        EXPECT_EQ(ReadWhileServing(fd, kHandshakeAnswerSize),
                  Words({kHandshakeAnswer[0], kHandshakeAnswer[1], kHandshakeAnswer[2]}));
        return fd;
    }
    int32_t UsedEntries() const
    {
        int32_t n = 0;
        for (const SocketSlot& s : g_SocketTable) n += s.inUse ? 1 : 0;
        return n;
    }
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
    std::vector<int> fds;
    int port = 0;
};

TEST_F(NetworkServer, ACompletedHandshakeGivesOneConnectEventThenDataEventsPerPacket)
{
    const int32_t server = MakeServer(0, 4, false);
    const int fd = LoggedInClient();
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    const int32_t client = static_cast<int32_t>(events[0].socket);
    ASSERT_GT(client, server);
    EXPECT_TRUE(g_SocketTable[client].serverOwned);
    // A client's port is its server's (the one asked for: 0 here).
    EXPECT_EQ(events[0].port, g_SocketTable[server].server->listening->port);
    EXPECT_EQ(events[0].ip, "127.0.0.1");
    EXPECT_NE(console.text.find("Client(" + std::to_string(client) + ") Connected: 127.0.0.1\n"), std::string::npos);

    const Bytes two = [] {
        Bytes a = Framed(Pattern(10, 1));
        const Bytes b = Framed(Pattern(300, 2));
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }();
    nettest::SendAll(fd, two.data(), two.size());
    const auto data = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].type, 3);
    EXPECT_EQ(data[0].id, client);
    EXPECT_EQ(data[0].size, 10);
    EXPECT_EQ(data[0].bytes, Pattern(10, 1));
    EXPECT_EQ(data[1].size, 300);
    EXPECT_EQ(data[1].bytes, Pattern(300, 2));

    // Gone after the handshake: one disconnect event, the entry freed.
    close(fd);
    fds.clear();
    const auto gone = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(gone.size(), 1u);
    EXPECT_EQ(gone[0].type, 2);
    EXPECT_EQ(gone[0].id, server);
    EXPECT_EQ(gone[0].socket, client);
    EXPECT_FALSE(g_SocketTable[client].inUse);
    EXPECT_EQ(g_SocketTable[server].server->clientCount, 0);
    EXPECT_NE(console.text.find("Client(" + std::to_string(client) + ") Disconnected: 127.0.0.1\n"),
              std::string::npos);
}

TEST_F(NetworkServer, AWrongReplyGivesNoConnectEventAndFreesTheClient)
{
    const struct {
        const char* name;
        Bytes reply;
    } cases[] = {
        {"wrong words", Words({1, 2, 16, 0})},
        {"too short", Words({kHandshakeReply[0], kHandshakeReply[1]})},
        {"wrong size word", Words({kHandshakeReply[0], kHandshakeReply[1], 15, 0})},
    };
    const int32_t server = MakeServer(0, 4, false);
    for (const auto& c : cases) {
        console.text.clear();
        const int fd = Client();
        ASSERT_EQ(ReadWhileServing(fd, kHandshakeGreetingSize).size(), size_t(kHandshakeGreetingSize)) << c.name;
        EXPECT_EQ(UsedEntries(), 2) << c.name;
        nettest::SendAll(fd, c.reply.data(), c.reply.size());
        ASSERT_TRUE(ServeUntil([&] { return UsedEntries() == 1; })) << c.name;
        EXPECT_NE(console.text.find("ERROR: login failed\n"), std::string::npos) << c.name;
        EXPECT_TRUE(TakeEvents().empty()) << c.name;
        EXPECT_EQ(g_SocketTable[server].server->clientCount, 0) << c.name;
        // The server closed it.
        EXPECT_TRUE(ReadWhileServing(fd, 1).empty()) << c.name;
    }
}

TEST_F(NetworkServer, AClientGoneBeforeTheHandshakePostsNoDisconnectEvent)
{
    const int32_t server = MakeServer(0, 4, false);
    const int fd = Client();
    ASSERT_EQ(ReadWhileServing(fd, kHandshakeGreetingSize).size(), size_t(kHandshakeGreetingSize));
    close(fd);
    fds.clear();
    ASSERT_TRUE(ServeUntil([&] { return UsedEntries() == 1; }));
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(g_SocketTable[server].server->clientCount, 0);
    EXPECT_NE(console.text.find(") Disconnected: 127.0.0.1\n"), std::string::npos);
}

TEST_F(NetworkServer, AServerOfMaximumOneRefusesASecondClientWithTheFarewell)
{
    MakeServer(0, 1, false);
    const int first = LoggedInClient();
    TakeEvents();
    const int second = Client();
    EXPECT_EQ(ReadWhileServing(second, 16), Bytes(kHandshakeFarewell, kHandshakeFarewell + kHandshakeFarewellSize));
    EXPECT_NE(console.text.find("Client Refused: 127.0.0.1\n"), std::string::npos);
    EXPECT_TRUE(TakeEvents().empty());
    EXPECT_EQ(UsedEntries(), 2);
    // The first goes on as before.
    const Bytes packet = Framed(Pattern(5, 9));
    nettest::SendAll(first, packet.data(), packet.size());
    const auto data = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].bytes, Pattern(5, 9));
}

TEST_F(NetworkServer, ARawServerPostsTheConnectEventAtAcceptAndSendsNoGreeting)
{
    const int32_t server = MakeServer(0, 4, true);
    const int fd = Client();
    const auto events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    pollfd p{fd, POLLIN, 0};
    EXPECT_EQ(poll(&p, 1, 0), 0);
    // Raw bytes arrive as they are.
    nettest::SendAll(fd, "hello", 5);
    const auto data = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].bytes, (Bytes{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(NetworkServer, ADatagramServersEventCarriesTheSendersAddressAndPort)
{
    const int32_t server = MakeServer(1, 4, false);
    int senderPort = 0;
    const int sender = nettest::BoundLoopback(true, &senderPort);
    fds.push_back(sender);
    const Bytes framed = Framed(Pattern(7, 4));
    nettest::SendDatagram(sender, port, framed.data(), framed.size());
    nettest::SendDatagram(sender, port, "raw!", 4);
    const auto data = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].id, server);
    EXPECT_EQ(data[0].bytes, Pattern(7, 4));
    EXPECT_EQ(data[0].ip, "127.0.0.1");
    EXPECT_EQ(data[0].port, senderPort);
    EXPECT_EQ(data[1].bytes, (Bytes{'r', 'a', 'w', '!'}));
}

TEST_F(NetworkServer, ADatagramServerDeliversAnEmptyDatagramAndTheOnesAfterIt)
{
    const int32_t server = MakeServer(1, 4, true);
    int senderPort = 0;
    const int sender = nettest::BoundLoopback(true, &senderPort);
    fds.push_back(sender);
    const std::vector<Bytes> sent = {{}, {'a', 'f', 't', 'e', 'r'}, {}};
    for (const Bytes& d : sent) ASSERT_TRUE(nettest::SendDatagram(sender, port, d.data(), d.size()));
    const auto data = nettest::CollectEvents(sent.size(), Network_Update);
    ASSERT_EQ(data.size(), sent.size());
    for (size_t i = 0; i < sent.size(); ++i) {
        EXPECT_EQ(data[i].id, server) << i;
        EXPECT_EQ(data[i].size, static_cast<double>(sent[i].size())) << i;
        EXPECT_EQ(data[i].bytes, sent[i]) << i;
    }
}

TEST_F(NetworkServer, AServerMadeAgainAtOnceOnItsPortBindsAtTheFirstTry)
{
    // As a game does it: a client connects, this side closes it (so its end
    // waits in TIME_WAIT here), the server goes and is made again at once.
    const int32_t server = MakeServer(0, 4, true);
    const int fd = Client();
    const auto events = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(events.size(), 1u);
    ASSERT_EQ(events[0].type, 1);
    FreeSocket(static_cast<int32_t>(events[0].socket));
    pollfd p{fd, POLLIN, 0};
    ASSERT_EQ(poll(&p, 1, 5000), 1);
    char byte = 0;
    EXPECT_EQ(recv(fd, &byte, 1, 0), 0);
    close(fd);
    fds.clear();
    FreeSocket(server);
    const int32_t again = Network_CreateServer(0, port, 4, true);
    EXPECT_GE(again, 0);
    EXPECT_EQ(console.text.find("Can't bind port"), std::string::npos) << console.text;
    // And it serves.
    Client();
    const auto next = nettest::CollectEvents(1, Network_Update);
    ASSERT_EQ(next.size(), 1u);
    EXPECT_EQ(next[0].id, again);
}

TEST_F(NetworkServer, DestroyingAServerFreesEveryClientEntryItAccepted)
{
    const int32_t server = MakeServer(0, 4, true);
    Client();
    Client();
    ASSERT_TRUE(ServeUntil([&] { return UsedEntries() == 3; }));
    FreeSocket(server);
    EXPECT_EQ(UsedEntries(), 0);
    for (const SocketSlot& s : g_SocketTable) {
        EXPECT_EQ(s.socket, nullptr);
        EXPECT_EQ(s.server, nullptr);
    }
}

TEST_F(NetworkServer, SocketSetKeepsPositionsAndHandles)
{
    SocketSet set;
    qvSocket a(0), b(0), c(0);
    a.handle = 10;
    b.handle = 11;
    c.handle = 10;  // shares a's handle: not listed twice
    EXPECT_TRUE(set.Add(&a));
    EXPECT_TRUE(set.Add(&b));
    EXPECT_TRUE(set.Add(&c));
    EXPECT_EQ(set.handleCount, 2);
    EXPECT_TRUE(set.Remove(&a));
    EXPECT_FALSE(set.Remove(&a));
    EXPECT_EQ(set.sockets[0], nullptr);
    EXPECT_EQ(set.handleCount, 1);
    EXPECT_EQ(set.handles[0], 11);
    qvSocket d(0);
    d.handle = 12;
    EXPECT_TRUE(set.Add(&d));
    EXPECT_EQ(set.sockets[0], &d);
    a.handle = b.handle = c.handle = d.handle = -1;
}

TEST_F(NetworkServer, StartRefusesKindsWithoutATransport)
{
    for (int32_t kind : {3, 4, 5, 7, -1}) {
        qvServer server(false);
        EXPECT_LT(server.Start(kind, 0, 4, false), 0) << kind;
        EXPECT_EQ(server.listening, nullptr) << kind;
    }
}

TEST_F(NetworkServer, InternalClientsTakeNoEntryAndTheirDebuggerPacketsAreHandedOn)
{
    qvServer server(false);
    ASSERT_EQ(server.Start(0, 0, 1, true), 0);
    port = LocalPort(server.listening->handle);
    auto serve = [&](int fd, size_t count) {
        Bytes out;
        for (int i = 0; i < 400 && out.size() < count; ++i) {
            server.Process();
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2) != 1) continue;
            uint8_t chunk[64];
            const ssize_t r = recv(fd, chunk, std::min(sizeof chunk, count - out.size()), 0);
            if (r <= 0) break;
            out.insert(out.end(), chunk, chunk + r);
        }
        return out;
    };
    const int fd = Client();
    ASSERT_EQ(serve(fd, kHandshakeGreetingSize).size(), size_t(kHandshakeGreetingSize));
    const Bytes reply = Words({kHandshakeReply[0], kHandshakeReply[1], kHandshakeReply[2], kHandshakeReply[3]});
    nettest::SendAll(fd, reply.data(), reply.size());
    ASSERT_EQ(serve(fd, kHandshakeAnswerSize).size(), size_t(kHandshakeAnswerSize));
    EXPECT_EQ(UsedEntries(), 0);
    EXPECT_EQ(server.clientCount, 1);
    qvSocket* client = nullptr;
    for (qvSocket* s : server.clients->sockets) {
        if (s != nullptr && s != server.listening) client = s;
    }
    ASSERT_NE(client, nullptr);
    EXPECT_TRUE(client->internal);
    EXPECT_EQ(client->id, -1);
    ASSERT_NE(client->receiveBuffer, nullptr);
    EXPECT_EQ(client->receiveBuffer->size, kServerSecondBufferSize);
    EXPECT_EQ(console.text.find("Client(-1) Connected: 127.0.0.1\n") != std::string::npos, true);
    // No connect event for the debugger's client; its debugger packets go to
    // the debugger, other packets to the game.
    EXPECT_TRUE(TakeEvents().empty());
    Bytes both = Words({kDebugPacketMagic, kDebugPacketHeaderWord, 20, DEBUG_COMMAND_INSTANCES, 8});
    const Bytes framed = Framed(Pattern(3, 5));
    both.insert(both.end(), framed.begin(), framed.end());
    nettest::SendAll(fd, both.data(), both.size());
    const auto data = nettest::CollectEvents(1, [&] { server.Process(); });
    ASSERT_EQ(data.size(), 1u);
    EXPECT_EQ(data[0].bytes, Pattern(3, 5));
    EXPECT_EQ(data[0].id, -1);
    // Leaving: no disconnect event, the client destroyed.
    close(fd);
    fds.clear();
    for (int i = 0; i < 400 && server.clientCount > 0; ++i) {
        server.Process();
        poll(nullptr, 0, 1);
    }
    EXPECT_EQ(server.clientCount, 0);
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(NetworkServer, ADatagramServersListeningSocketGetsAReceiveBuffer)
{
    const int32_t server = MakeServer(1, 4, false);
    const qvSocket* listening = g_SocketTable[server].server->listening;
    ASSERT_NE(listening->receiveBuffer, nullptr);
    EXPECT_EQ(listening->receiveBuffer->size, kServerSecondBufferSize);
    EXPECT_EQ(listening->receiveBuffer->kind, BUFFER_GROW);
}

}  // namespace
