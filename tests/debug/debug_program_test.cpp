// Once through the real program, as a developer would: a written game that
// allows debugging, "options.ini" beside it naming the test's datagram port,
// and the test as the debugger (announcement, connect, handshake, status,
// breakpoint list), after which the game starts, runs and ends.
#include <gtest/gtest.h>

#include <cstring>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "debug/debug_session.h"
#include "debug/expression_assembler.h"
#include "debug/wire_words.h"

namespace {

using debugsession::Ask;
using debugsession::CodeHandle;
using debugsession::CodeIndex;
using debugsession::ExpectPausedAt;
using debugsession::PausedAt;
using debugsession::ProgramsBuilt;
using debugsession::ReadFile;
using debugsession::Reader;
using debugsession::Session;
using debugsession::WatchRequest;
using debugwire::Bytes;
using debugwire::U32;
using debugwire::Words;

struct EventRow {
    uint32_t type, subtype, code;
    uint64_t address;
};

TEST(DebugProgram, ADeveloperConnectsToTheRealProgramAndTheGameRuns)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session run;
    ASSERT_TRUE(run.Launch("debuggable_game")) << run.Output();
    // The announcement: framed "KVS:Ping".
    ASSERT_EQ(run.announcement.size(), 20u);
    EXPECT_EQ(std::string(run.announcement.begin() + 12, run.announcement.end()), "KVS:Ping");
    const std::string early = run.Output();
    EXPECT_NE(early.find("Start debug server2\n"), std::string::npos);
    EXPECT_NE(early.find("Waiting for debugger to connect...\n"), std::string::npos);
    EXPECT_EQ(early.find("the game runs"), std::string::npos);  // it waits
    ASSERT_TRUE(run.Connect()) << run.Output();
    const int fd = run.fd;
    const std::string& folder = run.folder;
    const std::string& outPath = run.outPath;

    const Bytes status = Ask(fd, Words({0xBE11C0DEu, 44, 24, 1, 77, 0}));
    ASSERT_GE(status.size(), 20u);
    EXPECT_EQ(U32(status, 8), 1u);
    EXPECT_EQ(U32(status, 16), 77u);
    // The symbol blob is the debug-information file written beside the game.
    const std::string symbols = ReadFile(folder + "/data.qvdebug");
    ASSERT_FALSE(symbols.empty());
    Bytes blob = Words({0xBE11C0DEu, static_cast<uint32_t>(8 + symbols.size())});
    blob.insert(blob.end(), symbols.begin(), symbols.end());
    EXPECT_EQ(Ask(fd, Words({0xBE11C0DEu, 44, 16, 21})), blob);
    // Pages of a list and a buffer the game does not have.
    EXPECT_EQ(Ask(fd, Words({0xBE11C0DEu, 44, 32, 13, 1, 0, 5, 0})),
              Words({0xBE11C0DEu, 32, 13, 1, 0, 5, 0, 0xFFFFFFFFu}));
    EXPECT_EQ(Ask(fd, Words({0xBE11C0DEu, 44, 28, 16, 1, 40, 0})), Words({0xBE11C0DEu, 24, 16, 1, 40, 0xFFFFFFFFu}));
    // The running state with globals and instances asked: not paused, and no
    // room yet while the game waits for the breakpoint list.
    const Bytes state = Ask(fd, Words({0xBE11C0DEu, 44, 20, 11, 9}));
    ASSERT_GE(state.size(), 48u);
    EXPECT_EQ(U32(state, 8), 11u);
    EXPECT_EQ(U32(state, 12), 0u);
    EXPECT_EQ(U32(state, state.size() - 4), 0u);

    // The game data: the sections in order, tags most-significant byte first.
    const Bytes data = Ask(fd, Words({0xBE11C0DEu, 44, 16, 2}));
    ASSERT_GE(data.size(), 24u);
    EXPECT_EQ(U32(data, 8), 2u);
    EXPECT_EQ(Bytes(data.begin() + 12, data.begin() + 16), Bytes({0x5F, 0x52, 0x45, 0x56}));
    Reader r{data, 12};
    EXPECT_EQ(r.U(), 0x5645525Fu);
    EXPECT_EQ(r.U(), 15u);
    EXPECT_EQ(r.U(), 0u);
    EXPECT_EQ(r.U(), 0x434F4445u);  // CODE
    const uint32_t codes = r.U();
    EXPECT_GE(codes, 4u);
    for (uint32_t i = 0; i < codes; ++i) {
        r.U();
        r.S();
    }
    EXPECT_EQ(r.U(), 0x4F424A5Fu);  // OBJ_
    std::map<std::string, std::vector<EventRow>> objects;
    std::map<std::string, uint32_t> objectIndex;
    const uint32_t objectCount = r.U();
    for (uint32_t i = 0; i < objectCount; ++i) {
        const uint32_t index = r.U();
        for (int w = 0; w < 5; ++w) r.U();
        const std::string name = r.S();
        objectIndex[name] = index;
        std::vector<EventRow>& events = objects[name];
        for (uint32_t type = 0; type < 15; ++type) {
            const uint32_t n = r.U();
            for (uint32_t k = 0; k < n && r.at < data.size(); ++k) {
                EventRow e{type, r.U(), r.U(), 0};
                e.address = r.U64();
                r.S();
                events.push_back(e);
            }
        }
    }
    ASSERT_EQ(objects.count("obj_base"), 1u);
    ASSERT_EQ(objects["obj_base"].size(), 1u);
    const EventRow create = objects["obj_base"][0];
    EXPECT_EQ(create.type, 0u);
    EXPECT_EQ(create.address, uint64_t(create.code + 1) << 32);
    // The child inherits the create event: the same code under its own name.
    ASSERT_EQ(objects["obj_child"].size(), 1u);
    EXPECT_EQ(objects["obj_child"][0].code, create.code);
    EXPECT_EQ(objects["obj_child"][0].address, create.address);
    EXPECT_TRUE(objects["obj_plain"].empty());
    EXPECT_EQ(r.U(), 0x53435254u);  // SCRT
    ASSERT_EQ(r.U(), 1u);
    const uint32_t scriptCode = r.U();
    EXPECT_EQ(r.U64(), uint64_t(scriptCode + 1) << 32);
    EXPECT_EQ(r.U64(), 0u);  // its own code block
    EXPECT_NE(r.S().find("scr_a"), std::string::npos);
    EXPECT_EQ(r.U(), 0x46554E43u);  // FUNC
    const uint32_t functions = r.U();
    bool named = false;
    for (uint32_t i = 0; i < functions; ++i) named = r.S() == "show_debug_message" || named;
    EXPECT_TRUE(named);
    const uint32_t variables = r.U();
    for (uint32_t i = 0; i < variables; ++i) {
        EXPECT_GE(r.U(), 100000u);
        r.S();
    }
    EXPECT_EQ(r.U(), 0x43434F44u);  // CCOD
    ASSERT_EQ(r.U(), 2u);
    EXPECT_EQ(r.S(), "rm_only");
    const uint32_t roomCode = r.U();
    ASSERT_NE(roomCode, 0xFFFFFFFFu);
    EXPECT_EQ(r.U64(), uint64_t(roomCode + 1) << 32);
    // The instance's creation code, named by the written debug file.
    ASSERT_EQ(r.U(), 1u);
    const uint32_t instanceCode = r.U();
    EXPECT_NE(instanceCode, roomCode);
    EXPECT_EQ(r.U64(), uint64_t(instanceCode + 1) << 32);
    EXPECT_EQ(r.S(), "zsl_RoomCC_rm_only_0_Create");
    EXPECT_EQ(r.U(), objectIndex["obj_plain"]);
    // A room without a creation code: its name, the marker, no instances.
    EXPECT_EQ(r.S(), "rm_empty");
    EXPECT_EQ(r.U(), 0xFFFFFFFFu);
    EXPECT_EQ(r.U(), 0u);
    EXPECT_EQ(r.U(), 0x544D4C4Eu);  // TMLN
    ASSERT_EQ(r.U(), 1u);
    EXPECT_EQ(r.S(), "tl_one");
    ASSERT_EQ(r.U(), 1u);
    EXPECT_EQ(r.U(), 3u);
    const uint32_t momentCode = r.U();
    EXPECT_EQ(r.U64(), uint64_t(momentCode + 1) << 32);
    EXPECT_EQ(r.at, data.size());

    const Bytes breakpoints = Words({0xBE11C0DEu, 44, 20, 9, 0});
    send(fd, breakpoints.data(), breakpoints.size(), MSG_NOSIGNAL);

    int exitStatus = -1;
    ASSERT_TRUE(run.Finish(&exitStatus)) << ReadFile(outPath);
    const std::string all = ReadFile(outPath);
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << all;
    EXPECT_NE(all.find("Debugger connected\n"), std::string::npos) << all;
    EXPECT_NE(all.find("the game runs\n"), std::string::npos) << all;
}

TEST(DebugProgram, APausedGameShowsItsInstancesListBufferAndSurfacePixels)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session run;
    ASSERT_TRUE(run.Start("pausable_game")) << run.Output();
    const int fd = run.fd;
    const Bytes breakpoints = Words({0xBE11C0DEu, 44, 20, 9, 0});
    send(fd, breakpoints.data(), breakpoints.size(), MSG_NOSIGNAL);
    std::smatch m;
    std::string text;
    ASSERT_TRUE(run.WaitForOutput(std::regex("ids ([0-9]+) ([0-9]+) ([0-9]+)\n"), &m, &text)) << text;
    const uint32_t list = std::stoul(m[1].str()), buffer = std::stoul(m[2].str()), surface = std::stoul(m[3].str());

    const Bytes pause = Words({0xBE11C0DEu, 44, 16, 3});
    send(fd, pause.data(), pause.size(), MSG_NOSIGNAL);
    // Paused between frames: no code runs; the room's instances and the
    // textures and surfaces asked.
    const Bytes state = Ask(fd, Words({0xBE11C0DEu, 44, 20, 11, 1 | 4}));
    Reader r{state, 12};
    ASSERT_EQ(r.U(), 1u);
    r.U();
    r.U64();
    EXPECT_EQ(r.U64(), ~uint64_t{0});
    EXPECT_EQ(r.U(), 0u);  // globals not asked
    r.S();                 // console text
    EXPECT_GE(r.U(), 1u);  // ds_list pool
    for (int k = 0; k < 5; ++k) r.U();
    ASSERT_EQ(r.U(), 1u);
    const uint32_t id = r.U();
    EXPECT_EQ(r.U(), 0u);  // obj_walker
    EXPECT_EQ(r.U(), 0u);  // render state not asked
    const uint32_t textures = r.U(), surfaces = r.U();
    ASSERT_GE(surfaces, 1u);
    ASSERT_LT(textures, 10000u);
    for (uint32_t t = 0; t < textures; ++t) r.U();
    uint32_t surfaceTexture = 0xFFFFFFFFu;
    for (uint32_t k = 0; k < surfaces; ++k) {
        const uint32_t sid = r.U(), texture = r.U();
        if (sid == surface) surfaceTexture = texture;
    }
    EXPECT_NE(surfaceTexture, 0xFFFFFFFFu);
    EXPECT_EQ(r.S(), "");  // no error
    EXPECT_EQ(r.at, state.size());

    // The instance record begins with id, object_index, x and y.
    const Bytes record = Ask(fd, Words({0xBE11C0DEu, 44, 24, 7, 1, id}));
    ASSERT_GE(record.size(), 36u);
    EXPECT_EQ(Bytes(record.begin() + 12, record.begin() + 32),
              Words({1, id, 1, id, 0}));
    float x = 0, y = 0;
    std::memcpy(&x, record.data() + 32, 4);
    std::memcpy(&y, record.data() + 36, 4);
    EXPECT_EQ(x, 16.0f);
    EXPECT_EQ(y, 24.0f);

    // The list whole (three items, start -1).
    const Bytes page = Ask(fd, Words({0xBE11C0DEu, 44, 32, 13, 1, 0, list, 0xFFFFFFFFu}));
    Reader p{page, 12};
    EXPECT_EQ(p.U(), 1u);
    EXPECT_EQ(p.U(), 0u);
    EXPECT_EQ(p.U(), list);
    EXPECT_EQ(p.U(), 0u);
    EXPECT_EQ(p.U(), 3u);
    ASSERT_EQ(p.U(), 3u);
    for (double want : {10.0, 20.0, 30.0}) {
        const uint32_t kind = p.U();
        double value = 0;
        if (kind == 0) {
            const uint64_t bits = p.U64();
            std::memcpy(&value, &bits, 8);
        } else {
            value = static_cast<int32_t>(p.U());
        }
        EXPECT_EQ(value, want);
    }
    EXPECT_EQ(p.at, page.size());

    // The buffer's page 3 is its last: start 1,024, 476 bytes.
    const Bytes bytes = Ask(fd, Words({0xBE11C0DEu, 44, 28, 16, 1, buffer, 3}));
    ASSERT_EQ(bytes.size(), 12u + 4 + 28 + 476);
    EXPECT_EQ(Bytes(bytes.begin() + 12, bytes.begin() + 44), Words({1, buffer, 1500, 0, 1, 0, 1024, 476}));

    // The surface's pixels: 8 x 8 of opaque red, RGBA rows.
    const Bytes pixels = Ask(fd, Words({0xBE11C0DEu, 44, 28, 18, 1, surface, 0}));
    ASSERT_EQ(pixels.size(), 12u + 4 + 20 + 256);
    EXPECT_EQ(Bytes(pixels.begin() + 12, pixels.begin() + 36), Words({1, surfaceTexture, surface, 8, 8, 256}));
    Bytes red;
    for (int k = 0; k < 64; ++k) red.insert(red.end(), {0xFF, 0x00, 0x00, 0xFF});
    EXPECT_EQ(Bytes(pixels.begin() + 36, pixels.end()), red);
    // A surface that does not exist.
    EXPECT_EQ(Ask(fd, Words({0xBE11C0DEu, 44, 28, 18, 1, 999, 0})), Words({0xBE11C0DEu, 20, 18, 1, 0xFFFFFFFFu}));
    run.Kill();
}


size_t Count(const std::string& text, const std::string& what)
{
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// A developer's session: a breakpoint on the room code's first call, a
// watch, stepping over the call, into the next call and out of it, resume
// through a breakpoint whose condition is 0. Each stop is checked where the
// paused state says the code stands, and by what the game has printed.
TEST(DebugProgram, ABreakpointPausesTheGameAndStepsGoOverIntoAndOutOfCalls)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("stepping_game")) << s.Output();

    const Bytes data = Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2}));
    ASSERT_GE(data.size(), 24u);
    const uint32_t room = CodeIndex(data, "zsl_Room_rm_only_Create");
    ASSERT_NE(room, 0xFFFFFFFFu) << "no room code";
    const uint64_t roomAddress = uint64_t(room + 1) << 32;
    // The packer names a script's code after the script's own full name.
    const uint32_t inner = CodeIndex(data, "zsl_Script_zsl_Script_scr_inner");
    ASSERT_NE(inner, 0xFFFFFFFFu) << "no script code";
    const uint64_t innerAddress = uint64_t(inner + 1) << 32;
    // The first call (offset 0); one byte past an instruction start, which
    // sets nothing; and the push of "after" (offset 24) with a condition that
    // is 0, which the game runs through.
    Bytes list = Words({0xBE11C0DEu, 44, 0, 9, 3, static_cast<uint32_t>(roomAddress), static_cast<uint32_t>(roomAddress >> 32),
                        1, 0, static_cast<uint32_t>(roomAddress + 5), static_cast<uint32_t>(roomAddress >> 32), 1, 0,
                        static_cast<uint32_t>(roomAddress + 24), static_cast<uint32_t>(roomAddress >> 32), 1});
    const Bytes never = debugexpr::Expression("push.i 0\nconv.i.v\nret.v\n", true);
    const Bytes neverSize = Words({static_cast<uint32_t>(never.size())});
    list.insert(list.end(), neverSize.begin(), neverSize.end());
    list.insert(list.end(), never.begin(), never.end());
    const uint32_t listSize = static_cast<uint32_t>(list.size());
    std::memcpy(list.data() + 8, &listSize, 4);
    s.Send(list);

    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, roomAddress, 0);  // the breakpoint
    EXPECT_EQ(Count(s.Output(), "inside\n"), 0u);
    const Bytes watch = Ask(s.fd, WatchRequest(3, "push.i 6\npush.i 7\nmul.i.i\nconv.i.v\nret.v\n"));
    ASSERT_EQ(watch.size(), 32u);
    EXPECT_EQ(U32(watch, 16), 3u);
    EXPECT_EQ(U32(watch, 20), 0u);  // a real
    double value = 0;
    std::memcpy(&value, watch.data() + 24, 8);
    EXPECT_EQ(value, 42.0);
    // A watch that reads an undefined variable: "Unable to evaluate".
    const Bytes bad = Ask(s.fd, WatchRequest(4, "push.v self.zz_not_a_variable\nret.v\n"));
    EXPECT_NE(std::string(bad.begin(), bad.end()).find("Unable to evaluate"), std::string::npos);

    // Over the first call: the script runs whole, the stop is the next line.
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 1}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, roomAddress, 8);  // the line after the call
    EXPECT_EQ(Count(s.Output(), "inside\n"), 1u);
    // Into: the next line of the room code (the second call), then into the
    // called script, before it prints.
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, roomAddress, 12);  // the second call
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, innerAddress, 0);  // the script's first line
    EXPECT_EQ(Count(s.Output(), "inside\n"), 1u);
    // Out: the script finishes; the stop is back in the room code.
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 2}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, roomAddress, 20);  // the line after the second call
    EXPECT_EQ(Count(s.Output(), "inside\n"), 2u);
    EXPECT_EQ(Count(s.Output(), "after\n"), 0u);

    // Resumed, the game runs through the breakpoint whose condition is 0.
    s.Send(Words({0xBE11C0DEu, 44, 16, 4}));
    int exitStatus = -1;
    ASSERT_TRUE(s.Finish(&exitStatus)) << s.Output();
    const std::string all = s.Output();
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << all;
    EXPECT_EQ(Count(all, "after\n"), 1u) << all;
    EXPECT_EQ(all.find("ERROR"), std::string::npos) << all;
}

bool Told(const Session& s, const std::string& text)
{
    for (const auto& [kind, message] : s.messages)
        if (kind == 1 && message == text) return true;
    return false;
}

// A game shipped without its debug-information file has no line tables:
// steps stop at a code's first instruction and at its returns, and the
// debugger is told so at each stop.
TEST(DebugProgram, WithoutDebugInformationStepsStopAtFirstInstructionsAndReturns)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("stepping_game", false)) << s.Output();
    const Bytes data = Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2}));
    const uint64_t room = CodeHandle(data, "zsl_Room_rm_only_Create");
    const uint64_t inner = CodeHandle(data, "zsl_Script_zsl_Script_scr_inner");
    ASSERT_NE(room, 0u) << "no room code";
    ASSERT_NE(inner, 0u) << "no script code";
    s.Send(Words({0xBE11C0DEu, 44, 36, 9, 1, 0, uint32_t(room >> 32), 1, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, room, 0);
    static constexpr char kRule[] = ": no line table, so steps stop at its first instruction and its returns";
    // Into: the called script's first instruction.
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, inner, 0);
    EXPECT_TRUE(Told(s, std::string("Step stopped in zsl_Script_zsl_Script_scr_inner at its first instruction") + kRule));
    EXPECT_EQ(Count(s.Output(), "inside\n"), 0u);
    // Over: the script's return (ret.v at 32), after it printed.
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 1}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, inner, 32);
    EXPECT_TRUE(Told(s, std::string("Step stopped in zsl_Script_zsl_Script_scr_inner at the return at offset 32") + kRule));
    EXPECT_EQ(Count(s.Output(), "inside\n"), 1u);
    // Out: through the second call to the room code's exit (60).
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 2}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, room, 60);
    EXPECT_TRUE(Told(s, std::string("Step stopped in zsl_Room_rm_only_Create at the exit at offset 60") + kRule));
    EXPECT_EQ(Count(s.Output(), "inside\n"), 2u);
    EXPECT_EQ(Count(s.Output(), "after\n"), 1u);
    s.Send(Words({0xBE11C0DEu, 44, 16, 4}));
    int exitStatus = -1;
    ASSERT_TRUE(s.Finish(&exitStatus)) << s.Output();
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << s.Output();
}

// Watches on game variables: paused in the keeper's step event, a watch
// reads the instance's own variable (as self and by the instance's id) and a
// global variable.
TEST(DebugProgram, WatchesReadAnInstanceAndAGlobalVariable)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("watch_game")) << s.Output();
    const uint64_t step = CodeHandle(Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2})), "zsl_Object_obj_keeper_Step_0");
    ASSERT_NE(step, 0u) << "no step event code";
    s.Send(Words({0xBE11C0DEu, 44, 36, 9, 1, 0, uint32_t(step >> 32), 1, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, step, 0);
    struct Case {
        const char* listing;
        double value;
    } cases[] = {
        {"push.v self.hits\nret.v\n", 7.5},
        {"push.v 100001.hits\nret.v\n", 7.5},
        {"push.v global.score\nret.v\n", 42.25},
        {"push.v global.score\npush.v self.hits\nadd.v.v\nret.v\n", 49.75},
    };
    uint32_t id = 20;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.listing);
        const Bytes watch = Ask(s.fd, WatchRequest(id, c.listing));
        ASSERT_EQ(watch.size(), 32u) << std::string(watch.begin(), watch.end());
        EXPECT_EQ(U32(watch, 16), id);
        EXPECT_EQ(U32(watch, 20), 0u);  // a real
        double value = 0;
        std::memcpy(&value, watch.data() + 24, 8);
        EXPECT_EQ(value, c.value);
        ++id;
    }
    s.Kill();
}

// Paused between frames no code runs; a step of any mode asked then stops
// at the next instruction the game runs (the walker's step event), and the
// game goes on when resumed.
TEST(DebugProgram, AStepAskedBetweenFramesStopsAtTheNextInstructionRun)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("pausable_game")) << s.Output();
    const uint64_t walker = CodeHandle(Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2})), "zsl_Object_obj_walker_Step_0");
    ASSERT_NE(walker, 0u) << "no step event code";
    s.Send(Words({0xBE11C0DEu, 44, 20, 9, 0}));
    std::smatch m;
    std::string text;
    ASSERT_TRUE(s.WaitForOutput(std::regex("ids [0-9]+"), &m, &text)) << text;
    for (uint32_t mode : {1u, 2u, 0u}) {
        SCOPED_TRACE(mode);
        s.Send(Words({0xBE11C0DEu, 44, 16, 3}));
        ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
        EXPECT_EQ(PausedAt(s).code, ~uint64_t{0});  // between frames
        s.Send(Words({0xBE11C0DEu, 44, 20, 6, mode}));
        ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
        ExpectPausedAt(s, walker, 0);
        s.Send(Words({0xBE11C0DEu, 44, 16, 4}));
        ASSERT_TRUE(s.WaitPaused(false)) << s.Output();
    }
    s.Kill();
}

// Stepping over a call into a script that has a breakpoint: the game stops
// at that breakpoint, and after a resume at it again on the second call.
TEST(DebugProgram, ABreakpointInAScriptSteppedOverStopsTheStep)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("stepping_game")) << s.Output();
    const Bytes data = Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2}));
    const uint64_t room = CodeHandle(data, "zsl_Room_rm_only_Create");
    const uint64_t inner = CodeHandle(data, "zsl_Script_zsl_Script_scr_inner");
    ASSERT_NE(room, 0u) << "no room code";
    ASSERT_NE(inner, 0u) << "no script code";
    // Breakpoints at the first instruction of each (address low word 0).
    s.Send(Words({0xBE11C0DEu, 44, 52, 9, 2, 0, uint32_t(room >> 32), 1, 0, 0, uint32_t(inner >> 32), 1, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, room, 0);
    s.Send(Words({0xBE11C0DEu, 44, 20, 6, 1}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, inner, 0);
    EXPECT_EQ(Count(s.Output(), "inside\n"), 0u);
    // The status asked after the resume can only see the next pause.
    s.Send(Words({0xBE11C0DEu, 44, 16, 4}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    ExpectPausedAt(s, inner, 0);
    EXPECT_EQ(Count(s.Output(), "inside\n"), 1u);
    s.Send(Words({0xBE11C0DEu, 44, 16, 4}));
    int exitStatus = -1;
    ASSERT_TRUE(s.Finish(&exitStatus)) << s.Output();
    EXPECT_TRUE(WIFEXITED(exitStatus) && WEXITSTATUS(exitStatus) == 0) << s.Output();
    EXPECT_EQ(Count(s.Output(), "after\n"), 1u) << s.Output();
}

// A restart while paused at a breakpoint: the game runs on without its
// break words, restarts, and the breakpoint is back when it starts again.
TEST(DebugProgram, AfterARestartTheBreakpointsAreBackWhenTheGameStartsAgain)
{
    if (!ProgramsBuilt()) GTEST_SKIP() << "korvelt and korvelt-pack are not built";
    Session s;
    ASSERT_TRUE(s.Start("restart_game")) << s.Output();
    const Bytes data = Ask(s.fd, Words({0xBE11C0DEu, 44, 16, 2}));
    const uint32_t room = CodeIndex(data, "zsl_Room_rm_only_Create");
    ASSERT_NE(room, 0xFFFFFFFFu) << "no room code";
    s.Send(Words({0xBE11C0DEu, 44, 36, 9, 1, 0, room + 1, 1, 0}));
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    EXPECT_EQ(Count(s.Output(), "room starts\n"), 0u);
    s.Send(Words({0xBE11C0DEu, 44, 16, 14}));
    // The room code runs once without its break word, then the game starts
    // again and stops at the breakpoint before the room code prints again.
    ASSERT_TRUE(s.WaitPaused(true)) << s.Output();
    EXPECT_EQ(Count(s.Output(), "room starts\n"), 1u) << s.Output();
}

}  // namespace
