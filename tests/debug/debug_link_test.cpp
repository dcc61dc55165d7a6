// The debugger link against a small debugger client of the test's own:
// plain POSIX sockets that receive the announcement, connect, pass the
// handshake with the shared items, send requests and parse replies byte by
// byte. The link's clock is the test's.
#include "debug/debugger_link.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "core/console.h"
#include "core/header_flags.h"
#include "data/buffer.h"
#include "debug/debug_event_log.h"
#include "debug/debug_handles.h"
#include "debug/debug_packets.h"
#include "debug/debug_pages.h"
#include "debug/debug_stepping.h"
#include "debug/profiler.h"
#include "debug/wire_words.h"
#include "game/frame_stats.h"
#include "game/game_loop_state.h"
#include "game/main_loop.h"
#include "net/handshake_items.h"
#include "net/network_server.h"
#include "net/socket_record.h"
#include "net/socket_table.h"
#include "support/recording_console.h"
#include "support/vm_harness.h"
#include "vm/breakpoints.h"
#include "vm/code.h"
#include "vm/opcodes.h"

namespace {

using debugwire::Bytes;
using debugwire::Request;
using debugwire::U32;
using debugwire::Words;

// The link's time, in microseconds, going by the announcement test, where 500000 is half a second.
// It stands still unless a test or SetUp assigns it, so timed behaviour can be checked to a single
// unit.
int64_t g_now = 0;
int64_t TestClock() { return g_now; }

// Joins two little-endian words, the low one first: the words 1 and 2 give (2 << 32) | 1.
uint64_t U64(const Bytes& b, size_t at) { return U32(b, at) | (static_cast<uint64_t>(U32(b, at + 4)) << 32); }

// Gives a socket bound to loopback that the caller must close, or -1 when the port can't be had.
// With port 0 the system chooses, and LocalPort tells which one it was. A failed socket call needs
// no check of its own, since bind on -1 fails as well.
int BindLoopback(int type, int port)
{
    const int fd = socket(AF_INET, type, 0);
    // A port some closed connection left in TIME_WAIT can still be held: on
    // a busy machine many are (connections take the odd ports).
    const int one = 1;
    // Has to come before bind, which is where the option takes effect. It doesn't let a bind
    // succeed on a port that has a live listener, so ports held by HoldPortRun still count as
    // busy.
    if (type == SOCK_STREAM) setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(static_cast<uint16_t>(port));
    if (bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
        close(fd);
        return -1;
    }
    // Listening is what makes the hold firm: on Linux two stream sockets that both set
    // SO_REUSEADDR can share a port as long as neither listens. Datagram sockets have no listening
    // state and are ready once bound.
    if (type == SOCK_STREAM) listen(fd, 4);
    return fd;
}

// Asks the socket itself, since after a bind to port 0 only the system knows the number. The
// result is in host byte order.
int LocalPort(int fd)
{
    sockaddr_in a{};
    socklen_t length = sizeof a;
    getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length);
    return ntohs(a.sin_port);
}

// Ports come from the system (a bind to port 0), never a guess that some
// are free: a loaded machine has any port taken at any time.

// A run of n consecutive loopback ports, each bound here and held (the fds
// in *held, the first port returned); -1 when none was had. The system gives
// the first; the others are tried and the run taken again elsewhere when one
// is busy. A machine with many connections in TIME_WAIT has few free runs in
// the range the system gives ports from, so after some tries the runs are
// looked for, in order, below that range, where only listeners bind.
int HoldPortRun(int n, std::vector<int>* held)
{
    constexpr int kSystemTries = 50;
    constexpr int kLowFirst = 20000, kLowLast = 32000;
    // The second term is the number of whole runs that fit in the low range: for n = 5 it is 12000
    // / 5 = 2400, making 2450 attempts in all.
    for (int attempt = 0; attempt < kSystemTries + (kLowLast - kLowFirst) / n; ++attempt) {
        int first = -1, base = 0;
        if (attempt < kSystemTries) {
            first = BindLoopback(SOCK_STREAM, 0);
            if (first >= 0) base = LocalPort(first);
        } else {
            // The low runs lie side by side without overlap. For n = 5, attempt 50 starts at
            // 20000, attempt 51 at 20005 and the last, 2449, at 31995.
            base = kLowFirst + (attempt - kSystemTries) * n;
            first = BindLoopback(SOCK_STREAM, base);
        }
        // In the low range a busy first port costs just this run; the next attempt starts n ports
        // higher.
        if (first < 0) continue;
        std::vector<int> run = {first};
        // The upper bound stops a run that starts too near the last port: from 65533 with n = 5 it
        // ends with three sockets, which the size check below rejects.
        while (static_cast<int>(run.size()) < n && base + static_cast<int>(run.size()) <= 65535) {
            const int fd = BindLoopback(SOCK_STREAM, base + static_cast<int>(run.size()));
            if (fd < 0) break;
            run.push_back(fd);
        }
        if (static_cast<int>(run.size()) == n) {
            *held = run;
            // The list in *held has been replaced, not added to, so a caller that loops must close
            // the sockets of its earlier run first.
            return base;
        }
        // An incomplete run is let go before the next attempt; otherwise the search itself would
        // use up descriptors and ports.
        for (int fd : run) close(fd);
    }
    return -1;
}

// Runs client and server in one thread. The link lives in globals, so each test starts and ends
// with it destroyed and the flags it touches put back. Tests that need sockets call StartLink and
// Connect, then Ask or Tell, which tick the link while they wait; Reply skips the sockets and
// hands a request straight to the packet code.
class DebugLink : public testing::Test {
protected:
    void SetUp() override
    {
        // Cleared here as well as in TearDown, so that a link or socket left by a test outside
        // this fixture can't leak into this one.
        Debug_DestroyLink();
        SocketTable_Reset();
        Debug_SetClock(TestClock);
        g_now = 0;
        // Saved because tests here switch it to get the older status layout, and code outside the
        // fixture reads the same global.
        savedVersion2_ = GameVersion2Flag;
        GameVersion2Flag = true;
        DebuggerHold = 0;
        FramePacingEnabled = 1;
        WaitForDebugger = false;
        DebugStepMode = -1;
        Breakpoint_ClearAll();
    }
    void TearDown() override
    {
        // Holds just the descriptors still open: a test that closes its client by hand must also
        // clear fds_, or the same number, perhaps reused by then, would be closed twice.
        for (int fd : fds_) close(fd);
        Debug_DestroyLink();
        SocketTable_Reset();
        Debug_SetClock(nullptr);
        GameVersion2Flag = savedVersion2_;
        DebuggerHold = 0;
        FramePacingEnabled = 1;
        WaitForDebugger = false;
        DebugStepMode = -1;
        Breakpoint_ClearAll();
    }

    // Makes the link as start-up does; false when no port could be opened.
    bool StartLink(int serverPort, const char* debugAddress = nullptr, int debugPort = 0,
                   const char* bindAddress = "127.0.0.1")
    {
        // The addresses and ports must be in place before the server is created, because creation
        // takes its port and bind address from them.
        Debug_Configure(debugAddress, debugPort, bindAddress, serverPort);
        g_DebugLink.link = new DbgServer(false);
        if (!Debug_CreateServer()) {
            // The link object was already stored in the global above, so a failed start has to
            // remove it; Debug_LinkExists would otherwise report a link that has no server.
            Debug_DestroyLink();
            return false;
        }
        DebuggerCreateIPSocket();
        return true;
    }
    // The port really taken, which differs from the one asked for when that was 0 or busy.
    int ServerPort() const { return g_DebugLink.serverPort; }

    // Hands the descriptor to TearDown for closing and returns it unchanged, so it can wrap the
    // call that makes it. A failed -1 passes through without being stored.
    int Track(int fd)
    {
        if (fd >= 0) fds_.push_back(fd);
        return fd;
    }

    // Reads exactly count bytes, servicing the link between waits.
    Bytes Serve(int fd, size_t count)
    {
        Bytes out;
        // The server does its work inside Debug_Tick on this same thread, so a plain blocking recv
        // would wait for bytes nobody is sending. Each round ticks, then waits at most 2 ms. A
        // silent server ends the loop after 1000 rounds, about two seconds, with fewer bytes than
        // asked, which callers detect by size.
        for (int i = 0; i < 1000 && out.size() < count; ++i) {
            Debug_Tick();
            pollfd p{fd, POLLIN, 0};
            if (poll(&p, 1, 2) != 1) continue;
            uint8_t chunk[256];
            // Never takes more than is still wanted, so the start of a following reply stays in
            // the socket for the next call.
            const ssize_t r = recv(fd, chunk, std::min(sizeof chunk, count - out.size()), 0);
            // Zero means the server closed the connection; what arrived before that is still
            // returned.
            if (r <= 0) break;
            out.insert(out.end(), chunk, chunk + r);
        }
        return out;
    }

    // A debugger client connected and logged in.
    int Connect()
    {
        const int fd = Track(socket(AF_INET, SOCK_STREAM, 0));
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        a.sin_port = htons(static_cast<uint16_t>(ServerPort()));
        // Succeeds before the server has accepted anything, because the kernel completes the
        // connection into the listen backlog. That is why it can be called without ticking the
        // link in between.
        if (connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) return -1;
        const Bytes greeting = Serve(fd, kHandshakeGreetingSize);
        if (greeting.size() != size_t(kHandshakeGreetingSize) ||
            std::memcmp(greeting.data(), kHandshakeGreeting, kHandshakeGreetingSize) != 0)
            return -1;
        // The client's half of the handshake is four fixed words, sent once the greeting has
        // matched byte for byte.
        const Bytes reply = Words({kHandshakeReply[0], kHandshakeReply[1], kHandshakeReply[2], kHandshakeReply[3]});
        send(fd, reply.data(), reply.size(), MSG_NOSIGNAL);
        if (Serve(fd, kHandshakeAnswerSize).size() != size_t(kHandshakeAnswerSize)) return -1;
        // Receiving the answer doesn't yet mean the link counts the client as connected, so it is
        // ticked up to 200 times more until it does. The caller gets -1 if that never happens.
        for (int i = 0; i < 200 && !Debug_IsConnected(); ++i) Debug_Tick();
        return Debug_IsConnected() ? fd : -1;
    }

    // Sends a request and reads its whole reply (header first, then the size
    // it gives).
    Bytes Ask(int fd, const Bytes& request)
    {
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        Bytes head = Serve(fd, 8);
        // Without a full header there is no length to read; the short result makes the caller's
        // comparison fail.
        if (head.size() != 8) return head;
        EXPECT_EQ(U32(head, 0), kDebugMagic);
        // The second header word counts the whole packet, header included, so a 16-byte reply has
        // 8 bytes left to read here.
        Bytes rest = Serve(fd, U32(head, 4) - 8);
        head.insert(head.end(), rest.begin(), rest.end());
        return head;
    }

    // Sends a request that has no reply and services the link until the
    // server has read it.
    void Tell(int fd, const Bytes& request)
    {
        send(fd, request.data(), request.size(), MSG_NOSIGNAL);
        // With no reply to wait for, it gives the link 20 ticks spread over about 40 ms. The poll
        // without descriptors is just a 2 ms sleep.
        for (int i = 0; i < 20; ++i) {
            Debug_Tick();
            poll(nullptr, 0, 2);
        }
    }

    // In-process: the reply the link builds for a request (not sent).
    Bytes Reply(const Bytes& request)
    {
        reply_.Resize(0);
        reply_.Resize(kServerSecondBufferSize);
        // The buffer is a member shared by the calls of a test. Writing must begin at 0, because
        // the position afterwards is taken as the length of the reply.
        reply_.Seek(BUFFER_SEEK_START, 0);
        // The first argument is null because there is no connection here; the reply is just left
        // in the buffer.
        ProcessDebugPacket(nullptr, &reply_, request.data(), static_cast<int32_t>(request.size()));
        return Bytes(reply_.data, reply_.data + reply_.position);
    }

    // The consoles are declared ahead of the captures that refer to them. Members are destroyed in
    // reverse order, so the captures end while the consoles they point to still exist.
    testsupport::RecordingConsole out_, debug_;
    testsupport::ConsoleCapture outCapture_{OutputConsole, out_};
    testsupport::ConsoleCapture debugCapture_{DebugConsole, debug_};
    Buffer_Standard reply_{0, BUFFER_GROW, 1};
    std::vector<int> fds_;
    bool savedVersion2_ = false;
};

TEST_F(DebugLink, WithoutDebugIpNoDatagramIsSentAndTheServerStillListens)
{
    // Port 0: the server takes one the system gives and names that one.
    ASSERT_TRUE(StartLink(0));
    // Position 0 means nothing was printed ahead of this line. It shows the port asked for, 0,
    // while the later [DbgServer] line shows the one obtained.
    EXPECT_EQ(out_.text.find("Creating Debugger server port:0\n"), 0u);
    ASSERT_GT(ServerPort(), 0);
    EXPECT_EQ(ServerPort(), LocalPort(g_DebugLink.link->server->listening->handle));
    EXPECT_NE(out_.text.find("[DbgServer]" + std::to_string(ServerPort()) + "\n"), std::string::npos);
    EXPECT_FALSE(g_DebugLink.pingSocketOpen);
    EXPECT_EQ(g_DebugLink.pingSocket, -1);
    // The steps are each longer than the half-second announcement interval, so an enabled
    // announcement would have gone out on these ticks.
    for (int64_t t : {600000, 1200000, 1800000}) {
        g_now = t;
        Debug_Tick();
    }
    EXPECT_EQ(out_.text.find("PingIP"), std::string::npos);
    EXPECT_EQ(out_.text.find("DebuggerCreateIPSocket"), std::string::npos);
    EXPECT_GE(Connect(), 0);
}

// Never every interface: loopback, or the one address of this machine that
// "debugIP" names.
TEST_F(DebugLink, TheServerListensOnOneAddressOfThisMachineOnly)
{
    // True when no connection can be made. The socket is closed either way, so the probe leaves
    // nothing open on the client side.
    auto refused = [](const char* host, int port) {
        const int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        inet_pton(AF_INET, host, &a.sin_addr);
        a.sin_port = htons(static_cast<uint16_t>(port));
        const bool result = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0;
        close(fd);
        return result;
    };
    // On Linux the whole 127 block belongs to the loopback interface, so a second address is
    // available without any set-up, and a server bound to it isn't reachable through the usual
    // one.
    ASSERT_TRUE(StartLink(0, nullptr, 0, "127.0.0.2"));
    EXPECT_STREQ(g_DebugLink.bindAddress, "127.0.0.2");
    EXPECT_NE(out_.text.find("Debugger listening on 127.0.0.2:"), std::string::npos);
    EXPECT_FALSE(refused("127.0.0.2", ServerPort()));
    EXPECT_TRUE(refused("127.0.0.1", ServerPort()));
    // StartLink puts a new object in the global without looking at the old one, so the first link
    // has to go before the second start.
    Debug_DestroyLink();

    // An address that is not this machine's: loopback.
    ASSERT_TRUE(StartLink(0, nullptr, 0, "192.0.2.1"));
    // A null address is the state left by the fallback; the connection that follows proves the
    // server is still reachable.
    EXPECT_EQ(g_DebugLink.bindAddress, nullptr);
    EXPECT_FALSE(refused("127.0.0.1", ServerPort()));
}

TEST_F(DebugLink, TheServerTakesTheFirstFreeOfFivePortsOrNone)
{
    // A run of five ports held here, the fifth let go for the server. Should
    // another process take it first, the run is taken again elsewhere.
    std::vector<int> held;
    int base = -1;
    bool fifth = false;
    for (int attempt = 0; attempt < 50 && !fifth; ++attempt) {
        // Frees the four ports kept from a failed round, since HoldPortRun overwrites the list. On
        // the first round the list is empty.
        for (int fd : held) close(fd);
        base = HoldPortRun(5, &held);
        ASSERT_GT(base, 0);
        // Closing the last socket frees base + 4 alone, so the server has to fail on the four
        // ports before it.
        close(held.back());
        held.pop_back();
        // Drops the lines of earlier rounds, so that the searches below see the successful start
        // alone.
        out_.text.clear();
        fifth = StartLink(base) && ServerPort() == base + 4;
        // A start on another port still leaves a link behind, which the next round would
        // overwrite. When the start itself failed, StartLink has already destroyed it.
        if (!fifth) Debug_DestroyLink();
    }
    ASSERT_TRUE(fifth);
    // The line for base + 3 shows that the fourth port was tried and found busy before the fifth
    // was taken.
    EXPECT_NE(out_.text.find("Creating Debugger server port:" + std::to_string(base + 3) + "\n"), std::string::npos);
    EXPECT_NE(out_.text.find("[DbgServer]" + std::to_string(base + 4) + "\n"), std::string::npos);
    Debug_DestroyLink();
    for (int fd : held) close(fd);

    // All five held: no link.
    base = HoldPortRun(5, &held);
    ASSERT_GT(base, 0);
    out_.text.clear();
    EXPECT_FALSE(StartLink(base));
    EXPECT_FALSE(Debug_LinkExists());
    EXPECT_EQ(out_.text.find("[DbgServer]"), std::string::npos);
    size_t attempts = 0;
    // Counts the lines by searching again from one past each hit. Five hits stand for base to base
    // + 4, and no sixth port is tried.
    for (size_t at = out_.text.find("Creating Debugger server port:"); at != std::string::npos;
         at = out_.text.find("Creating Debugger server port:", at + 1))
        ++attempts;
    EXPECT_EQ(attempts, 5u);
    for (int fd : held) close(fd);
}

TEST_F(DebugLink, TheAnnouncementGoesOutFramedOnTheFirstTickPastHalfASecond)
{
    // The test's own receiver must exist before the link starts, as its port is the announcement's
    // target.
    const int udp = Track(BindLoopback(SOCK_DGRAM, 0));
    const int udpPort = LocalPort(udp);
    ASSERT_TRUE(StartLink(0, "127.0.0.1", udpPort));
    EXPECT_TRUE(g_DebugLink.pingSocketOpen);
    EXPECT_NE(out_.text.find("DebuggerCreateIPSocket\n"), std::string::npos);
    // Waits up to 50 ms and gives an empty result when nothing came, so one helper serves both the
    // checks for a datagram and those for silence.
    auto received = [&] {
        uint8_t datagram[64];
        pollfd p{udp, POLLIN, 0};
        if (poll(&p, 1, 50) != 1) return Bytes();
        const ssize_t r = recv(udp, datagram, sizeof datagram, 0);
        return Bytes(datagram, datagram + std::max<ssize_t>(r, 0));
    };
    // Exactly half a second is not enough: the comparison is strict, and the datagram goes out one
    // microsecond later.
    g_now = 500000;
    Debug_Tick();
    EXPECT_TRUE(received().empty());
    g_now = 500001;
    Debug_Tick();
    Bytes ping = received();
    ASSERT_EQ(ping.size(), 20u);
    EXPECT_EQ(U32(ping, 0), 0xDEADC0DEu);
    // The header's own length, 12, then the 8 bytes of text: together the 20 bytes received.
    EXPECT_EQ(U32(ping, 4), 12u);
    EXPECT_EQ(U32(ping, 8), 8u);
    EXPECT_EQ(std::string(ping.begin() + 12, ping.end()), "KVS:Ping");
    EXPECT_NE(out_.text.find("PingIP 127.0.0.1 Port:" + std::to_string(udpPort) + "\n"), std::string::npos);
    EXPECT_NE(debug_.text.find("---sent= 20\n"), std::string::npos);
    // The interval runs from the last send, at 500001, not from fixed half-second marks. So
    // 1000001 is exactly 500000 later and still silent, and 1000002 sends.
    g_now = 1000001;
    Debug_Tick();
    EXPECT_TRUE(received().empty());
    g_now = 1000002;
    Debug_Tick();
    EXPECT_EQ(received().size(), 20u);

    // Connecting frees the announcement socket: no more datagrams.
    ASSERT_GE(Connect(), 0);
    EXPECT_FALSE(g_DebugLink.pingSocketOpen);
    EXPECT_EQ(g_DebugLink.pingSocket, -1);
    // Far beyond the interval, so silence here comes from the closed socket and not from the
    // clock.
    g_now = 5000000;
    Debug_Tick();
    EXPECT_TRUE(received().empty());
}

TEST_F(DebugLink, ADisconnectLeavesTheGameUnpausedWithEveryBreakpointRemoved)
{
    vmtest::Harness h;
    CCode* code = h.Code("push.i 5\nconv.i.v\nret.v\n");
    uint32_t original = 0;
    // Keeps the first instruction word before the breakpoint is set there, to compare with the
    // code after the disconnect.
    std::memcpy(&original, code->codeBuffer->code, 4);
    ASSERT_TRUE(StartLink(0));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    EXPECT_NE(out_.text.find("Debugger connected\n"), std::string::npos);
    ASSERT_EQ(Breakpoint_Set(code->codeBuffer.get(), 0, nullptr, 0), 0);
    Tell(fd, Request(DEBUG_COMMAND_PAUSE));
    EXPECT_TRUE(Debug_IsPaused());
    // Flag 2 turns frame pacing off, giving the disconnect a third thing to undo besides the pause
    // and the breakpoint.
    Ask(fd, Request(DEBUG_COMMAND_STATUS, {7, 2}));
    EXPECT_EQ(FramePacingEnabled, 0);

    // The client leaves without resuming or removing anything, so what is restored below is the
    // link's own doing. Clearing the list keeps TearDown from closing this descriptor again.
    close(fd);
    fds_.clear();
    // The server notices the closed socket only while ticking, and how soon depends on the system,
    // so it gets up to 400 rounds.
    for (int i = 0; i < 400 && Debug_IsConnected(); ++i) {
        Debug_Tick();
        poll(nullptr, 0, 1);
    }
    EXPECT_FALSE(Debug_IsConnected());
    EXPECT_FALSE(Debug_IsPaused());
    EXPECT_EQ(FramePacingEnabled, 1);
    EXPECT_EQ(Breakpoint_At(0).address, kBreakpointFree);
    uint32_t now = 0;
    std::memcpy(&now, code->codeBuffer->code, 4);
    EXPECT_EQ(now, original);  // the word came back before the entry went
    EXPECT_NE(out_.text.find("Debugger disconnected\n"), std::string::npos);
    EXPECT_TRUE(Debug_LinkExists());  // still listening
}

TEST_F(DebugLink, QuitWhileConnectedWaitsForTheDisconnectThenDeletesTheLink)
{
    ASSERT_TRUE(StartLink(0));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    Tell(fd, Request(DEBUG_COMMAND_QUIT));
    EXPECT_NE(out_.text.find("Got Debugger quit command\n"), std::string::npos);
    // The quit command alone doesn't delete the link: it stays until the client has gone, which
    // the loop below brings about.
    EXPECT_TRUE(Debug_LinkExists());
    close(fd);
    fds_.clear();
    for (int i = 0; i < 400 && Debug_LinkExists(); ++i) {
        Debug_Tick();
        poll(nullptr, 0, 1);
    }
    EXPECT_FALSE(Debug_LinkExists());
    EXPECT_NE(out_.text.find("Killing debug server\n"), std::string::npos);
    Debug_Tick();  // nothing left to serve
}

TEST_F(DebugLink, StartUpWaitsServicingTheLinkUntilTheBreakpointListArrives)
{
    ASSERT_TRUE(StartLink(0));
    WaitForDebugger = true;
    // Two separate things are followed here: the WaitForDebugger flag, which goes away while
    // connecting, and the hold on the game's start, which outlasts it.
    EXPECT_TRUE(Debug_HoldsGameStart());
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    EXPECT_FALSE(WaitForDebugger);  // cleared by a tick while not paused
    EXPECT_TRUE(Debug_HoldsGameStart());
    Ask(fd, Request(DEBUG_COMMAND_STATUS, {1, 0}));
    EXPECT_TRUE(Debug_HoldsGameStart());
    // The list is empty, yet it releases the hold: its arrival counts, not the number of
    // breakpoints in it. The status request before it had no such effect.
    Tell(fd, Request(DEBUG_COMMAND_BREAKPOINTS, {0}));
    EXPECT_FALSE(Debug_HoldsGameStart());
}

TEST_F(DebugLink, RepliesOverTheWire)
{
    ASSERT_TRUE(StartLink(0));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    // Sixteen bytes is the smallest reply with a value: magic, total size, command and one word,
    // here a batch count of 0.
    EXPECT_EQ(Ask(fd, Request(DEBUG_COMMAND_BATCH, {0})), Words({kDebugMagic, 16, DEBUG_COMMAND_BATCH, 0}));
    EXPECT_EQ(Ask(fd, Request(DEBUG_COMMAND_SELECTED_INSTANCE)),
              Words({kDebugMagic, 16, DEBUG_COMMAND_SELECTED_INSTANCE, 0xFFFFFFFFu}));
}

TEST_F(DebugLink, TheDebuggerThreadAnswersWhileTheMainThreadWaits)
{
    ASSERT_TRUE(StartLink(0));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    // From here the debugger thread services the link, so the test reads the socket directly.
    // Serve would call Debug_Tick on this thread at the same time.
    Debug_StartThread();
    EXPECT_TRUE(Profiler_State().paused);
    const Bytes request = Request(DEBUG_COMMAND_SELECTED_INSTANCE);
    send(fd, request.data(), request.size(), MSG_NOSIGNAL);
    Bytes got;
    // Allows up to about two seconds for the thread to answer, and collects the 16 bytes even if
    // they come in pieces.
    for (int i = 0; i < 200 && got.size() < 16; ++i) {
        pollfd p{fd, POLLIN, 0};
        if (poll(&p, 1, 10) != 1) continue;
        uint8_t chunk[16];
        const ssize_t r = recv(fd, chunk, 16 - got.size(), 0);
        if (r <= 0) break;
        got.insert(got.end(), chunk, chunk + r);
    }
    // Stopped before anything is compared, so the thread isn't running when TearDown destroys the
    // link.
    Debug_StopThread();
    EXPECT_FALSE(Profiler_State().paused);
    EXPECT_EQ(got, Words({kDebugMagic, 16, DEBUG_COMMAND_SELECTED_INSTANCE, 0xFFFFFFFFu}));
}

TEST_F(DebugLink, TheMessageQueueHoldsAtMost4096UntilAStatusReply)
{
    // One event more than the queue holds: the last is dropped and noted in the overflow flag. No
    // server is started, as the queue fills without a connection.
    for (int i = 0; i < 4097; ++i) Debug_LogEvent(2, "event %d", i);
    EXPECT_EQ(g_DebugLink.messageCount, 4096);
    EXPECT_TRUE(g_DebugLink.queueOverflow);
    const Bytes status = Reply(Request(DEBUG_COMMAND_STATUS, {9, 0}));
    EXPECT_EQ(g_DebugLink.messageCount, 0);
    EXPECT_FALSE(g_DebugLink.queueOverflow);
    // paused, echo, 0 samples, fps, heap, pooled, then the message count.
    EXPECT_EQ(U32(status, 12), 0u);
    EXPECT_EQ(U32(status, 16), 9u);
    // The count is 16 bits wide, low byte first. It sits at 40: a 12-byte header, four words up to
    // 28, then 12 bytes of heap and pool figures.
    EXPECT_EQ(status[40] | (status[41] << 8), 4096);
    EXPECT_EQ(U32(status, 4), status.size());
    // The status reply emptied the queue and cleared the overflow flag, so logging works again.
    Debug_LogEvent(1, "again");
    EXPECT_EQ(g_DebugLink.messageCount, 1);
}

TEST_F(DebugLink, TheStatusReplySendsMessagesConsoleTextAndAppliesTheFlags)
{
    Debug_LogEvent(4, "Free surface (id %i)", 3);
    Debug_CaptureOutput("hello\n");
    // The first argument, 5, is echoed for the debugger to match replies by; the second holds the
    // flags, where 2 turns frame pacing off.
    const Bytes status = Reply(Request(DEBUG_COMMAND_STATUS, {5, 2}));
    size_t at = 12;
    EXPECT_EQ(U32(status, at), 0u);
    EXPECT_EQ(U32(status, at + 4), 5u);
    EXPECT_EQ(U32(status, at + 8), 0u);  // no samples
    at += 16;                            // samples count, fps
    at += 12;                            // heap, pooled
    EXPECT_EQ(status[at] | (status[at + 1] << 8), 1);
    EXPECT_EQ(status[at + 2] | (status[at + 3] << 8), 4);
    // String lengths include the closing zero: 19 characters and the terminator make 20. The
    // captured "hello\n" counts 7 in the same way.
    EXPECT_EQ(U32(status, at + 4), 20u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&status[at + 8])), "Free surface (id 3)");
    at += 8 + 20;
    EXPECT_EQ(U32(status, at), 7u);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&status[at + 4])), "hello\n");
    at += 4 + 7;
    EXPECT_EQ(U32(status, at), 0u);  // the profiler block: no frames
    EXPECT_EQ(status.size(), at + 4);
    EXPECT_EQ(FramePacingEnabled, 0);
    EXPECT_EQ(g_DebugLink.consoleUsed, 0);
    // Flag 1 asks for profiling, and without flag 2 pacing comes back on, so each status request
    // sets both states anew.
    Reply(Request(DEBUG_COMMAND_STATUS, {5, 1}));
    EXPECT_EQ(FramePacingEnabled, 1);
    EXPECT_TRUE(Profiler_State().requested);
    // Pacing is turned off once more so that the disconnect below has something to restore.
    Reply(Request(DEBUG_COMMAND_STATUS, {5, 2}));
    EXPECT_EQ(FramePacingEnabled, 0);
    Debug_SetConnected(false);
    EXPECT_EQ(FramePacingEnabled, 1);
    EXPECT_FALSE(Profiler_State().requested);
}

// The names stand for the numbers the debugger sends: renumbering one would
// break every debugger while the tests above, written with the names, pass.
TEST(DebugCommandWords, TheNamesAreTheWireNumbers)
{
    // Written out as numbers on purpose; deriving them from the enum would make the comparison
    // prove nothing.
    const std::pair<DebugCommand, int32_t> words[] = {
        {DEBUG_COMMAND_STATUS, 1},        {DEBUG_COMMAND_GAME_DATA, 2},     {DEBUG_COMMAND_PAUSE, 3},
        {DEBUG_COMMAND_RESUME, 4},        {DEBUG_COMMAND_UNUSED, 5},        {DEBUG_COMMAND_STEP, 6},
        {DEBUG_COMMAND_INSTANCES, 7},     {DEBUG_COMMAND_STRUCTS, 8},       {DEBUG_COMMAND_BREAKPOINTS, 9},
        {DEBUG_COMMAND_WATCHES, 10},      {DEBUG_COMMAND_PAUSED_STATE, 11}, {DEBUG_COMMAND_ARRAYS, 12},
        {DEBUG_COMMAND_DS_PAGES, 13},     {DEBUG_COMMAND_RESTART, 14},      {DEBUG_COMMAND_SELECTED_INSTANCE, 15},
        {DEBUG_COMMAND_BUFFER_PAGES, 16}, {DEBUG_COMMAND_SET_VARIABLE, 17}, {DEBUG_COMMAND_PIXELS, 18},
        {DEBUG_COMMAND_BATCH, 19},        {DEBUG_COMMAND_QUIT, 20},         {DEBUG_COMMAND_SYMBOLS, 21},
    };
    for (const auto& [name, number] : words) EXPECT_EQ(int32_t(name), number);
}

TEST_F(DebugLink, BatchesAndUnknownCodes)
{
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_BATCH, {0})), Words({kDebugMagic, 16, DEBUG_COMMAND_BATCH, 0}));
    // A batch can't contain another batch. The inner code is reported as unknown, yet it is still
    // echoed in the reply with nothing after it, which gives five words or 20 bytes.
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_BATCH, {1, DEBUG_COMMAND_BATCH})),
              Words({kDebugMagic, 20, DEBUG_COMMAND_BATCH, 1, DEBUG_COMMAND_BATCH}));
    EXPECT_NE(debug_.text.find("Debug_ReadCommand: unknown command 19\n"), std::string::npos);
    // Commands inside a batch answer with their code and body but no header of their own: four
    // words of batch header and two pairs make 32 bytes.
    EXPECT_EQ(Reply(
                  Request(DEBUG_COMMAND_BATCH, {2, DEBUG_COMMAND_SELECTED_INSTANCE, DEBUG_COMMAND_SELECTED_INSTANCE})),
              Words({kDebugMagic, 32, DEBUG_COMMAND_BATCH, 2, DEBUG_COMMAND_SELECTED_INSTANCE, 0xFFFFFFFFu,
                     DEBUG_COMMAND_SELECTED_INSTANCE, 0xFFFFFFFFu}));
    // The numbers just outside the range, 0 and 22, and the unassigned 5 within it. They get no
    // reply at all, not even a header.
    for (uint32_t code : {0u, uint32_t(DEBUG_COMMAND_UNUSED), uint32_t(DEBUG_COMMAND_SYMBOLS) + 1}) {
        EXPECT_TRUE(Reply(Request(code)).empty()) << code;
        EXPECT_NE(out_.text.find("ProcessDebugPacket called with unknown command " + std::to_string(code) + "\n"),
                  std::string::npos);
    }
}

TEST_F(DebugLink, CountsAreCutToWhatTheRequestHolds)
{
    // A million ids claimed, two held: both answered (no instance has them).
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_INSTANCES, {1000000, 100001, 0xFFFFFFFFu})),
              Words({kDebugMagic, 32, DEBUG_COMMAND_INSTANCES, 2, 100001, 0, 0xFFFFFFFFu, 0}));
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_INSTANCES, {1000000})), Words({kDebugMagic, 16, DEBUG_COMMAND_INSTANCES, 0}));
    // Struct handles that name nothing are answered with the 0 marker.
    const Bytes structs = Reply(Request(DEBUG_COMMAND_STRUCTS, {3, 0x1234, 0x80000000u, 1, 2}));
    // Each answered struct takes 12 bytes: its 8-byte handle and a 4-byte marker.
    ASSERT_EQ(structs.size(), 16u + 2 * 12u);  // three claimed, two held
    EXPECT_EQ(U32(structs, 12), 2u);
    EXPECT_EQ(U64(structs, 16), kDebugObjectHandleBit | 0x1234);
    EXPECT_EQ(U32(structs, 24), 0u);
    EXPECT_EQ(U64(structs, 28), (2ull << 32) | 1);
    EXPECT_EQ(U32(structs, 36), 0u);
    // A read past the end gives -3: the status echo of an empty poll.
    const Bytes empty = Reply(Request(DEBUG_COMMAND_STATUS));
    EXPECT_EQ(U32(empty, 16), static_cast<uint32_t>(-3));
}

TEST_F(DebugLink, StringAndValueEncodings)
{
    Buffer_Standard b(0, BUFFER_GROW, 1);
    Debug_WriteString(&b, nullptr);
    Debug_WriteString(&b, "");
    RValue undefined{{0.0}, 0, VALUE_UNDEFINED};
    Debug_WriteValue(&undefined, &b);
    RValue i32{};
    i32.i32 = -5;
    i32.kind = VALUE_INT32;
    Debug_WriteValue(&i32, &b);
    RValue real{{2.5}, 0, VALUE_REAL};
    Debug_WriteValue(&real, &b);
    const Bytes got(b.data, b.data + b.position);
    // A null string goes out as the text "<null>", length 7 with its terminator, and so stays
    // distinct from an empty string, which has length 1 and a single zero byte.
    Bytes want = Words({7});
    for (char c : std::string("<null>")) want.push_back(static_cast<uint8_t>(c));
    want.push_back(0);
    Bytes more = Words({1});
    want.insert(want.end(), more.begin(), more.end());
    want.push_back(0);
    // The payload depends on the kind: none for undefined, one word for the 32-bit integer, and
    // eight bytes for the real, appended below.
    more = Words({VALUE_UNDEFINED, VALUE_INT32, static_cast<uint32_t>(-5), VALUE_REAL});
    want.insert(want.end(), more.begin(), more.end());
    double d = 2.5;
    const auto* p = reinterpret_cast<const uint8_t*>(&d);
    want.insert(want.end(), p, p + 8);
    EXPECT_EQ(got, want);
}

TEST_F(DebugLink, ReadBytesRefusesALengthBeyondTheRequest)
{
    // In little-endian order 0x00636261 is the bytes 'a', 'b', 'c' and 0: a length of 3 followed
    // by three bytes and one of padding.
    const Bytes request = Words({3, 0x00636261});
    Buffer_Standard in(0, BUFFER_FIXED, 1);
    in.InitOverMemory(const_cast<uint8_t*>(request.data()), static_cast<int32_t>(request.size()), BUFFER_FIXED, 1,
                      false);
    int32_t count = -1;
    uint8_t* bytes = Debug_ReadBytes(&in, &count);
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(std::string(reinterpret_cast<char*>(bytes), 3), "abc");
    // The returned block is the caller's to release, and with the engine's own KV_FREE.
    KV_FREE(bytes);
    // Claims a million bytes where four remain. The refusal shows twice: a null result, and count
    // set to 0 in place of the 3 left from the successful read.
    const Bytes tooLong = Words({1000000, 1});
    Buffer_Standard in2(0, BUFFER_FIXED, 1);
    in2.InitOverMemory(const_cast<uint8_t*>(tooLong.data()), 8, BUFFER_FIXED, 1, false);
    EXPECT_EQ(Debug_ReadBytes(&in2, &count), nullptr);
    EXPECT_EQ(count, 0);
}

TEST_F(DebugLink, CodeHandlesCarryTheIndexAboveTheOffset)
{
    // The upper half holds the index plus one, so 4 becomes 5 << 32. Index 0 therefore still has a
    // non-zero upper half, and a small number such as 24 can't pass for a code handle.
    const uint64_t h = DebugHandle_ForCode(4);
    EXPECT_EQ(h, 5ull << 32);
    int32_t index = -2;
    uint32_t offset = 1;
    // Adding to the handle moves the offset in its lower half, so one 64-bit value names a
    // position in a script.
    ASSERT_TRUE(DebugHandle_Code(h + 24, &index, &offset));
    EXPECT_EQ(index, 4);
    EXPECT_EQ(offset, 24u);
    EXPECT_FALSE(DebugHandle_Code(24, &index, &offset));
    // A refused handle overwrites the index with -1, so the 4 from the call before doesn't
    // survive.
    EXPECT_EQ(index, -1);
    // Has the object bit set, but 77 was never given out, so the lookup yields null.
    EXPECT_EQ(DebugHandle_Object(kDebugObjectHandleBit | 77), nullptr);
    // A pointer value goes as its whole 64-bit value and takes no handle.
    int local = 0;
    RValue pointer{};
    pointer.ptr = &local;
    pointer.kind = VALUE_PTR;
    Buffer_Standard b(0, BUFFER_GROW, 1);
    Debug_WriteValue(&pointer, &b);
    Buffer_Standard want(0, BUFFER_GROW, 1);
    DebugWrite_U32(&want, VALUE_PTR);
    DebugWrite_U64(&want, static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&local)));
    EXPECT_EQ(Bytes(b.data, b.data + b.position), Bytes(want.data, want.data + want.position));
    // Writing the pointer registered nothing, so the debugger can't send the value back as a
    // handle, as the next check confirms.
    EXPECT_EQ(DebugHandle_Count(), 0);
    EXPECT_EQ(DebugHandle_Object(static_cast<uint64_t>(reinterpret_cast<uintptr_t>(&local))), nullptr);
    DebugHandle_Clear();
}

TEST_F(DebugLink, PauseResumeAndSelectedInstance)
{
    EXPECT_TRUE(Reply(Request(DEBUG_COMMAND_PAUSE)).empty());
    EXPECT_TRUE(Debug_IsPaused());
    EXPECT_TRUE(Profiler_State().paused);
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_SELECTED_INSTANCE)),
              Words({kDebugMagic, 16, DEBUG_COMMAND_SELECTED_INSTANCE, 0xFFFFFFFFu}));
    Reply(Request(DEBUG_COMMAND_RESUME));
    EXPECT_FALSE(Debug_IsPaused());
    EXPECT_FALSE(Profiler_State().paused);
    g_DebugLink.selectedInstance = 100002;
    // Running: the not-asked globals, the six pool sizes, no instances.
    Buffer_Standard counts(0, BUFFER_GROW, 1);
    // The expected pool sizes come from the same writer, since their values depend on what else
    // the process has created. The test fixes their place in the reply, not the numbers.
    Debug_WriteDSCounts(&counts);
    // 48 bytes: five words here, six pool sizes and the closing zero, 20 + 24 + 4.
    Bytes state = Words({kDebugMagic, 48, DEBUG_COMMAND_PAUSED_STATE, 0, 0});
    state.insert(state.end(), counts.data, counts.data + counts.position);
    const Bytes none = Words({0});
    state.insert(state.end(), none.begin(), none.end());
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_PAUSED_STATE, {0})), state);
    EXPECT_EQ(Reply(Request(DEBUG_COMMAND_SELECTED_INSTANCE)),
              Words({kDebugMagic, 16, DEBUG_COMMAND_SELECTED_INSTANCE, 100002}));
}

TEST_F(DebugLink, ConsoleTextThatDoesNotFitIsDropped)
{
    // Six bytes short of the limit of 32766, so the two texts that follow fall just over and
    // exactly on it.
    std::string big(32760, 'x');
    Debug_CaptureOutput(big.c_str());
    EXPECT_EQ(g_DebugLink.consoleUsed, 32760);
    // The text is refused whole: nothing of it is stored, and a shorter text afterwards still
    // fits.
    Debug_CaptureOutput("1234567");  // 32,767 > 32,766
    EXPECT_EQ(g_DebugLink.consoleUsed, 32760);
    Debug_CaptureOutput("123456");
    EXPECT_EQ(g_DebugLink.consoleUsed, 32766);
}

}  // namespace

namespace {

TEST_F(DebugLink, ThePausedLoopServesUntilAStepOrAResume)
{
    ASSERT_TRUE(StartLink(0));
    const int fd = Connect();
    ASSERT_GE(fd, 0);
    const Bytes step = Request(DEBUG_COMMAND_STEP, {1});
    // Sent ahead of the call because Debug_PausedLoop keeps this thread until a command ends it;
    // the bytes wait in the socket meanwhile.
    send(fd, step.data(), step.size(), MSG_NOSIGNAL);
    // The result tells the two ways out apart: 1 after a step, 0 after a resume.
    EXPECT_EQ(Debug_PausedLoop(), 1);
    EXPECT_EQ(DebugStepMode, 1);
    EXPECT_EQ(DebugStepLine, -1);  // no code was running
    EXPECT_EQ(DebugStepDepth, 0);
    EXPECT_FALSE(Debug_IsPaused());
    // Puts back the value that means no stepping, so that the step doesn't carry over into the
    // resume half.
    DebugStepMode = -1;
    const Bytes resume = Request(DEBUG_COMMAND_RESUME);
    send(fd, resume.data(), resume.size(), MSG_NOSIGNAL);
    EXPECT_EQ(Debug_PausedLoop(), 0);
    EXPECT_FALSE(Debug_IsPaused());
}

TEST_F(DebugLink, FrameRatesAreSampledForNewerDebuggersAndAveragedForOlder)
{
    ASSERT_TRUE(StartLink(0));
    const float savedFps = FpsReal;
    for (bool version2 : {true, false}) {
        GameVersion2Flag = version2;
        for (float fps : {30.0f, 60.0f, 45.0f}) {
            FpsReal = fps;
            Debug_Tick();
        }
        // A sample taken during the hold would be obvious: a fourth entry in the newer layout, or
        // an average of 283 instead of 45 in the older.
        DebuggerHold = 1;  // paused: no sample
        FpsReal = 1000.0f;
        Debug_Tick();
        DebuggerHold = 0;
        const Bytes status = Reply(Request(DEBUG_COMMAND_STATUS, {0, 0}));
        if (version2) {
            // For newer debuggers the word at 20 is the number of samples, with the floats right
            // after it, in the order of the ticks.
            ASSERT_EQ(U32(status, 20), 3u);
            float samples[3];
            std::memcpy(samples, &status[24], sizeof samples);
            EXPECT_EQ(samples[0], 30.0f);
            EXPECT_EQ(samples[1], 60.0f);
            EXPECT_EQ(samples[2], 45.0f);
            EXPECT_EQ(g_DebugLink.frameSampleCount, 0);
        } else {
            // In the older layout the same word is the average itself, as a whole number: (30 + 60
            // + 45) / 3 = 45.
            EXPECT_EQ(U32(status, 20), 45u);
            EXPECT_EQ(g_DebugLink.frameCount, 0);
        }
    }
    // The fixture doesn't cover this global, so the test puts it back itself.
    FpsReal = savedFps;
}

TEST_F(DebugLink, TheStatusReplyUploadsTheProfiledFramesAndTheirSamples)
{
    GameVersion2Flag = false;
    Profiler_Init(nullptr, 0);
    // Has to come before the frame starts: profiling is off until a debugger requests it, and the
    // ASSERT below confirms that the frame took up the request.
    Reply(Request(DEBUG_COMMAND_STATUS, {5, 1}));  // the debugger asks for profiling
    Profiler_StartFrame();
    ASSERT_TRUE(ProfilerOn);
    Profiler_Begin(1, 7);
    Profiler_End();
    Profiler_EndFrame();
    const Bytes status = Reply(Request(DEBUG_COMMAND_STATUS, {5, 1}));
    // The profiler block closes the reply: counts and totals, two records of
    // five words, the sample flag and one frame of 3 + 2 x 3 words.
    const size_t block = 4 + 12 + 4 + 2 * 20 + 4 + (3 + 2 * 3) * 4;
    ASSERT_GE(status.size(), block);
    size_t at = status.size() - block;
    EXPECT_EQ(U32(status, at), 1u);
    // The number of records, behind the frame count and 12 bytes of totals: the root and the one
    // call.
    EXPECT_EQ(U32(status, at + 16), 2u);
    at += 20;
    EXPECT_EQ(U32(status, at), 0u);        // the root
    EXPECT_EQ(U32(status, at + 12), 1u);   // its first child
    at += 20;
    EXPECT_EQ(U32(status, at), 100007u);   // code 7
    EXPECT_EQ(U32(status, at + 4), 1u);    // one call
    at += 20;
    EXPECT_EQ(U32(status, at), 1u);        // samples follow
    EXPECT_EQ(U32(status, at + 12), 2u);   // the frame's record count
    // The frame's three words end at 16 and the root's three at 28, so this is the first word of
    // the second record.
    EXPECT_EQ(U32(status, at + 28), 100007u);
    // The upload reset the tree: the next poll has no frames.
    const Bytes next = Reply(Request(DEBUG_COMMAND_STATUS, {5, 1}));
    EXPECT_EQ(U32(next, next.size() - 4), 0u);
    // The profiler was set up by this test and not by the fixture, so it is released here too.
    Profiler_Free();
}

}  // namespace
