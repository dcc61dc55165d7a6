// Image encoders for tests and fuzzing seeds: PNG, JPEG and GIF bytes made
// in memory with libpng, libjpeg and giflib, so no image file is ever
// checked in. Each answers false (and leaves `out` empty) when the library
// refuses the description.
#pragma once

#include <cstdint>
#include <vector>

namespace kvtool {

struct PngImageSpec {
    int width = 1;
    int height = 1;
    int colourType = 6;   // PNG colour type: 0 grey, 2 RGB, 3 palette, 4 grey+alpha, 6 RGBA
    int bitDepth = 8;
    bool interlaced = false;
    std::vector<uint8_t> rows;      // height rows packed as the format stores them (16-bit big-endian)
    std::vector<uint8_t> palette;   // R, G, B triples (palette images)
    std::vector<uint8_t> alphas;    // tRNS entries (palette images)
};
bool EncodePng(const PngImageSpec& spec, std::vector<uint8_t>* out);

struct JpegImageSpec {
    int width = 1;
    int height = 1;
    int components = 3;   // 1 grey, 3 RGB, 4 CMYK
    std::vector<uint8_t> samples;  // width x height x components
    int quality = 95;
    bool progressive = false;
};
bool EncodeJpeg(const JpegImageSpec& spec, std::vector<uint8_t>* out);

struct GifImageSpec {
    int canvasWidth = 1;
    int canvasHeight = 1;
    std::vector<uint8_t> globalMap;  // R, G, B triples; a power-of-two count, or empty
    int left = 0;
    int top = 0;
    int width = 1;
    int height = 1;
    bool interlaced = false;
    std::vector<uint8_t> localMap;   // as globalMap
    int transparentIndex = -1;       // -1: no graphics control block
    std::vector<uint8_t> indices;    // width x height, rows top to bottom
};
bool EncodeGif(const GifImageSpec& spec, std::vector<uint8_t>* out);

}  // namespace kvtool
