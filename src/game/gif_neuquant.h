// The neural-net colour quantiser of the GIF writer (floating-point form):
// learns a 256-colour palette from a frame's pixels, keeping black, white and
// the frame's first sampled colour (its background) as fixed entries, then
// maps each pixel to the nearest palette entry through a green-sorted index.
#pragma once

#include <cstdint>

class NeuQuant {
public:
    static constexpr int32_t kNetSize = 256;

    // pixels: count 32-bit pixels with red in bits 0-7, green 8-15, blue
    // 16-23. Learns and builds the sorted palette; count must be above 0.
    void Process(const uint32_t* pixels, int32_t count);
    // The sorted-palette position nearest to the colour.
    int32_t Search(int32_t blue, int32_t green, int32_t red) const;
    // Entry i of the sorted palette: {blue, green, red, learned index}.
    const int32_t* Colour(int32_t i) const { return colourMap_[i]; }

private:
    void Setup();
    void Learn();
    void Unbias();
    void BuildIndex();
    int32_t SpecialFind(double b, double g, double r) const;
    int32_t Contest(double b, double g, double r);
    void AlterSingle(double alpha, int32_t i, double b, double g, double r);
    void AlterNeighbours(double alpha, int32_t radius, int32_t i, double b, double g, double r);

    double network_[kNetSize][3] = {};  // blue, green, red
    double bias_[kNetSize] = {};
    double freq_[kNetSize] = {};
    int32_t colourMap_[kNetSize][4] = {};
    int32_t greenIndex_[256] = {};
    const uint32_t* pixels_ = nullptr;
    int32_t count_ = 0;
};
