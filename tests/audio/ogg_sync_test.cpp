// Sync groups on a bare mixer device: layers encoded by the test, the
// group's thread mixing them; the test moves the group's source itself and
// waits (bounded) for the thread's refills.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <list>
#include <memory>
#include <thread>

#include "audio/audio_streams.h"
#include "audio/mix_loop.h"
#include "audio/ogg_audio.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "mixer_fixture.h"
#include "ogg_files.h"
#include "support/recording_console.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// Drives sync groups, in which one thread mixes several layers into a single source. Mixed halves
// are compared with sums worked out from the reference samples, and the group's state is read from
// its source.
class OggSyncTest : public mixertest::MixerTest {
protected:
    void SetUp() override
    {
        MixerTest::SetUp();
        g_NewAudioSystem = true;
        g_AudioOff = false;
        Audio_CreateSources(128);  // 32 channels a decode thread, so 32 a group
    }
    void TearDown() override
    {
        Audio_FreeVoices();
        // Clearing the sounds also ends the groups that play them, so no group thread reads the
        // bytes in `kept_` when the fixture is destroyed afterwards.
        Audio_ClearSounds();
        g_NewAudioSystem = false;
        MixerTest::TearDown();
    }

    int32_t AddSound(const std::vector<uint8_t>& bytes, float gain, bool compressed = true)
    {
        // The asset records only the address of the bytes, so a copy is stored first and its data
        // is what the asset points to.
        return oggtest::AddOggSound(kept_.emplace_back(bytes), gain, compressed);
    }

    // Bounded at five seconds or more; the final call catches a condition that came true during
    // the last sleep.
    static bool WaitFor(const std::function<bool()>& done)
    {
        for (int i = 0; i < 5000; ++i) {
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }

    // Reads the source itself, which changes only when the group's thread acts. It can therefore
    // lag behind what SyncGroupIsPlaying reports.
    int32_t State(OggSyncThread* g)
    {
        int32_t state = 0;
        alGetSourcei(g->Source(), AL_SOURCE_STATE, &state);
        return state;
    }

    // The thread has mixed the third block into the played buffer and queued it again.
    bool WaitForThirdBlock(OggSyncThread* g)
    {
        // The frame count reaching 24,576 shows that a third block was mixed, and a queue of two
        // shows that its buffer is back on the source. Only then is the half ready to be compared.
        return WaitFor([&] { return g->QueuedFrames() == 3 * 8192; }) && WaitFor([&] {
                   int32_t q = 0;
                   alGetSourcei(g->Source(), AL_BUFFERS_QUEUED, &q);
                   return q == 2;
               });
    }

    // Runs one tick of the decode system and returns what it printed, which includes the text the
    // group threads left for it.
    static std::string Ticked()
    {
        RecordingConsole console;
        ConsoleCapture capture(DebugConsole, console);
        g_OggAudio.Tick(g_VoicePool.voices);
        return console.text;
    }

    // A list, so that adding a sound doesn't move the bytes earlier assets point to.
    std::list<std::vector<uint8_t>> kept_;
};

// The block a layer sum should give: each layer's reference block added at
// its gain ramp, clamped after each layer as the group does.
std::vector<float> ExpectedBlock(const std::vector<std::pair<const std::vector<int16_t>*, std::pair<float, float>>>& layers,
                                 size_t from, size_t n)
{
    std::vector<float> out(n, 0.0f);
    for (const auto& [reference, gains] : layers) {
        for (size_t i = 0; i < n; ++i) {
            // The ramp divides by the block length, so its last sample is one step short of the
            // target: from 0 to 1 over 8,192 samples it ends at 8,191/8,192, and the next block
            // begins at 1.
            const float g = gains.first + (gains.second - gains.first) * float(i) / float(n);
            const size_t at = (from + i) % reference->size();
            // Clamping after each layer makes the order count when the sum is too loud: at full
            // gain 30,000 + 30,000 - 30,000 gives 2,767, because the second step stops at 32,767.
            out[i] = std::clamp(out[i] + g * float((*reference)[at]), -32767.0f, 32767.0f);
        }
    }
    return out;
}

// The expected value is cut to an integer, which can add a difference of its own; the limits used
// by the tests leave room for that.
int MaxGap(const int16_t* got, const std::vector<float>& expected)
{
    int worst = 0;
    for (size_t i = 0; i < expected.size(); ++i) worst = std::max(worst, std::abs(int(got[i]) - int(expected[i])));
    return worst;
}

TEST_F(OggSyncTest, TheMixIsTheLayersAtTheirGains)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 48000, 48000});
    const int32_t group = Audio_CreateSyncGroup(true);
    ASSERT_EQ(group, 0);
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    ASSERT_NE(g, nullptr);
    // 128 sources over four decode threads give 32 channels each, and a group gets the same
    // number.
    EXPECT_EQ(g->ChannelCount(), 32);
    // Adding a sound returns its channel in the group and starts nothing; playback waits for
    // PlaySyncGroup.
    EXPECT_EQ(Audio_PlayInSyncGroup(group, AddSound(f.ogg, 0.5f)), 0);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, AddSound(f.ogg, 0.25f)), 1);
    EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
    g_OggAudio.PlaySyncGroup(group);
    EXPECT_TRUE(g_OggAudio.SyncGroupIsPlaying(group));
    // The group counts as playing from the request on, but its source starts only after the thread
    // has mixed and queued the first two blocks.
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PLAYING; }));
    int32_t queued = 0;
    alGetSourcei(g->Source(), AL_BUFFERS_QUEUED, &queued);
    EXPECT_EQ(queued, 2);
    const auto layers = std::vector<std::pair<const std::vector<int16_t>*, std::pair<float, float>>>{
        {&f.reference, {0.5f, 0.5f}}, {&f.reference, {0.25f, 0.25f}}};
    // Tremor and the reference decoder differ by up to 2 in a sample.
    EXPECT_LE(MaxGap(g->MixHalf(0), ExpectedBlock(layers, 0, 8192)), 4);
    EXPECT_LE(MaxGap(g->MixHalf(1), ExpectedBlock(layers, 8192, 8192)), 4);
    // Queued blocks don't count as played: the source hasn't been advanced, so the position is
    // still zero.
    EXPECT_DOUBLE_EQ(g_OggAudio.SyncGroupPosition(group), 0.0);

    // One buffer played: the thread mixes the third block into its half.
    ALu_AdvanceSources(device, 8192);
    // The third block goes into half 0 because that is the one just played. It starts at frame
    // 16,384, after the two blocks already mixed.
    ASSERT_TRUE(WaitForThirdBlock(g));
    EXPECT_LE(MaxGap(g->MixHalf(0), ExpectedBlock(layers, 16384, 8192)), 4);
    // The position follows the source: 8,192 played frames at 48 kHz are about 0.171 s, although
    // 24,576 have been queued.
    EXPECT_NEAR(g_OggAudio.SyncGroupPosition(group), 8192.0 / 48000.0, 1e-9);
    Audio_DestroySyncGroup(group);
    EXPECT_EQ(g_OggAudio.SyncGroup(group), nullptr);
}

TEST_F(OggSyncTest, ARaisedSilentLayerComesInAtTheGroupPositionWithARamp)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 48000, 48000});
    const int32_t group = Audio_CreateSyncGroup(true);
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    Audio_PlayInSyncGroup(group, AddSound(f.ogg, 1.0f));
    // A gain of zero keeps the layer in the group but out of the mix, as the check on the second
    // half shows.
    const int32_t quiet = AddSound(f.ogg, 0.0f);
    Audio_PlayInSyncGroup(group, quiet);
    g_OggAudio.PlaySyncGroup(group);
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PLAYING; }));
    const auto alone = std::vector<std::pair<const std::vector<int16_t>*, std::pair<float, float>>>{
        {&f.reference, {1.0f, 1.0f}}};
    EXPECT_LE(MaxGap(g->MixHalf(1), ExpectedBlock(alone, 8192, 8192)), 2);
    EXPECT_EQ(g->Channel(1)->buffersPlayed.load(), 0);  // never decoded while silent

    // The first two blocks are already mixed, so the new gain can take effect in the third at the
    // earliest.
    Audio_GetSound(quiet)->gain = 1.0f;
    ALu_AdvanceSources(device, 8192);
    ASSERT_TRUE(WaitForThirdBlock(g));
    // The raised layer reads from frame 16,384 like the other one, not from its own start, and its
    // gain climbs from 0 to 1 across the block, passing 0.5 at sample 4,096.
    const auto both = std::vector<std::pair<const std::vector<int16_t>*, std::pair<float, float>>>{
        {&f.reference, {1.0f, 1.0f}}, {&f.reference, {0.0f, 1.0f}}};
    EXPECT_LE(MaxGap(g->MixHalf(0), ExpectedBlock(both, 16384, 8192)), 4);
    // The gain reached is remembered as the start of the next block's ramp, so the fade-in isn't
    // repeated.
    EXPECT_FLOAT_EQ(g->Channel(1)->previousGain, 1.0f);
}

TEST_F(OggSyncTest, TheThirtyThirdSoundIsRefused)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 1000});
    const int32_t sound = AddSound(f.ogg, 1.0f);
    const int32_t group = Audio_CreateSyncGroup(false);
    // The same sound may be added many times, with a channel for each addition. The 32 returned
    // indices also show that channels are filled in order.
    for (int32_t i = 0; i < 32; ++i) ASSERT_EQ(Audio_PlayInSyncGroup(group, sound), i);
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, sound), -1);
    EXPECT_EQ(console.text, "Too many sounds added to sync group, not adding this one.\n");
}

TEST_F(OggSyncTest, APlayRequestToAPlayingGroupChangesNothing)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 48000, 48000});
    const int32_t group = Audio_CreateSyncGroup(true);
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    Audio_PlayInSyncGroup(group, AddSound(f.ogg, 1.0f));
    g_OggAudio.PlaySyncGroup(group);
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PLAYING; }));
    // The test doesn't advance the source, so this number can grow only if the second request
    // restarts or refills the group.
    const int64_t queued = g->QueuedFrames();
    g_OggAudio.PlaySyncGroup(group);
    std::string text;
    // The thread takes the request in its own time, so ticks are repeated and their text is
    // collected until something arrives.
    ASSERT_TRUE(WaitFor([&] {
        text += Ticked();
        return !text.empty();
    }));
    EXPECT_EQ(text, "ThreadIndex:(0): OggSyncThread already playing, ignoring new play request\n");
    EXPECT_EQ(g->QueuedFrames(), queued);
    EXPECT_EQ(State(g), AL_PLAYING);

    // Stop, pause and resume reach the source.
    g_OggAudio.PauseSyncGroup(group);
    // Pause, resume and stop are requests too; waiting for each state before sending the next
    // shows that each one reached the source.
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PAUSED; }));
    g_OggAudio.ResumeSyncGroup(group);
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PLAYING; }));
    g_OggAudio.StopSyncGroup(group);
    EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_STOPPED; }));
}

TEST_F(OggSyncTest, AMissingFileEndsTheGroupAtTheNextTick)
{
    auto s = std::make_unique<SoundAsset>();
    s->fileName = "gone.ogg";
    s->streamed = s->compressed = true;
    // A path is set but no file is written there, so adding the sound succeeds and the failure
    // comes when the thread opens it.
    s->resolvedPath = oggtest::TempPath("gone.ogg");
    g_SoundTables.assets.push_back(std::move(s));
    g_SoundTables.names.emplace_back("gone");
    const int32_t sound = int32_t(g_SoundTables.assets.size() - 1);
    const int32_t group = Audio_CreateSyncGroup(false);
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    ASSERT_EQ(Audio_PlayInSyncGroup(group, sound), 0);
    g_OggAudio.PlaySyncGroup(group);
    // The thread only marks itself finished. The tick below prints its message and removes the
    // group, after which `g` is no longer used.
    ASSERT_TRUE(WaitFor([&] { return g->IsFinished(); }));
    EXPECT_EQ(Ticked(), "ThreadIndex:(0): failed to open stream file!");
    EXPECT_EQ(g_OggAudio.SyncGroup(group), nullptr);
    // The slot is taken by the next group.
    EXPECT_EQ(Audio_CreateSyncGroup(false), group);
}

TEST_F(OggSyncTest, ChecksBeforeAGroupIsReached)
{
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    // No group has been created yet, so index 0 is as unknown as -1, and both give -1.0 instead of
    // a position.
    EXPECT_EQ(g_OggAudio.SyncGroupPosition(0), -1.0);
    EXPECT_EQ(g_OggAudio.SyncGroupPosition(-1), -1.0);
    EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(3));
    g_OggAudio.PlaySyncGroup(3);  // invalid indices are ignored
    Audio_DestroySyncGroup(7);
    const int32_t group = Audio_CreateSyncGroup(false);
    // The three bytes don't matter: the sound is refused because it isn't marked compressed,
    // before a decoder looks at them.
    const int32_t plain = AddSound({1, 2, 3}, 1.0f, false);
    EXPECT_EQ(Audio_PlayInSyncGroup(group, plain), -1);
    EXPECT_EQ(console.text, "Error: cannot play uncompressed sounds in a sync group\n");
    console.text.clear();
    EXPECT_EQ(Audio_PlayInSyncGroup(group, 999), -1);
    EXPECT_EQ(console.text, "Error: no sound exists for soundid 999\n");
    // With the new audio system switched off, adding a sound is refused as well. It is switched on
    // again for the last check.
    g_NewAudioSystem = false;
    EXPECT_EQ(Audio_PlayInSyncGroup(group, plain), -1);
    g_NewAudioSystem = true;
    // A group without sounds ignores a play.
    g_OggAudio.PlaySyncGroup(group);
    EXPECT_FALSE(g_OggAudio.SyncGroupIsPlaying(group));
}

TEST_F(OggSyncTest, ClearingTheSoundsEndsTheGroupsThatPlayThem)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 48000, 48000});
    const int32_t group = Audio_CreateSyncGroup(true);
    Audio_PlayInSyncGroup(group, AddSound(f.ogg, 1.0f));
    OggSyncThread* g = g_OggAudio.SyncGroup(group);
    g_OggAudio.PlaySyncGroup(group);
    ASSERT_TRUE(WaitFor([&] { return State(g) == AL_PLAYING; }));
    Audio_ClearSounds();
    // Checked without waiting: the group must be gone by the time the clearing call returns, since
    // its layers' sound records are gone too.
    EXPECT_EQ(g_OggAudio.SyncGroup(group), nullptr);
}

}  // namespace
