// The buffer table, saving a buffer's used range and the value save format
// written through a buffer.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <vector>

#include "data/buffer_table.h"
#include "data/buffer_value_stream.h"
#include "file_test_env.h"
#include "support/raised_message.h"
#include "support/value_builders.h"
#include "vm/string_values.h"

namespace {

using testsupport::RaisedMessage;

// Exercises the global table that maps indices to buffers, then saving buffers to files and
// passing values through a buffer in the save format. The table outlives a single test, so the
// fixtures that use it free its buffers in TearDown; its capacity stays as it was. The stream
// tests work on local buffers and have to seek back to the start between writing and reading.
class BufferTableTest : public ::testing::Test {
protected:
    void TearDown() override { FreeAllBuffers(); }
};

TEST_F(BufferTableTest, SlotsAreReusedLowestFirst)
{
    EXPECT_EQ(CreateBuffer(4, BUFFER_GROW, 1), 0);
    EXPECT_EQ(CreateBuffer(4, BUFFER_FIXED, 1), 1);
    FreeBuffer(0);
    EXPECT_EQ(GetBuffer(0), nullptr);
    // Slot 0 was freed above and is handed out again before the unused slot 2.
    EXPECT_EQ(CreateBuffer(4, BUFFER_WRAP, 1), 0);
    EXPECT_EQ(GetBuffer(0)->kind, BUFFER_WRAP);
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 2);
    EXPECT_EQ(capacity, 32);
    // Indices 2 to 32 bring the table to 33 buffers. The last one does not fit into 32 slots, so
    // the capacity doubles to 64.
    for (int i = 2; i < 33; ++i) EXPECT_EQ(CreateBuffer(1, BUFFER_FIXED, 1), i);
    EXPECT_EQ(Buffers_CountUsed(&capacity), 33);
    EXPECT_EQ(capacity, 64);
    FreeAllBuffers();
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);
    // Freeing the buffers empties the slots but does not shrink the table.
    EXPECT_EQ(capacity, 64);
}

TEST_F(BufferTableTest, BadIndicesAndKinds)
{
    // The capacity may be left over from an earlier test, so these indices must be refused whether
    // they lie past the table or in an empty slot.
    for (int32_t index : {-1, 0, 31, 64, INT32_MAX}) EXPECT_EQ(GetBuffer(index), nullptr) << index;
    FreeBuffer(-3);
    FreeBuffer(1000);
    int32_t result = 0;
    EXPECT_EQ(RaisedMessage([&] { result = CreateBuffer(16, 7, 1); }),
              "Unknown buffer type, should be one of buffer_fixed, buffer_grow, buffer_wrap, buffer_fast, "
              "buffer_vbuffer");
    int32_t capacity = 0;
    EXPECT_EQ(Buffers_CountUsed(&capacity), 0);
    EXPECT_EQ(CreateBuffer(1, BUFFER_FIXED, 1), 0);  // the refused slot is free again
    const uint8_t bytes[] = {1, 2};
    EXPECT_EQ(RaisedMessage([&] { WriteBytesToBuffer(5, bytes, 2); }), "Illegal Buffer Index 5");
    RValue one = testvals::Real(1);
    EXPECT_EQ(RaisedMessage([&] { WriteBufferValue(-2, BUFFER_U8, &one); }), "Illegal Buffer Index -2");
    EXPECT_EQ(WriteBufferValue(0, BUFFER_U8, &one), 0);
    // The value before took the only byte of this fixed buffer, so two more do not fit.
    EXPECT_EQ(WriteBytesToBuffer(0, bytes, 2), -2);
}

TEST_F(BufferTableTest, BuffersFromMemory)
{
    uint8_t fastBytes[] = {4, 5, 6};
    // With false the bytes are copied, which an array on the stack needs. The fast buffer starts
    // with its position at the end, 3, while the fixed one below starts at 0.
    const int32_t fast = CreateBufferFromMemory(fastBytes, 3, false, BUFFER_FAST, 1);
    IBuffer* f = GetBuffer(fast);
    ASSERT_NE(f, nullptr);
    EXPECT_NE(f->data, fastBytes);
    EXPECT_EQ(f->position, 3);
    EXPECT_EQ(f->usedSize, 3);
    EXPECT_EQ(std::memcmp(f->data, fastBytes, 3), 0);

    auto* owned = static_cast<uint8_t*>(std::malloc(5));
    std::memcpy(owned, "abcde", 5);
    // With true the table's buffer takes over the block itself, so the test must not free it.
    const int32_t over = CreateBufferFromMemory(owned, 5, true, BUFFER_FIXED, 4);
    IBuffer* o = GetBuffer(over);
    ASSERT_NE(o, nullptr);
    EXPECT_EQ(o->data, owned);
    EXPECT_EQ(o->usedSize, 5);
    EXPECT_EQ(o->position, 0);
    FreeBuffer(over);  // frees the memory (checked under the sanitizers)
}

class BufferSaveTest : public file_test::FileTestEnv {
protected:
    void TearDown() override
    {
        // The buffers go first, while the file environment is still set up.
        FreeAllBuffers();
        FileTestEnv::TearDown();
    }
};

TEST_F(BufferSaveTest, SavesTheUsedRangeIntoTheSaveArea)
{
    Buffer_Standard b(16, BUFFER_GROW, 1);
    // The buffer has 16 bytes but none are used, so the file is empty and saving still succeeds.
    EXPECT_TRUE(b.Save("empty.bin", 0, -1));
    EXPECT_EQ(ReadFile(save_ + "/empty.bin"), "");
    b.WriteBufferBytes("hello", 1, 5);
    EXPECT_TRUE(b.Save("all.bin", 0, -1));
    EXPECT_EQ(ReadFile(save_ + "/all.bin"), "hello");
    // Ranges are clamped to the five used bytes: count 100 from offset 3 leaves "lo", offset -4
    // becomes 0, and offset 99 becomes the last used byte, 4.
    const struct {
        int32_t offset, count;
        const char* bytes;
    } cases[] = {{1, 3, "ell"}, {3, 100, "lo"}, {-4, 2, "he"}, {99, -1, "o"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(b.Save("part.bin", c.offset, c.count));
        EXPECT_EQ(ReadFile(save_ + "/part.bin"), c.bytes) << c.offset << " " << c.count;
    }
    // Only the save area is written.
    EXPECT_FALSE(b.Save((outside_ + "/escape.bin").c_str(), 0, -1));
    EXPECT_EQ(ReadFile(outside_ + "/escape.bin"), "<missing>");
    EXPECT_FALSE(b.Save(nullptr, 0, -1));
}

TEST(BufferValueStream, ValuesRoundTripThroughABuffer)
{
    Buffer_Standard b(0, BUFFER_GROW, 1);
    BufferValueStream stream(&b);
    RValue text{};
    text.kind = VALUE_UNDEFINED;
    CreateStringValue(&text, "saved text");
    RValue values[] = {testvals::Real(2.5), testvals::Int32(-7), testvals::Int64(1LL << 40), text,
                       testvals::Bool(true)};
    for (const RValue& v : values) WriteValue(&v, &stream);
    // A value is a 4-byte kind word and its payload: 8 bytes for the real, the 64-bit integer and
    // the bool, 4 for the 32-bit integer, and 10 characters with a zero for the text. That makes
    // 59 bytes.
    EXPECT_EQ(b.usedSize, 12 + 8 + 12 + 15 + 12);
    b.Seek(BUFFER_SEEK_START, 0);
    for (const RValue& v : values) {
        RValue back{};
        back.kind = VALUE_UNDEFINED;
        ASSERT_TRUE(ReadValue(&back, &stream));
        EXPECT_EQ(back.Kind(), v.Kind());
        if (v.Kind() == VALUE_STRING) {
            EXPECT_STREQ(back.str->text, "saved text");
        } else {
            EXPECT_EQ(back.i64, v.i64);
        }
        ReleaseValue(&back);
    }
    EXPECT_EQ(stream.BytesLeft(), 0u);  // the grown tail past the used size is not read
    ReleaseValue(&text);
}

TEST(BufferValueStream, MalformedBytesAreRefused)
{
    // After the kind word the array row claims 0x7FFFFFFF elements with no bytes behind it, so the
    // count has to be checked against what is left.
    const std::vector<std::vector<uint8_t>> cases = {
        {},                                   // nothing
        {0, 0, 0},                            // short kind word
        {0, 0, 0, 0, 1, 2},                   // real cut short
        {1, 0, 0, 0, 'a', 'b'},               // string without its zero
        {2, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x7F},  // array longer than the bytes
        {99, 0, 0, 0},                        // no such kind
    };
    for (const auto& bytes : cases) {
        Buffer_Standard b(static_cast<int32_t>(bytes.size()), BUFFER_FIXED, 1);
        // Writing through the buffer also sets its used size, which bounds what the stream reads.
        // Seeking back then puts the reader at the first byte.
        b.WriteBufferBytes(bytes.data(), 1, static_cast<int32_t>(bytes.size()));
        b.Seek(BUFFER_SEEK_START, 0);
        BufferValueStream stream(&b);
        RValue out{};
        out.kind = VALUE_UNDEFINED;
        EXPECT_FALSE(ReadValue(&out, &stream)) << bytes.size();
        // The output is released after a refusal too, in case something was stored before the read
        // failed.
        ReleaseValue(&out);
    }
}

}  // namespace
