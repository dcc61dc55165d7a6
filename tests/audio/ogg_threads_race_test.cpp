// The decode threads against the main thread and a mixing thread: plays,
// pauses, resumes, seeks, stops and ticks while the sources move. Built into
// the audio tests and, with the mixer and the Ogg files alone, into the small
// ThreadSanitizer program, where any unguarded shared field is reported.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/ogg_audio.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "core/console.h"
#include "ogg_files.h"

namespace {

// Runs plays, pauses, resumes, seeks, stops and ticks on the main thread while the decode threads
// fill sources and a third thread mixes and advances them. The test sets up its own device,
// context and source table, issues twenty commands, then stops every source and waits for the
// channels to go idle. The ending order matters, since the decoder and the mixing thread both use
// the device and the sources until they are shut down.
TEST(OggThreadsRace, CommandsMixingAndTicksRunTogetherCleanly)
{
    DummyConsole quiet;
    tagIConsole* savedDebug = DebugConsole;
    DebugConsole = &quiet;
    auto* device = new ALCdevice_struct;
    ALu_SetupPanning(device);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    constexpr int32_t kSources = 8;
    std::vector<uint32_t> savedSources = g_VoicePool.sources;
    g_VoicePool.sources.assign(kSources, 0);
    alGenSources(kSources, g_VoicePool.sources.data());

    const oggtest::OggFixture shortSine = oggtest::Encode({1, 48000, 6000});
    const oggtest::OggFixture longSine = oggtest::Encode({2, 48000, 40000});
    SoundAsset sounds[2];
    for (int i = 0; i < 2; ++i) {
        const std::vector<uint8_t>& bytes = i == 0 ? shortSine.ogg : longSine.ogg;
        sounds[i].fileName = i == 0 ? "short.ogg" : "long.ogg";
        sounds[i].compressed = true;
        sounds[i].compressedData = bytes.data();
        sounds[i].compressedSize = uint32_t(bytes.size());
    }

    std::atomic<bool> mixing{true};
    std::thread mixer([&] {
        // Room for 1024 frames of two floats. Being static keeps it off the thread's stack, and
        // just one thread writes it.
        static float block[1024 * 2];
        while (mixing.load()) {
            ALu_Mix(device, block, 1024);
            // Advances by the same 1024 frames as were mixed, so source positions keep step with
            // the blocks.
            ALu_AdvanceSources(device, 1024);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });

    COggAudio ogg;
    ogg.Init(4, kSources);
    std::vector<std::unique_ptr<SoundVoice>> noVoices;
    // With four channels to a thread, PlaySound returns the thread's index: sources 0 to 3 give 0
    // and 4 to 7 give 1.
    for (int32_t s = 0; s < kSources; ++s) EXPECT_EQ(ogg.PlaySound(s, &sounds[s % 2], s % 2 == 1, 0, 1, -1), s / 4);
    // The source repeats every 8 rounds and the command every 5, so no pair occurs twice in 20
    // rounds. Source 3, for example, is played in round 3, resumed in round 11 and stopped in
    // round 19.
    for (int round = 0; round < 20; ++round) {
        const int32_t s = round % kSources;
        switch (round % 5) {
        case 0: ogg.PauseSound(s); break;
        case 1: ogg.ResumeSound(s, nullptr); break;
        case 2: ogg.SeekSound(s, 0.25f); break;
        case 3: ogg.PlaySound(s, &sounds[round % 2], true, 0.1f, 1, -1); break;
        default: ogg.StopSound(s); break;
        }
        ogg.Tick(noVoices);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ogg.Suspend();
    ogg.Resume();
    for (int32_t s = 0; s < kSources; ++s) ogg.StopSound(s);
    bool ended = false;
    for (int i = 0; i < 5000 && !ended; ++i) {
        // Starts true on each pass, and one active channel makes it false. A stop may take effect
        // later on a decode thread, so the loop polls up to 5000 times, about 5 seconds of sleep,
        // and keeps ticking.
        ended = true;
        for (int32_t s = 0; s < kSources; ++s) ended = ended && ogg.FindChannel(s, -1)->active.load() == 0;
        ogg.Tick(noVoices);
        if (!ended) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ended);
    ogg.Shutdown();

    // The thread must be joined before the sources, context and device it uses are destroyed.
    mixing = false;
    mixer.join();
    alDeleteSources(kSources, g_VoicePool.sources.data());
    g_VoicePool.sources = savedSources;
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
    // The console is a local of this test, so the global pointer must be put back before it goes
    // out of scope.
    DebugConsole = savedDebug;
}

}  // namespace
