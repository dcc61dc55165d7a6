// Text drawing with the built-in default font on the null device: the
// draw_text built-in with 10,000 characters a frame (100 lines of 100), and
// draw_text_ext wrapping a 10,000-character paragraph at 300 pixels, both
// called by name as a script calls them (value to text, private copy,
// splitting, alignment, line emitters). Reports microseconds per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <string>
#include <vector>

#include "bench_wiring.h"
#include "core/console.h"
#include "core/header_flags.h"
#include "core/value.h"
#include "game/data_file.h"
#include "gfx/builtins_graphic.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/font_table.h"
#include "sprite/text_layout.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"

namespace {

// Calls text built-ins through the function registry and reports the time per character. Each
// benchmark composes its text and the numeric arguments, and Run creates a Scene, looks the
// function up by name, inserts the text among the arguments and repeats the call. The Scene must
// come before the lookup because its constructor registers the functions. Both texts must be
// exactly kCharacters long, since Run divides by that constant and not by the length it was given.
constexpr int kCharacters = 10000;

struct Scene {
    Scene()
    {
        // Static because DebugConsole keeps pointing at it after the Scene is gone; the destructor
        // does not reset that pointer.
        static DummyConsole quiet;
        DebugConsole = &quiet;
        Graphics::SetDevice(gpu::CreateNullDevice());
        GPUState_SetDefaults();
        g_GameData.version2 = true;
        GameVersion2Flag = true;
        Font_Init();
        // Empties the registry first, so each Scene registers the graphic functions into a clean
        // table.
        ClearBuiltinFunctions();
        InitGraphicFunctions();
    }
    ~Scene()
    {
        // Undoes the constructor's global setup so that the next benchmark starts afresh; fonts
        // and textures are released while the device is still set.
        ClearBuiltinFunctions();
        Text_Free();
        Font_Free();
        Texture_FreeAll();
        Graphics::SetDevice(nullptr);
        g_GameData.version2 = false;
        GameVersion2Flag = false;
    }
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

RValue Real(double v)
{
    RValue r{};
    r.kind = VALUE_REAL;
    r.real = v;
    return r;
}

void Run(benchmark::State& state, const char* name, const std::string& text, std::vector<RValue> args)
{
    Scene scene;
    int32_t index = -1;
    if (!FindFunctionByName(name, &index)) {
        state.SkipWithError("built-in not registered");
        return;
    }
    const BuiltinFunction* f = BuiltinFunctionAt(index);
    RValue value{};
    NewStringRecord(&value, text.c_str());
    // The text becomes the third argument, so callers must pass at least two: {0, 0} turns into
    // {0, 0, text}, and {0, 0, -1, 300} into {0, 0, text, -1, 300}.
    args.insert(args.begin() + 2, value);
    const double start = Now();
    for (auto _ : state) {
        RValue result{};
        result.kind = VALUE_UNDEFINED;
        f->handler(result, nullptr, nullptr, int32_t(args.size()), args.data());
        Graphics::Flush();
        Graphics::ResetBatchForFrame();
    }
    const double characters = double(state.iterations()) * kCharacters;
    // One second over 200 iterations is 2,000,000 characters, so 0.5 us each.
    state.counters["us/char"] = characters > 0 ? (Now() - start) / characters * 1e6 : 0.0;
    // The string is made once and reused by every call, so it is released only after the loop.
    ReleaseValue(&value);
}

void BM_DrawText10000Characters(benchmark::State& state)
{
    std::string text;
    for (int line = 0; line < 100; ++line) {
        for (int i = 0; i < (line == 99 ? 100 : 99); ++i) text += char(33 + (line * 7 + i * 5) % 94);
        if (line < 99) text += '\n';
    }
    Run(state, "draw_text", text, {Real(0), Real(0)});
}

void BM_DrawTextExtWrap300(benchmark::State& state)
{
    std::string text;
    for (int i = 0; int(text.size()) < kCharacters; ++i) {
        if (!text.empty()) text += ' ';
        // Words run from 2 to 8 letters, "aa", "bbb", "cccc" and so on, with single spaces between
        // them as places to wrap.
        text += std::string(size_t(2 + i % 7), char('a' + i % 26));
    }
    // The last word can overshoot, so the text is cut back to the exact count.
    text.resize(kCharacters);
    Run(state, "draw_text_ext", text, {Real(0), Real(0), Real(-1), Real(300)});
}

BENCHMARK(BM_DrawText10000Characters)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawTextExtWrap300)->Unit(benchmark::kMillisecond);

}  // namespace
