// Gains, fades, pitch and track positions of sound records and voices, read
// back through the mixer; fades advanced by ticks at exact clock times.
#include <cmath>
#include <limits>

#include "audio_tick_fixture.h"

namespace {

using ticktest::AudioTickTest;
using ticktest::g_Now;

using GainTest = AudioTickTest;

// A fade is linear and counted from the clock at the call, which the fixture starts at 1,000,000
// microseconds. The end time itself still belongs to the fade; only a later tick closes it.
TEST_F(GainTest, ARecordFadeIsHalfwayAtHalfTimeAndGoneOnTheTickAfterItsEnd)
{
    SoundVoice* v = Voice(Audio_PlaySimpleSound(0, 1, 0));
    ASSERT_NE(v, nullptr);
    // From 1.0 to 0.5 over 1,000,000 microseconds: at 1,500,000 half of the 0.5 drop is done, so
    // record, source and read-back all give 0.75.
    Audio_SoundGain(0, 0.5f, 1000);
    SoundAsset* r = Audio_GetSound(0);
    EXPECT_FLOAT_EQ(r->gain, 1.0f);  // nothing moves before a tick
    TickAt(1500000);
    EXPECT_FLOAT_EQ(r->gain, 0.75f);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.75f);
    EXPECT_FLOAT_EQ(Audio_GetGain(0), 0.75f);
    TickAt(2000000);
    EXPECT_FLOAT_EQ(r->gain, 0.5f);
    // The gain has arrived, but fadeEnd stays set because the clock is equal to it and not yet
    // past it.
    EXPECT_NE(r->fadeEnd, 0);
    TickAt(2000001);
    EXPECT_FLOAT_EQ(r->gain, 0.5f);
    EXPECT_EQ(r->fadeEnd, 0);
}

TEST_F(GainTest, RecordsOfEveryTableFadeStreamsIncluded)
{
    // The records go straight into the tables, so each base id finds slot 0 of its own table
    // without any sound data.
    g_SoundTables.bufferSounds.push_back(std::make_unique<SoundAsset>());
    g_SoundTables.queues.push_back(std::make_unique<SoundAsset>());
    g_SoundTables.streams.push_back(std::make_unique<SoundAsset>());
    const int32_t ids[] = {1, kBufferSoundIdBase, kQueueIdBase, kStreamIdBase};
    for (const int32_t id : ids) Audio_SoundGain(id, 0.0f, 1000);
    TickAt(1250000);
    for (const int32_t id : ids) EXPECT_FLOAT_EQ(Audio_GetGain(id), 0.75f) << id;
    // No tick falls on the end at 2,000,000. Running the line on to 2,500,000 would give 1.0 - 1.5
    // = -0.5, so the tick has to land on the target, exactly 0.
    TickAt(2500000);
    for (const int32_t id : ids) {
        EXPECT_EQ(Audio_GetGain(id), 0.0f) << id;
        EXPECT_EQ(Audio_GetSound(id)->fadeEnd, 0) << id;
    }
}

TEST_F(GainTest, TimeZeroChangesNothingWithoutAFadeAndStopsARunningFade)
{
    SoundVoice* v = Voice(Audio_PlaySimpleSound(0, 1, 0));
    ASSERT_NE(v, nullptr);
    alSourcef(SourceOf(v), AL_GAIN, 0.3f);  // a marker: the same gain is not applied again
    // The record already has gain 1.0 and no fade, so the call must not touch the source, and the
    // 0.3 marker survives.
    Audio_SoundGain(0, 1.0f, 0);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.3f);

    Audio_SoundGain(0, 0.0f, 1000);
    TickAt(1250000);
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.75f);
    Audio_SoundGain(0, 0.75f, 0);  // the gain it has, but a fade is pending
    EXPECT_EQ(Audio_GetSound(0)->fadeEnd, 0);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.75f);
    // Well past the old fade's end at 2,000,000. Had the fade survived the call with time zero,
    // the gain would now be 0.
    TickAt(3000000);
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.75f);
}

TEST_F(GainTest, BadGainsAreZeroAndANegativeTimeSetsAtOnce)
{
    const int32_t id = Audio_PlaySimpleSound(1, 1, 0);
    struct Case {
        int32_t target;
        float gain;
        int32_t milliseconds;
    };
    // The targets mix records and a voice, as both take the same limits. NaN needs its own case
    // because every ordered comparison with it is false, so a plain test for less than zero lets
    // it through.
    const Case cases[] = {{0, -1.0f, 0}, {0, std::numeric_limits<float>::quiet_NaN(), 0}, {id, -0.5f, 0},
                          {1, -2.0f, -100}, {id, -3.0f, -1}};
    for (const Case& c : cases) {
        // Starting from 0.9 each time proves that the zero comes from the bad call and not from
        // the case before it.
        Audio_SoundGain(c.target, 0.9f, 0);
        Audio_SoundGain(c.target, c.gain, c.milliseconds);
        EXPECT_EQ(Audio_GetGain(c.target), 0.0f) << c.target << " " << c.gain;
    }
    // The negative times were in the last cases for the voice and for record 1, so a fade they had
    // started would still show here.
    EXPECT_EQ(Voice(id)->fadeEnd, 0);
    EXPECT_EQ(Audio_GetSound(1)->fadeEnd, 0);
}

TEST_F(GainTest, AFadeLongerThanTheInt32RangeOfMicrosecondsEndsWhereItShould)
{
    // The product exceeds the int32 maximum of 2,147,483,647; in 32 bits it would wrap to
    // -1,294,967,296 and the end would lie before the start.
    const int32_t milliseconds = 3000000;  // 3e9 microseconds
    Audio_SoundGain(0, 0.0f, milliseconds);
    EXPECT_EQ(Audio_GetSound(0)->fadeEnd, 1000000 + int64_t(milliseconds) * 1000);
    TickAt(1000000 + 1500000000ll);
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.5f);
}

TEST_F(GainTest, AVoiceFadeMultipliesWithTheRecordGain)
{
    Audio_SoundGain(0, 0.5f, 0);
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    SoundVoice* v = Voice(id);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.5f);
    // The voice fades over 100,000 microseconds, so at 1,050,000 its own gain is 0.5 and the
    // source gets 0.5 * 0.5 = 0.25.
    Audio_SoundGain(id, 0.0f, 100);
    TickAt(1050000);
    EXPECT_FLOAT_EQ(v->gain, 0.5f);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.25f);
    // Reading a voice gives its own gain, not the product sent to the source.
    EXPECT_FLOAT_EQ(Audio_GetGain(id), 0.5f);
    TickAt(1100001);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.0f);
    EXPECT_EQ(v->fadeEnd, 0);
}

TEST_F(GainTest, AGroupGainChangesItsRecordsSoLaterPlaysUseIt)
{
    // The gain is written into the records of group 0, here 0 and 1. Record 2 is not among them
    // and keeps 1.0.
    Audio_GroupSetGain(0, 0.3f, 0);
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->gain, 0.3f);
    EXPECT_FLOAT_EQ(Audio_GetSound(1)->gain, 0.3f);
    EXPECT_FLOAT_EQ(Audio_GetSound(2)->gain, 1.0f);
    SoundVoice* v = Voice(Audio_PlaySimpleSound(1, 1, 0));
    ASSERT_NE(v, nullptr);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.3f);
}

TEST_F(GainTest, ReadsWithoutTheNewAudioSystemOrARecordGiveTheirDefaults)
{
    // Neither id has a record or voice behind it. The defaults differ: silence for gain, unchanged
    // speed for pitch.
    EXPECT_EQ(Audio_GetGain(77), 0.0f);
    EXPECT_EQ(Audio_GetPitch(77), 1.0f);
    EXPECT_EQ(Audio_GetGain(400999), 0.0f);
    EXPECT_EQ(Audio_GetPitch(400999), 1.0f);
    g_NewAudioSystem = false;
    EXPECT_EQ(Audio_GetGain(0), 0.0f);
    EXPECT_EQ(Audio_GetPitch(0), 1.0f);
    // With the system off, writes are dropped as well. It is turned on again before the last
    // reads, since otherwise they would give defaults whatever had been stored.
    Audio_SoundGain(0, 0.2f, 0);
    Audio_SoundPitch(0, 2.0f);
    g_NewAudioSystem = true;
    EXPECT_EQ(Audio_GetGain(0), 1.0f);
    EXPECT_EQ(Audio_GetPitch(0), 1.0f);
}

TEST_F(GainTest, PitchIsClampedAndReachesPlayingVoices)
{
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    const struct {
        float asked, stored;
    } cases[] = {{0.0f, kMinPitch}, {-5.0f, kMinPitch}, {1000.0f, kMaxPitch}, {2.0f, 2.0f}, {256.0f, 256.0f}};
    for (const auto& c : cases) {
        Audio_SoundPitch(0, c.asked);
        EXPECT_FLOAT_EQ(Audio_GetPitch(0), c.stored) << c.asked;
        EXPECT_FLOAT_EQ(Source(Voice(id))->pitch, c.stored) << c.asked;
    }
    // Unlike gains, the two pitches are not multiplied: the record is still at 256 from the last
    // case, yet the source gets 0.5 and not 128.
    Audio_SoundPitch(id, 0.5f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(id), 0.5f);
    EXPECT_FLOAT_EQ(Source(Voice(id))->pitch, 0.5f);
    EXPECT_FLOAT_EQ(Audio_GetPitch(0), 256.0f);
}

TEST_F(GainTest, ASoundsTrackPositionIsKeptOnlyInsideItsLengthAndStartsLaterPlays)
{
    // The rows depend on their order: 1.0 and 7.0 are refused and leave the 0.5 of the first row.
    // The length itself is already outside, while a negative position becomes 0.
    const struct {
        float asked, stored;
    } cases[] = {{0.5f, 0.5f}, {1.0f, 0.5f}, {7.0f, 0.5f}, {0.25f, 0.25f}, {-3.0f, 0.0f}};
    for (const auto& c : cases) {
        Audio_SetTrackPosition(0, c.asked);
        EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), c.stored) << c.asked;
    }
    Audio_SetTrackPosition(0, 0.5f);
    const int32_t id = Audio_PlaySimpleSound(0, 1, 0);
    // The voice's position is read from the mixer, so it may be off by one sample at 22,050 Hz.
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.5f, 1.0f / 22050);
    EXPECT_EQ(State(Voice(id)), AL_PLAYING);
    Audio_SetTrackPosition(id, 0.25f);
    EXPECT_NEAR(Audio_GetTrackPos(id), 0.25f, 1.0f / 22050);
    EXPECT_FLOAT_EQ(Audio_GetTrackPos(0), 0.5f);  // the record keeps its own
    EXPECT_EQ(Audio_GetTrackPos(-1), 0.0f);
    EXPECT_EQ(Audio_GetTrackPos(400999), 0.0f);
}

TEST_F(GainTest, AQueuesTrackPositionCannotBeSet)
{
    EXPECT_EQ(Printed([] { Audio_SetTrackPosition(kQueueIdBase + 3, 0.5f); }),
              "Error: audio_sound_set_track_position not supported on sound queues.\n");
    // A negative id belongs to no queue and is ignored without a message.
    EXPECT_EQ(Printed([] { Audio_SetTrackPosition(-4, 0.5f); }), "");
    EXPECT_EQ(Audio_GetTrackPos(kQueueIdBase + 3), 0.0f);
}

TEST_F(GainTest, ASoftStopSilencesAtOnceAndStopsTheSourceOnTheSecondTick)
{
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    SoundVoice* v = Voice(id);
    Audio_StopSound(id);
    EXPECT_FLOAT_EQ(Source(v)->gain, 0.0f);
    // The first tick after the stop leaves the source running in silence; the voice is not free
    // for reuse until the second tick stops it.
    TickAt(1100000);
    EXPECT_EQ(State(v), AL_PLAYING);
    EXPECT_EQ(Source(v)->gain, 0.0f);  // the tick leaves a stopping voice's gain alone
    TickAt(1200000);
    EXPECT_EQ(State(v), AL_STOPPED);
    EXPECT_FALSE(v->inUse);
    EXPECT_EQ(v->softStop, 0);
}

TEST_F(GainTest, TheTickStampsTheMixerAndDoesNothingWithoutTheNewAudioSystem)
{
    g_NewAudioSystem = false;
    TickAt(5000000);
    EXPECT_EQ(LastMixTime.load(), 0u);
    EXPECT_EQ(AudioTickTime.load(), 0u);
    g_NewAudioSystem = true;
    // The first tick with the system on finds LastMixTime at 0 and fills it in; the next tick
    // moves on only the tick time.
    TickAt(5000000);
    EXPECT_EQ(LastMixTime.load(), 5000000u);
    EXPECT_EQ(AudioTickTime.load(), 5000000u);
    TickAt(6000000);
    EXPECT_EQ(LastMixTime.load(), 5000000u);  // only set while the mixer has not mixed
    const int32_t id = Audio_PlaySimpleSound(0, 1, 0);
    // A new source is stamped with the latest tick time, 6,000,000, and not with the older mix
    // time.
    EXPECT_EQ(Source(Voice(id))->startStamp, 6000000u);
}

TEST_F(GainTest, APendingMixerErrorIsPrintedByTheListenerOrWithTheTickStartLabel)
{
    const std::string code = std::to_string(AL_INVALID_VALUE);
    alSourcef(g_VoicePool.sources[0], AL_GAIN, -1.0f);  // refused: leaves an error
    // OpenAL keeps an error until it is read, so the first check in the tick reports it under its
    // own label, although a gain call caused it.
    EXPECT_EQ(Printed([] { TickAt(2000000); }), "Error setting listener position " + code + "\n");
    // Without a listener that check is gone and the one labelled as the tick's start finds the
    // error. Reading cleared the first error, so a second one has to be made.
    g_AudioListener.reset();
    alSourcef(g_VoicePool.sources[0], AL_GAIN, -1.0f);
    EXPECT_EQ(Printed([] { TickAt(3000000); }), "OpenAL error: " + code + " (Audio_Tick Start)\n");
}

}  // namespace
