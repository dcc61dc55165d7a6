// Input, time, display and environment variables.
#include <gtest/gtest.h>

#include <cmath>
#include <ctime>
#include <string>

#include "builtin_vars_support.h"
#include "core/memory_manager.h"
#include "game/builtin_vars_env.h"
#include "game/data_file.h"
#include "game/date_time.h"
#include "game/frame_stats.h"
#include "game/run_state.h"
#include "gfx/surface.h"
#include "input/io_state.h"
#include "sprite/font_table.h"

using namespace bvartest;

namespace {

// Drives the variable rows by name through the fixture's Set and Get helpers, then compares what
// comes back with the globals and input state behind them. Those globals outlive a case, so set-up
// puts the input state, the working folder, the frame measure, the pointer and the surface id at a
// known start. Tear-down clears the input state and the folder again and restores the font page
// size. A case that changes other state, such as the cursor sprite, puts it back itself.
class EnvVarsTest : public BuiltinVarsTest {
protected:
    void SetUp() override
    {
        BuiltinVarsTest::SetUp();
        IO_Clear();
        ForgetWorkingDirectory();
        // What other tests of this program leave: a frame's measure, the
        // pointer's place, the application surface.
        DeltaTimeMicroseconds = 0;
        g_MouseX[0] = g_MouseY[0] = 0;
        g_AppSurface.surfaceId = kNoApplicationSurface;
    }
    void TearDown() override
    {
        IO_Clear();
        ForgetWorkingDirectory();
        // FontPageSizeIsAnInt64 expects 1024 at its start and leaves 2048, so without this line a
        // repeated run in the same process would fail.
        FontTexturePageSize = 1024;
        BuiltinVarsTest::TearDown();
    }
    static void ForgetWorkingDirectory()
    {
        // The pointer must be nulled after the free: InitWorkingDirectory keeps a folder that is
        // already set, so a stale pointer would stop the next path from being taken.
        if (WorkingDirectory) MemoryManager::Free(WorkingDirectory);
        WorkingDirectory = nullptr;
    }
};

TEST_F(EnvVarsTest, WorkingFolderIsCutAfterTheLastSeparator)
{
    const struct {
        const char* path;
        const char* folder;
        const char* read;
    } cases[] = {
        {"/games/plonk/data.win", "/games/plonk/", "/games/plonk/"},
        {"C:\\games\\plonk\\data.win", "C:\\games\\plonk\\", "C:\\games\\plonk\\"},
        {"/games/a\\b\\data.win", "/games/", "/games/"},  // a forward slash wins over later backslashes
        {"data.win", "", ""},                             // empty stays empty, never the root "/"
    };
    for (const auto& c : cases) {
        ForgetWorkingDirectory();
        InitWorkingDirectory(c.path);
        ASSERT_NE(WorkingDirectory, nullptr) << c.path;
        EXPECT_STREQ(WorkingDirectory, c.folder);
        EXPECT_EQ(GetText("working_directory"), c.read);
    }
    // The last row left an empty but non-null string, which counts as set. The test for "already
    // set" is thus on the pointer, not on the text's length.
    InitWorkingDirectory("/other/data.win");  // already set: kept
    EXPECT_STREQ(WorkingDirectory, "");
}

TEST_F(EnvVarsTest, FolderTextsEndInASeparator)
{
    EXPECT_EQ(BuiltinVar_FolderText("/tmp"), "/tmp/");
    EXPECT_EQ(BuiltinVar_FolderText("/tmp/"), "/tmp/");
    EXPECT_EQ(BuiltinVar_FolderText("C:\\x\\"), "C:\\x\\");
    EXPECT_EQ(BuiltinVar_FolderText(""), "");
    // Where these folders lie depends on the machine, so just their ending is checked; a forward
    // slash is expected here.
    for (const char* name : {"program_directory", "temp_directory"}) {
        const std::string folder = GetText(name);
        ASSERT_FALSE(folder.empty()) << name;
        EXPECT_EQ(folder.back(), '/') << name;
    }
}

TEST_F(EnvVarsTest, KeyboardAndMouseWritesReachTheInputState)
{
    SetReal("keyboard_key", 65.5);  // rounds to 66 (halves to even)
    EXPECT_EQ(GetReal("keyboard_key"), 66);
    SetReal("keyboard_lastkey", 13);
    EXPECT_EQ(GetReal("keyboard_lastkey"), 13);
    SetReal("mouse_button", 2);
    SetReal("mouse_lastbutton", 3);
    // Read from the input state, not through the row, to show that the setter wrote there.
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_EQ(GetReal("mouse_lastbutton"), 3);
    EXPECT_EQ(GetReal("mouse_x"), 0);
}

TEST_F(EnvVarsTest, LastCharTakesTheFirstByteOfAString)
{
    RValue abc = Text("abc");
    Set("keyboard_lastchar", abc);
    EXPECT_EQ(GetText("keyboard_lastchar"), "a");
    // 66 is the character code of "B", so a setter that turned numbers into characters would show
    // up here.
    SetReal("keyboard_lastchar", 66);  // not a string: unchanged
    EXPECT_EQ(GetText("keyboard_lastchar"), "a");
    ReleaseValue(&abc);
}

TEST_F(EnvVarsTest, KeyboardStringTakesTextAndANumberClearsIt)
{
    // The accented letter takes two bytes in UTF-8, so this also shows that the text is kept
    // whole, where keyboard_lastchar takes one byte.
    RValue typed = Text("héllo");
    Set("keyboard_string", typed);
    EXPECT_EQ(GetText("keyboard_string"), "héllo");
    SetReal("keyboard_string", 5);
    EXPECT_EQ(GetText("keyboard_string"), "");
    ReleaseValue(&typed);
}

TEST_F(EnvVarsTest, CalendarRowsFollowTheCurrentTime)
{
    const std::tm now = CurrentDateTime();
    EXPECT_EQ(GetReal("current_year"), now.tm_year + 1900);
    // A bound that does not rest on CurrentDateTime: a zeroed tm would give 1900 on both sides of
    // the equality above and pass it.
    EXPECT_GE(GetReal("current_year"), 2000);
    EXPECT_EQ(GetReal("current_month"), now.tm_mon + 1);  // counted from 1
    EXPECT_GE(GetReal("current_month"), 1);
    EXPECT_EQ(GetReal("current_day"), now.tm_mday);
    EXPECT_EQ(GetReal("current_weekday"), now.tm_wday);
    const double t = GetReal("current_time");
    EXPECT_EQ(t, std::floor(t));  // whole milliseconds
}

TEST_F(EnvVarsTest, FontPageSizeIsAnInt64)
{
    // Get hands back the value with its kind, which must be checked before i64 is read from it.
    RValue size = Get("font_texture_page_size");
    EXPECT_EQ(size.Kind(), static_cast<uint32_t>(VALUE_INT64));
    EXPECT_EQ(size.i64, 1024);
    SetReal("font_texture_page_size", 2048);
    EXPECT_EQ(FontTexturePageSize, 2048);
    EXPECT_EQ(Get("font_texture_page_size").i64, 2048);
}

TEST_F(EnvVarsTest, IdentityAndDisplayRows)
{
    EXPECT_EQ(GetText("game_display_name"), g_GameData.displayName);
    EXPECT_EQ(GetText("game_project_name"), g_GameData.projectName);
    EXPECT_EQ(GetReal("webgl_enabled"), 1);
    EXPECT_EQ(GetReal("display_aa"), 0);
    EXPECT_EQ(GetReal("delta_time"), 0);
    DeltaTimeMicroseconds = 16667;  // the frame step's measure, read as is
    EXPECT_EQ(GetReal("delta_time"), 16667);
    DeltaTimeMicroseconds = 0;
    // Set-up left the surface id at kNoApplicationSurface. The row reads it as a signed 32-bit
    // number, so the expected real is negative, -17899859, and not 4277067437.
    EXPECT_EQ(GetReal("application_surface"), static_cast<int32_t>(0xFEEEDEAD));
    SetReal("cursor_sprite", 2.5);
    EXPECT_EQ(GetReal("cursor_sprite"), 2);
    // Tear-down does not reset this field, so the case does it here.
    g_RunState.cursorSprite = -1;
}

}  // namespace
