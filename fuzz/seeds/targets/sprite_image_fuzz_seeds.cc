// Seeds of sprite_image_fuzz: an options byte (frame count, flags) before a
// small PNG, JPEG and GIF strip made by the image encoders.
#include <cstdint>
#include <string>
#include <vector>

#include "image_encoders.h"
#include "seed_writer.h"

namespace {

// Encodes three small strips from computed pixel data, then writes each one twice, behind a
// different options byte, giving six files. The images are gathered in seeds first so that the
// loop at the end can pair each with both bytes. Since all encoding comes before the first write,
// an encoder that fails leaves no file written.
bool WriteSpriteImageSeeds(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> seeds;
    std::vector<uint8_t> bytes;
    kvtool::PngImageSpec png;
    png.width = 12;
    png.height = 4;
    png.colourType = 6;
    png.bitDepth = 8;
    for (int i = 0; i < png.width * png.height * 4; ++i) png.rows.push_back(static_cast<uint8_t>(i * 37));
    if (!kvtool::EncodePng(png, &bytes)) return false;
    // emplace_back copies bytes, so this seed keeps its data when the same vector is handed to the
    // next encoder.
    seeds.emplace_back("strip3.png", bytes);
    kvtool::JpegImageSpec jpeg;
    jpeg.width = 9;
    jpeg.height = 3;
    jpeg.components = 3;
    jpeg.quality = 50;
    for (int i = 0; i < jpeg.width * jpeg.height * 3; ++i) jpeg.samples.push_back(static_cast<uint8_t>(i * 13));
    if (!kvtool::EncodeJpeg(jpeg, &bytes)) return false;
    seeds.emplace_back("strip.jpg", bytes);
    kvtool::GifImageSpec gif;
    gif.canvasWidth = gif.width = 8;
    gif.canvasHeight = gif.height = 2;
    gif.transparentIndex = 1;
    for (int i = 0; i < 4 * 3; ++i) gif.globalMap.push_back(static_cast<uint8_t>(i * 21));
    // Indices run from 0 to 3 to fit the four-colour map (12 bytes), and every fourth pixel uses
    // the transparent index 1.
    for (int i = 0; i < gif.width * gif.height; ++i) gif.indices.push_back(static_cast<uint8_t>(i % 4));
    if (!kvtool::EncodeGif(gif, &bytes)) return false;
    seeds.emplace_back("strip.gif", bytes);
    // Options: 3 frames, precise and separate masks; 2 frames keyed out.
    for (const auto& [name, image] : seeds) {
        for (uint8_t options : {uint8_t(0x23), uint8_t(0x42)}) {
            std::vector<uint8_t> input{options};
            input.insert(input.end(), image.begin(), image.end());
            // The byte is promoted to int, so the name starts with a decimal number: 0x23 gives
            // 35_strip3.png.
            const std::string file = std::to_string(options) + "_" + name;
            if (!WriteSeedFile(folder / file, input.data(), input.size())) return false;
        }
    }
    return true;
}

const SeedWriterRegistration kRegistration("sprite_image_fuzz", WriteSpriteImageSeeds);

}  // namespace
