// One block of the device thread: ALu_Mix and ALu_AdvanceSources of 256
// playing 16-bit stereo 44,100 Hz sources (half of them positioned away from
// the listener, all looping so none ends) into a 48,000 Hz stereo float
// device in 1,600-frame blocks. A block lasts 33,333 µs; the time per block
// against that is the share of one core the mixer takes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "audio/mix_loop.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"

namespace {

constexpr int kSources = 256;
constexpr int kBlockFrames = 1600;
constexpr int kBufferFrames = 44100;  // one second

void BM_MixBlock(benchmark::State& state)
{
    auto* device = new ALCdevice_struct;
    device->format = AL_FORMAT_STEREO_FLOAT32;
    ALu_SetupPanning(device);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    std::vector<int16_t> samples(static_cast<size_t>(kBufferFrames) * 2);
    for (size_t i = 0; i < samples.size(); ++i) samples[i] = static_cast<int16_t>((i * 7919) % 20000 - 10000);
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_STEREO16, samples.data(), static_cast<int64_t>(samples.size() * 2), 44100);
    uint32_t ids[kSources];
    alGenSources(kSources, ids);
    for (int i = 0; i < kSources; ++i) {
        alSourcei(ids[i], AL_BUFFER, static_cast<int32_t>(buffer));
        alSourcei(ids[i], AL_LOOPING, 1);
        alSourcef(ids[i], AL_GAIN, 0.1f);
        if (i % 2 == 0) alSource3f(ids[i], AL_POSITION, (i % 17) * 3.0f - 24.0f, 0.0f, (i % 13) * 4.0f - 26.0f);
        alSourcePlay(ids[i]);
    }
    std::vector<float> output(static_cast<size_t>(kBlockFrames) * 2);
    for (auto _ : state) {
        ALu_Mix(device, output.data(), kBlockFrames);
        ALu_AdvanceSources(device, kBlockFrames);
        benchmark::DoNotOptimize(output.data());
    }
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

BENCHMARK(BM_MixBlock)->Unit(benchmark::kMicrosecond);

}  // namespace
