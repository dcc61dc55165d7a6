// The digest and base64 built-ins, os_is_paused and the pause pulse, the
// achievement built-ins' checks, and the script-callback queue.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "core/console.h"
#include "core/digest.h"
#include "data/file_whole.h"
#include "game/main_window.h"
#include "platform/window.h"
#include "net/achievement_queue.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "net/platform_update.h"
#include "data/ds_pools.h"
#include "data/ds_stack_queue.h"
#include "net/script_callbacks.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/temp_game_folders.h"
#include "vm/builtin_registry.h"

namespace {

using testsupport::RaisedMessage;

// Checks digests, base64, pausing, achievements and script callbacks through their built-ins and
// the queues behind them. This helper builds expected MD5 text straight from bytes, so the tests
// can state exactly which bytes a Unicode digest covers. The pause tests depend on the order of
// request, Platform_Update and query, as the paused state changes only in the update. The callback
// tests post to a queue kept in the data-structure pools, so the fixture empties the pools and
// forgets the queue after each test.
std::string Md5Hex(const std::vector<uint8_t>& bytes)
{
    Md5Context ctx;
    Md5_Init(&ctx);
    Md5_Update(&ctx, bytes.data(), bytes.size());
    Md5_Final(&ctx);
    std::string out;
    // Two hex digits and the terminating zero that snprintf writes.
    char two[3];
    for (uint8_t b : ctx.digest) {
        // The zero padding keeps every byte two characters wide, so 0x09 becomes "09" and the
        // digest keeps its 32 characters.
        std::snprintf(two, sizeof two, "%02x", b);
        out += two;
    }
    return out;
}

class PlatformDigestTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        ClearBuiltinFunctions();
        RegisterPellixFunctions();
        // The pause state is global; a pulse left by an earlier test would otherwise reach this
        // one.
        Platform_ResetPause();
    }
    void TearDown() override
    {
        ReleaseHeld();
        ClearBuiltinFunctions();
        AchievementQueue_Clear();
        // The callback queue lives in the pools: empty them and forget it, as a
        // game end does, so no later test's queue is read as it.
        Ds_FreeAll();
        ScriptCallbackQueue_Forget();
    }
    std::string Text(const char* name, const char* arg)
    {
        const RValue r = Call(name, {Str(arg)});
        // Copies the text out of the result. The marker keeps a wrong kind apart from an empty
        // string, which the file digests return for files they can't read.
        return r.Kind() == VALUE_STRING ? std::string(r.str->text) : std::string("<not a string>");
    }
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }
};

TEST_F(PlatformDigestTest, Utf8DigestsMatchTheStandardVectors)
{
    struct Case {
        const char* builtin;
        const char* text;
        const char* hex;
    };
    // The last text is 56 bytes long. With the padding byte and the 8-byte length it no longer
    // fits one 64-byte block, so it also covers the step into a second block.
    const Case cases[] = {
        {"md5_string_utf8", "", "d41d8cd98f00b204e9800998ecf8427e"},
        {"md5_string_utf8", "abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"md5_string_utf8", "message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"sha1_string_utf8", "abc", "a9993e364706816aba3e25717850c26c9cd0d89d"},
        {"sha1_string_utf8", "abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
         "84983e441c3bd26ebaae4aa1f95129e5e54670f1"},
    };
    for (const Case& c : cases) EXPECT_EQ(Text(c.builtin, c.text), c.hex) << c.builtin << " " << c.text;
}

TEST_F(PlatformDigestTest, UnicodeDigestsHashSixteenBitUnits)
{
    // Each unit is hashed low byte first, so "a" becomes 0x61, 0. No terminating zero is included.
    EXPECT_EQ(Text("md5_string_unicode", "abc"), Md5Hex({0x61, 0, 0x62, 0, 0x63, 0}));
    // U+00E9 is one unit; U+1F600 its low 16 bits, then its high 16 bits.
    EXPECT_EQ(Text("md5_string_unicode", "\xC3\xA9\xF0\x9F\x98\x80"), Md5Hex({0xE9, 0, 0x00, 0xF6, 0x01, 0x00}));
    // One unit for the letter and two for the character above U+FFFF.
    EXPECT_EQ(CountUtf16Units("a\xF0\x9F\x98\x80"), 3);
    EXPECT_EQ(Text("sha1_string_unicode", "").size(), 40u);
    // An empty text has no bytes in either encoding, so the two digests must agree.
    EXPECT_EQ(Text("sha1_string_unicode", ""), Text("sha1_string_utf8", ""));
}

TEST_F(PlatformDigestTest, FileDigestsReadTheSaveAreaAndTheGameFolder)
{
    testsupport::TempGameFolders folders;
    ASSERT_NO_FATAL_FAILURE(folders.Enter("digest_"));
    // A missing file gives an empty string, not the digest of empty data.
    EXPECT_EQ(Text("md5_file", "missing.txt"), "");
    EXPECT_EQ(Text("sha1_file", "missing.txt"), "");
    // Longer than one 2,048-byte chunk.
    std::string big(5000, 'q');
    // 5000 bytes are read as 2048 + 2048 + 904, so both full chunks and a partial last one are
    // hashed.
    ASSERT_TRUE(File_SaveToSaveArea("big.bin", big.data(), big.size()));
    EXPECT_EQ(Text("md5_file", "big.bin"), Text("md5_string_utf8", big.c_str()));
    EXPECT_EQ(Text("sha1_file", "big.bin"), Text("sha1_string_utf8", big.c_str()));
    // Placed in the game folder and not in the save area, so the digest has to find it in the
    // second location.
    FILE* f = std::fopen((folders.game + "/bundled.txt").c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("abc", f);
    std::fclose(f);
    EXPECT_EQ(Text("md5_file", "bundled.txt"), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(Text("md5_file", "../outside/x"), "");
    folders.Leave();
}

TEST_F(PlatformDigestTest, Base64RoundTrips)
{
    // Lengths 0 to 4 cover every remainder modulo 3, and so output with no, one and two padding
    // characters.
    for (const char* text : {"", "a", "ab", "abc", "abcd", "hello world", "\xC3\xA9t\xC3\xA9"}) {
        const std::string encoded = Text("base64_encode", text);
        EXPECT_EQ(Text("base64_decode", encoded.c_str()), text) << text;
    }
    EXPECT_EQ(Text("base64_encode", "hello"), "aGVsbG8=");
    EXPECT_EQ(Text("base64_decode", "aGVsbG8="), "hello");
    // The bytes are 0 and 0x61, so nothing precedes the zero and the text is empty.
    EXPECT_EQ(Text("base64_decode", "AGE="), "");  // stops at the first 0 byte
}

TEST_F(PlatformDigestTest, PauseEventLastsOneFrame)
{
    EXPECT_EQ(Call("os_is_paused", {}).real, 0.0);
    // The request is only noted here. The first update turns it into the paused state and the next
    // one ends it.
    Platform_RequestPauseEvent();
    EXPECT_EQ(Call("os_is_paused", {}).real, 0.0);  // not before the frame's update
    Platform_Update();
    EXPECT_EQ(Call("os_is_paused", {}).real, 1.0);
    Platform_Update();
    EXPECT_EQ(Call("os_is_paused", {}).real, 0.0);
}

TEST_F(PlatformDigestTest, FocusLostEventGivesOnePausedFrame)
{
    WindowEvent event{};
    event.kind = WindowEventKind::FocusLost;
    // Losing focus must request the pause by itself; the test makes no direct request.
    MainWindow_Proc(event);
    Platform_Update();
    EXPECT_EQ(Call("os_is_paused", {}).real, 1.0);
    Platform_Update();
    EXPECT_EQ(Call("os_is_paused", {}).real, 0.0);
    // Gives the focus back, so later tests don't start with an unfocused window.
    event.kind = WindowEventKind::FocusGained;
    MainWindow_Proc(event);
}

TEST_F(PlatformDigestTest, AchievementBuiltinsCheckAndLeaveTheQueue)
{
    const RValue r = Call("achievement_post", {Str("gold"), Num(10)});
    EXPECT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, 0.0);
    // A valid post is checked and answered with 0, but adds nothing to the queue.
    EXPECT_EQ(AchievementQueue_Count(), 0);
    // The name must be a string and the value a number; each call breaks one of the two.
    EXPECT_EQ(Raised("achievement_post", {Num(1), Num(10)}), "Illegal argument type");
    EXPECT_EQ(Raised("Pellix_PostScore", {Str("s"), Str("x")}), "Illegal argument type");
    EXPECT_EQ(Raised("achievement_increment", {Str("s")}), "Illegal argument count");
    EXPECT_EQ(Call("achievement_available", {}).real, 0.0);
    EXPECT_EQ(Call("achievement_login_status", {}).real, 0.0);
    EXPECT_EQ(Call("achievement_login", {}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Call("achievement_load_progress", {}).real, 0.0);
    const RValue accepted = Call("openfeint_accept_challenge", {});
    ASSERT_EQ(accepted.Kind(), VALUE_STRING);
    EXPECT_STREQ(accepted.str->text, "");
    const std::string out = testsupport::CapturedOutput([&] { Call("achievement_event", {Str("e")}); });
    EXPECT_NE(out.find("Calling F_Pellix_AchievementEvent\n"), std::string::npos);
}

TEST_F(PlatformDigestTest, CallbacksPostedFromAnotherThreadAreDrained)
{
    RunQueuedScriptCallbacks();  // nothing queued: nothing happens
    std::thread poster([] {
        RValue args[2]{};
        args[0].kind = VALUE_REAL;
        args[0].real = 3.5;
        args[1].kind = VALUE_REAL;
        args[1].real = 4.0;
        // A negative index is still queued; it is dropped only when the queue is drained, which is
        // why the size below counts it.
        QueueScriptCallback(-1, 2, args);  // not a script index: dropped
        QueueScriptCallback(-1, 0, nullptr);
    });
    // Waits until both posts are done, so the size read next is final.
    poster.join();
    // Each callback takes two entries plus one per argument: 2 + 2 for the first and 2 + 0 for the
    // second.
    EXPECT_EQ(ScriptCallbackQueue_Size(), 6);
    RunQueuedScriptCallbacks();
    EXPECT_EQ(ScriptCallbackQueue_Size(), 0);
}

// A game end empties the data-structure pools; the next game's own first
// queue takes the same index and must not be taken for the callback queue.
TEST_F(PlatformDigestTest, AGameEndForgetsTheCallbackQueue)
{
    QueueScriptCallback(-1, 0, nullptr);
    ASSERT_EQ(ScriptCallbackQueue_Size(), 2);
    Ds_FreeAll();
    // Freeing the pools does not clear the remembered index, so it must be dropped too. Otherwise
    // the queue created next could be read as pending callbacks.
    ScriptCallbackQueue_Forget();
    const int32_t games = DsQueueCreate();
    DsQueueEnqueue(games, 1, 7.0, static_cast<const char*>(nullptr));
    // The game's queue holds one value, but it is not the callback queue, so nothing is counted.
    EXPECT_EQ(ScriptCallbackQueue_Size(), 0);
    RunQueuedScriptCallbacks();
    EXPECT_EQ(DsQueueSize(games), 1);  // the game's value is still there
    // Posting again has to create a new queue: it holds 2 entries while the game's queue keeps its
    // 1.
    QueueScriptCallback(-1, 0, nullptr);
    EXPECT_EQ(ScriptCallbackQueue_Size(), 2);
    EXPECT_EQ(DsQueueSize(games), 1);
}

}  // namespace
