// Parsing of game shader program blobs, and refusal of blobs that do not fit.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gfx/shader_blob.h"
#include "shader_blob_writer.h"

namespace {

// The entries of a list differ in their fields, so a reader that mixes up two entries or two
// fields is caught. The 52 bytes of "weights" are four floats at a 16-byte stride with the last
// one unpadded: 3 * 16 + 4. The bytecode is 7 bytes long, so a length rounded to whole words would
// show.
kvtool::ShaderBlobSpec Sample()
{
    kvtool::ShaderBlobSpec s;
    s.kind = 7;
    s.buffers = {{"$Globals", 0, 64}, {"Extra", 3, 16}};
    s.variables = {{"kv_Matrices", 0, 0, 320, 3, 4, 4, 5}, {"weights", 1, 0, 52, 0, 1, 1, 4}};
    s.samplers = {{"sampler__kv_BaseTexture", 2}};
    s.inputs = {{"POSITION", 0}, {"TEXCOORD", 1}};
    s.bytecode = {'D', 'X', 'B', 'C', 1, 2, 3};
    return s;
}

// The position is a byte offset, not a word index, and nothing checks it: the caller keeps at + 4
// inside the blob.
void PutWord(std::vector<uint8_t>& b, size_t at, uint32_t w) { std::memcpy(b.data() + at, &w, 4); }

TEST(ShaderBlob, EveryListAndNameIsRead)
{
    const std::vector<uint8_t> bytes = kvtool::WriteShaderBlob(Sample());
    ShaderBlob blob;
    ASSERT_TRUE(blob.Parse(bytes.data(), bytes.size()));
    EXPECT_EQ(blob.kind, 7u);
    ASSERT_EQ(blob.buffers.size(), 2u);
    EXPECT_EQ(blob.buffers[1].name, "Extra");
    EXPECT_EQ(blob.buffers[1].slot, 3u);
    EXPECT_EQ(blob.buffers[1].size, 16u);
    ASSERT_EQ(blob.variables.size(), 2u);
    EXPECT_EQ(blob.variables[1].name, "weights");
    EXPECT_EQ(blob.variables[1].buffer, 1u);
    EXPECT_EQ(blob.variables[1].size, 52u);
    EXPECT_EQ(blob.variables[1].elements, 4u);
    EXPECT_EQ(blob.variables[0].rows, 4u);
    ASSERT_EQ(blob.samplers.size(), 1u);
    EXPECT_EQ(blob.samplers[0].name, "sampler__kv_BaseTexture");
    EXPECT_EQ(blob.samplers[0].slot, 2u);
    ASSERT_EQ(blob.inputs.size(), 2u);
    EXPECT_EQ(blob.inputs[1].semantic, "TEXCOORD");
    EXPECT_EQ(blob.inputs[1].index, 1u);
    EXPECT_EQ(blob.bytecode, (std::vector<uint8_t>{'D', 'X', 'B', 'C', 1, 2, 3}));
}

TEST(ShaderBlob, ABlobThatDoesNotFitIsRefused)
{
    const std::vector<uint8_t> good = kvtool::WriteShaderBlob(Sample());
    struct Case {
        const char* what;
        size_t at;  // header word to break
        uint32_t value;
    };
    // The very large values also catch unchecked 32-bit arithmetic: a count of 0x40000000 times an
    // entry size of 4 or a multiple of it wraps to 0 and would seem to fit.
    const Case cases[] = {
        {"constant buffers counted past the end", 4, 1000000},
        {"variables counted past the end", 8, 0x40000000},
        {"samplers at an offset past the end", 36, 0xFFFFFFF0},
        {"a fourth list with no offset", 16, 1},
        {"input elements at offset 0", 44, 0},
        {"bytecode longer than the blob", 24, 0xFFFFFFFF},
    };
    for (const Case& c : cases) {
        // Starts from an intact copy, so each case has exactly one broken word.
        std::vector<uint8_t> bad = good;
        PutWord(bad, c.at, c.value);
        ShaderBlob blob;
        EXPECT_FALSE(blob.Parse(bad.data(), bad.size())) << c.what;
        // A refused blob must not leave a partly filled variable list behind.
        EXPECT_TRUE(blob.variables.empty()) << c.what;
    }
    // A name that runs off the end without its NUL.
    std::vector<uint8_t> unterminated = good;
    // The name is made to start at the blob's last byte, which is no longer a NUL, so the search
    // for its end runs out of data at once.
    unterminated.back() = 'x';
    const uint32_t nameAt = static_cast<uint32_t>(unterminated.size() - 1);
    // The header is 52 bytes long, so this is the first word after it.
    PutWord(unterminated, 52, nameAt);  // the first buffer's name
    ShaderBlob blob;
    EXPECT_FALSE(blob.Parse(unterminated.data(), unterminated.size()));
    // Too short for a header, and nothing at all.
    EXPECT_FALSE(blob.Parse(good.data(), 51));
    EXPECT_FALSE(blob.Parse(nullptr, 0));
    // Every truncation of a good blob is refused or read in bounds.
    for (size_t n = 0; n < good.size(); ++n) {
        // Copies exactly n bytes, so a read past the cut is also a read past the vector. Each
        // shortened blob must be refused, even one that lacks only its last byte.
        std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(n));
        EXPECT_FALSE(blob.Parse(cut.data(), cut.size())) << n;
    }
}

}  // namespace
