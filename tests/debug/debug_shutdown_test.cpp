// The real program that waits for a debugger at start must still end
// promptly however its debugger behaves: none at all, one that connects and
// leaves, one that stays connected while the game ends, one that floods
// requests and never reads a reply. A SIGTERM during the start-up wait ends
// the program before its game starts (no game code runs, exit code 128 + 15);
// the server is stopped before the program ends.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <string>
#include <vector>

#include "debug/debug_session.h"
#include "debug/wire_words.h"

namespace {

using debugsession::Bytes;
using debugsession::ProgramsBuilt;
using debugsession::Session;
using debugwire::Words;

enum class Debugger { None, ConnectsAndLeaves, StaysConnected, FloodsWithoutReading };
enum class Ending { Terminated, GameEnd };

struct ShutdownCase {
    const char* name;
    Debugger debugger;
    Ending ending;
    const char* mustSay;  // a line the program prints on the way out
};

// Requests for the game data as fast as the socket takes them, none of the
// replies read: the program's replies fill the connection both ways.
void Flood(int fd)
{
    const int flags = fcntl(fd, F_GETFL);
    fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    const Bytes request = Words({0xBE11C0DEu, 44, 16, 2});
    std::vector<uint8_t> many;
    for (int i = 0; i < 4096; ++i) many.insert(many.end(), request.begin(), request.end());
    // Bounded: 256 MB at most, though the connection fills long before.
    for (int i = 0; i < 4096; ++i) {
        if (send(fd, many.data(), many.size(), MSG_NOSIGNAL) <= 0) break;
        poll(nullptr, 0, 1);
    }
    fcntl(fd, F_SETFL, flags);
}

class DebugShutdown : public ::testing::TestWithParam<ShutdownCase> {};

TEST_P(DebugShutdown, TheProgramEndsAndStopsItsDebugServer)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    const ShutdownCase& c = GetParam();
    Session s;
    ASSERT_TRUE(s.Launch("debuggable_game")) << s.Output();
    if (c.debugger != Debugger::None) {
        ASSERT_TRUE(s.Connect()) << s.Output();
    }
    if (c.debugger == Debugger::ConnectsAndLeaves) s.Disconnect();
    if (c.debugger == Debugger::FloodsWithoutReading) Flood(s.fd);
    if (c.ending == Ending::GameEnd) {
        // The empty breakpoint list lets the game start; its room code ends it.
        s.Send(Words({0xBE11C0DEu, 44, 20, 9, 0}));
    } else {
        // Still waiting for its debugger: a service stop.
        poll(nullptr, 0, 200);
        kill(s.child, SIGTERM);
    }
    int status = -1;
    ASSERT_TRUE(s.Finish(&status)) << "the program hung\n" << s.Output();
    const std::string all = s.Output();
    const int code = c.ending == Ending::GameEnd ? 0 : 128 + SIGTERM;
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == code) << status << "\n" << all;
    EXPECT_NE(all.find("Debug server stopped\n"), std::string::npos) << all;
    EXPECT_NE(all.find(c.mustSay), std::string::npos) << all;
    // The game runs only when its debugger lets it start.
    EXPECT_EQ(all.find("the game runs\n") != std::string::npos, c.ending == Ending::GameEnd) << all;
}

const ShutdownCase kCases[] = {
    {"NoDebuggerTerminated", Debugger::None, Ending::Terminated, "Script_Free called"},
    {"DebuggerLeftTerminated", Debugger::ConnectsAndLeaves, Ending::Terminated, "Debugger disconnected\n"},
    {"DebuggerStaysTerminated", Debugger::StaysConnected, Ending::Terminated, "Debugger connected\n"},
    {"DebuggerStaysGameEnds", Debugger::StaysConnected, Ending::GameEnd, "Debugger connected\n"},
    {"DebuggerNeverReadsTerminated", Debugger::FloodsWithoutReading, Ending::Terminated,
     "Debugger not taking replies: cut off\n"},
};

INSTANTIATE_TEST_SUITE_P(Endings, DebugShutdown, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; });

}  // namespace
