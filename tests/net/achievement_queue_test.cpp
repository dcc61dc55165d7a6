// The achievement and score post queue: its cache file byte by byte, the
// loader's record walk (damaged files included), the 2049-post limit and the
// pump driven frame by frame with the service made available.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/memory_manager.h"
#include "data/file_whole.h"
#include "net/achievement_queue.h"
#include "net/platform_update.h"
#include "support/temp_game_folders.h"

namespace {

constexpr const char* kCache = "playerachievementcache.dat";

void PutRecord(std::vector<uint8_t>& out, uint32_t kind, const std::string& name, uint32_t value)
{
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(kind >> (8 * i)));
    out.insert(out.end(), name.begin(), name.end());
    out.push_back(0);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

std::vector<uint8_t> CacheFile()
{
    size_t size = 0;
    char* bytes = File_LoadFromSaveArea(kCache, &size);
    if (bytes == nullptr) return {};
    std::vector<uint8_t> out(bytes, bytes + size);
    MemoryManager::Free(bytes);
    return out;
}

std::vector<std::string> QueueNames()
{
    std::vector<std::string> names;
    for (const AchievementPost* p = AchievementQueue_Head(); p; p = p->next) names.emplace_back(p->name);
    return names;
}

uint32_t FloatBits(float f)
{
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
}

class AchievementQueueTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("achq_"));
        AchievementQueue_Clear();
        Platform_SetAchievementsAvailable(false);
    }
    void TearDown() override
    {
        AchievementQueue_Clear();
        Platform_SetAchievementsAvailable(false);
        folders_.Leave();
    }
    void WriteCache(const std::vector<uint8_t>& bytes)
    {
        ASSERT_TRUE(File_SaveToSaveArea(kCache, bytes.data(), bytes.size()));
    }

    testsupport::TempGameFolders folders_;
};

TEST_F(AchievementQueueTest, CacheFileIsWrittenByteByByte)
{
    QueueAchievementPost(1, "hi", 0x01020304u);
    QueueAchievementPost(2, "", FloatBits(1.5f));
    std::vector<uint8_t> expected;
    PutRecord(expected, 1, "hi", 0x01020304u);
    PutRecord(expected, 2, "", FloatBits(1.5f));
    EXPECT_EQ(CacheFile(), expected);
    EXPECT_EQ(expected.size(), 11u + 9u);
}

TEST_F(AchievementQueueTest, EmptyQueueWritesNothing)
{
    SaveAchievementCache();
    EXPECT_FALSE(File_ExistsInSaveArea(kCache));
}

TEST_F(AchievementQueueTest, ThreeRecordsGiveThreePostsInFileOrder)
{
    std::vector<uint8_t> file;
    PutRecord(file, 1, "score", 42);
    PutRecord(file, 2, "first", FloatBits(100.0f));
    PutRecord(file, 3, "second", FloatBits(50.0f));
    WriteCache(file);
    LoadAchievementCache();
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"score", "first", "second"}));
    EXPECT_EQ(AchievementQueue_Head()->kind, 1);
    EXPECT_EQ(AchievementQueue_Head()->value, 42u);
    EXPECT_EQ(CacheFile(), file);  // written back the same
}

TEST_F(AchievementQueueTest, LoaderOnlyRunsOnAnEmptyQueue)
{
    std::vector<uint8_t> file;
    PutRecord(file, 1, "a", 1);
    WriteCache(file);
    QueueAchievementPost(2, "mine", 0);
    LoadAchievementCache();
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"mine"}));
}

// Damaged files: every record that does not fit entirely ends the reading.
TEST_F(AchievementQueueTest, DamagedFilesKeepOnlyTheWholeRecords)
{
    std::vector<uint8_t> good;
    PutRecord(good, 1, "ok", 7);
    struct Case {
        const char* what;
        std::vector<uint8_t> tail;
    };
    const std::vector<Case> cases = {
        {"nothing after", {}},
        {"kind only", {1, 0, 0, 0}},
        {"name without terminator", {1, 0, 0, 0, 'a', 'b', 'c'}},
        {"value cut short", {1, 0, 0, 0, 'x', 0, 1, 2}},
        {"eight bytes", {1, 0, 0, 0, 0, 1, 2, 3}},
    };
    for (const Case& c : cases) {
        AchievementQueue_Clear();
        std::vector<uint8_t> file = good;
        file.insert(file.end(), c.tail.begin(), c.tail.end());
        WriteCache(file);
        LoadAchievementCache();
        EXPECT_EQ(QueueNames(), (std::vector<std::string>{"ok"})) << c.what;
    }
    AchievementQueue_Clear();
    AchievementCache_Parse(nullptr, 0);
    EXPECT_EQ(AchievementQueue_Count(), 0);
    const uint8_t shortFile[] = {1, 0, 0};
    AchievementCache_Parse(shortFile, sizeof shortFile);
    EXPECT_EQ(AchievementQueue_Count(), 0);
}

TEST_F(AchievementQueueTest, MissingFileLeavesTheQueueEmpty)
{
    LoadAchievementCache();
    EXPECT_EQ(AchievementQueue_Count(), 0);
}

TEST_F(AchievementQueueTest, QueueHoldsAtMost2049Posts)
{
    for (int i = 0; i < 2049; ++i) QueueAchievementPost(1, "p", static_cast<uint32_t>(i));
    EXPECT_EQ(AchievementQueue_Count(), 2049);
    QueueAchievementPost(1, "dropped", 0);
    EXPECT_EQ(AchievementQueue_Count(), 2049);
    SaveAchievementCache();
    EXPECT_EQ(CacheFile().size(), 2049u * 10u);
}

TEST_F(AchievementQueueTest, PumpStaysIdleWithoutTheService)
{
    QueueAchievementPost(1, "a", 1);
    for (int i = 0; i < 5; ++i) Platform_Update();
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_IDLE);
    EXPECT_EQ(AchievementQueue_Count(), 1);
}

TEST_F(AchievementQueueTest, UnknownKindIsDroppedThenTheCounterComesDownFrom600)
{
    QueueAchievementPost(7, "odd", 0);
    QueueAchievementPost(1, "next", 5);
    Platform_SetAchievementsAvailable(true);
    Platform_Update();  // drops the kind-7 post
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"next"}));
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_BACKOFF);
    EXPECT_EQ(AchievementQueue_Backoff(), 600);
    for (int frame = 1; frame <= 600; ++frame) {
        Platform_Update();
        ASSERT_EQ(AchievementQueue_Backoff(), 600 - frame);
        ASSERT_EQ(AchievementQueue_State(), ACHIEVEMENT_BACKOFF);
    }
    Platform_Update();  // the 601st frame after the drop finds 0
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_IDLE);
    Platform_Update();  // the next frame sends
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_SENDING);
}

TEST_F(AchievementQueueTest, SentPostLeavesAndTheLastOneRemovesTheFile)
{
    QueueAchievementPost(2, "a", FloatBits(1.0f));
    QueueAchievementPost(3, "b", FloatBits(2.0f));
    Platform_SetAchievementsAvailable(true);
    Platform_Update();
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_SENDING);
    Platform_Update();  // waiting
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_SENDING);
    Platform_SetAchievementResult(ACHIEVEMENT_SENT);
    Platform_Update();
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"b"}));
    std::vector<uint8_t> expected;
    PutRecord(expected, 3, "b", FloatBits(2.0f));
    EXPECT_EQ(CacheFile(), expected);
    Platform_Update();
    Platform_SetAchievementResult(ACHIEVEMENT_SENT);
    Platform_Update();
    EXPECT_EQ(AchievementQueue_Count(), 0);
    EXPECT_FALSE(File_ExistsInSaveArea(kCache));
}

TEST_F(AchievementQueueTest, FailedPostMovesBehindTheOthersAndTheFileFollows)
{
    QueueAchievementPost(1, "a", 1);
    QueueAchievementPost(1, "b", 2);
    QueueAchievementPost(1, "c", 3);
    Platform_SetAchievementsAvailable(true);
    Platform_Update();
    Platform_SetAchievementResult(ACHIEVEMENT_FAILED);
    Platform_Update();
    EXPECT_EQ(AchievementQueue_State(), ACHIEVEMENT_BACKOFF);
    EXPECT_EQ(AchievementQueue_Backoff(), 600);
    EXPECT_EQ(QueueNames(), (std::vector<std::string>{"b", "c", "a"}));
    std::vector<uint8_t> expected;
    PutRecord(expected, 1, "b", 2);
    PutRecord(expected, 1, "c", 3);
    PutRecord(expected, 1, "a", 1);
    EXPECT_EQ(CacheFile(), expected);
}

TEST_F(AchievementQueueTest, FlushWritesTheQueue)
{
    QueueAchievementPost(1, "a", 1);
    ASSERT_TRUE(File_DeleteFromSaveArea(kCache));
    AchievementCache_Flush();
    EXPECT_EQ(CacheFile().size(), 10u);
}

}  // namespace
