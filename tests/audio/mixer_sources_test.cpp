/*
 * Sources are driven through the al calls while the tests look at both the public reads and the
 * MixerSource fields behind them. Setters check the parameter and the value before storing, so a
 * refused call leaves the old value. Playing, pausing and stopping move a source between states,
 * and the state decides whether offsets can be read, whether a buffer can be attached and where
 * the next play starts. Some tests write fields directly to reach a state that the calls would
 * reset on the way. No mix is run here, so positions move only when a call or a test sets them.
 */
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "mixer_fixture.h"

namespace {

using mixertest::MixerTest;

constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

TEST_F(MixerTest, NewSourceHoldsItsCreationValues)
{
    const uint32_t id = NewSource();
    // Ids start at 1 in a new context, which leaves 0 free to mean no source.
    EXPECT_EQ(id, 1u);
    const MixerSource* s = Source(id);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->state, AL_INITIAL);
    EXPECT_EQ(s->listenerMask, 1u);
    EXPECT_EQ(s->buffersQueued, 0);
    EXPECT_EQ(s->buffersProcessed, 0);
    EXPECT_FALSE(s->unpanned);
    EXPECT_FALSE(s->relative);
    EXPECT_FALSE(s->looping);
    EXPECT_EQ(s->distanceModel, AL_INVERSE_DISTANCE_CLAMPED);
    EXPECT_EQ(s->sourceType, AL_UNDETERMINED);
    EXPECT_EQ(s->currentBuffer, nullptr);

    // Read through the public getter, unlike the fields above, so these cases also show that each
    // parameter can be read as a float.
    const struct {
        int32_t parameter;
        float value;
    } floats[] = {
        {AL_PITCH, 1.0f},           {AL_GAIN, 1.0f},           {AL_CONE_OUTER_GAIN, 0.0f},
        {AL_MIN_GAIN, 0.0f},        {AL_MAX_GAIN, 1.0f},       {AL_CONE_INNER_ANGLE, 360.0f},
        {AL_CONE_OUTER_ANGLE, 360.0f}, {AL_REFERENCE_DISTANCE, 1.0f}, {AL_MAX_DISTANCE, FLT_MAX},
        {AL_ROLLOFF_FACTOR, 1.0f},  {kSourceDopplerFactorParam, 1.0f},
    };
    for (const auto& f : floats) EXPECT_EQ(GetF(id, f.parameter), f.value) << std::hex << f.parameter;

    // The cone angle and distances appear here as well as in the float table: they can be read in
    // both types, converted on the way out.
    const struct {
        int32_t parameter, value;
    } ints[] = {
        {AL_SOURCE_RELATIVE, 0},   {AL_LOOPING, 0},           {AL_BUFFER, 0},
        {AL_SOURCE_STATE, AL_INITIAL}, {AL_BUFFERS_QUEUED, 0}, {AL_BUFFERS_PROCESSED, 0},
        {AL_SOURCE_TYPE, AL_UNDETERMINED}, {kSourceDistanceModelParam, AL_INVERSE_DISTANCE_CLAMPED},
        {AL_CONE_INNER_ANGLE, 360}, {AL_REFERENCE_DISTANCE, 1},
        // The largest float saturates instead of overflowing the conversion.
        {AL_MAX_DISTANCE, INT32_MAX},
    };
    for (const auto& i : ints) EXPECT_EQ(GetI(id, i.parameter), i.value) << std::hex << i.parameter;
    // An error stays recorded until it is fetched, so this one check covers all the reads above.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST_F(MixerTest, FloatParametersCheckTheirRanges)
{
    const uint32_t id = NewSource();
    struct Case {
        int32_t parameter;
        float value;
        int32_t error;
        float readBack;  // what the read gives afterwards
    };
    // The cases share one source and run in order, so a refused value must read back as the last
    // accepted one: pitch goes to 2, then -1 and NaN both leave 2. A pitch of 0 is accepted but
    // raised to 0.001. Byte offsets are checked for sign, yet read back as 0. AL_GAIN is missing
    // because its read does not return the value just set.
    const Case cases[] = {
        {AL_PITCH, 0.0f, AL_NO_ERROR, 0.001f},
        {AL_PITCH, 2.0f, AL_NO_ERROR, 2.0f},
        {AL_PITCH, -1.0f, AL_INVALID_VALUE, 2.0f},
        {AL_PITCH, kNaN, AL_INVALID_VALUE, 2.0f},
        {AL_MIN_GAIN, 0.25f, AL_NO_ERROR, 0.25f},
        {AL_MIN_GAIN, 1.5f, AL_INVALID_VALUE, 0.25f},
        {AL_MAX_GAIN, -0.1f, AL_INVALID_VALUE, 1.0f},
        {AL_MAX_GAIN, 0.75f, AL_NO_ERROR, 0.75f},
        {AL_REFERENCE_DISTANCE, 0.0f, AL_NO_ERROR, 0.0f},
        {AL_REFERENCE_DISTANCE, -3.0f, AL_INVALID_VALUE, 0.0f},
        {AL_ROLLOFF_FACTOR, 4.0f, AL_NO_ERROR, 4.0f},
        {AL_ROLLOFF_FACTOR, kNaN, AL_INVALID_VALUE, 4.0f},
        {AL_CONE_OUTER_GAIN, 1.01f, AL_INVALID_VALUE, 0.0f},
        {AL_CONE_OUTER_GAIN, 0.5f, AL_NO_ERROR, 0.5f},
        {AL_MAX_DISTANCE, 100.0f, AL_NO_ERROR, 100.0f},
        {AL_MAX_DISTANCE, -1.0f, AL_INVALID_VALUE, 100.0f},
        {AL_CONE_INNER_ANGLE, 361.0f, AL_INVALID_VALUE, 360.0f},
        {AL_CONE_INNER_ANGLE, 45.0f, AL_NO_ERROR, 45.0f},
        {AL_CONE_OUTER_ANGLE, 0.0f, AL_NO_ERROR, 0.0f},
        {kSourceDopplerFactorParam, 1.5f, AL_INVALID_VALUE, 1.0f},
        {kSourceDopplerFactorParam, 0.5f, AL_NO_ERROR, 0.5f},
        {AL_BYTE_OFFSET, 10.0f, AL_NO_ERROR, 0.0f},
        {AL_BYTE_OFFSET, -1.0f, AL_INVALID_VALUE, 0.0f},
    };
    for (const Case& c : cases) {
        alSourcef(id, c.parameter, c.value);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.parameter << " " << c.value;
        EXPECT_FLOAT_EQ(GetF(id, c.parameter), c.readBack) << std::hex << c.parameter << " " << c.value;
    }
    // Position takes three values, so the single float setter does not know it.
    alSourcef(id, AL_POSITION, 1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    // The 7 is a marker: a refused read must leave the caller's variable alone.
    float out = 7.0f;
    alGetSourcef(id, AL_SOURCE_STATE, &out);  // an integer-only read
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    EXPECT_EQ(out, 7.0f);
}

TEST_F(MixerTest, GainReadsTheGainInUseUntilAMix)
{
    const uint32_t id = NewSource();
    alSourcef(id, AL_GAIN, 0.5f);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    // The setter stores 0.5 in the gain field, but the public read still gives the starting 1
    // because no mix has taken the new value up. Code that reads the gain right after setting it
    // will see the old one.
    EXPECT_EQ(GetF(id, AL_GAIN), 1.0f);
    EXPECT_EQ(Source(id)->gain, 0.5f);
    alSourcef(id, AL_GAIN, -0.5f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(Source(id)->gain, 0.5f);
}

TEST_F(MixerTest, IntegerParametersCheckTheirValues)
{
    const uint32_t id = NewSource();
    struct Case {
        int32_t parameter, value, error, readBack;
    };
    // Looping and relative accept exactly 0 or 1, so 2 and -1 are refused and not treated as true.
    // The distance model is stored as given, shown by 0x1234 reading back unchanged.
    const Case cases[] = {
        {AL_LOOPING, 1, AL_NO_ERROR, 1},
        {AL_LOOPING, 2, AL_INVALID_VALUE, 1},
        {AL_LOOPING, 0, AL_NO_ERROR, 0},
        {AL_SOURCE_RELATIVE, 1, AL_NO_ERROR, 1},
        {AL_SOURCE_RELATIVE, -1, AL_INVALID_VALUE, 1},
        {kSourceDistanceModelParam, 0, AL_NO_ERROR, 0},
        {kSourceDistanceModelParam, 0x1234, AL_NO_ERROR, 0x1234},
    };
    for (const Case& c : cases) {
        alSourcei(id, c.parameter, c.value);
        EXPECT_EQ(alGetError(), c.error) << std::hex << c.parameter << " " << c.value;
        EXPECT_EQ(GetI(id, c.parameter), c.readBack) << std::hex << c.parameter << " " << c.value;
    }
    // Unlike looping, this switch takes any non-zero number as true, here 7. It is checked through
    // the field.
    alSourcei(id, kSourceUnpannedParam, 7);
    EXPECT_TRUE(Source(id)->unpanned);
    alSourcei(id, kSourceUnpannedParam, 0);
    EXPECT_FALSE(Source(id)->unpanned);
    alSourcei(id, AL_PITCH, 1);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    int32_t out = 3;
    alGetSourcei(id, AL_GAIN, &out);  // a float-only read
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
    EXPECT_EQ(out, 3);
}

TEST_F(MixerTest, VectorsSetAndRefuseWhatIsNotFinite)
{
    const uint32_t id = NewSource();
    alSource3f(id, AL_POSITION, 1, 2, 3);
    alSource3f(id, AL_VELOCITY, 4, 5, 6);
    alSource3f(id, AL_DIRECTION, 7, 8, 9);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    const MixerSource* s = Source(id);
    EXPECT_EQ(s->position[2], 3.0f);
    EXPECT_EQ(s->velocity[0], 4.0f);
    EXPECT_EQ(s->direction[1], 8.0f);
    // One bad component refuses the whole vector. Had x been stored before the check, position[0]
    // would now be NaN instead of 1.
    alSource3f(id, AL_POSITION, kNaN, 0, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    // The infinity is in y, so the check below looks at velocity[1], which must still be 5.
    alSource3f(id, AL_VELOCITY, 0, std::numeric_limits<float>::infinity(), 0);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(s->position[0], 1.0f);
    EXPECT_EQ(s->velocity[1], 5.0f);
    alSource3f(id, AL_GAIN, 0, 0, 0);
    EXPECT_EQ(alGetError(), AL_INVALID_ENUM);
}

TEST_F(MixerTest, UnknownIdsSetNothingButReadsNameThem)
{
    alSourcef(9, AL_GAIN, 0.5f);
    alSource3f(9, AL_POSITION, 1, 1, 1);
    alSourcei(9, AL_LOOPING, 1);
    // One check covers the three setters above: setting a value on an unknown id is ignored
    // without an error, while reading from one reports the bad name.
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    float f = 2.0f;
    alGetSourcef(9, AL_GAIN, &f);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    int32_t i = 2;
    alGetSourcei(9, AL_LOOPING, &i);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    EXPECT_EQ(f, 2.0f);
    EXPECT_EQ(i, 2);
    // A real source is needed now, so that the null output and not the id is what gets refused.
    const uint32_t id = NewSource();
    alGetSourcef(id, AL_GAIN, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    alGetSourcei(id, AL_LOOPING, nullptr);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
}

TEST_F(MixerTest, CallsNamingNoSourceFailWithInvalidName)
{
    // A live source and a valid buffer are present, so the unknown source id is the one thing
    // wrong with each call, and a call that landed on the wrong source would show.
    const uint32_t real = NewSource();
    const uint32_t buffer = NewMonoBuffer();
    uint32_t out = 0;
    // Each lambda uses the arguments it needs; the shared signature lets calls with different
    // parameters sit in one table.
    void (*const calls[])(uint32_t, uint32_t, uint32_t*) = {
        [](uint32_t id, uint32_t, uint32_t*) { alSourcePlay(id); },
        [](uint32_t id, uint32_t, uint32_t*) { alSourcePause(id); },
        [](uint32_t id, uint32_t, uint32_t*) { alSourceStop(id); },
        [](uint32_t id, uint32_t b, uint32_t*) { alSourceQueueBuffers(id, 1, &b); },
        [](uint32_t id, uint32_t, uint32_t* o) { alSourceUnqueueBuffers(id, 1, o); },
        [](uint32_t id, uint32_t, uint32_t*) { alSourceSetMask(id, 4); },
    };
    for (auto call : calls) {
        call(real + 100, buffer, &out);
        EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    }
    const MixerSource* s = Source(real);
    EXPECT_EQ(s->state, AL_INITIAL);
    EXPECT_EQ(s->buffersQueued, 0);
    EXPECT_EQ(s->listenerMask, 1u);
    // The failed queue call must not have claimed the buffer, or no other source could queue it.
    EXPECT_EQ(Buffer(buffer)->queueOwner, nullptr);
}

// Deleting parks the source on the context's free list instead of destroying it. While parked it
// cannot be found by id, and the next request for a source takes it back with its old id, pitch
// and even its playing state. Callers that reuse sources must therefore set what they depend on.
TEST_F(MixerTest, DeletedSourceComesBackUnchangedWithItsId)
{
    uint32_t ids[3] = {};
    alGenSources(3, ids);
    EXPECT_EQ(ids[2], 3u);
    alSourcef(ids[1], AL_PITCH, 1.5f);
    alSourcePlay(ids[1]);
    alDeleteSources(1, &ids[1]);
    EXPECT_EQ(Source(ids[1]), nullptr);
    float pitch = 0.0f;
    alGetSourcef(ids[1], AL_PITCH, &pitch);
    EXPECT_EQ(alGetError(), AL_INVALID_NAME);
    alDeleteSources(1, &ids[1]);  // already parked: nothing
    // A single entry in the free list shows that the second delete did not park the source twice,
    // which would let two later requests receive the same one.
    EXPECT_EQ(context->freeSources->next, nullptr);

    const uint32_t again = NewSource();
    EXPECT_EQ(again, ids[1]);
    EXPECT_EQ(GetF(again, AL_PITCH), 1.5f);
    EXPECT_EQ(GetI(again, AL_SOURCE_STATE), AL_PLAYING);
    // It joins the end of the list; the next new source takes a fresh id.
    EXPECT_EQ(context->sourceTail->id, again);
    // Ids 1 to 3 are in use again and the free list is empty, so the counter moves on to 4.
    EXPECT_EQ(NewSource(), 4u);
}

TEST_F(MixerTest, PlayStampsTheSourceAndResetsItsPosition)
{
    const uint32_t id = NewSource();
    alSourcei(id, AL_BUFFER, static_cast<int32_t>(NewMonoBuffer(100)));
    SetListenerMask(6);
    // The start stamp is taken from this shared clock, so a fixed value makes it predictable.
    AudioTickTime.store(123456789012ull);
    MixerSource* s = Source(id);
    // Leftovers from an earlier play, all non-zero so that the resets done by alSourcePlay can be
    // seen.
    s->playPosition = 40;
    s->positionFraction = 77;
    s->framesAfterStartDelay = 9;
    alSourcePlay(id);
    EXPECT_EQ(s->state, AL_PLAYING);
    EXPECT_EQ(s->listenerMask, 6u);
    EXPECT_EQ(s->startStamp, 123456789012ull);
    EXPECT_TRUE(s->justStarted);
    EXPECT_EQ(s->framesAfterStartDelay, 0);
    EXPECT_EQ(s->playPosition, 0u);
    EXPECT_EQ(s->positionFraction, 0u);
    // The mask can be replaced while the source plays; the one stamped by play is just its
    // starting value.
    alSourceSetMask(id, 8);
    EXPECT_EQ(s->listenerMask, 8u);
    // The clock is shared by the whole program, so it goes back to 0 for the tests that follow.
    AudioTickTime.store(0);
}

TEST_F(MixerTest, PausedSourcePlaysOnAndStoppedOneStartsOver)
{
    const uint32_t id = NewSource();
    alSourcei(id, AL_BUFFER, static_cast<int32_t>(NewMonoBuffer(100)));
    alSourcePlay(id);
    alSourcef(id, AL_SAMPLE_OFFSET, 30.0f);
    // Resuming must keep the part of a frame too, not just the whole frames, or the sound would
    // jump slightly after a pause.
    Source(id)->positionFraction = 5;
    alSourcePause(id);
    EXPECT_EQ(GetI(id, AL_SOURCE_STATE), AL_PAUSED);
    alSourcePlay(id);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 30);
    EXPECT_EQ(Source(id)->positionFraction, 5u);
    alSourceStop(id);
    // Read from the field because the public offset gives 0 once stopped. The reset to 0 happens
    // in the next play, not in the stop.
    EXPECT_EQ(Source(id)->playPosition, 30u);  // stop keeps the position
    alSourcePlay(id);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 0);
    // Playing a playing source restarts it.
    alSourcef(id, AL_SAMPLE_OFFSET, 12.0f);
    alSourcePlay(id);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 0);
}

TEST_F(MixerTest, OffsetsReadZeroUnlessPlayingOrPaused)
{
    const uint32_t id = NewSource();
    alSourcei(id, AL_BUFFER, static_cast<int32_t>(NewMonoBuffer(48000, 48000)));
    alSourcef(id, AL_SAMPLE_OFFSET, 24000.0f);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 0);  // initial
    EXPECT_EQ(GetF(id, AL_SEC_OFFSET), 0.0f);
    // Set directly because alSourcePlay would start over and wipe the offset of 24000 stored
    // above.
    Source(id)->state = AL_PLAYING;
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 24000);
    EXPECT_EQ(GetF(id, AL_SAMPLE_OFFSET), 24000.0f);
    // Frames divided by the buffer's rate: 24000 / 48000 is half a second, which the integer read
    // below gives as 0.
    EXPECT_FLOAT_EQ(GetF(id, AL_SEC_OFFSET), 0.5f);
    EXPECT_EQ(GetI(id, AL_SEC_OFFSET), 0);
    alSourcef(id, AL_SEC_OFFSET, 0.75f);
    // Seconds are turned into frames on the way in: 0.75 x 48000 = 36000.
    EXPECT_EQ(Source(id)->playPosition, 36000u);
    EXPECT_EQ(GetI(id, AL_BYTE_OFFSET), 0);
    alSourcePause(id);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 36000);
    alSourceStop(id);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), 0);
    EXPECT_EQ(GetF(id, AL_SEC_OFFSET), 0.0f);
}

TEST_F(MixerTest, OffsetsWithoutABufferOrBeyondRange)
{
    const uint32_t id = NewSource();
    MixerSource* s = Source(id);
    s->positionFraction = 11;
    alSourcef(id, AL_SEC_OFFSET, 2.0f);  // no buffer: no rate, ignored
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(s->playPosition, 0u);
    s->state = AL_PLAYING;
    EXPECT_EQ(GetF(id, AL_SEC_OFFSET), 0.0f);
    // A float this large does not fit the unsigned position, so it stops at the maximum. The
    // integer read is limited again, to INT32_MAX, instead of turning negative.
    alSourcef(id, AL_SAMPLE_OFFSET, 1e20f);  // saturates
    EXPECT_EQ(s->playPosition, UINT32_MAX);
    EXPECT_EQ(GetI(id, AL_SAMPLE_OFFSET), INT32_MAX);
    alSourcef(id, AL_SAMPLE_OFFSET, -1.0f);
    EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
    EXPECT_EQ(s->playPosition, UINT32_MAX);
    // Fractions of a frame are dropped, not rounded, so 7.9 becomes 7.
    alSourcef(id, AL_SAMPLE_OFFSET, 7.9f);
    EXPECT_EQ(s->playPosition, 7u);
    EXPECT_EQ(s->positionFraction, 11u);  // offsets leave the fraction alone
    // A buffer without data has no rate either.
    uint32_t empty = 0;
    alGenBuffers(1, &empty);
    // A buffer can't be attached while playing, so the state is switched to stopped for the attach
    // and back afterwards. With the source playing again, the zero below comes from the missing
    // rate and not from the state.
    s->state = AL_STOPPED;
    alSourcei(id, AL_BUFFER, static_cast<int32_t>(empty));
    s->state = AL_PLAYING;
    EXPECT_EQ(GetF(id, AL_SEC_OFFSET), 0.0f);
}

TEST_F(MixerTest, AttachingABufferOnlyWhenInitialOrStopped)
{
    const uint32_t id = NewSource();
    const uint32_t buffer = NewMonoBuffer(10);
    // Attaching moves the position to the buffer's loop start, so a value other than 0 makes that
    // visible.
    Buffer(buffer)->loopStart = 3;
    alSourcei(id, AL_BUFFER, static_cast<int32_t>(buffer));
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(GetI(id, AL_BUFFER), 1);
    EXPECT_EQ(Source(id)->playPosition, 3u);
    // The pause follows the play, so the source is tried in both states. Even detaching with 0 is
    // refused, and the buffer stays attached.
    for (void (*change)(uint32_t) : {alSourcePlay, alSourcePause}) {
        change(id);
        alSourcei(id, AL_BUFFER, 0);
        EXPECT_EQ(alGetError(), AL_INVALID_VALUE);
        EXPECT_EQ(GetI(id, AL_BUFFER), 1);
    }
    alSourceStop(id);
    // A non-zero count set by hand, to show that changing the buffer clears it along with the
    // position.
    Source(id)->buffersProcessed = 2;
    alSourcei(id, AL_BUFFER, 999);  // an unknown id detaches
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(GetI(id, AL_BUFFER), 0);
    EXPECT_EQ(Source(id)->playPosition, 0u);
    EXPECT_EQ(GetI(id, AL_BUFFERS_PROCESSED), 0);
}

}  // namespace
