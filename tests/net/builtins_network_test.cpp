// The network_* built-ins as the interpreter calls them: the socket table's
// limits, the raised texts, the settings, creating, connecting, sending and
// destroying, with real loopback sockets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <thread>
#include <variant>

#include "data/buffer_table.h"
#include "net/builtins_network.h"
#include "net/network_server.h"
#include "net/socket_table.h"
#include "net/websocket_frame.h"
#include "socket_test_support.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/value_builders.h"

namespace {

using nettest::TakeEvents;

struct NetworkCallOutcome {
    double real = -12345.0;
    std::string text;
    std::string error;
};

class NetworkBuiltins : public testing::Test {
protected:
    void SetUp() override
    {
        // Other tests in the program may empty the registry.
        int32_t index = -1;
        if (!FindFunctionByName("network_create_socket", &index)) InitNetworkFunctions();
        AsyncRequests_FreeAll();
        SocketTable_Reset();
        AsyncConnect = false;
        ConnectTimeout = 50000;
    }
    void TearDown() override
    {
        Network_Shutdown();
        AsyncRequests_FreeAll();
        for (int32_t b : buffers) FreeBuffer(b);
        AsyncConnect = false;
        ConnectTimeout = 50000;
    }
    // Numbers are reals, texts strings.
    NetworkCallOutcome Call(const char* name, std::vector<std::variant<double, std::string>> given)
    {
        std::vector<RValue> args;
        for (const auto& g : given) {
            if (std::holds_alternative<double>(g)) {
                args.push_back(testvals::Real(std::get<double>(g)));
            } else {
                RValue v = testvals::OfKind(VALUE_UNDEFINED);
                CreateStringValue(&v, std::get<std::string>(g).c_str());
                args.push_back(v);
            }
        }
        RValue result = testvals::OfKind(VALUE_UNDEFINED);
        NetworkCallOutcome out;
        out.error = testsupport::RaisedMessage([&] { testsupport::CallBuiltin(name, result, args); });
        if (result.Kind() == VALUE_REAL) out.real = result.real;
        if (result.Kind() == VALUE_STRING && result.str != nullptr) out.text = result.str->text;
        ReleaseValue(&result);
        for (RValue& v : args) ReleaseValue(&v);
        return out;
    }
    int32_t Buffer(const std::string& bytes)
    {
        const int32_t b = CreateBuffer(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        std::memcpy(GetBuffer(b)->data, bytes.data(), bytes.size());
        buffers.push_back(b);
        return b;
    }
    testsupport::RecordingConsole console;
    testsupport::ConsoleCapture capture{DebugConsole, console};
    std::vector<int32_t> buffers;
};

TEST_F(NetworkBuiltins, The1025thSocketRaisesAndFreeingAnyEntryMakesRoomThere)
{
    for (int i = 0; i < kSocketTableSize; ++i) ASSERT_EQ(Call("network_create_socket", {0.0}).real, i);
    const NetworkCallOutcome full = Call("network_create_socket", {0.0});
    EXPECT_EQ(full.error, "Cannot allocate any more sockets");
    EXPECT_EQ(full.real, -1);
    const NetworkCallOutcome server = Call("network_create_server", {0.0, 0.0, 4.0});
    EXPECT_EQ(server.error, "Cannot allocate anymore sockets");
    Call("network_destroy", {517.0});
    EXPECT_EQ(Call("network_create_socket", {0.0}).real, 517);
}

TEST_F(NetworkBuiltins, DestroyOutsideTheTableWritesTheInvalidLineAndChangesNothing)
{
    ASSERT_EQ(Call("network_create_socket", {0.0}).real, 0);
    Call("network_destroy", {1024.0});
    EXPECT_EQ(console.text, "FreeSocket: Specified socket 1024 invalid\n");
    EXPECT_TRUE(g_SocketTable[0].inUse);
}

TEST_F(NetworkBuiltins, RaisedTexts)
{
    ASSERT_EQ(Call("network_create_socket", {0.0}).real, 0);
    const double server = Call("network_create_server", {1.0, 0.0, 4.0}).real;
    ASSERT_EQ(server, 1);
    const struct {
        const char* name;
        std::vector<std::variant<double, std::string>> args;
        const char* error;
        double result;
    } cases[] = {
        {"network_create_socket", {2.0}, "Error: Bluetooth not yet implemented", -1},
        {"network_create_socket_ext", {2.0, 0.0}, "Error: Bluetooth not yet implemented", -1},
        {"network_create_server", {2.0, 0.0, 4.0}, "Error: Bluetooth not yet implemented", -1},
        {"network_create_server", {0.0, 0.0, 1015.0},
         "Maximum number of clients for server must be less than 1014 on this platform", -1},
        {"network_create_server_raw", {0.0, 0.0, 0.0}, "Maximum number of clients for server cannot be less than 1",
         -1},
        {"network_connect", {-1.0, std::string("127.0.0.1"), 1.0}, "Illegal socket index", 0},
        {"network_connect", {1024.0, std::string("127.0.0.1"), 1.0}, "Illegal socket index", 0},
        {"network_connect", {5.0, std::string("127.0.0.1"), 1.0}, "Illegal socket index", 0},
        {"network_connect", {0.0, std::string("127.0.0.1")}, "Illegal argument count", 0},
        {"network_connect_async", {-1.0, std::string("127.0.0.1"), 1.0}, "Illegal socket index", -1},
        {"network_connect_raw", {server, std::string("127.0.0.1"), 1.0}, "Illegal socket index", -1},
        {"network_connect_raw_async", {-3.0, std::string("127.0.0.1"), 1.0}, "Illegal socket index", -1},
        {"network_send_broadcast", {0.0, 1.0, 999.0, 1.0}, "Illegal Buffer ID", -1},
        {"network_set_config", {2.0, server}, "unable to enable reliable UDP on a server it must be a socket", 0},
        {"network_set_config", {3.0, server}, "unable to disable reliable UDP on a server it must be a socket", 0},
        {"network_set_config", {9.0, 0.0}, "network_set_config : unknown parameter", -1},
    };
    for (const auto& c : cases) {
        const NetworkCallOutcome out = Call(c.name, c.args);
        EXPECT_EQ(out.error, c.error) << c.name;
        EXPECT_EQ(out.real, c.result) << c.name << " " << c.error;
    }
    // With errors suppressed nothing is thrown and the same results stand.
    ErrorsSuppressed = true;
    for (const auto& c : cases) {
        const NetworkCallOutcome out = Call(c.name, c.args);
        EXPECT_EQ(out.error, "") << c.name;
        EXPECT_EQ(out.real, c.result) << c.name << " " << c.error;
    }
    ErrorsSuppressed = false;
    // No entry was taken by the failed calls.
    EXPECT_EQ(Call("network_create_socket", {0.0}).real, 2);
}

TEST_F(NetworkBuiltins, TheMaximumOf1014IsAccepted)
{
    EXPECT_EQ(Call("network_create_server", {0.0, 0.0, 1014.0}).real, 0);
    EXPECT_EQ(g_SocketTable[0].server->maxClients, 1014);
}

TEST_F(NetworkBuiltins, SettingsAndReliableDatagramsOnASocket)
{
    EXPECT_EQ(Call("network_set_config", {0.0, 1234.0}).real, 0);
    EXPECT_EQ(ConnectTimeout, 1234);
    EXPECT_EQ(Call("network_set_config", {1.0, 1.0}).real, 0);
    EXPECT_TRUE(AsyncConnect);
    ASSERT_EQ(Call("network_create_socket", {1.0}).real, 0);
    EXPECT_EQ(Call("network_set_config", {2.0, 0.0}).real, 0);
    EXPECT_TRUE(g_SocketTable[0].socket->reliable);
    EXPECT_EQ(Call("network_set_config", {3.0, 0.0}).real, 0);
    EXPECT_FALSE(g_SocketTable[0].socket->reliable);
    ASSERT_EQ(Call("network_create_socket", {0.0}).real, 1);
    EXPECT_EQ(Call("network_set_timeout", {1.0, 500.0, 600.0}).real, -1);  // no handle yet
    EXPECT_EQ(Call("network_set_timeout", {0.0, 500.0, 600.0}).real, 0);
    EXPECT_EQ(g_SocketTable[0].socket->receiveTimeout, 500);
    EXPECT_EQ(Call("network_set_timeout", {77.0, 500.0, 600.0}).real, 0);  // not in use
}

TEST_F(NetworkBuiltins, CreateSocketExtBindsUnlessTheKindIsThree)
{
    int port = 0;
    const int probe = nettest::BoundLoopback(false, &port);
    close(probe);
    ASSERT_EQ(Call("network_create_socket_ext", {0.0, static_cast<double>(port)}).real, 0);
    NetAddress local;
    ASSERT_EQ(NetSocket_LocalAddress(g_SocketTable[0].socket->handle, &local), 0);
    EXPECT_EQ(local.port, port);
    ASSERT_EQ(Call("network_create_socket_ext", {3.0, static_cast<double>(port)}).real, 1);
    ASSERT_GE(g_SocketTable[1].socket->handle, 0);
    ASSERT_EQ(NetSocket_LocalAddress(g_SocketTable[1].socket->handle, &local), 0);
    EXPECT_EQ(local.port, 0);
    // A taken port frees the entry again.
    const int taken = nettest::BoundLoopback(false, &port);
    EXPECT_EQ(Call("network_create_socket_ext", {0.0, static_cast<double>(port)}).real, -1);
    EXPECT_FALSE(g_SocketTable[2].inUse);
    close(taken);
}

TEST_F(NetworkBuiltins, ResolveGivesDottedTextOrNothing)
{
    EXPECT_EQ(Call("network_resolve", {std::string("localhost")}).text, "127.0.0.1");
    EXPECT_EQ(Call("network_resolve", {std::string("10.1.2.3")}).text, "10.1.2.3");
    EXPECT_EQ(Call("network_resolve", {std::string("no.such.host.invalid")}).text, "");
}

TEST_F(NetworkBuiltins, SendsToBadEntriesOrBuffersGiveMinusOne)
{
    const int32_t b = Buffer("abc");
    ASSERT_EQ(Call("network_create_socket", {0.0}).real, 0);
    const struct {
        const char* name;
        std::vector<std::variant<double, std::string>> args;
    } cases[] = {
        {"network_send_packet", {5.0, double(b), 3.0}},
        {"network_send_packet", {-1.0, double(b), 3.0}},
        {"network_send_raw", {2000.0, double(b), 3.0}},
        {"network_send_packet", {0.0, 999.0, 3.0}},
        {"network_send_packet", {0.0, double(b), 4.0}},  // past the buffer's end
        {"network_send_udp", {5.0, std::string("127.0.0.1"), 1.0, double(b), 3.0}},
        {"network_send_udp_raw", {0.0, std::string("127.0.0.1"), 1.0, 999.0, 3.0}},
        {"network_send_broadcast", {5.0, 1.0, double(b), 3.0}},
    };
    for (const auto& c : cases) {
        const NetworkCallOutcome out = Call(c.name, c.args);
        EXPECT_EQ(out.error, "") << c.name;
        EXPECT_EQ(out.real, -1) << c.name;
    }
}

TEST_F(NetworkBuiltins, AFramedClientOfOurOwnTalksToOurServer)
{
    const int32_t server = static_cast<int32_t>(Call("network_create_server", {0.0, 0.0, 4.0}).real);
    ASSERT_EQ(server, 0);
    NetAddress local;
    NetSocket_LocalAddress(g_SocketTable[server].server->listening->handle, &local);
    const int32_t client = static_cast<int32_t>(Call("network_create_socket", {0.0}).real);
    ASSERT_EQ(client, 1);
    // The handshake runs inside the connect; the server is serviced meanwhile.
    EXPECT_EQ(Call("network_connect", {double(client), std::string("127.0.0.1"), double(local.port)}).real, 0);
    auto events = TakeEvents();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, server);
    EXPECT_EQ(events[0].socket, 2);
    const int32_t b = Buffer("hello");
    EXPECT_EQ(Call("network_send_packet", {double(client), double(b), 5.0}).real, 17);
    EXPECT_EQ(Call("network_send_raw", {2.0, double(b), 5.0}).real, 5);  // server's client back to ours
    const auto data = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(data.size(), 2u);
    for (const auto& e : data) {
        EXPECT_EQ(e.type, 3);
        EXPECT_EQ(e.bytes, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
    }
    EXPECT_EQ(data[0].id + data[1].id, 3);  // one each: 1 and 2
    Call("network_destroy", {double(server)});
    EXPECT_FALSE(g_SocketTable[2].inUse);
    EXPECT_TRUE(g_SocketTable[1].inUse);
}

TEST_F(NetworkBuiltins, DatagramsBetweenTwoSocketsFramedAndRaw)
{
    int port = 0;
    const int probe = nettest::BoundLoopback(true, &port);
    close(probe);
    ASSERT_EQ(Call("network_create_socket_ext", {1.0, double(port)}).real, 0);
    ASSERT_EQ(Call("network_create_socket", {1.0}).real, 1);
    const int32_t b = Buffer("datagram");
    EXPECT_EQ(Call("network_send_udp", {1.0, std::string("127.0.0.1"), double(port), double(b), 8.0}).real, 20);
    EXPECT_EQ(Call("network_send_udp_raw", {1.0, std::string("localhost"), double(port), double(b), 4.0}).real, 4);
    const auto data = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].id, 0);
    EXPECT_EQ(data[0].size, 8);
    EXPECT_EQ(data[1].bytes, (std::vector<uint8_t>{'d', 'a', 't', 'a'}));
}

TEST_F(NetworkBuiltins, ANonBlockingFramedConnectFinishesInTheFramePass)
{
    ASSERT_EQ(Call("network_set_config", {1.0, 1.0}).real, 0);
    ASSERT_EQ(Call("network_create_server", {0.0, 0.0, 4.0}).real, 0);
    const int port = nettest::LocalPort(g_SocketTable[0].server->listening->handle);
    ASSERT_EQ(Call("network_create_socket", {0.0}).real, 1);
    EXPECT_EQ(Call("network_connect_async", {1.0, std::string("127.0.0.1"), double(port)}).real, 1);
    EXPECT_TRUE(TakeEvents().empty());
    const auto events = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(events.size(), 2u);
    // The server sees the login first (its entry comes first in the pass).
    EXPECT_EQ(events[0].type, 1);
    EXPECT_EQ(events[0].id, 0);
    EXPECT_EQ(events[0].socket, 2);
    EXPECT_EQ(events[1].type, 4);
    EXPECT_EQ(events[1].socket, 1);
    EXPECT_EQ(events[1].succeeded, 1);
    EXPECT_FALSE(g_SocketTable[1].socket->handshaking);
}

// A raw WebSocket connect to a peer written here that answers the upgrade;
// then network_send_packet sends one masked frame whose payload is the packet
// header and the bytes, and network_send_raw one frame of the bytes alone.
TEST_F(NetworkBuiltins, WebSocketSendsPutOnePacketInOneFrame)
{
    int port = 0;
    const int listener = nettest::BoundLoopback(false, &port);
    std::vector<uint8_t> seen;
    std::thread peer([&] {
        const int fd = accept(listener, nullptr, nullptr);
        std::string request;
        char c;
        while (request.find("\r\n\r\n") == std::string::npos && recv(fd, &c, 1, 0) == 1) request += c;
        const char reply[] = "HTTP/1.1 101 Switching Protocols\r\n\r\n";
        nettest::SendAll(fd, reply, sizeof reply - 1);
        // Two frames of 6 + 17 and 6 + 5 bytes.
        seen.resize(34);
        size_t got = 0;
        while (got < seen.size()) {
            const ssize_t r = recv(fd, seen.data() + got, seen.size() - got, 0);
            if (r <= 0) break;
            got += static_cast<size_t>(r);
        }
        seen.resize(got);
        close(fd);
    });
    ASSERT_EQ(Call("network_create_socket", {6.0}).real, 0);
    EXPECT_EQ(Call("network_connect_raw", {0.0, std::string("127.0.0.1"), double(port)}).real, 0);
    const int32_t b = Buffer("hello");
    EXPECT_EQ(Call("network_send_packet", {0.0, double(b), 5.0}).real, 6 + 17);
    EXPECT_EQ(Call("network_send_raw", {0.0, double(b), 5.0}).real, 6 + 5);
    peer.join();
    close(listener);
    ASSERT_EQ(seen.size(), 34u);
    const WsFrame first = WsFrame_Parse(seen.data(), 34);
    ASSERT_EQ(first.kind, WsFrame::Whole);
    EXPECT_EQ(first.first, 0x82);
    EXPECT_TRUE(first.masked);
    ASSERT_EQ(first.payloadSize, 17u);
    std::vector<uint8_t> payload(seen.begin() + 6, seen.begin() + 23);
    WsFrame_Mask(payload.data(), payload.size(), first.mask);
    EXPECT_EQ(payload, nettest::Framed({'h', 'e', 'l', 'l', 'o'}));
    const WsFrame second = WsFrame_Parse(seen.data() + 23, 11);
    ASSERT_EQ(second.kind, WsFrame::Whole);
    std::vector<uint8_t> raw(seen.begin() + 29, seen.end());
    WsFrame_Mask(raw.data(), raw.size(), second.mask);
    EXPECT_EQ(raw, (std::vector<uint8_t>{'h', 'e', 'l', 'l', 'o'}));
}

TEST_F(NetworkBuiltins, AReliableFramedDatagramCountsOnlyThePayload)
{
    int port = 0;
    const int probe = nettest::BoundLoopback(true, &port);
    close(probe);
    ASSERT_EQ(Call("network_create_socket_ext", {1.0, double(port)}).real, 0);
    ASSERT_EQ(Call("network_create_socket", {1.0}).real, 1);
    ASSERT_EQ(Call("network_set_config", {2.0, 1.0}).real, 0);
    ASSERT_EQ(Call("network_set_config", {2.0, 0.0}).real, 0);
    const int32_t b = Buffer("payload!");
    EXPECT_EQ(Call("network_send_udp", {1.0, std::string("127.0.0.1"), double(port), double(b), 8.0}).real, 8);
    EXPECT_EQ(Call("network_send_udp", {1.0, std::string("127.0.0.1"), double(port), double(b), 0.0}).real, -4);
    const auto data = nettest::CollectEvents(2, Network_Update);
    ASSERT_EQ(data.size(), 2u);
    EXPECT_EQ(data[0].size, 8);
    EXPECT_EQ(data[1].size, 0);
}

}  // namespace
