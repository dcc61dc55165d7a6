// The particle fluid: one 60 Hz step of 10,000 particles filling a static
// box 12 m wide with five dynamic boxes dropped in (after a second), and
// the neighbour search alone over square blocks of 10,000 and 50,000
// particles at the lattice spacing. Target for the step: under 4 ms.
#include <benchmark/benchmark.h>

#include <cmath>

#include "physics/physics_fluid.h"

namespace {

constexpr float kRadius = 0.05f;

void Block(PhysicsFluid& fluid, int32_t count, float x0, float y0, int32_t side = 0)
{
    if (side == 0) side = static_cast<int32_t>(std::ceil(std::sqrt(static_cast<float>(count))));
    for (int32_t k = 0; k < count; ++k) {
        FluidParticleDef p;
        p.position.Set(x0 + 2.0f * kRadius * static_cast<float>(k % side), y0 + 2.0f * kRadius * static_cast<float>(k / side));
        fluid.CreateParticle(p);
    }
}

void StaticBox(b2World& world, float cx, float cy, float hw, float hh)
{
    b2BodyDef def;
    def.position.Set(cx, cy);
    b2PolygonShape shape;
    shape.SetAsBox(hw, hh);
    world.CreateBody(&def)->CreateFixture(&shape, 0.0f);
}

void BM_FluidStepTenThousandWithFiveBodies(benchmark::State& state)
{
    b2World world(b2Vec2(0.0f, 10.0f));
    // A 12 m wide box, floor surface at y = 12.
    StaticBox(world, 6.0f, 12.5f, 7.0f, 0.5f);
    StaticBox(world, -0.5f, 6.0f, 0.5f, 7.0f);
    StaticBox(world, 12.5f, 6.0f, 0.5f, 7.0f);
    PhysicsFluid fluid;
    fluid.SetRadius(kRadius);
    // 119 columns by 85 rows: the pool at its full depth of about 8.4 m.
    Block(fluid, 10000, 0.05f, 3.55f, 119);
    for (int32_t k = 0; k < 5; ++k) {
        b2BodyDef def;
        def.type = b2_dynamicBody;
        def.position.Set(1.5f + 2.2f * static_cast<float>(k), 1.0f);
        b2PolygonShape shape;
        shape.SetAsBox(0.3f, 0.3f);
        world.CreateBody(&def)->CreateFixture(&shape, 0.5f);
    }
    for (int32_t k = 0; k < 60; ++k) {
        world.Step(1.0f / 60.0f, 10, 10);
        fluid.Step(world, 1.0f / 60.0f);
    }
    for (auto _ : state) {
        world.Step(1.0f / 60.0f, 10, 10);
        fluid.Step(world, 1.0f / 60.0f);
    }
    state.counters["pairs"] = fluid.ContactCount();
    state.counters["iterations"] = fluid.LastIterations();
}
BENCHMARK(BM_FluidStepTenThousandWithFiveBodies)->Unit(benchmark::kMillisecond);

void BM_FluidNeighbourSearch(benchmark::State& state)
{
    PhysicsFluid fluid;
    fluid.SetRadius(kRadius);
    // A little closer than the lattice, so each particle has its 8 neighbours.
    Block(fluid, static_cast<int32_t>(state.range(0)), 0.0f, 0.0f);
    fluid.SetRadius(kRadius * 1.5f);
    int32_t pairs = 0;
    for (auto _ : state) benchmark::DoNotOptimize(pairs = fluid.FindContacts());
    state.counters["pairs"] = pairs;
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FluidNeighbourSearch)->Arg(10000)->Arg(50000)->Unit(benchmark::kMicrosecond);

}  // namespace
