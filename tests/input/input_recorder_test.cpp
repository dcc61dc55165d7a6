// The script-level recorder: the recording file read back by hand (inflated
// with zlib, every field at its offset), playback of it into the frame
// tables, the random generator restored, and the refusals and bad files.
#include <gtest/gtest.h>

#include <zlib.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/byte_order.h"
#include "core/console.h"
#include "core/random.h"
#include "data/buffer_table.h"
#include "input/input_recorder.h"
#include "input/io_state.h"
#include "pad_events.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// A stream that failed to open yields no characters, so a missing file comes back as an empty
// vector. The failure then shows in Inflate, whose Z_OK check an empty input cannot pass.
std::vector<uint8_t> ReadFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Opening for output truncates, so a test may write over a recording it has just saved under the
// same name. The stream closes on return, so the bytes are on disk before the next load.
void WriteFile(const std::string& path, const std::vector<uint8_t>& bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<uint8_t> Inflate(const std::vector<uint8_t>& packed)
{
    // uncompress needs room for the whole result up front and fails when it runs out. The largest
    // recording made here is 90 + 3 * 3092 = 9366 bytes, far below these 4 MiB.
    std::vector<uint8_t> out(1 << 22);
    // In and out: the capacity going in, the number of bytes produced coming back, which the
    // resize below trims to.
    uLongf length = out.size();
    EXPECT_EQ(uncompress(out.data(), &length, packed.data(), packed.size()), Z_OK);
    out.resize(length);
    return out;
}

std::vector<uint8_t> Deflate(const std::vector<uint8_t>& bytes)
{
    // compressBound gives the worst case for one compress call, so even input that does not shrink
    // fits.
    std::vector<uint8_t> out(compressBound(bytes.size()));
    uLongf length = out.size();
    EXPECT_EQ(compress(out.data(), &length, bytes.data(), bytes.size()), Z_OK);
    out.resize(length);
    return out;
}

int32_t Int(const std::vector<uint8_t>& bytes, size_t offset)
{
    // A field past the end reads as INT32_MIN instead of touching memory outside the vector, so a
    // short file fails as a wrong value. With 90 bytes the last readable offset is 86.
    return offset + 4 <= bytes.size() ? static_cast<int32_t>(ReadLE32(&bytes[offset])) : INT32_MIN;
}

// Runs each test in its own save folder. The recorder, the input tables, the async queue and the
// random generator are global, so they are put back before and after, or one test's leftovers
// would reach the next.
class InputRecorderTest : public testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure in Enter ends SetUp here. Googletest then skips the test body but still
        // runs TearDown.
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("input_recorder_"));
        InputRecorder_Reset();
        IO_Clear();
        AsyncRequests_FreeAll();
        Random_SetSeed(0);
    }
    void TearDown() override
    {
        InputRecorder_Reset();
        IO_Clear();
        AsyncRequests_FreeAll();
        folders_.Leave();
    }
    // A recording of `frames` frames with key 65 held from the second frame,
    // saved as `name`; gives the inflated bytes.
    std::vector<uint8_t> Record(int32_t flags, int32_t frames, const char* name = "rec.bin")
    {
        IO_StartRecording(flags);
        for (int32_t i = 0; i < frames; ++i) {
            // The first record has the key up and all later ones have it down, so g_KeyHeld[65]
            // alone tells whether playback got past the first frame.
            g_KeyHeld[65] = i > 0;
            // Devices 0 and 9 get different values that change per frame (10, 11, ... and 90, 91,
            // ...), so a mix-up of devices or frames shows in the bytes.
            g_MouseX[0] = 10 + i;
            g_MouseX[9] = 90 + i;
            IO_RecordFrame();
        }
        // With frames = 0 the loop does not run and the saved file holds the header alone.
        IO_SaveRecording(name);
        return Inflate(ReadFile(folders_.save + "/" + name));
    }
    testsupport::TempGameFolders folders_;
};

TEST_F(InputRecorderTest, RecordingHeaderFields)
{
    // Two draws move the generator away from its freshly seeded state. The snapshot is taken right
    // before recording starts, which is the state the header has to hold.
    Random_SetSeed(1234);
    Random_Next();
    Random_Next();
    const RandomState state = Random_GetState();
    const std::vector<uint8_t> bytes = Record(kRecordFlagKeyboard, 3);
    // Fatal, because the bytes up to 89 are indexed directly below.
    ASSERT_GE(bytes.size(), 90u);
    // 51 51 00 00 read as little-endian is 0x5151 = 20817, the version that the bad-file cases
    // below treat as the current one.
    EXPECT_EQ(bytes[0], 0x51);
    EXPECT_EQ(bytes[1], 0x51);
    EXPECT_EQ(bytes[2], 0);
    EXPECT_EQ(bytes[3], 0);
    EXPECT_EQ(static_cast<uint32_t>(Int(bytes, 4)), state.seed);
    EXPECT_EQ(static_cast<uint32_t>(Int(bytes, 8)), state.index);
    // The 16 words fill offsets 12 to 75, which puts the next field at 76.
    for (int32_t i = 0; i < 16; ++i) EXPECT_EQ(static_cast<uint32_t>(Int(bytes, 12 + 4 * i)), state.words[i]) << i;
    EXPECT_EQ(Int(bytes, 76), 0);
    EXPECT_EQ(Int(bytes, 80), 3) << "the count is patched in on saving";
    EXPECT_EQ(Int(bytes, 84), kRecordFlagKeyboard);
    EXPECT_EQ(bytes[88], 4) << "no name yet: the missing-text form";
    EXPECT_EQ(bytes[89], 0);
    ASSERT_EQ(bytes.size(), 90u + 3 * 3092);
    // Frame 2's keyboard record: last key, key, then held/released/pressed
    // of each key.
    const size_t frame2 = 90 + 3092;
    // Key 65's group starts 8 + 65 * 12 = 788 bytes into a record: offset 3970 in the file for
    // frame 2, where the key is held, and 878 for frame 1, where it is not.
    EXPECT_EQ(Int(bytes, frame2 + 8 + 65 * 12), 1);
    EXPECT_EQ(Int(bytes, 90 + 8 + 65 * 12), 0);
    EXPECT_EQ(g_InputRecorder.RecordBuffer, -1) << "freed once saved";
}

// One flag combination and the bytes that a single frame takes with it, header not counted.
struct FlagsCase {
    int32_t flags;
    int32_t recordBytes;
};

class RecordSizeTest : public InputRecorderTest, public testing::WithParamInterface<FlagsCase> {};

TEST_P(RecordSizeTest, FrameRecordBytes)
{
    // Two frames are needed so that the second record's start can be checked as well as the total
    // size.
    const std::vector<uint8_t> bytes = Record(GetParam().flags, 2);
    EXPECT_EQ(bytes.size(), 90u + 2u * GetParam().recordBytes);
    EXPECT_EQ(InputRecorder_FrameRecordSize(GetParam().flags), GetParam().recordBytes);
    // Without mouse data there is no x to look at, and with flags 0 or 8 nothing follows the
    // header at all. The same offset holds for 5 and 7, so mouse data comes before keyboard data.
    if (GetParam().flags & (kRecordFlagDevice0 | kRecordFlagAllDevices)) {
        EXPECT_EQ(Int(bytes, 90), 10) << "device 0's x first";
        EXPECT_EQ(Int(bytes, 90 + GetParam().recordBytes), 11);
    }
}

// One device takes 84 bytes and all ten take 840. Flags 3 also give 840, not 924: device 0 is not
// stored twice when all devices are recorded.
INSTANTIATE_TEST_SUITE_P(Flags, RecordSizeTest,
                         testing::Values(FlagsCase{4, 3092}, FlagsCase{1, 84}, FlagsCase{2, 840}, FlagsCase{3, 840},
                                         FlagsCase{5, 84 + 3092}, FlagsCase{7, 840 + 3092}, FlagsCase{0, 0},
                                         FlagsCase{8, 0}));

TEST_F(InputRecorderTest, PlaybackRestoresInputAndRandomNumbers)
{
    Random_SetSeed(77);
    IO_StartRecording(kRecordFlagAllDevices | kRecordFlagKeyboard);
    // Drawn after the recording starts, so the state saved in the header comes before both numbers
    // and playback can give them again.
    const uint32_t first = Random_Next(), second = Random_Next();
    g_KeyHeld[65] = 1;
    g_KeyboardKey = 65;
    g_MouseX[9] = 321;
    g_MouseY[4] = -8;
    g_MouseHeld[9][4] = 1;
    g_MouseWheelDown[2] = 1;
    g_AnyKeyHeld = 1;
    IO_RecordFrame();
    IO_SaveRecording("run.rec");

    // What was recorded is wiped or changed from here on, the seed included, so the checks below
    // can pass only if playback brings the values back.
    IO_Clear();
    for (int32_t d = 0; d < kMouseDeviceCount; ++d) IO_ResetMouseDevice(d);
    g_MouseX[9] = g_MouseY[4] = 0;
    g_MouseWheelDown[2] = 0;
    g_KeyboardLastChar = 'z';  // not in the record: keeps its live value
    Random_SetSeed(5);
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_StartPlayback("run.rec");
    IO_BeginPlayback();
    EXPECT_EQ(console.text, "Found input playback of 1 frames \n");
    EXPECT_TRUE(g_InputRecorder.playing);
    // Checked before any frame is played: the generator is restored by the time playback has
    // begun, not by the first frame.
    EXPECT_EQ(Random_Next(), first) << "the recorded run's numbers come back";
    EXPECT_EQ(Random_Next(), second);

    IO_PlaybackFrame();
    EXPECT_EQ(g_KeyHeld[65], 1);
    EXPECT_EQ(g_KeyboardKey, 65);
    EXPECT_EQ(g_MouseX[9], 321);
    EXPECT_EQ(g_MouseY[4], -8);
    EXPECT_EQ(g_MouseHeld[9][4], 1);
    EXPECT_EQ(g_MouseWheelDown[2], 1);
    EXPECT_EQ(g_AnyKeyHeld, 1);
    EXPECT_EQ(g_KeyboardLastChar, 'z');
    EXPECT_EQ(g_InputRecorder.frameIndex, 1);
}

TEST_F(InputRecorderTest, EndOfDataStopsOnceAndPostsTheEvent)
{
    Record(kRecordFlagKeyboard, 2, "two.rec");
    IO_StartPlayback("two.rec");
    IO_BeginPlayback();
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    // Two calls use up both records and playback still counts as running. Only the third call
    // finds nothing left, at position 90 + 2 * 3092 = 6274, and stops.
    IO_PlaybackFrame();
    IO_PlaybackFrame();
    EXPECT_TRUE(g_InputRecorder.playing) << "both whole frames are played";
    EXPECT_EQ(g_KeyHeld[65], 1);
    IO_PlaybackFrame();
    EXPECT_FALSE(g_InputRecorder.playing);
    const int32_t size = 90 + 2 * 3092;
    EXPECT_EQ(console.text, "Ending playback as we have reached the end of the buffer " + std::to_string(size) + "\n");
    std::vector<std::string> types;
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next) {
        const auto* payload = static_cast<const AsyncEventPayload*>(r->payload);
        ASSERT_NE(payload, nullptr);
        EXPECT_EQ(payload->kind, ASYNC_SYSTEM_EVENT);
        CDS_Map* map = DsMap_Get(payload->mapId);
        ASSERT_NE(map, nullptr);
        RValue key{};
        CreateStringValue(&key, "type");
        const DsMapEntry* e = map->Find(key);
        // Released before the assertion below, which returns from the test on failure and would
        // otherwise leak the string.
        ReleaseValue(&key);
        ASSERT_NE(e, nullptr);
        types.push_back(e->value.str->text);
    }
    // Comparing the whole list checks the count too: a second event would add an element.
    EXPECT_EQ(types, std::vector<std::string>{"ReplayPlaybackStopped"});
    // IO_Update plays only while playing: the live input is used again.
}

TEST_F(InputRecorderTest, SavingTwiceAndRefusals)
{
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_StartRecording(4);
    IO_StartRecording(4);
    EXPECT_EQ(console.text, "Input already recording, can't record\n");
    console.text.clear();
    IO_SaveRecording("a.rec");
    // The first save freed the buffer, so the second one has nothing to write.
    IO_SaveRecording("a.rec");
    EXPECT_EQ(console.text, "Unable to find RecordBuffer, can't save recording\n");

    console.text.clear();
    IO_StartPlayback("a.rec");
    IO_BeginPlayback();
    // Dropped so that only the two refusals are compared.
    console.text.clear();
    IO_StartRecording(4);
    IO_BeginPlayback();
    EXPECT_EQ(console.text, "Input already playing back, can't record\nInput already playing back\n");
}

TEST_F(InputRecorderTest, LoadWhileRecordingIsSkipped)
{
    Record(kRecordFlagDevice0, 1, "other.rec");
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_StartRecording(kRecordFlagKeyboard);
    IO_RecordFrame();
    const RandomState before = Random_GetState();
    IO_StartPlayback("other.rec");
    IO_BeginPlayback();
    EXPECT_EQ(console.text, "Input already recording, can't playback\n");
    EXPECT_FALSE(g_InputRecorder.playing);
    // The other file was made with the device 0 flag, so header fields taken from it would show
    // here.
    EXPECT_EQ(g_InputRecorder.flags, kRecordFlagKeyboard) << "the recording keeps its flags";
    EXPECT_EQ(g_InputRecorder.frameCount, 1);
    EXPECT_EQ(Random_GetState().index, before.index);
}

TEST_F(InputRecorderTest, ReplacedPlaybackBufferIsFreed)
{
    Record(kRecordFlagKeyboard, 1, "one.rec");
    int32_t capacity = 0;
    IO_StartPlayback("one.rec");
    // The baseline is taken with one playback buffer already loaded. Each further load has to free
    // the buffer it replaces, or the count grows.
    const int32_t used = Buffers_CountUsed(&capacity);
    IO_StartPlayback("one.rec");
    IO_StartPlayback("one.rec");
    EXPECT_EQ(Buffers_CountUsed(&capacity), used);
}

// Files that cannot be played: the message, and IO_BeginPlayback does not
// start (it would play the header's bytes as input).
struct BadFileCase {
    // Becomes the end of the test's name, so it has to be unique and use only letters, digits and
    // underscores.
    const char* name;
    std::vector<uint8_t> inflated;  // empty: the file is missing
    bool packed;                    // false: the bytes are stored as they are
    // Searched for inside the console text, so a fragment is enough.
    const char* message;
};

// All bytes but the version are zero. Below 4 bytes the version does not fit and is left out, so
// Header(20817, 2) is just two zero bytes.
std::vector<uint8_t> Header(int32_t version, int32_t size)
{
    std::vector<uint8_t> bytes(static_cast<size_t>(size), 0);
    if (size >= 4) WriteLE32(bytes.data(), static_cast<uint32_t>(version));
    return bytes;
}

class BadPlaybackFileTest : public InputRecorderTest, public testing::WithParamInterface<BadFileCase> {};

TEST_P(BadPlaybackFileTest, RefusedAndNotStarted)
{
    const BadFileCase& c = GetParam();
    if (!c.inflated.empty()) WriteFile(folders_.save + "/bad.rec", c.packed ? Deflate(c.inflated) : c.inflated);
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_StartPlayback("bad.rec");
    IO_BeginPlayback();
    EXPECT_FALSE(g_InputRecorder.playing);
    EXPECT_NE(console.text.find(c.message), std::string::npos) << console.text;
    IO_PlaybackFrame();
    EXPECT_EQ(g_KeyHeld[0], 0);
}

// "no_name_end" stops at byte 88, exactly where the name would start, so no terminator is found.
// "not_zlib" fails at its first byte: the low four bits of 0x51 are 1, while zlib data has 8
// there.
INSTANTIATE_TEST_SUITE_P(
    Files, BadPlaybackFileTest,
    testing::Values(BadFileCase{"missing", {}, true, "Unable to load file unable to playback input bad.rec\n"},
                    BadFileCase{"version", Header(20816, 200), true, "Version mismatch in input playback 20816 to 20817 \n"},
                    BadFileCase{"short", Header(20817, 2), true, "Input playback is cut short: 2 bytes, no header\n"},
                    BadFileCase{"no_name_end", Header(20817, 88), true, "no whole header"},
                    BadFileCase{"not_zlib", std::vector<uint8_t>(64, 0x51), false, "does not inflate"}),
    [](const testing::TestParamInfo<BadFileCase>& info) { return std::string(info.param.name); });

// A file that cannot be played, loaded while another plays, leaves the
// running playback and its data alone.
TEST_F(InputRecorderTest, BadLoadLeavesTheRunningPlayback)
{
    Record(kRecordFlagKeyboard, 3, "good.rec");
    WriteFile(folders_.save + "/old.rec", Deflate(Header(20816, 200)));
    IO_StartPlayback("good.rec");
    IO_BeginPlayback();
    IO_PlaybackFrame();
    const int32_t id = g_InputRecorder.PlayBuffer;
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_StartPlayback("old.rec");
    EXPECT_EQ(console.text, "Version mismatch in input playback 20816 to 20817 \n");
    EXPECT_EQ(g_InputRecorder.PlayBuffer, id);
    // These play the second and third frames. Playback is still on afterwards, because the end is
    // noticed only by a call that finds no record.
    IO_PlaybackFrame();
    IO_PlaybackFrame();
    EXPECT_EQ(g_KeyHeld[65], 1) << "the third frame of the good file";
    EXPECT_TRUE(g_InputRecorder.playing);
}

// A cut-off last record is not played: only whole records are.
TEST_F(InputRecorderTest, CutOffRecordIsNotPlayed)
{
    std::vector<uint8_t> bytes = Record(kRecordFlagKeyboard, 2, "cut.rec");
    // Leaves 6174 of 6274 bytes. The second record starts at 3182 and keeps 2992 of its 3092
    // bytes. Key 65's held field at 3970 is still present, so applying the partial record would
    // show the key as held.
    bytes.resize(bytes.size() - 100);
    WriteFile(folders_.save + "/cut.rec", Deflate(bytes));
    IO_StartPlayback("cut.rec");
    IO_BeginPlayback();
    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    IO_PlaybackFrame();
    EXPECT_TRUE(g_InputRecorder.playing);
    EXPECT_EQ(g_KeyHeld[65], 0) << "frame 1 had the key up";
    IO_PlaybackFrame();
    EXPECT_FALSE(g_InputRecorder.playing);
    EXPECT_EQ(g_KeyHeld[65], 0) << "frame 2 is cut short and not applied";
}

// The name read from a playback file goes into every later recording.
TEST_F(InputRecorderTest, NameOfTheLoadedFileIsKept)
{
    std::vector<uint8_t> bytes = Header(20817, 88);
    // The name follows the 88 fixed bytes and ends with a zero byte.
    for (char c : std::string("demo")) bytes.push_back(static_cast<uint8_t>(c));
    bytes.push_back(0);
    WriteFile(folders_.save + "/named.rec", Deflate(bytes));
    IO_StartPlayback("named.rec");
    EXPECT_EQ(g_InputRecorder.name, "demo");
    const std::vector<uint8_t> made = Record(kRecordFlagKeyboard, 0, "next.rec");
    // 88 fixed bytes, four letters and the terminator; no frames follow.
    ASSERT_EQ(made.size(), 93u);
    // The explicit length 5 keeps the zero byte in the expected string.
    EXPECT_EQ(std::string(made.begin() + 88, made.end()), std::string("demo\0", 5));
}

}  // namespace
