// The voices and emitters of a sequence instance through the real audio layer
// (dummy device): pause and play, stopping, and the release at collection.
#include "audio/audio_tick_fixture.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_object.h"

namespace {

class SequenceAudioTest : public ticktest::AudioTickTest {
protected:
    void TearDown() override
    {
        delete playing;
        SeqPath_Reset();
        ticktest::AudioTickTest::TearDown();
    }

    // A voice of sound "a" on a new emitter, entered under a one-element path;
    // withEmitter false enters it without the emitter.
    int32_t AddVoice(uint32_t pathItem, bool withEmitter = true)
    {
        const int32_t emitter = Audio_CreateEmitter();
        const int32_t voice = Audio_PlaySound(emitter, 0, 1, 1);
        SeqPath_Push(pathItem);
        SeqPathKey path = SeqPath_Copy();
        SeqPath_Pop();
        AudioVoiceEntry e;
        e.voiceId = voice;
        e.emitterId = withEmitter ? emitter : -1;
        SeqPathMap_Insert(playing->audioVoices, &path, e);
        return voice;
    }
    AudioVoiceEntry Entry(uint32_t pathItem)
    {
        uint32_t items[] = {pathItem};
        return SeqPathMap_Find(*playing->audioVoices, SeqPathKey{items, 1})->value;
    }
    static bool SoftStopped(int32_t voice) { return Voice(voice) == nullptr || Voice(voice)->softStop != 0; }

    CSequenceInstance* playing = new CSequenceInstance();
};

TEST_F(SequenceAudioTest, PausingTwicePausesEachVoiceOnce)
{
    const int32_t a = AddVoice(1);
    const int32_t b = AddVoice(2);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    playing->Pause();
    EXPECT_TRUE(Audio_IsPaused(a));
    EXPECT_TRUE(Audio_IsPaused(b));
    // The game resumes one voice by itself; a second pause changes nothing.
    Audio_ResumeSound(a);
    playing->Pause();
    EXPECT_FALSE(Audio_IsPaused(a));
    EXPECT_TRUE(Audio_IsPaused(b));
    playing->Play();
    EXPECT_FALSE(Audio_IsPaused(b));
}

TEST_F(SequenceAudioTest, PlayResumesAVoiceTheGamePausedButOnlyWhenPaused)
{
    const int32_t a = AddVoice(1);
    Audio_PauseSound(a);
    playing->Play();  // not paused: nothing
    EXPECT_TRUE(Audio_IsPaused(a));
    playing->Pause();
    playing->Play();
    EXPECT_FALSE(Audio_IsPaused(a));
    EXPECT_TRUE(Audio_IsPlaying(a));
}

TEST_F(SequenceAudioTest, StopAudioStopsOnlyVoicesWithAnEmitter)
{
    const int32_t a = AddVoice(1);
    const int32_t b = AddVoice(2, false);
    const int32_t emitterOfA = Entry(1).emitterId;
    playing->StopAudio();
    EXPECT_TRUE(SoftStopped(a));
    EXPECT_FALSE(SoftStopped(b));
    EXPECT_FALSE(Audio_EmitterExists(emitterOfA));
    EXPECT_EQ(Entry(1).voiceId, -1);
    EXPECT_EQ(Entry(1).emitterId, -1);
    EXPECT_EQ(Entry(2).voiceId, b);
}

TEST_F(SequenceAudioTest, TheCollectorsReleaseStopsEverythingAndFreesTheMap)
{
    const int32_t a = AddVoice(1);
    const int32_t b = AddVoice(2, false);
    const int32_t emitterOfA = Entry(1).emitterId;
    playing->ClearWeakRefs();
    EXPECT_TRUE(SoftStopped(a));
    EXPECT_TRUE(SoftStopped(b));
    EXPECT_FALSE(Audio_EmitterExists(emitterOfA));
    EXPECT_EQ(playing->audioVoices, nullptr);
    // Everything that reads the map copes with it gone.
    playing->ReleaseAudio();
    playing->StopAudio();
    playing->Pause();
    playing->Play();
}

TEST_F(SequenceAudioTest, PathsWhoseHashesCollideKeepTheirOwnVoices)
{
    // {1, 2} and {2, 4} hash alike; each keeps its own entry.
    for (uint32_t first : {1u, 2u}) {
        SeqPath_Push(first);
        SeqPath_Push(first * 2);
        SeqPathKey path = SeqPath_Copy();
        SeqPath_Pop();
        SeqPath_Pop();
        AudioVoiceEntry e;
        e.voiceId = int32_t(first);
        SeqPathMap_Insert(playing->audioVoices, &path, e);
    }
    EXPECT_EQ(playing->audioVoices->Count(), 2);
    uint32_t p1[] = {1, 2}, p2[] = {2, 4};
    EXPECT_EQ(SeqPathMap_Find(*playing->audioVoices, SeqPathKey{p1, 2})->value.voiceId, 1);
    EXPECT_EQ(SeqPathMap_Find(*playing->audioVoices, SeqPathKey{p2, 2})->value.voiceId, 2);
}

}  // namespace
