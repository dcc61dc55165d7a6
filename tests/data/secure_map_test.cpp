// Secure map files and buffers: saved and loaded on one machine, refused on
// another or when changed.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base64.h"
#include "data/buffer_table.h"
#include "data/builtins_ds.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/ds_test_values.h"
#include "data/file_test_env.h"
#include "data/secure_map.h"
#include "platform/machine_id.h"

namespace file_test {
namespace {

// The machine's identity comes from a file that the tests can rewrite, so one process can act as
// two machines.
class SecureMapTest : public FileTestEnv {
protected:
    void SetUp() override
    {
        FileTestEnv::SetUp();
        Ds_FreeAll();
        InitDsFunctions();
        idFile_ = root_ + "/machine-id";
        WriteFile(idFile_, "0123456789abcdef0123456789abcdef\n");
        // The second source is null, so the identity rests on this one file.
        MachineId_SetSourcesForTesting(idFile_.c_str(), nullptr);
    }
    void TearDown() override
    {
        // The sources outlast a single test, so they are reset before the next one.
        MachineId_SetSourcesForTesting(nullptr, nullptr);
        FreeAllBuffers();
        Ds_FreeAll();
        FileTestEnv::TearDown();
    }
    // A map of a string, a number and a nested list of one number.
    static int32_t SampleMap()
    {
        const int32_t m = DsMap_Create();
        const int32_t l = DsList_Create();
        GetDsList(l)->Add(DsReal(4));
        // The list index is stored with the nested-list mark; as a plain real it would be saved as
        // the number alone and the list's contents would be lost.
        RValue marked{};
        marked.real = l;
        marked.kind = VALUE_REAL | kDsNestedListMark;
        DsMap_Get(m)->Add(DsText("s"), DsText("text"));
        DsMap_Get(m)->Add(DsText("n"), DsReal(3));
        DsMap_Get(m)->Add(DsText("l"), marked);
        return m;
    }
    // Compares contents and the mark but not the nested list's index, since a loaded map has a
    // list of its own. A failed ASSERT leaves this helper, not the test that called it.
    static void ExpectSample(int32_t m)
    {
        CDS_Map* map = DsMap_Get(m);
        ASSERT_NE(map, nullptr);
        EXPECT_EQ(map->Size(), 3);
        EXPECT_EQ(DsTextOf(map->Find(DsText("s"))->value), "text");
        EXPECT_EQ(map->Find(DsText("n"))->value.real, 3.0);
        const RValue& l = map->Find(DsText("l"))->value;
        ASSERT_EQ(l.kind, VALUE_REAL | kDsNestedListMark);
        CDS_List* list = GetDsList(static_cast<int32_t>(l.real));
        ASSERT_EQ(list->Size(), 1);
        EXPECT_EQ(list->GetEntry(0)->real, 4.0);
    }
    std::string idFile_;
};

TEST_F(SecureMapTest, SavedAndLoadedOnOneMachineGivesANewEqualMap)
{
    const int32_t m = SampleMap();
    EXPECT_EQ(Call("ds_map_secure_save", {Arg(double(m)), Arg("keep/s.dat")}).Real(), 0);
    const std::string bytes = ReadFile(save_ + "/keep/s.dat");
    // The file starts with 80 lower-case hex digits, the tag, and the base64 data follows.
    // Anything shorter would make the reads below run past the end.
    ASSERT_GT(bytes.size(), 80u);
    for (size_t i = 0; i < 80; ++i) EXPECT_TRUE(std::isxdigit(bytes[i]) && !std::isupper(bytes[i])) << i;
    // The base64 part holds the JSON text and its zero byte.
    std::string decoded(bytes.size(), '\0');
    Base64_Decode(bytes.c_str() + 80, static_cast<int32_t>(decoded.size()), reinterpret_cast<uint8_t*>(decoded.data()),
                  true);
    EXPECT_EQ(decoded.c_str()[0], '{');

    const CallResult loaded = Call("ds_map_secure_load", {Arg("keep/s.dat")});
    EXPECT_EQ(loaded.error, "");
    const int32_t copy = static_cast<int32_t>(loaded.Real());
    ASSERT_GE(copy, 0);
    EXPECT_NE(copy, m);
    ExpectSample(copy);
    // Saving and loading must leave the original as it was.
    ExpectSample(m);
}

TEST_F(SecureMapTest, ChangedTagShortOrEmptyFilesDoNotLoad)
{
    const int32_t m = SampleMap();
    Call("ds_map_secure_save", {Arg(double(m)), Arg("s.dat")});
    const std::string good = ReadFile(save_ + "/s.dat");
    // These are the first and last places of the stretches 0 to 7, 8 to 39 and 40 to 79, so a
    // change at either end of each is tried.
    const size_t positions[] = {0, 7, 8, 39, 40, 79};
    for (size_t at : positions) {
        std::string bad = good;
        // Swaps in a different digit that is still lower-case hex, so the load is refused for the
        // tag's value and not for its form.
        bad[at] = bad[at] == '0' ? '1' : '0';
        WriteFile(save_ + "/bad.dat", bad);
        EXPECT_EQ(Call("ds_map_secure_load", {Arg("bad.dat")}).Real(), -1) << at;
    }
    // Nothing at all, half a tag, a whole tag with no data, and a whole tag followed by characters
    // outside the base64 alphabet.
    const std::string others[] = {"", good.substr(0, 40), good.substr(0, 80), good.substr(0, 80) + "!!!!"};
    for (const std::string& bytes : others) {
        WriteFile(save_ + "/bad.dat", bytes);
        EXPECT_EQ(Call("ds_map_secure_load", {Arg("bad.dat")}).Real(), -1) << bytes.size();
    }
    EXPECT_EQ(Call("ds_map_secure_load", {Arg("missing.dat")}).Real(), -1);
    EXPECT_EQ(DsMaps_CountUsed(nullptr), 1);  // the sample and nothing loaded
}

TEST_F(SecureMapTest, AnotherMachineIsRefused)
{
    Call("ds_map_secure_save", {Arg(double(SampleMap())), Arg("s.dat")});
    // The saved file is untouched; the identity alone changes. The load below that works again
    // shows that the identity follows the file's present text.
    WriteFile(idFile_, "fedcba9876543210fedcba9876543210\n");
    EXPECT_EQ(Call("ds_map_secure_load", {Arg("s.dat")}).Real(), -1);
    WriteFile(idFile_, "  0123456789abcdef0123456789abcdef  ");  // the same id, trimmed
    EXPECT_GE(Call("ds_map_secure_load", {Arg("s.dat")}).Real(), 0);
}

TEST_F(SecureMapTest, ADestroyedMapSavesAsAnEmptyOne)
{
    // Leaves an index that no longer names a map. Saving it still returns 0, and loading gives a
    // new map with no entries.
    const int32_t m = DsMap_Create();
    DsMap_Destroy(m);
    EXPECT_EQ(Call("ds_map_secure_save", {Arg(double(m)), Arg("e.dat")}).Real(), 0);
    const int32_t loaded = static_cast<int32_t>(Call("ds_map_secure_load", {Arg("e.dat")}).Real());
    ASSERT_GE(loaded, 0);
    EXPECT_EQ(DsMap_Get(loaded)->Size(), 0);
}

TEST_F(SecureMapTest, ThroughABuffer)
{
    // Starts with 16 bytes, less than the tag alone, so the save works only if the buffer grows.
    const int32_t buffer = CreateBuffer(16, BUFFER_GROW, 1);
    const int32_t m = SampleMap();
    EXPECT_EQ(Call("ds_map_secure_save_buffer", {Arg(double(m)), Arg(double(buffer))}).Real(), 0);
    // Puts the position back to where the save began, so the load meets the tag first.
    GetBuffer(buffer)->Seek(0, 0);
    const int32_t copy = static_cast<int32_t>(Call("ds_map_secure_load_buffer", {Arg(double(buffer))}).Real());
    ASSERT_GE(copy, 0);
    ExpectSample(copy);

    // The two directions treat an unknown buffer differently: saving raises an error, while
    // loading returns -1 without one.
    EXPECT_EQ(Call("ds_map_secure_save_buffer", {Arg(double(m)), Arg(99.0)}).error, "Illegal Buffer Index 99");
    const CallResult missing = Call("ds_map_secure_load_buffer", {Arg(99.0)});
    EXPECT_EQ(missing.error, "");
    EXPECT_EQ(missing.Real(), -1);

    // At 40 bytes the buffer cannot hold the 80-digit tag.
    const int32_t small = CreateBuffer(40, BUFFER_GROW, 1);
    EXPECT_EQ(Call("ds_map_secure_load_buffer", {Arg(double(small))}).Real(), -1);
}

TEST(MachineId, FileTextTrimmedElseTheSecondElseNotSupported)
{
    const std::string dir = ::testing::TempDir();
    const std::string first = dir + "/korvelt_mid_first";
    const std::string second = dir + "/korvelt_mid_second";
    testsupport::WriteFileBytes(first, "\n abc \n");
    testsupport::WriteFileBytes(second, "second-id");
    MachineId_SetSourcesForTesting(first.c_str(), second.c_str());
    EXPECT_EQ(GetMachineId(), "abc");
    // A file with nothing but white space counts as having no identity, so the second source is
    // used.
    testsupport::WriteFileBytes(first, " \n");
    EXPECT_EQ(GetMachineId(), "second-id");
    // With no readable file in either place the result is a fixed text, not an empty string.
    MachineId_SetSourcesForTesting((dir + "/korvelt_mid_none").c_str(), nullptr);
    EXPECT_EQ(GetMachineId(), "NOT SUPPORTED");
    MachineId_SetSourcesForTesting(nullptr, nullptr);
    std::remove(first.c_str());
    std::remove(second.c_str());
}

TEST(SecureMapTag, EightyLowerHexDigitsThatCheck)
{
    // The caller owns the tag and frees it with KV_FREE.
    char* tag = SecureMap_MakeTag();
    ASSERT_EQ(std::strlen(tag), 80u);
    for (int i = 0; i < 80; ++i) EXPECT_TRUE(std::isxdigit(tag[i]) && !std::isupper(tag[i]));
    EXPECT_TRUE(SecureMap_CheckTag(tag));
    // Changes the last digit to another valid one, which shows that the check reaches the end of
    // the tag.
    tag[79] = tag[79] == 'a' ? 'b' : 'a';
    EXPECT_FALSE(SecureMap_CheckTag(tag));
    KV_FREE(tag);
}

}  // namespace
}  // namespace file_test
