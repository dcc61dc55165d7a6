/*
 * Builds data files in memory with the writer and reads them back byte by byte, to check chunk
 * order, sizes and the offsets between records. Code, raw chunks and emitter hooks are added
 * first, then Build lays out the whole file; its bytes are examined through U32 and Tags. A FORM
 * header of 8 bytes is followed by chunks, each a 4-byte tag, a 4-byte length and its data. The
 * last test fills a writer from a JSON manifest instead.
 */
#include <gtest/gtest.h>

#include <cstring>

#include "data_file_writer.h"
#include "pack_manifest.h"
#include "vm/opcodes.h"

namespace {

// Copies the bytes because a position in the file need not be aligned. There is no bounds check:
// at + 4 must not exceed the size.
uint32_t U32(const std::vector<uint8_t>& b, size_t at)
{
    uint32_t v;
    std::memcpy(&v, b.data() + at, 4);
    return v;
}

// Steps from header to header by 8 plus the chunk's length, so a wrong length shows up as a wrong
// tag further on.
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
    // The last argument names the chunk to go in front of, hence ZZZZ between GLOB and CODE below.
    w.AddRawChunk("ZZZZ", {1, 2, 3, 4}, "CODE");
    std::vector<uint8_t> b;
    ASSERT_TRUE(w.Build(&b));
    EXPECT_EQ(std::string(b.begin(), b.begin() + 4), "FORM");
    EXPECT_EQ(U32(b, 4), b.size() - 8);
    EXPECT_EQ(Tags(b), std::vector<std::string>({"GEN8", "GLOB", "ZZZZ", "CODE", "VARI", "FUNC", "STRG"}));
    // Byte 16 is the first of GEN8's data: 8 bytes of FORM header and 8 of the chunk's own.
    EXPECT_EQ(b[16], 1);   // debugger disabled by default
    EXPECT_EQ(b[17], 17);  // format version
}

// A code entered at an offset of another code's block: its entry names the
// block's bytes (same start, same length) and the offset; nothing else.
TEST(DataFileWriter, ACodeEntryPointsIntoItsBlockAtItsOffset)
{
    kvtool::DataFileWriter w;
    ASSERT_EQ(w.AddCode({"outer", "push.i 1\npopz.v\nexit.i\n", 2, 0, {}}), 0);
    std::string error;
    ASSERT_EQ(w.AddCodeEntry("inner", 0, 8, &error), 1) << error;
    struct Bad {
        int32_t block;
        uint32_t offset;
    } const bad[] = {{5, 0}, {-1, 0}, {0, 12}, {1, 0}};  // no block, past its end, an entry itself
    // The block is three one-word instructions, 12 bytes, so offset 12 is already past the end
    // while 8 is the exit.i. Refused entries must leave nothing behind: the count in CODE is still
    // 2 afterwards.
    for (const Bad& b : bad) {
        error.clear();
        EXPECT_EQ(w.AddCodeEntry("bad", b.block, b.offset, &error), -1) << b.block << " " << b.offset;
        EXPECT_NE(error.find("no code block"), std::string::npos);
    }
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(w.Build(&bytes, &error)) << error;
    size_t code = 0;
    for (size_t at = 8; at + 8 <= bytes.size(); at += 8 + U32(bytes, at + 4))
        if (std::memcmp(bytes.data() + at, "CODE", 4) == 0) code = at + 8;
    ASSERT_NE(code, 0u);
    ASSERT_EQ(U32(bytes, code), 2u);
    // The code's position is stored relative to the field that holds it, at entry + 12, and is
    // read as signed so that code may lie before its entry. Two entries for one block therefore
    // hold different values for the same start.
    auto start = [&](size_t entry) { return entry + 12 + size_t(int32_t(U32(bytes, entry + 12))); };
    const size_t outer = U32(bytes, code + 4), inner = U32(bytes, code + 8);
    EXPECT_EQ(U32(bytes, inner + 4), 12u);  // the block's length
    EXPECT_EQ(U32(bytes, outer + 4), 12u);
    EXPECT_EQ(start(inner), start(outer));
    EXPECT_EQ(U32(bytes, outer + 16), 0u);
    EXPECT_EQ(U32(bytes, inner + 16), 8u);
    EXPECT_EQ(U32(bytes, inner + 8) & 0xFFFF, 2u);  // the block's locals

    // The older format has no entries into a block.
    w.header.version = 14;
    error.clear();
    EXPECT_FALSE(w.Build(&bytes, &error));
    EXPECT_NE(error.find("inner: an entry into another code needs format 15"), std::string::npos) << error;
}

// The newer word keeps the comparison kind in bits 8 to 15 under a single opcode, 0x15; the old
// set has an opcode per kind, and kind 3 gives 19.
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
    // ROOM follows GEN8, so its data starts after the FORM header, GEN8's header and data, and its
    // own header. The string offset counts from the start of the file and points at the characters
    // themselves.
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
    // A fresh writer, so that nothing the refused manifests may have put into the first one can
    // affect the checks.
    kvtool::DataFileWriter ok;
    ASSERT_TRUE(kvtool::LoadPackManifest(R"({"header":{"version":16,"name":"demo","rooms":[3]},"globalInit":[]})", ".",
                                         &ok, &error))
        << error;
    EXPECT_EQ(ok.header.version, 16);
    EXPECT_EQ(ok.header.gameName, "demo");
    EXPECT_EQ(ok.header.roomOrder, std::vector<int32_t>({3}));
}

}  // namespace
