/*
 * Trains a 256-entry palette on a sample of a frame's pixels, then answers nearest-colour queries
 * against it. Process runs the stages in a fixed order: Setup seeds network_, Learn pulls its
 * entries towards sampled pixels, Unbias rounds them into colourMap_, and BuildIndex sorts that by
 * green and fills greenIndex_. Search reads only those last two tables, so it needs a finished
 * Process call, and it returns positions in the sorted palette. The pixel pointer is read only
 * while Process runs.
 */
#include "game/gif_neuquant.h"

#include <algorithm>
#include <cmath>
#include <cfloat>

namespace {

constexpr int32_t kCycles = 100;
constexpr int32_t kSpecials = 3;  // black, white, background
constexpr int32_t kBackground = 2;
constexpr int32_t kCutNetSize = NeuQuant::kNetSize - kSpecials;
constexpr int32_t kMaxNetPos = NeuQuant::kNetSize - 1;
constexpr int32_t kInitRadius = 32;
constexpr int32_t kRadiusBiasShift = 6;
constexpr int32_t kRadiusBias = 1 << kRadiusBiasShift;
constexpr int32_t kInitBiasRadius = kInitRadius * kRadiusBias;
constexpr int32_t kRadiusDecrement = 30;
constexpr double kInitAlpha = 1 << 10;
constexpr double kGamma = 1024.0;
constexpr double kBeta = 1.0 / 1024.0;
constexpr double kBetaGamma = kBeta * kGamma;
constexpr int32_t kSampling = 30;
constexpr int32_t kPrimes[] = {499, 491, 487, 503};

// The biased radius carries 6 fraction bits, so small decays add up: the initial 2048 gives 32.
// Anything below 128 gives 0, which turns neighbour updates off.
int32_t RadiusOf(double biasRadius)
{
    const int32_t radius = static_cast<int32_t>(biasRadius) >> kRadiusBiasShift;
    return radius <= 1 ? 0 : radius;
}

}  // namespace

void NeuQuant::Process(const uint32_t* pixels, int32_t count)
{
    pixels_ = pixels;
    count_ = count;
    Setup();
    if (count_ > 0) Learn();
    Unbias();
    BuildIndex();
}

void NeuQuant::Setup()
{
    for (int32_t c = 0; c < 3; ++c) {
        network_[0][c] = 0.0;
        network_[1][c] = 255.0;
        // The background entry is black until Learn stores the first sampled pixel in it.
        network_[2][c] = 0.0;
    }
    for (int32_t i = kSpecials; i < kNetSize; ++i) {
        // An even grey ramp, from 0 at entry 3 to about 254 at entry 255, so the learned entries
        // start out spread over the brightness range.
        const double v = 255.0 * (i - kSpecials) / kCutNetSize;
        network_[i][0] = network_[i][1] = network_[i][2] = v;
    }
    for (int32_t i = 0; i < kNetSize; ++i) {
        freq_[i] = 1.0 / kNetSize;
        bias_[i] = 0.0;
    }
}

void NeuQuant::Learn()
{
    // One pixel in 30 is sampled. Fewer than 30 pixels give no samples, and the palette stays as
    // Setup made it. A frame of 300,000 pixels gives 10,000 samples and a decay after each 100, so
    // 100 decays in all.
    const int32_t samples = count_ / kSampling;
    // Frames under 3,000 pixels sample fewer than 100 pixels: the schedule
    // then steps after every sample instead of dividing by zero.
    const int32_t delta = std::max(samples / kCycles, 1);
    double alpha = kInitAlpha;
    double biasRadius = kInitBiasRadius;
    int32_t radius = RadiusOf(biasRadius);
    // This is integer division: 30 + 29 / 3 is 39, so alpha loses a 39th of itself at each decay.
    const double alphaDecrement = 30 + (kSampling - 1) / 3;
    int32_t step = kPrimes[3];
    // A prime that does not divide the count shares no factor with it, so the walk reaches every
    // pixel before repeating one and the samples spread over the frame. A count of 998 is 2 * 499,
    // so it takes 491.
    for (int32_t prime : kPrimes) {
        if (count_ % prime != 0) {
            step = prime;
            break;
        }
    }
    int64_t position = 0;
    for (int32_t i = 0; i < samples; ++i) {
        const uint32_t p = pixels_[position];
        const double b = (p >> 16) & 0xFF;
        const double g = (p >> 8) & 0xFF;
        const double r = p & 0xFF;
        if (i == 0) {
            network_[kBackground][0] = b;
            network_[kBackground][1] = g;
            network_[kBackground][2] = r;
        }
        int32_t j = SpecialFind(b, g, r);
        if (j < 0) j = Contest(b, g, r);
        // An exact match with a fixed entry trains nothing, which keeps those three entries
        // unchanged. The first sample always ends this way, as it has just become the background
        // or equals black or white.
        if (j >= kSpecials) {
            // The fraction starts at 1, so until the first decay a winning entry lands exactly on
            // its sample.
            const double a = alpha / kInitAlpha;
            AlterSingle(a, j, b, g, r);
            if (radius > 0) AlterNeighbours(a, radius, j, b, g, r);
        }
        position = (position + step) % count_;
        if ((i + 1) % delta == 0) {
            alpha -= alpha / alphaDecrement;
            biasRadius -= biasRadius / kRadiusDecrement;
            radius = RadiusOf(biasRadius);
        }
    }
}

// Exact comparison works on these doubles because the fixed entries and the samples are whole
// numbers from 0 to 255.
int32_t NeuQuant::SpecialFind(double b, double g, double r) const
{
    for (int32_t i = 0; i < kSpecials; ++i) {
        if (network_[i][0] == b && network_[i][1] == g && network_[i][2] == r) return i;
    }
    return -1;
}

// Returns the entry to train: the one with the smallest distance minus bias. Bias grows for
// entries that seldom come closest, so they get a turn: at distance 50 with bias 30 an entry
// scores 20 and beats one at distance 25 with bias 0. This keeps a few entries from taking all the
// samples.
int32_t NeuQuant::Contest(double b, double g, double r)
{
    double bestDistance = DBL_MAX;
    double bestBiasDistance = DBL_MAX;
    int32_t best = kSpecials;
    int32_t bestBiased = kSpecials;
    for (int32_t i = kSpecials; i < kNetSize; ++i) {
        const double* n = network_[i];
        const double distance = std::fabs(n[0] - b) + std::fabs(n[1] - g) + std::fabs(n[2] - r);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = i;
        }
        const double biasDistance = distance - bias_[i];
        if (biasDistance < bestBiasDistance) {
            bestBiasDistance = biasDistance;
            bestBiased = i;
        }
        freq_[i] -= kBeta * freq_[i];
        bias_[i] += kBetaGamma * freq_[i];
    }
    // The charge goes to the truly closest entry, not to the one returned, so a frequent winner
    // gradually loses its advantage.
    freq_[best] += kBeta;
    bias_[best] -= kBetaGamma;
    return bestBiased;
}

// Moves the entry the fraction alpha of the way to the sample: with 0.25, a channel at 100 and a
// sample at 200 give 125.
void NeuQuant::AlterSingle(double alpha, int32_t i, double b, double g, double r)
{
    double* n = network_[i];
    n[0] -= alpha * (n[0] - b);
    n[1] -= alpha * (n[1] - g);
    n[2] -= alpha * (n[2] - r);
}

void NeuQuant::AlterNeighbours(double alpha, int32_t radius, int32_t i, double b, double g, double r)
{
    // Both bounds are exclusive. The lower one is at least 2, so the walk down stops at entry 3
    // and leaves the fixed entries alone.
    const int32_t lo = std::max(i - radius, kSpecials - 1);
    const int32_t hi = std::min(i + radius, kNetSize);
    const double radiusSquared = double(radius) * radius;
    int32_t up = i + 1;
    int32_t down = i - 1;
    int32_t d = 0;
    while (up < hi || down > lo) {
        // The pull weakens with distance from the winner. With radius 4 the three neighbours on
        // each side get 1, 15/16 and 12/16 of alpha.
        const double a = alpha * (radiusSquared - double(d) * d) / radiusSquared;
        ++d;
        if (up < hi) AlterSingle(a, up++, b, g, r);
        if (down > lo) AlterSingle(a, down--, b, g, r);
    }
}

void NeuQuant::Unbias()
{
    for (int32_t i = 0; i < kNetSize; ++i) {
        for (int32_t c = 0; c < 3; ++c) {
            colourMap_[i][c] = std::clamp(static_cast<int32_t>(network_[i][c] + 0.5), 0, 255);
        }
        // Keeps the learned position, as BuildIndex is about to move the rows.
        colourMap_[i][3] = i;
    }
}

// Sorts by green with a selection sort and fills the index in the same pass. A green that occurs
// maps to the middle of its run, and one that does not maps to the next higher entry. For greens
// 0, 0, 0, 5 the index holds 1 for green 0 and 3 for greens 1 to 4.
void NeuQuant::BuildIndex()
{
    int32_t previous = 0;
    int32_t start = 0;
    for (int32_t i = 0; i < kNetSize; ++i) {
        int32_t smallest = i;
        int32_t smallValue = colourMap_[i][1];
        for (int32_t j = i + 1; j < kNetSize; ++j) {
            if (colourMap_[j][1] < smallValue) {
                smallest = j;
                smallValue = colourMap_[j][1];
            }
        }
        if (smallest != i) std::swap(colourMap_[i], colourMap_[smallest]);
        if (smallValue != previous) {
            greenIndex_[previous] = (start + i) >> 1;
            for (int32_t j = previous + 1; j < smallValue; ++j) greenIndex_[j] = i;
            previous = smallValue;
            start = i;
        }
    }
    // The loop writes a run only when the next one starts, so the last run is closed here, and
    // greens above it map to the last entry.
    greenIndex_[previous] = (start + kMaxNetPos) >> 1;
    for (int32_t j = previous + 1; j < 256; ++j) greenIndex_[j] = kMaxNetPos;
}

int32_t NeuQuant::Search(int32_t blue, int32_t green, int32_t red) const
{
    // Larger than the greatest possible distance between two colours, 3 * 255 = 765, so the first
    // entry considered is accepted.
    int32_t bestDistance = 1000;
    int32_t best = 0;
    int32_t up = greenIndex_[std::clamp(green, 0, 255)];
    int32_t down = up - 1;
    auto consider = [&](int32_t at, int32_t greenDistance) {
        int32_t distance = std::abs(greenDistance) + std::abs(colourMap_[at][0] - blue);
        // Green and blue alone can already rule an entry out before red is added.
        if (distance >= bestDistance) return;
        distance += std::abs(colourMap_[at][2] - red);
        if (distance < bestDistance) {
            bestDistance = distance;
            best = at;
        }
    };
    while (up < kNetSize || down >= 0) {
        if (up < kNetSize) {
            const int32_t greenDistance = colourMap_[up][1] - green;
            // The palette is sorted by green, so the gap only grows in this direction. Once it
            // alone reaches the best distance, no further entry here can win and this side ends;
            // the downward side stops by the same rule.
            if (greenDistance >= bestDistance) {
                up = kNetSize;
            } else {
                consider(up++, greenDistance);
            }
        }
        if (down >= 0) {
            const int32_t greenDistance = green - colourMap_[down][1];
            if (greenDistance >= bestDistance) {
                down = -1;
            } else {
                consider(down--, greenDistance);
            }
        }
    }
    return best;
}
