// Fonts: Font_Add of DejaVu Sans 12 (reading the face, a glyph record per
// character and the kerning pairs of every pair of characters: the start-up
// cost of a TrueType font), and 10,000 characters per frame through
// CFontKV::DrawLine on the null device with a page font, with a TrueType font
// whose cache already holds the glyphs (warm), and with one whose cache is
// two cells so nearly every glyph is rendered again (cold). Reports
// microseconds per character.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "bench_wiring.h"
#include "core/console.h"
#include "data/file_sandbox.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/texture_table.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/font_table.h"

namespace {

constexpr int kLines = 100, kLineLength = 100;  // 10,000 characters a frame
constexpr const char* kDejaVuFolder = "/usr/share/fonts/truetype/dejavu";

struct Scene {
    Scene()
    {
        static DummyConsole quiet;
        DebugConsole = &quiet;
        Graphics::SetDevice(gpu::CreateNullDevice());
        GPUState_SetDefaults();
        // The font files are read from the game folder: point it at Debian's.
        setenv("KORVELT_SAVE_DIR", "/tmp/korvelt_bench_fonts_save", 1);
        FileSandbox_Reset();
        FileSandbox_SetDataFile((std::string(kDejaVuFolder) + "/data.win").c_str());
        Font_Init();
        for (int i = 0; i < kLineLength; ++i) line.push_back(uint32_t(33 + (i * 7) % 94));
        line.push_back(0);
    }
    ~Scene()
    {
        Font_Free();
        FileSandbox_Reset();
        Texture_FreeAll();
        Graphics::SetDevice(nullptr);
        FontTexturePageSize = 1024;
    }
    std::vector<uint32_t> line;
};

double Now()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

void EndFrame()
{
    Graphics::Flush();
    Graphics::ResetBatchForFrame();
}

void DrawFrames(benchmark::State& state, CFontKV& font, const std::vector<uint32_t>& line)
{
    const double start = Now();
    for (auto _ : state) {
        for (int i = 0; i < kLines; ++i) font.DrawLine(0, float(i * 4), line.data(), 0xFFFFFF, 1.0f);
        EndFrame();
    }
    const double characters = double(state.iterations()) * kLines * kLineLength;
    state.counters["us/char"] = characters > 0 ? (Now() - start) / characters * 1e6 : 0.0;
}

void BM_FontAddDejaVuSans12(benchmark::State& state)
{
    Scene scene;
    for (auto _ : state) {
        const int32_t index = Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127);
        if (index < 0) state.SkipWithError("DejaVuSans.ttf did not load (fonts-dejavu-core)");
        Font_Free();
    }
}

void BM_DrawLinePageFont(benchmark::State& state)
{
    Scene scene;
    std::vector<uint32_t> pixels(256 * 128, 0xFFFFFFFF);
    const int32_t page = Texture_CreateFromData(256, 128, pixels.data(), pixels.size() * 4);
    TPageEntry entry{};
    const int16_t fields[11] = {0, 0, 256, 128, 0, 0, 256, 128, 256, 128, int16_t(page)};
    for (int k = 0; k < 11; ++k) TPageEntry_Set(&entry, TPageField(k), fields[k]);
    CFontKV font;
    std::vector<FontGlyphFields> glyphs;
    for (uint16_t c = 32; c < 128; ++c)
        glyphs.push_back(FontGlyphFields{c, uint16_t((c % 16) * 16), uint16_t((c / 16) * 16), 9, 14, 9, 0, {}});
    font.SetOwnedGlyphs(std::move(glyphs));
    font.tpe = &entry;
    DrawFrames(state, font, scene.line);
    font.tpe = nullptr;
}

void RunTrueType(benchmark::State& state, int32_t pageSize)
{
    Scene scene;
    FontTexturePageSize = pageSize;
    CFontKV* font = Font_Data(Font_Add("DejaVuSans.ttf", 12, false, false, 32, 127));
    if (font == nullptr) {
        state.SkipWithError("DejaVuSans.ttf did not load (fonts-dejavu-core)");
        return;
    }
    for (int i = 0; i < 2; ++i) {  // the warm cache holds every glyph of the line
        font->DrawLine(0, 0, scene.line.data(), 0xFFFFFF, 1.0f);
        EndFrame();
    }
    DrawFrames(state, *font, scene.line);
}

void BM_DrawLineTrueTypeWarm(benchmark::State& state) { RunTrueType(state, 1024); }
void BM_DrawLineTrueTypeCold(benchmark::State& state) { RunTrueType(state, 64); }

BENCHMARK(BM_FontAddDejaVuSans12)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_DrawLinePageFont)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLineTrueTypeWarm)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_DrawLineTrueTypeCold)->Unit(benchmark::kMillisecond);

}  // namespace
