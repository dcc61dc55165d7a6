/*
 * Follows a device and its context from creation to teardown, and checks the device queries and
 * the behaviour of al* calls when no context is current. The tests build these objects by hand and
 * destroy the context before closing its device. The current context is shared state that the al*
 * calls act on, so the test that needs none unsets it first.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "audio/capture_device.h"
#include "audio/mixer_interface.h"
#include "core/memory_manager.h"
#include "support/recording_console.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

TEST(MixerContextTest, ContextStartsWithItsDefaults)
{
    // Allocated with new because alcCloseDevice deletes the device; one on the stack, as in
    // DeviceStringsAndQueries, must not be closed that way.
    auto* device = new ALCdevice_struct;
    ALCcontext* context = alcCreateContext(device, nullptr);
    EXPECT_EQ(alcGetContextsDevice(context), device);
    EXPECT_EQ(context->distanceModel, AL_NONE);
    // Up is +y and forward is -z, the OpenAL default, which puts +x on the listener's right.
    EXPECT_EQ(context->listenerUp[1], 1.0f);
    EXPECT_EQ(context->listenerForward[2], -1.0f);
    EXPECT_EQ(context->listenerGain, 1.0f);
    EXPECT_EQ(context->dopplerFactor, 1.0f);
    EXPECT_EQ(context->dopplerVelocity, 1.0f);
    // The Doppler expectations in mixer_gains_test.cpp are worked out from this same 343.3, so the
    // two have to change together.
    EXPECT_EQ(context->speedOfSound, 343.3f);
    EXPECT_EQ(context->listenerMask, 1u);
    EXPECT_EQ(context->nextSourceId, 1u);
    EXPECT_EQ(context->nextBufferId, 1u);
    EXPECT_EQ(alcGetError(device), AL_NO_ERROR);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->frequency, 48000);
    EXPECT_EQ(device->updateSize, 1600);
    alcDestroyContext(context);
    EXPECT_TRUE(alcCloseDevice(device));
}

TEST(MixerContextTest, DestroyingTheCurrentContextFreesEverythingAndUnsetsIt)
{
    const int64_t liveBefore = MemoryManager::GetLiveBlockCount();
    auto* device = new ALCdevice_struct;
    ALCcontext* context = alcCreateContext(device, nullptr);
    EXPECT_TRUE(alcMakeContextCurrent(context));
    EXPECT_EQ(alcGetCurrentContext(), context);
    uint32_t sources[2] = {};
    alGenSources(2, sources);
    alDeleteSources(1, &sources[0]);  // a parked source is freed too
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferName(buffer, "named");
    // The buffer is still queued when the context goes. alDeleteBuffers would refuse it in this
    // state, but teardown has to free it regardless.
    alSourceQueueBuffers(sources[1], 1, &buffer);
    auto* owned = KV_ALLOC(16, true);
    // Data is given to a buffer that is already queued. If this were refused, the block would stay
    // alive and the final count would be too high.
    alBufferData(buffer, AL_FORMAT_STEREO16, owned, 16, 44100);
    alBufferOwnData(buffer);
    alcDestroyContext(context);
    // Destroying the context also unsets it, so later al* calls find no context instead of a freed
    // one.
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
    alcCloseDevice(device);
    EXPECT_EQ(MemoryManager::GetLiveBlockCount(), liveBefore);
}

TEST(MixerContextTest, WithoutACurrentContextCallsDoNothing)
{
    alcMakeContextCurrent(nullptr);
    alGetError();
    // Preset to 5 because a new context counts from 1, so ids written by a generator would show.
    uint32_t ids[2] = {5, 5};
    alGenSources(2, ids);
    alGenBuffers(2, ids);
    EXPECT_EQ(ids[0], 5u);
    alBufferData(1, AL_FORMAT_MONO8, ids, 2, 8000);
    alSourcePlay(1);
    alSourceQueueBuffers(1, 1, ids);
    alSourceUnqueueBuffers(1, 1, ids);
    // The gain and the model are invalid in themselves, yet no error is pending at the end: a
    // missing context takes precedence over argument checks.
    alListenerf(AL_GAIN, -1.0f);
    alDistanceModel(42);
    SetListenerMask(3);
    EXPECT_FALSE(alIsBuffer(1));
    float f = 2.5f;
    int32_t i = 9;
    alGetSourcef(1, AL_GAIN, &f);
    alGetSourcei(1, AL_LOOPING, &i);
    alGetBufferi(1, AL_SIZE, &i);
    EXPECT_EQ(f, 2.5f);
    EXPECT_EQ(i, 9);
    EXPECT_EQ(alGetError(), AL_NO_ERROR);
}

TEST(MixerContextTest, DeviceStringsAndQueries)
{
    // What the queries print to DebugConsole lands in `debug.text`, which is cleared between
    // checks so that a comparison sees one call's output.
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    ALCdevice_struct device;
    EXPECT_STREQ(alcGetString(&device, ALC_DEVICE_SPECIFIER), "QvOpenAL Device");
    EXPECT_EQ(alcGetString(nullptr, ALC_DEVICE_SPECIFIER), nullptr);
    EXPECT_TRUE(debug.text.empty());

    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list, CaptureDeviceNames);  // the capture list, refilled by this call

    EXPECT_EQ(alcGetString(&device, ALC_CAPTURE_DEVICE_SPECIFIER), nullptr);
    EXPECT_EQ(debug.text, "QvOpenAl alcGetString currently does not support getting the name of a device\n");
    debug.text.clear();
    EXPECT_EQ(alcGetString(&device, 0x1234), nullptr);
    // 4660 is 0x1234 printed in decimal.
    EXPECT_EQ(debug.text, "QvOpenAl alcGetIntegerv currently does not support parameter 4660\n");
    debug.text.clear();

    int32_t samples = -1;
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, 0);
    samples = -1;
    // A count of 0, a null output and a null device are ignored in silence, in contrast to the
    // unknown parameter further down, which is reported.
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 0, &samples);
    alcGetIntegerv(&device, ALC_CAPTURE_SAMPLES, 1, nullptr);
    alcGetIntegerv(nullptr, ALC_CAPTURE_SAMPLES, 1, &samples);
    EXPECT_EQ(samples, -1);
    EXPECT_TRUE(debug.text.empty());
    alcGetIntegerv(&device, 7, 1, &samples);
    EXPECT_EQ(debug.text, "QvOpenAl alcGetIntegerv currently does not support parameter 7\n");
    EXPECT_EQ(samples, -1);
}

// A device that records the order of the calls made on it.
struct TracingDevice : ALCdevice_struct {
    explicit TracingDevice(std::string* trace) : trace_(trace) {}
    ~TracingDevice() override { *trace_ += "deleted "; }
    void Stop() override { *trace_ += "stop "; }
    void Close() override { *trace_ += "close "; }
    // Kept outside the device, so the destructor's entry can still be read once the device is
    // gone.
    std::string* trace_;
};

TEST(MixerContextTest, ClosingStopsClosesAndDeletesTheDevice)
{
    std::string trace;
    EXPECT_TRUE(alcCloseDevice(new TracingDevice(&trace)));
    // Stop and Close have to run before the delete: called from the base destructor, they would no
    // longer reach a derived device's overrides.
    EXPECT_EQ(trace, "stop close deleted ");
    EXPECT_FALSE(alcCloseDevice(nullptr));
}

}  // namespace
