// Streams over files of a throw-away game folder and save area, and the
// audio debug switches.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "audio/audio_streams.h"
#include "audio/ogg_audio.h"
#include "audio/sound_assets.h"
#include "audio/voices.h"
#include "debug/debug_event_log.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// Fixture with throw-away game, save and outside folders. Streams are made from tiny files in them
// and checked through the sound tables and the console text; clearing the sounds before leaving
// the folders ends each test without streams.
class AudioStreamTest : public testing::Test {
protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(folders.Enter("korvelt_streams_")); }
    void TearDown() override
    {
        Audio_ClearSounds();
        folders.Leave();
    }
    static void Touch(const std::string& path)
    {
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        // Four bytes are enough because creating a stream does not decode the file: the record
        // starts with length 0 and one channel.
        std::fputs("OggS", f);
        std::fclose(f);
    }
    std::string Printed(int32_t (*f)(const char*), const char* name, int32_t* result)
    {
        // The console is declared before the capture, so the capture is destroyed first and never
        // refers to a dead console.
        RecordingConsole console;
        ConsoleCapture capture(DebugConsole, console);
        *result = f(name);
        return console.text;
    }
    testsupport::TempGameFolders folders;
};

TEST_F(AudioStreamTest, TheSaveAreaComesBeforeTheGameFolder)
{
    Touch(folders.game + "/music.ogg");
    Touch(folders.game + "/both.ogg");
    // The same name in both places, so the path stored in the record shows which folder won.
    Touch(folders.save + "/both.ogg");
    int32_t id = 0;
    EXPECT_EQ(Printed(Audio_CreateStream, "music.ogg", &id), "create stream 300000\n");
    ASSERT_EQ(id, kStreamIdBase);
    const SoundAsset* r = Audio_GetSound(id);
    ASSERT_NE(r, nullptr);
    EXPECT_TRUE(r->streamed);
    EXPECT_TRUE(r->compressed);
    EXPECT_EQ(r->alBuffer, 0);
    EXPECT_EQ(r->channels, 1);
    EXPECT_EQ(r->length, 0.0f);
    EXPECT_EQ(r->fileName, folders.game + "/music.ogg");
    EXPECT_EQ(r->resolvedPath, folders.game + "/music.ogg");
    EXPECT_EQ(Printed(Audio_CreateStream, "both.ogg", &id), "create stream 300001\n");
    EXPECT_EQ(Audio_GetSound(id)->fileName, folders.save + "/both.ogg");
}

TEST_F(AudioStreamTest, MissingAndRefusedFilesMakeNoStream)
{
    // The file exists, so its refusal comes from the path leaving the sandbox and not from a
    // missing file.
    Touch(folders.outside + "/secret.ogg");
    for (const char* name : {"missing.ogg", "../outside/secret.ogg", ""}) {
        int32_t id = 0;
        // A path leaving the sandbox is also refused by the sandbox, in its own words first.
        const std::string printed = Printed(Audio_CreateStream, name, &id);
        const std::string line = std::string("audio_create_stream : could not file file '") + name + "'\n";
        // Guards the subtraction below: with shorter text the unsigned difference would wrap and
        // substr would throw.
        ASSERT_GE(printed.size(), line.size());
        EXPECT_EQ(printed.substr(printed.size() - line.size()), line);
        EXPECT_EQ(id, -1);
    }
    EXPECT_TRUE(g_SoundTables.streams.empty());
}

TEST_F(AudioStreamTest, ADestroyedStreamIsGoneOnceTheOggSideFreedIt)
{
    Touch(folders.game + "/a.ogg");
    const int32_t a = Audio_CreateStream("a.ogg");
    const int32_t b = Audio_CreateStream("a.ogg");
    // Destroying hides the stream from lookups at once, but the record stays in its slot until the
    // Ogg side's tick. Until then a repeated call still succeeds.
    EXPECT_EQ(Audio_DestroyStream(a), 1);
    EXPECT_EQ(Audio_GetSound(a), nullptr);
    EXPECT_EQ(Audio_DestroyStream(a), 1);  // the record waits for the Ogg side
    g_OggAudio.Tick(g_VoicePool.voices);
    EXPECT_EQ(Audio_DestroyStream(a), -1);
    EXPECT_NE(Audio_GetSound(b), nullptr);
    // The emptied slot is taken by the next stream.
    EXPECT_EQ(Audio_CreateStream("a.ogg"), a);

    RecordingConsole console;
    ConsoleCapture capture(DebugConsole, console);
    // An id in the stream range without a stream fails silently; ids of other kinds also get a
    // message.
    EXPECT_EQ(Audio_DestroyStream(kStreamIdBase + 50), -1);
    EXPECT_TRUE(console.text.empty());
    for (int32_t bad : {5, kBufferSoundIdBase, kVoiceIdBase}) {
        console.text.clear();
        EXPECT_EQ(Audio_DestroyStream(bad), -1);
        EXPECT_EQ(console.text, "audio_destroy_stream : Invalid stream id: " + std::to_string(bad) + "\n");
    }
}

TEST(AudioDebugSwitchTest, TheSwitchesReplaceTheOverlayFlags)
{
    const uint32_t saved = DebugOverlayFlags;
    // Flags set beforehand show that the switch assigns and does not add: or-ing in 16 would give
    // 50.
    DebugOverlayFlags = 2 | 0x20;
    Audio_Debug(true);
    EXPECT_EQ(DebugOverlayFlags, 16u);
    Audio_Debug(false);
    EXPECT_EQ(DebugOverlayFlags, 0u);
    Audio_SyncGroupDebug(3);
    EXPECT_EQ(DebugOverlayFlags, 32u);
    EXPECT_EQ(g_OggAudio.DebugSyncGroup(), 3);
    DebugOverlayFlags = 2 | 16;
    // -1 turns the view off and clears the unrelated flags 2 and 16 as well.
    Audio_SyncGroupDebug(-1);
    EXPECT_EQ(DebugOverlayFlags, 0u);
    EXPECT_EQ(g_OggAudio.DebugSyncGroup(), -1);
    // The flags are global, so the saved value is put back for later tests.
    DebugOverlayFlags = saved;
}

}  // namespace
