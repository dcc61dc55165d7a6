// libFuzzer target over text splitting, measuring and drawing with the
// built-in default font on the null device. The input's first byte picks the
// game version (bit 0) and whether a width is given (bit 1), the next two
// bytes are the width (signed, little-endian); the rest is the text, any
// bytes, cut at the first zero as a script string would be.
#include <cstddef>
#include <cstdint>
#include <string>

#include "core/console.h"
#include "core/header_flags.h"
#include "game/data_file.h"
#include "gfx/gpu_device.h"
#include "gfx/gpu_state.h"
#include "gfx/vertex_batch.h"
#include "sprite/font_table.h"
#include "sprite/text_layout.h"

namespace {

bool Setup()
{
    static DummyConsole quiet;
    DebugConsole = &quiet;
    OutputConsole = &quiet;
    StartupConsole = &quiet;
    Graphics::SetDevice(gpu::CreateNullDevice());
    GPUState_SetDefaults();
    Font_Init();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool ready = Setup();
    (void)ready;
    if (size < 3) return 0;
    const bool version2 = (data[0] & 1) != 0;
    const int32_t width = (data[0] & 2) != 0 ? int16_t(uint16_t(data[1] | data[2] << 8)) : -1;
    const std::string input(reinterpret_cast<const char*>(data + 3), size - 3);
    g_GameData.version2 = version2;
    GameVersion2Flag = version2;
    Text_SetHAlign(data[0] >> 2 & 3);
    Text_SetVAlign(data[0] >> 4 & 3);

    std::string copy = input;
    TextLines lines;
    Text_SplitLines(copy.data(), width, &lines);
    for (TextLine* line = lines.head; line != nullptr; line = line->next) StrLen32(line->text);
    copy = input;
    Text_StringWidth(copy.data(), width);
    copy = input;
    Text_StringHeight(copy.data(), data[1], width);
    copy = input;
    Text_Draw(0, 0, copy.data(), -1, width);
    copy = input;
    Text_DrawTransformedColour(10, 10, copy.data(), data[2], width, 2.0f, 1.0f, 30.0f, 0xFF, 0xFF00, 0xFF0000,
                               0xFFFFFF, 1.0f);
    Graphics::ResetBatchForFrame();
    // The version decides which built-in font is made: start each input anew.
    Text_Free();
    return 0;
}
