/*
 * Panning is tested here without a context: a bare device gets a format, and setup derives its
 * channel order and a table of speaker gains per direction bucket. A direction is turned into a
 * bucket by a separate function, and that bucket is the row to read in the table. The tests check
 * the channel maps, the total power of a row, the bucket numbering and single gains worked out by
 * hand.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>

#include "audio/mixer_panning.h"

namespace {

// The cosine and sine of 45 degrees: two speakers at this gain carry half the power each, 0.5 +
// 0.5 = 1.
constexpr float kHalfRoot2 = 0.70710678f;

// Holds a device that is ready to read once constructed. The format has to be stored before
// ALu_SetupPanning runs, because setup chooses the layout from it.
struct DeviceOf {
    explicit DeviceOf(int32_t format)
    {
        device.format = format;
        ALu_SetupPanning(&device);
    }
    // The second index is a speaker constant, not an output channel number, and neither index is
    // range checked.
    float Gain(int bucket, int32_t speaker) const { return device.panning[bucket][speaker]; }
    ALCdevice_struct device;
};

TEST(MixerPanningTest, LayoutsByDeviceFormat)
{
    struct Case {
        int32_t format;
        int32_t channels;
        // Speaker expected on each output channel, in order. Entries past the channel count are
        // zero filled and are not compared.
        int32_t map[8];
    };
    const int32_t L = kSpeakerLowFrequency;
    const Case cases[] = {
        {AL_FORMAT_MONO16, 1, {kSpeakerFrontCenter}},
        {AL_FORMAT_MONO_FLOAT32, 1, {kSpeakerFrontCenter}},
        {AL_FORMAT_STEREO8, 2, {kSpeakerFrontLeft, kSpeakerFrontRight}},
        {AL_FORMAT_STEREO_FLOAT32, 2, {kSpeakerFrontLeft, kSpeakerFrontRight}},
        {AL_FORMAT_QUAD32, 4, {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerBackLeft, kSpeakerBackRight}},
        {AL_FORMAT_51CHN16, 6,
         {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, L, kSpeakerBackLeft, kSpeakerBackRight}},
        {AL_FORMAT_61CHN32, 7,
         {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, L, kSpeakerSideLeft, kSpeakerSideRight,
          kSpeakerBackCenter}},
        {AL_FORMAT_71CHN8, 8,
         {kSpeakerFrontLeft, kSpeakerFrontRight, kSpeakerFrontCenter, L, kSpeakerSideLeft, kSpeakerSideRight,
          kSpeakerBackLeft, kSpeakerBackRight}},
    };
    for (const Case& c : cases) {
        DeviceOf d(c.format);
        EXPECT_EQ(d.device.channelCount, c.channels) << std::hex << c.format;
        for (int32_t ch = 0; ch < c.channels; ++ch) {
            EXPECT_EQ(d.device.channelSpeaker[ch], c.map[ch]) << std::hex << c.format << " channel " << ch;
        }
        // Every bucket spreads constant power over the panned speakers.
        for (int b = 0; b < kPanningBuckets; ++b) {
            float power = 0.0f;
            // The sum runs over every speaker slot, not just those in the layout, so a stray gain
            // on an absent speaker would push the power above 1.
            for (int s = 0; s < kMixerMaxChannels; ++s) power += d.Gain(b, s) * d.Gain(b, s);
            EXPECT_NEAR(power, 1.0f, 1e-5f) << std::hex << c.format << " bucket " << std::dec << b;
            // The low frequency speaker takes no part in panning, even in the layouts that give it
            // a channel.
            EXPECT_EQ(d.Gain(b, kSpeakerLowFrequency), 0.0f);
        }
    }
}

TEST(MixerPanningTest, AnotherFormatLeavesTheLayoutAndAZeroTable)
{
    // Setup has no speaker layout for this format, so the device reports two channels and the
    // sampled gains are zero, which means silence and not a constant power spread.
    DeviceOf d(AL_FORMAT_MONO_DOUBLE_EXT);
    EXPECT_EQ(d.device.channelCount, 2);
    // A stride of 37 samples the table instead of visiting each bucket.
    for (int b = 0; b < kPanningBuckets; b += 37) {
        for (int s = 0; s < kMixerMaxChannels; ++s) EXPECT_EQ(d.Gain(b, s), 0.0f);
    }
}

TEST(MixerPanningTest, BucketsOfTheFourDirections)
{
    // Buckets run clockwise from straight ahead, which is negative z, with 128 to a quarter turn.
    // Equal x and -z of 0.5 is 45 degrees and gives 64; straight left is 270 degrees and gives
    // 384. A zero vector has no direction and falls in bucket 0. An x of -1e-9 is a hair left of
    // ahead and must come out as 0, not as 512.
    struct Case {
        float x, z;
        int bucket;
    };
    const Case cases[] = {
        {0.0f, -1.0f, 0},   {1.0f, 0.0f, 128},  {0.0f, 1.0f, 256},   {-1.0f, 0.0f, 384},
        {0.0f, 0.0f, 0},    {0.5f, -0.5f, 64},  {0.5f, 0.5f, 192},   {-0.5f, 0.5f, 320},
        {-0.5f, -0.5f, 448}, {-1e-9f, -1.0f, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(ALu_PanningBucket(c.x, c.z), c.bucket) << c.x << ", " << c.z;
}

TEST(MixerPanningTest, TableGainsAtChosenBuckets)
{
    // A bucket is an angle of bucket x 360 / 512 degrees, so 128 is right, 256 behind and 384
    // left. Each case names two speakers: either the pair sharing the sound, or the one that
    // carries it and one that must stay silent.
    struct Case {
        int32_t format;
        int bucket;
        int32_t speakerA;
        float gainA;
        int32_t speakerB;
        float gainB;
    };
    const Case cases[] = {
        // Stereo: ahead and behind are even, the sides are one speaker alone.
        {AL_FORMAT_STEREO16, 0, kSpeakerFrontLeft, kHalfRoot2, kSpeakerFrontRight, kHalfRoot2},
        {AL_FORMAT_STEREO16, 128, kSpeakerFrontLeft, 0.0f, kSpeakerFrontRight, 1.0f},
        {AL_FORMAT_STEREO16, 256, kSpeakerFrontLeft, kHalfRoot2, kSpeakerFrontRight, kHalfRoot2},
        {AL_FORMAT_STEREO16, 384, kSpeakerFrontLeft, 1.0f, kSpeakerFrontRight, 0.0f},
        // Quad: ahead between the front pair; behind across the back pair.
        {AL_FORMAT_QUAD16, 0, kSpeakerFrontLeft, kHalfRoot2, kSpeakerFrontRight, kHalfRoot2},
        {AL_FORMAT_QUAD16, 256, kSpeakerBackLeft, kHalfRoot2, kSpeakerBackRight, kHalfRoot2},
        // 5.1: ahead is the centre alone.
        {AL_FORMAT_51CHN16, 0, kSpeakerFrontCenter, 1.0f, kSpeakerFrontLeft, 0.0f},
        // 6.1: behind is the back centre alone.
        {AL_FORMAT_61CHN16, 256, kSpeakerBackCenter, 1.0f, kSpeakerSideLeft, 0.0f},
        {AL_FORMAT_61CHN16, 128, kSpeakerSideRight, 1.0f, kSpeakerBackCenter, 0.0f},
        // 7.1: behind is the wrap between back right (150) and back left (-150).
        {AL_FORMAT_71CHN16, 256, kSpeakerBackRight, kHalfRoot2, kSpeakerBackLeft, kHalfRoot2},
        {AL_FORMAT_71CHN16, 384, kSpeakerSideLeft, 1.0f, kSpeakerFrontLeft, 0.0f},
        // Mono: one speaker everywhere.
        {AL_FORMAT_MONO16, 200, kSpeakerFrontCenter, 1.0f, kSpeakerFrontLeft, 0.0f},
    };
    for (const Case& c : cases) {
        DeviceOf d(c.format);
        // std::hex stays in force on a stream, so std::dec is needed before the bucket number.
        const auto where = testing::Message() << std::hex << c.format << std::dec << " bucket " << c.bucket;
        EXPECT_NEAR(d.Gain(c.bucket, c.speakerA), c.gainA, 1e-6f) << where;
        EXPECT_NEAR(d.Gain(c.bucket, c.speakerB), c.gainB, 1e-6f) << where;
    }
}

TEST(MixerPanningTest, BucketBetweenTwoSpeakersFollowsTheAngle)
{
    // Stereo bucket 64 lies at 45 degrees, 135 of the 180 degrees from the
    // left speaker (-90) to the right one (90): a = 90 x 135 / 180 = 67.5.
    DeviceOf d(AL_FORMAT_STEREO16);
    // The 180 degrees between the speakers are squeezed into a quarter turn, so cosine and sine
    // run from one speaker alone to the other alone. Here they give about 0.383 and 0.924, whose
    // squares add up to 1.
    const double a = 67.5 * 3.14159265358979323846 / 180.0;
    EXPECT_NEAR(d.Gain(64, kSpeakerFrontLeft), std::cos(a), 1e-6);
    EXPECT_NEAR(d.Gain(64, kSpeakerFrontRight), std::sin(a), 1e-6);
}

}  // namespace
