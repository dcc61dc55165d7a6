// The capture device: packets made by the test fed to the converter, the
// name list and opening by name, and real capture through the audio layer's
// "disk" driver, which reads its input from a file the test writes.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include "audio/capture_device.h"
#include "audio/mixer_interface.h"
#include "capture_signal.h"
#include "scoped_env.h"
#include "support/recording_console.h"

namespace {

using audiotest::ScopedEnv;
using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// A device with its ring and no stream: packets come from the test.
struct FedDevice {
    // Sets by hand the format fields that the converter works from, then makes the ring. Capture
    // is started as well, because a stopped device would record zeros instead of the packet.
    FedDevice(int32_t rate, int32_t channels, int32_t bits = 32) : device("fed")
    {
        device.captureRate = rate;
        device.captureChannels = channels;
        device.captureBits = bits;
        device.MakeRing(32000);
        device.CaptureStart();
    }
    // Sizes the buffer from what is waiting, so one call empties the ring and each later call
    // returns only newer samples.
    std::vector<int16_t> ReadAll()
    {
        std::vector<int16_t> out(size_t(device.CaptureAvailable()));
        device.CaptureRead(out.data(), int32_t(out.size()));
        return out;
    }
    ALCdevice_capture_sdl device;
};

// The conversion truncates toward zero: the first sample of Signal(n, 0) is 1.5 / 32768, which
// scales to just under 1.5 and becomes 1.
int16_t Scaled(float s) { return capturetest::Converted(s); }

TEST(CaptureConverterTest, MonoFloatAtTheCaptureRateGivesOneSamplePerFrame)
{
    FedDevice fed(16000, 1);
    const std::vector<float> packet = capturetest::Signal(480, 0);
    fed.device.RecordPacket(packet.data(), 480);
    // A second packet shows that reading starts again at frame 0 of each packet, with nothing
    // dropped or doubled where they meet.
    fed.device.RecordPacket(packet.data(), 480);
    const std::vector<int16_t> got = fed.ReadAll();
    ASSERT_EQ(got.size(), 960u);  // n samples per packet of n frames, the last frame's too
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], Scaled(packet[i % 480])) << i;
}

TEST(CaptureConverterTest, StereoAt48kIsAveragedAndDecimatedByThree)
{
    FedDevice fed(48000, 2);
    std::vector<float> packet(480 * 2);
    // The channels differ in sign and size, so taking one channel, or adding without halving,
    // would give other numbers.
    for (size_t f = 0; f < 480; ++f) {
        packet[f * 2] = float(f) / 1000.0f;
        packet[f * 2 + 1] = -float(f) / 4000.0f;
    }
    fed.device.RecordPacket(packet.data(), 480);
    const std::vector<int16_t> got = fed.ReadAll();
    ASSERT_EQ(got.size(), 160u);
    for (size_t k = 0; k < got.size(); ++k) {
        // Output k comes from frame 3k alone; the frames between are skipped, not averaged in. For
        // k = 1 the left gives 98.3 and the right -24.6, whose mean of 36.9 is cut to 36.
        const float l = packet[k * 3 * 2] * 32767.0f, r = packet[k * 3 * 2 + 1] * 32767.0f;
        ASSERT_EQ(got[k], int16_t((l + r) * 0.5f)) << k;
    }
}

TEST(CaptureConverterTest, OtherRatesStepInFourteenBitFractions)
{
    struct Case {
        int32_t rate, frames;
        size_t samples;
    };
    // The frames read: floor(k x step / 16384) for k = 0, 1, ... while below n.
    const Case cases[] = {{44100, 441, 161}, {8000, 100, 200}, {22050, 1000, 726}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        FedDevice fed(c.rate, 1);
        const std::vector<float> packet = capturetest::Signal(size_t(c.frames), 7);
        fed.device.RecordPacket(packet.data(), c.frames);
        const std::vector<int16_t> got = fed.ReadAll();
        ASSERT_EQ(got.size(), c.samples);
        // The cast drops the fraction of the step, and that decides the sample count. At 44100 the
        // step is 45158.4, cut to 45158, so sample 160 reads position 440.996, frame 440, and
        // still counts: 161 samples. With the exact ratio 2.75625 it would land on frame 441, past
        // the end, and there would be 160.
        const uint32_t step = uint32_t(double(c.rate) / 16000.0 * 16384.0);
        // Each output copies the frame at or before its position, without interpolation. At 8000
        // the step is 8192, so every frame is read twice.
        for (size_t k = 0; k < got.size(); ++k) ASSERT_EQ(got[k], Scaled(packet[(uint64_t(k) * step) >> 14])) << k;
    }
}

TEST(CaptureConverterTest, LargePacketsAreConvertedInPieces)
{
    // 5,000 float frames: more than the staging area and the converted area hold.
    FedDevice fed(16000, 1);
    const std::vector<float> packet = capturetest::Signal(5000, 0);
    fed.device.RecordPacket(packet.data(), 5000);
    const std::vector<int16_t> got = fed.ReadAll();
    // A frame lost or repeated where two pieces meet would change the count or shift all samples
    // after it.
    ASSERT_EQ(got.size(), 5000u);
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], Scaled(packet[i])) << i;

    // Decimating across the pieces keeps the step.
    FedDevice stereo(48000, 2);
    std::vector<float> frames(6000 * 2);
    // Both channels carry the same value, so averaging leaves it unchanged, and neighbouring
    // frames convert about 4 apart, so reading the wrong frame shows.
    for (size_t f = 0; f < 6000; ++f) frames[f * 2] = frames[f * 2 + 1] = float(f) / 8192.0f;
    stereo.device.RecordPacket(frames.data(), 6000);
    const std::vector<int16_t> decimated = stereo.ReadAll();
    ASSERT_EQ(decimated.size(), 2000u);
    for (size_t k = 0; k < decimated.size(); ++k) {
        // Frame 3k is counted over the whole packet. If the position restarted at a piece whose
        // start is not a multiple of 3, the samples from there on would mismatch.
        const float s = frames[k * 3 * 2] * 32767.0f;
        ASSERT_EQ(decimated[k], int16_t((s + s) * 0.5f)) << k;
    }
}

TEST(CaptureConverterTest, SixteenBitMonoPassesThrough)
{
    FedDevice fed(16000, 1, 16);
    std::vector<int16_t> packet(3000);
    // The subtraction wraps in size_t, but the cast brings back the intended number. The values
    // run from -9000 to 11993, so none is cut by the 16-bit type.
    for (size_t i = 0; i < packet.size(); ++i) packet[i] = int16_t(i * 7 - 9000);
    fed.device.RecordPacket(packet.data(), int32_t(packet.size()));
    EXPECT_EQ(fed.ReadAll(), packet);
}

TEST(CaptureConverterTest, NotCapturingRecordsSilence)
{
    FedDevice fed(16000, 1);
    const std::vector<float> packet = capturetest::Signal(400, 3);
    // FedDevice starts capturing in its constructor, so it has to be stopped for the first packet.
    fed.device.CaptureStop();
    fed.device.RecordPacket(packet.data(), 400);
    fed.device.CaptureStart();
    fed.device.RecordPacket(packet.data(), 400);
    fed.device.CaptureStop();
    fed.device.RecordPacket(packet.data(), 400);
    const std::vector<int16_t> got = fed.ReadAll();
    // Packets that arrive while stopped still take up their length in the ring, as zeros. Starting
    // and stopping do not empty it, so the three packets read back in order as 400 zeros, 400
    // samples and 400 zeros.
    ASSERT_EQ(got.size(), 1200u);
    for (size_t i = 0; i < 400; ++i) {
        ASSERT_EQ(got[i], 0);
        ASSERT_EQ(got[400 + i], Scaled(packet[i]));
        ASSERT_EQ(got[800 + i], 0);
    }
}

TEST(CaptureConverterTest, LoudAndNotANumberInputIsClampedOrSilent)
{
    FedDevice fed(16000, 1);
    const float packet[] = {2.0f, -2.0f, std::numeric_limits<float>::quiet_NaN(), 1.0f, -1.0f,
                            std::numeric_limits<float>::infinity()};
    // The scale is 32767, so -1 becomes -32767 and -32768 comes from clamping -2. Not-a-number has
    // no side to clamp to and becomes 0, while infinity clamps to 32767.
    fed.device.RecordPacket(packet, 6);
    EXPECT_EQ(fed.ReadAll(), (std::vector<int16_t>{32767, -32768, 0, 32767, -32767, 32767}));
}

TEST(CaptureConverterTest, TheRingHoldsAtMost31999SamplesAndKeepsTheOldest)
{
    FedDevice fed(16000, 1);
    const std::vector<float> packet = capturetest::Signal(1000, 0);
    // 40,000 samples go into a ring made for 32,000. The 32nd packet finds 31,000 waiting and
    // loses its last sample; the eight after it add nothing.
    for (int i = 0; i < 40; ++i) {
        fed.device.RecordPacket(packet.data(), 1000);
        ASSERT_LE(fed.device.CaptureAvailable(), 31999);
    }
    EXPECT_EQ(fed.device.CaptureAvailable(), 31999);
    // Whole samples only: the oldest stay and line up with the packets.
    std::vector<int16_t> got = fed.ReadAll();
    for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], Scaled(packet[i % 1000])) << i;

    // Reading more than waits gives only what waits and leaves the rest alone.
    fed.device.RecordPacket(packet.data(), 10);
    // The filler 1234 cannot come from this packet, whose ten samples convert to 1 through 10, so
    // it marks the places CaptureRead did not write.
    std::vector<int16_t> out(20, 1234);
    fed.device.CaptureRead(out.data(), 20);
    EXPECT_EQ(fed.device.CaptureAvailable(), 0);
    EXPECT_EQ(out[9], Scaled(packet[9]));
    EXPECT_EQ(out[10], 1234);
}

TEST(CaptureConverterTest, ARateTooSmallToMoveStillEndsWithTheRing)
{
    // Rate 1 (and 0) would give 16,384 samples per frame: the conversion
    // stops once the ring is full, keeping the first frame's samples.
    for (int32_t rate : {1, 0, -5}) {
        SCOPED_TRACE(rate);
        FedDevice fed(rate, 1);
        const std::vector<float> packet = capturetest::Signal(4000, 0);
        // Without the stop at a full ring, 4,000 frames would produce over 65 million samples. The
        // rates 0 and -5 are expected to behave just like 1.
        fed.device.RecordPacket(packet.data(), 4000);
        const std::vector<int16_t> got = fed.ReadAll();
        ASSERT_EQ(got.size(), 31999u);
        EXPECT_EQ(got.front(), Scaled(packet[0]));
        // 31998 >> 14 is 1, so the newest sample comes from the second frame: the first frame
        // fills 16,384 places and the second the remaining 15,615.
        EXPECT_EQ(got.back(), Scaled(packet[31998 >> 14]));
    }
}

TEST(CaptureConverterTest, UnhandledFormatsContributeNothingAndSaySoOnce)
{
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    FedDevice fed(16000, 2, 16);
    const int16_t packet[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    // Four frames of 16-bit stereo; the handled layouts above are float with one or two channels
    // and 16-bit mono.
    fed.device.RecordPacket(packet, 4);
    fed.device.RecordPacket(packet, 4);
    EXPECT_EQ(fed.device.CaptureAvailable(), 0);
    // Two packets were refused but the text holds a single line, so a device repeats no message
    // per packet.
    EXPECT_EQ(debug.text, "Unhandled input format : 2 channels, 16 bits per sample\n");
}

TEST(CaptureDeviceTest, TheNameListAndOpeningByName)
{
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    // Before any enumeration no name is known.
    CaptureDeviceNames[0] = 0;
    EXPECT_EQ(alcCaptureOpenDevice("System audio capture device", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(debug.text, "could not find device System audio capture device\n");
    // Emptied so that the next comparison sees only the messages printed from here on.
    debug.text.clear();

    const char* list = alcGetString(nullptr, ALC_CAPTURE_DEVICE_SPECIFIER);
    // The pointer returned is the shared name buffer itself, so a later enumeration rewrites what
    // `list` points to.
    ASSERT_EQ(list, CaptureDeviceNames);
    ASSERT_NE(list[0], 0) << "the dummy driver lists its capture device";
    EXPECT_EQ(list[std::strlen(list) + 1], 0);  // one name, then the empty one
    EXPECT_EQ(alcCaptureOpenDevice("no such device", 16000, AL_FORMAT_MONO16, 32000), nullptr);
    EXPECT_EQ(debug.text, "could not find device no such device\n");
    EXPECT_EQ(alcCaptureOpenDevice(nullptr, 16000, AL_FORMAT_MONO16, 32000), nullptr);

    ALCdevice_struct* device = alcCaptureOpenDevice(list, 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    // The samples arriving below come from the driver, so IsOpen and the format fields are read
    // from the concrete device type.
    auto* capture_device = static_cast<ALCdevice_capture_sdl*>(device);
    EXPECT_TRUE(capture_device->IsOpen());
    EXPECT_EQ(capture_device->captureRate, 16000);
    EXPECT_EQ(capture_device->captureChannels, 1);
    // Silence arrives while capture is not started.
    for (int i = 0; i < 2000 && capture_device->CaptureAvailable() < 100; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // Filled with 99, so the zeros checked below must have been written by alcCaptureSamples.
    std::vector<int16_t> samples(100, 99);
    alcCaptureSamples(device, samples.data(), 100);
    EXPECT_EQ(samples, std::vector<int16_t>(100, 0));
    alcCaptureStart(device);
    alcCaptureStop(device);
    EXPECT_TRUE(alcCaptureCloseDevice(device));
    EXPECT_FALSE(alcCaptureCloseDevice(nullptr));
}

TEST(CaptureDeviceTest, NamesThatDoNotFitEndTheList)
{
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    // 1,000 characters fit with their zero byte and the list's end; the
    // second 1,000 do not, nor does anything after them.
    static const std::string kLong(1000, 'a');
    // The names are static, which lets the lambda use them without a capture. Its third name, "b",
    // is short enough to fit but must still be dropped, because the list has already ended.
    EnumerateCaptureDevices([](void (*emit)(void*, const char*), void* user) {
        emit(user, kLong.c_str());
        emit(user, kLong.c_str());
        emit(user, "b");
        return true;
    });
    EXPECT_EQ(std::string(CaptureDeviceNames), kLong);
    // The name's own zero byte is at 1000, and the one at 1001 ends the list.
    EXPECT_EQ(CaptureDeviceNames[1001], 0);
    EXPECT_EQ(debug.text, "out of space for device string 1\n");
    debug.text.clear();
    // A single name is cut at 1,023 characters, which leaves no room for the end.
    static const std::string kTooLong(1500, 'c');
    EnumerateCaptureDevices([](void (*emit)(void*, const char*), void* user) {
        emit(user, "d");
        emit(user, kTooLong.c_str());
        return true;
    });
    EXPECT_STREQ(CaptureDeviceNames, "d");
    // The previous enumeration left an 'a' at this index, so the end of the list has to be written
    // anew.
    EXPECT_EQ(CaptureDeviceNames[2], 0);
    EXPECT_EQ(debug.text, "out of space for device string 1\n");
}

TEST(CaptureDeviceTest, DiskDriverInputArrivesSampleBySample)
{
    // The process id in the name keeps test runs at the same time from sharing the file.
    const std::string file = ::testing::TempDir() + "korvelt_capture_in_" + std::to_string(getpid()) + ".raw";
    const std::vector<float> signal = capturetest::Signal(16000, 0);
    capturetest::WriteFloats(file, signal);
    // The driver has to be chosen before the enumeration and the open below, which both depend on
    // it.
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv input("SDL_DISKAUDIOFILEIN", file);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "10");
    const char* list = EnumerateCaptureDevices();
    ASSERT_NE(list[0], 0);
    ALCdevice_struct* device = alcCaptureOpenDevice(list, 16000, AL_FORMAT_MONO16, 32000);
    ASSERT_NE(device, nullptr);
    alcCaptureStart(device);
    // Asks for 4,000 samples more than the file holds, so the silence after the end of the input
    // is checked too.
    const std::vector<int16_t> got = capturetest::Collect(device, 20000);
    // Closed before the file is removed, because the driver reads from it while the device is
    // open.
    EXPECT_TRUE(alcCaptureCloseDevice(device));
    std::remove(file.c_str());
    capturetest::ExpectSignalRun(got, signal);
}

}  // namespace
