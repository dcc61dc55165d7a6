// Vertex buffers on the null device: building 100,000 vertices of a position
// and colour format through the checked writers and through the unchecked
// (release-mode) twins, called as the interpreter calls built-ins; and
// vertex_submit of a 100,000-triangle list, frozen (one device draw) against
// unfrozen (copied into the batch in chunks).
#include <benchmark/benchmark.h>

#include <vector>

#include "core/value.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/vertex_batch.h"
#include "gfx/vertex_buffer.h"
#include "gfx/vertex_format.h"
#include "vm/builtin_registry.h"

namespace {

// Setup puts the null device in place, registers the built-ins and returns a format handle, which
// travels as a real like the buffer handles. Build then times the filling of a buffer, while
// Submit fills one beforehand and times only its drawing. Both finish with Teardown, since the
// registry, buffers and formats outlive a single benchmark. kVertices counts vertices in Build but
// triangles in Submit, which writes three times as many vertices.
constexpr int kVertices = 100000;

RValue Real(double d)
{
    RValue v{};
    v.kind = VALUE_REAL;
    v.real = d;
    return v;
}

BuiltinFunctionHandler Handler(const char* name)
{
    int32_t index = -1;
    FindFunctionByName(name, &index);
    const BuiltinFunction* f = BuiltinFunctionAt(index);
    return f ? f->handler : nullptr;
}

// Takes args by value because the handler needs a mutable array. The name must already be
// registered, as the looked-up handler is called directly. The returned real matters only for
// calls that answer with a handle.
double Invoke(const char* name, std::vector<RValue> args)
{
    RValue result{};
    Handler(name)(result, nullptr, nullptr, int32_t(args.size()), args.data());
    return result.real;
}

// Registers the built-ins on the null device; the position + colour format.
double Setup()
{
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    ClearBuiltinFunctions();
    InitVertexFormatFunctions();
    InitVertexBuilderFunctions();
    Invoke("vertex_format_begin", {});
    Invoke("vertex_format_add_position", {});
    Invoke("vertex_format_add_colour", {});
    return Invoke("vertex_format_end", {});
}

void Teardown()
{
    VertexBuffer_FreeAll();
    VertexFormat_FreeAll();
    ClearBuiltinFunctions();
}

void Build(benchmark::State& state, bool checks)
{
    const double format = Setup();
    // The choice comes before the lookups because the two pointers are fetched once and kept for
    // the whole loop, which also keeps name searches out of the per-vertex cost.
    VertexBuilder_SelectHandlers(checks);
    const BuiltinFunctionHandler position = Handler("vertex_position");
    const BuiltinFunctionHandler colour = Handler("vertex_colour");
    const double vb = Invoke("vertex_create_buffer", {});
    RValue pos[3] = {Real(vb), Real(0), Real(0)};
    RValue col[3] = {Real(vb), Real(0xFFFFFF), Real(1)};
    RValue result{};
    for (auto _ : state) {
        Invoke("vertex_begin", {Real(vb), Real(format)});
        for (int i = 0; i < kVertices; ++i) {
            // Only x changes from vertex to vertex; the rest of both argument arrays is reused, so
            // little but the handlers is timed.
            pos[1].real = i;
            position(result, nullptr, nullptr, 3, pos);
            colour(result, nullptr, nullptr, 3, col);
        }
        Invoke("vertex_end", {Real(vb)});
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    // The selection outlasts this benchmark, so the checked handlers are put back for whatever
    // runs next.
    VertexBuilder_SelectHandlers(true);
    Teardown();
}

void BM_BuildChecked(benchmark::State& state) { Build(state, true); }
void BM_BuildUnchecked(benchmark::State& state) { Build(state, false); }

void Submit(benchmark::State& state, bool frozen)
{
    const double format = Setup();
    const double vb = Invoke("vertex_create_buffer", {});
    Invoke("vertex_begin", {Real(vb), Real(format)});
    // Writes 300,000 vertices, three per triangle. The remainders keep positions within 640 by
    // 480: vertex 700 lands at (60, 220).
    for (int i = 0; i < 3 * kVertices; ++i) {
        Invoke("vertex_position", {Real(vb), Real(i % 640), Real(i % 480)});
        Invoke("vertex_argb", {Real(vb), Real(0xFFFFFFFF)});
    }
    Invoke("vertex_end", {Real(vb)});
    if (frozen) Invoke("vertex_freeze", {Real(vb)});
    for (auto _ : state) {
        Graphics::ResetFrameCounters();
        Invoke("vertex_submit", {Real(vb), Real(kPrimTriangleList), Real(-1)});
        // Flushing inside the loop charges each iteration for drawing the vertices it batched,
        // instead of leaving them to the next one.
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    state.SetItemsProcessed(state.iterations() * kVertices);
    Teardown();
}

void BM_SubmitFrozen(benchmark::State& state) { Submit(state, true); }
void BM_SubmitUnfrozen(benchmark::State& state) { Submit(state, false); }

BENCHMARK(BM_BuildChecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildUnchecked)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SubmitFrozen)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SubmitUnfrozen)->Unit(benchmark::kMicrosecond);

}  // namespace
