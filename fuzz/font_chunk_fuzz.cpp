// libFuzzer target over the FONT reader: the input is a data file whose FONT
// chunk is read as both record layouts (format versions 16 and 17); every
// font read is then asked for glyphs, kerning, widths and a drawn line.
// Nothing may be read outside the input, whatever its offsets and counts say.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "core/console.h"
#include "game/data_file.h"
#include "gfx/vertex_batch.h"
#include "sprite/font.h"
#include "sprite/font_table.h"

namespace {

void Exercise(CFontKV* font)
{
    uint32_t line[40];
    for (uint32_t c = 0; c < 39; ++c) line[c] = 28 + c * 7;
    line[39] = 0;
    for (uint32_t c = 0; c < 300; ++c) {
        const FontGlyph* g = font->GetGlyph(c, false);
        if (g != nullptr) font->FindKerning(c - 1, g);
    }
    font->GetGlyph(0x25AF, false);
    font->LineWidth(line);
    font->LineHeight();
    font->DrawLine(0, 0, line, 0xFFFFFF, 1.0f);
    font->DrawLineTransformed(0, 0, line, 2.0f, 1.0f, 30.0f, 0xFFFFFF, 1.0f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    // A block of exactly the input's length, so a read past it is caught.
    std::unique_ptr<uint8_t[]> bytes(new uint8_t[size ? size : 1]);
    if (size) std::memcpy(bytes.get(), data, size);
    for (uint32_t version : {16u, 17u}) {
        ChunkWalker walker(bytes.get(), size);
        ChunkRef chunk;
        std::string error;
        while (walker.Next(&chunk, &error)) {
            if (std::memcmp(chunk.tag, "FONT", 4) != 0) continue;
            if (!Font_LoadChunk(bytes.get(), size, chunk.data, chunk.size, version, &error)) break;
            for (int32_t i = 0; i < Font_Count(); ++i) {
                Font_GetName(i);
                if (CFontKV* font = Font_Data(i)) Exercise(font);
            }
        }
        Graphics::ResetBatchForFrame();
        Font_Free();  // the fonts point into the input
    }
    return 0;
}
