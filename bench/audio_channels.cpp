// audio_channel_num up and down: Audio_SetChannelCount to a large count and
// back to the default 128, on a bare mixer device (no device thread). A game
// that asks for many channels once made the change take quadratic time (each
// source call looked its id up in a list of all sources). Reports the time of
// one up-and-down pair.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "audio/voices.h"
#include "core/console.h"
#include "bench_mixer.h"
#include "bench_wiring.h"

namespace {

void BM_ChannelCountUpAndDown(benchmark::State& state)
{
    static DummyConsole quiet;  // one line per change
    DebugConsole = &quiet;
    const BenchMixer mixer;
    Audio_CreateSources(128);

    const auto count = static_cast<int32_t>(state.range(0));
    for (auto _ : state) {
        Audio_SetChannelCount(count);
        if (g_VoicePool.sources.size() != size_t(count)) state.SkipWithError("the count did not change");
        Audio_SetChannelCount(128);
        if (g_VoicePool.sources.size() != 128u) state.SkipWithError("the count did not come back");
    }

    Audio_FreeVoices();
}

BENCHMARK(BM_ChannelCountUpAndDown)->Arg(2000)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

}  // namespace
