/*
 * A source's buffer queue is a doubly linked list whose links live in the buffers themselves, with
 * the head, tail and counts on the source. Buffers enter at the tail through alSourceQueueBuffers,
 * count as processed once the source is stopped, and leave from the head through
 * alSourceUnqueueBuffers. The tests read the links directly as well as the public counts, so a
 * broken chain shows even when the numbers agree. Refused calls must change neither.
 */
#include <cstdint>

#include "mixer_fixture.h"

namespace {

using mixertest::MixerTest;

TEST_F(MixerTest, QueueingAppendsKnownBuffersAndSetsTheCurrentOne)
{
    const uint32_t source = NewSource();
    const uint32_t a = NewMonoBuffer();
    const uint32_t b = NewMonoBuffer();
    // The invalid ids stand before and between the real ones, so a and b must be linked to each
    // other across the gap.
    const uint32_t ids[] = {0, a, 404, b};
    alSourceQueueBuffers(source, 4, ids);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);  // 0 and unknown ids are skipped quietly
    const MixerSource* s = Source(source);
    EXPECT_EQ(GetI(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(s->queueHead, Buffer(a));
    EXPECT_EQ(s->queueTail, Buffer(b));
    EXPECT_EQ(Buffer(a)->queueNext, Buffer(b));
    EXPECT_EQ(Buffer(b)->queuePrev, Buffer(a));
    EXPECT_EQ(s->currentBuffer, Buffer(a));
    // A later queue call keeps the current buffer.
    const uint32_t c = NewMonoBuffer();
    alSourceQueueBuffers(source, 1, &c);
    EXPECT_EQ(s->currentBuffer, Buffer(a));
    EXPECT_EQ(s->queueTail, Buffer(c));
}

// A buffer has one pair of links and one owner, so putting it in a second queue would break the
// chain of the first.
TEST_F(MixerTest, ABufferSitsInOneQueueAtATime)
{
    const uint32_t first = NewSource();
    const uint32_t second = NewSource();
    const uint32_t a = NewMonoBuffer();
    const uint32_t b = NewMonoBuffer();
    const uint32_t both[] = {a, b};
    alSourceQueueBuffers(first, 2, both);
    // The buffer a already belongs to the first source, so the whole call is refused and the
    // second source gets no current buffer.
    const uint32_t twice[] = {a, a};
    alSourceQueueBuffers(second, 2, twice);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(GetI(second, AL_BUFFERS_QUEUED), 0);
    EXPECT_EQ(Source(second)->currentBuffer, nullptr);
    // The first queue is intact.
    EXPECT_EQ(Buffer(a)->queueNext, Buffer(b));
    EXPECT_EQ(GetI(first, AL_BUFFERS_QUEUED), 2);
}

TEST_F(MixerTest, UnqueueingTakesOnlyProcessedBuffers)
{
    const uint32_t source = NewSource();
    const uint32_t a = NewMonoBuffer();
    const uint32_t b = NewMonoBuffer();
    alSourceQueueBuffers(source, 1, &a);
    alSourceStop(source);  // processed = queued = 1
    // Queued after the stop, b is not counted as processed: two are queued and one may leave.
    alSourceQueueBuffers(source, 1, &b);
    EXPECT_EQ(GetI(source, AL_BUFFERS_PROCESSED), 1);
    // The 77s are markers that show whether a refused call wrote to the output.
    uint32_t out[2] = {77, 77};
    // Asking for two when one is processed fails as a whole; the one that was ready is not handed
    // out.
    alSourceUnqueueBuffers(source, 2, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(out[0], 77u);
    EXPECT_EQ(GetI(source, AL_BUFFERS_QUEUED), 2);
    EXPECT_EQ(Source(source)->queueHead, Buffer(a));

    alSourceUnqueueBuffers(source, 1, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(out[0], a);
    EXPECT_EQ(GetI(source, AL_BUFFERS_QUEUED), 1);
    EXPECT_EQ(GetI(source, AL_BUFFERS_PROCESSED), 0);
    // The current buffer left with it.
    EXPECT_EQ(Source(source)->currentBuffer, nullptr);
    EXPECT_EQ(Source(source)->queueHead, Buffer(b));
    // With a gone, b is the head and must not point back at it. The links and owner of a are
    // cleared too, so it no longer belongs to a queue.
    EXPECT_EQ(Buffer(b)->queuePrev, nullptr);
    EXPECT_EQ(Buffer(a)->queueNext, nullptr);
    EXPECT_EQ(Buffer(a)->queueOwner, nullptr);
}

TEST_F(MixerTest, StopMakesEveryQueuedBufferProcessed)
{
    const uint32_t source = NewSource();
    uint32_t ids[3] = {NewMonoBuffer(), NewMonoBuffer(), NewMonoBuffer()};
    alSourceQueueBuffers(source, 3, ids);
    alSourcePlay(source);
    alSourceStop(source);
    EXPECT_EQ(GetI(source, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(GetI(source, AL_BUFFERS_PROCESSED), 3);
    uint32_t out[3] = {};
    alSourceUnqueueBuffers(source, 3, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // Ids come back in the order they were queued.
    EXPECT_EQ(out[0], ids[0]);
    EXPECT_EQ(out[2], ids[2]);
    // Taking the last buffer must clear both ends, or the source would keep pointers to buffers it
    // no longer holds.
    EXPECT_EQ(Source(source)->queueHead, nullptr);
    EXPECT_EQ(Source(source)->queueTail, nullptr);
    EXPECT_EQ(GetI(source, AL_BUFFERS_QUEUED), 0);
}

TEST_F(MixerTest, UnqueueingNeverWalksPastTheQueue)
{
    // Processed above queued (an attached buffer's end counted): the queue
    // still bounds what leaves.
    const uint32_t source = NewSource();
    const uint32_t a = NewMonoBuffer();
    alSourceQueueBuffers(source, 1, &a);
    // Set by hand to 3 so that a request for two passes a check against the processed count and
    // can fail on the queue length of 1.
    Source(source)->buffersProcessed = 3;
    uint32_t out[2] = {};
    alSourceUnqueueBuffers(source, 2, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(GetI(source, AL_BUFFERS_QUEUED), 1);
    // One buffer is still ready to leave, so the null output is what gets this call refused.
    alSourceUnqueueBuffers(source, 1, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alSourceUnqueueBuffers(source, -1, out);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // A count of zero is a valid request that does nothing.
    alSourceUnqueueBuffers(source, 0, out);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

}  // namespace
