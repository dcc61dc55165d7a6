// Audio tracks on the real mixer (dummy device): the emitters a sequence
// instance makes for its audio keys, and which voice each pass starts, keeps
// or stops, from which offset, with which emitter settings.
#include <array>
#include <cmath>

#include "audio/audio_tick_fixture.h"
#include "core/matrix.h"
#include "sequence/curve_script.h"
#include "sequence/eval_node.h"
#include "sequence/plain_object.h"
#include "sequence/seq_path.h"
#include "sequence/sequence_asset.h"
#include "sequence/sequence_instance.h"
#include "sequence/sequence_script.h"
#include "sequence/sequence_tables.h"
#include "sequence/sequence_update.h"
#include "sequence/track_playback.h"

namespace {

// Plays sequences holding audio tracks through a real instance and checks the emitter and voice
// recorded for a key. A test builds a track, wraps it in a sequence, makes the emitters, then runs
// passes with chosen head positions. Making emitters files an entry in the instance's audioVoices
// map under a path of identities; a pass looks up that entry and starts, keeps or stops its voice.
// Emitters must therefore exist before the first pass, and both steps must open the same path.
class AudioTrackTest : public ticktest::AudioTickTest {
protected:
    void TearDown() override
    {
        // The instance and node go before the sequences and tables they refer to, and the base
        // fixture's teardown runs last.
        delete playing;
        delete node;
        Sequences_FreeAll();
        SeqPath_Reset();
        // The shared prototypes made for these sequences go with this test's
        // objects (the collector's shutdown, which forgets them, is not run).
        Object_ResetPlainPrototype();
        CurveScriptClasses_Reset();
        SequenceScriptClasses_Reset();
        ticktest::AudioTickTest::TearDown();
    }

    // An audio track with one keyframe per (frame, length, sound); the key
    // loops when `loop`.
    static CSequenceAudioTrack* AudioTrack(std::initializer_list<std::array<float, 3>> keyframes, bool loop = false)
    {
        auto* t = new CSequenceAudioTrack();
        for (const auto& k : keyframes) {
            auto* map = new ChannelMap<CAudioTrackKey>();
            auto* key = new CAudioTrackKey();
            key->channel = 0;
            // All three numbers arrive as floats, so the sound index is cast back. An index of -1
            // stands for a key without a sound.
            key->soundIndex = int32_t(k[2]);
            key->playbackMode = loop ? 0 : 1;
            map->Insert(0, key);
            // Uses EXPECT because a gtest ASSERT returns without a value and would not compile in
            // a function that returns the track.
            EXPECT_TRUE(t->Keys()->AddKeyframe(k[0], k[1], false, false, map));
        }
        return t;
    }
    CSequence* Sequence(CSequenceBaseTrack* track, float length = 60)
    {
        CSequence* s = Sequence_Create();
        s->length = length;
        // Thirty frames a second is the rate behind the expected offsets: a voice started 3 frames
        // in begins at 0.1 seconds.
        s->playbackSpeed = 30;
        s->AddTrack(track);
        // Points the instance at the sequence made last, so a test with a nested sequence creates
        // that one directly and leaves this helper for the outer one.
        playing->sequence = s->id;
        return s;
    }
    void MakeEmitters(CSequence* s)
    {
        // Opens the path with the sequence's identity; CreateAudioEmitters adds track, keyframe
        // and key below it. The scope closes on return, which keeps the path depth at zero between
        // calls.
        SeqPathScope scope(s->identity);
        playing->CreateAudioEmitters(s->firstTrack);
    }
    // One pass of the track at the head.
    void Pass(CSequence* s, float head, float previous, float direction = 1)
    {
        playing->headPosition = head;
        playing->previousHeadPosition = previous;
        const SequenceTrackPass pass{nullptr, s, playing, head, previous, direction};
        // The sequence must be entered before the track, since the path is ordered. The update is
        // handed a single track, so its identity is added here, and the result matches the path
        // the emitters were filed under.
        SeqPathScope seq(s->identity);
        SeqPathScope track(s->firstTrack->identity);
        Sequence_UpdateAudioTrack(pass, node, &world, s->firstTrack);
    }
    // Returns a copy, so a test can hold an entry from one pass and compare it with the entry
    // after the next. With no entry or several, the test fails but still gets a value back.
    AudioVoiceEntry OnlyEntry()
    {
        AudioVoiceEntry out;
        int32_t n = 0;
        SeqPathMap_ForEach(playing->audioVoices, [&](AudioVoiceEntry& e) {
            out = e;
            ++n;
        });
        EXPECT_EQ(n, 1);
        return out;
    }
    static bool Stopped(int32_t voice)
    {
        // A voice counts as stopped once it is gone, is being stopped softly or no longer plays.
        // The null test comes first because the next one dereferences the voice.
        return Voice(voice) == nullptr || Voice(voice)->softStop != 0 || !Audio_IsPlaying(voice);
    }

    // gtest constructs a new fixture for each test, so these start fresh each time; TearDown
    // deletes them.
    CSequenceInstance* playing = new CSequenceInstance();
    TrackEvalNode* node = new TrackEvalNode();
    Matrix world = [] {
        Matrix m;
        Matrix_Identity(m);
        // An off-origin position, so that a test can tell whether the pass moved the emitter to
        // it.
        m.SetTranslation(7, 9, 0);
        return m;
    }();
};

TEST_F(AudioTrackTest, OnlyKeysWithASoundGetAnEmitter)
{
    CSequence* s = Sequence(AudioTrack({{0, 10, 0}, {10, 10, -1}}));
    MakeEmitters(s);
    EXPECT_EQ(playing->audioVoices->Count(), 1);
    const AudioVoiceEntry e = OnlyEntry();
    EXPECT_TRUE(Audio_EmitterExists(e.emitterId));
    // Making the emitters starts nothing: the voice stays -1 until a pass reaches the key.
    EXPECT_EQ(e.voiceId, -1);
    MakeEmitters(s);  // a second start keeps the entry
    EXPECT_EQ(OnlyEntry().emitterId, e.emitterId);
    EXPECT_EQ(SeqPath_Depth(), 0);
}

TEST_F(AudioTrackTest, AnAudioKeyOfANestedSequenceIsFiledUnderThePathThroughTheOuterKey)
{
    CSequenceAudioTrack* inner = AudioTrack({{0, 10, 0}});
    CSequence* nested = Sequence_Create();
    nested->AddTrack(inner);
    auto* outerTrack = new CSequenceSequenceTrack();
    auto* map = new ChannelMap<CSequenceTrackKey>();
    auto* key = new CSequenceTrackKey();
    key->sequence = nested->id;
    map->Insert(0, key);
    ASSERT_TRUE(outerTrack->Keys()->AddKeyframe(0, 10, false, false, map));
    CSequence* outer = Sequence(outerTrack);
    // Given just the outer track, this has to follow the key into the nested sequence to find the
    // sound.
    MakeEmitters(outer);
    const auto* outerKeyframe = outerTrack->Keys()->At(0);
    const auto* innerKeyframe = inner->Keys()->At(0);
    // Four identities per level, sequence, track, keyframe and key, with the outer level first.
    // The same inner key reached through another outer key would have another path and so its own
    // entry.
    uint32_t path[] = {outer->identity,         outerTrack->identity,   outerKeyframe->identity,
                       key->identity,           nested->identity,       inner->identity,
                       innerKeyframe->identity, innerKeyframe->FirstChannelKey()->identity};
    EXPECT_NE(SeqPathMap_Find(*playing->audioVoices, SeqPathKey{path, 8}), nullptr);
    EXPECT_EQ(playing->audioVoices->Count(), 1);
}

TEST_F(AudioTrackTest, AVoiceKeepsPlayingWhileTheHeadMovesOnInItsDirection)
{
    CSequence* s = Sequence(AudioTrack({{0, 30, 0}}));
    // The sequence and instance volumes multiply: 0.5 x 0.5 is the gain of 0.25 checked below.
    s->volume = 0.5f;
    playing->volume = 0.5f;
    MakeEmitters(s);
    Pass(s, 1, 0);
    const AudioVoiceEntry started = OnlyEntry();
    ASSERT_GT(started.voiceId, 0);
    // The node carries the emitter's id as its asset, not the key's sound index.
    EXPECT_EQ(node->assetId, started.emitterId);
    EXPECT_EQ(node->voiceId, started.voiceId);
    Pass(s, 2, 1);
    EXPECT_EQ(OnlyEntry().voiceId, started.voiceId);
    EXPECT_FLOAT_EQ(Audio_EmitterGetGain(started.emitterId), 0.25f);
    EXPECT_FLOAT_EQ(Audio_EmitterGetX(started.emitterId), 7.0f);
    EXPECT_FLOAT_EQ(Audio_EmitterGetY(started.emitterId), 9.0f);
    // Past the keyframe the voice stops.
    Pass(s, 31, 30);
    // The entry outlives its voice: the map still holds it, with the voice set back to -1.
    EXPECT_EQ(OnlyEntry().voiceId, -1);
    EXPECT_TRUE(Stopped(started.voiceId));
    EXPECT_EQ(node->voiceId, -1);
}

TEST_F(AudioTrackTest, ALoopingKeyAtSpeedScaleZeroRestartsFromItsOffsetEveryPass)
{
    CSequence* s = Sequence(AudioTrack({{0, 30, 0}}, true));
    // At the normal 30 frames a second, half a frame would be about 0.017 seconds. The 0.5
    // expected at the end is far enough from that to show that no conversion took place.
    playing->speedScale = 0;
    MakeEmitters(s);
    Pass(s, 0.5f, 0.5f);
    const int32_t first = OnlyEntry().voiceId;
    ASSERT_GT(first, 0);
    Pass(s, 0.5f, 0.5f);
    const int32_t second = OnlyEntry().voiceId;
    ASSERT_GT(second, 0);
    // The head has not moved between the two passes, yet the second one stops the first voice and
    // starts another.
    EXPECT_NE(first, second);
    EXPECT_TRUE(Stopped(first));
    // With no rate to convert by, the offset in frames is taken as it is.
    EXPECT_NEAR(Audio_GetTrackPos(second), 0.5f, 0.01f);
}

TEST_F(AudioTrackTest, PlayingBackwardsIntoAKeyframeStartsFromItsFarEnd)
{
    CSequence* s = Sequence(AudioTrack({{10, 30, 0}}));
    MakeEmitters(s);
    // The keyframe covers frames 10 to 40. The head enters from the far side, so the offset counts
    // back from the last frame, 39 - 35 = 4, where a forward start would count 35 - 10 = 25.
    Pass(s, 35, 36, -1);
    const AudioVoiceEntry e = OnlyEntry();
    ASSERT_GT(e.voiceId, 0);
    EXPECT_EQ(e.startDirection, -1);
    // max(0, 30 - 1 + 10 - 35) = 4 frames at 30 frames a second.
    EXPECT_NEAR(Audio_GetTrackPos(e.voiceId), 4.0f / 30.0f, 0.01f);
}

TEST_F(AudioTrackTest, HidingTheTrackStopsItsVoiceAndShowingItStartsAgain)
{
    CSequence* s = Sequence(AudioTrack({{0, 30, 0}}));
    MakeEmitters(s);
    Pass(s, 1, 0);
    const int32_t voice = OnlyEntry().voiceId;
    ASSERT_GT(voice, 0);
    s->firstTrack->SetVisible(false);
    // Hiding does not stop the voice by itself; the test still runs a pass, with the head inside
    // the keyframe, and checks the stop after it.
    Pass(s, 2, 1);
    EXPECT_EQ(OnlyEntry().voiceId, -1);
    EXPECT_TRUE(Stopped(voice));
    EXPECT_EQ(node->voiceId, -1);
    s->firstTrack->SetVisible(true);
    Pass(s, 3, 2);
    // A higher id shows that a new voice was started and the old one not resumed. It begins 3
    // frames in, at the head, and not at the start of the sound.
    EXPECT_GT(OnlyEntry().voiceId, voice);
    EXPECT_NEAR(Audio_GetTrackPos(OnlyEntry().voiceId), 3.0f / 30.0f, 0.01f);
}

TEST_F(AudioTrackTest, APausedInstanceStopsItsVoices)
{
    CSequence* s = Sequence(AudioTrack({{0, 30, 0}}));
    MakeEmitters(s);
    Pass(s, 1, 0);
    const int32_t voice = OnlyEntry().voiceId;
    playing->paused = true;
    // Frame 1 is still inside the keyframe, so the pause is the sole reason for the voice to stop.
    Pass(s, 1, 1);
    EXPECT_EQ(OnlyEntry().voiceId, -1);
    EXPECT_TRUE(Stopped(voice));
}

}  // namespace
