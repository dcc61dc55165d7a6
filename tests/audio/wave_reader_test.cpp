// The WAVE reader: accepted layouts, the buffer it makes (samples referenced
// in place), and every refusal. Inputs are copied into blocks of exactly their
// length, so a read past the end shows under the address sanitizer.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "audio/wave_reader.h"
#include "mixer_fixture.h"
#include "wave_bytes.h"

namespace {

using wavetest::WaveBytes;

class WaveReaderTest : public mixertest::MixerTest {
protected:
    // Reads a copy of exactly `bytes.size()` bytes, kept for the buffer's life.
    uint32_t Read(const std::vector<uint8_t>& bytes)
    {
        // An empty input still gets a block of its own, so the reader sees a non-null pointer with
        // length 0. The null pointer is tested separately.
        held.emplace_back(new uint8_t[bytes.size()]);
        std::copy(bytes.begin(), bytes.end(), held.back().get());
        return Wave_CreateBuffer(held.back().get(), static_cast<int64_t>(bytes.size()));
    }
    // The mixer's buffers point into these blocks, so they must outlast each read. The vector may
    // grow, but that moves only the pointers and not the blocks.
    std::vector<std::unique_ptr<uint8_t[]>> held;
};

// The length is given because the text holds zero bytes and would otherwise end after the first
// one. As 16-bit mono it is the frames 1, 2, 3 and 4.
const std::string kFourFrames("\x01\x00\x02\x00\x03\x00\x04\x00", 8);

TEST_F(WaveReaderTest, AcceptedLayoutsMakeABufferOverTheSamples)
{
    struct Case {
        const char* what;
        WaveBytes wave;
        int32_t format;
        // Where the samples start: 12 bytes of RIFF header, 24 of fmt chunk and 8 of data header
        // make 44. The LIST chunk adds 8 + 8 for 60, the longer fmt adds 2 for 46, and the padded
        // 3-byte chunk adds 8 + 4 for 56.
        uint32_t dataOffset;
    };
    std::vector<Case> cases = {
        {"plain", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("data", kFourFrames), AL_FORMAT_MONO16, 44},
        {"LIST between", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("LIST", "INFOabcd").Chunk("data", kFourFrames),
         AL_FORMAT_MONO16, 60},
        {"18-byte fmt", WaveBytes().Fmt(1, 1, 22050, 16, 18).Chunk("data", kFourFrames), AL_FORMAT_MONO16, 46},
        {"odd chunk padded", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("junk", "abc").Chunk("data", kFourFrames),
         AL_FORMAT_MONO16, 56},
        {"8-bit stereo", WaveBytes().Fmt(1, 2, 22050, 8).Chunk("data", kFourFrames), AL_FORMAT_STEREO8, 44},
        {"16-bit stereo", WaveBytes().Fmt(1, 2, 22050, 16).Chunk("data", kFourFrames), AL_FORMAT_STEREO16, 44},
        {"8-bit mono, odd data at the end without pad", WaveBytes().Fmt(1, 1, 22050, 8).Chunk("data", "xyz", false),
         AL_FORMAT_MONO8, 44},
        {"chunks after data not read", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("data", kFourFrames).Text("bad!").U32(999),
         AL_FORMAT_MONO16, 44},
    };
    for (const Case& c : cases) {
        const uint32_t id = Read(c.wave.bytes);
        ASSERT_NE(id, 0u) << c.what;
        const MixerBuffer* buffer = Buffer(id);
        EXPECT_EQ(buffer->format, c.format) << c.what;
        EXPECT_EQ(buffer->frequency, 22050) << c.what;
        EXPECT_EQ(buffer->data, held.back().get() + c.dataOffset) << c.what;  // in place
        EXPECT_EQ(alGetError(), AL_NO_ERROR);
    }
}

TEST_F(WaveReaderTest, RefusedDataGivesZeroAndLeavesNoBuffer)
{
    const std::vector<uint8_t> good = WaveBytes().Fmt(1, 1, 22050, 16).Chunk("data", kFourFrames).bytes;
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    // Each input has one fault. The 6-byte bodies are whole frames for 24 bits or 3 channels, so
    // only the format can be refused. "data past the end" declares 8 bytes and has 7. A size of
    // 0xFFFFFFFF would wrap a 32-bit end position back into the file.
    std::vector<Case> cases = {
        {"empty", {}},
        {"RIFF only", std::vector<uint8_t>(good.begin(), good.begin() + 4)},
        {"header cut", std::vector<uint8_t>(good.begin(), good.begin() + 10)},
        {"not RIFF", WaveBytes().Text("RIFX").bytes},
        {"float samples", WaveBytes().Fmt(3, 1, 22050, 32).Chunk("data", kFourFrames).bytes},
        {"24-bit", WaveBytes().Fmt(1, 1, 22050, 24).Chunk("data", std::string(6, '\0')).bytes},
        {"3 channels", WaveBytes().Fmt(1, 3, 22050, 16).Chunk("data", std::string(6, '\0')).bytes},
        {"rate 0", WaveBytes().Fmt(1, 1, 0, 16).Chunk("data", kFourFrames).bytes},
        {"short fmt", WaveBytes().Text("fmt ").U32(14).U16(1).U16(1).U32(22050).U32(0).U16(2).Chunk("data", kFourFrames).bytes},
        {"data before fmt", WaveBytes().Chunk("data", kFourFrames).Fmt(1, 1, 22050, 16).bytes},
        {"data past the end", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"chunk past the end", WaveBytes().Fmt(1, 1, 22050, 16).Text("LIST").U32(0xFFFFFFFFu).bytes},
        {"chunk id without size", WaveBytes().Fmt(1, 1, 22050, 16).Text("data").U16(8).bytes},
        {"no data chunk", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("LIST", "abc", false).bytes},
        {"odd 16-bit data", WaveBytes().Fmt(1, 1, 22050, 16).Chunk("data", "abc").bytes},
    };
    // A WAVE id in the third word is needed even when the rest is fine.
    std::vector<uint8_t> notWave = good;
    // Byte 8 is the first letter of the WAVE id, after "RIFF" and the 4-byte size.
    notWave[8] = 'X';
    cases.push_back({"not WAVE", notWave});
    for (const Case& c : cases) {
        EXPECT_EQ(Read(c.bytes), 0u) << c.what;
        // A refusal must not leave a half-made buffer in the context's list either.
        EXPECT_EQ(context->bufferHead, nullptr) << c.what;
        alGetError();
    }
    EXPECT_EQ(Wave_CreateBuffer(nullptr, 100), 0u);
}

TEST_F(WaveReaderTest, NoCurrentContextGivesZero)
{
    // The input is the plain layout accepted above, so only the missing context can explain the 0.
    // The context is put back before the fixture tears down.
    alcMakeContextCurrent(nullptr);
    EXPECT_EQ(Read(WaveBytes().Fmt(1, 1, 22050, 16).Chunk("data", kFourFrames).bytes), 0u);
    alcMakeContextCurrent(context);
}

}  // namespace
