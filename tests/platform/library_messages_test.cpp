/*
 * Captures the lines that library reports are turned into and checks their exact form. The fixture
 * routes messages to a sink that appends each line to a shared list, and takes the sink away after
 * the test. Reports are then raised by a direct call with ALSA's arguments or through SDL's own
 * logging, and the list is compared. Routing has to come before the report, since without a sink
 * the text is dropped.
 */
#include "platform/library_messages.h"

#include <gtest/gtest.h>

#include <SDL.h>

#include <string>
#include <vector>

namespace {

// Holds copies of the text, so a line can be checked after the sink has returned, whatever became
// of the buffer it was passed in.
std::vector<std::string> g_lines;

void Collect(const char* line) { g_lines.emplace_back(line); }

class LibraryMessagesTest : public testing::Test {
protected:
    void SetUp() override
    {
        g_lines.clear();
        LibraryMessages_Route(Collect);
    }
    void TearDown() override { LibraryMessages_Route(nullptr); }
};

// ALSA's reports read as its own handler prints them, one line each, the
// reason of a nonzero code after the text.
TEST_F(LibraryMessagesTest, AlsaReportsAreOneLineEach)
{
    LibraryMessages_AlsaReport("confmisc.c", 855, "parse_card", 0, "cannot find card '%s'", "0");
    LibraryMessages_AlsaReport("pcm.c", 2666, "snd_pcm_open_noupdate", -2, "Unknown PCM %s", "default");
    ASSERT_EQ(g_lines.size(), 2u);
    EXPECT_EQ(g_lines[0], "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'\n");
    // Only the start is compared, because the reason for code -2 is worded by the library.
    EXPECT_EQ(g_lines[1].rfind("ALSA lib pcm.c:2666:(snd_pcm_open_noupdate) Unknown PCM default: ", 0), 0u) << g_lines[1];
    EXPECT_EQ(g_lines[1].back(), '\n');
}

TEST_F(LibraryMessagesTest, ATextWithItsOwnNewlineKeepsOne)
{
    LibraryMessages_AlsaReport("a.c", 1, "f", 0, "ends in a newline\n");
    ASSERT_EQ(g_lines.size(), 1u);
    EXPECT_EQ(g_lines[0], "ALSA lib a.c:1:(f) ends in a newline\n");
}

TEST_F(LibraryMessagesTest, LongReportsAreCutBeforeTheirNewline)
{
    const std::string word(3000, 'x');
    LibraryMessages_AlsaReport("a.c", 1, "f", 0, "%s", word.c_str());
    ASSERT_EQ(g_lines.size(), 1u);
    // The newline counts towards the 1023 characters. The prefix "ALSA lib a.c:1:(f) " takes 19,
    // so 1003 of the 3000 x's remain before the newline at index 1022.
    EXPECT_EQ(g_lines[0].size(), 1023u);
    EXPECT_EQ(g_lines[0].back(), '\n');
    EXPECT_EQ(g_lines[0].find('\n'), 1022u);
}

TEST_F(LibraryMessagesTest, SdlLogGoesToTheSink)
{
    SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "no device %d", 3);  // shown at the default priority
    ASSERT_EQ(g_lines.size(), 1u);
    // SDL's message has no newline of its own; the prefix and the line end are added on the way to
    // the sink.
    EXPECT_EQ(g_lines[0], "SDL: no device 3\n");
}

TEST_F(LibraryMessagesTest, WithoutASinkNothingIsSaid)
{
    LibraryMessages_Route(nullptr);
    LibraryMessages_AlsaReport("a.c", 1, "f", 0, "dropped");
    SDL_LogCritical(SDL_LOG_CATEGORY_AUDIO, "dropped");
    EXPECT_TRUE(g_lines.empty());
}

}  // namespace
