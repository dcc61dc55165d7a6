// The client handshake of framed connections against small servers written
// here with plain POSIX calls: one that answers correctly, one that stays
// silent, ones that answer wrongly; synchronous and stepped once per frame,
// with time-outs run on a clock the test moves.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <thread>

#include "net/handshake_items.h"
#include "socket_test_support.h"
#include "support/recording_console.h"

namespace {

using nettest::TakeEvents;

enum class Server { Correct, WrongGreeting, WrongAnswer, Silent };

std::vector<uint8_t> WordBytes(const uint32_t* words, int count)
{
    std::vector<uint8_t> out;
    for (int i = 0; i < count; ++i) {
        for (int b = 0; b < 4; ++b) out.push_back(static_cast<uint8_t>(words[i] >> (8 * b)));
    }
    return out;
}

class Handshake : public testing::Test {
protected:
    void SetUp() override
    {
        AsyncRequests_FreeAll();
        AsyncConnect = false;
        ConnectTimeout = 50000;
        listener = nettest::BoundLoopback(false, &port);
        ASSERT_GE(listener, 0);
        client.id = 11;
    }
    void TearDown() override
    {
        client.Close();
        if (server.joinable()) server.join();
        close(listener);
        Network_SetClock(nullptr);
        AsyncConnect = false;
        ConnectTimeout = 50000;
        AsyncRequests_FreeAll();
    }
    // The server's side of one connection, on its own thread.
    void Serve(Server kind)
    {
        server = std::thread([this, kind] {
            const int fd = accept(listener, nullptr, nullptr);
            if (fd < 0) return;
            if (kind != Server::Silent) {
                char greeting[18];
                std::memcpy(greeting, kHandshakeGreeting, 18);
                if (kind == Server::WrongGreeting) greeting[0] = 'X';
                nettest::SendAll(fd, greeting, 18);
                uint8_t reply[16];
                if (recv(fd, reply, 16, MSG_WAITALL) == 16 && std::vector<uint8_t>(reply, reply + 16) == WordBytes(kHandshakeReply, 4)) {
                    replyOk = true;
                    uint32_t answer[3] = {kHandshakeAnswer[0], kHandshakeAnswer[1], kHandshakeAnswer[2]};
                    if (kind == Server::WrongAnswer) answer[1] = 5;
                    const auto bytes = WordBytes(answer, 3);
                    nettest::SendAll(fd, bytes.data(), bytes.size());
                }
            }
            // Holds the connection until the client goes away.
            char byte;
            while (recv(fd, &byte, 1, 0) > 0) {
            }
            close(fd);
        });
    }
    std::vector<nettest::NetEvent> PollUntilEvent()
    {
        std::vector<nettest::NetEvent> events;
        for (int i = 0; i < 5000 && events.empty(); ++i) {
            client.PollConnect();
            events = TakeEvents();
            if (events.empty() && client.handle >= 0) NetSocket_Wait(client.handle, true, false, 2);
        }
        return events;
    }
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
    int listener = -1;
    int port = 0;
    qvSocket client{SOCKET_KIND_TCP};
    std::thread server;
    std::atomic<bool> replyOk{false};
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_F(Handshake, ASynchronousFramedConnectCompletes)
{
    Serve(Server::Correct);
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, true), 0) << console.text;
    EXPECT_TRUE(replyOk);
    EXPECT_TRUE(Has(console.text, "Socket(11): synchronous handshake step 1 completed.\n"));
    EXPECT_TRUE(Has(console.text, "ProcessKVSHandshakeData2 returning true 11\n"));
    EXPECT_TRUE(Has(console.text, "Socket(11): synchronous handshake step 2 completed.\n"));
    EXPECT_GE(client.handle, 0);
}

TEST_F(Handshake, ASynchronousConnectToASilentServerFailsAfterFiveSeconds)
{
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 100000;
    Network_SetClock(nettest::FakeClock);
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, true), -1);
    EXPECT_GE(nettest::g_fakeNow, 5000000);
    EXPECT_LT(nettest::g_fakeNow, 5500000);
    EXPECT_TRUE(Has(console.text, "Socket(11): Synchronous read timed out.\n"));
    EXPECT_TRUE(Has(console.text, "Process Handshake failed size 0 expected 18 returned NULL buffer\n"));
    EXPECT_TRUE(Has(console.text, "Socket(11): synchronous handshake step 1 failed.\n"));
    EXPECT_EQ(client.handle, -1);
}

TEST_F(Handshake, WrongAnswersFailTheirStep)
{
    Serve(Server::WrongGreeting);
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, true), -1);
    EXPECT_TRUE(Has(console.text, "Process Handshake failed size 18 expected 18 returned XORVELT")) << console.text;
    EXPECT_TRUE(Has(console.text, "Socket(11): synchronous handshake step 1 failed.\n"));
    EXPECT_EQ(client.handle, -1);
    server.join();

    console.text.clear();
    qvSocket second(SOCKET_KIND_TCP);
    second.id = 12;
    Serve(Server::WrongAnswer);
    EXPECT_EQ(ConnectWrap(&second, "127.0.0.1", port, true), -1);
    EXPECT_TRUE(Has(console.text, "ProcessKVSHandshakeData2 failed size 12 expected 12 SIG1 -267531522 SIG2 5 Size 12\n"))
        << console.text;
    EXPECT_TRUE(Has(console.text, "Socket(12): synchronous handshake step 2 failed.\n"));
    EXPECT_EQ(second.handle, -1);
}

TEST_F(Handshake, ARawConnectHasNoHandshake)
{
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, false), 0);
    EXPECT_EQ(console.text, "");
}

TEST_F(Handshake, ASteppedFramedConnectPostsOneSuccessfulResult)
{
    AsyncConnect = true;
    Serve(Server::Correct);
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, true), 0);
    EXPECT_TRUE(Has(console.text, "ConnectWrap with g_network_async_connect setting handshake state to 1 11\n"));
    const auto events = PollUntilEvent();
    ASSERT_EQ(events.size(), 1u) << console.text;
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].socket, 11);
    EXPECT_EQ(events[0].id, 11);
    EXPECT_EQ(events[0].succeeded, 1);
    EXPECT_EQ(events[0].ip, "127.0.0.1");
    EXPECT_EQ(events[0].port, port);
    EXPECT_TRUE(Has(console.text, "Socket(11): Handshake step 1 completed.\n"));
    EXPECT_TRUE(Has(console.text, "Socket(11): Handshake completed.\n"));
    EXPECT_TRUE(Has(console.text, "ProcessKVSHandshake returning KVS_HANDSHAKE_PENDING 11\n"));
    EXPECT_FALSE(client.handshaking);
    client.PollConnect();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Handshake, ASteppedConnectToASilentServerTimesOutWithOneFailedResult)
{
    AsyncConnect = true;
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 1000000;
    Network_SetClock(nettest::FakeClock);
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, true), 0);
    const auto events = PollUntilEvent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].succeeded, 0);
    EXPECT_GT(nettest::g_fakeNow, 50000000);
    EXPECT_TRUE(Has(console.text, "Socket(11): Handshake step 1 timed out (start=")) << console.text;
    EXPECT_EQ(client.handle, -1);
    client.PollConnect();
    EXPECT_TRUE(TakeEvents().empty());
}

TEST_F(Handshake, ASteppedRawConnectPostsSuccessOnceConnected)
{
    AsyncConnect = true;
    EXPECT_EQ(ConnectWrap(&client, "127.0.0.1", port, false), 0);
    const auto events = PollUntilEvent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].succeeded, 1);
}

// WebSocket sockets go through the upgrade step (step 4) first; the upgrade
// itself is not available yet, so it never succeeds.
class WebSocketStep : public Handshake {
protected:
    std::vector<nettest::NetEvent> PollWsUntilEvent()
    {
        std::vector<nettest::NetEvent> events;
        for (int i = 0; i < 5000 && events.empty(); ++i) {
            ws.PollConnect();
            events = TakeEvents();
            if (events.empty() && ws.handle >= 0) NetSocket_Wait(ws.handle, true, false, 2);
        }
        return events;
    }
    void TearDown() override
    {
        ws.Close();
        Handshake::TearDown();
    }
    qvSocket ws{SOCKET_KIND_WEBSOCKET};
};

TEST_F(WebSocketStep, ASilentServerLetsTheUpgradeExpire)
{
    ws.id = 12;
    Serve(Server::Silent);
    AsyncConnect = true;
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 1000000;
    Network_SetClock(nettest::FakeClock);
    EXPECT_EQ(ConnectWrap(&ws, "127.0.0.1", port, true), 0);
    const auto events = PollWsUntilEvent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 4);
    EXPECT_EQ(events[0].succeeded, 0);
    EXPECT_TRUE(Has(console.text, "Starting WebSocket handshake for socket(12) at t=")) << console.text;
    EXPECT_TRUE(Has(console.text, "Socket(12): Waiting for websocket handshake (have 0, need 13)\n"));
    EXPECT_TRUE(Has(console.text, "Socket(12): WebSocket handshake expired (start="));
    EXPECT_EQ(ws.handle, -1);
}

TEST_F(WebSocketStep, AReplyIsReadOnceThirteenBytesHaveComeThenTheGreetingIsAwaited)
{
    ws.id = 12;
    server = std::thread([this] {
        const int fd = accept(listener, nullptr, nullptr);
        if (fd < 0) return;
        const char reply[] = "HTTP/1.1 101 Switching Protocols\r\n\r\n";
        nettest::SendAll(fd, reply, sizeof reply - 1);
        char byte;
        while (recv(fd, &byte, 1, 0) > 0) {
        }
        close(fd);
    });
    AsyncConnect = true;
    EXPECT_EQ(ConnectWrap(&ws, "127.0.0.1", port, true), 0);
    // The upgrade is read in real time; the greeting that never comes then
    // expires on the test clock. Bytes are awaited only while the upgrade is
    // still due: no greeting comes, so waiting for one would only idle.
    for (int i = 0; i < 2000 && ws.handshakeStep != HANDSHAKE_STEP_GREETING && ws.handle >= 0; ++i) {
        ws.PollConnect();
        if (ws.handshakeStep == HANDSHAKE_STEP_WEBSOCKET) nettest::AwaitBytes(ws, 1);
    }
    ASSERT_EQ(ws.handshakeStep, HANDSHAKE_STEP_GREETING) << console.text;
    nettest::g_fakeNow = Network_Now();
    nettest::g_fakeStep = 1000000;
    Network_SetClock(nettest::FakeClock);
    const auto events = PollWsUntilEvent();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].succeeded, 0);
    EXPECT_TRUE(Has(console.text, "Socket(12): Waiting for websocket handshake (have 36, need 13)\n")) << console.text;
    EXPECT_TRUE(Has(console.text, "Socket(12): WebSocket handshake completed.\n"));
    EXPECT_TRUE(Has(console.text, "Socket(12): Handshake step 1 timed out"));
    EXPECT_EQ(ws.handle, -1);
}

TEST_F(WebSocketStep, ASynchronousUpgradeToASilentServerFailsAfterFiveSecondsWithItsLine)
{
    ws.id = 12;
    Serve(Server::Silent);
    nettest::g_fakeNow = 0;
    nettest::g_fakeStep = 100000;
    Network_SetClock(nettest::FakeClock);
    EXPECT_EQ(ConnectWrap(&ws, "127.0.0.1", port, true), -1);
    EXPECT_GE(nettest::g_fakeNow, 5000000);
    EXPECT_LT(nettest::g_fakeNow, 5500000);
    EXPECT_TRUE(Has(console.text, "Socket(12): synchronous WebSocket handshake failed.\n"));
    EXPECT_EQ(ws.handle, -1);
}

}  // namespace
