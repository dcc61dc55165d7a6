// The "-record" / "-playback" block: every field at its offset, little-endian,
// and a cut-off block at the end of a file is not applied.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "core/byte_order.h"
#include "input/input_frame_block.h"
#include "input/io_state.h"

namespace {

class FrameBlockTest : public testing::Test {
protected:
    void SetUp() override { IO_Clear(); }
    void TearDown() override { IO_Clear(); }
};

TEST_F(FrameBlockTest, FieldsSitAtTheirOffsets)
{
    g_KeyboardLastChar = 0x41;
    g_KeyboardString[0] = 0x263A;
    g_KeyboardString[1024] = 7;  // past the terminator: copied as it is
    g_KeyboardLastKey = 66;
    g_KeyboardKey = 65;
    g_KeyHeld[65] = 1;
    g_KeyReleased[66] = 1;
    g_KeyPressed[67] = 1;
    g_MouseLastButton[9] = 5;
    g_MouseButton[0] = 2;
    g_MouseHeld[1][2] = 1;
    g_MouseReleased[0][4] = 1;
    g_MousePressed[9][0] = 1;
    g_MouseWheelUp[3] = 1;
    g_MouseWheelDown[9] = 1;
    g_CursorScreenPos[0] = -5;
    g_CursorScreenPos[1] = 700;
    g_FrameMouseX = 123;
    g_FrameMouseY = -456;

    std::vector<uint8_t> block(kInputFrameBlockSize, 0xEE);
    InputFrameBlock_Encode(block.data());
    struct Field {
        int32_t offset;
        uint32_t value;  // an int32 field
    };
    for (const Field& f : {Field{0, 0x41}, Field{4, 0x263A}, Field{4 + 1024 * 4, 7}, Field{4104, 66}, Field{4108, 65},
                           Field{4880 + 9 * 4, 5}, Field{4920, 2}, Field{5130, static_cast<uint32_t>(-5)},
                           Field{5134, 700}, Field{5138, 123}, Field{5142, static_cast<uint32_t>(-456)}})
        EXPECT_EQ(ReadLE32(&block[f.offset]), f.value) << "offset " << f.offset;
    for (int32_t offset : {4112 + 65, 4368 + 66, 4624 + 67, 4960 + 5 + 2, 5010 + 4, 5060 + 45, 5110 + 3, 5129})
        EXPECT_EQ(block[offset], 1) << "offset " << offset;
    EXPECT_EQ(block[4112 + 66], 0);
    // Every byte of the block was written.
    for (size_t i = 0; i < block.size(); ++i) ASSERT_NE(block[i], 0xEE) << "byte " << i << " not written";
}

TEST_F(FrameBlockTest, ReadBackThroughAFile)
{
    std::FILE* f = std::tmpfile();
    ASSERT_NE(f, nullptr);
    g_KeyHeld[65] = 1;
    g_FrameMouseX = 40;
    g_MouseHeld[0][0] = 1;
    IO_WriteFrameBlock(f);
    EXPECT_EQ(std::ftell(f), kInputFrameBlockSize);
    // Half of a second block: a run cut off while writing.
    std::vector<uint8_t> half(kInputFrameBlockSize / 2, 1);
    std::fwrite(half.data(), 1, half.size(), f);
    IO_Clear();
    g_FrameMouseX = 0;
    g_MouseHeld[0][0] = 0;
    std::rewind(f);
    EXPECT_TRUE(IO_ReadFrameBlock(f));
    EXPECT_EQ(g_KeyHeld[65], 1);
    EXPECT_EQ(g_FrameMouseX, 40);
    EXPECT_EQ(g_MouseHeld[0][0], 1);
    EXPECT_FALSE(IO_ReadFrameBlock(f)) << "the cut-off block";
    EXPECT_EQ(g_KeyboardLastChar, 0) << "nothing of it is applied";
    EXPECT_EQ(g_FrameMouseX, 40);
    std::fclose(f);
}

}  // namespace
