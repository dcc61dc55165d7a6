// The output devices through the platform's audio layer: the "dummy" driver
// for opening, the "disk" driver to read back what was played, and a driver
// that does not exist for the fall-back to the silent device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/output_devices.h"
#include "audio/sound_hardware.h"
#include "scoped_env.h"
#include "support/recording_console.h"

namespace {

using audiotest::ScopedEnv;

// Waits (without a time limit that matters to the result) until `done`.
template <class F>
bool WaitFor(F done)
{
    for (int i = 0; i < 1000; ++i) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return done();
}

TEST(OutputDevice, DefaultOutputOpensAsStereoFloat)
{
    testsupport::RecordingConsole out;
    testsupport::ConsoleCapture capture(OutputConsole, out);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_sdl*>(device), nullptr);
    EXPECT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    EXPECT_EQ(device->frequency, 48000);
    EXPECT_EQ(device->channelCount, 2);
    EXPECT_EQ(device->updateCount, 1);
    EXPECT_EQ(out.text, "");
    EXPECT_TRUE(alcCloseDevice(device));
}

TEST(OutputDevice, MissingDriverFallsBackToTheSilentDevice)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testsupport::RecordingConsole out;
    testsupport::ConsoleCapture capture(OutputConsole, out);
    alGetError();
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ALCdevice_null* silent = dynamic_cast<ALCdevice_null*>(device);
    ASSERT_NE(silent, nullptr);
    EXPECT_EQ(out.calls, std::vector<std::string>{kOutputFallbackText});
    EXPECT_EQ(alGetError(), AL_NO_ERROR);  // the open read its own error
    EXPECT_EQ(device->format, AL_FORMAT_STEREO16);
    EXPECT_EQ(device->updateSize, 1600);

    // A 0.1 s sound still plays through and ends, never before its time.
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    std::vector<int16_t> samples(4800, 1000);
    uint32_t buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), 9600, 48000);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    const auto start = std::chrono::steady_clock::now();
    alSourcePlay(source);
    int32_t state = AL_PLAYING;
    EXPECT_TRUE(WaitFor([&] {
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }));
    EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(60));

    // A stall (the mix waits on the context) is made up with several blocks.
    const int64_t before = silent->blocksMixed.load();
    context->mutex.Lock();
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    context->mutex.Unlock();
    EXPECT_TRUE(WaitFor([&] { return silent->blocksMixed.load() - before >= 7; }));

    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    EXPECT_TRUE(alcCloseDevice(device));
}

TEST(OutputDevice, DiskDriverRecordsACentredSine)
{
    const std::string file = ::testing::TempDir() + "korvelt_disk_audio_" + std::to_string(getpid()) + ".raw";
    std::remove(file.c_str());
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv path("SDL_DISKAUDIOFILE", file);
    ALCdevice_struct* device = alcOpenDevice(nullptr);
    ASSERT_NE(dynamic_cast<ALCdevice_sdl*>(device), nullptr);
    ASSERT_EQ(device->format, AL_FORMAT_STEREO_FLOAT32);
    ASSERT_EQ(device->frequency, 48000);
    ALCcontext* context = alcCreateContext(device, nullptr);
    std::vector<float> sine(4800);
    for (size_t i = 0; i < sine.size(); ++i)
        sine[i] = 0.8f * static_cast<float>(std::sin(0.3 + 2.0 * M_PI * 440.0 * static_cast<double>(i) / 48000.0));
    alcMakeContextCurrent(context);
    uint32_t buffer = 0, source = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO_FLOAT32, sine.data(), static_cast<int64_t>(sine.size() * 4), 48000);
    alGenSources(1, &source);
    alSourcei(source, AL_BUFFER, static_cast<int32_t>(buffer));
    alSourcePlay(source);
    int32_t state = AL_PLAYING;
    EXPECT_TRUE(WaitFor([&] {
        alGetSourcei(source, AL_SOURCE_STATE, &state);
        return state == AL_STOPPED;
    }));
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);

    std::ifstream in(file, std::ios::binary);
    std::vector<float> played;
    float value;
    while (in.read(reinterpret_cast<char*>(&value), sizeof value)) played.push_back(value);
    size_t first = 0;
    while (first < played.size() && played[first] == 0.0f) ++first;
    ASSERT_GE(played.size(), first + sine.size() * 2);
    ASSERT_EQ(first % 2, 0u);
    const float half = 1.0f / std::sqrt(2.0f);
    for (size_t i = 0; i < sine.size(); ++i) {
        ASSERT_NEAR(played[first + 2 * i], sine[i] * half, 1e-6) << i;
        ASSERT_NEAR(played[first + 2 * i + 1], sine[i] * half, 1e-6) << i;
    }
    for (size_t i = first + sine.size() * 2; i < played.size(); ++i) ASSERT_EQ(played[i], 0.0f) << i;
    std::remove(file.c_str());
}

TEST(SoundHardwareTest, OpensOnceAndNotWithoutAudio)
{
    SoundHardware hardware;
    EXPECT_EQ(hardware.Init(false), 0);
    EXPECT_FALSE(hardware.Opened());
    EXPECT_FALSE(hardware.ready);
    hardware.musicFile = "old.mp3";
    EXPECT_EQ(hardware.Init(true), 0);
    ASSERT_TRUE(hardware.Opened());
    EXPECT_TRUE(hardware.ready);
    EXPECT_EQ(hardware.musicFile, "");
    EXPECT_EQ(hardware.masterVolume, 1.0);
    ALCcontext* context = alcGetCurrentContext();
    ASSERT_NE(context, nullptr);
    EXPECT_EQ(alcGetContextsDevice(context), hardware.Device());
    hardware.Init(true);  // already open: the same device and context
    EXPECT_EQ(alcGetCurrentContext(), context);
    hardware.Shutdown();
    EXPECT_EQ(alcGetCurrentContext(), nullptr);
}

// Without a sound card the fall-back is said once, on the output console; the
// open's own error is not reported again as a mixer error.
TEST(SoundHardwareTest, FallbackIsSaidOnce)
{
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    testsupport::RecordingConsole out, debug;
    testsupport::ConsoleCapture captureOut(OutputConsole, out);
    testsupport::ConsoleCapture captureDebug(DebugConsole, debug);
    alGetError();
    SoundHardware hardware;
    hardware.Init(true);
    EXPECT_TRUE(hardware.Opened());
    EXPECT_NE(dynamic_cast<ALCdevice_null*>(hardware.Device()), nullptr);
    EXPECT_EQ(out.calls, std::vector<std::string>{kOutputFallbackText});
    EXPECT_EQ(debug.text, "");
    hardware.Shutdown();
}

// A mixer error pending when the hardware starts is reported.
TEST(SoundHardwareTest, ReportsAPendingMixerError)
{
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture captureDebug(DebugConsole, debug);
    SoundHardware hardware;
    hardware.Init(true);
    ASSERT_TRUE(hardware.Opened());
    alGetError();
    alListenerf(AL_GAIN, -1.0f);  // a gain below 0 is refused
    const std::string before = debug.text;
    hardware.Init(true);  // already open: only the error state is read
    EXPECT_EQ(debug.text.substr(before.size()), "AL Error : 0000a003(40963)\n");
    hardware.Shutdown();
}

}  // namespace
