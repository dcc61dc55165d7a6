#include <gtest/gtest.h>

#include <cstring>

#include "data_file_writer.h"
#include "pack_manifest.h"
#include "vm/opcodes.h"

namespace {

uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

std::vector<std::string> Tags(const std::vector<uint8_t>& b)
{
    std::vector<std::string> tags;
    for (size_t at = 8; at + 8 <= b.size(); at += 8 + U32(b, at + 4)) tags.emplace_back(b.begin() + long(at), b.begin() + long(at) + 4);
    return tags;
}

TEST(DataFileWriter, ChunksComeInTheFormatsOrderWithAMatchingFormSize)
{
    kvtool::DataFileWriter w;
    ASSERT_GE(w.AddCode({"main", "push.i 1\npopz.v\n", 0, 0, {}}), 0);
    w.AddGlobalInit(0);
    w.AddRawChunk("ZZZZ", {1, 2, 3, 4}, "CODE");
    std::vector<uint8_t> b;
    ASSERT_TRUE(w.Build(&b));
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "FORM");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tags(b), std::vector<std::string>({"GEN8", "GLOB", "ZZZZ", "CODE", "VARI", "FUNC", "STRG"}));
    EXPECT_EQ(b[16], 1);   // debugger disabled by default
    EXPECT_EQ(b[17], 17);  // format version
}

TEST(DataFileWriter, OldFormatOpcodesRoundTrip)
{
    uint32_t old = 0;
    ASSERT_TRUE(kvtool::ToOldInstruction(0x15550300u, &old));  // comparison kind 3
    EXPECT_EQ(old >> 24, 19u);
    EXPECT_FALSE(kvtool::ToOldInstruction(0x01000000u, &old));  // not in the old set
}

TEST(DataFileWriter, EmitterHookAddsALaterReadersChunk)
{
    kvtool::DataFileWriter w;
    w.SetChunkEmitter("ROOM", [](kvtool::ChunkBuilder& c, std::string*) {
        c.U32(1);
        c.StringOffset("room0");
        return true;
    });
    std::vector<uint8_t> b;
    ASSERT_TRUE(w.Build(&b));
    EXPECT_EQ(Tags(b), std::vector<std::string>({"GEN8", "ROOM", "STRG"}));
    const size_t room = 8 + 8 + U32(b, 12) + 8;
    EXPECT_STREQ(reinterpret_cast<const char*>(b.data() + U32(b, room + 4)), "room0");
}

TEST(PackManifest, ManifestFillsTheWriterAndNamesWhatIsWrong)
{
    kvtool::DataFileWriter w;
    std::string error;
    EXPECT_FALSE(kvtool::LoadPackManifest("[1]", ".", &w, &error));
    EXPECT_NE(error.find("not a JSON object"), std::string::npos);
    EXPECT_FALSE(kvtool::LoadPackManifest(R"({"code":[{"name":"a","file":"missing.asm"}]})", ".", &w, &error));
    EXPECT_NE(error.find("cannot read missing.asm"), std::string::npos);
    kvtool::DataFileWriter ok;
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"header":{"version":16,"name":"demo","rooms":[3]},"globalInit":[]})", ".",
                                         &ok, &error))
        << error;
    EXPECT_EQ(ok.header.version, 16);
    EXPECT_EQ(ok.header.gameName, "demo");
    EXPECT_EQ(ok.header.roomOrder, std::vector<int32_t>({3}));
}

}  // namespace
