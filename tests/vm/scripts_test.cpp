// The script table: SCPT loading and its refusals, the lookups by index, id
// and name, and running a script from engine code.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "vm/script_table.h"
#include "vm/string_values.h"
#include "support/vm_harness.h"

namespace {

using namespace vmtest;

TEST(ScriptLookups, PrefixedNameIsFoundByIdWithAndWithoutThePrefix)
{
    // The position in the list is the index and an id is 100000 plus it, so the duplicate at 3 has
    // id 100003. The empty name at 2 still takes an index, but no script exists there.
    Script_InstallNames({"other", "zsl_Script_move", "", "zsl_Script_move"});
    EXPECT_EQ(Script_FindIdByName("move"), 100003) << "the last index wins";
    EXPECT_EQ(Script_FindIdByName("zsl_Script_move"), 100003);
    EXPECT_EQ(Script_Find("move"), -1) << "Script_Find compares whole stored names";
    EXPECT_EQ(Script_Find("zsl_Script_move"), 3);
    EXPECT_STREQ(Script_GetName(1), "move");
    // Both forms reach the same entry: 100001 is the id of index 1.
    EXPECT_STREQ(Script_GetName(100001), "move");
    EXPECT_STREQ(Script_GetQualifiedName(1), "zsl_Script_move");
    EXPECT_STREQ(Script_GetName(0), "other");
    EXPECT_STREQ(Script_GetName(2), "<undefined>");
    EXPECT_STREQ(Script_GetName(99), "<undefined>");
    EXPECT_TRUE(Script_Exists(100000));
    EXPECT_FALSE(Script_Exists(100002));
    EXPECT_FALSE(Script_Exists(99999));
    // The table outlives a test, so each one that installs names empties it again.
    Script_ClearTable();
    EXPECT_EQ(Script_Count(), 0);
}

TEST(ScriptLookups, PrefixIsRemovedOnlyAtTheStart)
{
    Script_InstallNames({"a_zsl_Script_b"});
    EXPECT_STREQ(Script_GetName(0), "a_zsl_Script_b");
    Script_ClearTable();
}

// Gives each word four bytes, so word 4 of a list starts at byte offset 16.
std::vector<uint8_t> Le(std::vector<uint32_t> words)
{
    std::vector<uint8_t> out(words.size() * 4);
    std::memcpy(out.data(), words.data(), out.size());
    return out;
}

TEST(ScptLoad, ReadsRecordsAndRefusesChunksThatDoNotFit)
{
    // File: chunk at 0 (count 3: record at 16, none, record at 24), records,
    // names at 32 and 40.
    std::vector<uint8_t> file = Le({3, 16, 0, 24, 32, 5, 40, 9});
    // The explicit length keeps the zero bytes inside the literal. "scr_a" and its three zeros
    // fill 8 bytes from 32, which puts the second name at 40.
    for (char c : std::string("scr_a\0\0\0zsl_Script_b\0", 22)) file.push_back(static_cast<uint8_t>(c));
    // The chunk is the first 16 bytes, a count and three offsets, while the offsets in it count
    // from the start of the file.
    ASSERT_TRUE(SCPT_Load(file.data(), 16, file.data(), file.size()));
    EXPECT_EQ(Script_Count(), 3);
    EXPECT_STREQ(Script_GetQualifiedName(0), "scr_a");
    EXPECT_EQ(Script_Data(1), nullptr);
    EXPECT_EQ(Script_FindIdByName("b"), 100002);

    // Nine offsets would need 36 bytes after the count, and the chunk has 4.
    std::vector<uint8_t> tooMany = Le({9, 16});
    EXPECT_FALSE(SCPT_Load(tooMany.data(), tooMany.size(), file.data(), file.size()));
    // The count fits here, but the record offset 4000 lies past the 54 bytes of the file.
    std::vector<uint8_t> outside = Le({1, 4000});
    EXPECT_FALSE(SCPT_Load(outside.data(), outside.size(), file.data(), file.size()));
    Script_ClearTable();
}

TEST(ScriptExecute, ConsumesTheArgumentsOfTheView)
{
    Harness h;
    h.Script(0, "adds", "push.v argument.arg0\npush.v argument.arg1\nadd.v.v\nret.v\n", 2);
    RValue args[2];
    NewStringRecord(&args[0], "a");
    NewStringRecord(&args[1], "b");
    const ScriptArgumentsView view{2, args};
    RValue result{};
    result.kind = VALUE_UNDEFINED;
    EXPECT_TRUE(Script_Execute(100000, nullptr, nullptr, 2, &result, &view));
    ASSERT_EQ(result.Kind(), VALUE_STRING);
    EXPECT_STREQ(result.str->text, "ab");
    // The caller owns the returned string and releases it; the arguments need no release, as the
    // call left them undefined.
    ReleaseValue(&result);
    EXPECT_EQ(args[0].Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(args[1].Kind(), VALUE_UNDEFINED);
    EXPECT_FALSE(Script_Execute(5, nullptr, nullptr, 0, &result, nullptr)) << "no script at 5";
}

}  // namespace
