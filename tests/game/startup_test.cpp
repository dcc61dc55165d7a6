/*
 * Runs start-up and shutdown, whole and in parts, and judges them by the step names sent to a
 * hook, the text captured from stdout and stderr, and the globals left behind. A full run goes
 * InitRuntime, RunState_SetGameFilePath, StartUp, ShutdownGame, RunState_Free, in that order. The
 * hook fills one shared list, which a test clears when it wants the steps of a single phase. The
 * smaller tests call the preparation table, display codes, splash, save folder and scheduler
 * directly.
 */
#include "game/startup.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/buffer.h"
#include "data/save_record_io.h"
#include "game/game_save.h"
#include "game/init_functions.h"
#include "game/room_transitions.h"
#include "room/room.h"
#include "core/timing.h"
#include "data/ds_grid.h"
#include "data/file_sandbox.h"
#include "game/command_line.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "game/main_loop.h"
#include "game/run_state.h"
#include "gfx/display.h"
#include "gfx/draw_vertices.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_texture.h"
#include "core/builtin_images.h"
#include "gfx/vertex_batch.h"
#include "support/gpu_harness.h"
#include "support/temp_game_folders.h"
#include "platform/scheduler.h"
#include "vm/builtin_registry.h"

namespace {

// Shared by the hook and the tests. SetUp empties it, so positions in it count from the start of
// the test or from its last clear().
std::vector<std::string> g_steps;
void RecordStep(const char* step) { g_steps.push_back(step); }

// A final newline adds no empty line: "a\nb\n" gives "a" and "b". Blanks at the end of a line are
// kept, which is why some expected progress lines end in a space.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// The lines of `all` that are in `wanted`, in the order they came.
std::vector<std::string> Only(const std::vector<std::string>& all, const std::vector<std::string>& wanted)
{
    // Repeats in `all` are kept, so comparing the result with `wanted` fails on a line that is
    // missing, out of order or printed twice.
    std::vector<std::string> kept;
    for (const std::string& line : all)
        for (const std::string& w : wanted)
            if (line == w) kept.push_back(line);
    return kept;
}

class StartupTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_steps.clear();
        Startup_SetStepHook(RecordStep);
        CommandLine_Reset();
        // The process id keeps test processes running side by side apart. Tests within one process
        // share the path, so TearDown has to remove the folder.
        dir_ = std::filesystem::temp_directory_path() / ("kv_startup_" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override
    {
        Startup_SetStepHook(nullptr);
        Console_Reset();
        CommandLine_Reset();
        FileSandbox_Reset();
        std::filesystem::remove_all(dir_);
    }
    // Writes the bytes by count and in binary mode, so zero bytes inside `bytes` reach the file.
    // Returns the full path.
    std::string WriteFile(const char* name, const std::string& bytes)
    {
        std::string path = (dir_ / name).string();
        FILE* f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    std::filesystem::path dir_;
};

TEST_F(StartupTest, InitRuntimeRunsItsStepsInOrder)
{
    ASSERT_TRUE(InitRuntime());
    // The whole list is compared, so a step added to InitRuntime, dropped or moved needs the same
    // change here.
    std::vector<std::string> expected = {
        "MemoryManager::SetFailureCallback(OnAllocFailure)",
        "EmbeddedImages_Init(EmbeddedImages_DefaultTable())",
        "Timing_Init()",
        "Crc32_InitTable()",
        "IO_ClearInputBlock()",
        "MemoryManager::EnableBuckets()",
        "Platform_InitTempDirectory()",
        "Draw_InitCircleTable()",
        "InitBuiltinConstants()",
        "ViewPorts_Reset()",
        "Particles_Init()",
        "RunState_Init()",
        "BuiltinVar_Init()",
        "Path_InitTable()",
        "HighScore_Reset()",
        "ClearPendingLists()",
        "InitCameraFunctions()",
        "ProcessMessages()",
    };
    EXPECT_EQ(g_steps, expected);
    // Shows that RunState_Init took effect and was not just reported: -1 is its start value for
    // lives.
    EXPECT_EQ(g_RunState.lives, -1);
    ShutdownGame();
    RunState_Free();
}

// Rooms a run left behind (here a loaded room table with no game started,
// as the save fuzzer reaches it) go with the shutdown: a later run must not
// meet them, or the instances the collector freed with them.
TEST_F(StartupTest, ShutdownLetsGoOfTheRoomsARunLeft)
{
    ASSERT_TRUE(InitRuntime());
    IBuffer b(0, BUFFER_GROW, 1);
    SaveWriter w(&b);
    for (int32_t v : {1, 100000, 10000000, 1}) w.S32(v);  // one room, the id counters, present
    {
        // The scope destroys this room before the load, so the room counted below can only come
        // from the buffer.
        CRoom saved;
        saved.Serialise(&b);
    }
    // Writing left the position at the end of the data; the reader uses the same buffer and has to
    // start at its first byte.
    b.Seek(BUFFER_SEEK_START, 0);
    SaveReader r(&b);
    g_RunState.currentRoomIndex = 0;
    ASSERT_TRUE(LoadGameFromBuffer(r));
    // Without a room in the table here, the zero after the shutdown would prove nothing.
    ASSERT_EQ(KeptRooms_Count(), 1);
    ShutdownGame();
    RunState_Free();
    EXPECT_EQ(KeptRooms_Count(), 0);
    EXPECT_EQ(g_RunState.currentRoom, nullptr);
}

// A whole start-up on an empty container: every progress line in order,
// ending with the entry into the main loop, then a shutdown that closes the
// file handles.
TEST_F(StartupTest, StartUpProgressLinesAndShutdown)
{
    // The explicit length 8 matters: built from the literal alone, the string would end at the
    // first zero byte, after "FORM". The four zero bytes are the container's size, so it holds no
    // chunks.
    std::string path = WriteFile("empty.win", std::string("FORM\0\0\0\0", 8));
    ASSERT_TRUE(InitRuntime());
    RunState_SetGameFilePath(path.c_str());
    Console_EnableStartupOutput();
    // Drops the steps of InitRuntime, so the positions compared below belong to StartUp alone.
    g_steps.clear();
    testing::internal::CaptureStdout();
    StartUp();
    std::string out = testing::internal::GetCapturedStdout();

    std::vector<std::string> progress = {
        "Create Error Form", "Get Resolution", "Create Window", "Init Graphics", "GR_D3D_Init()",
        "Background_InitTextures()", "Sprite_InitTextures()", "IO Init", "Process Messages", "Splash!",
        "Start Frame", "Part Create Textures", "Debug Init Remote Interface", "VM Init", "Create Load Form",
        "Do The Work", "LoadGameData()", "PrepareGame()", "Extension_Prepare() ", "Code_Constant_Prepare() ",
        "Script_Prepare() ", "TimeLine_Prepare() ", "Object_Prepare() ", "Room_Prepare() ", "InitGraphics() ",
        "Finished PrepareGame() ", "Run_Start"};
    // Only() leaves out other output, so new lines may appear between these without breaking the
    // test.
    EXPECT_EQ(Only(Lines(out), progress), progress);
    EXPECT_NE(out.find("TrovikLoadGame: " + path + "\n"), std::string::npos);

    // The loaded file's folder is the sandbox's game folder.
    EXPECT_EQ(FileSandbox_GameFolder(), dir_.string() + "/");

    // Gives the position of the first report of a step, or -1 if it was not reported. EXPECT_LT
    // therefore fails when its right-hand step did not run, and a comparison with -1 shows that a
    // step was skipped.
    auto at = [](const char* step) {
        for (size_t i = 0; i < g_steps.size(); ++i)
            if (g_steps[i] == step) return static_cast<long>(i);
        return -1L;
    };
    EXPECT_LT(at("TrovikLoadGame()"), at("ScanGameHeader(g_GameData.image, g_GameData.size)"));
    EXPECT_LT(at("ScanGameHeader(g_GameData.image, g_GameData.size)"),
              at("MainWindow_Create(g_GameData.windowWidth, g_GameData.windowHeight)"));
    EXPECT_LT(at("StartUp_InitGraphics()"), at("LoadGameData()"));
    EXPECT_LT(at("LoadGameData()"), at("PrepareGame()"));
    EXPECT_LT(at("PrepareGame()"), at("MainLoop_Enter()"));
    // The audio status goes out once, after the game has been entered.
    EXPECT_LT(at("MainLoop_Enter()"), at("Audio_PostSystemStatus()"));
    EXPECT_EQ(std::count(g_steps.begin(), g_steps.end(), std::string("Audio_PostSystemStatus()")), 1);
    // Splash frames are skipped without "splash.png".
    EXPECT_EQ(at("ShowSplash()"), -1);

    // Starts the list again, so the positions below are those of the shutdown.
    g_steps.clear();
    ShutdownGame();
    EXPECT_NE(at("FileHandles_CloseAll()"), -1);
    EXPECT_LT(at("Gif_CloseAll()"), at("Buffers_Shutdown()"));  // the writers still write to their buffers
    // From here each pair begins with the step that ended the one before, which fixes one order
    // from GC_PreShutdown() to DLL_FreeAll(). Other steps may still run in between.
    EXPECT_LT(at("GC_PreShutdown()"), at("Buffers_Shutdown()"));
    EXPECT_LT(at("Buffers_Shutdown()"), at("GC_Shutdown()"));
    EXPECT_LT(at("GC_Shutdown()"), at("Ds_FreeAll()"));
    EXPECT_LT(at("Ds_FreeAll()"), at("GC_FullCollect()"));
    EXPECT_LT(at("GC_FullCollect()"), at("GC_ClearGenerations()"));
    EXPECT_LT(at("GC_ClearGenerations()"), at("DLL_FreeAll()"));
    EXPECT_EQ(g_GameData.image, nullptr);
    RunState_Free();
}

TEST_F(StartupTest, MissingGameFileEndsTheRunWithCodeOne)
{
    ASSERT_TRUE(InitRuntime());
    RunState_SetGameFilePath((dir_ / "missing.win").string().c_str());
    // ExitCode is global. Clearing it first shows that the 1 comes from this run, and clearing it
    // again afterwards keeps the failure from later tests.
    ExitCode = 0;
    testing::internal::CaptureStderr();
    StartUp();
    std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(ExitCode, 1);
    EXPECT_NE(err.find("Unable to find game!!: " + (dir_ / "missing.win").string()), std::string::npos);
    EXPECT_FALSE(GameRunning);
    ExitCode = 0;
    ShutdownGame();
    RunState_Free();
}

TEST_F(StartupTest, ChunksNotUnderstoodFailTheLoadAndStopBeforePreparation)
{
    // Sizes are stored lowest byte first. The chunk is a 4-byte tag, a 4-byte size and the 4 data
    // bytes "abcd", 12 in all, which is the \x0c in the container's header; the file is 20 bytes
    // long.
    std::string chunk = std::string("FORM\x0c\0\0\0", 8) + std::string("GEN8\x04\0\0\0abcd", 12);
    std::string path = WriteFile("one.win", chunk);
    ASSERT_TRUE(InitRuntime());
    RunState_SetGameFilePath(path.c_str());
    Console_EnableStartupOutput();
    ExitCode = 0;
    testing::internal::CaptureStdout();
    StartUp();
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("Failed to load the game\n"), std::string::npos);
    // The start-up test expects this text as a progress line, so its absence shows that StartUp
    // stopped before preparing the game.
    EXPECT_EQ(out.find("PrepareGame()"), std::string::npos);
    EXPECT_EQ(ExitCode, 1);  // a failed load is no success to whoever started the game
    ExitCode = 0;
    ShutdownGame();
    RunState_Free();
}

// Release mode (checking flag 0) selects the fast grid accessors, which do
// not warn about strings mixed with numbers; checking mode selects them again.
TEST_F(StartupTest, ReleaseModeSwitchesTheGridAccessors)
{
    SetReleaseMode(0);
    EXPECT_EQ(CheckingFlag, 0);
    EXPECT_FALSE(DsGridCheckedMode);
    // Going back to 1 also leaves checking mode on for the tests that follow.
    SetReleaseMode(1);
    EXPECT_EQ(CheckingFlag, 1);
    EXPECT_TRUE(DsGridCheckedMode);
}

TEST_F(StartupTest, PrepareStepsCarryTheirFixedTexts)
{
    int count = 0;
    const PrepareStep* steps = PrepareGame_Steps(&count);
    std::vector<std::string> failures;
    // Steps with a null failureText have no message to show and are passed over. The rest are
    // gathered in table order, so the list below also fixes the order of the steps that can fail.
    for (int i = 0; i < count; ++i)
        if (steps[i].failureText) failures.push_back(steps[i].failureText);
    std::vector<std::string> expected = {"Failed to prepare extension packages.", "Failed to define the constants.",
                                         "Failed to compile the scripts.",
                                         "Failed to compile the actions in the time lines.",
                                         "Failed to compile the actions in the objects.", "Failed to prepare Sequences"};
    EXPECT_EQ(failures, expected);
}

int g_stepsRan = 0;
bool Succeeds() { return ++g_stepsRan, true; }
bool Fails() { return ++g_stepsRan, false; }

// Each failing step shows its own text and stops every later step.
TEST_F(StartupTest, PrepareFailureShowsItsTextAndStops)
{
    int count = 0;
    const PrepareStep* real = PrepareGame_Steps(&count);
    for (int failing = 0; failing < count; ++failing) {
        if (!real[failing].failureText) continue;
        // Works on a copy: the texts stay real while the functions are replaced, so no real
        // preparation runs.
        std::vector<PrepareStep> steps(real, real + count);
        for (PrepareStep& s : steps) s.run = Succeeds;
        steps[failing].run = Fails;
        g_stepsRan = 0;
        testing::internal::CaptureStderr();
        testing::internal::CaptureStdout();
        bool ok = PrepareGame_Run(steps.data(), count);
        // Both captures end before the checks, so that a failed check can print its message.
        std::string out = testing::internal::GetCapturedStdout();
        std::string err = testing::internal::GetCapturedStderr();
        EXPECT_FALSE(ok);
        // Compares all of stderr: the text of the failing step, one newline and nothing more.
        EXPECT_EQ(err, std::string(real[failing].failureText) + "\n");
        // The steps before the failing one run, and so does the failing one itself: with failing =
        // 2, steps 0, 1 and 2 make 3.
        EXPECT_EQ(g_stepsRan, failing + 1) << real[failing].failureText;
        EXPECT_EQ(out.find("Finished PrepareGame()"), std::string::npos);
    }
}

TEST_F(StartupTest, RoomPrepareCannotFail)
{
    int count = 0;
    const PrepareStep* steps = PrepareGame_Steps(&count);
    // Some steps may have no progress text, so the pointer is tested before the string is built.
    // The table's text includes its newline, unlike the split lines compared in the start-up test.
    for (int i = 0; i < count; ++i)
        if (steps[i].progress && std::string(steps[i].progress) == "Room_Prepare() \n") {
            EXPECT_EQ(steps[i].failureText, nullptr);
        }
}

TEST_F(StartupTest, InitFunctionsLabelsPrintInOrder)
{
    // The HighScore family reads hiscore.dat from the save area.
    testsupport::TempGameFolders folders;
    // A fatal failure inside a helper only leaves the helper. The macro ends this test too, so
    // InitFunctions does not run without its temporary folders.
    ASSERT_NO_FATAL_FAILURE(folders.Enter("init_functions_"));
    Console_EnableStartupOutput();
    testing::internal::CaptureStdout();
    InitFunctions();
    std::string out = testing::internal::GetCapturedStdout();
    ClearBuiltinFunctions();
    // The pieces join into one line that must match exactly, so a new function family has to add
    // its label here, in the order of registration.
    EXPECT_EQ(out,
              "HighScore..Game..Math..Graphic..Action..File..Resource..Interaction..3D..Particle..Misc..DS..Sound.."
              "Physics..Gamepad..Buffers..Networking..Shaders..InitPushFunctions...Pellix..Fini\n");
    folders.Leave();
}

TEST_F(StartupTest, DisplayModeCodes)
{
    // The three codes are looked up independently, and one outside its table gives -1 for its own
    // fields only: {6, 0, 1} is 1600 by 1200 with refresh rate -1 and depth 16. The rows step
    // through resolutions 1 to 6, rates 1 to 5 and depths 1 and 2, with codes beyond both ends.
    struct Case {
        int32_t r, f, d;
        DisplayModeRequest mode;
    } cases[] = {
        {1, 1, 1, {320, 240, 60, 16}},      {2, 2, 2, {640, 480, 70, 32}},  {3, 3, 0, {800, 600, 85, -1}},
        {4, 4, 3, {1024, 768, 100, -1}},    {5, 5, 2, {1280, 1024, 120, 32}}, {6, 0, 1, {1600, 1200, -1, 16}},
        {7, 6, 2, {-1, -1, -1, 32}},        {0, -1, -1, {-1, -1, -1, -1}},
    };
    for (const Case& c : cases) {
        DisplayModeRequest m = DisplayModeFromCodes(c.r, c.f, c.d);
        EXPECT_EQ(m.width, c.mode.width);
        EXPECT_EQ(m.height, c.mode.height);
        EXPECT_EQ(m.refreshRate, c.mode.refreshRate);
        EXPECT_EQ(m.colourDepth, c.mode.colourDepth);
    }
}

TEST_F(StartupTest, SplashLetterbox)
{
    // Left, top, right and bottom edges of the picture, as fractions of the window.
    float rect[4];
    // At the full height of 200 the picture is 400 wide, which leaves 400 of the 800 pixels: 200
    // on each side, or 0.25 of the width.
    Splash_Letterbox(800, 200, 200, 100, rect);  // window twice the image's aspect
    EXPECT_FLOAT_EQ(rect[0], 0.25f);
    EXPECT_FLOAT_EQ(rect[2], 0.75f);
    EXPECT_FLOAT_EQ(rect[1], 0.0f);
    // At the full width of 100 the picture is 50 high, so the bars are 25 pixels each.
    Splash_Letterbox(100, 100, 200, 100, rect);  // image wider: bars above and below
    EXPECT_FLOAT_EQ(rect[1], 0.25f);
    EXPECT_FLOAT_EQ(rect[3], 0.75f);
    // Both are 4:3, so the picture fills the window and there are no bars.
    Splash_Letterbox(640, 480, 320, 240, rect);
    EXPECT_FLOAT_EQ(rect[0], 0.0f);
    EXPECT_FLOAT_EQ(rect[3], 1.0f);
}

TEST_F(StartupTest, SplashNeedsTheFileOrTheBuiltinFlag)
{
    std::string path = WriteFile("g.win", "x");
    RunState_SetGameFilePath(path.c_str());
    // Makes the next GetGameFolder() work the folder out from the path just set, not return one
    // remembered from an earlier test.
    GameFolder_Forget();
    EXPECT_EQ(GetGameFolder(), dir_.string() + "/");
    EXPECT_FALSE(Splash_ShouldShow());
    // The three bytes are no picture: the file's presence alone decides. The answer changes within
    // one test, so it must not be remembered from the call above.
    WriteFile("splash.png", "png");
    EXPECT_TRUE(Splash_ShouldShow());
    RunState_SetGameFilePath(nullptr);
    GameFolder_Forget();
}

TEST_F(StartupTest, SplashShowsFiveLetterboxedFramesAndFreesItsTextureAfterwards)
{
    gpu::RecordingDevice& device = testsupport::UseRecordingDevice();
    // Window and back buffer get the same size, so the expected corner can be worked out in window
    // pixels.
    g_Display.clientWidth = g_Display.backBufferWidth = 200;
    g_Display.clientHeight = g_Display.backBufferHeight = 100;
    std::string path = WriteFile("g.win", "x");
    RunState_SetGameFilePath(path.c_str());
    GameFolder_Forget();
    // The built-in splash picture serves as a "splash.png".
    EmbeddedImages_Init(EmbeddedImages_DefaultTable());
    const auto* png = static_cast<const uint8_t*>(EmbeddedImages_GetData(17));
    ASSERT_NE(png, nullptr);
    WriteFile("splash.png", std::string(reinterpret_cast<const char*>(png), EmbeddedImages_GetSize(17)));
    // Reads a 32-bit number stored highest byte first. In a PNG the width is at byte 16 and the
    // height at byte 20, after the 8-byte signature and the length and type of the first chunk.
    // The bytes 0, 0, 1, 64 would give 256 + 64 = 320.
    auto bigEndian = [png](int at) {
        return double((png[at] << 24) | (png[at + 1] << 16) | (png[at + 2] << 8) | png[at + 3]);
    };
    float rect[4];
    Splash_Letterbox(200, 100, bigEndian(16), bigEndian(20), rect);
    const size_t before = device.textures.size();

    // Static because the clock's functions are lambdas without captures, which cannot reach a
    // local vector. It outlives the test, hence the clear().
    static std::vector<int64_t> sleeps;
    sleeps.clear();
    // Time stands still at 0 and a sleep is only written down, so the test sees the waits without
    // spending them.
    static const FrameClock clock{[] { return int64_t{0}; }, [](int64_t micros) { sleeps.push_back(micros); }};
    MainLoop_SetClock(&clock);
    for (int frame = 0; frame < 5; ++frame) Splash_Draw(frame);
    MainLoop_SetClock(nullptr);
    // Quads are collected in a batch; flushing hands over what is still waiting before the
    // device's records are read.
    Graphics::Flush();
    ASSERT_EQ(device.textures.size(), before + 1);  // made once
    // Five quads, one a frame; every frame after the first waits half a second.
    ASSERT_EQ(device.draws.size(), 5u);
    for (const gpu::DrawRecord& draw : device.draws) {
        // A quad is drawn as two triangles of three vertices each.
        EXPECT_EQ(draw.vertices.size(), 6 * sizeof(Vertex24));
        // The same texture in each draw shows that later frames reuse the one made for the first.
        EXPECT_EQ(draw.textures[0], device.draws[0].textures[0]);
    }
    EXPECT_EQ(sleeps, std::vector<int64_t>(4, 500000));
    Vertex24 corner;
    // The device keeps vertices as plain bytes, so the first one is copied out, not read through a
    // cast pointer.
    std::memcpy(&corner, device.draws[0].vertices.data(), sizeof(corner));
    // The first vertex is the top left corner: the letterbox fraction times the window's 200 by
    // 100 pixels.
    EXPECT_FLOAT_EQ(corner.x, rect[0] * 200.0f);
    EXPECT_FLOAT_EQ(corner.y, rect[1] * 100.0f);
    // Opaque white, so the picture's own colours are not tinted.
    EXPECT_EQ(corner.colour, 0xFFFFFFFFu);

    // A frame of -1 draws nothing here but gives the texture back, so the count returns to its
    // value before the splash.
    Splash_Draw(-1);
    EXPECT_EQ(device.textures.size(), before);
    RunState_SetGameFilePath(nullptr);
    GameFolder_Forget();
    g_Display = DisplayState{};
    Graphics::SetDevice(nullptr);  // later tests run without a display
}

TEST_F(StartupTest, SavePrePendIsTheSaveAreaLoggedOnce)
{
    // The final 1 replaces a value already in the environment, so the save area lands in the
    // test's folder, which TearDown deletes.
    setenv("KORVELT_SAVE_DIR", dir_.c_str(), 1);
    FileSandbox_SetSaveName("Game", false);
    // The answer is remembered after the first call. Forgetting it here makes that call work it
    // out and log it, whatever ran before.
    SavePrePend_Forget();
    Console_EnableStartupOutput();
    testing::internal::CaptureStdout();
    std::string first = GetSavePrePend();
    std::string second = GetSavePrePend();
    std::string out = testing::internal::GetCapturedStdout();
    unsetenv("KORVELT_SAVE_DIR");
    EXPECT_EQ(first, FileSandbox_SaveArea());
    EXPECT_EQ(first, second);
    // The whole output is compared, so a second line from the second call would fail here.
    EXPECT_EQ(out, "SavePrePend = " + first + "\n");
    SavePrePend_Forget();
}

class SchedulerTest : public testing::Test {
protected:
    void TearDown() override
    {
        // The release may print a line; capturing it and dropping the result keeps it out of the
        // test output.
        testing::internal::CaptureStdout();
        Scheduler_Release();
        testing::internal::GetCapturedStdout();
        Scheduler_SetCaps(SchedulerCaps{});
        SleepMargin = 10;
    }
};

TEST_F(SchedulerTest, SetLowersTheMarginAndReleaseRestoresIt)
{
    SleepMargin = 10;
    testing::internal::CaptureStdout();
    SetSchedulerResolution(1);
    EXPECT_EQ(SleepMargin, 1);
    EXPECT_EQ(GetSchedulerResolution(), 1);
    // A resolution of 0 sets nothing new: it ends the one in force, after which the resolution
    // reads -1 and the margin is back at 10.
    SetSchedulerResolution(0);
    std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(GetSchedulerResolution(), -1);
    EXPECT_EQ(SleepMargin, 10);
    EXPECT_EQ(out, "Setting scheduler resolution to 1\nUnsetting previous scheduler resolution of 1\n");
}

TEST_F(SchedulerTest, PeriodIsClampedToTheLimits)
{
    // Limits of 2 to 50 put both requests outside the range: 1 is raised to 2 and 500 is lowered
    // to 50.
    Scheduler_SetCaps(SchedulerCaps{2, 50});
    testing::internal::CaptureStdout();
    SetSchedulerResolution(1);
    EXPECT_EQ(GetSchedulerResolution(), 2);
    SetSchedulerResolution(500);
    EXPECT_EQ(GetSchedulerResolution(), 50);
    testing::internal::GetCapturedStdout();
}

}  // namespace
