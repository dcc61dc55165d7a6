// The keyboard and mouse state: the window handlers and the per-frame update
// driven directly, by tables of event sequences.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "game/command_line.h"
#include "input/io_state.h"
#include "platform/window.h"

namespace {

// Input has two sides. The IO_On... handlers gather events on the window side, and IO_Update
// carries them over to the frame side, which the IO_Get... and IO_Is... readers report. A test
// therefore needs an update between an event and its check. All of it is global, so it is reset
// before and after each test.
class IoStateTest : public testing::Test {
protected:
    void SetUp() override { Reset(); }
    void TearDown() override
    {
        // Switched off before Reset, because its IO_Init acts on these settings and would take up
        // the input file again.
        g_CommandLine.recordInput = g_CommandLine.playbackInput = false;
        g_CommandLine.inputFile.clear();
        IO_Shutdown();
        Reset();
    }
    static void Reset()
    {
        PlatformKeyboard_ResetShift();
        IO_Init();
        IO_ClearInputBlock();
        g_WinMouseX = g_WinMouseY = 0;
        for (int32_t d = 0; d < kMouseDeviceCount; ++d) IO_ResetMouseDevice(d);
        // The first update seeds the window side from the frame side.
        IO_Update();
    }
    static void Type(uint32_t ch, int32_t times)
    {
        for (int32_t i = 0; i < times; ++i) IO_OnChar(ch);
    }
};

// One step of a key sequence: 'd' down, 'r' repeated down, 'u' up.
struct KeyStep {
    char what;
    int32_t key;
};
struct KeySequenceCase {
    const char* name;
    std::vector<KeyStep> steps;
    int32_t key, lastKey;
};

class KeySequenceTest : public IoStateTest, public testing::WithParamInterface<KeySequenceCase> {};

TEST_P(KeySequenceTest, CurrentAndLastKey)
{
    // No update runs between the steps, so the whole sequence falls into one frame and only its
    // final outcome is read.
    for (const KeyStep& s : GetParam().steps) {
        if (s.what == 'u')
            IO_OnKeyUp(s.key, 0);
        else
            IO_OnKeyDown(s.key, 0, s.what == 'r');
    }
    IO_Update();
    EXPECT_EQ(IO_GetKey(), GetParam().key);
    EXPECT_EQ(IO_GetLastKey(), GetParam().lastKey);
}

// Releasing the current key B hands "current" back to A only while B has not repeated; after a
// repeat it becomes 0. Releasing a key that is not current changes nothing. The last key survives
// every release, and codes outside 0..255 leave both values alone.
INSTANTIATE_TEST_SUITE_P(
    Sequences, KeySequenceTest,
    testing::Values(KeySequenceCase{"BUpBeforeRepeatGivesABack", {{'d', 'A'}, {'d', 'B'}, {'u', 'B'}}, 'A', 'B'},
                    KeySequenceCase{"BUpAfterRepeatGivesNone", {{'d', 'A'}, {'d', 'B'}, {'r', 'B'}, {'u', 'B'}}, 0, 'B'},
                    KeySequenceCase{"AUpWhileBCurrentKeepsB", {{'d', 'A'}, {'d', 'B'}, {'u', 'A'}}, 'B', 'B'},
                    KeySequenceCase{"OnlyKeyUpGivesNone", {{'d', 'A'}, {'u', 'A'}}, 0, 'A'},
                    KeySequenceCase{"CodeAbove255IsIgnored", {{'d', 'A'}, {'d', 300}, {'u', 300}}, 'A', 'A'},
                    KeySequenceCase{"NegativeCodeIsIgnored", {{'d', -1}}, 0, 0}),
    [](const testing::TestParamInfo<KeySequenceCase>& info) { return std::string(info.param.name); });

TEST_F(IoStateTest, KeyHeldASecondRaisesOnePress)
{
    int32_t presses = 0;
    IO_OnKeyDown('K', 0, false);
    for (int32_t frame = 0; frame < 60; ++frame) {
        // Imitates a keyboard's auto-repeat after its initial delay: frames 16 to 59 bring 44
        // repeats, and none of them may count as a new press.
        if (frame > 15) IO_OnKeyDown('K', 0, true);
        IO_Update();
        presses += IO_IsKeyPressed('K');
        EXPECT_TRUE(IO_IsKeyHeld('K'));
    }
    EXPECT_EQ(presses, 1);
    EXPECT_EQ(IO_GetKey(), 'K');
    EXPECT_EQ(IO_GetLastKey(), 'K');
}

// A key down and up between two frames is pressed and released, not held; a
// click between two frames shows only its release.
TEST_F(IoStateTest, PressAndReleaseBetweenFrames)
{
    IO_OnKeyDown('Q', 0, false);
    IO_OnKeyUp('Q', 0);
    IO_OnMouseDown(1, 3, 4);
    IO_OnMouseUp(1, 3, 4);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyPressed('Q'));
    EXPECT_TRUE(IO_IsKeyReleased('Q'));
    EXPECT_FALSE(IO_IsKeyHeld('Q'));
    EXPECT_FALSE(IO_IsMouseButtonPressed(1, 0));
    EXPECT_TRUE(IO_IsMouseButtonReleased(1, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 0);
    EXPECT_EQ(IO_GetLastMouseButton(0), 1);
    // An update without new events: pressed and released marks last for one frame only.
    IO_Update();
    EXPECT_FALSE(IO_IsKeyPressed('Q'));
    EXPECT_FALSE(IO_IsKeyReleased('Q'));
    EXPECT_FALSE(IO_IsMouseButtonReleased(1, 0));
}

TEST_F(IoStateTest, ButtonsAndWheelFollowTheFrames)
{
    IO_OnMouseDown(2, 0, 0);
    EXPECT_TRUE(IO_OnMouseWheelUp());
    IO_Update();
    EXPECT_TRUE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_IsMouseButtonDown(2, 0));
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_TRUE(IO_GetMouseWheelUp(0));
    EXPECT_FALSE(IO_GetMouseWheelDown(0));
    EXPECT_TRUE(IO_OnMouseWheelDown());
    // The button is still down but no longer newly pressed, and the upward wheel notch is gone
    // after its single frame.
    IO_Update();
    EXPECT_FALSE(IO_IsMouseButtonPressed(2, 0));
    EXPECT_TRUE(IO_IsMouseButtonDown(2, 0));
    EXPECT_FALSE(IO_GetMouseWheelUp(0));
    EXPECT_TRUE(IO_GetMouseWheelDown(0));
}

TEST_F(IoStateTest, KeyMapRedirectsEveryTable)
{
    IO_SetKeyMap(65, 66);
    EXPECT_EQ(IO_GetKeyMap(65), 66);
    // A code outside the map comes back unchanged.
    EXPECT_EQ(IO_GetKeyMap(300), 300);
    // The map is applied when the event arrives, so the tables only see key 66.
    IO_OnKeyDown(65, 0, false);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyHeld(66));
    EXPECT_TRUE(IO_IsKeyPressed(66));
    EXPECT_FALSE(IO_IsKeyHeld(65));
    EXPECT_EQ(IO_GetKey(), 66);
    EXPECT_EQ(IO_GetLastKey(), 66);
    // The up event goes through the map as well, so the mapping has to stay in place until the key
    // is released.
    IO_OnKeyUp(65, 0);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyReleased(66));
    IO_ResetKeyMap();
    EXPECT_EQ(IO_GetKeyMap(65), 65);
}

// keyboard_set_map stores any value: an entry outside 0..255 would index the
// tables out of range, so it drops the key on down and up.
TEST_F(IoStateTest, KeyMapEntryOutOfRangeDropsTheKey)
{
    // 256 and -1 are the first values beyond each end of the valid range.
    for (int32_t target : {256, -1, 100000}) {
        IO_SetKeyMap(70, target);
        IO_OnKeyDown(70, 0, false);
        IO_OnKeyUp(70, 0);
        IO_Update();
        EXPECT_EQ(IO_GetKey(), 0) << target;
        EXPECT_EQ(IO_GetLastKey(), 0) << target;
        // The dropped key must not leave a mark under any other code either.
        for (int32_t k = 0; k < kKeyCount; ++k) EXPECT_FALSE(IO_IsKeyPressed(k) || IO_IsKeyReleased(k)) << k;
    }
}

TEST_F(IoStateTest, TypedTextRestartsAfter1023Characters)
{
    // 1022 characters and the 'y' fill the text to 1023. The next one restarts it with the last
    // character kept in front, which gives "yz".
    Type('x', 1022);
    IO_OnChar('y');
    EXPECT_EQ(g_KeyboardStringLength, 1023);
    IO_OnChar('z');
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "yz");
    EXPECT_EQ(IO_GetLastChar(), 'z');
}

TEST_F(IoStateTest, BackspaceAndControlCharacters)
{
    // Backspace on empty text keeps the length at 0 instead of taking it below.
    IO_OnChar(8);
    EXPECT_EQ(g_KeyboardStringLength, 0);
    Type('a', 2);
    IO_OnChar(8);
    // Tab and escape add nothing to the text, yet they still become the last character.
    IO_OnChar(9);
    IO_OnChar(27);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "a");
    EXPECT_EQ(IO_GetLastChar(), 27);
    // One code point, read back as the two UTF-8 bytes C3 A9.
    IO_OnChar(0xE9);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "a\xC3\xA9");
}

// An assignment keeps 1024 code points; the next typed character restarts
// the text instead of writing past its 1025 slots.
TEST_F(IoStateTest, AssignedTextKeeps1024AndTypingRestartsIt)
{
    IO_SetKeyboardString(std::string(2000, 'q').c_str());
    // Each 'q' is one byte in UTF-8, so the byte count equals the number of code points kept.
    EXPECT_EQ(std::string(IO_GetKeyboardString()).size(), 1024u);
    EXPECT_EQ(g_KeyboardStringLength, 1024);
    IO_OnChar('r');
    // The restart keeps the last 'q' and adds the 'r', with the terminator in slot 2.
    EXPECT_EQ(g_KeyboardStringLength, 2);
    EXPECT_EQ(g_WinKeyboardString[2], 0u);
    IO_Update();
    EXPECT_STREQ(IO_GetKeyboardString(), "qr");
    IO_SetKeyboardString(nullptr);
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    // FF cannot occur in UTF-8 and turns into U+FFFD, the bytes EF BF BD. The literal is split
    // because "\xFFb" would read the b as another hex digit.
    IO_SetKeyboardString("\xFF" "b");
    EXPECT_STREQ(IO_GetKeyboardString(), "\xEF\xBF\xBD" "b");
}

struct SetterCase {
    int32_t value;
    int32_t kept;
};
class MouseButtonSetterTest : public IoStateTest, public testing::WithParamInterface<SetterCase> {};

TEST_P(MouseButtonSetterTest, StoresOnly1To5)
{
    // Starts from 3, so a refused value shows as 3 still being there.
    IO_SetMouseButton(3, 0);
    IO_SetLastMouseButton(3, 0);
    IO_SetMouseButton(GetParam().value, 0);
    IO_SetLastMouseButton(GetParam().value, 0);
    EXPECT_EQ(IO_GetMouseButton(0), GetParam().kept);
    EXPECT_EQ(IO_GetLastMouseButton(0), GetParam().kept);
}
// 0 is refused like 6 and -1, so these setters cannot be used to clear a button.
INSTANTIATE_TEST_SUITE_P(Values, MouseButtonSetterTest,
                         testing::Values(SetterCase{0, 3}, SetterCase{6, 3}, SetterCase{-1, 3}, SetterCase{1, 1},
                                         SetterCase{5, 5}));

TEST_F(IoStateTest, OutOfRangeReadersGiveNothing)
{
    // All five buttons are down, so a false for button 0 or 6 comes from the range check and not
    // from an idle mouse.
    for (int32_t b = 1; b <= 5; ++b) IO_OnMouseDown(b, 0, 0);
    IO_Update();
    EXPECT_TRUE(IO_IsMouseButtonDown(5, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(0, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(6, 0));
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 10));
    EXPECT_FALSE(IO_IsMouseButtonPressed(1, -1));
    EXPECT_FALSE(IO_IsKeyHeld(256));
    EXPECT_FALSE(IO_IsKeyHeld(-1));
    EXPECT_FALSE(IO_GetMouseWheelUp(10));
    EXPECT_EQ(IO_GetMouseButton(10), 0);
    EXPECT_EQ(IO_GetLastMouseButton(-1), 0);
    // Sets a known value first; the refused codes after it must leave 40 in place.
    IO_SetKey(40);
    for (int32_t key : {256, -1}) IO_SetKey(key);
    EXPECT_EQ(IO_GetKey(), 40);
}

// Setters: the key only on the frame side (the next update takes the live
// one), the last key on both sides with the live current key cleared, the
// last character as a sign-extended byte.
TEST_F(IoStateTest, ScriptSettersAndTheNextUpdate)
{
    IO_Update();
    IO_OnKeyDown('D', 0, false);
    IO_Update();
    IO_SetKey(200);
    EXPECT_EQ(IO_GetKey(), 200);
    // D is still down on the window side, so the update replaces the 200 set by hand.
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 'D');
    IO_SetLastKey(77);
    IO_Update();
    EXPECT_EQ(IO_GetLastKey(), 77);
    EXPECT_EQ(IO_GetKey(), 0);
    // Only the low byte C3 is kept: 195 as a signed byte is 195 - 256 = -61.
    IO_SetLastChar(0x1C3);
    EXPECT_EQ(IO_GetLastChar(), -61);
    IO_Update();
    EXPECT_EQ(IO_GetLastChar(), -61);
}

// Frame-side state set before the first frame survives into it.
TEST_F(IoStateTest, FirstUpdateSeedsTheWindowSideFromTheFrame)
{
    // The fixture has already run one update, so this makes the next one count as the first again.
    IO_ResetWindowInputTaken();
    IO_OnKeyDown('W', 0, false);
    IO_SetKey(90);
    IO_SetMouseButton(2, 0);
    g_KeyHeld[90] = 1;
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 90);
    EXPECT_EQ(IO_GetMouseButton(0), 2);
    EXPECT_TRUE(IO_IsKeyHeld(90));
    // What the window gathered before it is overwritten.
    EXPECT_FALSE(IO_IsKeyHeld('W'));
    // Later frame-side writes do not survive.
    IO_SetKey(91);
    // The window side was seeded with 90, so this update copies 90 back over the 91.
    IO_Update();
    EXPECT_EQ(IO_GetKey(), 90);
}

TEST_F(IoStateTest, ClearingOperations)
{
    IO_OnKeyDown('A', 0, false);
    IO_OnKeyDown('B', 0, false);
    IO_OnChar('t');
    IO_OnMouseDown(1, 0, 0);
    IO_OnMouseDown(3, 0, 0);
    IO_Update();
    IO_ClearKey('A');
    EXPECT_FALSE(IO_IsKeyHeld('A'));
    // Cleared on the window side too, otherwise the next update would bring the key back.
    EXPECT_EQ(g_WinKeyHeld[int('A')], 0);
    EXPECT_TRUE(IO_IsKeyHeld('B'));
    // A key or button number outside the tables is ignored, as with button 7 below.
    IO_ClearKey(999);
    IO_ClearMouseButton(1, 0);
    EXPECT_FALSE(IO_IsMouseButtonDown(1, 0));
    // Button 1 sits at index 0 of the held table.
    EXPECT_EQ(g_WinMouseHeld[0], 0);
    EXPECT_TRUE(IO_IsMouseButtonDown(3, 0));
    IO_ClearMouseButton(7, 0);
    IO_ClearKeyboard();
    EXPECT_FALSE(IO_IsKeyHeld('B'));
    EXPECT_EQ(IO_GetKey(), 0);
    EXPECT_EQ(IO_GetLastChar(), 0);
    // Clearing the keyboard leaves the typed text alone; IO_Clear at the end empties it.
    EXPECT_STREQ(IO_GetKeyboardString(), "t");
    IO_ResetMouseDevice(0);
    EXPECT_FALSE(IO_IsMouseButtonDown(3, 0));
    EXPECT_EQ(IO_GetLastMouseButton(0), 0);
    EXPECT_EQ(g_WinMouseLastButton, 0);
    IO_Clear();
    EXPECT_STREQ(IO_GetKeyboardString(), "");
    EXPECT_EQ(g_KeyboardStringLength, 0);
}

TEST_F(IoStateTest, PointerRecordZeroFollowsTheLeftButton)
{
    // Differs from the coordinates in the events below, so each check shows which source wrote the
    // record: 5 from the button event, 11 from the update.
    g_WinMouseX = 11;
    g_WinMouseY = 12;
    IO_OnMouseDown(1, 5, 6);
    EXPECT_EQ(g_PointerRecords[0].state, kPointerMouseDown);
    EXPECT_EQ(g_PointerRecords[0].x, 5);
    IO_CopyInputBlock();
    EXPECT_EQ(g_FramePointerRecords[0].state, kPointerMouseDown);
    IO_Update();
    EXPECT_EQ(g_PointerRecords[0].x, 11);
    EXPECT_EQ(g_PointerRecords[0].y, 12);
    EXPECT_EQ(g_MouseX[0], 11);
    EXPECT_EQ(g_FrameMouseY, 12);
    // Only the left button changes the record, so releasing button 2 leaves its state as it was.
    IO_OnMouseUp(2, 7, 8);
    EXPECT_EQ(g_PointerRecords[0].state, kPointerMouseDown);
    IO_OnMouseUp(1, 7, 8);
    EXPECT_EQ(g_PointerRecords[0].state, 0u);
    EXPECT_EQ(g_PointerRecords[0].x, 7);
    IO_ClearInputBlock();
    EXPECT_EQ(g_PointerRecords[0].x, 0);
}

class InputFileTest : public IoStateTest {
protected:
    void SetUp() override
    {
        IoStateTest::SetUp();
        path_ = testing::TempDir() + "korvelt_input_file.bin";
        // A file left by an earlier run would make the checks for its existence meaningless.
        std::remove(path_.c_str());
    }
    void TearDown() override
    {
        // The base class shuts input down first, so the file is no longer in use when it is
        // removed.
        IoStateTest::TearDown();
        std::remove(path_.c_str());
    }
    std::string path_;
};

TEST_F(InputFileTest, RecordCreatesTheFileAndKeepsLiveInput)
{
    g_CommandLine.recordInput = true;
    g_CommandLine.inputFile = path_;
    // Run again because the fixture's own call came while the switches were still off.
    IO_Init();
    IO_Update();
    IO_OnKeyDown('R', 0, false);
    IO_Update();
    EXPECT_TRUE(IO_IsKeyHeld('R'));
    IO_Shutdown();
    std::FILE* made = std::fopen(path_.c_str(), "rb");
    EXPECT_NE(made, nullptr);
    if (made) std::fclose(made);
}

// Playing back wins over recording; the live keyboard does nothing then,
// and neither does it when the playback file cannot be opened.
TEST_F(InputFileTest, PlaybackTakesNoLiveInput)
{
    // First with an empty file, which has no frame to play, then with no file at all. Live input
    // must stay ignored in both cases.
    for (bool exists : {true, false}) {
        if (exists) {
            std::FILE* f = std::fopen(path_.c_str(), "wb");
            ASSERT_NE(f, nullptr);
            std::fclose(f);
        } else {
            std::remove(path_.c_str());
        }
        g_CommandLine.recordInput = g_CommandLine.playbackInput = true;
        g_CommandLine.inputFile = path_;
        IO_Init();
        // Uses up the first update, which seeds the window side, so the events below would reach
        // the frame tables if live input were on.
        IO_Update();
        IO_OnKeyDown('P', 0, false);
        IO_OnMouseDown(1, 0, 0);
        IO_Update();
        EXPECT_FALSE(IO_IsKeyHeld('P')) << exists;
        EXPECT_FALSE(IO_IsMouseButtonDown(1, 0)) << exists;
        IO_Shutdown();
        std::FILE* f = std::fopen(path_.c_str(), "rb");
        EXPECT_EQ(f != nullptr, exists) << "playback never creates the file";
        if (f) std::fclose(f);
    }
}

}  // namespace
