// The profiler against a scripted clock: call trees, overhead subtraction,
// the debugger's sample block and the dump file, checked exactly.
#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/console.h"
#include "core/header_flags.h"
#include "data/buffer.h"
#include "debug/profiler.h"
#include "game/run_state.h"
#include "support/recording_console.h"
#include "vm/code.h"

namespace {

// Readings still to be handed out, in order. The profiler takes one at a frame's start, one at its
// end, two in Profiler_Begin and one in Profiler_End, so a script must match the calls exactly;
// one reading more or less shifts all that follow.
std::deque<uint64_t> g_readings;
// The last reading handed out. Once a script has run dry, time stands still at this value.
uint64_t g_profilerNow = 0;

// Each read takes the next scripted reading, or the current time when none is left.
uint64_t ScriptedClock()
{
    if (g_readings.empty()) return g_profilerNow;
    g_profilerNow = g_readings.front();
    g_readings.pop_front();
    return g_profilerNow;
}

// Gives each test an uninitialised profiler, the scripted clock at 0, an empty folder for dump
// files and a captured debug console.
class Profiler : public testing::Test {
protected:
    void SetUp() override
    {
        // The profiler's state is global, so requests, pauses and records from an earlier test are
        // dropped before this one starts.
        Profiler_Free();
        Profiler_SetClock(ScriptedClock);
        g_readings.clear();
        g_profilerNow = 0;
        savedVersion2_ = GameVersion2Flag;
        // Samples are collected only for games without this flag, and most tests here read them or
        // the block they go into.
        GameVersion2Flag = false;
        // The test's name is part of the path, so tests do not find each other's dump files.
        dir_ = std::filesystem::temp_directory_path() /
               ("korvelt_profiler_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        Profiler_Free();
        Profiler_SetClock(nullptr);
        GameVersion2Flag = savedVersion2_;
        std::filesystem::remove_all(dir_);
    }

    // Replaces whatever was left of the previous script instead of adding to it, so unused
    // readings do not leak into the next frame.
    static void Script(std::initializer_list<uint64_t> readings) { g_readings.assign(readings); }

    // The sample block as u32 words (f32 fields read as their bit patterns).
    static std::vector<uint32_t> Block()
    {
        Buffer_Standard reply(0, BUFFER_GROW, 1);
        reply.Resize(1 << 16);
        reply.Seek(BUFFER_SEEK_START, 0);
        Profiler_WriteSamples(&reply);
        // The write position starts at 0, so after the call it is the number of bytes written; a
        // quarter of it is the number of words.
        std::vector<uint32_t> words(static_cast<size_t>(reply.position) / 4);
        std::memcpy(words.data(), reply.data, words.size() * 4);
        return words;
    }
    // Copies the bits rather than converting the value, as the block stores floats and integers
    // side by side in the same words.
    static float F(uint32_t bits)
    {
        float f;
        std::memcpy(&f, &bits, 4);
        return f;
    }
    // A file that does not exist reads as an empty string, so a comparison or search on the result
    // fails without a separate check.
    static std::string Read(const std::filesystem::path& p)
    {
        std::ifstream in(p);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    std::filesystem::path dir_;
    bool savedVersion2_ = false;
    testsupport::RecordingConsole debug_;
    // Must come after debug_, which it refers to: members are built in this order and destroyed in
    // reverse, so the capture ends while the console still exists.
    testsupport::ConsoleCapture debugCapture_{DebugConsole, debug_};
};

TEST_F(Profiler, WithoutADebuggerOrADumpFileTheFlagNeverTurnsOn)
{
    // No dump file is named and no request is made, so neither reason to profile is present.
    Profiler_Init(nullptr, 0);
    for (int i = 0; i < 3; ++i) {
        Profiler_StartFrame();
        EXPECT_FALSE(ProfilerOn);
        Profiler_BeginStep();
        Profiler_EndStep();
        Profiler_EndFrame();
    }
    EXPECT_EQ(Profiler_State().frameCount, 0);
    // With no frames counted the block is just the frame count, zero, and nothing follows it.
    EXPECT_EQ(Block(), std::vector<uint32_t>{0u});
}

TEST_F(Profiler, BeginAndEndSubtractTheProfilersOwnTime)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    // Start at 1000, two readings for each begin, one for each end, and 1200 for the frame's end.
    // The gap between a begin's two readings is the cost of the bookkeeping itself.
    Script({1000, 1010, 1013, 1020, 1025, 1040, 1100, 1200});
    Profiler_StartFrame();
    ASSERT_TRUE(ProfilerOn);
    Profiler_Begin(kProfileKindCode, 5);     // 3 µs of bookkeeping
    Profiler_Begin(kProfileKindBuiltin, 7);  // 5 more
    Profiler_End();                          // 1025 .. 1040
    Profiler_End();                          // 1013 .. 1100 less the child's 5
    Profiler_EndFrame();                     // 200 less all 8
    const ProfilerState& s = Profiler_State();
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[1].id, Profiler_RecordId(1, 5));
    // 1100 - 1013 = 87, less the 5 spent on opening the child. The child's own 15 stay in, as a
    // record's time includes the calls made inside it.
    EXPECT_EQ(s.records[1].time, 82u);
    EXPECT_EQ(s.records[1].firstChild, 2);
    EXPECT_EQ(s.records[2].id, Profiler_RecordId(0, 7));
    EXPECT_EQ(s.records[2].time, 15u);
    EXPECT_EQ(s.records[2].calls, 1u);
    // 1200 - 1000 = 200, less 3 and 5 of bookkeeping.
    EXPECT_EQ(s.totalFrameTime, 192u);
    EXPECT_EQ(s.overhead, 8u);
}

TEST_F(Profiler, AnEndWithNothingOpenIsIgnored)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    // The root, record 0, is always current when nothing else is open and must not be closed
    // itself.
    Profiler_End();
    EXPECT_EQ(Profiler_State().records.size(), 1u);
    EXPECT_EQ(Profiler_State().currentRecord, 0);
}

TEST_F(Profiler, AFrameWithNoCodeUploadsOnlyTheRoot)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    // One reading for the start and one for the end: 400 - 100 = 300.
    Script({100, 400});
    Profiler_StartFrame();
    Profiler_EndFrame();
    const std::vector<uint32_t> w = Block();
    ASSERT_EQ(w.size(), 9u);
    EXPECT_EQ(w[0], 1u);           // frames
    EXPECT_EQ(F(w[1]), 300.0f);    // frame time
    EXPECT_EQ(F(w[2]), 0.0f);      // step time
    EXPECT_EQ(F(w[3]), 0.0f);      // wall time: one frame start only
    EXPECT_EQ(w[4], 1u);           // the root alone, no records follow
    EXPECT_EQ(w[5], 1u);           // samples follow
    EXPECT_EQ(w[6], 300u);
    EXPECT_EQ(w[7], 0u);
    EXPECT_EQ(w[8], 1u);
    // The upload reset the tree: nothing more until the next profiled frame.
    EXPECT_EQ(Block(), std::vector<uint32_t>{0u});
}

TEST_F(Profiler, TheSampleBlockCarriesTheTreeAndItsLinks)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    // frame start; step start; DoAStep begin (2); code 3 begin (2); end; step end; step time; frame end
    Script({1000, 1001, 1001, 1001, 1002, 1002, 1050, 1060, 1060, 1100,
            // second frame: start, end
            2000, 2010});
    // The pairs of readings are equal, so no overhead is subtracted. Code 3 runs from 1002 to
    // 1050, which is 48, and the step from 1001 to 1060, which is 59.
    Profiler_StartFrame();
    Profiler_BeginStep();
    Profiler_Begin(kProfileKindCode, 3);
    Profiler_End();
    Profiler_EndStep();
    Profiler_EndFrame();
    Profiler_StartFrame();
    Profiler_EndFrame();
    const std::vector<uint32_t> w = Block();
    size_t at = 0;
    EXPECT_EQ(w[at++], 2u);
    EXPECT_EQ(F(w[at++]), 110.0f);   // 100 + 10
    EXPECT_EQ(F(w[at++]), 59.0f);
    EXPECT_EQ(F(w[at++]), 1000.0f);  // between the two frame starts
    ASSERT_EQ(w[at++], 3u);
    // Each row is id, calls, time, first child and next sibling. 600021 is the DoAStep marker and
    // 100003 is code 3; 0xFFFFFFFF means there is no such link. The root keeps no calls or time of
    // its own.
    const uint32_t tree[3][5] = {
        {0, 0, 0, 1, 0xFFFFFFFFu},
        {600021, 1, 59, 2, 0xFFFFFFFFu},
        {100003, 1, 48, 0xFFFFFFFFu, 0xFFFFFFFFu},
    };
    for (const auto& row : tree)
        for (uint32_t v : row) EXPECT_EQ(w[at++], v);
    EXPECT_EQ(w[at++], 1u);
    // Frame 1: its time, step time, 3 records with frame time and links.
    const std::vector<uint32_t> frame1 = {100, 59, 3,
                                          0, 0, 0xFFFF0001u,
                                          600021, 59, 0xFFFF0002u,
                                          100003, 48, 0xFFFFFFFFu};
    for (uint32_t v : frame1) EXPECT_EQ(w[at++], v);
    // Frame 2 ran no code: its records' frame times were reset by frame 1.
    const std::vector<uint32_t> frame2 = {10, 0, 3,
                                          0, 0, 0xFFFF0001u,
                                          600021, 0, 0xFFFF0002u,
                                          100003, 0, 0xFFFFFFFFu};
    for (uint32_t v : frame2) EXPECT_EQ(w[at++], v);
    // The block has 5 + 15 + 1 + 12 + 12 = 45 words; this catches any that are left over at the
    // end.
    EXPECT_EQ(at, w.size());
}

TEST_F(Profiler, VersionTwoGamesAndDumpFilesCollectNoSamples)
{
    // Set before Profiler_Init, which decides there whether samples are collected.
    GameVersion2Flag = true;
    Profiler_Init(nullptr, 0);
    EXPECT_FALSE(Profiler_State().sampling);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    Profiler_EndFrame();
    const std::vector<uint32_t> w = Block();
    // The four totals, the record count and the sample marker are still sent; that marker is 0 and
    // no frames follow it.
    ASSERT_EQ(w.size(), 6u);
    EXPECT_EQ(w[5], 0u);
}

TEST_F(Profiler, PausingStopsAtOnceAndResumingWaitsForTheNextFrame)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    EXPECT_TRUE(ProfilerOn);
    Profiler_SetPaused(true);
    EXPECT_FALSE(ProfilerOn);
    Profiler_StartFrame();
    EXPECT_FALSE(ProfilerOn);
    Profiler_SetPaused(false);
    // Resuming in the middle of a frame would measure only part of it, so the flag waits for the
    // next Profiler_StartFrame. Turning off, by a pause or by dropping the request, needs no such
    // wait.
    EXPECT_FALSE(ProfilerOn);
    Profiler_StartFrame();
    EXPECT_TRUE(ProfilerOn);
    Profiler_SetRequested(false);
    EXPECT_FALSE(ProfilerOn);
}

TEST_F(Profiler, ARequestBeforeStartUpIsKeptAndNothingRunsUninitialised)
{
    Profiler_SetRequested(true);
    // A frame start before Profiler_Init has no records to work with, so it must leave the flag
    // off even though a request is waiting.
    Profiler_StartFrame();
    EXPECT_FALSE(ProfilerOn);
    Profiler_Init(nullptr, 0);
    Profiler_StartFrame();
    EXPECT_TRUE(ProfilerOn);
}

TEST_F(Profiler, TwoCallersMakeTwoRecordsAndOneDumpLine)
{
    // The dump finds the name for code 4 in the global code list, so this object stands in as the
    // only entry. Code 9 is deliberately not listed.
    CCode fib(4, 0);
    fib.name = "zsl_Script_fib";
    fib.index = 4;
    CodeObjectList savedList = g_CodeObjectList;
    g_CodeObjectList.head = &fib;
    g_CodeObjectList.count = 1;
    // GameFilePath is a plain char pointer, so it gets a writable local array. It has to be
    // pointed back before the array goes out of scope.
    char gamePath[] = "/games/fib/data.win";
    char* savedPath = GameFilePath;
    GameFilePath = gamePath;

    const std::filesystem::path file = dir_ / "profile.txt";
    Profiler_Init(file.string().c_str(), 0);
    // Naming a dump file counts as a request by itself, and it switches sampling off.
    EXPECT_TRUE(Profiler_State().requested);
    EXPECT_FALSE(Profiler_State().sampling);
    for (int frame = 0; frame < 2; ++frame) {
        // The first frame ends at 16000 and the second starts at 20000, so the clock never runs
        // backwards.
        const uint64_t t = 10000 * (frame + 1);
        Script({t,
                t, t,              // begin DrawRoom
                t, t,              // begin fib
                t + 3000,          // end fib: 3 ms
                t + 4000,          // end DrawRoom: 4 ms
                t + 4000, t + 4000,  // begin code 9 (no name)
                t + 4000, t + 4000,  // begin fib
                t + 4500,          // end fib: 0.5 ms
                t + 5000,          // end code 9: 1 ms
                t + 6000});        // frame end
        Profiler_StartFrame();
        Profiler_Begin(kProfileKindMarker, 12);
        Profiler_Begin(kProfileKindCode, 4);
        Profiler_End();
        Profiler_End();
        Profiler_Begin(kProfileKindCode, 9);
        Profiler_Begin(kProfileKindCode, 4);
        Profiler_End();
        Profiler_End();
        Profiler_EndFrame();
    }
    // The root, DrawRoom, fib below DrawRoom, code 9 and fib below code 9. A record belongs to its
    // caller, so fib has two.
    EXPECT_EQ(Profiler_State().records.size(), 5u);
    EXPECT_FALSE(std::filesystem::exists(file));  // interval 0: only the final dump
    Profiler_FinalDump();

    // The dump merges records with the same id. Fib takes 3 + 0.5 = 3.5 ms a frame over 2 calls,
    // hence 1.750 for each call. Lines are ordered by time, largest first, and DrawRoom's 4 ms
    // include the 3 ms fib spent inside it. No step was opened, so the average step time is 0.
    const std::string expected =
        "/games/fib/data.win (Win32)\n"
        "\n"
        "Frame Count:                   2\n"
        "Frame total ms:                12\n"
        "Average frame time(ms):        6.00\n"
        "Average step time(ms):         0.00\n"
        "\n"
        "CALL                                               MS/FRAME     MS/CALL      CALLS/FRAME\n"
        "[DrawRoom]                                         4.000        4.000        1.000\n"
        "zsl_Script_fib                                     3.500        1.750        2.000\n"
        "<?>                                                1.000        1.000        1.000\n";
    EXPECT_EQ(Read(file), expected);
    EXPECT_NE(debug_.text.find("Dumping profile data to " + file.string() + "\n"), std::string::npos);

    GameFilePath = savedPath;
    g_CodeObjectList = savedList;
    // The name points to a string literal, so it is taken away before the object is destroyed.
    fib.name = nullptr;
}

TEST_F(Profiler, AnIntervalDumpsOnceItHasPassed)
{
    const std::filesystem::path file = dir_ / "every.txt";
    Profiler_Init(file.string().c_str(), 1);
    // Each frame: start, end, the interval check.
    Script({1000000, 1000100, 1000100,
            1500000, 1500100, 1500100,
            2100000, 2100100, 2100100});
    for (int i = 0; i < 3; ++i) {
        Profiler_StartFrame();
        Profiler_EndFrame();
        EXPECT_EQ(std::filesystem::exists(file), i == 2) << i;
    }
    // The frame that triggers the dump is already counted in it.
    EXPECT_NE(Read(file).find("Frame Count:                   3\n"), std::string::npos);
}

TEST_F(Profiler, AnIntervalOfZeroOrLessWritesOnlyTheFinalDump)
{
    for (int32_t interval : {0, -3}) {
        const std::filesystem::path file = dir_ / ("final" + std::to_string(interval) + ".txt");
        Profiler_Init(file.string().c_str(), interval);
        // Frames ten seconds apart: any interval of 1 or more would have dumped.
        for (int i = 0; i < 4; ++i) {
            const uint64_t t = 10000000ull * uint64_t(i + 1);
            // The third reading is there in case the interval is checked. If it is not taken, the
            // next Script call discards it.
            Script({t, t + 100, t + 100});
            Profiler_StartFrame();
            Profiler_EndFrame();
            EXPECT_FALSE(std::filesystem::exists(file)) << interval << " frame " << i;
        }
        Profiler_FinalDump();
        EXPECT_NE(Read(file).find("Frame Count:                   4\n"), std::string::npos) << interval;
        // Each interval gets a fresh profiler, so the frame count starts again from 0 for the
        // second file.
        Profiler_Free();
    }
}

TEST_F(Profiler, EngineMarkersNestAsRecordsOnlyWhileProfiling)
{
    Profiler_Init(nullptr, 0);
    {
        ProfileMarkerScope off(kProfileMarkerDrawRoom);  // not requested: nothing
    }
    // The root exists from Profiler_Init on, so one record means the scope added none.
    EXPECT_EQ(Profiler_State().records.size(), 1u);

    Profiler_SetRequested(true);
    Profiler_StartFrame();
    {
        ProfileMarkerScope room(kProfileMarkerDrawRoom);
        // Scopes close in reverse order of declaration, so this one ends before the room's and the
        // nesting of the records stays correct.
        ProfileMarkerScope view(kProfileMarkerDrawTheRoom);
        // A pause between open and close still closes what was opened.
        Profiler_SetPaused(true);
    }
    const ProfilerState& s = Profiler_State();
    ASSERT_EQ(s.records.size(), 3u);
    EXPECT_EQ(s.records[1].id, Profiler_RecordId(kProfileKindMarker, 12));
    EXPECT_EQ(s.records[1].calls, 1u);
    EXPECT_EQ(s.records[1].firstChild, 2);
    EXPECT_EQ(s.records[2].id, Profiler_RecordId(kProfileKindMarker, 13));
    EXPECT_EQ(s.records[2].calls, 1u);
    EXPECT_TRUE(s.callStack.empty());
    EXPECT_STREQ(Profiler_MarkerName(kProfileMarkerHandleCollision), "HandleCollision");
    EXPECT_STREQ(Profiler_MarkerName(kProfileMarkerUpdateActiveLists), "UpdateActiveLists");
    EXPECT_STREQ(Profiler_MarkerName(kProfileMarkerStartFrame), "Start_Frame");
    EXPECT_STREQ(Profiler_MarkerName(kProfileMarkerEndFrame), "End_Frame");
}

TEST_F(Profiler, RecordsWithNoNameDumpAsUnknown)
{
    CodeObjectList savedList = g_CodeObjectList;
    // With an empty list no code index can be found, whatever other tests have loaded.
    g_CodeObjectList.head = nullptr;
    g_CodeObjectList.count = 0;
    const std::filesystem::path file = dir_ / "unknown.txt";
    Profiler_Init(file.string().c_str(), 0);
    struct Case {
        int32_t kind, index;
    };
    // A built-in and a code object past their tables, a marker past the
    // marker table, a kind that names nothing.
    const Case cases[] = {{kProfileKindBuiltin, 0x0FFFFFF0}, {kProfileKindCode, 12345}, {kProfileKindMarker, 40}, {3, 1}};
    // No readings are scripted, so all times are 0; records that took no time are still written to
    // the dump.
    Profiler_StartFrame();
    for (const Case& c : cases) {
        Profiler_Begin(c.kind, c.index);
        Profiler_End();
    }
    Profiler_EndFrame();
    Profiler_FinalDump();
    const std::string dump = Read(file);
    size_t unknown = 0;
    // The leading newline counts the mark only at the start of a line. Four lines are expected
    // because records are merged by id, not by the name they show.
    for (size_t at = dump.find("\n<?> "); at != std::string::npos; at = dump.find("\n<?> ", at + 1)) ++unknown;
    EXPECT_EQ(unknown, std::size(cases)) << dump;
    g_CodeObjectList = savedList;
}

TEST_F(Profiler, ADumpFileThatCannotBeOpenedIsReported)
{
    // A folder stands where the file should be.
    std::filesystem::create_directories(dir_ / "profile.txt");
    Profiler_Init((dir_ / "profile.txt").string().c_str(), 0);
    Profiler_StartFrame();
    Profiler_EndFrame();
    Profiler_FinalDump();
    EXPECT_NE(debug_.text.find("...FAILED to open file\n"), std::string::npos);
}

TEST_F(Profiler, TheDumpFilesFolderIsCreated)
{
    // The "save" folder does not exist yet; the fixture made only its parent.
    const std::filesystem::path file = dir_ / "save" / "profile.txt";
    Profiler_Init(file.string().c_str(), 0);
    Profiler_StartFrame();
    Profiler_EndFrame();
    Profiler_FinalDump();
    EXPECT_NE(Read(file).find("Frame Count:                   1\n"), std::string::npos);
}

TEST_F(Profiler, TheRecordTableGrowsPastItsFirstCapacity)
{
    Profiler_Init(nullptr, 0);
    Profiler_SetRequested(true);
    Profiler_StartFrame();
    // Each index is a different id, so none of the 300 calls shares a record. With the root that
    // makes 301, and built-in 299 ends up in record 300.
    for (int i = 0; i < 300; ++i) {
        Profiler_Begin(kProfileKindBuiltin, i);
        Profiler_End();
    }
    Profiler_EndFrame();
    const ProfilerState& s = Profiler_State();
    ASSERT_EQ(s.records.size(), 301u);
    EXPECT_EQ(s.records[300].id, Profiler_RecordId(0, 299));
    // The calls follow one another below the root, so they form one chain of siblings that must
    // survive the table's growth.
    EXPECT_EQ(s.records[299].nextSibling, 300);
    // Three words for the frame and three for each record: 3 + 3 * 301 = 906.
    EXPECT_EQ(s.samples.size(), 3u + 3u * 301u);
}

TEST_F(Profiler, MarkerNames)
{
    EXPECT_STREQ(Profiler_MarkerName(0), "HandleCollision");
    EXPECT_STREQ(Profiler_MarkerName(21), "DoAStep");
    EXPECT_STREQ(Profiler_MarkerName(24), "TickDebugger");
    // The last entry of the table is 27; an index past it gives null, which the dump shows as
    // "<?>".
    EXPECT_STREQ(Profiler_MarkerName(27), "None");
    EXPECT_EQ(Profiler_MarkerName(28), nullptr);
    EXPECT_STREQ(kProfilePlatformName, "Win32");
}

}  // namespace
