// The socket layer on loopback: names, error texts, dumps, binding with the
// address-reuse retry, refused connects, datagram sends.
#include <gtest/gtest.h>

#include <cstring>

#include "game/command_line.h"
#include "socket_test_support.h"
#include "support/recording_console.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

class SocketLayer : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        AsyncConnect = false;
        ConnectTimeout = 50000;
    }
    // A failed ASSERT leaves a test body before its own clean-up lines, so the clock and the
    // connect settings are put back here as well. Otherwise the next test could run on the fake
    // clock.
    void TearDown() override
    {
        Network_SetClock(nullptr);
        AsyncConnect = false;
        ConnectTimeout = 50000;
        AsyncRequests_FreeAll();
    }
    RecordingConsole console;
    // Declared after console, which it refers to: members are destroyed in reverse order, so the
    // capture ends before the console it writes to goes.
    ConsoleCapture capture{DebugConsole, console};
};

TEST_F(SocketLayer, NamesResolveToDottedText)
{
    char text[16] = {};
    EXPECT_TRUE(Network_ResolveToText("localhost", text));
    EXPECT_STREQ(text, "127.0.0.1");
    EXPECT_TRUE(Network_ResolveToText("10.1.2.3", text));
    EXPECT_STREQ(text, "10.1.2.3");
    NetAddress a;
    EXPECT_FALSE(Network_ResolveAddress(nullptr, &a));
}

TEST_F(SocketLayer, ErrorCodesHaveTheirTexts)
{
    const struct {
        int32_t code;
        const char* text;
    } cases[] = {
        {10004, "Error (WSAEINTR): interrupted system call\n"},
        {10035, "Error (WSAEWOULDBLOCK): operation would block\n"},
        {10040, "Error (WSAEDESTADDRREQ): message too long\n"},
        {10061, "Error (WSAECONNREFUSED): Connection refused.\n"},
        {10108, "Error (WSASERVICE_NOT_FOUND): (Winsock2)\n"},
    };
    for (const auto& c : cases) EXPECT_STREQ(Network_WinsockErrorText(c.code), c.text);
    // A code without a text gives null, not an empty string, so callers have to check before
    // printing.
    EXPECT_EQ(Network_WinsockErrorText(10048), nullptr);
    EXPECT_EQ(Network_WinsockErrorText(0), nullptr);
    // Logging such a code writes nothing at all.
    Network_LogErrorCode(12345);
    EXPECT_EQ(console.text, "");
    // System errors are translated to the Winsock numbers first, so that one table of texts
    // serves: ECONNREFUSED becomes 10061, whose text is in the cases above.
    EXPECT_EQ(NetSocket_MapErrno(ECONNREFUSED), 10061);
    EXPECT_EQ(NetSocket_MapErrno(EAGAIN), 10035);
}

TEST_F(SocketLayer, HexDumpLinesOfSixteen)
{
    // Eighteen bytes make one full line and one of two bytes, whose offset is 16, printed as
    // 00000010. In the text column both the zero byte and '!' come out as a dot, and the short
    // line is not padded.
    uint8_t bytes[18];
    for (int i = 0; i < 18; ++i) bytes[i] = static_cast<uint8_t>('A' + i);
    bytes[1] = 0;
    bytes[17] = '!';
    Network_HexDump(DebugConsole, bytes, 18);
    EXPECT_EQ(console.text,
              "00000000 ::  41 00 43 44 45 46 47 48 49 4a 4b 4c 4d 4e 4f 50\t A . C D E F G H I J K L M N O P\n"
              "00000010 ::  51 21\t Q .\n");
}

TEST_F(SocketLayer, BindingAPortInTimeWaitSucceedsOnTheRetry)
{
    // The earlier listener is a server's own (CreateHandle, as a game gets
    // it); the socket that binds its port again has no address reuse of its
    // own, so only the retry can bind it.
    qvSocket first(SOCKET_KIND_TCP);
    ASSERT_EQ(first.CreateHandle(), 0);
    ASSERT_EQ(first.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(first.Listen(4), 0);
    const int port = nettest::LocalPort(first.handle);
    const int client = nettest::ConnectPlain(port);
    ASSERT_GE(client, 0);
    // Accept does not block, so the test waits until the listener is readable before calling it.
    ASSERT_EQ(NetSocket_Wait(first.handle, true, false, 5000), 1);
    const int accepted = first.Accept();
    ASSERT_GE(accepted, 0);
    // The listening side closes first, so its port is left in TIME_WAIT.
    NetSocket_Close(accepted);
    char byte;
    // A result of 0 means the other side's close has arrived. Only then does the client close,
    // which keeps the accepted side the one that closed first.
    EXPECT_EQ(recv(client, &byte, 1, 0), 0);
    close(client);
    first.Close();

    qvSocket server(SOCKET_KIND_TCP);
    ASSERT_GE(server.OpenHandle(), 0);
    EXPECT_EQ(server.Bind("127.0.0.1", port), 0);
    // The first two lines show that the plain bind failed and that the retry ran; the absent third
    // shows that the retry worked. A bind that succeeded at once would return 0 as well, so the
    // return value alone proves nothing here.
    EXPECT_NE(console.text.find("Can't bind port\n"), std::string::npos) << console.text;
    EXPECT_NE(console.text.find("Setting SO_REUSEADDR and retrying..."), std::string::npos);
    EXPECT_EQ(console.text.find("even with SO_REUSEADDR"), std::string::npos);
    EXPECT_EQ(server.Listen(4), 0);
}

TEST_F(SocketLayer, ListeningKindsAndAccept)
{
    qvSocket bluetooth(SOCKET_KIND_BLUETOOTH);
    EXPECT_EQ(bluetooth.CreateHandle(), -1);
    EXPECT_EQ(bluetooth.handle, -1);

    qvSocket server(SOCKET_KIND_TCP);
    ASSERT_EQ(server.CreateHandle(), 0);
    ASSERT_EQ(server.Bind("127.0.0.1", 0), 0);
    ASSERT_EQ(server.Listen(4), 0);
    // Binding to port 0 lets the system choose, so the real port has to be read back before a
    // client can connect.
    NetAddress local;
    ASSERT_EQ(NetSocket_LocalAddress(server.handle, &local), 0);
    // Nothing waiting: a non-blocking accept gives -1 and the "would block" text.
    EXPECT_EQ(server.Accept(), -1);
    EXPECT_NE(console.text.find("WSAEWOULDBLOCK"), std::string::npos);

    qvSocket client(SOCKET_KIND_TCP);
    ASSERT_EQ(client.Connect("localhost", local.port), 0);
    EXPECT_STREQ(client.addressText, "127.0.0.1");
    EXPECT_EQ(client.port, local.port);
    ASSERT_EQ(NetSocket_Wait(server.handle, true, false, 1000), 1);
    const int h = server.Accept();
    ASSERT_GE(h, 0);
    // Wraps a handle that is already connected, with the listener's kind. The peer's address stays
    // to be filled in by ReadPeerAddress.
    qvSocket accepted(h, server.kind, nullptr);
    EXPECT_EQ(accepted.readSize, kClientReadBufferSize);
    accepted.ReadPeerAddress();
    EXPECT_STREQ(accepted.addressText, "127.0.0.1");
    NetAddress clientLocal;
    ASSERT_EQ(NetSocket_LocalAddress(client.handle, &clientLocal), 0);
    // otherPort is the port at the client's end, not the listener's: it matches the local port the
    // system gave the client.
    EXPECT_EQ(accepted.otherPort, clientLocal.port);
    EXPECT_EQ(accepted.SetTimeouts(250, 300), 0);
    EXPECT_EQ(accepted.receiveTimeout, 250);
    EXPECT_EQ(accepted.SetAbortiveClose(), 0);
}

TEST_F(SocketLayer, AConnectToAClosedPortIsRefused)
{
    qvSocket client(SOCKET_KIND_TCP);
    EXPECT_LT(client.Connect("127.0.0.1", nettest::ClosedPort()), 0);
    // A failed connect leaves no handle behind, so the socket reads as closed.
    EXPECT_EQ(client.handle, -1);
    EXPECT_NE(console.text.find("Error (WSAECONNREFUSED): Connection refused.\n"), std::string::npos) << console.text;
    EXPECT_LT(ConnectWrap(&client, "127.0.0.1", nettest::ClosedPort(), false), 0);
    EXPECT_NE(console.text.find("Socket ConnectWrap failed error:"), std::string::npos);
}

// A listener whose queue is full drops new connection requests, so a connect
// to it never completes: the stand-in for an address that does not answer.
class FullListener {
public:
    // The address starts with port 0; getsockname then overwrites it with the real port, which the
    // four fillers connect to. They are non-blocking because those that find the queue full would
    // otherwise hang the constructor.
    FullListener()
    {
        fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        socklen_t length = sizeof a;
        getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
        port = ntohs(a.sin_port);
        listen(fd, 0);
        for (int i = 0; i < 4; ++i) {
            const int c = socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK, 0);
            connect(c, reinterpret_cast<sockaddr*>(&a), sizeof a);
            fillers.push_back(c);
        }
    }
    ~FullListener()
    {
        for (int c : fillers) close(c);
        close(fd);
    }
    int fd = -1;
    int port = 0;
    // Kept open for the object's lifetime, since the queue has to stay full while a test connects.
    std::vector<int> fillers;
};

TEST_F(SocketLayer, AConnectThatNeverCompletesTimesOut)
{
    FullListener full;
    // The synchronous wait is a real one: kept short.
    ConnectTimeout = 50;
    qvSocket client(SOCKET_KIND_TCP);
    EXPECT_EQ(client.Connect("127.0.0.1", full.port), -1);
    EXPECT_NE(console.text.find("Socket timeout connecting\n"), std::string::npos) << console.text;
    EXPECT_EQ(client.handle, -1);

    // Non-blocking: pending until ConnectTimeout of the test clock has
    // passed, then one failed connect result.
    ConnectTimeout = 50000;
    AsyncConnect = true;
    // With a step of 0 the clock moves only when the test sets it, however often the layer reads
    // it.
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 0;
    Network_SetClock(nettest::FakeClock);
    qvSocket pending(SOCKET_KIND_TCP);
    pending.id = 4;
    // Here 0 means that the connect has begun, not that it is done; connectPending tells the two
    // apart.
    EXPECT_EQ(pending.Connect("127.0.0.1", full.port), 0);
    EXPECT_TRUE(pending.connectPending);
    // The clock counts microseconds and ConnectTimeout milliseconds: 50000 ms are 50,000,000, so
    // 49,000,000 is still pending and 50,000,001 is past the limit.
    nettest::g_fakeNow = 49000000;
    pending.PollConnect();
    EXPECT_TRUE(nettest::TakeEvents().empty());
    nettest::g_fakeNow = 50000001;
    pending.PollConnect();
    const auto events = nettest::TakeEvents();
    Network_SetClock(nullptr);
    AsyncConnect = false;
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].socket, 4);
    EXPECT_EQ(events[0].succeeded, 0);
    EXPECT_FALSE(pending.connectPending);
    EXPECT_EQ(pending.handle, -1);
    // The failure cleared connectPending, so a further poll posts no second event.
    pending.PollConnect();
    EXPECT_TRUE(nettest::TakeEvents().empty());
}

TEST_F(SocketLayer, ANonBlockingConnectToAClosedPortEndsInAFailedResult)
{
    // The system reports the refusal once and then forgets it: every later
    // poll, to the time-out, must still see the connect as failed.
    AsyncConnect = true;
    ConnectTimeout = 1000;
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 0;
    Network_SetClock(nettest::FakeClock);
    qvSocket pending(SOCKET_KIND_TCP);
    pending.id = 6;
    ASSERT_EQ(pending.Connect("127.0.0.1", nettest::ClosedPort()), 0);
    // A refused connect makes the handle writable, so after this wait the refusal has reached the
    // socket before the first poll.
    ASSERT_EQ(NetSocket_Wait(pending.handle, false, true, 5000), 1);
    // Five polls bring the clock to 500,000, half of the 1,000,000 microseconds allowed. None of
    // them may post an event or take the refused connect for a completed one.
    for (int i = 0; i < 5; ++i) {
        nettest::g_fakeNow += 100000;
        pending.PollConnect();
    }
    EXPECT_TRUE(nettest::TakeEvents().empty());
    EXPECT_TRUE(pending.connectPending);
    nettest::g_fakeNow = 1000001;
    pending.PollConnect();
    const auto events = nettest::TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].succeeded, 0);
    EXPECT_EQ(pending.handle, -1);
    EXPECT_LT(SocketSend(&pending, "x", 1), 0);
}

TEST_F(SocketLayer, DatagramSendsReportFailure)
{
    qvSocket udp(SOCKET_KIND_UDP);
    ASSERT_GE(udp.OpenHandle(), 0);
    int port = 0;
    const int peer = nettest::BoundLoopback(true, &port);
    const std::vector<uint8_t> small = nettest::Pattern(10, 1);
    EXPECT_EQ(udp.SendToAddress("127.0.0.1", port, small.data(), 10), 0);
    // Larger than any datagram: the send fails as a whole.
    const std::vector<uint8_t> huge(70000, 1);
    // SendToAddress answers 0 for success and a negative value for failure, not a byte count. The
    // limit for a UDP payload over IPv4 is 65507 bytes, so 70000 cannot go.
    EXPECT_EQ(udp.SendToAddress("127.0.0.1", port, huge.data(), 70000), -2);
    EXPECT_NE(console.text.find("message too long"), std::string::npos);
    // SendTo returns the bytes put on the wire: with the last argument true a 12-byte header goes
    // before the 10 bytes, giving 22.
    EXPECT_EQ(udp.SendTo("127.0.0.1", port, small.data(), 10, true), 22);
    EXPECT_EQ(udp.SendTo("127.0.0.1", port, small.data(), 10, false), 10);
    close(peer);
}

TEST_F(SocketLayer, ClosingTwiceAndDestroyingWithoutHandlesIsHarmless)
{
    // No handle is ever opened here, so both calls to Close meet a handle of -1.
    qvSocket s(SOCKET_KIND_TCP);
    s.Close();
    s.Close();
    EXPECT_EQ(s.handle, -1);
    EXPECT_EQ(s.BytesAvailable(), 0);
    EXPECT_EQ(s.receiveTimeout, 120);
    EXPECT_EQ(s.sendTimeout, 120);
    EXPECT_EQ(s.state, SOCKET_STATE_IDLE);
}

TEST_F(SocketLayer, NetworkDebugDumpsReceivedBytes)
{
    ParseCommandLine("game -networkdebug");
    EXPECT_TRUE(g_CommandLine.networkDebug);
    qvSocket s(SOCKET_KIND_UDP);
    const uint8_t bytes[3] = {'o', 'k', '\n'};
    s.Receive(3, bytes);
    CommandLine_Reset();
    EXPECT_FALSE(g_CommandLine.networkDebug);
    EXPECT_EQ(console.text, "RCV : 00000000 ::  6f 6b 0a\t o k .\n");
    // A negative size and a null pointer must queue nothing: at most the one record of the valid
    // Receive may be in the list.
    s.Receive(-1, bytes);
    s.Receive(2, nullptr);
    EXPECT_EQ(AsyncRequests_Head() != nullptr ? AsyncRequests_Head()->next : nullptr, nullptr);
}

}  // namespace
