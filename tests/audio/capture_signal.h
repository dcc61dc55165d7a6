// Known capture input for the capture and recording tests: float samples
// whose 16-bit conversions are all different and none is 0, so a run of
// them can be found again in what the device delivers.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "audio/mixer_device.h"

namespace capturetest {

// n samples; sample i converts to ((i + seed) mod 16,000) + 1.
inline std::vector<float> Signal(size_t n, size_t seed)
{
    std::vector<float> s(n);
    for (size_t i = 0; i < n; ++i) s[i] = (float((i + seed) % 16000 + 1) + 0.5f) / 32768.0f;
    return s;
}

inline int16_t Converted(float s) { return int16_t(s * 32767.0f); }

inline void WriteFloats(const std::string& path, const std::vector<float>& samples)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fwrite(samples.data(), sizeof(float), samples.size(), f);
    std::fclose(f);
}

// Reads the device's ring until `count` samples came (bounded wait).
inline std::vector<int16_t> Collect(ALCdevice_struct* device, size_t count)
{
    std::vector<int16_t> got;
    for (int i = 0; i < 2000 && got.size() < count; ++i) {
        const int32_t n = device->CaptureAvailable();
        if (n > 0) {
            const size_t at = got.size();
            got.resize(at + size_t(n));
            device->CaptureRead(got.data() + at, n);
        } else {
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
    }
    return got;
}

// `got` is silence, then the signal from some sample on, exactly, then
// silence again (the input file ended).
inline void ExpectSignalRun(const std::vector<int16_t>& got, const std::vector<float>& signal)
{
    size_t k = 0;
    while (k < got.size() && got[k] == 0) ++k;
    ASSERT_LT(k, got.size()) << "no input arrived";
    size_t i = 0;
    while (i < signal.size() && Converted(signal[i]) != got[k]) ++i;
    ASSERT_LT(i, signal.size()) << "sample " << got[k] << " is not in the input";
    const size_t run = std::min(signal.size() - i, got.size() - k);
    // Capture started a few packets into the input at most.
    EXPECT_GE(run, size_t(4096));
    for (size_t j = 0; j < run; ++j) ASSERT_EQ(got[k + j], Converted(signal[i + j])) << "at input sample " << i + j;
    for (size_t j = k + run; j < got.size(); ++j) ASSERT_EQ(got[j], 0) << j;
}

}  // namespace capturetest
