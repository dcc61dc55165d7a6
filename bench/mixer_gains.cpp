// Source gain computation as the mix loop does it once per block: 256
// positioned, moving sources (default inverse-clamped distance, a cone on every
// fourth, doppler) through ALu_ComputeSourceGains under the context's mutex,
// on a stereo and on a 7.1 device. Reports sources per second: the per-source
// cost of the listener basis, attenuation, cone, doppler and bucket panning.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"

namespace {

constexpr int kSources = 256;

void RunGains(benchmark::State& state, int32_t deviceFormat)
{
    auto* device = new ALCdevice_struct;
    device->format = deviceFormat;
    ALu_SetupPanning(device);
    ALCcontext* context = alcCreateContext(device, nullptr);
    alcMakeContextCurrent(context);
    const float orientation[6] = {0.6f, 0.0f, -0.8f, 0.0f, 1.0f, 0.0f};
    alListenerfv(AL_ORIENTATION, orientation);
    alListener3f(AL_POSITION, 3.0f, 0.0f, -2.0f);
    uint32_t ids[kSources];
    alGenSources(kSources, ids);
    MixerSource* sources[kSources];
    for (int i = 0; i < kSources; ++i) {
        const float f = static_cast<float>(i);
        alSource3f(ids[i], AL_POSITION, (i % 17) * 3.0f - 24.0f, (i % 3) - 1.0f, (i % 13) * 4.0f - 26.0f);
        alSource3f(ids[i], AL_VELOCITY, (i % 5) - 2.0f, 0.0f, (i % 7) * 2.0f - 6.0f);
        if (i % 4 == 0) {
            alSource3f(ids[i], AL_DIRECTION, 1.0f, 0.0f, f);
            alSourcef(ids[i], AL_CONE_INNER_ANGLE, 60.0f);
            alSourcef(ids[i], AL_CONE_OUTER_ANGLE, 180.0f);
            alSourcef(ids[i], AL_CONE_OUTER_GAIN, 0.2f);
        }
        sources[i] = mixer_detail::FindSource(context, ids[i]);
    }
    for (auto _ : state) {
        MutexLock<Mutex> lock(context->mutex);
        for (MixerSource* source : sources) {
            MixerGainSet set = ALu_ComputeSourceGains(source, context, device, source->gain);
            benchmark::DoNotOptimize(set);
        }
    }
    state.counters["sources/s"] = benchmark::Counter(static_cast<double>(state.iterations()) * kSources,
                                                     benchmark::Counter::kIsRate);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context);
    alcCloseDevice(device);
}

void BM_SourceGainsStereo(benchmark::State& state) { RunGains(state, AL_FORMAT_STEREO16); }
void BM_SourceGains71(benchmark::State& state) { RunGains(state, AL_FORMAT_71CHN32); }

BENCHMARK(BM_SourceGainsStereo)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SourceGains71)->Unit(benchmark::kMicrosecond);

}  // namespace
