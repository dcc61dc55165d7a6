// The path table: paths read from the PATH chunk (written by the data-file
// writer and walked like a game), added, duplicated, assigned and deleted at
// run time, and the reader's answers to malformed chunks.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "game/data_file_support.h"
#include "paths_chunk_writer.h"
#include "physics/path_table.h"
#include "support/raised_message.h"
#include "vm/asset_lookup.h"
#include "vm/runtime_error.h"

namespace {

// Tests the path table from two sides, filled from a PATH chunk and edited at run time. The table
// is set up after the data-file fixture and freed before it, so each test starts with an empty
// table. LoadPaths turns path descriptions into a file image, loads it and walks it, after which
// the tests read the table by slot index. The last test bypasses the writer and hands PATH_Load
// images built word by word.
class PathTableTest : public DataFileTest {
protected:
    void SetUp() override
    {
        DataFileTest::SetUp();
        Path_InitTable();
    }
    void TearDown() override
    {
        Path_FreeAll();
        DataFileTest::TearDown();
    }
    void LoadPaths(std::vector<kvtool::PathSpec> paths)
    {
        kvtool::DataFileWriter w;
        kvtool::SetPathsChunk(w, std::move(paths));
        Load(Build(w));
        std::string out, err;
        // On failure ASSERT_TRUE returns from this helper only; the calling test is marked as
        // failed but still runs on.
        ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    }
};

// The values go into the description unchecked, so a test can store what the setters would not
// accept, such as kind 7 or a precision of 1032. Each point is x, y and speed.
kvtool::PathSpec Spec(const char* name, int32_t kind, uint32_t closed, int32_t precision,
                      std::vector<kvtool::PathPointSpec> points)
{
    kvtool::PathSpec s;
    s.name = name;
    s.kind = kind;
    s.closed = closed;
    s.precision = precision;
    s.points = std::move(points);
    return s;
}

TEST_F(PathTableTest, ChunkFillsSlotsInOrderAndLeavesEmptyEntriesEmpty)
{
    kvtool::PathSpec gap;
    // An absent entry still takes its place in the chunk, so the path after it lands in slot 2 and
    // slot 1 stays empty.
    gap.present = false;
    LoadPaths({Spec("pth_square", 0, 1, 4, {{0, 0, 100}, {100, 0, 50}, {100, 100, 100}, {0, 100, 100}}), gap,
               Spec("pth_odd", 7, 0, 20, {{0, 0, 100}, {30, 40, 100}})});
    EXPECT_EQ(Path_GetCount(), 3);
    EXPECT_EQ(Path_CountUsed(), 2);
    EXPECT_FALSE(Path_Exists(1));
    EXPECT_EQ(Path_Data(1), nullptr);
    EXPECT_STREQ(Path_GetName(1), "<undefined>");
    EXPECT_STREQ(Path_GetName(0), "pth_square");
    EXPECT_EQ(Path_Find("pth_odd"), 2);
    // The text returned for an empty slot is a placeholder and must not be found as if it were a
    // name.
    EXPECT_EQ(Path_Find("<undefined>"), -1);
    int32_t kind = -1;
    EXPECT_EQ(FindAssetByName("pth_odd", &kind), 2) << "asset lookups find paths by name";
    EXPECT_EQ(kind, 5);
    const CPath* square = Path_Data(0);
    ASSERT_NE(square, nullptr);
    EXPECT_FLOAT_EQ(square->GetLength(), 400);
    EXPECT_EQ(square->GetPoint(1).speed, 50);
    const CPath* odd = Path_Data(2);
    EXPECT_EQ(odd->GetKind(), 7) << "kept as stored";
    EXPECT_EQ(odd->GetSampleCount(), 2) << "but sampled as a straight path";
    EXPECT_FALSE(odd->GetClosed());
    EXPECT_EQ(odd->GetPrecision(), 20);
    // The single segment from (0, 0) to (30, 40) is 50 long.
    EXPECT_FLOAT_EQ(odd->GetLength(), 50);
    // Loading keeps the stored 20, while the setter clamps to 8, so setting the value it already
    // has still changes it.
    Path_Data(2)->SetPrecision(20);
    EXPECT_EQ(odd->GetPrecision(), 8);

    // A new path goes after the last slot and not into the empty slot 1. Its name is made from the
    // slot index.
    EXPECT_EQ(Path_Add(), 3);
    EXPECT_STREQ(Path_GetName(3), "__newpath3");
    const CPath* added = Path_Data(3);
    EXPECT_EQ(added->GetKind(), 0);
    EXPECT_TRUE(added->GetClosed());
    EXPECT_EQ(added->GetPrecision(), 4);
}

// Guards: a stored precision of 1,032 over far-apart points subdivided each
// corner 1,032 levels deep, past any memory; the depth used is the setter's.
TEST_F(PathTableTest, AStoredPrecisionPastTheSettersRangeSamplesAtItsDeepest)
{
    // The points are so far apart that no piece becomes short enough to end the splitting early,
    // so the depth limit alone decides the number of samples.
    const std::vector<kvtool::PathPointSpec> far = {{0, 0, 100}, {1e30f, 0, 100}, {1e30f, 1e30f, 100}};
    LoadPaths({Spec("pth_deep", 1, 0, 1032, far), Spec("pth_eight", 1, 0, 8, far)});
    const CPath* deep = Path_Data(0);
    const CPath* eight = Path_Data(1);
    ASSERT_NE(deep, nullptr);
    EXPECT_EQ(deep->GetPrecision(), 1032) << "kept as stored";
    EXPECT_EQ(deep->GetSampleCount(), 2 + 255) << "the two ends and one corner of 2^8 - 1 samples";
    // The counts must match before the loop, which uses the same index for both paths.
    ASSERT_EQ(deep->GetSampleCount(), eight->GetSampleCount());
    for (int32_t i = 0; i < deep->GetSampleCount(); ++i) {
        EXPECT_EQ(deep->GetSample(i).x, eight->GetSample(i).x) << i;
        EXPECT_EQ(deep->GetSample(i).y, eight->GetSample(i).y) << i;
    }
}

TEST_F(PathTableTest, ARecordWithoutANameGetsTheEmptyName)
{
    LoadPaths({Spec("", 0, 0, 4, {{1, 2, 100}})});
    EXPECT_TRUE(Path_Exists(0));
    // A nameless path gives an empty string, which keeps it apart from the placeholder text of an
    // empty slot.
    EXPECT_STREQ(Path_GetName(0), "");
}

TEST_F(PathTableTest, SlotsAreNeverReused)
{
    EXPECT_EQ(Path_Add(), 0);
    EXPECT_EQ(Path_Add(), 1);
    EXPECT_TRUE(Path_Delete(0));
    // Deleting an empty slot reports failure, so a second delete is harmless.
    EXPECT_FALSE(Path_Delete(0));
    EXPECT_EQ(Path_Add(), 2);
    EXPECT_EQ(Path_Duplicate(0), -1) << "deleted";
    EXPECT_EQ(Path_Duplicate(9), -1);
    EXPECT_EQ(Path_GetCount(), 3);
    // New paths are closed by default, so an open source shows that the duplicate takes over the
    // settings as well as the points.
    Path_Data(1)->SetClosed(false);
    Path_Data(1)->AddPoint(5, 6, 100);
    EXPECT_EQ(Path_Duplicate(1), 3);
    EXPECT_STREQ(Path_GetName(3), "__newpath3");
    EXPECT_FALSE(Path_Data(3)->GetClosed());
    EXPECT_EQ(Path_Data(3)->GetPoint(0).y, 6);
    EXPECT_EQ(Path_Find("__newpath1"), 1);
    EXPECT_EQ(Path_Find("__newpath0"), -1);
    for (int32_t i = 4; i < 40; ++i) EXPECT_EQ(Path_Add(), i);
    // Slots 0 to 39 exist, and only slot 0 was deleted, which leaves 39 in use.
    EXPECT_EQ(Path_CountUsed(), 39);
}

TEST_F(PathTableTest, AssignCopiesIntoATargetAndRecreatesDeletedSlots)
{
    for (int i = 0; i < 3; ++i) Path_Add();
    Path_Data(0)->SetKind(1);
    Path_Data(0)->AddPoint(1, 1, 100);
    // An index outside the table fails whether it is the target or the source. Only a deleted slot
    // inside the table is created again.
    EXPECT_FALSE(Path_Assign(5, 0));
    EXPECT_FALSE(Path_Assign(0, 5));
    ASSERT_TRUE(Path_Delete(2));
    EXPECT_TRUE(Path_Assign(2, 0));
    EXPECT_TRUE(Path_Exists(2));
    EXPECT_EQ(Path_Data(2)->GetKind(), 1);
    EXPECT_EQ(Path_Data(2)->GetNumber(), 1);
    // The old name went with the deleted path, and assigning copies no name from the source.
    EXPECT_STREQ(Path_GetName(2), "");
    EXPECT_TRUE(Path_Assign(1, 0));
    EXPECT_STREQ(Path_GetName(1), "__newpath1") << "the target keeps its name";
    EXPECT_EQ(testsupport::RaisedMessage([] { Path_Assign(2, 2); }), "ERROR: Can not assign a path to itself!");
}

// Malformed chunks: each is refused with the table left empty.
TEST_F(PathTableTest, MalformedChunksAreRefused)
{
    // Appends a word with its lowest byte first, so 12 becomes the bytes 0C 00 00 00.
    auto le = [](std::vector<uint8_t>* b, uint32_t v) {
        for (int k = 0; k < 4; ++k) b->push_back(uint8_t(v >> (8 * k)));
    };
    struct Case {
        const char* what;
        // The words follow the pad word, and offsets count from the start of the image. With one
        // record, the pad, the count and the offset take 12 bytes, so a record offset of 12 points
        // just behind them.
        std::vector<uint32_t> words;
    };
    // The chunk starts at offset 4 of the image (after a pad word).
    const Case cases[] = {
        {"no count", {}},
        {"count past the chunk", {3, 8}},
        {"record outside the file", {1, 0x7FFFFFF0}},
        {"record header cut short", {1, 12, 0, 0}},
        {"point count past the file", {1, 12, 0, 0, 0, 0, 0x10000000}},
        {"name outside the file", {1, 12, 0x7FFFFFFF, 0, 0, 0, 0}},
    };
    for (const Case& c : cases) {
        std::vector<uint8_t> image;
        le(&image, 0);
        for (uint32_t w : c.words) le(&image, w);
        std::string error;
        // Puts a path into the table first, so the check for zero used slots proves that a refused
        // load also clears what was there.
        Path_Add();
        EXPECT_FALSE(PATH_Load(image.data(), image.size(), 4, uint32_t(image.size() - 4), &error)) << c.what;
        EXPECT_NE(error.find("PATH chunk"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(Path_CountUsed(), 0) << c.what;
    }
    std::vector<uint8_t> good;
    // After the pad, the count and the offset, the record holds no name, kind 1, two zero settings
    // and a point count of 1, followed by the three words of that point.
    for (uint32_t w : {0u, 1u, 12u, 0u, 1u, 0u, 0u, 1u, 0u, 0u, 0u}) le(&good, w);
    std::string error;
    ASSERT_TRUE(PATH_Load(good.data(), good.size(), 4, uint32_t(good.size() - 4), &error)) << error;
    EXPECT_EQ(Path_Data(0)->GetNumber(), 1);
    EXPECT_EQ(Path_Data(0)->GetKind(), 1);
}

}  // namespace
