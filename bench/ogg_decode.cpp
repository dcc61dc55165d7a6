// Ogg Vorbis decoding. BM_OggFillBuffer: one SOggChannel::FillBuffer of a
// looping 44,100 Hz stereo stream (16,384 bytes, about 93 ms of sound) held
// in memory; bytes per second is the PCM a decode thread makes per second of
// one core, against the 176,400 bytes a second each such voice plays.
// BM_DecompressOgg60s: the whole-sound decode of a 60-second 44,100 Hz stereo
// sound into one mixer buffer, as a sound marked for decompression on load.
//
// BM_SyncGroupMixChannels: OggSyncThread::MixChannels of a sync group of 32
// stereo 44,100 Hz layers of which 16 are silent (not decoded), per 16,384-
// byte block (4,096 frames, about 93 ms of sound).
//
// The sines are encoded once per run by the tests' Ogg helper program.
#include <benchmark/benchmark.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/ogg_channel.h"
#include "audio/ogg_decode.h"
#include "audio/ogg_sync_thread.h"
#include "audio/sound_assets.h"
#include "bench_wiring.h"
#include "core/console.h"
#include "platform/thread.h"

namespace {

std::vector<uint8_t> EncodeStereo(long frames)
{
    const std::string path =
        std::filesystem::temp_directory_path() / ("korvelt_bench_ogg_" + std::to_string(getpid()) + ".ogg");
    std::string args[] = {KORVELT_OGG_FIXTURE, "encode", path, "2", "44100", std::to_string(frames)};
    char* argv[] = {args[0].data(), args[1].data(), args[2].data(), args[3].data(),
                    args[4].data(), args[5].data(), nullptr};
    pid_t pid = 0;
    int status = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv, environ) != 0 || waitpid(pid, &status, 0) != pid)
        return {};
    std::ifstream in(path, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::remove(path.c_str());
    return bytes;
}

void MakeContext()
{
    static const bool made = [] {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        auto* device = new ALCdevice_struct;
        ALu_SetupPanning(device);
        alcMakeContextCurrent(alcCreateContext(device, nullptr));
        return true;
    }();
    (void)made;
}

void BM_OggFillBuffer(benchmark::State& state)
{
    MakeContext();
    static const std::vector<uint8_t> ogg = EncodeStereo(10 * 44100);
    if (ogg.empty()) {
        state.SkipWithError("the Ogg helper did not run");
        return;
    }
    SOggChannel channel;
    channel.Init(-1, nullptr);
    channel.memory = OggMemSource{ogg.data(), ogg.size(), 0};
    if (ov_open_callbacks(&channel.memory, &channel.file, nullptr, 0, OggMem_Callbacks()) != 0) {
        state.SkipWithError("the stream did not open");
        return;
    }
    channel.openState = kOggOpenLooping;
    channel.streamChannels = 2;
    channel.streamRate = 44100;
    int64_t bytes = 0;
    int which = 0;
    for (auto _ : state) {
        bytes += channel.FillBuffer(channel.buffers[which], true);
        which ^= 1;
    }
    state.SetBytesProcessed(bytes);
    ov_clear(&channel.file);
    channel.openState = kOggClosed;
}
BENCHMARK(BM_OggFillBuffer);

void BM_DecompressOgg60s(benchmark::State& state)
{
    MakeContext();
    static const std::vector<uint8_t> ogg = EncodeStereo(60 * 44100);
    if (ogg.empty()) {
        state.SkipWithError("the Ogg helper did not run");
        return;
    }
    SoundAsset sound;
    sound.fileName = "sixty.ogg";
    sound.compressed = true;
    sound.compressedData = ogg.data();
    sound.compressedSize = uint32_t(ogg.size());
    int64_t bytes = 0;
    for (auto _ : state) {
        uint32_t buffer = DecompressOgg(&sound);
        if (!buffer) {
            state.SkipWithError("the decode failed");
            return;
        }
        int32_t size = 0;
        alGetBufferi(buffer, AL_SIZE, &size);
        bytes += size;
        alBufferOwnData(buffer);
        alDeleteBuffers(1, &buffer);
    }
    state.SetBytesProcessed(bytes);
}
BENCHMARK(BM_DecompressOgg60s)->Unit(benchmark::kMillisecond);

void BM_SyncGroupMixChannels(benchmark::State& state)
{
    MakeContext();
    static const std::vector<uint8_t> ogg = EncodeStereo(10 * 44100);
    if (ogg.empty()) {
        state.SkipWithError("the Ogg helper did not run");
        return;
    }
    constexpr int32_t kLayers = 32;
    std::vector<SoundAsset> sounds(kLayers);
    OggSyncThread group(true);
    if (!group.Start(0, kLayers)) {
        state.SkipWithError("the group did not start");
        return;
    }
    for (int32_t i = 0; i < kLayers; ++i) {
        sounds[size_t(i)].compressed = true;
        sounds[size_t(i)].compressedData = ogg.data();
        sounds[size_t(i)].compressedSize = uint32_t(ogg.size());
        sounds[size_t(i)].gain = i % 2 == 0 ? 0.5f : 0.0f;
        group.AddSound(&sounds[size_t(i)], true, 0.0f, 1);
    }
    // The group's thread opens every layer and queues its first two blocks;
    // on a device that never mixes it then idles, and the benchmark mixes.
    group.RequestPlay();
    for (int i = 0; i < 5000 && group.QueuedFrames() < 2 * 4096; ++i) Platform_Sleep(1);
    int64_t position = group.QueuedFrames();
    for (auto _ : state) {
        group.SetCurrentHalf(0);
        std::memset(group.MixHalf(0), 0, 16384);
        group.SetQueuedFrames(position);
        group.MixChannels(kLayers, true);
        position += 4096;
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 16384);
    group.Stop();
}
BENCHMARK(BM_SyncGroupMixChannels)->Unit(benchmark::kMicrosecond);

}  // namespace
