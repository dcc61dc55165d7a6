// Audio groups: the AGRP table, group files written by the writer beside the
// game, the load thread's end seen through the tick, and unloading once the
// group's voices have stopped.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "audio/audio_groups.h"
#include "audio_tick_fixture.h"
#include "core/byte_order.h"
#include "game/async_queue.h"
#include "platform/thread.h"
#include "support/temp_game_folders.h"

namespace {

using ticktest::AudioTickTest;

// Opening for output truncates, so a test can replace a group file that SetUp wrote. Binary mode
// keeps the bytes unchanged on every platform.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream f(path, std::ios::binary);
    f.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
}

// Fixture with a loaded game file of five groups and, beside it, group files of which one is good
// and one is bad. Tests start loads and unloads through the manager, advance them with ticks, and
// read the outcome from group state, console text and the queue of async events.
class AudioGroupTest : public AudioTickTest {
protected:
    void SetUp() override
    {
        AudioTickTest::SetUp();
        // An ASSERT inside Enter returns only from Enter, so this wrapper is what stops SetUp when
        // the folders could not be made.
        ASSERT_NO_FATAL_FAILURE(folders.Enter("korvelt_groups_"));
        // a: group 0; w1, w2: group 1; g2: group 2 (bad file); g3: group 3 (no file); group 4 has none.
        kvtool::DataFileWriter w;
        // The last two numbers of a sound are its index in the group's audio and its group: w1 and
        // w2 are entries 0 and 1 of group 1.
        kvtool::SetGameSounds(w,
                              {Sound("a"), Sound("w1", 101, 0, 1), Sound("w2", 101, 1, 1), Sound("g2", 101, 0, 2),
                               Sound("g3", 101, 0, 3)},
                              {{true, soundtest::Wave(22050)}});
        kvtool::SetAudioGroupsChunk(w, {"audiogroup_default", "music", "bad", "missing", "empty"});
        Load(Build(w));
        std::string out, err;
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << out << err;
        ASSERT_TRUE(Audio_Prepare());
        // The entries differ in length so that a mixed-up index shows: w2 must get the 11,025
        // samples, half a second at 22,050 Hz.
        WriteFile(folders.game + "/audiogroup1.dat",
                  kvtool::AudioGroupFile({{true, soundtest::Wave(22050)}, {true, soundtest::Wave(11025)}}));
        std::vector<uint8_t> bad = kvtool::AudioGroupFile({{true, soundtest::Wave(100)}});
        // Only the chunk's tag at offset 8 is changed; the rest of the file stays well formed, so
        // the tag alone must cause the refusal.
        std::memcpy(bad.data() + 8, "SOND", 4);
        WriteFile(folders.game + "/audiogroup2.dat", bad);
        // Empties the queue so that the events counted later come from the test itself.
        AsyncRequests_FreeAll();
    }
    void TearDown() override
    {
        AsyncRequests_FreeAll();
        // The groups hold pointers to sound records, so they go before the base fixture's
        // teardown.
        g_AudioGroupManager.Clear();
        AudioTickTest::TearDown();
        folders.Leave();
    }

    // Ticks (bounded) until the group leaves Loading.
    void TickUntilLoaded(int32_t g)
    {
        // The state leaves Loading on a tick, not when the thread is done, so sleeping alone would
        // never end the wait. The bound makes a stuck load fail in the caller's checks after about
        // ten seconds instead of hanging.
        for (int i = 0; i < 10000 && g_AudioGroupManager.Get(g)->state == kGroupLoading; ++i) {
            Platform_Sleep(1);
            TickAt(ticktest::g_Now + 1000);
        }
    }

    // The audio-group events posted so far: their group ids.
    static std::vector<double> GroupEvents()
    {
        std::vector<double> ids;
        // The events are read but not removed, so the ids add up over a test: two loads of group 1
        // give 1, 1.
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
            int32_t map = -1;
            if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_SAVE_LOAD) continue;
            EXPECT_EQ(MapText(map, "type"), "audiogroup_load");
            ids.push_back(MapReal(map, "group_id"));
        }
        return ids;
    }

    testsupport::TempGameFolders folders;
};

TEST_F(AudioGroupTest, TheTableHoldsTheNamesAndTheSoundsOfEachGroup)
{
    ASSERT_EQ(AudioGroup_Count(), 5);
    EXPECT_STREQ(AudioGroup_Name(1), "music");
    EXPECT_STREQ(AudioGroup_Name(4), "empty");
    // 5 is the first index past the table and -1 the last one before it; both give the placeholder
    // name and not a null pointer.
    EXPECT_STREQ(AudioGroup_Name(5), "<undefined>");
    EXPECT_STREQ(AudioGroup_Name(-1), "<undefined>");
    AudioGroup* music = g_AudioGroupManager.Get(1);
    EXPECT_EQ(music->soundCount, 2);
    ASSERT_EQ(music->sounds.size(), 2u);
    // The group refers to the same records as the sound table, in table order, and holds no
    // copies.
    EXPECT_EQ(music->sounds[0], Audio_GetSound(1));
    EXPECT_EQ(music->sounds[1], Audio_GetSound(2));
    EXPECT_EQ(g_AudioGroupManager.Get(4)->soundCount, 0);
    EXPECT_EQ(music->state, kGroupUnloaded);
}

TEST_F(AudioGroupTest, GroupZeroIsAlwaysLoadedAndCannotBeLoadedAgain)
{
    EXPECT_FALSE(g_AudioGroupManager.Load(0));
    EXPECT_TRUE(g_AudioGroupManager.IsLoaded(0));
    EXPECT_EQ(g_AudioGroupManager.GetProgress(0), 100.0);
    EXPECT_FALSE(g_AudioGroupManager.Unload(0));
    // One below the range, one just past the five groups and one far outside.
    for (int32_t g : {-1, 5, 100}) {
        EXPECT_FALSE(g_AudioGroupManager.Load(g));
        EXPECT_FALSE(g_AudioGroupManager.IsLoaded(g));
        EXPECT_EQ(g_AudioGroupManager.GetProgress(g), 0.0);
    }
}

TEST_F(AudioGroupTest, MissingBadAndEmptyGroupsDoNotLoad)
{
    bool loaded = true;
    // A missing or malformed file is found within Load itself, so the message and the false result
    // come at once and the state is back at Unloaded without a tick.
    EXPECT_EQ(Printed([&] { loaded = g_AudioGroupManager.Load(3); }), "Failed to load audiogroup3.dat\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(g_AudioGroupManager.Get(3)->state, kGroupUnloaded);
    EXPECT_EQ(Printed([&] { loaded = g_AudioGroupManager.Load(2); }), "Format error loading audiogroup2.dat\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(g_AudioGroupManager.Get(2)->state, kGroupUnloaded);
    EXPECT_EQ(g_AudioGroupManager.Get(2)->fileData, nullptr);
    // A group without sounds is refused silently, before any file is reported missing.
    EXPECT_EQ(Printed([&] { loaded = g_AudioGroupManager.Load(4); }), "");
    EXPECT_FALSE(loaded);
    // The tick gives an event the chance to appear; failed loads must post none.
    TickAt(ticktest::g_Now + 1000);
    EXPECT_TRUE(GroupEvents().empty());
}

TEST_F(AudioGroupTest, BadGroupFilesGiveTheFormatLine)
{
    const std::vector<uint8_t> good = kvtool::AudioGroupFile({{true, soundtest::Wave(100)}});
    std::vector<std::vector<uint8_t>> cases;
    // These 12 bytes end right after the tag at offset 8, so the size field at 12 is missing.
    cases.push_back({good.begin(), good.begin() + 12});  // shorter than the chunk header
    std::vector<uint8_t> zero = good;
    std::memset(zero.data() + 12, 0, 4);  // chunk size 0
    cases.push_back(zero);
    std::vector<uint8_t> longer = good;
    // The chunk's data begins at 16, so a size equal to the whole file runs 16 bytes past its end.
    WriteLE32(longer.data() + 12, uint32_t(good.size()));  // chunk past the end
    cases.push_back(longer);
    std::vector<uint8_t> entry = good;
    // The offset is still positive as a signed 32-bit number, but adding 16 or more overflows one,
    // so a bounds check done in int32 could pass it.
    WriteLE32(entry.data() + 20, 0x7ffffff0u);  // entry outside the file
    cases.push_back(entry);
    // All cases use the same group, which also shows that a failed load leaves it ready for
    // another try.
    for (const auto& bytes : cases) {
        WriteFile(folders.game + "/audiogroup2.dat", bytes);
        bool loaded = true;
        EXPECT_EQ(Printed([&] { loaded = g_AudioGroupManager.Load(2); }), "Format error loading audiogroup2.dat\n");
        EXPECT_FALSE(loaded);
        EXPECT_EQ(g_AudioGroupManager.Get(2)->state, kGroupUnloaded);
    }
}

TEST_F(AudioGroupTest, ALoadEndsOnATickWithOneEventAndTheSoundsPlay)
{
    std::string printed = Printed([] { EXPECT_EQ(Audio_PlaySimpleSound(1, 1, 0), -1); });
    EXPECT_EQ(printed, "w1: Audio Group 1 is not loaded\n");
    printed = Printed([] {
        EXPECT_TRUE(g_AudioGroupManager.Load(1));
        // A second Load while the first is running returns false and prints nothing, so the
        // expected text holds one Loading line.
        EXPECT_FALSE(g_AudioGroupManager.Load(1));
    });
    EXPECT_EQ(printed, "Audio group 1 -> Loading...\n");
    EXPECT_FALSE(g_AudioGroupManager.IsLoaded(1));
    printed = Printed([&] { TickUntilLoaded(1); });
    EXPECT_EQ(printed, "Audio group 1 -> Loaded\n");
    EXPECT_TRUE(g_AudioGroupManager.IsLoaded(1));
    EXPECT_EQ(g_AudioGroupManager.GetProgress(1), 100.0);
    EXPECT_EQ(GroupEvents(), std::vector<double>{1.0});
    // A further tick after the load must not post the event again.
    TickAt(ticktest::g_Now + 1000);
    EXPECT_EQ(GroupEvents(), std::vector<double>{1.0});
    // The tick that ended the load also gave the records their mixer buffers; an unloaded record
    // has -1 here.
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0);
    EXPECT_GT(Audio_GetSound(2)->alBuffer, 0);
    EXPECT_FLOAT_EQ(Audio_SoundLength(2), 0.5f);
    EXPECT_GT(Audio_PlaySimpleSound(1, 1, 0), kVoiceIdBase);
    EXPECT_FALSE(g_AudioGroupManager.Load(1));
}

TEST_F(AudioGroupTest, UnloadingSilencesAtOnceAndFreesAfterTheLastVoiceStopped)
{
    ASSERT_TRUE(g_AudioGroupManager.Load(1));
    TickUntilLoaded(1);
    // A voice of group 0, there to show that unloading group 1 stops only its own voices.
    const int32_t other = Audio_PlaySimpleSound(0, 1, 1);
    const int32_t id = Audio_PlaySimpleSound(1, 1, 1);
    SoundVoice* v = Voice(id);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(Printed([] { EXPECT_TRUE(g_AudioGroupManager.Unload(1)); }), "Audio group 1 -> Unloading...\n");
    EXPECT_FALSE(g_AudioGroupManager.Unload(1));
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.0f);
    EXPECT_EQ(v->softStop, 1);
    EXPECT_EQ(Voice(other)->softStop, 0);
    EXPECT_FALSE(g_AudioGroupManager.IsLoaded(1));
    EXPECT_EQ(Audio_PlaySimpleSound(1, 1, 0), -1);
    // The voice still plays in silence after one tick, so the group has to keep its file data and
    // stay in Unloading.
    TickAt(ticktest::g_Now + 100000);
    EXPECT_EQ(g_AudioGroupManager.Get(1)->state, kGroupUnloading);
    std::string printed;
    // The number of further ticks is left open up to five. The text is collected over all of them,
    // so a repeated Unloaded line would also be noticed.
    for (int i = 0; i < 5 && g_AudioGroupManager.Get(1)->state == kGroupUnloading; ++i)
        printed += Printed([] { TickAt(ticktest::g_Now + 100000); });
    EXPECT_EQ(printed, "Audio group 1 -> Unloaded\n");
    EXPECT_FALSE(v->inUse);
    // Buffer, embedded pointer and file data are all reset, and the load that follows starts from
    // a clean record.
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, -1);
    EXPECT_EQ(Audio_GetSound(1)->embedded, nullptr);
    EXPECT_EQ(g_AudioGroupManager.Get(1)->fileData, nullptr);
    // and it loads again
    ASSERT_TRUE(g_AudioGroupManager.Load(1));
    TickUntilLoaded(1);
    EXPECT_TRUE(g_AudioGroupManager.IsLoaded(1));
    EXPECT_EQ(GroupEvents(), (std::vector<double>{1.0, 1.0}));
}

TEST(AudioGroupReader, BadTablesAreRefusedAndLeaveNoGroups)
{
    // image: 8 bytes of padding, then the chunk at 8
    auto image = [](std::vector<uint32_t> words) {
        std::vector<uint8_t> bytes(8 + 4 * words.size());
        // The words are little-endian and start at offset 8, so word i lies at 8 + 4 * i. Offsets
        // stored in the table count from the start of the image, not of the chunk.
        for (size_t i = 0; i < words.size(); ++i) WriteLE32(bytes.data() + 8 + 4 * i, words[i]);
        return bytes;
    };
    struct Case {
        std::vector<uint32_t> words;
        uint32_t size;
    };
    const Case cases[] = {
        {{}, 0},                  // no count
        {{3, 0}, 8},              // count past the chunk
        {{1, 16, 999}, 12},       // name offset outside the file
        {{1, 9999}, 8},           // entry outside the file
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = image(c.words);
        std::string error;
        // The reader gets the whole image as well as the chunk's place and size, because entries
        // and names may lie anywhere in the file.
        EXPECT_FALSE(AudioGroup_Load(bytes.data(), bytes.size(), 8, c.size, &error));
        EXPECT_FALSE(error.empty());
        EXPECT_EQ(AudioGroup_Count(), 0);
    }
    // a good table with an empty slot: the slot holds no group
    std::vector<uint8_t> bytes = image({2, 0, 20, 24, 'a' | ('b' << 8)});
    std::string error;
    // Count 2 at 8, slot 0 empty at 12, slot 1 at 16 pointing to the entry at 20, whose name
    // offset leads to "ab" at 24. The size of 12 covers only the count and the two slots.
    ASSERT_TRUE(AudioGroup_Load(bytes.data(), bytes.size(), 8, 12, &error)) << error;
    ASSERT_EQ(AudioGroup_Count(), 2);
    // The empty slot still takes up its index, so the count is 2 and the named group stays number
    // 1.
    EXPECT_EQ(g_AudioGroupManager.Get(0), nullptr);
    EXPECT_STREQ(AudioGroup_Name(1), "ab");
    EXPECT_STREQ(AudioGroup_Name(0), "<undefined>");
    // This test has no fixture, so it empties the global table itself.
    g_AudioGroupManager.Clear();
}

}  // namespace
