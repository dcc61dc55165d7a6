// The directory search behind file_find_first over a scratch folder holding
// one entry of each kind: plain, read-only, hidden, a folder, and a file in
// the second (bundle) folder.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>

#include "core/file_system.h"
#include "platform/file_find.h"

namespace {

// A scratch save folder and bundle folder are built for each test and searched through
// File_FindFirst, which merges the matches of both into one list. Find gives both folders the same
// name pattern and sorts the result, so tests can compare whole lists. The attribute tests check
// the bits given to each entry and the rule by which a mask accepts them.
class FileFindTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The process id keeps test runs side by side apart. Tests within one process reuse the
        // path, so TearDown has to remove the tree.
        root_ = testing::TempDir() + "file_find_" + std::to_string(getpid());
        save_ = root_ + "/save";
        bundle_ = root_ + "/bundle";
        // root_ is never created by itself, so this call has to make the missing parent as well.
        ASSERT_TRUE(Directory_Create(save_.c_str()));
        ASSERT_TRUE(Directory_Create(bundle_.c_str()));
        Touch(save_ + "/plain.txt");
        Touch(save_ + "/locked.txt");
        ASSERT_EQ(chmod((save_ + "/locked.txt").c_str(), 0444), 0);
        Touch(save_ + "/.hidden.txt");
        ASSERT_TRUE(Directory_Create((save_ + "/folder").c_str()));
        Touch(bundle_ + "/shipped.txt");
        Touch(bundle_ + "/plain.txt");  // a name the save area already gave
    }
    void TearDown() override
    {
        chmod((save_ + "/locked.txt").c_str(), 0644);
        Directory_Delete(root_.c_str());
    }
    // A failed ASSERT leaves only this helper; SetUp goes on, but gtest then skips the test body.
    static void Touch(const std::string& path)
    {
        std::FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr) << path;
        std::fclose(f);
    }
    std::vector<std::string> Find(double mask, const std::string& name = "*", int* result = nullptr)
    {
        std::vector<std::string> list;
        const int r = File_FindFirst(&list, (save_ + "/" + name).c_str(), (bundle_ + "/" + name).c_str(), mask);
        if (result) *result = r;
        // Directory order is not fixed, so the names are sorted before comparing.
        std::sort(list.begin(), list.end());
        return list;
    }
    std::string root_, save_, bundle_;
};

using Names = std::vector<std::string>;

TEST_F(FileFindTest, MaskChoosesTheKindsOfEntry)
{
    // Mask 0 takes every file, read-only and hidden ones included, but no folder. plain.txt lies
    // in both folders and is listed once.
    EXPECT_EQ(Find(0), (Names{".hidden.txt", "locked.txt", "plain.txt", "shipped.txt"}));
    EXPECT_EQ(Find(0x10), (Names{".hidden.txt", "folder", "locked.txt", "plain.txt", "shipped.txt"}));
    EXPECT_EQ(Find(0x01), (Names{"locked.txt"}));
    EXPECT_EQ(Find(0x02), (Names{".hidden.txt"}));
    EXPECT_EQ(Find(0x20), (Names{".hidden.txt", "locked.txt", "plain.txt", "shipped.txt"}));
    // A mask that is no number of the range counts as 0.
    EXPECT_EQ(Find(-5), Find(0));
}

TEST_F(FileFindTest, PatternsAndTheBundleResult)
{
    int result = 0;
    EXPECT_EQ(Find(0, "*.*", &result), Find(0));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Find(0, "p*.txt", &result), (Names{"plain.txt"}));
    EXPECT_EQ(result, 0);
    EXPECT_EQ(Find(0, "locked.txt", &result), (Names{"locked.txt"}));
    // The result speaks for the bundle alone: locked.txt is found in the save folder, yet the call
    // returns -1.
    EXPECT_EQ(result, -1) << "the bundle has no such name";
    EXPECT_EQ(Find(0, "none*", &result), Names{});
    EXPECT_EQ(result, -1);
    std::vector<std::string> list;
    EXPECT_EQ(File_FindFirst(&list, "", (root_ + "/missing/*").c_str(), 0), -1);
    EXPECT_TRUE(list.empty());
}

TEST_F(FileFindTest, AttributesOfEachKind)
{
    EXPECT_EQ(File_GetAttributes((save_ + "/plain.txt").c_str()), 0x20u);
    // Bits add up: 0x20 for a file plus 0x01 for read-only gives 0x21, and a leading dot adds
    // 0x02. A folder has 0x10 alone.
    EXPECT_EQ(File_GetAttributes((save_ + "/locked.txt").c_str()), 0x21u);
    EXPECT_EQ(File_GetAttributes((save_ + "/.hidden.txt").c_str()), 0x22u);
    EXPECT_EQ(File_GetAttributes((save_ + "/folder").c_str()), 0x10u);
    EXPECT_EQ(File_GetAttributes((save_ + "/nothing").c_str()), 0u);
    EXPECT_EQ(File_GetAttributes(nullptr), 0u);
}

TEST(FileMatchAttributes, DirectoriesOnlyWithTheirBit)
{
    struct Case {
        uint32_t attributes, mask;
        bool passes;
    };
    // A folder needs 0x10 in the mask. For a file that bit is ignored: if nothing else is set it
    // passes, otherwise one shared bit is enough. So 0x22 passes 0x03 through 0x02, while 0x20
    // shares nothing with 0x40.
    const Case cases[] = {
        {0x10, 0x00, false}, {0x10, 0x10, true}, {0x10, 0x01, false}, {0x20, 0x00, true},
        {0x20, 0x10, true},  {0x20, 0x01, false}, {0x21, 0x01, true},  {0x22, 0x03, true},
        {0x20, 0x40, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(File_MatchAttributes(c.attributes, c.mask), c.passes) << c.attributes << " " << c.mask;
}

}  // namespace
