/*
 * Builds data files in memory, loads them through the chunk walk and checks the sound records that
 * come out, then the buffers and lengths made from those records. Most tests follow one order:
 * LoadSounds fills the tables, Audio_Prepare makes the buffers, and the Audio_ getters are read
 * afterwards. The tables and the flags g_NewAudioSystem and g_AudioOff are globals, which the
 * fixture sets before each test and clears after it. The later tests write damaged chunks by hand
 * or patch a good file, and expect the walk to fail with a given message.
 */
#include "audio/mixer_interface.h"
#include "game_chunks_writer.h"
#include "sound_file_fixture.h"

namespace {

using soundtest::SoundFileTest;
using soundtest::Wave;

// One kind code from a sound entry and the three flags the loader must derive from it.
struct KindCase {
    uint32_t kind;
    bool streamed, compressed, decompressOnLoad;
};

class SoundKindTest : public SoundFileTest, public testing::WithParamInterface<KindCase> {};

TEST_P(SoundKindTest, KindCodeSetsTheFlags)
{
    const KindCase k = GetParam();
    ASSERT_TRUE(LoadSounds({Sound("s", k.kind)}, {{true, Wave(4)}}));
    const SoundAsset* r = Audio_GetSound(0);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->streamed, k.streamed);
    EXPECT_EQ(r->compressed, k.compressed);
    EXPECT_EQ(r->decompressOnLoad, k.decompressOnLoad);
}
// The codes lie on both sides of 100: 1, 99 and 100 give a streamed, compressed sound, while 101
// gives a plain one. 102 sets only compressed and 103 only decompressOnLoad. 0 and 150 set no
// flag, so neither end falls into a neighbouring case.
INSTANTIATE_TEST_SUITE_P(Codes, SoundKindTest,
                         testing::Values(KindCase{0, false, false, false}, KindCase{1, true, true, false},
                                         KindCase{99, true, true, false}, KindCase{100, true, true, false},
                                         KindCase{101, false, false, false}, KindCase{102, false, true, false},
                                         KindCase{103, false, false, true}, KindCase{150, false, false, false}));

TEST_F(SoundFileTest, EntriesFillTheRecordsAndEmptySlotsStayEmpty)
{
    // This sound takes audio entry 1, not 0, so a loader that paired sounds and audio by position
    // (this is slot 2) would fail the size check below.
    kvtool::SoundSpec quiet = Sound("quiet", 101, 1);
    quiet.volume = 0.25f;
    kvtool::SoundSpec gap;
    gap.present = false;
    std::string out;
    ASSERT_TRUE(LoadSounds({Sound("boom"), gap, quiet}, {{true, Wave(4)}, {true, Wave(8)}}, true, &out));
    EXPECT_NE(out.find("Audio_Load()\n"), std::string::npos);
    EXPECT_NE(out.find("Audio_WAVs()\n"), std::string::npos);
    // The empty slot is counted, which keeps the index of each later sound equal to its place in
    // the file.
    ASSERT_EQ(Audio_GetSoundCount(), 3);
    EXPECT_STREQ(Audio_GetSoundName(0), "boom");
    EXPECT_EQ(Audio_GetSoundName(1), nullptr);
    EXPECT_EQ(Audio_GetSound(1), nullptr);
    const SoundAsset* r = Audio_GetSound(2);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(r->fileName, "quiet.wav");
    EXPECT_FLOAT_EQ(r->gain, 0.25f);
    EXPECT_FLOAT_EQ(r->pitch, 1.0f);
    EXPECT_EQ(r->alBuffer, 0);
    // A length of -1 means not computed yet; loading alone doesn't work it out.
    EXPECT_FLOAT_EQ(r->length, -1.0f);
    EXPECT_EQ(r->channels, 1);
    ASSERT_NE(r->embedded, nullptr);
    // The size leaves out the entry's own byte count: Wave(8) is 44 header bytes plus 8 frames of
    // 2 bytes, 60 in all, against 52 for Wave(4).
    EXPECT_EQ(r->embeddedSize, Wave(8).size());
    EXPECT_EQ(Audio_FindSoundByName("quiet"), 2);
    // The lookup is case sensitive and answers -1 when nothing matches.
    EXPECT_EQ(Audio_FindSoundByName("Quiet"), -1);
    EXPECT_STREQ(Audio_GetName(0), "boom");
    // Audio_GetName gives a printable text for an empty slot and for an index past the end, where
    // Audio_GetSoundName gives null for the empty slot.
    EXPECT_STREQ(Audio_GetName(1), "<undefined>");
    EXPECT_STREQ(Audio_GetName(7), "<undefined>");
}

// Slots 0 and 1 share the name, and the lookup must answer 1. Both records stay in the table.
TEST_F(SoundFileTest, RepeatedNamesFindTheLast)
{
    ASSERT_TRUE(LoadSounds({Sound("a"), Sound("a"), Sound("b")}, {{true, Wave(4)}}));
    EXPECT_EQ(Audio_FindSoundByName("a"), 1);
}

TEST_F(SoundFileTest, WithoutTheNewAudioOptionNothingIsRead)
{
    std::string out;
    // The fixture has already set g_NewAudioSystem, so it is the option stored in the file that
    // stops the load. The walk itself still succeeds.
    ASSERT_TRUE(LoadSounds({Sound("a")}, {{true, Wave(4)}}, false, &out));
    EXPECT_EQ(Audio_GetSoundCount(), 0);
    EXPECT_EQ(out.find("Audio_Load()\n"), std::string::npos);
}

TEST_F(SoundFileTest, PrepareMakesABufferOfEveryWaveSound)
{
    ASSERT_TRUE(LoadSounds({Sound("a", 101, 0), Sound("b", 0, 1), Sound("bad", 101, 2)},
                           {{true, Wave(4)}, {true, Wave(2205, 22050)}, {true, {1, 2, 3}}}));
    EXPECT_TRUE(Audio_Prepare());
    EXPECT_GT(Audio_GetSound(0)->alBuffer, 0);
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0);
    EXPECT_EQ(Audio_GetSound(2)->alBuffer, 0);  // not a WAVE file: no buffer, no failure
    // 2205 frames at 22050 per second last 0.1 seconds.
    EXPECT_NEAR(Audio_SoundLength(1), 0.1f, 1e-6);
}

TEST_F(SoundFileTest, ClearingTheSoundsDeletesTheirBuffers)
{
    ASSERT_TRUE(LoadSounds({Sound("a")}, {{true, Wave(4)}}));
    Audio_Prepare();
    // The id is copied out first because the record that holds it does not outlive
    // Audio_ClearSounds.
    const uint32_t buffer = uint32_t(Audio_GetSound(0)->alBuffer);
    EXPECT_TRUE(alIsBuffer(buffer));
    Audio_ClearSounds();
    EXPECT_FALSE(alIsBuffer(buffer));
    EXPECT_EQ(Audio_GetSoundCount(), 0);
}

TEST_F(SoundFileTest, CompressedSoundsKeepTheirBytesAndDecodedOnesGetNoBufferYet)
{
    // One sound of each kind that gets no buffer from Audio_Prepare: compressed (102),
    // decompressed on load (103) and streamed (1). The first two share audio entry 0.
    ASSERT_TRUE(LoadSounds({Sound("c", 102, 0), Sound("d", 103, 0), Sound("s", 1, 99)}, {{true, {7, 8, 9, 10}}}));
    EXPECT_TRUE(Audio_Prepare());
    const SoundAsset* c = Audio_GetSound(0);
    // The embedded pointer stands at the entry's 4-byte count, so the compressed data begins 4
    // bytes later and is the four bytes 7 to 10.
    EXPECT_EQ(c->compressedData, c->embedded + 4);
    EXPECT_EQ(c->compressedSize, 4u);
    EXPECT_EQ(c->alBuffer, 0);
    EXPECT_EQ(Audio_GetSound(1)->alBuffer, 0);
    EXPECT_EQ(Audio_GetSound(2)->embedded, nullptr);  // an index past the list names no entry
}

// The fixture sets the group count to 0. The sound asks for group 2, yet its record must say 0 and
// its audio must be bound.
TEST_F(SoundFileTest, WithoutGroupsEverySoundIsBoundToGroupZero)
{
    ASSERT_TRUE(LoadSounds({Sound("a", 101, 0, 2)}, {{true, Wave(4)}}));
    EXPECT_EQ(Audio_GetSound(0)->audioGroup, 0);
    EXPECT_NE(Audio_GetSound(0)->embedded, nullptr);
    Audio_Prepare();
    EXPECT_GT(Audio_GetSound(0)->alBuffer, 0);
}

TEST_F(SoundFileTest, ASoundOfAnotherGroupHasNoAudioUntilItsGroupLoads)
{
    // The count has to be set before loading, since the group decides during the load whether a
    // record gets its audio. Both sounds name audio entry 0, so only the group can explain the
    // difference.
    SetAudioGroupCount(3);
    ASSERT_TRUE(LoadSounds({Sound("a", 101, 0, 2), Sound("b", 101, 0, 0)}, {{true, Wave(4)}}));
    Audio_Prepare();
    EXPECT_EQ(Audio_GetSound(0)->embedded, nullptr);
    EXPECT_EQ(Audio_GetSound(0)->alBuffer, 0);
    EXPECT_GT(Audio_GetSound(1)->alBuffer, 0);
}

TEST_F(SoundFileTest, TheLengthOfAWaveSoundIsComputedOnceAndStored)
{
    ASSERT_TRUE(LoadSounds({Sound("a")}, {{true, Wave(11025, 22050)}}));
    Audio_Prepare();
    // Audio_Prepare leaves the length at -1; the first call of Audio_SoundLength computes 11025 /
    // 22050 = 0.5 and stores it in the record.
    EXPECT_FLOAT_EQ(Audio_GetSound(0)->length, -1.0f);
    EXPECT_NEAR(Audio_SoundLength(0), 0.5f, 1e-6);
    EXPECT_NEAR(Audio_GetSound(0)->length, 0.5f, 1e-6);
    Audio_GetSound(0)->length = 3.0f;  // the stored value is what is returned from now on
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), 3.0f);
    EXPECT_FLOAT_EQ(Audio_SoundLength(5), -1.0f);
    // With the system off, even a stored length is not returned.
    g_NewAudioSystem = false;
    EXPECT_FLOAT_EQ(Audio_SoundLength(0), -1.0f);
}

// One number space serves several kinds of sound: file sounds from 0, buffer sounds from 100000,
// streams from 300000 and voices above 400000. Audio_Exists does not always agree with
// Audio_GetSound: it denies the buffer sound that is there, and accepts 300000 although no stream
// was made.
TEST_F(SoundFileTest, IdSpacesAndExistence)
{
    ASSERT_TRUE(LoadSounds({Sound("a"), Sound("s", 100)}, {{true, Wave(4)}}));
    g_SoundTables.bufferSounds.push_back(std::make_unique<SoundAsset>());
    EXPECT_NE(Audio_GetSound(100000), nullptr);
    EXPECT_FALSE(Audio_Exists(100000));  // buffer sounds are never reported
    EXPECT_TRUE(Audio_Exists(250000));   // with no queue at all
    EXPECT_TRUE(Audio_Exists(300000));
    EXPECT_TRUE(Audio_Exists(399999));
    EXPECT_TRUE(Audio_Exists(0));
    EXPECT_FALSE(Audio_Exists(2));
    EXPECT_FALSE(Audio_Exists(-1));
    EXPECT_FALSE(Audio_Exists(400001));
    EXPECT_EQ(Audio_GetType(0), 0);
    EXPECT_EQ(Audio_GetType(1), 1);
    EXPECT_EQ(Audio_GetType(400001), -1);
    EXPECT_EQ(Audio_GetSound(200000), nullptr);
    g_AudioOff = true;
    EXPECT_FALSE(Audio_Exists(0));
    EXPECT_EQ(Audio_GetType(0), -1);
}

TEST_F(SoundFileTest, DestroyedStreamsAreNotFound)
{
    g_SoundTables.streams.push_back(std::make_unique<SoundAsset>());
    EXPECT_NE(Audio_GetSound(300000), nullptr);
    // A destroyed stream keeps its slot in the vector, so the lookup has to test the flag as well
    // as the index.
    g_SoundTables.streams[0]->destroyed = true;
    EXPECT_EQ(Audio_GetSound(300000), nullptr);
}

// ---- bad input -------------------------------------------------------------

// A SOND or AUDO body by hand, placed where the writer puts the chunk.
std::vector<uint8_t> Words(std::initializer_list<uint32_t> words)
{
    // Each word goes out low byte first, so 3 becomes 03 00 00 00, the order ReadLE32 reads.
    std::vector<uint8_t> b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; ++i) b.push_back(uint8_t(w >> (8 * i)));
    return b;
}

// A hand-made chunk body and a part of the message its refusal must print. The name becomes part
// of the test's name, so it may hold only letters, digits and underscores.
struct BadChunk {
    const char* name;
    const char* tag;
    std::vector<uint8_t> body;
    const char* message;
};

class BadSoundChunkTest : public SoundFileTest, public testing::WithParamInterface<BadChunk> {};

TEST_P(BadSoundChunkTest, IsRefusedAndReadsNothing)
{
    const BadChunk& c = GetParam();
    kvtool::DataFileWriter w;
    kvtool::OptionsSpec options;
    options.loadAudioGroups = true;
    kvtool::SetOptionsChunk(w, options);
    // An AUDO case needs a sound in place first: the checks below then show that the record
    // survives but gets no audio.
    if (std::string(c.tag) == "AUDO") kvtool::SetSoundsChunk(w, {Sound("a")});
    w.AddRawChunk(c.tag, c.body);
    Load(Build(w));
    std::string out, err;
    EXPECT_FALSE(ScanAndWalk(&out, &err));
    EXPECT_NE((out + err).find(c.message), std::string::npos) << out << err;
    if (std::string(c.tag) == "SOND") {
        EXPECT_EQ(Audio_GetSoundCount(), 0);
    } else {
        ASSERT_NE(Audio_GetSound(0), nullptr);
        EXPECT_EQ(Audio_GetSound(0)->embedded, nullptr);
    }
}

// The bodies sit at the edges of the checks. SondCountPastChunk claims 3 entries with room for 2
// offsets. For SondHugeCount, 4 + 4 * 0xFFFFFFFF comes to 0 in 32 bits, so a bounds check in that
// width would let it pass.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadSoundChunkTest,
    testing::Values(BadChunk{"SondCutCount", "SOND", {1, 0}, "count missing"},
                    BadChunk{"SondCountPastChunk", "SOND", Words({3, 0, 0}), "count exceeds the chunk"},
                    BadChunk{"SondHugeCount", "SOND", Words({0xFFFFFFFF}), "count exceeds the chunk"},
                    BadChunk{"SondEntryPastFile", "SOND", Words({1, 0x7FFFFFF0}), "sound entry outside the file"},
                    BadChunk{"SondEntryCutAtEnd", "SOND", Words({1, 0xFFFFFFFF}), "sound entry outside the file"},
                    BadChunk{"AudoCutCount", "AUDO", {1, 0, 0}, "count missing"},
                    BadChunk{"AudoCountPastChunk", "AUDO", Words({2, 0}), "count exceeds the chunk"},
                    BadChunk{"AudoEntryPastFile", "AUDO", Words({1, 0xFFFFFFF0}), "audio entry outside the file"}),
    [](const testing::TestParamInfo<BadChunk>& info) { return std::string(info.param.name); });

// An entry whose texts or byte count point outside the file, patched into a good file.
TEST_F(SoundFileTest, EntryTextsAndEntryLengthsOutsideTheFileAreRefused)
{
    // Fields 0 and 12 are the places of the name and file name offsets within the sound entry; -1
    // selects the byte count of the audio entry instead.
    for (int field : {0, 12, -1}) {
        kvtool::DataFileWriter w;
        kvtool::SetGameSounds(w, {Sound("a")}, {{true, Wave(4)}});
        std::vector<uint8_t> bytes = Build(w);
        ChunkWalker walker(bytes.data(), bytes.size());
        ChunkRef c;
        std::string error;
        size_t sond = 0, audo = 0;
        while (walker.Next(&c, &error)) {
            if (std::memcmp(c.tag, "SOND", 4) == 0) sond = c.data;
            if (std::memcmp(c.tag, "AUDO", 4) == 0) audo = c.data;
        }
        ASSERT_NE(sond, 0u);
        ASSERT_NE(audo, 0u);
        // The chunk starts with its count, so the first offset is 4 bytes in. It counts from the
        // start of the file, not of the chunk.
        const uint32_t entry = ReadLE32(bytes.data() + sond + 4);
        if (field >= 0) {
            // The file's size is the smallest offset that lies outside it.
            const uint32_t past = uint32_t(bytes.size());
            std::memcpy(bytes.data() + entry + field, &past, 4);
        } else {
            const uint32_t audio = ReadLE32(bytes.data() + audo + 4);
            // Added to an offset in 32 bits this count wraps round to 16 bytes before it, so a
            // check on the wrapped sum would not notice it.
            const uint32_t huge = 0xFFFFFFF0u;
            std::memcpy(bytes.data() + audio, &huge, 4);
        }
        Load(bytes);
        std::string out, err;
        EXPECT_FALSE(ScanAndWalk(&out, &err)) << field;
        EXPECT_NE((out + err).find(field == 0    ? "sound name outside the file"
                                   : field == 12 ? "sound file name outside the file"
                                                 : "audio entry outside the file"),
                  std::string::npos)
            << out << err;
    }
}

}  // namespace
