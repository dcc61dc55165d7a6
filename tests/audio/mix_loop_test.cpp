// The mix loop on a bare device: blocks are mixed by calling ALu_Mix and
// ALu_AdvanceSources directly, with no thread.
#include <gtest/gtest.h>

#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include "audio/mix_loop.h"
#include "audio/mixer_formats.h"
#include "audio/mixer_panning.h"
#include "mixer_fixture.h"
#include "support/recording_console.h"

namespace {

using mixertest::MixerTest;

class MixLoopTest : public MixerTest {
protected:
    void SetUp() override
    {
        Open(AL_FORMAT_MONO_FLOAT32);
        // LastMixTime is global, so its value is kept and put back in TearDown. The tests start
        // from 0, and those about start delays store their own time.
        savedLastMix = LastMixTime.load();
        LastMixTime.store(0);
    }
    void TearDown() override
    {
        LastMixTime.store(savedLastMix);
        MixerTest::TearDown();
    }

    // Closing ends the old device first, so a test that switches format creates its buffer and
    // source again afterwards.
    void Reopen(int32_t format)
    {
        Close();
        Open(format);
    }

    template <class T>
    uint32_t BufferOf(int32_t format, const std::vector<T>& values, int32_t frequency = 48000)
    {
        uint32_t id = 0;
        alGenBuffers(1, &id);
        // Copies the bytes so that the address given to alBufferData holds for the whole test,
        // even when the caller passed a temporary vector. A std::string may keep short data inside
        // itself, so a container that moves its elements would break that address.
        store.emplace_back(reinterpret_cast<const char*>(values.data()),
                           reinterpret_cast<const char*>(values.data() + values.size()));
        alBufferData(id, format, store.back().data(), static_cast<int64_t>(store.back().size()), frequency);
        return id;
    }

    // The buffer and the loop flag are set before the source is played, so the first mix already
    // sees both.
    uint32_t PlayingSource(uint32_t buffer, bool looping = false)
    {
        const uint32_t id = NewSource();
        alSourcei(id, AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(id, AL_LOOPING, looping ? 1 : 0);
        alSourcePlay(id);
        return id;
    }

    // Mixing does not move the play position; that takes a call to ALu_AdvanceSources with the
    // same frame count. The filler -99 exposes any sample the mix leaves unwritten. The output is
    // float, so the device must have a float format.
    std::vector<float> MixFloat(int32_t frames)
    {
        std::vector<float> out(static_cast<size_t>(frames) * FormatChannelsOfDevice(), -99.0f);
        ALu_Mix(device, out.data(), frames);
        return out;
    }

    size_t FormatChannelsOfDevice() const { return static_cast<size_t>(device->channelCount); }

    // Takes the gain from the panning code itself, so the expected samples follow that code
    // instead of repeating its numbers here.
    float CentreGain(uint32_t source, int channel = 0)
    {
        return ALu_ComputeSourceGains(Source(source), context, device, 1.0f).gains[channel];
    }

    uint64_t savedLastMix = 0;
    std::deque<std::string> store;  // elements never move
};

std::vector<int16_t> Ramp16(int n, int from = 1)
{
    // The products fit 16 bits up to 337 x 97 = 32689 and wrap beyond that. Ramp16(1000) therefore
    // wraps, which is harmless where only the length and the first samples are used.
    std::vector<int16_t> v;
    for (int i = 0; i < n; ++i) v.push_back(static_cast<int16_t>((from + i) * 97));
    return v;
}

TEST_F(MixLoopTest, StepFollowsPitchAndRates)
{
    // The step is the number of buffer frames per output frame in units of 1/16384, at a device
    // rate of 48000. For a 22050 buffer that is 0.459375 x 16384 = 7526.4, cut to 7526. A rate of
    // 0 gives step 0.
    struct Case {
        int32_t bufferRate;
        float pitch;
        uint32_t step;
    } cases[] = {{48000, 1.0f, 16384}, {22050, 1.0f, 7526}, {96000, 1.0f, 32768}, {48000, 0.5f, 8192}, {0, 1.0f, 0}};
    for (const Case& c : cases) {
        MixerBuffer buffer;
        buffer.frequency = c.bufferRate;
        MixerSource source;
        source.pitch = c.pitch;
        EXPECT_EQ(ALu_ResampleStep(&source, &buffer, device), c.step) << c.bufferRate;
    }
    MixerBuffer buffer;
    buffer.frequency = 48000;
    MixerSource source;
    source.pitch = INFINITY;  // bounded, never wraps
    // This is 2^32 - 16384, the largest whole number of frames that fits in 32 bits: 262,143
    // frames per output frame.
    EXPECT_EQ(ALu_ResampleStep(&source, &buffer, device), 0xFFFFC000u);
}

TEST_F(MixLoopTest, UnitStepReproducesSamplesExactly)
{
    const std::vector<int16_t> samples = {-32768, -1, 0, 1, 12345, 32767};
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, samples));
    std::vector<float> block(16, -5.0f);
    const int32_t produced = ALu_ResampleMono16(block.data(), 16, Source(source)->currentBuffer, Source(source), device);
    ASSERT_EQ(produced, 6);  // the last frame counts too
    // Dividing a 16-bit value by 32768 is exact in float, so the samples can be compared with
    // plain equality.
    for (int i = 0; i < 6; ++i) EXPECT_EQ(block[i], samples[i] / 32768.0f) << i;
}

TEST_F(MixLoopTest, HalfRateBufferYieldsFramesByStep)
{
    const std::vector<int16_t> samples = Ramp16(1000);
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, samples, 22050));
    std::vector<float> block(4000);
    const int32_t produced = ALu_ResampleMono16(block.data(), 4000, Source(source)->currentBuffer, Source(source), device);
    // 16384000 / 7526 is 2176.98, cut to 2176, while counting from position 0 gives 2177 frames.
    // The tolerance of 1 covers that rounding.
    const int32_t expected = static_cast<int32_t>(1000ll * 16384 / 7526);
    EXPECT_NEAR(produced, expected, 1);
    // Linear interpolation between neighbours: frame 1 lies 7526/16384 of the way.
    EXPECT_FLOAT_EQ(block[1], (97 + (194 - 97) * (7526.0f / 16384.0f)) / 32768.0f);
}

TEST_F(MixLoopTest, ResamplersReadEachSampleKind)
{
    const std::vector<uint8_t> mono8 = {0, 128, 255};
    const std::vector<uint8_t> stereo8 = {64, 192};
    const std::vector<float> monoF = {1.5f, -2.0f};
    const std::vector<float> stereoF = {0.25f, -0.75f};
    const std::vector<int16_t> stereo16 = {16384, -16384};
    std::vector<float> block(8);
    struct Case {
        uint32_t buffer;
        ALu_Resampler resampler;
        // Holds the first frame only, one value per channel. Unsigned 8-bit samples are centred on
        // 128, so 0 gives -1, 64 gives -0.5 and 192 gives 0.5. Float samples pass unchanged, even
        // beyond 1.
        std::vector<float> first;
    } cases[] = {
        {BufferOf(AL_FORMAT_MONO8, mono8), ALu_ResampleMono8, {-1.0f}},
        {BufferOf(AL_FORMAT_STEREO8, stereo8), ALu_ResampleStereo8, {-0.5f, 0.5f}},
        {BufferOf(AL_FORMAT_MONO_FLOAT32, monoF), ALu_ResampleMonoFloat, {1.5f}},
        {BufferOf(AL_FORMAT_STEREO_FLOAT32, stereoF), ALu_ResampleStereoFloat, {0.25f, -0.75f}},
        {BufferOf(AL_FORMAT_STEREO16, stereo16), ALu_ResampleStereo16, {0.5f, -0.5f}},
    };
    for (const Case& c : cases) {
        const uint32_t source = PlayingSource(c.buffer);
        const MixerBuffer* buffer = Source(source)->currentBuffer;
        // The lookup by channel count and bytes per sample must lead to the same function the row
        // calls directly.
        EXPECT_EQ(ALu_FindResampler(FormatChannels(buffer->format), FormatBytesPerSample(buffer->format)), c.resampler);
        ASSERT_GT(c.resampler(block.data(), 1, buffer, Source(source), device), 0);
        for (size_t i = 0; i < c.first.size(); ++i) EXPECT_EQ(block[i], c.first[i]);
    }
    // One channel of 8 bytes is the double format, and it has no resampler.
    EXPECT_EQ(ALu_FindResampler(1, 8), nullptr);
    EXPECT_EQ(ALu_FindResampler(3, 2), nullptr);
}

TEST_F(MixLoopTest, PositionPastTheEndReadsNothing)
{
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, Ramp16(8)));
    Source(source)->playPosition = 1000000;  // an offset set past the end
    std::vector<float> block(16, -5.0f);
    EXPECT_EQ(ALu_ResampleMono16(block.data(), 16, Source(source)->currentBuffer, Source(source), device), 0);
    const std::vector<float> out = MixFloat(64);
    // The block is zeroed even when no source adds to it; otherwise the filler would still be
    // there.
    for (float s : out) EXPECT_EQ(s, 0.0f);
    ALu_AdvanceSources(device, 64);
    // The source stops in the advance, not in the mix, which only found nothing to read.
    EXPECT_EQ(Source(source)->state, AL_STOPPED);
}

TEST_F(MixLoopTest, StartStampDelaysTheFirstBlock)
{
    const std::vector<int16_t> samples(4000, 16384);
    struct Case {
        // Microseconds from the last mix to the wanted start. At 48000 Hz, 10000 becomes 480
        // frames and 1000 becomes 48. A block of 1600 frames lasts 33,333 microseconds, so 33334
        // and 40000 fall outside it and, like a stamp in the past, give no delay at all.
        int64_t stampAfterLastMix;
        int32_t firstFrame;
    } cases[] = {{10000, 480}, {0, 0}, {-10000, 0}, {33334, 0}, {40000, 0}, {1000, 48}};
    for (const Case& c : cases) {
        const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, samples));
        // Large enough that a stamp 10000 earlier stays positive in the unsigned field.
        LastMixTime.store(5000000);
        Source(source)->startStamp = static_cast<uint64_t>(5000000 + c.stampAfterLastMix);
        const std::vector<float> out = MixFloat(1600);
        const float g = CentreGain(source);
        for (int f = 0; f < 1600; ++f) {
            // All samples are equal, so only the place where the sound begins can vary. It begins
            // at full gain, without a ramp.
            const float want = f < c.firstFrame ? 0.0f : 0.5f * g;
            if (out[f] != want) {
                ADD_FAILURE() << "delay " << c.stampAfterLastMix << " frame " << f << ": " << out[f];
                break;
            }
        }
        // Records the part of the block that was really played: 1120 frames for a delay of 480,
        // and 0 when there was no delay.
        EXPECT_EQ(Source(source)->framesAfterStartDelay, c.firstFrame ? 1600 - c.firstFrame : 0);
        ALu_AdvanceSources(device, 1600);
        // The advance counts only the frames after the delay. Counting all 1600 would skip the
        // first 480 samples of the sound.
        EXPECT_EQ(Source(source)->playPosition, static_cast<uint32_t>(1600 - c.firstFrame));
        // Stopped so that it does not sound in the next case, which makes a source of its own.
        alSourceStop(source);
    }
}

TEST_F(MixLoopTest, ResumedSourceGetsNoDelay)
{
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, std::vector<int16_t>(4000, 16384)));
    // The inner call mixes the 100 frames; the outer one is given 0 frames and adds none.
    ALu_Mix(device, MixFloat(100).data(), 0);
    ALu_AdvanceSources(device, 100);
    alSourcePause(source);
    alSourcePlay(source);
    LastMixTime.store(1000);
    // 10000 microseconds ahead would silence the first 480 frames of a fresh source, but this one
    // has already played and was only paused.
    Source(source)->startStamp = 1000 + 10000;
    const std::vector<float> out = MixFloat(1600);
    EXPECT_NE(out[0], 0.0f);
    EXPECT_EQ(Source(source)->framesAfterStartDelay, 0);
}

TEST_F(MixLoopTest, StereoOnMonoDeviceGivesHalfOfEachChannel)
{
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_STEREO_FLOAT32, std::vector<float>{0.4f, 0.2f, 0.4f, 0.2f}));
    const float g = CentreGain(source);
    const std::vector<float> out = MixFloat(2);
    // Each channel goes in at half weight, so the frame is 0.3 times the gain. Without the halves
    // it would be 0.6.
    EXPECT_FLOAT_EQ(out[0], g * 0.5f * 0.4f + g * 0.5f * 0.2f);
}

TEST_F(MixLoopTest, QueueCrossesWithoutGap)
{
    const uint32_t first = BufferOf(AL_FORMAT_MONO16, Ramp16(100, 1));
    const uint32_t second = BufferOf(AL_FORMAT_MONO16, Ramp16(100, 101));
    const uint32_t source = NewSource();
    const uint32_t queue[] = {first, second};
    alSourceQueueBuffers(source, 2, queue);
    alSourcePlay(source);
    const float g = CentreGain(source);
    const std::vector<float> out = MixFloat(150);
    // The ramp runs on across the buffers: frame 99 is 100 x 97 from the first and frame 100 is
    // 101 x 97 from the second. A gap or a repeated frame breaks the formula from there on.
    for (int f = 0; f < 150; ++f) ASSERT_FLOAT_EQ(out[f], g * ((f + 1) * 97 / 32768.0f)) << f;
    ALu_AdvanceSources(device, 150);
    EXPECT_EQ(GetI(source, AL_BUFFERS_PROCESSED), 1);
    EXPECT_EQ(Source(source)->currentBuffer, Buffer(second));
    // 150 frames less the 100 of the first buffer; the position counts within the current buffer.
    EXPECT_EQ(Source(source)->playPosition, 50u);
    ALu_Mix(device, MixFloat(100).data(), 100);
    // Only 50 frames are left, so the advance runs past the end of the queue. The source stops and
    // both buffers count as processed.
    ALu_AdvanceSources(device, 100);
    EXPECT_EQ(GetI(source, AL_SOURCE_STATE), AL_STOPPED);
    EXPECT_EQ(GetI(source, AL_BUFFERS_PROCESSED), 2);
}

TEST_F(MixLoopTest, LoopingBufferNeverStops)
{
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, Ramp16(100)), true);
    const float g = CentreGain(source);
    for (int block = 0; block < 10; ++block) {
        const std::vector<float> out = MixFloat(1600);
        // The buffer has 100 frames, and 1600 is 16 loops, so every block starts at frame 0 again.
        EXPECT_FLOAT_EQ(out[100], g * 97 / 32768.0f);  // wrapped to frame 0
        ALu_AdvanceSources(device, 1600);
        EXPECT_EQ(GetI(source, AL_SOURCE_STATE), AL_PLAYING);
    }
    EXPECT_EQ(Source(source)->playPosition, 0u);  // 16000 frames: a whole number of loops
}

TEST_F(MixLoopTest, MaskedOutSourceIsSilentButKeepsTime)
{
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO16, std::vector<int16_t>(2000, 16384)));
    // 2 and 1 share no bit, so the source is left out of the mix.
    alSourceSetMask(source, 2);  // the device mixes mask 1
    std::vector<float> out = MixFloat(1600);
    for (float s : out) ASSERT_EQ(s, 0.0f);
    ALu_AdvanceSources(device, 1600);
    EXPECT_EQ(Source(source)->playPosition, 1600u);
    // Moves on from 1600 past the 2000 frames of the buffer, with no mix in between, so the end is
    // reached by time alone.
    ALu_AdvanceSources(device, 1600);
    EXPECT_EQ(GetI(source, AL_SOURCE_STATE), AL_STOPPED);
}

TEST_F(MixLoopTest, FloatDevicePassesLoudSamples16BitClamps)
{
    const std::vector<float> loud(8, 1.5f);
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO_FLOAT32, loud));
    const float g = CentreGain(source);
    // Guards the 16-bit half of the test: 1.5 x 0.7 is 1.05, above full scale, so the clamp is
    // really needed.
    ASSERT_GE(g, 0.7f);
    const std::vector<float> out = MixFloat(4);
    EXPECT_FLOAT_EQ(out[0], 1.5f * g);

    Reopen(AL_FORMAT_MONO16);
    const uint32_t again = PlayingSource(BufferOf(AL_FORMAT_MONO_FLOAT32, loud));
    ASSERT_NE(again, 0u);
    std::vector<int16_t> pcm(4, 0);
    ALu_Mix(device, pcm.data(), 4);
    // Without the clamp, a value above full scale would not fit 16 bits and could not come out as
    // the maximum.
    EXPECT_EQ(pcm[0], 32767);
}

TEST_F(MixLoopTest, NoCurrentContextLeavesOutputAlone)
{
    alcMakeContextCurrent(nullptr);
    std::vector<float> out(4, -3.0f);
    ALu_Mix(device, out.data(), 4);
    // Unlike a mix with no audible source, which writes zeros, this call does not touch the
    // output.
    for (float s : out) EXPECT_EQ(s, -3.0f);
    ALu_AdvanceSources(device, 4);
    // The fixture made this context current, so it is put back before the teardown.
    alcMakeContextCurrent(context);
}

TEST_F(MixLoopTest, BufferWithoutResamplerIsReportedAndAddsNothing)
{
    const std::vector<double> samples(8, 0.5);
    const uint32_t source = PlayingSource(BufferOf(AL_FORMAT_MONO_DOUBLE_EXT, samples));
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    const std::vector<float> out = MixFloat(4);
    EXPECT_EQ(out[0], 0.0f);
    // Names the channel count and bytes per sample that found no resampler, here mono double.
    EXPECT_EQ(debug.text, "no mixing function for 1 source channels 8 source bytes\n");
    ALu_AdvanceSources(device, 4);
    // Time still passes for a source that cannot be mixed, so it can reach its end and stop.
    EXPECT_EQ(Source(source)->playPosition, 4u);
}

TEST(MixCoefficients, FollowTheLayoutTable)
{
    struct Case {
        // Source channels, device channels, source channel i, device channel j, and the weight k
        // from i to j. With 6 device channels the left goes fully to 4 and half to 2. Layouts
        // outside the table, such as 3 or 7 device channels, give 0.
        int32_t src, dev, i, j;
        float k;
    } cases[] = {
        {1, 6, 0, 3, 1.0f}, {2, 1, 0, 0, 0.5f}, {2, 1, 1, 0, 0.5f}, {2, 2, 0, 0, 1.0f}, {2, 2, 0, 1, 0.0f},
        {2, 4, 0, 2, 1.0f}, {2, 4, 1, 3, 1.0f}, {2, 4, 0, 1, 0.0f}, {2, 6, 0, 4, 1.0f}, {2, 6, 1, 5, 1.0f},
        {2, 6, 0, 2, 0.5f}, {2, 6, 1, 3, 0.5f}, {2, 6, 0, 5, 0.0f}, {2, 8, 0, 6, 1.0f}, {2, 8, 1, 7, 1.0f},
        {2, 8, 1, 2, 0.5f}, {2, 8, 1, 6, 0.0f}, {2, 3, 0, 0, 0.0f}, {2, 7, 0, 0, 0.0f}, {3, 2, 0, 0, 0.0f},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ALu_ChannelMixCoefficient(c.src, c.dev, c.i, c.j), c.k) << c.src << c.dev << c.i << c.j;
}

TEST(MixGains, RampsToTargetAndSkipsQuietGains)
{
    const float input[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    float out[4] = {};
    float current[9] = {0.0f};
    const float target[9] = {1.0f};
    // The gain rises by (1 - 0) / 4 per frame and each frame uses the gain before its step, so the
    // first is silent and the last gets 0.75. The target is reached after the block and stored in
    // `current` for the next one.
    ALu_MixGains(1, input, 1, out, current, target, 4, 0, 4);
    EXPECT_FLOAT_EQ(out[0], 0.0f);
    EXPECT_FLOAT_EQ(out[1], 0.25f);
    EXPECT_FLOAT_EQ(out[3], 0.75f);
    EXPECT_EQ(current[0], 1.0f);

    // A ramp cut short keeps the gain it reached.
    float partial[9] = {0.0f};
    float out2[4] = {};
    // The ramp is still 4 frames long but only 2 are mixed, so the gain stops at 2 x 0.25.
    ALu_MixGains(1, input, 1, out2, partial, target, 4, 0, 2);
    EXPECT_FLOAT_EQ(partial[0], 0.5f);

    // Steady gains at or below 0.001 mix nothing.
    float quiet[9] = {0.001f};
    const float quietTarget[9] = {0.001f};
    float out3[4] = {};
    // The skip applies when both the current and the target gain are that low; the ramp from 0
    // above was still mixed.
    ALu_MixGains(1, input, 1, out3, quiet, quietTarget, 4, 0, 4);
    EXPECT_EQ(out3[0], 0.0f);
}

}  // namespace
