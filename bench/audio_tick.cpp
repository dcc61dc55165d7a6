// One audio tick as a busy frame has it: 1,000 sound assets of which half
// are fading, and 128 looping voices spread over 16 moving emitters, on a
// bare mixer device (no device thread). Reports ticks per second.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "audio/audio_emitters.h"
#include "audio/audio_gain.h"
#include "audio/audio_listener.h"
#include "audio/audio_tick.h"
#include "audio/mixer_interface.h"
#include "audio/mixer_panning.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "bench_mixer.h"
#include "bench_wiring.h"

namespace {

constexpr int32_t kAssets = 1000;
constexpr int32_t kVoices = 128;
constexpr int32_t kEmitters = 16;

void BM_AudioTick(benchmark::State& state)
{
    const BenchMixer mixer;

    std::vector<int16_t> silence(4410, 0);
    uint32_t buffer = 0;
    alGenBuffers(1, &buffer);
    alBufferData(buffer, AL_FORMAT_MONO16, silence.data(), int64_t(silence.size() * 2), 44100);
    for (int32_t i = 0; i < kAssets; ++i) {
        auto r = std::make_unique<SoundAsset>();
        r->alBuffer = int32_t(buffer);
        g_SoundTables.assets.push_back(std::move(r));
        g_SoundTables.names.emplace_back("sound");
    }
    Audio_CreateSources(kVoices);
    Audio_CreateListener();
    // Fades far longer than the run: every tick steps all of them.
    for (int32_t i = 0; i < kAssets; i += 2) Audio_SoundGain(i, 0.0f, 1000000000);
    int32_t emitters[kEmitters];
    for (int32_t& e : emitters) e = Audio_CreateEmitter();
    for (int32_t i = 0; i < kVoices; ++i) Audio_PlaySound(emitters[i % kEmitters], i * 7 % kAssets, 1, 1);
    int32_t playing = 0;
    for (auto& v : g_VoicePool.voices) playing += Audio_VoiceIsLive(v.get()) ? 1 : 0;
    if (playing != kVoices) state.SkipWithError("not every voice plays");

    float x = 0.0f;
    for (auto _ : state) {
        x += 1.0f;
        for (int32_t e : emitters) Audio_EmitterPosition(e, x, 0.0f, float(e));
        Audio_Tick();
    }
    state.counters["ticks/s"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);

    Audio_ClearEmitters();
    g_AudioListener.reset();
    Audio_FreeVoices();
    for (auto& r : g_SoundTables.assets) r->alBuffer = -1;  // shared: deleted once below
    Audio_ClearSounds();
    alDeleteBuffers(1, &buffer);
}

BENCHMARK(BM_AudioTick)->Unit(benchmark::kMicrosecond);

}  // namespace
