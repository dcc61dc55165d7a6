/*
 * Checks a text buffer that grows on demand through its append, grow and free calls, and then one
 * formatted print to standard output. Each buffer test fills a fresh CharBuffer, reads its text,
 * length and capacity fields directly, and frees the block before it ends. The length leaves out
 * the terminating zero, so the capacity has to stay above it.
 */
#include "game/char_buffer.h"

#include <gtest/gtest.h>

#include <string>

TEST(CharBuffer, FirstAppendMakesRoomForAtLeastSixteenBytes)
{
    CharBuffer buffer;
    CharBuffer_AppendFormat(&buffer, "%d", 7);
    EXPECT_STREQ(buffer.text, "7");
    EXPECT_EQ(buffer.length, 1);
    EXPECT_GE(buffer.capacity, 16);
    CharBuffer_Free(&buffer);
}

// Guards the overflow path: a text longer than the free room must grow the
// block and keep what was there.
TEST(CharBuffer, LongAppendGrowsAndKeepsEarlierText)
{
    CharBuffer buffer;
    CharBuffer_AppendFormat(&buffer, "head:");
    std::string longText(5000, 'x');
    char* text = CharBuffer_AppendFormat(&buffer, "%s|%d", longText.c_str(), 42);
    EXPECT_EQ(std::string(text), "head:" + longText + "|42");
    // "head:" gives 5, the run of x 5000 and "|42" 3, so the length is 5008 without the
    // terminator.
    EXPECT_EQ(buffer.length, 5 + 5000 + 3);
    EXPECT_GT(buffer.capacity, buffer.length);
    EXPECT_EQ(buffer.text[buffer.length], '\0');
    CharBuffer_Free(&buffer);
}

TEST(CharBuffer, ManySmallAppendsStayTerminated)
{
    CharBuffer buffer;
    std::string expected;
    for (int i = 0; i < 200; ++i) {
        CharBuffer_AppendFormat(&buffer, "%d,", i);
        expected += std::to_string(i) + ",";
        // ASSERT stops at the first bad append, before later ones bury the cause.
        ASSERT_EQ(std::string(buffer.text), expected);
    }
    CharBuffer_Free(&buffer);
}

TEST(CharBuffer, GrowUsesOneAndAHalfTimes)
{
    CharBuffer buffer;
    CharBuffer_Grow(&buffer, 20);
    // 20 x 1.5 = 30.
    EXPECT_EQ(buffer.capacity, 30);
    EXPECT_STREQ(buffer.text, "");
    CharBuffer_Grow(&buffer, 100);  // (100 + 0) x 1.5 beats 30 x 1.5
    EXPECT_EQ(buffer.capacity, 150);
    CharBuffer_Free(&buffer);
}

TEST(CharBuffer, FreeTwiceIsHarmless)
{
    CharBuffer buffer;
    CharBuffer_AppendFormat(&buffer, "abc");
    CharBuffer_Free(&buffer);
    EXPECT_EQ(buffer.text, nullptr);
    EXPECT_EQ(buffer.capacity, 0);
    EXPECT_EQ(buffer.length, 0);
    CharBuffer_Free(&buffer);
    EXPECT_EQ(buffer.text, nullptr);
}

TEST(LogPrintf, WritesToStandardOutput)
{
    testing::internal::CaptureStdout();
    int n = Log_Printf("Exception detected during headless!\n");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Exception detected during headless!\n");
    // The result counts characters written: 35 visible ones and spaces plus the newline.
    EXPECT_EQ(n, 36);
}
