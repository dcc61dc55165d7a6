/*
 * Plays, pauses, steals and stops voices over a mixer whose sources change state only when told
 * to, and compares the voice pool with what the mixer reports. Playing a sound returns a voice id;
 * the helpers turn that id into the pool's voice and its source. The pool, the listener mask and
 * the flags are globals, so the tests count on the state that SetUp builds: four loaded sounds,
 * prepared buffers and 128 sources. The last tests cover the channel count, error printing,
 * starting with audio off and the status event.
 */
#include <algorithm>

#include "audio/mixer_interface.h"
#include "core/console.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "game/command_line.h"
#include "vm/string_values.h"
#include "sound_file_fixture.h"

namespace {

using soundtest::Wave;

class VoiceTest : public soundtest::SoundFileTest {
protected:
    // The order matters: the base opens the mixer context, the group count must stand before the
    // load binds sounds to groups, and the buffers must exist before anything plays.
    void SetUp() override
    {
        SoundFileTest::SetUp();
        // a plain sound, a streamed one, one of group 2, a long looping one
        SetAudioGroupCount(3);
        // The tests use these as sounds 0 to 3. All four name the same audio entry, one second of
        // sound (48000 frames at 48000), but group 2 is not loaded, so sound 2 cannot play.
        ASSERT_TRUE(LoadSounds({Sound("a"), Sound("s", 100), Sound("g", 101, 0, 2), Sound("b", 101, 0)},
                               {{true, Wave(48000, 48000)}}));
        ASSERT_TRUE(Audio_Prepare());
        Audio_CreateSources(128);
    }

    // Asks the mixer rather than the voice. A voice holds an index into the pool's sources, not
    // the mixer's own id.
    int32_t State(const SoundVoice* v)
    {
        int32_t s = 0;
        alGetSourcei(g_VoicePool.sources[size_t(v->sourceIndex)], AL_SOURCE_STATE, &s);
        return s;
    }
    // The gain set on the source (AL_GAIN reads the gain the last mix applied).
    float SetGain(const SoundVoice* v)
    {
        return mixer_detail::FindSource(alcGetCurrentContext(), g_VoicePool.sources[size_t(v->sourceIndex)])->gain;
    }
    float SourceF(const SoundVoice* v, int32_t p)
    {
        float f = 0;
        alGetSourcef(g_VoicePool.sources[size_t(v->sourceIndex)], p, &f);
        return f;
    }
    // Finds a voice by id whether or not it is in use. Null means that its slot has since been
    // given a new id, or that the pool was emptied.
    SoundVoice* Voice(int32_t id)
    {
        for (auto& v : g_VoicePool.voices)
            if (v->voiceId == id) return v.get();
        return nullptr;
    }
    // Returns what f printed, standard output first and then standard error, so a test need not
    // know which of the two a message goes to.
    std::string Captured(const std::function<void()>& f)
    {
        testing::internal::CaptureStdout();
        testing::internal::CaptureStderr();
        f();
        return testing::internal::GetCapturedStdout() + testing::internal::GetCapturedStderr();
    }
};

TEST_F(VoiceTest, PlayStartsTheSourceWithTheRecordsGainAndAFreshId)
{
    Audio_GetSound(0)->gain = 0.5f;
    const int32_t id = Audio_PlaySimpleSound(0, 5, 1);
    // Ids count up from 400001 in a fresh pool; the second play below gets 400002.
    EXPECT_EQ(id, 400001);
    SoundVoice* v = Voice(id);
    ASSERT_NE(v, nullptr);
    EXPECT_TRUE(v->inUse);
    EXPECT_TRUE(v->loop);
    EXPECT_EQ(State(v), AL_PLAYING);
    EXPECT_FLOAT_EQ(SetGain(v), 0.5f);
    EXPECT_FLOAT_EQ(SourceF(v, AL_MAX_DISTANCE), 100000.0f);
    int32_t buffer = 0;
    alGetSourcei(g_VoicePool.sources[0], AL_BUFFER, &buffer);
    EXPECT_EQ(buffer, Audio_GetSound(0)->alBuffer);
    EXPECT_TRUE(Audio_IsPlaying(0));
    EXPECT_TRUE(Audio_IsPlaying(id));
    EXPECT_TRUE(Audio_Exists(id));
    EXPECT_STREQ(Audio_GetName(id), "a");
    // A voice id has a name and exists, but it has no type.
    EXPECT_EQ(Audio_GetType(id), -1);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 5, 0), 400002);
}

// Audio_PlaySimpleSound tells an unknown sound (0) from an unloaded group or an inactive system
// (-1), while Audio_PlaySoundAt answers 0 for the first two alike. None of these calls may leave a
// voice in the pool.
TEST_F(VoiceTest, UnknownAndUnloadedSoundsAndInactiveAudio)
{
    std::string out = Captured([] { EXPECT_EQ(Audio_PlaySimpleSound(77, 1, 0), 0); });
    EXPECT_NE(out.find("Error: no sound exists for soundid 77\n"), std::string::npos);
    out = Captured([] { EXPECT_EQ(Audio_PlaySimpleSound(2, 1, 0), -1); });
    EXPECT_NE(out.find("g: Audio Group 2 is not loaded\n"), std::string::npos);
    EXPECT_EQ(Audio_PlaySoundAt(2, 0, 0, 0, 1, 10, 1, false, 1), 0);
    EXPECT_EQ(Audio_PlaySoundAt(77, 0, 0, 0, 1, 10, 1, false, 1), 0);
    g_NewAudioSystem = false;
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 0), -1);
    EXPECT_TRUE(g_VoicePool.voices.empty());
}

// The play still hands out a valid id with a voice behind it, but the voice is not in use, so the
// id does not count as playing.
TEST_F(VoiceTest, AStreamedSoundStartsNothingUntilTheDecoderExists)
{
    const int32_t id = Audio_PlaySimpleSound(1, 1, 0);
    EXPECT_GT(id, kVoiceIdBase);
    EXPECT_FALSE(Audio_IsPlaying(id));
    EXPECT_FALSE(Voice(id)->inUse);
}

// With 128 looping voices at priority 5, another 5 is refused with -1, and a 6 takes over the
// first slot. Equal priority is not enough.
TEST_F(VoiceTest, AFullPoolStealsOnlyForAHigherPriority)
{
    for (int i = 0; i < 128; ++i) ASSERT_GT(Audio_PlaySimpleSound(0, 5, 1), 0);
    EXPECT_EQ(g_VoicePool.voices.size(), 128u);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 5, 0), -1);
    const int32_t id = Audio_PlaySimpleSound(3, 6, 0);
    ASSERT_GT(id, 0);
    EXPECT_EQ(Voice(id), g_VoicePool.voices[0].get());
    EXPECT_EQ(Voice(400001), nullptr);
    EXPECT_FALSE(Audio_IsPlaying(400001));  // the old id finds nothing now
    // Stopping the stale id must not touch the sound that now plays in the same slot.
    Audio_StopSound(400001);
    EXPECT_EQ(State(g_VoicePool.voices[0].get()), AL_PLAYING);
}

// A soft stop mutes the source and drops the priority to -1000000000 but keeps the slot. That is
// why a play at priority 0 gets in although the other 127 voices stand at 5.
TEST_F(VoiceTest, ASoftStoppedVoiceIsStolenFirst)
{
    for (int i = 0; i < 128; ++i) Audio_PlaySimpleSound(0, 5, 1);
    Audio_StopSound(400050);
    // Id 400050 is the fiftieth voice made, hence slot 49.
    SoundVoice* stopped = g_VoicePool.voices[49].get();
    EXPECT_EQ(stopped->softStop, 1);
    EXPECT_FLOAT_EQ(stopped->priority, -1000000000.0f);
    EXPECT_FLOAT_EQ(SetGain(stopped), 0.0f);
    EXPECT_FALSE(Audio_IsPlaying(400050));
    const int32_t id = Audio_PlaySimpleSound(0, 0, 0);
    EXPECT_EQ(Voice(id), stopped);
}

TEST_F(VoiceTest, AnEndedVoiceIsReusedWithANewId)
{
    const int32_t first = Audio_PlaySimpleSound(0, 1, 0);
    // Stopping the source behind the pool's back stands for a sound that ran out. The next play
    // must notice it, reuse the slot and give it a new id.
    alSourceStop(g_VoicePool.sources[0]);
    const int32_t second = Audio_PlaySimpleSound(0, 1, 0);
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(g_VoicePool.voices.size(), 1u);
    EXPECT_FALSE(Audio_IsPlaying(first));
    EXPECT_TRUE(Audio_IsPlaying(second));
}

TEST_F(VoiceTest, ImmediateStopReleasesAndStopAllStopsEverything)
{
    const int32_t a = Audio_PlaySimpleSound(0, 1, 1);
    const int32_t b = Audio_PlaySimpleSound(3, 1, 1);
    // Unlike a soft stop, an immediate stop ends the source and releases the voice at once. The
    // voice keeps its id until the slot is reused, so it can still be looked up.
    Audio_StopVoice(Voice(a), true);
    EXPECT_FALSE(Voice(a)->inUse);
    EXPECT_EQ(State(Voice(a)), AL_STOPPED);
    Audio_StopAll(true);
    EXPECT_FALSE(Voice(b)->inUse);
    EXPECT_FALSE(Audio_IsPlaying(3));
}

TEST_F(VoiceTest, StopSoundSoftStopsEveryVoiceOfTheSound)
{
    Audio_PlaySimpleSound(0, 1, 1);
    Audio_PlaySimpleSound(0, 1, 1);
    // Sound 3 uses the same audio data as sound 0, so this voice shows that the stop goes by sound
    // index and not by buffer.
    const int32_t other = Audio_PlaySimpleSound(3, 1, 1);
    Audio_StopSound(0);
    EXPECT_EQ(g_VoicePool.voices[0]->softStop, 1);
    EXPECT_EQ(g_VoicePool.voices[1]->softStop, 1);
    EXPECT_FALSE(Audio_IsPlaying(0));
    EXPECT_TRUE(Audio_IsPlaying(other));
}

TEST_F(VoiceTest, APausedSoundCountsAsPlayingAndResumes)
{
    const int32_t id = Audio_PlaySimpleSound(0, 1, 1);
    // Pausing and resuming take a sound index or a voice id: here the sound is paused and the
    // voice resumed.
    Audio_PauseSound(0);
    EXPECT_EQ(State(Voice(id)), AL_PAUSED);
    EXPECT_TRUE(Audio_IsPaused(0));
    EXPECT_TRUE(Audio_IsPaused(id));
    EXPECT_TRUE(Audio_IsPlaying(0));
    Audio_ResumeSound(id);
    EXPECT_EQ(State(Voice(id)), AL_PLAYING);
    EXPECT_FALSE(Audio_IsPaused(0));
    Audio_PauseAll();
    EXPECT_TRUE(Audio_IsPaused(id));
    Audio_ResumeAll();
    EXPECT_FALSE(Audio_IsPaused(id));
}

TEST_F(VoiceTest, PlayAtPlacesTheSourceAndTakesTheGlobalMask)
{
    // The global mask is copied into the voice when it starts; later the voice's own mask can be
    // set apart from it.
    g_VoicePool.listenerMask = 6;
    const int32_t id = Audio_PlaySoundAt(0, 1, 2, 3, 10, 200, 2, false, 1);
    SoundVoice* v = Voice(id);
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(v->listenerMask, 6);
    EXPECT_EQ(Audio_GetVoiceListenerMask(id), 6);
    EXPECT_FLOAT_EQ(SourceF(v, AL_MAX_DISTANCE), 200.0f);
    EXPECT_FLOAT_EQ(SourceF(v, AL_REFERENCE_DISTANCE), 10.0f);
    EXPECT_FLOAT_EQ(SourceF(v, AL_ROLLOFF_FACTOR), 2.0f);
    int32_t relative = -1;
    alGetSourcei(g_VoicePool.sources[0], AL_SOURCE_RELATIVE, &relative);
    EXPECT_EQ(relative, 0);
    Audio_SetVoiceListenerMask(id, 3);
    EXPECT_EQ(Audio_GetVoiceListenerMask(id), 3);
    // An id that names no voice answers 1, whether it is a sound's index or an unused voice id.
    EXPECT_EQ(Audio_GetVoiceListenerMask(0), 1);
    EXPECT_EQ(Audio_GetVoiceListenerMask(499999), 1);
}

TEST_F(VoiceTest, ChannelCountRoundsUpToMultiplesOfFour)
{
    Audio_PlaySimpleSound(0, 1, 1);
    // 6 rounds up to 8. A changed count rebuilds the sources and drops the voice that was playing.
    std::string out = Captured([] { Audio_SetChannelCount(6); });
    EXPECT_NE(out.find("Audio setting channel count to 8\n"), std::string::npos);
    EXPECT_EQ(g_VoicePool.sources.size(), 8u);
    EXPECT_EQ(g_VoicePool.maxVoices, 8);
    EXPECT_TRUE(g_VoicePool.voices.empty());
    // 7 also rounds to 8, the count already set, so nothing is done or printed.
    out = Captured([] { Audio_SetChannelCount(7); });
    EXPECT_EQ(out.find("Audio setting channel count"), std::string::npos);
    Audio_SetChannelCount(1);
    EXPECT_EQ(g_VoicePool.sources.size(), 4u);
    for (int i = 0; i < 4; ++i) Audio_PlaySimpleSound(0, 1, 1);
    // 1 became 4 channels, so a fifth play at equal priority finds no room.
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 1), -1);
}

// Guards: the mixer finds a source by its id at once (it walked every
// source, so 200,000 channels and back took minutes); the ids of the sources
// given up name nothing, those taken back work.
TEST_F(VoiceTest, AManyChannelCountAndBackLeavesOnlyTheNewSources)
{
    Captured([] { Audio_SetChannelCount(2000); });
    ASSERT_EQ(g_VoicePool.sources.size(), 2000u);
    const std::vector<uint32_t> many = g_VoicePool.sources;
    Captured([] { Audio_SetChannelCount(128); });
    ASSERT_EQ(g_VoicePool.sources.size(), 128u);
    // Clears errors left by earlier calls, so that the first check in the loop speaks only for its
    // own source.
    alGetError();
    for (uint32_t id : g_VoicePool.sources) {
        int32_t state = 0;
        alGetSourcei(id, AL_SOURCE_STATE, &state);
        ASSERT_EQ(alGetError(), AL_NO_ERROR) << id;
        EXPECT_EQ(std::count(many.begin(), many.end(), id), 1) << "a source of the larger pool, taken back";
    }
    int32_t gone = 0;
    for (uint32_t id : many) {
        if (std::count(g_VoicePool.sources.begin(), g_VoicePool.sources.end(), id)) continue;
        float pitch = 0.0f;
        alGetSourcef(id, AL_PITCH, &pitch);
        // Reading the error also resets it, so each id is judged alone. 2000 - 128 = 1872 ids must
        // have become invalid.
        gone += alGetError() == AL_INVALID_NAME;
    }
    EXPECT_EQ(gone, 2000 - 128);
    for (int i = 0; i < 128; ++i) EXPECT_GT(Audio_PlaySimpleSound(0, 1, 1), 0);
    EXPECT_EQ(Audio_PlaySimpleSound(0, 1, 1), -1);
}

TEST_F(VoiceTest, MixerErrorsArePrintedWithTheirLabel)
{
    alSourcePlay(999999);  // names nothing
    // 40961 is 0xA001, the value of AL_INVALID_NAME. The check takes the error away as it prints
    // it, so the bad call is repeated below and the last check finds 0.
    std::string out = Captured([] { EXPECT_EQ(Audio_CheckALError("label"), AL_INVALID_NAME); });
    EXPECT_NE(out.find("OpenAL error: 40961 (label)\n"), std::string::npos);
    alSourcePlay(999999);
    out = Captured([] { Audio_CheckALError(nullptr); });
    EXPECT_NE(out.find("OpenAL error: 40961\n"), std::string::npos);
    EXPECT_EQ(Audio_CheckALError("none"), 0);
}

TEST_F(VoiceTest, NoAudioClearsTheFlagAndMakesNothing)
{
    // SetUp has already made 128 sources, so they must go first for the empty pool below to mean
    // anything. The file option stays on, which leaves the command line as the cause of the
    // cleared flag.
    Audio_FreeVoices();
    g_CommandLine.audioOn = false;
    g_Options.loadAudioGroups = true;
    Audio_Init();
    EXPECT_FALSE(g_NewAudioSystem);
    EXPECT_TRUE(g_AudioOff);
    EXPECT_TRUE(g_VoicePool.sources.empty());
    EXPECT_EQ(Audio_AllocVoice(0, 1), nullptr);
    EXPECT_FALSE(Audio_Exists(0));
}

TEST_F(VoiceTest, TheStatusEventIsPostedOnceWithAvailable)
{
    // Empties the queue so that its head can only be the status event; the null next pointer then
    // shows that it was posted once.
    AsyncRequests_FreeAll();
    Audio_PostSystemStatus();
    HTTP_REQ_CONTEXT* record = AsyncRequests_Head();
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(record->next, nullptr);
    int32_t map = -1;
    EXPECT_EQ(AsyncEvent_Result(record, record->payload, &map), ASYNC_SYSTEM_EVENT);
    CDS_Map* m = DsMap_Get(map);
    ASSERT_NE(m, nullptr);
    auto text = [&](const char* key) {
        RValue k{};
        k.kind = VALUE_UNDEFINED;
        CreateStringValue(&k, key);
        const DsMapEntry* e = m->Find(k);
        ReleaseValue(&k);
        return e && e->value.Kind() == VALUE_STRING ? std::string(e->value.str->text) : std::string("<none>");
    };
    EXPECT_EQ(text("event_type"), "audio_system_status");
    EXPECT_EQ(text("status"), "available");
    AsyncRequests_FreeAll();
}

}  // namespace
