/*
 * Drives the buffer side of the mixer through its public al* calls, from generating ids and
 * attaching samples to reading properties and deleting. Results are checked in two ways: through
 * the getters and return codes, or by looking up the MixerBuffer record itself by id and reading
 * its fields. An error stays pending until alGetError reads it, so the error is read right after a
 * provoked failure to tie the code to that call. Sample memory is referenced and not copied, which
 * makes ownership of the data block a recurring subject.
 */
#include <cstdint>
#include <cstring>
#include <limits>

#include "audio/mixer_formats.h"
#include "core/memory_manager.h"
#include "mixer_fixture.h"

namespace {

using mixertest::MixerTest;

TEST(MixerFormatsTest, SizesAndChannelsOfEveryFormat)
{
    struct Case {
        int32_t format, bytes, channels;
    };
    // Bytes are per single sample, not per frame: AL_FORMAT_71CHN16 gives 2 bytes and 8 channels,
    // so one frame takes 16 bytes.
    const Case cases[] = {
        {AL_FORMAT_MONO8, 1, 1},           {AL_FORMAT_MONO16, 2, 1},          {AL_FORMAT_STEREO8, 1, 2},
        {AL_FORMAT_STEREO16, 2, 2},        {AL_FORMAT_QUAD8, 1, 4},           {AL_FORMAT_QUAD16, 2, 4},
        {AL_FORMAT_QUAD32, 4, 4},          {AL_FORMAT_51CHN8, 1, 6},          {AL_FORMAT_51CHN16, 2, 6},
        {AL_FORMAT_51CHN32, 4, 6},         {AL_FORMAT_61CHN8, 1, 7},          {AL_FORMAT_61CHN16, 2, 7},
        {AL_FORMAT_61CHN32, 4, 7},         {AL_FORMAT_71CHN8, 1, 8},          {AL_FORMAT_71CHN16, 2, 8},
        {AL_FORMAT_71CHN32, 4, 8},         {AL_FORMAT_QUAD8_LOKI, 1, 4},      {AL_FORMAT_QUAD16_LOKI, 2, 4},
        {AL_FORMAT_MONO_FLOAT32, 4, 1},    {AL_FORMAT_STEREO_FLOAT32, 4, 2},  {AL_FORMAT_MONO_DOUBLE_EXT, 8, 1},
        {AL_FORMAT_STEREO_DOUBLE_EXT, 8, 2},
        // The 0x1207-0x1209 gap and anything else give 0 for both.
        {0x1207, 0, 0},                    {0x1208, 0, 0},                    {0x1209, 0, 0},
        {0, 0, 0},                         {-1, 0, 0},
    };
    for (const Case& c : cases) {
        // A failed row prints its format in hex, the notation used for the gap codes in the table.
        EXPECT_EQ(FormatBytesPerSample(c.format), c.bytes) << std::hex << c.format;
        EXPECT_EQ(FormatChannels(c.format), c.channels) << std::hex << c.format;
    }
}

TEST_F(MixerTest, ErrorIsReturnedOnceThenCleared)
{
    uint32_t id = NewMonoBuffer();
    int32_t out = 0;
    // The id and the output pointer are both valid, so the parameter is the only thing left to
    // refuse.
    alGetBufferi(id, 0x7777, &out);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // The context keeps its own copy, which nothing reads back.
    EXPECT_EQ(context->lastError, AL_INVALID_ENUM);
}

TEST_F(MixerTest, BufferIdsCountFromOneAndAreNeverReused)
{
    uint32_t ids[3] = {};
    alGenBuffers(3, ids);
    EXPECT_EQ(ids[0], 1u);
    EXPECT_EQ(ids[1], 2u);
    EXPECT_EQ(ids[2], 3u);
    // Deleting the highest id is the telling case: a number derived from the live buffers would be
    // 3 again, while the context's running counter goes on to 4.
    alDeleteBuffers(1, &ids[2]);
    uint32_t again = 0;
    alGenBuffers(1, &again);
    EXPECT_EQ(again, 4u);
    EXPECT_TRUE(alIsBuffer(1));
    EXPECT_FALSE(alIsBuffer(3));
    EXPECT_FALSE(alIsBuffer(0));
    // Buffers stay in creation order in the context's list.
    EXPECT_EQ(context->bufferHead->id, 1u);
    // Buffer 3 was the tail when it was deleted, so the end of the list has to be repaired before
    // 4 is linked on.
    EXPECT_EQ(context->bufferTail->id, 4u);
}

TEST_F(MixerTest, NewBufferIsNamedTestUntilNamed)
{
    uint32_t id = NewMonoBuffer();
    EXPECT_STREQ(Buffer(id)->name, "test");
    char name[] = "footsteps";
    alBufferName(id, name);
    name[0] = 'X';  // a copy is kept
    EXPECT_STREQ(Buffer(id)->name, "footsteps");
    alBufferName(id, "again");
    EXPECT_STREQ(Buffer(id)->name, "again");
}

TEST_F(MixerTest, BufferDataTakesThePointerAndFrames)
{
    uint32_t id = 0;
    alGenBuffers(1, &id);
    const float data[8] = {};
    alBufferData(id, AL_FORMAT_STEREO_FLOAT32, data, sizeof(data), 22050);
    ASSERT_EQ(alGetError(), AL_NO_ERROR);
    const MixerBuffer* b = Buffer(id);
    // The pointers are equal because the samples are not copied; the caller's array must stay
    // valid for as long as the buffer is used.
    EXPECT_EQ(b->data, data);
    // Stereo float takes 2 channels x 4 bytes = 8 bytes a frame, and the 8 floats fill 32 bytes,
    // which makes 4 frames.
    EXPECT_EQ(b->frameSize, 8);
    EXPECT_EQ(b->frameCount, 4u);
    EXPECT_EQ(b->loopStart, 0u);
    int32_t value = 0;
    // AL_BITS is per sample (4 x 8 = 32) and AL_SIZE is in bytes (8 x 4 = 32); the two agree here
    // only by the choice of data.
    const struct {
        int32_t parameter, expected;
    } reads[] = {{AL_FREQUENCY, 22050}, {AL_BITS, 32}, {AL_CHANNELS, 2}, {AL_SIZE, 32}};
    for (const auto& r : reads) {
        alGetBufferi(id, r.parameter, &value);
        EXPECT_EQ(value, r.expected) << std::hex << r.parameter;
    }
}

TEST_F(MixerTest, BufferDataRefusalsLeaveTheBufferAlone)
{
    const uint32_t id = NewMonoBuffer(4, 44100);
    // A copy of the record, not a pointer to it, so that a change made by a refused call would
    // show.
    const MixerBuffer before = *Buffer(id);
    const uint8_t bytes[64] = {};
    struct Case {
        const char* what;
        uint32_t id;
        int32_t format;
        const void* data;
        int64_t size;
        int32_t error;
    };
    // Each row spoils one argument and keeps the others acceptable, so the error can be traced to
    // that argument. QUAD16 with 8 bytes, for example, is one whole frame of 4 channels x 2 bytes,
    // so it is refused for its format and not for its size.
    const Case cases[] = {
        {"3 bytes of 16-bit mono", id, AL_FORMAT_MONO16, bytes, 3, AL_INVALID_VALUE},
        {"a device-only format", id, AL_FORMAT_QUAD16, bytes, 8, AL_INVALID_ENUM},
        {"an unknown format", id, 0x1207, bytes, 8, AL_INVALID_ENUM},
        {"size 0", id, AL_FORMAT_MONO8, bytes, 0, AL_INVALID_VALUE},
        {"a negative size", id, AL_FORMAT_MONO8, bytes, -2, AL_INVALID_VALUE},
        {"a size beyond 32 bits", id, AL_FORMAT_MONO8, bytes, int64_t{1} << 32, AL_INVALID_VALUE},
        {"a size just past the signed 32-bit limit", id, AL_FORMAT_MONO8, bytes, int64_t{INT32_MAX} + 1,
         AL_INVALID_VALUE},
        {"no data", id, AL_FORMAT_MONO8, nullptr, 8, AL_INVALID_VALUE},
        {"half a stereo float frame", id, AL_FORMAT_STEREO_FLOAT32, bytes, 12, AL_INVALID_VALUE},
        {"an id naming nothing", 99, AL_FORMAT_MONO8, bytes, 8, AL_INVALID_NAME},
    };
    for (const Case& c : cases) {
        alBufferData(c.id, c.format, c.data, c.size, 8000);
        EXPECT_EQ(alGetError(), c.error) << c.what;
        // Looked up by the good id even in the row that passes 99, since a call with an unknown id
        // must not touch another buffer either.
        const MixerBuffer* b = Buffer(id);
        EXPECT_EQ(b->data, before.data) << c.what;
        EXPECT_EQ(b->size, before.size) << c.what;
        EXPECT_EQ(b->format, before.format) << c.what;
        EXPECT_EQ(b->frequency, before.frequency) << c.what;
        EXPECT_EQ(b->frameCount, before.frameCount) << c.what;
    }
}

TEST_F(MixerTest, BufferDataResetsTheLoopStartButNotTheOwnsDataFlag)
{
    // Taken before the test allocates anything, so the final comparison covers the record, its
    // name and both data blocks.
    const int64_t liveBefore = MemoryManager::GetLiveBlockCount();
    uint32_t id = 0;
    alGenBuffers(1, &id);
    alBufferName(id, "owned");
    Buffer(id)->loopStart = 2;
    // An owned block has to come from the memory manager, because that is where the buffer returns
    // it on deletion.
    auto* owned = static_cast<int16_t*>(KV_ALLOC(8, true));
    alBufferData(id, AL_FORMAT_MONO16, owned, 8, 48000);
    alBufferOwnData(id);
    EXPECT_EQ(Buffer(id)->loopStart, 0u);
    EXPECT_EQ(Buffer(id)->flags & kBufferOwnsData, kBufferOwnsData);
    auto* second = static_cast<int16_t*>(KV_ALLOC(4, true));
    // The flag set for the first block now covers this one without another alBufferOwnData call,
    // so memory the buffer must not free cannot be swapped into an owning buffer.
    alBufferData(id, AL_FORMAT_MONO16, second, 4, 48000);
    EXPECT_EQ(Buffer(id)->flags & kBufferOwnsData, kBufferOwnsData);
    // The buffer owns what it holds now; the earlier block is the caller's.
    MemoryManager::Free(owned);
    alDeleteBuffers(1, &id);  // frees `second`, the name and the record
    EXPECT_FALSE(alIsBuffer(id));
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), liveBefore);
    // Neither 0 nor 77 names a buffer. The call ignores them without an error, unlike
    // alBufferData, which reports AL_INVALID_NAME.
    alBufferOwnData(0);
    alBufferOwnData(77);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MixerTest, BufferReadsNameTheirErrors)
{
    const uint32_t id = NewMonoBuffer();
    int32_t out = 5;
    alGetBufferi(42, AL_SIZE, &out);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    alGetBufferi(id, AL_SIZE, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alGetBufferi(id, AL_PITCH, &out);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    // A failed read leaves the caller's variable as it was.
    EXPECT_EQ(out, 5);
}

TEST_F(MixerTest, DeletingIgnoresUnknownIdsAndRefusesBuffersInUse)
{
    const uint32_t queued = NewMonoBuffer();
    const uint32_t attached = NewMonoBuffer();
    const uint32_t loose = NewMonoBuffer();
    const uint32_t source = NewSource();
    // A source can hold a buffer through its queue or through AL_BUFFER, and deletion has to
    // notice both.
    alSourceQueueBuffers(source, 1, &queued);
    const uint32_t other = NewSource();
    alSourcei(other, AL_BUFFER, static_cast<int32_t>(attached));
    ASSERT_EQ(alGetError(), AL_NO_ERROR);

    // The order matters: `loose` comes after the unknown id and the two refused ones, so its
    // deletion proves that the call carries on past them instead of stopping or rejecting the
    // whole batch.
    const uint32_t ids[] = {queued, 555, attached, loose};
    alDeleteBuffers(4, ids);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_TRUE(alIsBuffer(queued));
    EXPECT_TRUE(alIsBuffer(attached));
    EXPECT_FALSE(alIsBuffer(loose));

    // A deleted (parked) source still holds its buffer.
    alDeleteSources(1, &other);
    alDeleteBuffers(1, &attached);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_TRUE(alIsBuffer(attached));

    // Once detached, the buffers go.
    alSourceStop(source);
    uint32_t back = 0;
    alSourceUnqueueBuffers(source, 1, &back);
    // Source ids are reused, unlike buffer ids: the parked source comes back with its buffer still
    // attached. The assertion below makes sure that the detach reaches that source.
    uint32_t reused = NewSource();
    ASSERT_EQ(reused, other);
    alSourcei(reused, AL_BUFFER, 0);
    const uint32_t both[] = {queued, attached};
    alDeleteBuffers(2, both);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_FALSE(alIsBuffer(queued));
    EXPECT_FALSE(alIsBuffer(attached));
}

TEST_F(MixerTest, CountsAndArraysAreChecked)
{
    alGenBuffers(-1, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alGenBuffers(2, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alDeleteBuffers(1, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alGenSources(-3, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alDeleteSources(1, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // With a count of 0 the array is not needed, so null is accepted.
    alGenBuffers(0, nullptr);
    alGenSources(0, nullptr);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // A null array has to be noticed before the first record is made, or the list would hold
    // entries whose ids no caller received.
    EXPECT_EQ(context->bufferHead, nullptr);
    EXPECT_EQ(context->sourceHead, nullptr);
}

}  // namespace
