// Ogg Vorbis fixtures for the audio tests: sines encoded by the helper
// program (tests/audio/fixture/ogg_fixture.c), which also decodes them with
// the reference decoder. The helper runs as a child process because the
// reference library and the runtime's decoder export the same names.
#pragma once

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "audio/sound_assets.h"

namespace oggtest {

struct OggSpec {
    int channels;
    int rate;
    long frames;
};

inline bool RunFixture(std::vector<std::string> args)
{
    args.insert(args.begin(), KORVELT_OGG_FIXTURE);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0) return false;
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return false;
    return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

inline std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::string TempPath(const std::string& name)
{
    return ::testing::TempDir() + "korvelt_ogg_" + std::to_string(getpid()) + "_" + name;
}

// Encodes a sine file at `path`; false when the helper failed.
inline bool EncodeFile(const OggSpec& s, const std::string& path)
{
    return RunFixture({"encode", path, std::to_string(s.channels), std::to_string(s.rate), std::to_string(s.frames)});
}

// The encoded bytes and the reference decoder's 16-bit samples of one sine.
struct OggFixture {
    std::vector<uint8_t> ogg;
    std::vector<int16_t> reference;
};

inline OggFixture Encode(const OggSpec& s)
{
    OggFixture f;
    const std::string base = TempPath(std::to_string(s.channels) + "_" + std::to_string(s.rate) + "_" +
                                      std::to_string(s.frames));
    const std::string ogg = base + ".ogg", pcm = base + ".pcm";
    EXPECT_TRUE(EncodeFile(s, ogg));
    EXPECT_TRUE(RunFixture({"decode", ogg, pcm}));
    f.ogg = ReadFile(ogg);
    const std::vector<uint8_t> bytes = ReadFile(pcm);
    f.reference.resize(bytes.size() / 2);
    for (size_t i = 0; i < f.reference.size(); ++i)
        f.reference[i] = int16_t(uint16_t(bytes[2 * i] | (bytes[2 * i + 1] << 8)));
    std::remove(ogg.c_str());
    std::remove(pcm.c_str());
    return f;
}

// Sets the granule position of the stream's last page (the total the
// decoder reports) and reseals that page's checksum.
inline void SetLastGranule(std::vector<uint8_t>& ogg, uint64_t granule)
{
    size_t page = 0;
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(&ogg[i], "OggS", 4) == 0) page = i;
    for (int b = 0; b < 8; ++b) ogg[page + 6 + size_t(b)] = uint8_t(granule >> (8 * b));
    const size_t segments = ogg[page + 26];
    size_t length = 27 + segments;
    for (size_t i = 0; i < segments; ++i) length += ogg[page + 27 + i];
    for (int b = 0; b < 4; ++b) ogg[page + 22 + size_t(b)] = 0;
    uint32_t crc = 0;
    for (size_t i = 0; i < length; ++i) {
        crc ^= uint32_t(ogg[page + i]) << 24;
        for (int bit = 0; bit < 8; ++bit) crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    for (int b = 0; b < 4; ++b) ogg[page + 22 + size_t(b)] = uint8_t(crc >> (8 * b));
}

// The largest difference between `samples` and `reference` from `from`.
inline int MaxDifference(const int16_t* samples, size_t count, const std::vector<int16_t>& reference, size_t from = 0)
{
    int worst = 0;
    for (size_t i = 0; i < count; ++i) {
        const int d = std::abs(int(samples[i]) - int(reference[(from + i) % reference.size()]));
        if (d > worst) worst = d;
    }
    return worst;
}

// A sound record over the Ogg bytes (which the caller keeps), added to the
// asset table as "layer" from "layer.ogg"; its index.
inline int32_t AddOggSound(const std::vector<uint8_t>& ogg, float gain, bool compressed = true)
{
    auto s = std::make_unique<SoundAsset>();
    s->fileName = "layer.ogg";
    s->compressed = compressed;
    s->compressedData = ogg.data();
    s->compressedSize = uint32_t(ogg.size());
    s->gain = gain;
    g_SoundTables.assets.push_back(std::move(s));
    g_SoundTables.names.emplace_back("layer");
    return int32_t(g_SoundTables.assets.size() - 1);
}

}  // namespace oggtest
