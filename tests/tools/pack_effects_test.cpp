// korvelt-pack's "effects" section (inline JSON or a file, written as the
// FEDS emitter writes them, wrong entries refused with their manifest path)
// and the "constructor" mark of scripts.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>

#include "data_file_writer.h"
#include "effects_chunk_writer.h"
#include "game/data_file.h"
#include "pack_manifest.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a folder of its own holding the files that the manifests name.
class PackEffectsTest : public testing::Test {
protected:
    void SetUp() override
    {
        std::random_device rd;
        folder_ = fs::temp_directory_path() / ("kv_pack_effects_" + std::to_string(rd()) + std::to_string(rd()));
        fs::create_directories(folder_);
        // The space after the comma matters: the first test uses it to tell a file's text from
        // rewritten JSON.
        std::ofstream(folder_ / "wave.json") << R"({"name":"_filter_wave", "type":"filter"})";
        std::ofstream(folder_ / "ctor.asm") << "push.i 1\npop.v.v self.a\n";
    }
    void TearDown() override { fs::remove_all(folder_); }
    // Uses a new writer for each call, so entries of one manifest do not reach the next. File
    // names are resolved against the folder, and error comes from whichever step fails, loading or
    // building.
    bool Pack(const std::string& manifest, std::vector<uint8_t>* out, std::string* error)
    {
        kvtool::DataFileWriter w;
        if (!kvtool::LoadPackManifest(manifest, folder_.string(), &w, error)) return false;
        return w.Build(out, error);
    }
    fs::path folder_;
};

// Returns a copy of the chunk's data without its header. The result is empty both for an absent
// chunk and for one with no data, and an error of the walker ends the search in the same way.
std::vector<uint8_t> Chunk(const std::vector<uint8_t>& image, const char* tag)
{
    ChunkWalker walker(image.data(), image.size());
    ChunkRef chunk;
    std::string error;
    while (walker.Next(&chunk, &error))
        if (std::memcmp(chunk.tag, tag, 4) == 0) return {image.begin() + long(chunk.data), image.begin() + long(chunk.data + chunk.size)};
    return {};
}

TEST_F(PackEffectsTest, EffectsAreWrittenAsTheEmitterWritesThem)
{
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(Pack(R"({"effects": [{"name": "_filter_blur", "json": {"name": "_filter_blur", "type": "filter"}},
                                     {"name": "_filter_wave", "file": "wave.json"}]})",
                     &packed, &error))
        << error;
    // The expected texts differ on purpose. Inline JSON is written again without spaces, while the
    // file's text is kept as it stands, including the space after its comma.
    kvtool::DataFileWriter byHand;
    kvtool::SetEffectsChunk(byHand, {{"_filter_blur", R"({"name":"_filter_blur","type":"filter"})"},
                                     {"_filter_wave", R"({"name":"_filter_wave", "type":"filter"})"}});
    std::vector<uint8_t> expected;
    ASSERT_TRUE(byHand.Build(&expected, &error)) << error;
    // Two images that both lacked the chunk would be equal too, so its presence is checked before
    // the whole files are compared.
    EXPECT_FALSE(Chunk(packed, "FEDS").empty());
    EXPECT_EQ(packed, expected);
}

TEST_F(PackEffectsTest, WrongEntriesAreRefusedWithTheirPath)
{
    // Giving neither json nor file and giving both are the same error, reported at the json key.
    // The index in the path counts from 0.
    const struct {
        const char* json;
        const char* error;
    } cases[] = {
        {R"({"effects": [{"name": "a"}]})", "manifest: effects[0].json: give either json or file"},
        {R"({"effects": [{"name": "a", "json": {}, "file": "wave.json"}]})",
         "manifest: effects[0].json: give either json or file"},
        {R"({"effects": [{"name": "a", "file": "none.json"}]})", "manifest: effects[0].file: cannot read none.json"},
    };
    for (const auto& c : cases) {
        std::vector<uint8_t> out;
        std::string error;
        EXPECT_FALSE(Pack(c.json, &out, &error)) << c.json;
        EXPECT_EQ(error, c.error);
    }
}

TEST_F(PackEffectsTest, AConstructorScriptHasBit31OfItsCodeIndexSet)
{
    std::vector<uint8_t> packed;
    std::string error;
    ASSERT_TRUE(Pack(R"({"scripts": [{"name": "plain", "file": "ctor.asm"},
                                     {"name": "made", "file": "ctor.asm", "constructor": true}]})",
                     &packed, &error))
        << error;
    const std::vector<uint8_t> scpt = Chunk(packed, "SCPT");
    // The count and two offsets take 12 bytes; the reads below need them.
    ASSERT_GE(scpt.size(), 12u);
    // count, two record offsets; each record: name offset, code index.
    auto word = [&](size_t at) { return ReadLE32(packed.data() + at); };
    // These offsets count from the start of the file, so word reads from the whole image and not
    // from the copied chunk. Adding 4 steps over the record's name offset to its code index.
    const uint32_t first = ReadLE32(scpt.data() + 4);
    const uint32_t second = ReadLE32(scpt.data() + 8);
    EXPECT_EQ(word(first + 4) & 0x80000000u, 0u);
    EXPECT_EQ(word(second + 4) & 0x80000000u, 0x80000000u);
    // Each script gets its own code even though both name the same file, so the second has index 1
    // and the stored word is 0x80000001. Readers must mask off bit 31 before using the index.
    EXPECT_EQ(word(second + 4) & 0x7FFFFFFFu, 1u);
}

}  // namespace
