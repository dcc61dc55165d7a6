/*
 * Listener state is set through the al calls and then read straight from the context's fields, so
 * a test sees both the error code and what was stored. Accepted values must land in the context,
 * and refused ones must leave it as it was. The last test follows the listener mask from the
 * context to a source, which picks it up when it is played.
 */
#include <cstdint>
#include <limits>

#include "mixer_fixture.h"

namespace {

using mixertest::MixerTest;

TEST_F(MixerTest, ListenerVectorsAndGain)
{
    alListener3f(AL_POSITION, 1, 2, 3);
    alListener3f(AL_VELOCITY, 4, 5, 6);
    // Different numbers from the three-value call above, so a 7 in the field proves that the array
    // form overwrote the 4.
    const float velocity[3] = {7, 8, 9};
    alListenerfv(AL_VELOCITY, velocity);
    const float gain = 0.25f;
    alListenerfv(AL_GAIN, &gain);
    // Forward comes first and up second: index 0 feeds listenerForward[0] and index 5 feeds
    // listenerUp[2].
    const float orientation[6] = {1, 0, 0, 0, 0, 1};
    alListenerfv(AL_ORIENTATION, orientation);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
    EXPECT_EQ(context->listenerPosition[2], 3.0f);
    EXPECT_EQ(context->listenerVelocity[0], 7.0f);
    EXPECT_EQ(context->listenerGain, 0.25f);
    EXPECT_EQ(context->listenerForward[0], 1.0f);
    EXPECT_EQ(context->listenerUp[2], 1.0f);
    // Zero is the lowest gain accepted; the refusals below start at negative values.
    alListenerf(AL_GAIN, 0.0f);
    EXPECT_EQ(context->listenerGain, 0.0f);
}

TEST_F(MixerTest, ListenerRefusals)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // The NaN sits at index 2, inside the forward vector. Passing b + 1 as a position gives {0,
    // NaN, 0}, so one array serves both cases.
    const float bad[6] = {1, 0, nan, 0, 1, 0};
    const float negative = -0.5f;
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer, which is why the bad values come
        // in as arguments.
        void (*call)(const float*, float, float);
        int32_t error;
    };
    const Case cases[] = {
        {"3f of the gain", [](const float*, float, float) { alListener3f(AL_GAIN, 1, 1, 1); }, AL_INVALID_ENUM},
        {"f of the position", [](const float*, float, float) { alListenerf(AL_POSITION, 1); }, AL_INVALID_ENUM},
        {"negative gain", [](const float*, float n, float) { alListenerf(AL_GAIN, n); }, AL_INVALID_VALUE},
        {"NaN gain", [](const float*, float, float q) { alListenerf(AL_GAIN, q); }, AL_INVALID_VALUE},
        {"fv negative gain", [](const float*, float n, float) { alListenerfv(AL_GAIN, &n); }, AL_INVALID_VALUE},
        {"fv unknown", [](const float* b, float, float) { alListenerfv(AL_PITCH, b); }, AL_INVALID_ENUM},
        {"fv no values", [](const float*, float, float) { alListenerfv(AL_POSITION, nullptr); }, AL_INVALID_VALUE},
        {"NaN orientation", [](const float* b, float, float) { alListenerfv(AL_ORIENTATION, b); }, AL_INVALID_VALUE},
        {"NaN position", [](const float* b, float, float) { alListenerfv(AL_POSITION, b + 1); }, AL_INVALID_VALUE},
        {"3f NaN", [](const float*, float, float q) { alListener3f(AL_VELOCITY, q, 0, 0); }, AL_INVALID_VALUE},
    };
    for (const Case& c : cases) {
        c.call(bad, negative, nan);
        EXPECT_EQ(alGetError(), c.error) << c.what;
    }
    // These are the starting values, looking down negative z at full gain, so the refused calls
    // stored nothing here.
    EXPECT_EQ(context->listenerGain, 1.0f);
    EXPECT_EQ(context->listenerForward[2], -1.0f);
    EXPECT_EQ(context->listenerPosition[0], 0.0f);
    EXPECT_EQ(context->listenerVelocity[0], 0.0f);
}

TEST_F(MixerTest, DistanceModelOfTheContext)
{
    for (int32_t model : {AL_NONE, AL_INVERSE_DISTANCE, AL_EXPONENT_DISTANCE_CLAMPED, AL_LINEAR_DISTANCE}) {
        alDistanceModel(model);
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
        EXPECT_EQ(context->distanceModel, model);
    }
    // 0xD000 and 0xD007 lie just outside the run of model constants, and 1 and -1 lie on either
    // side of AL_NONE.
    for (int32_t model : {0xD000, 0xD007, 1, -1}) {
        alDistanceModel(model);
        EXPECT_EQ(alGetError(), AL_INVALID_VALUE) << std::hex << model;
        // Linear was the last model accepted by the loop above, so the order of that list matters
        // here.
        EXPECT_EQ(context->distanceModel, AL_LINEAR_DISTANCE);
    }
}

TEST_F(MixerTest, ListenerMaskIsStampedAtPlay)
{
    const uint32_t id = NewSource();
    SetListenerMask(0x30);
    EXPECT_EQ(context->listenerMask, 0x30u);
    // Changing the context's mask does not reach an existing source, which keeps its initial 1
    // until alSourcePlay copies 0x30 into it.
    EXPECT_EQ(Source(id)->listenerMask, 1u);
    alSourcePlay(id);
    EXPECT_EQ(Source(id)->listenerMask, 0x30u);
}

}  // namespace
