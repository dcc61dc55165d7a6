/*
 * Checks the channel gains and the Doppler factor that ALu_ComputeSourceGains derives from a
 * source, the listener and the device format. The tests set up state through al* calls or directly
 * in the MixerSource record, then compute a gain set without playing anything. The overall gain G,
 * made up of distance, cone, limits and listener gain, is examined apart from panning by marking
 * the source unpanned. Settings persist on the source and the listener between cases, so loops
 * overwrite what they vary and some tests undo a setting before going on.
 */
#include <cmath>
#include <cstdint>

#include "mixer_fixture.h"

namespace {

using mixertest::MixerTest;

// 1 / sqrt(2), the gain of each of two channels that share the power equally: 0.5 + 0.5 = 1.
constexpr float kHalfRoot2 = 0.70710678f;

class MixerGainsTest : public MixerTest {
protected:
    // `gain` is the starting value, before the source's limits and the listener gain are applied.
    MixerGainSet Gains(uint32_t id, float gain = 1.0f)
    {
        return ALu_ComputeSourceGains(Source(id), context, device, gain);
    }
    // G alone: an unpanned source carries it on every channel.
    float PlainGain(uint32_t id, float gain = 1.0f)
    {
        // The flag stays set after the call, so a test that checks panning next has to put it back
        // to 0.
        alSourcei(id, kSourceUnpannedParam, 1);
        return Gains(id, gain).gains[0];
    }
};

TEST_F(MixerGainsTest, StereoAheadAtDistanceZeroIsAmbient)
{
    // Source and listener are both at the origin, so there is no direction to pan to and the gain
    // is spread evenly.
    const uint32_t id = NewSource();
    const MixerGainSet set = Gains(id);
    EXPECT_NEAR(set.gains[0], kHalfRoot2, 1e-6f);
    EXPECT_NEAR(set.gains[1], kHalfRoot2, 1e-6f);
    // The set has more slots than a stereo device has channels; the spare ones must read 0.
    for (int ch = 2; ch < 9; ++ch) EXPECT_EQ(set.gains[ch], 0.0f);
    EXPECT_EQ(set.doppler, 1.0f);
}

TEST_F(MixerGainsTest, StereoDirectionsPanByBucket)
{
    struct Case {
        float x, y, z;
        float left, right;
    };
    // Buckets run clockwise seen from above, 128 to a quarter turn. Stereo cannot tell ahead from
    // behind, so buckets 0 and 256 give the same pair.
    const Case cases[] = {
        {1000.0f, 0.0f, 0.0f, 0.0f, 1.0f},               // far right: bucket 128
        {-1000.0f, 0.0f, 0.0f, 1.0f, 0.0f},              // far left: bucket 384
        {0.0f, 0.0f, -1000.0f, kHalfRoot2, kHalfRoot2},  // ahead: bucket 0
        {0.0f, 0.0f, 1000.0f, kHalfRoot2, kHalfRoot2},   // behind: bucket 256
        {0.0f, 1000.0f, 0.0f, kHalfRoot2, kHalfRoot2},   // above: ambient, y is not panned
    };
    const uint32_t id = NewSource();
    // Without a distance model, 1000 units cost no gain. Being that far beyond the reference
    // distance also leaves no ambient share in the horizontal directions.
    alSourcei(id, kSourceDistanceModelParam, AL_NONE);
    for (const Case& c : cases) {
        alSource3f(id, AL_POSITION, c.x, c.y, c.z);
        const MixerGainSet set = Gains(id);
        EXPECT_NEAR(set.gains[0], c.left, 1e-5f) << c.x << " " << c.y << " " << c.z;
        EXPECT_NEAR(set.gains[1], c.right, 1e-5f) << c.x << " " << c.y << " " << c.z;
    }
}

TEST_F(MixerGainsTest, NearSourcesBlendTowardAmbient)
{
    // At half the reference distance R = 0.5: right = 0.5 x 1 + 0.5 / sqrt(2).
    const uint32_t id = NewSource();
    alSource3f(id, AL_POSITION, 0.5f, 0.0f, 0.0f);
    const MixerGainSet set = Gains(id);
    EXPECT_NEAR(set.gains[1], 0.5f + 0.5f * kHalfRoot2, 1e-5f);
    // The left channel gets only the ambient share, 0.5 x 0.7071 = 0.354. The clamped default
    // model gives a gain of 1 inside the reference distance, so neither channel is boosted.
    EXPECT_NEAR(set.gains[0], 0.5f * kHalfRoot2, 1e-5f);
}

TEST_F(MixerGainsTest, DistanceModels)
{
    struct Case {
        const char* what;
        int32_t model;
        float distance, ref, max, rolloff;
        float expected;
    };
    // The largest finite float; as a maximum distance it leaves the clamp without an upper effect.
    const float big = 3.4028235e38f;
    // Inverse is ref / (ref + rolloff x (d - ref)): at 4 it gives 1 / (1 + 3) = 0.25. Linear is 1
    // - rolloff x (d - ref) / (max - ref), not below 0: half rolloff at 10 gives 1 - 0.5 x 9 / 9 =
    // 0.5. Exponent is (d / ref) to the power -rolloff: 4 with rolloff 2 gives 1 / 16. The clamped
    // models first limit d to ref..max, so 20 counts as 10. Where a formula has no usable result,
    // as with a denominator of 2 + 2 x (0 - 2) = -2, the gain stays 1.
    const Case cases[] = {
        {"defaults at 2", AL_INVERSE_DISTANCE_CLAMPED, 2, 1, big, 1, 0.5f},
        {"defaults at 0.5", AL_INVERSE_DISTANCE_CLAMPED, 0.5f, 1, big, 1, 1.0f},
        {"inverse", AL_INVERSE_DISTANCE, 4, 1, 10, 1, 0.25f},
        {"inverse inside the reference", AL_INVERSE_DISTANCE, 0.5f, 1, 10, 1, 2.0f},
        {"inverse, reference 0", AL_INVERSE_DISTANCE, 4, 0, 10, 1, 1.0f},
        {"inverse clamped, reference 0", AL_INVERSE_DISTANCE_CLAMPED, 4, 0, 10, 1, 1.0f},
        {"inverse clamped beyond max", AL_INVERSE_DISTANCE_CLAMPED, 20, 1, 10, 1, 0.1f},
        {"inverse clamped, ref above max", AL_INVERSE_DISTANCE_CLAMPED, 20, 5, 2, 1, 1.0f},
        {"inverse, denominator not positive", AL_INVERSE_DISTANCE, 0.0f, 2, 10, 2, 1.0f},
        {"linear", AL_LINEAR_DISTANCE, 4, 1, 10, 1, 1.0f - 3.0f / 9.0f},
        {"linear beyond max", AL_LINEAR_DISTANCE, 20, 1, 10, 1, 0.0f},
        {"linear, max equals ref", AL_LINEAR_DISTANCE, 20, 3, 3, 1, 1.0f},
        {"linear, half rolloff", AL_LINEAR_DISTANCE, 10, 1, 10, 0.5f, 0.5f},
        {"linear clamped inside ref", AL_LINEAR_DISTANCE_CLAMPED, 0.5f, 1, 10, 1, 1.0f},
        {"linear clamped, ref above max", AL_LINEAR_DISTANCE_CLAMPED, 5, 5, 2, 1, 1.0f},
        {"exponent", AL_EXPONENT_DISTANCE, 4, 1, 10, 1, 0.25f},
        {"exponent, rolloff 2", AL_EXPONENT_DISTANCE, 4, 1, 10, 2, 1.0f / 16.0f},
        {"exponent at distance 0", AL_EXPONENT_DISTANCE, 0, 1, 10, 1, 1.0f},
        {"exponent, reference 0", AL_EXPONENT_DISTANCE, 4, 0, 10, 1, 1.0f},
        {"exponent clamped beyond max", AL_EXPONENT_DISTANCE_CLAMPED, 20, 1, 10, 1, 0.1f},
        {"model 0", AL_NONE, 50, 1, 10, 1, 1.0f},
        {"model 0xD000", 0xD000, 50, 1, 10, 1, 1.0f},
        {"model 0xD007", 0xD007, 50, 1, 10, 1, 1.0f},
    };
    const uint32_t id = NewSource();
    Source(id)->maxGain = 4.0f;  // let the inverse model's gain above 1 show
    for (const Case& c : cases) {
        MixerSource* s = Source(id);
        // Written straight into the record, bypassing the setters, so that values naming no model,
        // such as 0xD000, reach the computation too; they must leave the gain at 1.
        s->distanceModel = c.model;
        s->referenceDistance = c.ref;
        s->maxDistance = c.max;
        s->rolloffFactor = c.rolloff;
        alSource3f(id, AL_POSITION, 0.0f, 0.0f, -c.distance);
        EXPECT_NEAR(PlainGain(id), c.expected, 1e-6f) << c.what;
    }
}

TEST_F(MixerGainsTest, ConeAnglesAsSet)
{
    struct Case {
        const char* what;
        float inner, outer;
        float dx, dz;  // the source's direction; it sits ahead of the listener
        float expected;
    };
    // Angles are compared as set, not halved. Sideways is 90 degrees, half-way from 60 to 120, so
    // the gain is 1 + 0.5 x (0.25 - 1) = 0.625. Equal angles leave no span to interpolate over: up
    // to and including the angle the gain is 1, beyond it the outer gain.
    const Case cases[] = {
        {"facing the listener", 60, 120, 0, 1, 1.0f},
        {"sideways: half-way between the angles", 60, 120, 1, 0, 0.625f},
        {"no direction counts as 90 degrees", 60, 120, 0, 0, 0.625f},
        {"facing away", 60, 120, 0, -1, 0.25f},
        {"the default angles have no effect", 360, 360, 0, -1, 1.0f},
        {"equal angles, at them", 90, 90, 1, 0, 1.0f},
        {"equal angles, beyond", 90, 90, 0, -1, 0.25f},
        {"equal angles, inside", 90, 90, 0, 1, 1.0f},
        {"both zero, facing", 0, 0, 0, 1, 1.0f},
    };
    const uint32_t id = NewSource();
    alSourcei(id, kSourceDistanceModelParam, AL_NONE);
    // From here +z points at the listener, so direction (0, 0, 1) faces it and (0, 0, -1) faces
    // away.
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, -2.0f);
    alSourcef(id, AL_CONE_OUTER_GAIN, 0.25f);
    for (const Case& c : cases) {
        alSourcef(id, AL_CONE_INNER_ANGLE, c.inner);
        alSourcef(id, AL_CONE_OUTER_ANGLE, c.outer);
        alSource3f(id, AL_DIRECTION, c.dx, 0.0f, c.dz);
        // A refused setter would leave the previous row's cone in place and make the comparison
        // meaningless.
        ASSERT_EQ(alGetError(), AL_NO_ERROR) << c.what;
        EXPECT_NEAR(PlainGain(id), c.expected, 1e-5f) << c.what;
    }
}

TEST_F(MixerGainsTest, GainLimitsThenListenerGain)
{
    const uint32_t id = NewSource();
    EXPECT_FLOAT_EQ(PlainGain(id, 0.5f), 0.5f);
    alSourcef(id, AL_MAX_GAIN, 0.3f);
    EXPECT_FLOAT_EQ(PlainGain(id, 0.5f), 0.3f);
    // The maximum goes back up first, so that it does not conflict with the minimum of 0.8.
    alSourcef(id, AL_MAX_GAIN, 1.0f);
    alSourcef(id, AL_MIN_GAIN, 0.8f);
    EXPECT_FLOAT_EQ(PlainGain(id, 0.5f), 0.8f);
    alListenerf(AL_GAIN, 0.5f);
    // The limits come before the listener gain: 0.5 is raised to 0.8, then halved to 0.4. In the
    // other order 0.25 would be raised to 0.8.
    EXPECT_FLOAT_EQ(PlainGain(id, 0.5f), 0.4f);
}

TEST_F(MixerGainsTest, UnpannedSourceGetsTheGainOnEveryChannel)
{
    // Panning is set up for the device format when the fixture opens, so another format needs a
    // new device and context. Sources have to be created after this.
    Close();
    Open(AL_FORMAT_71CHN32);
    const uint32_t id = NewSource();
    alSource3f(id, AL_POSITION, 2.0f, 0.0f, 0.0f);   // attenuated to 0.5
    alSource3f(id, AL_VELOCITY, -50.0f, 0.0f, 0.0f);  // no doppler either
    alSourcei(id, kSourceUnpannedParam, 1);
    const MixerGainSet set = Gains(id);
    for (int ch = 0; ch < 8; ++ch) EXPECT_FLOAT_EQ(set.gains[ch], 0.5f) << ch;
    EXPECT_EQ(set.gains[8], 0.0f);
    EXPECT_EQ(set.doppler, 1.0f);
}

TEST_F(MixerGainsTest, LowFrequencyChannelCarriesTheFullGain)
{
    Close();
    Open(AL_FORMAT_51CHN16);
    const uint32_t id = NewSource();
    struct Case {
        float x, z;
    };
    for (const Case& c : {Case{-2.0f, 0.0f}, Case{0.0f, 0.0f}, Case{1.5f, 1.5f}}) {
        alSource3f(id, AL_POSITION, c.x, 0.0f, c.z);
        // G is measured first on the same source and position, then the flag is cleared for the
        // panned result.
        const float g = PlainGain(id);
        alSourcei(id, kSourceUnpannedParam, 0);
        const MixerGainSet set = Gains(id);
        EXPECT_FLOAT_EQ(set.gains[3], g) << c.x << " " << c.z;
    }
    // Ahead at distance 0: every panned channel gets 1 / sqrt(6).
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
    const MixerGainSet set = Gains(id);
    // The root is over 6, the device's full channel count, although channel 3 is not panned.
    for (int ch : {0, 1, 2, 4, 5}) EXPECT_NEAR(set.gains[ch], 1.0f / std::sqrt(6.0f), 1e-6f) << ch;
    EXPECT_EQ(set.gains[6], 0.0f);
}

TEST_F(MixerGainsTest, Doppler)
{
    struct Case {
        const char* what;
        float sourceVz, listenerVz;
        float sourceFactor;
        bool relative;
        float expected;
    };
    const float s = 343.3f;
    // The factor is (s - vl) / (s - vs), with both velocities measured along the line from source
    // to listener. The source is at z = -10, so its +z velocity approaches, and a listener
    // velocity of -10 gives (s + 10) / s. The source's factor scales the velocities: 0.5 x 10 = 5.
    // A velocity of 1000 is limited to s - 1, which keeps the divisor at 1.
    const Case cases[] = {
        {"still", 0, 0, 1, false, 1.0f},
        {"source approaching", 10, 0, 1, false, s / (s - 10)},
        {"source leaving", -10, 0, 1, false, s / (s + 10)},
        {"listener approaching", 0, -10, 1, false, (s + 10) / s},
        {"half factor", 10, 0, 0.5f, false, s / (s - 5)},
        {"factor 0", 10, 0, 0, false, 1.0f},
        {"faster than sound is clamped", 1000, 0, 1, false, s / (s - (s - 1))},
        {"relative: the listener's velocity counts as zero", 0, -10, 1, true, 1.0f},
    };
    const uint32_t id = NewSource();
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, -10.0f);  // ahead
    for (const Case& c : cases) {
        alSource3f(id, AL_VELOCITY, 0.0f, 0.0f, c.sourceVz);
        alListener3f(AL_VELOCITY, 0.0f, 0.0f, c.listenerVz);
        alSourcef(id, kSourceDopplerFactorParam, c.sourceFactor);
        alSourcei(id, AL_SOURCE_RELATIVE, c.relative ? 1 : 0);
        EXPECT_NEAR(Gains(id).doppler, c.expected, 1e-4f) << c.what;
    }
    alSource3f(id, AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    alListener3f(AL_VELOCITY, 0.0f, 0.0f, 0.0f);
    // The last row left the source relative; this returns it to the ordinary case before the final
    // check.
    alSourcei(id, AL_SOURCE_RELATIVE, 0);
    alSourcef(id, kSourceDopplerFactorParam, 1.0f);
    EXPECT_EQ(Gains(id).doppler, 1.0f);  // exactly
}

TEST_F(MixerGainsTest, ListenerPositionAndOrientation)
{
    const uint32_t id = NewSource();
    alSourcei(id, kSourceDistanceModelParam, AL_NONE);
    // Facing +x with +y up: +z is to the right.
    const float orientation[6] = {1, 0, 0, 0, 1, 0};
    // The first three values are forward, the last three up. Right is forward x up: (1, 0, 0) x
    // (0, 1, 0) = (0, 0, 1).
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, 10.0f, 0.0f, 0.0f);
    // Relative to the listener this is (0, 0, 5), straight along its right side.
    alSource3f(id, AL_POSITION, 10.0f, 0.0f, 5.0f);
    MixerGainSet set = Gains(id);
    EXPECT_NEAR(set.gains[0], 0.0f, 1e-5f);
    EXPECT_NEAR(set.gains[1], 1.0f, 1e-5f);
    // Unnormalised vectors give the same basis.
    const float longer[6] = {4, 0, 0, 0, 3, 0};
    alListenerfv(AL_ORIENTATION, longer);
    set = Gains(id);
    EXPECT_NEAR(set.gains[1], 1.0f, 1e-5f);
    // A relative source ignores the listener: (0, 0, 5) is behind it.
    alSourcei(id, AL_SOURCE_RELATIVE, 1);
    alSource3f(id, AL_POSITION, 0.0f, 0.0f, 5.0f);
    set = Gains(id);
    EXPECT_NEAR(set.gains[0], kHalfRoot2, 1e-5f);
    EXPECT_NEAR(set.gains[1], kHalfRoot2, 1e-5f);
}

TEST_F(MixerGainsTest, MonoDeviceCarriesTheGainWherever)
{
    Close();
    Open(AL_FORMAT_MONO16);
    const uint32_t id = NewSource();
    // With z at 1 the distance is never below the reference, so G varies with x: -3 gives 1 /
    // sqrt(10) = 0.316, and 0 gives 1.
    for (float x : {-3.0f, 0.0f, 0.7f, 9.0f}) {
        alSource3f(id, AL_POSITION, x, 0.0f, 1.0f);
        const float g = PlainGain(id);
        alSourcei(id, kSourceUnpannedParam, 0);
        // A single channel has nothing to pan against, so the panned gain must equal G.
        EXPECT_NEAR(Gains(id).gains[0], g, 1e-6f) << x;
        EXPECT_EQ(Gains(id).gains[1], 0.0f);
    }
}

}  // namespace
