// Seeds of image_decode_fuzz: small PNG, JPEG and GIF images of each kind the decoders convert, made by the
// image encoders.
#include <string>
#include <utility>
#include <vector>

#include "seed_writer.h"
#include "image_encoders.h"

namespace {

// One small image of each kind the decoders treat apart.
bool WriteImageSeeds(const std::filesystem::path& folder)
{
    std::vector<std::pair<std::string, std::vector<uint8_t>>> images;
    // The bytes parameter is a reference because the encoder call sits in the same argument list:
    // the body reads the buffer only after the encoder has filled it. The image is stored as a
    // copy, so the next encoding can reuse the buffer.
    auto add = [&](const std::string& name, bool made, std::vector<uint8_t>& bytes) {
        if (made) images.emplace_back(name, bytes);
        return made;
    };
    std::vector<uint8_t> bytes;
    struct PngSeed {
        const char* name;
        int colour, depth;
        bool interlaced;
    };
    for (const PngSeed& p : {PngSeed{"rgba.png", 6, 8, false}, PngSeed{"rgb16.png", 2, 16, false},
                             PngSeed{"grey1.png", 0, 1, false}, PngSeed{"greyalpha.png", 4, 8, true},
                             PngSeed{"palette.png", 3, 4, false}}) {
        kvtool::PngImageSpec spec;
        spec.width = 5;
        spec.height = 4;
        spec.colourType = p.colour;
        spec.bitDepth = p.depth;
        spec.interlaced = p.interlaced;
        // Samples per pixel by PNG colour type: 6 is RGBA, 2 is RGB, 4 is grey with alpha, and
        // grey (0) and palette (3) have one.
        const int channels = p.colour == 6 ? 4 : p.colour == 2 ? 3 : p.colour == 4 ? 2 : 1;
        // Rows are packed and rounded up to whole bytes: five 4-bit palette pixels are 20 bits, so
        // 3 bytes, and five 16-bit RGB pixels are 30 bytes.
        const size_t rowBytes = (static_cast<size_t>(spec.width) * channels * p.depth + 7) / 8;
        for (size_t i = 0; i < rowBytes * spec.height; ++i) spec.rows.push_back(static_cast<uint8_t>(i * 29));
        if (p.colour == 3) {
            // Sixteen RGB entries cover every index a 4-bit pixel can hold. Only the first three
            // get an alpha; PNG treats the entries after them as opaque.
            for (int i = 0; i < 16 * 3; ++i) spec.palette.push_back(static_cast<uint8_t>(i * 5));
            spec.alphas = {0, 64, 128};
        }
        if (!add(p.name, kvtool::EncodePng(spec, &bytes), bytes)) return false;
    }
    for (int components : {1, 3}) {
        for (bool progressive : {false, true}) {
            kvtool::JpegImageSpec spec;
            // Neither 9 nor 7 is a multiple of the 8-pixel JPEG block, so the images end in partly
            // used blocks.
            spec.width = 9;
            spec.height = 7;
            spec.components = components;
            spec.progressive = progressive;
            spec.quality = 50;
            for (int i = 0; i < spec.width * spec.height * components; ++i) spec.samples.push_back(static_cast<uint8_t>(i * 13));
            const std::string name = "image" + std::to_string(components) + (progressive ? "p" : "") + ".jpg";
            if (!add(name, kvtool::EncodeJpeg(spec, &bytes), bytes)) return false;
        }
    }
    for (bool interlaced : {false, true}) {
        kvtool::GifImageSpec spec;
        spec.canvasWidth = 8;
        spec.canvasHeight = 9;
        // The 6 by 8 image at (1, 1) stays inside the 8 by 9 canvas but leaves its top row and
        // both outer columns uncovered. Eight rows are also enough for each of the four GIF
        // interlace passes to have a row.
        spec.left = 1;
        spec.top = 1;
        spec.width = 6;
        spec.height = 8;
        spec.interlaced = interlaced;
        spec.transparentIndex = 3;
        for (int i = 0; i < 8 * 3; ++i) spec.globalMap.push_back(static_cast<uint8_t>(i * 11));
        if (interlaced) spec.localMap = spec.globalMap;
        // Indices run from 0 to 7, matching the eight map entries, and so include the transparent
        // index 3.
        for (int i = 0; i < spec.width * spec.height; ++i) spec.indices.push_back(static_cast<uint8_t>(i % 8));
        if (!add(interlaced ? "interlaced.gif" : "offset.gif", kvtool::EncodeGif(spec, &bytes), bytes)) return false;
    }
    // "RAW " texture blocks: 32-bit and 16-bit pixels, and one that claims
    // more pixels than it holds.
    auto raw = [](uint32_t width, uint32_t height, uint32_t format, size_t pixelBytes) {
        std::vector<uint8_t> b;
        // The first word, written low byte first, spells "RAW "; width, height and format follow
        // in the same order.
        for (uint32_t word : {0x20574152u, width, height, format})
            for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(word >> (8 * i)));
        for (size_t i = 0; i < pixelBytes; ++i) b.push_back(static_cast<uint8_t>(i * 7));
        return b;
    };
    images.emplace_back("rgba.raw", raw(5, 3, 0, 5 * 3 * 4));
    images.emplace_back("rgb565.raw", raw(4, 4, 1, 4 * 4 * 2));
    // 4 * 4 pixels of 32 bits need 64 bytes, but only 20 follow the header.
    images.emplace_back("short.raw", raw(4, 4, 0, 20));
    // Files are written only once every image has been made, so an encoder failure leaves none
    // behind.
    for (const auto& [name, image] : images) {
        if (!WriteSeedFile(folder / name, image.data(), image.size())) return false;
    }
    return true;
}

const SeedWriterRegistration kRegistration("image_decode_fuzz", WriteImageSeeds);

}  // namespace
