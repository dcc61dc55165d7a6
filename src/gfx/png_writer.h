// Writes 32-bit RGBA pixels as a PNG file into the save area: screenshots,
// saved surfaces and sprites. Runs on the main thread.
#pragma once

#include <cstdint>
#include <string>

// `pixels` holds width x height pixels, rows from the top, bytes R, G, B, A.
// The name goes through the save-area resolver; a refused name answers false
// before libpng is touched. True only when the whole file was encoded and
// saved. Each libpng stage that fails writes its message on DebugConsole.
bool write_png_file(const std::string& fileName, const uint8_t* pixels, int32_t width, int32_t height);
