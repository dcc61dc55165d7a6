// The particle update at the sizes games reach:
//   BM_ParticleSystemUpdate: one ParticleSystem_Update of a system holding the
//                        argument's number of particles (10,000 and 100,000)
//                        of a type with gravity, speed and direction wiggles,
//                        an orientation increment and a size increment, with
//                        lives long enough that none die while measured. Each
//                        step walks the system three times (age, move, looks);
//                        the target is 10,000 particles under 1 ms a step;
//   BM_ParticleBurst250: one update of a system whose emitter bursts 250
//                        particles from an ellipse region every step, the
//                        particles living 60 steps, so the system settles at
//                        15,000 particles being created and removed;
//   BM_ParticleFrame:    one frame of a system of fallback-shape particles
//                        (10,000 and 100,000): the update, then its draw into
//                        the vertex batch on the null device, flushed; the
//                        target is 10,000 particles under 2 ms a frame.
#include <benchmark/benchmark.h>

#include "core/random.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/vertex_batch.h"
#include "physics/particle_draw.h"
#include "physics/particle_creation.h"
#include "physics/particle_emitters.h"
#include "physics/particle_systems.h"
#include "physics/particle_types.h"
#include "physics/particle_update.h"

#include "bench_wiring.h"

namespace {

void BM_ParticleSystemUpdate(benchmark::State& state)
{
    Particles_Init();
    Random_SetSeed(1);
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 1000000000, 1000000000);
    ParticleType_SetSpeed(t, 1, 3, -0.001f, 0.5f);
    ParticleType_SetDirection(t, 0, 360, 0.1f, 10);
    ParticleType_SetOrientation(t, 0, 360, 1, 0, false);
    ParticleType_SetSize(t, 0.5f, 1.5f, 0.001f, 0);
    ParticleType_SetGravity(t, 0.1f, 270);
    ParticleType_SetAlpha3(t, 1, 0.5f, 0);
    Particles_Create(ps, 320, 240, t, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) ParticleSystem_Update(ps);
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Particles_FreeAll();
}
BENCHMARK(BM_ParticleSystemUpdate)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

void BM_ParticleBurst250(benchmark::State& state)
{
    Particles_Init();
    Random_SetSeed(1);
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetLife(t, 60, 60);
    ParticleType_SetSpeed(t, 1, 2, 0, 0);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetColour2(t, 0xFF0000, 0x0000FF);
    const int32_t em = Emitter_Create(ps);
    Emitter_SetRegion(ps, em, 0, 100, 0, 100, kEmitterShapeEllipse, kDistributionGaussian);
    Emitter_Stream(ps, em, t, 250);
    for (int k = 0; k < 60; ++k) ParticleSystem_Update(ps);  // settle at the steady count
    for (auto _ : state) ParticleSystem_Update(ps);
    state.counters["particles"] = ParticleSystem_CountParticles(ps);
    Particles_FreeAll();
}
BENCHMARK(BM_ParticleBurst250)->Unit(benchmark::kMicrosecond);

void BM_ParticleFrame(benchmark::State& state)
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    Particles_Init();
    Random_SetSeed(1);
    const int32_t ps = ParticleSystem_Create(-1, true);
    const int32_t t = ParticleType_Create();
    ParticleType_SetShape(t, 7);
    ParticleType_SetLife(t, 1000000000, 1000000000);
    ParticleType_SetSpeed(t, 1, 3, 0, 0);
    ParticleType_SetDirection(t, 0, 360, 0, 0);
    ParticleType_SetOrientation(t, 0, 360, 1, 0, false);
    ParticleType_SetSize(t, 0.1f, 0.5f, 0, 0.05f);
    Particles_Create(ps, 320, 240, t, static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        ParticleSystem_Update(ps);
        ParticleSystem_Draw(ps);
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
    Particles_FreeAll();
}
BENCHMARK(BM_ParticleFrame)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
