// The real program that waits for a debugger at start must still end
// promptly however its debugger behaves: none at all, one that connects and
// leaves, one that stays connected while the game ends, one that floods
// requests and never reads a reply. The window closing is the quit request
// SIGTERM raises; the server is stopped before the program ends.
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
enum class Ending { WindowClosed, GameEnd };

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
    const Bytes request = Words({0xBE11C0DEu, 44, 16, DEBUG_COMMAND_GAME_DATA});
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
        s.Send(Words({0xBE11C0DEu, 44, 20, DEBUG_COMMAND_BREAKPOINTS, 0}));
    } else {
        // Still waiting for its debugger: the window is closed.
        poll(nullptr, 0, 200);
        kill(s.child, SIGTERM);
    }
    int status = -1;
    ASSERT_TRUE(s.Finish(&status)) << "the program hung\n" << s.Output();
    const std::string all = s.Output();
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << all;
    EXPECT_NE(all.find("Debug server stopped\n"), std::string::npos) << all;
    EXPECT_NE(all.find(c.mustSay), std::string::npos) << all;
    if (c.ending == Ending::GameEnd) {
        EXPECT_NE(all.find("the game runs\n"), std::string::npos) << all;
    }
}

const ShutdownCase kCases[] = {
    {"NoDebuggerWindowClosed", Debugger::None, Ending::WindowClosed, "Script_Free called"},
    {"DebuggerLeftWindowClosed", Debugger::ConnectsAndLeaves, Ending::WindowClosed, "Debugger disconnected\n"},
    {"DebuggerStaysWindowClosed", Debugger::StaysConnected, Ending::WindowClosed, "Debugger connected\n"},
    {"DebuggerStaysGameEnds", Debugger::StaysConnected, Ending::GameEnd, "Debugger connected\n"},
    {"DebuggerNeverReadsWindowClosed", Debugger::FloodsWithoutReading, Ending::WindowClosed,
     "Debugger not taking replies: cut off\n"},
};

INSTANTIATE_TEST_SUITE_P(Endings, DebugShutdown, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<ShutdownCase>& info) { return info.param.name; });

}  // namespace
