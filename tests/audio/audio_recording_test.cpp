// Recording: the device list, recorders over the dummy and disk drivers, and
// the tick's delivery. Where a test must know exactly what waits, it closes
// the recorder's stream and feeds the device's converter itself.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

#include "audio/audio_recording.h"
#include "audio/capture_device.h"
#include "audio_tick_fixture.h"
#include "capture_signal.h"
#include "data/buffer_table.h"
#include "game/async_queue.h"
#include "scoped_env.h"

namespace {

using audiotest::ScopedEnv;
using ticktest::AudioTickTest;

// Fixture for recorders fed by SDL's capture drivers or directly by the test. Recorded samples
// wait in the device's ring until a tick posts them as async events with a buffer; TakeDeliveries
// turns those into plain values, and Fed takes over a device so that the amount waiting is known
// exactly.
class RecordingTest : public AudioTickTest {
protected:
    void TearDown() override
    {
        // Recorders go first so that nothing new is captured, then the events with the buffers
        // they own; the buffer table is emptied last.
        Audio_FreeRecorders();
        AsyncRequests_FreeAll();
        AudioTickTest::TearDown();
        FreeAllBuffers();
    }

    struct Delivery {
        int32_t buffer, channel, length;
        std::vector<int16_t> samples;
    };
    // Every posted "ev_audio_recording" so far; the list is emptied.
    static std::vector<Delivery> TakeDeliveries()
    {
        std::vector<Delivery> out;
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
            int32_t map = -1;
            // Events of other kinds are passed over, but the call below that empties the queue
            // frees them too.
            if (AsyncEvent_Result(r, r->payload, &map) != ASYNC_AUDIO_RECORDING) continue;
            Delivery d{int32_t(MapReal(map, "buffer_id")), int32_t(MapReal(map, "channel_index")),
                       int32_t(MapReal(map, "data_len")), {}};
            EXPECT_EQ(static_cast<AsyncEventPayload*>(r->payload)->bufferId, d.buffer);
            IBuffer* b = GetBuffer(d.buffer);
            EXPECT_NE(b, nullptr);
            if (b) {
                EXPECT_EQ(b->kind, BUFFER_FAST);
                EXPECT_EQ(b->usedSize, d.length);
                // usedSize counts bytes and a sample takes two. The samples are copied out here
                // because the buffer goes away with its event.
                d.samples.resize(size_t(b->usedSize / 2));
                std::memcpy(d.samples.data(), b->data, d.samples.size() * 2);
            }
            out.push_back(std::move(d));
        }
        AsyncRequests_FreeAll();  // frees the maps and buffers with the events
        return out;
    }

    // Recorder `index`'s device with its stream closed and its ring emptied:
    // from now on only the test's packets reach it.
    static ALCdevice_capture_sdl* Fed(int32_t index)
    {
        auto* device = static_cast<ALCdevice_capture_sdl*>(Audio_RecorderDevice(index));
        if (!device) return nullptr;
        // The stream is closed before the ring is drained; the other way round, the driver could
        // add samples between the two steps.
        device->CaptureClose();
        std::vector<int16_t> drain(size_t(device->CaptureAvailable()));
        device->CaptureRead(drain.data(), int32_t(drain.size()));
        // Describes the test's packets as mono 32-bit samples at 16,000 Hz. With this format each
        // sample put in comes out as one 16-bit sample, so counts can be compared directly.
        device->captureRate = 16000;
        device->captureChannels = 1;
        device->captureBits = 32;
        return device;
    }
};

TEST_F(RecordingTest, TheDeviceListIsFilledByTheCount)
{
    // Forgets the device list. Until the count is asked for, even device 0 is out of range.
    Audio_FreeRecorders();
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StartRecording(0), -1); }),
              "audio_start_recording: device 0 out of range\n");
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_GetRecorderInfo(0), -1); }),
              "audio_get_recorder_info: device 0 not available\n");
    ASSERT_EQ(Audio_GetRecorderCount(), 1);  // the dummy driver's one device
    const int32_t map = Audio_GetRecorderInfo(0);
    ASSERT_GE(map, 0);
    EXPECT_EQ(MapText(map, "name"), std::string(CaptureDeviceNames));
    EXPECT_EQ(MapReal(map, "index"), 0);
    EXPECT_EQ(MapReal(map, "data_format"), 4);
    EXPECT_EQ(MapReal(map, "sample_rate"), 16000);
    EXPECT_EQ(MapReal(map, "channels"), 0);
    // With one device, 1 is the first index past the list.
    for (int32_t bad : {-1, 1}) {
        EXPECT_EQ(Printed([&] { EXPECT_EQ(Audio_GetRecorderInfo(bad), -1); }),
                  "audio_get_recorder_info: device " + std::to_string(bad) + " not available\n");
    }
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StartRecording(1), -1); }),
              "audio_start_recording: device 1 out of range\n");
}

TEST_F(RecordingTest, StartingTwiceStoppingAndStartingAgain)
{
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StopRecording(0), -1); }),
              "audio_stop_recording : recorder 0 is not currently recording\n");
    EXPECT_EQ(Audio_StartRecording(0), 0);
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StartRecording(0), -1); }),
              "audio_start_recording: device 0 already recording\n");
    EXPECT_EQ(Audio_StopRecording(0), 0);
    // Stopping gives up the device, so a pointer taken before it must not be used afterwards.
    EXPECT_EQ(Audio_RecorderDevice(0), nullptr);
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StopRecording(0), -1); }),
              "audio_stop_recording : recorder 0 is not currently recording\n");
    EXPECT_EQ(Audio_StartRecording(0), 0);  // the freed slot is taken again
    // An index with no recorder gets the same message as an idle one.
    EXPECT_EQ(Printed([] { EXPECT_EQ(Audio_StopRecording(7), -1); }),
              "audio_stop_recording : recorder 7 is not currently recording\n");
}

TEST_F(RecordingTest, AnUnopenableDeviceLeavesNoRecorder)
{
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    // The name is copied while the list is known to be good, to be compared with the message
    // later.
    const std::string name = CaptureDeviceNames;
    // The driver changes under the list: the listed name no longer opens.
    ScopedEnv driver("SDL_AUDIODRIVER", "no-such-driver");
    const std::string printed = Printed([] { EXPECT_EQ(Audio_StartRecording(0), -1); });
    // The line is searched for, not compared with the whole output, so other text may stand around
    // it.
    EXPECT_NE(printed.find("audio_start_recording : Unable to open recording device '" + name + "'\n"),
              std::string::npos)
        << printed;
    EXPECT_EQ(Audio_RecorderDevice(0), nullptr);
}

TEST_F(RecordingTest, MoreThanATenthOfASecondIsDeliveredAtTheTick)
{
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    ASSERT_EQ(Audio_StartRecording(0), 0);
    ALCdevice_capture_sdl* device = Fed(0);
    ASSERT_NE(device, nullptr);
    const std::vector<float> signal = capturetest::Signal(3000, 11);
    // A tenth of a second at 16,000 Hz is 1,600 samples. The limit must be exceeded, so this
    // packet keeps waiting in the ring.
    device->RecordPacket(signal.data(), 1600);
    TickAt(2000000);
    EXPECT_TRUE(TakeDeliveries().empty());  // 1,600 samples are not more than 0.1 s
    EXPECT_EQ(device->CaptureAvailable(), 1600);
    // One more sample passes the limit, and the tick then delivers everything that waits: 1,601
    // samples, or 3,202 bytes.
    device->RecordPacket(signal.data() + 1600, 1);
    TickAt(2100000);
    auto got = TakeDeliveries();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].channel, 0);
    EXPECT_EQ(got[0].length, 3202);
    ASSERT_EQ(got[0].samples.size(), 1601u);
    for (size_t i = 0; i < 1601; ++i) ASSERT_EQ(got[0].samples[i], capturetest::Converted(signal[i])) << i;
    EXPECT_EQ(device->CaptureAvailable(), 0);
    TickAt(2200000);
    EXPECT_TRUE(TakeDeliveries().empty());
    // Without the new audio system the tick does nothing.
    device->RecordPacket(signal.data(), 2000);
    // The 2,000 samples are over the limit, so only the switched-off system can explain that
    // nothing arrives.
    g_NewAudioSystem = false;
    TickAt(2300000);
    g_NewAudioSystem = true;
    EXPECT_TRUE(TakeDeliveries().empty());
}

TEST_F(RecordingTest, DiskDriverInputReachesTheGameInBuffers)
{
    // The process id keeps test runs at the same time from sharing the file.
    const std::string file = ::testing::TempDir() + "korvelt_record_in_" + std::to_string(getpid()) + ".raw";
    const std::vector<float> signal = capturetest::Signal(12000, 0);
    capturetest::WriteFloats(file, signal);
    ScopedEnv driver("SDL_AUDIODRIVER", "disk");
    ScopedEnv input("SDL_DISKAUDIOFILEIN", file);
    ScopedEnv delay("SDL_DISKAUDIODELAY", "10");
    ASSERT_EQ(Audio_GetRecorderCount(), 1);
    ASSERT_EQ(Audio_StartRecording(0), 0);
    std::vector<int16_t> all;
    int64_t now = 2000000;
    // 16,000 samples are more than the file's 12,000, so reading goes on beyond its end. The round
    // limit ends the loop if too little arrives.
    for (int i = 0; i < 2000 && all.size() < 16000; ++i) {
        // The tick's clock is made up, moving about a sixtieth of a second per round, while the
        // driver runs in real time; the sleep below lets it fill the ring.
        TickAt(now += 16667);
        for (const Delivery& d : TakeDeliveries()) {
            EXPECT_EQ(d.channel, 0);
            EXPECT_GT(d.samples.size(), 1600u);
            EXPECT_EQ(size_t(d.length), d.samples.size() * 2);
            all.insert(all.end(), d.samples.begin(), d.samples.end());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(Audio_StopRecording(0), 0);
    std::remove(file.c_str());
    // The pieces are joined first, so a sample lost or repeated between two deliveries would break
    // the run.
    capturetest::ExpectSignalRun(all, signal);
}

}  // namespace
