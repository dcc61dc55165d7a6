/*
 * Checks whole-sound Ogg decoding against sines whose samples a reference decoder has already
 * produced. An asset points at encoded bytes held by the test, Decompress runs it through
 * DecompressOgg with the debug console captured, and the resulting mixer buffer is compared in
 * format, size and samples. Damaged bytes and altered totals take the same path, so the printed
 * text and the returned id are judged together. The remaining tests call the sound info readers,
 * the size calculation and the in-memory read and seek callbacks directly. An asset holds only a
 * pointer, so its byte vector must outlive the calls that use it.
 */
#include <cstring>
#include <limits>

#include "audio/mixer_interface.h"
#include "audio/ogg_decode.h"
#include "audio/sound_assets.h"
#include "mixer_fixture.h"
#include "ogg_files.h"
#include "support/recording_console.h"

namespace {

using oggtest::OggSpec;
using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

class OggDecodeTest : public mixertest::MixerTest {
protected:
    // A compressed sound over `bytes` (kept by the caller).
    static SoundAsset Compressed(const std::vector<uint8_t>& bytes, const char* name = "sine.ogg")
    {
        SoundAsset s;
        s.fileName = name;
        s.compressed = true;
        // Only the address is stored: the vector must neither be destroyed nor grow while the
        // asset is in use.
        s.compressedData = bytes.data();
        s.compressedSize = uint32_t(bytes.size());
        return s;
    }

    // Decodes the whole sound; the buffer (its data handed to the buffer).
    uint32_t Decompress(SoundAsset* sound, std::string* printed = nullptr)
    {
        RecordingConsole console;
        ConsoleCapture capture(DebugConsole, console);
        const uint32_t id = DecompressOgg(sound);
        // Id 0 means nothing was decoded, so there is no buffer to take over the data.
        if (id) alBufferOwnData(id);
        if (printed) *printed = console.text;
        return id;
    }
};

class WholeSoundTest : public OggDecodeTest, public testing::WithParamInterface<OggSpec> {};

// Mono and stereo, both rates, short and long: every encoded frame comes
// back, each sample within 2 LSB of the reference decoder.
TEST_P(WholeSoundTest, DecodesExactlyTheEncodedFramesCloseToTheReference)
{
    const OggSpec spec = GetParam();
    const oggtest::OggFixture f = oggtest::Encode(spec);
    ASSERT_FALSE(f.ogg.empty());
    // The reference is interleaved, so it counts samples rather than frames: 40,000 stereo frames
    // give 80,000 values.
    ASSERT_EQ(f.reference.size(), size_t(spec.frames) * size_t(spec.channels));
    SoundAsset sound = Compressed(f.ogg);
    std::string printed;
    const uint32_t id = Decompress(&sound, &printed);
    ASSERT_NE(id, 0u);
    // An exact match also proves that no size warning or error followed the opening line.
    EXPECT_EQ(printed, "Decoding ogg sine.ogg ...\n");
    const MixerBuffer* b = Buffer(id);
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->format, spec.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16);
    EXPECT_EQ(b->frequency, spec.rate);
    // Two bytes a sample: 1,000 mono frames make 2,000 bytes. This has to be an ASSERT, because
    // the comparison below reads that many samples from the buffer.
    ASSERT_EQ(size_t(b->size), f.reference.size() * 2);
    EXPECT_LE(oggtest::MaxDifference(static_cast<const int16_t*>(b->data), f.reference.size(), f.reference), 2);
}

INSTANTIATE_TEST_SUITE_P(Sines, WholeSoundTest,
                         testing::Values(OggSpec{1, 22050, 1000}, OggSpec{2, 22050, 40000},
                                         OggSpec{1, 44100, 90000}, OggSpec{2, 44100, 3000}));

TEST_F(OggDecodeTest, InfoGivesRateChannelsFramesAndLength)
{
    const oggtest::OggFixture f = oggtest::Encode({2, 22050, 11025});
    SoundAsset sound = Compressed(f.ogg);
    Ogg_ReadSoundInfo(&sound);
    EXPECT_EQ(sound.sampleRate, 22050);
    EXPECT_EQ(sound.channels, 2);
    // The total counts frames, not samples of both channels: 11,025 at 22,050 Hz is half a second,
    // stereo or not.
    EXPECT_EQ(sound.totalSamples, 11025);
    EXPECT_FLOAT_EQ(sound.length, 0.5f);
}

TEST_F(OggDecodeTest, AStreamedSoundWithoutItsFileIsReportedAndLeftUnread)
{
    SoundAsset sound;
    sound.fileName = "no_such_music.ogg";
    sound.streamed = sound.compressed = true;
    RecordingConsole console;
    {
        ConsoleCapture capture(DebugConsole, console);
        Ogg_ReadSoundInfo(&sound);
    }
    // Only the start of the message is matched; what follows "at " is left open.
    EXPECT_NE(console.text.find("can't find file for no_such_music.ogg at "), std::string::npos);
    EXPECT_FALSE(sound.resolvedPath.has_value());
    EXPECT_EQ(sound.sampleRate, 0);
    // The second half asks for the same sound through Ogg_ResolveSoundInfo, which must stay silent
    // when there is no resolved path.
    console.text.clear();
    {
        ConsoleCapture capture(DebugConsole, console);
        Ogg_ResolveSoundInfo(&sound);
    }
    EXPECT_EQ(console.text, "");
}

TEST_F(OggDecodeTest, AStreamedSoundsFileIsReadThroughItsResolvedPath)
{
    const std::string path = oggtest::TempPath("info.ogg");
    ASSERT_TRUE(oggtest::EncodeFile({1, 44100, 22050}, path));
    SoundAsset sound;
    sound.fileName = "info.ogg";
    sound.streamed = sound.compressed = true;
    sound.resolvedPath = path;
    Ogg_ResolveSoundInfo(&sound);
    // Removed before the checks, since the values wanted are already in the asset and a failing
    // check then leaves no file behind.
    std::remove(path.c_str());
    EXPECT_EQ(sound.sampleRate, 44100);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.totalSamples, 22050);
    EXPECT_FLOAT_EQ(sound.length, 0.5f);
}

// Bytes that are not an Ogg stream, and a stream cut short, never allocate
// from what they claim.
TEST_F(OggDecodeTest, BadBytesAreRefusedWithTheOpeningError)
{
    // A repeated single byte can't contain the "OggS" mark that begins a page, so opening must
    // fail.
    const std::vector<uint8_t> junk(300, 0x5A);
    SoundAsset sound = Compressed(junk, "junk.ogg");
    std::string printed;
    EXPECT_EQ(Decompress(&sound, &printed), 0u);
    EXPECT_NE(printed.find("Error -"), std::string::npos);
    EXPECT_NE(printed.find(" opening ogg stream for junk.ogg\n"), std::string::npos);
}

TEST_F(OggDecodeTest, ACutStreamDecodesWhatIsThereOrNothing)
{
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 20000});
    // The cuts fall inside the first page header (10 of its at least 27 bytes), well into the
    // stream, and just before its end.
    for (size_t keep : {size_t(10), f.ogg.size() / 3, f.ogg.size() - 100}) {
        const std::vector<uint8_t> cut(f.ogg.begin(), f.ogg.begin() + long(keep));
        SoundAsset sound = Compressed(cut);
        const uint32_t id = Decompress(&sound);
        // Both outcomes are accepted. What is pinned is that a buffer, if made, holds no more than
        // the full decode would.
        if (id) {
            EXPECT_LE(size_t(Buffer(id)->size), f.reference.size() * 2) << keep;
            alDeleteBuffers(1, &id);
        }
    }
}

// The total is what the stream claims: one no buffer could hold is refused
// without allocating, and a smaller real stream gives only what it holds.
TEST_F(OggDecodeTest, AClaimedTotalIsCheckedAndNeverTrustedForTheBytes)
{
    // Long enough for several pages: the total comes from the last one.
    const oggtest::OggFixture f = oggtest::Encode({1, 22050, 200000});
    std::vector<uint8_t> huge = f.ogg;
    // 2^40 mono frames at two bytes each are the 2,199,023,255,552 bytes in the message below, far
    // above what a 32-bit size can hold.
    oggtest::SetLastGranule(huge, uint64_t(1) << 40);
    SoundAsset sound = Compressed(huge, "big.ogg");
    std::string printed;
    EXPECT_EQ(Decompress(&sound, &printed), 0u);
    EXPECT_EQ(printed, "Decoding ogg big.ogg ...\n"
                       "ERROR: failed to allocate buffer of 2199023255552 bytes for sound big.ogg\n");

    std::vector<uint8_t> longer = f.ogg;
    // 4,000,000 frames come to 8,000,000 bytes, which passes the size check although only about
    // 200,000 frames are present. The shortfall shows up only after decoding.
    oggtest::SetLastGranule(longer, 4000000);
    sound = Compressed(longer, "long.ogg");
    Ogg_ReadSoundInfo(&sound);
    EXPECT_GT(sound.totalSamples, 3000000);
    const uint32_t id = Decompress(&sound, &printed);
    ASSERT_NE(id, 0u);
    EXPECT_NE(printed.find("Ogg unexpected decompressed size: "), std::string::npos);
    // The expected size is built from the total just read, so the test doesn't depend on the
    // decoder reporting exactly the number written into the page.
    EXPECT_NE(printed.find(" (expected: " + std::to_string(sound.totalSamples * 2) + ")\n"), std::string::npos);
    // About the 200,000 frames there are (the last block is no longer trimmed).
    EXPECT_LT(Buffer(id)->size, 410000);
}

TEST_F(OggDecodeTest, ASoundWithoutCompressedBytesDecodesNothingAndPrintsNothing)
{
    SoundAsset sound;
    std::string printed;
    EXPECT_EQ(Decompress(&sound, &printed), 0u);
    EXPECT_EQ(printed, "");
}

// A result of -1 means refused. Zero frames is a valid size of 0, so callers have to tell the two
// apart.
TEST(OggWholeSoundBytes, UnknownOrOversizedTotalsAreRefused)
{
    struct Case {
        int64_t frames;
        int32_t channels;
        int64_t bytes;
    };
    // The limit is 536,870,911 stereo frames, or 2,147,483,644 bytes. One frame more gives
    // 2,147,483,648, one past the largest 32-bit signed value.
    const int64_t maxStereo = std::numeric_limits<int32_t>::max() / 4;
    for (const Case& c : {Case{0, 1, 0}, Case{1000, 1, 2000}, Case{1000, 2, 4000}, Case{-1, 2, -1},
                          Case{-131, 1, -1}, Case{maxStereo, 2, maxStereo * 4}, Case{maxStereo + 1, 2, -1},
                          Case{int64_t(1) << 40, 1, -1}})
        EXPECT_EQ(Ogg_WholeSoundBytes(c.frames, c.channels), c.bytes) << c.frames << " x " << c.channels;
}

TEST(OggMemSource, ReadsNeverPassTheEnd)
{
    const uint8_t bytes[10] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9};
    OggMemSource s{bytes, sizeof bytes, 0};
    uint8_t out[16] = {};
    // The result counts bytes, not items as fread would: three items of size two return 6.
    EXPECT_EQ(OggMem_Read(out, 2, 3, &s), 6u);
    EXPECT_EQ(OggMem_Tell(&s), 6);
    // Four bytes remain after the first six, so a request for 100 gives 4 and the last one, value
    // 9, lands in out[3].
    EXPECT_EQ(OggMem_Read(out, 1, 100, &s), 4u);
    EXPECT_EQ(out[3], 9);
    EXPECT_EQ(OggMem_Read(out, 1, 1, &s), 0u);
    s.position = 0;
    // A size x count that wraps asks for everything: still only what is left.
    EXPECT_EQ(OggMem_Read(out, size_t(1) << 63, 4, &s), 10u);
    EXPECT_EQ(OggMem_Close(&s), 0);
}

// The end origin counts backwards: offset 4 from the end of ten bytes gives position 6. A target
// past the end fails but leaves the position at 10, while a target before the start or an unknown
// origin fails and leaves it at 5.
TEST(OggMemSource, SeeksByOriginAndStopsAtTheEnd)
{
    const uint8_t bytes[10] = {};
    struct Case {
        size_t from;
        ogg_int64_t offset;
        int origin;
        int result;
        long position;
    };
    // Added to position 5 this would overflow a signed 64-bit value; the expected outcome is the
    // same as for any target past the end.
    const int64_t huge = std::numeric_limits<ogg_int64_t>::max();
    for (const Case& c : {Case{5, 3, SEEK_SET, 0, 3}, Case{5, 2, SEEK_CUR, 0, 7}, Case{5, -5, SEEK_CUR, 0, 0},
                          Case{5, 4, SEEK_END, 0, 6}, Case{5, 0, SEEK_END, 0, 10}, Case{5, 11, SEEK_SET, -1, 10},
                          Case{5, 6, SEEK_CUR, -1, 10}, Case{5, huge, SEEK_CUR, -1, 10},
                          Case{5, -huge, SEEK_END, -1, 10}, Case{5, -1, SEEK_SET, -1, 5},
                          Case{5, 11, SEEK_END, -1, 5}, Case{5, 1, 7, -1, 5}}) {
        // A new source for each case, so that a position left by one case can't affect the next.
        OggMemSource s{bytes, sizeof bytes, c.from};
        EXPECT_EQ(OggMem_Seek(&s, c.offset, c.origin), c.result) << c.offset << " " << c.origin;
        EXPECT_EQ(OggMem_Tell(&s), c.position) << c.offset << " " << c.origin;
    }
}

}  // namespace
