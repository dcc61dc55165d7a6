// Buffer sounds over binary buffers and play queues on a bare mixer device:
// the test moves the queue's source itself (ALu_AdvanceSources) and ticks the
// audio layer, so every region finishes at a known frame.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "audio/play_queues.h"
#include "audio_tick_fixture.h"
#include "data/buffer_table.h"
#include "game/async_queue.h"
#include "vm/runtime_error.h"

namespace {

using ticktest::AudioTickTest;

// Fixture for buffer sounds and play queues. It makes binary buffers with known contents, reads
// properties of the mixer buffers built over them, and collects the playback events that finished
// or released regions post. The tests advance the sources by hand, so a region's end depends on a
// frame count and not on the clock.
class PlayQueueTest : public AudioTickTest {
protected:
    void TearDown() override
    {
        // Binary buffers go last because mixer buffers point straight into their bytes. Freeing
        // them first would leave the audio side holding dangling pointers while it is taken down.
        AsyncRequests_FreeAll();
        AudioTickTest::TearDown();
        FreeAllBuffers();
    }

    // A fixed buffer of `size` bytes, all used, bytes counting up.
    static int32_t NewBuffer(int32_t size, int32_t kind = BUFFER_FIXED)
    {
        const int32_t id = CreateBuffer(size, kind, 1);
        IBuffer* b = GetBuffer(id);
        // The values wrap after 255, as they are cut to a byte.
        for (int32_t i = 0; i < b->size; ++i) b->data[i] = uint8_t(i);
        // Writing through the data pointer doesn't move the used size, and regions are checked
        // against that size, so it is set by hand. A buffer without it counts as empty.
        b->usedSize = size;
        return id;
    }
    static int32_t BufferInt(const SoundAsset* r, int32_t parameter)
    {
        int32_t value = -1;
        alGetBufferi(uint32_t(r->alBuffer), parameter, &value);
        return value;
    }

    struct Playback {
        // Doubles because the event map's values are read as reals. The shutdown field is 0 for a
        // region reported by a tick and 1 when the queue is freed or its voice stopped.
        double queue, buffer, shutdown;
    };
    // Every posted "ev_audio_playback" so far, oldest first; the list is emptied.
    static std::vector<Playback> TakePlaybacks()
    {
        std::vector<Playback> events;
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
            int32_t map = -1;
            // Requests of other kinds are skipped here, but the free below drops them as well.
            if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_AUDIO_PLAYBACK) continue;
            events.push_back({MapReal(map, "queue_id"), MapReal(map, "buffer_id"), MapReal(map, "queue_shutdown")});
        }
        // Called after the walk, since it frees the requests being walked. Emptying the list means
        // each call returns just the events posted since the one before.
        AsyncRequests_FreeAll();
        return events;
    }
};

TEST_F(PlayQueueTest, RegionOfStereoSamplesGivesAMixerBufferOverTheBinaryBuffer)
{
    const int32_t buffer = NewBuffer(10000);
    const int32_t id = Audio_CreateBufferSound(buffer, kAudioDataS16, 44100, 0, 10000, kAudioStereo);
    ASSERT_EQ(id, kBufferSoundIdBase);
    const SoundAsset* r = Audio_GetSound(id);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->channels, 2);
    // A stereo 16-bit frame takes 4 bytes, so 10000 bytes are 2500 frames, about 0.057 s at 44100
    // Hz.
    EXPECT_FLOAT_EQ(r->length, float(2500.0 / 44100.0));
    EXPECT_EQ(r->sourceBuffer, buffer);
    EXPECT_EQ(BufferInt(r, AL_SIZE), 10000);
    EXPECT_EQ(BufferInt(r, AL_CHANNELS), 2);
    EXPECT_EQ(BufferInt(r, AL_FREQUENCY), 44100);
    // The mixer reads the binary buffer's bytes in place.
    EXPECT_EQ(mixer_detail::FindBuffer(alcGetCurrentContext(), uint32_t(r->alBuffer))->data, GetBuffer(buffer)->data);
    // Each buffer sound holds one count on its binary buffer for as long as it exists, and freeing
    // the sound gives it back.
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 1);
    EXPECT_EQ(g_SoundTables.bufferSounds.size(), 16u);  // the table grows by 16

    EXPECT_EQ(Audio_FreeBufferSound(id), 1);
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
    EXPECT_EQ(Audio_GetSound(id), nullptr);
    // Freeing an id twice, or one beyond the table, returns 0 and does nothing else the test can
    // see.
    EXPECT_EQ(Audio_FreeBufferSound(id), 0);
    EXPECT_EQ(Audio_FreeBufferSound(kBufferSoundIdBase + 999), 0);
}

TEST_F(PlayQueueTest, RegionsRatesAndLayouts)
{
    const int32_t buffer = NewBuffer(4000);
    struct Case {
        int32_t type, rate, offset, length, format;
        int32_t size, frequency, channels, bits;
    };
    // The first five values of a row are the call's arguments and the last four what the mixer
    // buffer must report. Rates are held to 1000 to 48000, and a length of 0 takes what remains:
    // 4000 used bytes from offset 1000 leave 3000.
    const Case cases[] = {
        {kAudioDataS16, 22050, 0, 0, kAudioMono, 4000, 22050, 1, 16},     // length 0: the whole used size
        {kAudioDataS16, 500, 0, 0, kAudioMono, 4000, 1000, 1, 16},        // rate clamped up
        {kAudioDataS16, 96000, 0, 0, kAudioMono, 4000, 48000, 1, 16},     // and down
        {kAudioDataU8, 8000, 1000, 0, kAudioMono, 3000, 8000, 1, 8},      // the rest after the offset
        {kAudioDataU8, 8000, -50, 100, kAudio3D, 100, 8000, 1, 8},        // negative offset: 0; 3D plays mono
        {kAudioDataU8, 8000, 10, 200, kAudioStereo, 200, 8000, 2, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "rate " << c.rate << " offset " << c.offset << " length " << c.length);
        const int32_t id = Audio_CreateBufferSound(buffer, c.type, c.rate, c.offset, c.length, c.format);
        const SoundAsset* r = Audio_GetSound(id);
        ASSERT_NE(r, nullptr);
        EXPECT_EQ(BufferInt(r, AL_SIZE), c.size);
        EXPECT_EQ(BufferInt(r, AL_FREQUENCY), c.frequency);
        EXPECT_EQ(BufferInt(r, AL_CHANNELS), c.channels);
        EXPECT_EQ(BufferInt(r, AL_BITS), c.bits);
        // A negative offset counts as 0 and doesn't shorten the region: offset -50 with length 100
        // still gives 100 bytes from the buffer's start.
        const uint8_t* start = GetBuffer(buffer)->data + std::max(c.offset, 0);
        EXPECT_EQ(mixer_detail::FindBuffer(alcGetCurrentContext(), uint32_t(r->alBuffer))->data, start);
        EXPECT_EQ(Audio_FreeBufferSound(id), 1);
    }
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
}

TEST_F(PlayQueueTest, RefusedRegionsPrintTheirLineAndLeaveNothing)
{
    const int32_t buffer = NewBuffer(10002);
    const int32_t grow = NewBuffer(100, BUFFER_GROW);
    // Never written, so its used size stays 0. It is the third buffer made here, which is why the
    // message below names buffer 2.
    const int32_t empty = CreateBuffer(100, BUFFER_FIXED, 1);
    // Marks where mixer buffer ids stand before the refusals, so the ids after it can be checked
    // for leftovers at the end.
    uint32_t before = 0;
    alGenBuffers(1, &before);
    struct Case {
        int32_t buffer, offset, length, format;
        const char* text;
    };
    // The first row passes the range check and fails in the mixer: 10002 bytes don't divide into
    // 4-byte stereo frames, leaving 2 over. The range rows fail earlier, against the 10002 used
    // bytes: 10000 + 4 is 10004, past the end, and offset 10002 leaves nothing to take.
    const Case cases[] = {
        {buffer, 0, 10002, kAudioStereo,
         "OpenAL error: 40963 (Audio_CreateBufferSound(2))\n"
         "audio_create_buffer_sound: can't create buffer from this data - please check the parameters"},
        {99, 0, 0, kAudioMono, "audio_create_buffer_sound: Invalid buffer id: 99\n"},
        {grow, 0, 0, kAudioMono, "audio_create_buffer_sound: unsupported buffer type (buffer_grow)\n"},
        {empty, 0, 0, kAudioMono, "audio_create_buffer_sound: not queueing data, buffer 2 is empty\n"},
        {buffer, 10000, 4, kAudioMono,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 10000 length 4"},
        {buffer, 20000, 0, kAudioMono,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 20000 length 0"},
        {buffer, 0, -4, kAudioMono,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 0 length -4"},
        {buffer, 10002, 0, kAudioMono,
         "audio_create_buffer_sound: not enough data in buffer to create sound with offset 10002 length 0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // Starts at 0 so that the -1 checked below must have come from the call.
        int32_t id = 0;
        EXPECT_EQ(Printed([&] { id = Audio_CreateBufferSound(c.buffer, kAudioDataS16, 44100, c.offset, c.length,
                                                             c.format); }),
                  c.text);
        EXPECT_EQ(id, -1);
    }
    for (auto& slot : g_SoundTables.bufferSounds) EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
    // The refused region's mixer buffer was deleted again.
    for (uint32_t id = before + 1; id < before + 10; ++id) EXPECT_FALSE(alIsBuffer(id));
}

TEST_F(PlayQueueTest, WrongFormatsRaise)
{
    const int32_t buffer = NewBuffer(100);
    // An unknown sample type or channel layout raises a script error, unlike the bad regions
    // above, which print a line and return -1.
    EXPECT_THROW(Audio_CreateBufferSound(buffer, 2, 44100, 0, 0, kAudioMono), QvZSLException);
    EXPECT_THROW(Audio_CreateBufferSound(buffer, kAudioDataS16, 44100, 0, 0, 3), QvZSLException);
    EXPECT_THROW(Audio_CreatePlayQueue(2, 44100, kAudioMono), QvZSLException);
    EXPECT_THROW(Audio_CreatePlayQueue(kAudioDataU8, 44100, -1), QvZSLException);
    try {
        Audio_CreateBufferSound(buffer, 5, 44100, 0, 0, kAudioMono);
        FAIL();
    } catch (const QvZSLException& e) {
        EXPECT_STREQ(e.Message(), "audio_create_buffer_sound: unsupported format (use buffer_u8,buffer_s16)");
    }
    // The refused queues raised before anything was added to the table.
    EXPECT_TRUE(g_SoundTables.queues.empty());
}

TEST_F(PlayQueueTest, PinnedBufferCannotBeDeletedUntilTheSoundIsFreed)
{
    const int32_t buffer = NewBuffer(100);
    // Two sounds over one buffer pin it separately, so the count reaches 2 and both must be freed
    // before it returns to 0.
    const int32_t id = Audio_CreateBufferSound(buffer, kAudioDataU8, 8000, 0, 0, kAudioMono);
    const int32_t second = Audio_CreateBufferSound(buffer, kAudioDataU8, 8000, 0, 0, kAudioMono);
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 2);
    // A plain play of the buffer sound is stopped when it is freed.
    const int32_t voice = Audio_PlaySimpleSound(id, 1, 1);
    ASSERT_GE(voice, kVoiceIdBase);
    EXPECT_EQ(Audio_FreeBufferSound(id), 1);
    EXPECT_EQ(Audio_FindVoice(voice), nullptr);
    EXPECT_EQ(Audio_FreeBufferSound(second), 1);
    EXPECT_EQ(GetBuffer(buffer)->inUseCount, 0);
    // A count already at 0 says so when it would fall below.
    const int32_t third = Audio_CreateBufferSound(buffer, kAudioDataU8, 8000, 0, 0, kAudioMono);
    GetBuffer(buffer)->inUseCount = 0;
    EXPECT_EQ(Printed([&] { Audio_FreeBufferSound(third); }), "Decrementing buffer ref count to less than zero\n");
}

TEST_F(PlayQueueTest, QueuedRegionsAreReportedInPlayOrderAtTheTickAfterTheyEnd)
{
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_CreatePlayQueue(kAudioDataS16, 48000, kAudioMono), kQueueIdBase); }),
              "create queue 200000\n");
    const int32_t queue = kQueueIdBase;
    const int32_t b1 = NewBuffer(200), b2 = NewBuffer(400), b3 = NewBuffer(600);  // 100, 200, 300 frames
    // The first region queued gives the queue a voice, and later regions join that voice and
    // return its id. The voice carries the queue's id as its sound, not the id of a region's
    // buffer sound.
    const int32_t voiceId = Audio_QueueSound(queue, b1, 0, 0);
    ASSERT_GE(voiceId, kVoiceIdBase);
    EXPECT_EQ(Audio_QueueSound(queue, b2, 0, 0), voiceId);
    EXPECT_EQ(Audio_QueueSound(queue, b3, 0, 0), voiceId);
    SoundVoice* v = Voice(voiceId);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->soundId, queue);
    EXPECT_FLOAT_EQ(v->priority, 10.0f);
    EXPECT_FALSE(v->loop);
    const uint32_t s = SourceOf(v);
    int32_t queued = 0;
    alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 3);
    EXPECT_EQ(State(v), AL_INITIAL);  // queueing does not play
    EXPECT_TRUE(Source(v)->relative);
    EXPECT_EQ(Source(v)->distanceModel, AL_NONE);
    EXPECT_FLOAT_EQ(Source(v)->maxDistance, 100000.0f);

    // A play gives the voice a new id, which later queueing returns.
    const int32_t played = Audio_PlaySimpleSound(queue, 1, 0);
    EXPECT_GT(played, voiceId);
    EXPECT_EQ(State(v), AL_PLAYING);
    EXPECT_EQ(Audio_PlaySimpleSound(queue, 1, 0), -1);  // already playing: nothing changes
    EXPECT_EQ(v->voiceId, played);

    TickAt(2000000);
    EXPECT_TRUE(TakePlaybacks().empty());
    // The queue's rate matches the device's 48000 Hz, so one device frame consumes one sample
    // frame and 100 frames end the first region exactly.
    ALu_AdvanceSources(device(), 100);  // region 1 ends
    TickAt(2100000);
    auto events = TakePlaybacks();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].queue, queue);
    EXPECT_EQ(events[0].buffer, b1);
    EXPECT_EQ(events[0].shutdown, 0);
    EXPECT_EQ(GetBuffer(b1)->inUseCount, 0);  // its buffer sound is gone
    EXPECT_EQ(GetBuffer(b2)->inUseCount, 1);
    // A second tick with no movement posts nothing: a region is reported once.
    TickAt(2200000);
    EXPECT_TRUE(TakePlaybacks().empty());
    ALu_AdvanceSources(device(), 150);
    TickAt(2300000);
    EXPECT_TRUE(TakePlaybacks().empty());  // region 2 has 50 frames to go
    // Ends the 50 frames left of region 2 and all 300 of region 3 in one move, so a single tick
    // must report two regions and keep their play order. Running dry isn't a shutdown, so the flag
    // stays 0.
    ALu_AdvanceSources(device(), 50 + 300);
    TickAt(2400000);
    events = TakePlaybacks();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].buffer, b2);
    EXPECT_EQ(events[1].buffer, b3);
    EXPECT_EQ(events[1].shutdown, 0);
    for (auto& slot : g_SoundTables.bufferSounds) EXPECT_EQ(slot, nullptr);

    // The voice stays the queue's: queueing again goes to it.
    EXPECT_EQ(Audio_QueueSound(queue, b1, 0, 0), played);
    // This region never reached its end, yet freeing the queue still reports it, so a script hears
    // about every region it queued and can release the buffer.
    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    events = TakePlaybacks();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].shutdown, 1);
    EXPECT_EQ(GetBuffer(b1)->inUseCount, 0);
}

TEST_F(PlayQueueTest, FreeingAQueueReportsTheRegionsStillQueued)
{
    const int32_t queue = Audio_CreatePlayQueue(kAudioDataU8, 8000, kAudioStereo);
    // Stereo 8-bit frames take 2 bytes, so each 100-byte buffer is 50 frames.
    const int32_t b1 = NewBuffer(100), b2 = NewBuffer(100), b3 = NewBuffer(100);
    for (int32_t b : {b1, b2, b3}) ASSERT_GE(Audio_QueueSound(queue, b, 0, 0), kVoiceIdBase);
    Audio_PlaySimpleSound(queue, 1, 0);
    // Queued after the play, so the returned id is the one that play gave the voice. The region is
    // 20 bytes, or 10 frames, and pins b1 a second time.
    SoundVoice* v = Voice(Audio_QueueSound(queue, b1, 0, 20));  // a fourth, short region of b1
    ASSERT_NE(v, nullptr);
    // 8,000 Hz on 48,000: six device frames a sample frame (the step is
    // truncated, so one more); region 1 is 50 frames.
    ALu_AdvanceSources(device(), 50 * 6 + 1);
    TickAt(2000000);
    auto events = TakePlaybacks();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].buffer, b1);

    EXPECT_EQ(Audio_FreePlayQueue(queue), 1);
    events = TakePlaybacks();
    // The three unfinished regions come out in queue order. b1 appears again because events belong
    // to regions and not to buffers; its first region was already reported by the tick.
    ASSERT_EQ(events.size(), 3u);
    EXPECT_EQ(events[0].buffer, b2);
    EXPECT_EQ(events[1].buffer, b3);
    EXPECT_EQ(events[2].buffer, b1);
    for (const Playback& e : events) {
        EXPECT_EQ(e.queue, queue);
        EXPECT_EQ(e.shutdown, 1);
    }
    // b1 was pinned by two regions, so reaching 0 shows that both were released.
    for (int32_t b : {b1, b2, b3}) EXPECT_EQ(GetBuffer(b)->inUseCount, 0);
    EXPECT_EQ(State(v), AL_STOPPED);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(Audio_GetSound(queue), nullptr);
    EXPECT_EQ(Audio_FreePlayQueue(queue), 0);
    EXPECT_EQ(Audio_FreePlayQueue(kQueueIdBase + 5), 0);
    // The slot is taken again by the next queue.
    EXPECT_EQ(Audio_CreatePlayQueue(kAudioDataU8, 8000, kAudioMono), queue);
}

TEST_F(PlayQueueTest, StoppingTheQueueVoiceReportsWithShutdown)
{
    // This queue is never played, so its events come from the stop alone.
    const int32_t queue = Audio_CreatePlayQueue(kAudioDataS16, 48000, kAudioMono);
    const int32_t b1 = NewBuffer(200), b2 = NewBuffer(200);
    Audio_QueueSound(queue, b1, 0, 0);
    const int32_t voiceId = Audio_QueueSound(queue, b2, 0, 0);
    SoundVoice* v = Voice(voiceId);
    Audio_StopVoice(v, true);  // stopping marks both processed; the release reports them
    auto events = TakePlaybacks();
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].buffer, b1);
    EXPECT_EQ(events[1].buffer, b2);
    // The flag is 1 although the queue itself was not freed: releasing its voice is enough.
    EXPECT_EQ(events[0].shutdown, 1);
    EXPECT_EQ(GetBuffer(b1)->inUseCount, 0);
}

TEST_F(PlayQueueTest, QueueingChecksTheQueueAndTheRegion)
{
    const int32_t queue = Audio_CreatePlayQueue(kAudioDataS16, 48000, kAudioMono);
    // The queue id is checked before the region, so only the queue's line is printed.
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_QueueSound(kQueueIdBase + 3, 0, 0, 0), -1); }),
              "audio_queue_buffer_sound : Invalid queue id: 200003\n");
    // Two lines appear because the failed region yields -1, which is then refused as a buffer
    // sound id.
    EXPECT_EQ(Printed([&] { EXPECT_EQ(Audio_QueueSound(queue, 42, 0, 0), -1); }),
              "audio_create_buffer_sound: Invalid buffer id: 42\n"
              "audio_queue_buffer_sound : Invalid buffer sound id: -1\n");
    // Three bytes are one and a half 16-bit frames, so the region is refused, and the buffer must
    // not stay pinned.
    const int32_t odd = NewBuffer(3);
    EXPECT_EQ(Audio_QueueSound(queue, odd, 0, 0), -1);
    EXPECT_EQ(GetBuffer(odd)->inUseCount, 0);
    g_NewAudioSystem = false;
    EXPECT_EQ(Audio_QueueSound(queue, NewBuffer(4), 0, 0), -1);
    // The flag is global, so it is put back before teardown and later tests run.
    g_NewAudioSystem = true;
}

}  // namespace
