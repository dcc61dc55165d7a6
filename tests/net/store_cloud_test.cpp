// Cloud files, screenshots and the workshop against the store test double,
// frame by frame through Steam_Update, with the answers read from the
// asynchronous queue as a game sees them and the files through the sandbox.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/timing.h"
#include "data/ds_list.h"
#include "data/ds_map.h"
#include "data/builtins_file.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "game/async_queue.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "game/startup.h"
#include "net/builtins_steam.h"
#include "net/steam.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"
#include "../net/store_test_maps.h"
#include "vm/array_values.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"
#include "korvelt_store_cloud.h"
#include "../net/fixture/store_double.h"
#include "../net/fixture/store_double_control.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

using storetest::MapEntry;
using storetest::MapInt64;
using storetest::MapReal;
using storetest::MapText;

// A value that is no string, or a string without storage, gives a visible marker, so comparing the
// result with "" proves that a built-in answered with a real empty string and not with some other
// kind of value.
const char* Text(const RValue& v) { return v.Kind() == VALUE_STRING && v.str ? v.str->text : "(not a string)"; }

// SetUp prepares the double but does not start the store. Each test calls Start() itself, so it
// can first set up what start-up will read, such as subscriptions, or leave the store off
// altogether.
class StoreCloudTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        // A fatal failure inside a helper ends only the helper, so this wrapper is what stops
        // SetUp before anything touches folders that were not made.
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("store_cloud_"));
        SavePrePend_Forget();
        Steam_ResetForTests();
        // Shutting down normally waits through this hook. The empty function makes it return at
        // once, and TearDown puts Timing_Sleep back for the tests that follow.
        g_SteamShutdownSleep = [](int64_t, bool) {};
        ClearBuiltinFunctions();
        // Start() names the same library path to the code under test, which is how settings made
        // through this handle show up in the answers of the built-ins.
        ASSERT_TRUE(double_.Open(KORVELT_TEST_STORE));
        cloud_ = double_.Entry<KvStoreDouble_CloudControl_t>("KvStoreDouble_CloudControl");
        ASSERT_NE(cloud_, nullptr);
        Cloud(KV_CLOUD_RESET);
        AsyncRequests_FreeAll();
    }
    void TearDown() override
    {
        AsyncRequests_FreeAll();
        // Some tests never start the store and others have already shut it down, so the shutdown
        // runs only when there is something to shut down. Its lines go to a recorder to keep them
        // out of the test run's output.
        if (Steam_IsInitialised()) {
            RecordingConsole output;
            ConsoleCapture capture(OutputConsole, output);
            Steam_Shutdown();
        }
        // This comes before the real sleep is restored, because the reset shuts components down as
        // well and should still meet the empty hook.
        Steam_ResetForTests();
        g_SteamShutdownSleep = Timing_Sleep;
        ReleaseHeld();
        ClearBuiltinFunctions();
        g_GameData.steamAppId = 0;
        unsetenv("KORVELT_STORE_LIBRARY");
        // Removing a file that is not there is no error for std::filesystem::remove, so tests that
        // never started the store pass through here too.
        std::filesystem::remove(std::filesystem::path(GetExePath()).parent_path() / "steam_appid.txt");
        // The library is closed after the shutdown and the reset, since both may still call into
        // it. The pointer in cloud_ must not be used from here on.
        double_.Close();
        SavePrePend_Forget();
        folders_.Leave();
    }
    int64_t Control(int32_t command, int64_t value = 0)
    {
        return double_.Control(command, value);
    }
    // Sends one command to the cloud part of the double. The command starts zeroed, so a field the
    // caller leaves out arrives as 0 or null, and the meaning of id, value, text and data depends
    // on the command.
    int64_t Cloud(int32_t command, int32_t id = 0, int64_t value = 0, const char* text = nullptr, void* data = nullptr,
                  int32_t size = 0)
    {
        KvStoreDoubleCommand c{};
        c.command = command;
        c.id = id;
        c.value = value;
        c.text = text;
        c.data = data;
        c.size = size;
        return cloud_(&c);
    }
    void Set(int32_t setting, int64_t value) { Cloud(KV_CLOUD_SET, setting, value); }
    // The length travels beside the pointer, so zero bytes inside the contents survive. The
    // const_cast is needed because the same data field also serves commands that write into the
    // caller's buffer.
    void PutFile(const char* name, const std::string& bytes)
    {
        Cloud(KV_CLOUD_SET_FILE, 0, 0, name, const_cast<char*>(bytes.data()), static_cast<int32_t>(bytes.size()));
    }
    // A negative size means the double has no such file. It becomes "(missing)", which keeps an
    // absent file apart from one that exists with no bytes, for which the answer is "".
    std::string GetFile(const char* name)
    {
        char bytes[4096];
        const int64_t size = Cloud(KV_CLOUD_GET_FILE, 0, 0, name, bytes, sizeof bytes);
        return size < 0 ? "(missing)" : std::string(bytes, static_cast<size_t>(size));
    }
    // Reading also clears, so each call gives just the library calls made since the previous one.
    // Tests call it and drop the result to get rid of earlier lines, such as the screenshot hook
    // that start-up leaves in the log.
    std::string Log()
    {
        char text[8192] = {};
        Cloud(KV_CLOUD_CALL_LOG, 0, 0, nullptr, text, sizeof text);
        Cloud(KV_CLOUD_CLEAR_LOG);
        return text;
    }
    // The size 4096 and the progress 10 of 20 are fixed here and expected again as size_on_disk,
    // bytes_downloaded and bytes_total in InstallUpdateAndProgressMaps, so the two places have to
    // change together. With install false the item has no install information to give.
    void SetItem(uint64_t id, uint32_t state, const std::string& folder, bool install = true)
    {
        KvStoreDoubleItem item{};
        item.id = id;
        item.state = state;
        item.installInfo = install;
        item.downloadInfo = true;
        item.sizeOnDisk = 4096;
        item.downloaded = 10;
        item.total = 20;
        item.folder = folder.c_str();
        // Both the item and the text its folder points to may be gone once this function returns,
        // so the double has to have copied what it needs by then.
        Cloud(KV_CLOUD_SET_ITEM, 0, 0, nullptr, &item);
    }
    // Starts the store; the start-up lines.
    std::string Start()
    {
        // The application id, the library path and the double's settings must be in place before
        // RegisterSteamBuiltins, because that call is what starts the store. The id 480 comes back
        // in the expected query lines and decides which notifications count as this game's own.
        g_GameData.steamAppId = 480;
        // The last argument replaces a value already in the environment, so a setting left in the
        // developer's shell cannot redirect the test to another library.
        setenv("KORVELT_STORE_LIBRARY", KORVELT_TEST_STORE, 1);
        Control(KV_DOUBLE_STATS_SET_AUTO, 0);  // no statistics answer among the cloud's lines
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        RegisterSteamBuiltins();
        return debug.text;
    }
    // One frame's pump; the lines it printed.
    std::string Frame()
    {
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        Steam_Update();
        return debug.text;
    }
    // The maps of the store events queued so far, oldest first; the queue is
    // emptied (the maps stay until the test ends).
    std::vector<int32_t> Events()
    {
        // Walks the queue from its head, which keeps the order in which the events were posted.
        // Tests that expect further events call AsyncRequests_FreeAll in between, so that the next
        // walk counts the new ones alone.
        std::vector<int32_t> maps;
        for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
            int32_t map = -1;
            // The map index comes back through the last argument and stays -1 if none is written.
            // An event of another kind fails the test here, but its entry is still added, so the
            // count the caller checks remains the true one.
            EXPECT_EQ(AsyncEvent_Result(r, r->payload, &map), ASYNC_STEAM);
            maps.push_back(map);
        }
        return maps;
    }
    // Runs a built-in and gives the lines it printed.
    std::string Lines(const char* name, std::vector<RValue> args, RValue* out = nullptr)
    {
        // The capture covers the debug console for the length of this one call. Lines that a later
        // Frame() prints are therefore not mixed in, which lets a test tell what is said at once
        // from what is said when the answer arrives.
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        const RValue r = Call(name, std::move(args));
        if (out) *out = r;
        return debug.text;
    }
    static void WriteFile(const std::string& path, const std::string& bytes)
    {
        // The parent folders are made first, because an output stream does not create them. Binary
        // mode keeps the bytes exactly as given, including zero bytes.
        std::filesystem::create_directories(std::filesystem::path(path).parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }

    // Gives three separate places: the game's folder, the save area, and an outside folder that
    // the sandbox must refuse until something whitelists a path in it.
    testsupport::TempGameFolders folders_;
    StoreDoubleControl double_;
    KvStoreDouble_CloudControl_t cloud_ = nullptr;
};

TEST_F(StoreCloudTest, ReadingGivesTheTextUpToTheFirstZeroByte)
{
    Start();
    // The explicit length 5 is needed, since building the string from the literal alone would stop
    // at the zero byte. Five bytes go into the cloud and two characters, "ab", come out.
    PutFile("ab0cd", std::string("ab\0cd", 5));
    PutFile("short", "xyz");
    RValue r;
    EXPECT_EQ(Lines("steam_file_read", {Str("missing")}, &r), "File read failed: file does not exist\n");
    EXPECT_STREQ(Text(r), "");
    EXPECT_EQ(Lines("steam_file_read", {Str("ab0cd")}, &r), "");
    EXPECT_STREQ(Text(r), "ab");
    // Fewer bytes than the size, or a size past the read limit: "".
    Set(KV_CLOUD_SHORT_READ, 1);
    EXPECT_STREQ(Text(Call("steam_file_read", {Str("short")})), "");
    Set(KV_CLOUD_SHORT_READ, 0);
    // The file really holds 3 bytes, but the double now reports two billion. The reader has to
    // turn the size down before it makes a buffer of that length. The negative size further down
    // checks the other end of the range.
    Set(KV_CLOUD_FILE_SIZE_OVERRIDE, 2000000000);
    EXPECT_STREQ(Text(Call("steam_file_read", {Str("short")})), "");
    Set(KV_CLOUD_FILE_SIZE_OVERRIDE, -5);
    EXPECT_STREQ(Text(Call("steam_file_read", {Str("short")})), "");
}

// The log fixes the order: the old file is forgotten, the new bytes are written, and the sync
// platforms are set last. A failed write leaves the final step out, so the log is compared as a
// whole and not searched for single lines.
TEST_F(StoreCloudTest, WritingForgetsWritesThenSyncsOnlyAfterSuccess)
{
    Start();
    Log();
    struct Case {
        const char* data;
        double size;
        bool fail;
        double result;
        std::string stored, log;
    };
    // The size is held between 0 and the length of the text. "hello" with 3 stores "hel", "hi"
    // with 100 stores 2 bytes, and "hi" with -4 writes an empty file, which still counts as
    // success and answers 1.
    const Case cases[] = {
        {"hello", 3, false, 1, "hel", "FileForget f\nFileWrite f 3\nSetSyncPlatforms f -1\n"},
        // Never past the text: a larger size writes the text, a negative none.
        {"hi", 100, false, 1, "hi", "FileForget f\nFileWrite f 2\nSetSyncPlatforms f -1\n"},
        {"hi", -4, false, 1, "", "FileForget f\nFileWrite f 0\nSetSyncPlatforms f -1\n"},
        {"hello", 5, true, 0, "(missing)", "FileForget f\nFileWrite f 5\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        // Each round starts from the double's reset state, so the file stored by the round before
        // cannot be taken for this round's result. The reset does not stop the store, which stays
        // started throughout.
        Cloud(KV_CLOUD_RESET);
        Set(KV_CLOUD_FAIL_WRITE, c.fail);
        EXPECT_EQ(Call("steam_file_write", {Str("f"), Str(c.data), Num(c.size)}).real, c.result);
        EXPECT_EQ(GetFile("f"), c.stored);
        EXPECT_EQ(Log(), c.log);
    }
}

TEST_F(StoreCloudTest, QueriesOfTheCloud)
{
    Start();
    PutFile("a", "1234");
    EXPECT_EQ(Call("steam_file_exists", {Str("a")}).real, 1.0);
    EXPECT_EQ(Call("steam_file_exists", {Str("b")}).real, 0.0);
    EXPECT_EQ(Call("steam_file_persisted", {Str("a")}).real, 1.0);
    EXPECT_EQ(Call("steam_file_size", {Str("a")}).real, 4.0);
    EXPECT_EQ(Call("steam_get_quota_total", {}).real, 1000000.0);
    // Total and free differ on purpose, so a mix-up of the two values the library gives back would
    // show.
    EXPECT_EQ(Call("steam_get_quota_free", {}).real, 999000.0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_app", {}).real, 1.0);
    // Only the account's switch goes off here. The switch for the application was read as on just
    // before, which shows that the two built-ins ask separate questions.
    Set(KV_CLOUD_ENABLED_FOR_ACCOUNT, 0);
    EXPECT_EQ(Call("steam_is_cloud_enabled_for_account", {}).real, 0.0);
    EXPECT_EQ(Call("steam_file_delete", {Str("a")}).real, 1.0);
    // The same call as the line before, but the file is gone by now, so the answer reports whether
    // something was deleted.
    EXPECT_EQ(Call("steam_file_delete", {Str("a")}).real, 0.0);
}

TEST_F(StoreCloudTest, WriteFileUploadsTheSaveAreaCopyFirst)
{
    Start();
    WriteFile(folders_.game + "/both.txt", "from the game");
    // The file exists in both places with different contents, so what arrives in the cloud shows
    // which copy was chosen. The zero byte in the middle checks that all 9 bytes are uploaded,
    // unlike steam_file_read, which ends its text at the first zero.
    WriteFile(folders_.save + "/both.txt", std::string("from\0save", 9));
    WriteFile(folders_.game + "/game_only.txt", "game");
    WriteFile(folders_.outside + "/secret.txt", "secret");
    EXPECT_EQ(Call("steam_file_write_file", {Str("c1"), Str("both.txt")}).real, 1.0);
    EXPECT_EQ(GetFile("c1"), std::string("from\0save", 9));
    EXPECT_EQ(Call("steam_file_write_file", {Str("c2"), Str("game_only.txt")}).real, 1.0);
    EXPECT_EQ(GetFile("c2"), "game");
    RValue r;
    // A name that exists nowhere, a path that climbs out of the area and an absolute path outside
    // it all get the same line and the answer 0. The last two name a file that does exist, so it
    // is the sandbox that turns them away.
    for (const std::string& name : {std::string("nope.txt"), std::string("../outside/secret.txt"),
                                    folders_.outside + "/secret.txt"}) {
        SCOPED_TRACE(name);
        const std::string lines = Lines("steam_file_write_file", {Str("c3"), Str(name.c_str())}, &r);
        // The line is searched for and not compared whole, because resolving a path may print
        // lines of its own around it.
        EXPECT_NE(lines.find("Failed to find local file " + name + "\n"), std::string::npos) << lines;
        EXPECT_EQ(r.real, 0.0);
    }
    EXPECT_EQ(GetFile("c3"), "(missing)");
}

// Removes a file when the second save-area redirection line is written: the
// first belongs to the existence check, the second to the path's resolving,
// so the file goes between the check and the open.
class RemovingConsole final : public tagIConsole {
public:
    explicit RemovingConsole(std::string path) : path_(std::move(path)) {}
    void OutputV(const char* format, va_list args) override
    {
        char line[4096];
        std::vsnprintf(line, sizeof line, format, args);
        text += line;
        // 38 is the length of the prefix, so the path that follows it does not matter. The counter
        // stands behind the && and therefore moves on redirection lines alone, and testing for
        // exactly 2 removes the file once. If the code under test resolved the path more or fewer
        // times before opening it, this number would have to follow.
        if (std::strncmp(line, "Warning! Save location - redirected to", 38) == 0 && ++redirections_ == 2)
            std::filesystem::remove(path_);
    }
    std::string text;

private:
    std::string path_;
    int redirections_ = 0;
};

TEST_F(StoreCloudTest, WriteFileOfALocalFileThatCannotBeOpenedAnswersZero)
{
    Start();
    const std::string path = folders_.save + "/going.txt";
    WriteFile(path, "data");
    // A save-area path under a whitelisted folder makes the resolver say
    // where each resolving goes.
    File_WhitelistAdd(g_FileWriteWhitelist, folders_.save.c_str(), true);
    Log();
    RemovingConsole console(path);
    RValue r;
    {
        ConsoleCapture capture(DebugConsole, console);
        r = Call("steam_file_write_file", {Str("c"), Str(path.c_str())});
    }
    EXPECT_EQ(r.real, 0.0);
    // This line comes from the open. The existence check has a different message, "Failed to find
    // local file", so finding this one proves that the check had passed and the file vanished
    // afterwards.
    EXPECT_NE(console.text.find("ERROR!!! :: Failed to open file: " + path + "\n"), std::string::npos) << console.text;
    EXPECT_EQ(Log(), "");  // the cloud was not written
    EXPECT_EQ(GetFile("c"), "(missing)");
}

// Sharing gives its outcome in two stages: one line when the request goes out, and another at the
// next frame when the answer arrives. No asynchronous event is queued for either, so a game sees
// just the return value and the lines.
TEST_F(StoreCloudTest, FileShareAnswersOnlyInLines)
{
    Start();
    Log();
    RValue r;
    EXPECT_EQ(Lines("steam_file_share", {Str("gone")}, &r),
              "File share failed: \"gone\" does not exist, must write first\n");
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(Log(), "");  // FileShare was never called
    PutFile("s", "x");
    struct Case {
        int32_t code;
        bool io;
        const char* line;
    };
    // Result code 1 is the success case and any other code is printed as a number. The third case
    // pairs code 1 with an I/O failure, which shows that the failure flag is looked at before the
    // code.
    for (const Case& c : {Case{1, false, "File share success\n"}, Case{5, false, "File share failed with error: 5\n"},
                          Case{1, true, "File share failed : IO Failure\n"}}) {
        Set(KV_CLOUD_ASYNC_RESULT, c.code);
        Set(KV_CLOUD_ASYNC_IO_FAILURE, c.io);
        EXPECT_EQ(Lines("steam_file_share", {Str("s")}, &r), "Uploading s to cloud...\n");
        EXPECT_EQ(r.real, 1.0);
        EXPECT_EQ(Log(), "FileShare s\n");
        EXPECT_EQ(Frame(), c.line);
        EXPECT_TRUE(Events().empty());
    }
    // The file "s" still exists at this point, so the refusal can come from the missing log-on
    // alone.
    Control(KV_DOUBLE_SET_LOGGED_ON, 0);
    EXPECT_EQ(Lines("steam_file_share", {Str("s")}, &r), "File share failed: must be logged on\n");
    EXPECT_EQ(r.real, 0.0);
}

TEST_F(StoreCloudTest, ScreenshotKeyIsReportedOncePerRequest)
{
    Start();
    EXPECT_EQ(Log(), "HookScreenshots 1\n");
    EXPECT_EQ(Call("steam_is_screenshot_requested", {}).real, 0.0);
    // Two key presses arrive in the same frame but leave one request, because the request is a
    // flag and not a count. Asking for it also clears it, so the second question answers 0.
    Cloud(KV_CLOUD_QUEUE_SCREENSHOT_KEY);
    Cloud(KV_CLOUD_QUEUE_SCREENSHOT_KEY);
    Frame();
    EXPECT_EQ(Call("steam_is_screenshot_requested", {}).real, 1.0);
    EXPECT_EQ(Call("steam_is_screenshot_requested", {}).real, 0.0);
}

TEST_F(StoreCloudTest, SendScreenshotFindsTheFileAndAnswersTheUnsignedHandle)
{
    Start();
    Log();
    WriteFile(folders_.save + "/shot.png", "png");
    RValue r;
    EXPECT_EQ(Lines("steam_send_screenshot", {Str("missing.png"), Num(4), Num(3)}, &r),
              "steam_send_screenshot: failed to find file missing.png\n");
    EXPECT_EQ(r.real, -1.0);
    // The handle is 2147483649, which is 2^31 + 1 and too large for a signed 32-bit integer. Read
    // as signed it would come out as -2147483647 and look like an error answer.
    EXPECT_EQ(Call("steam_send_screenshot", {Str("shot.png"), Num(640), Num(480)}).real, 2147483649.0);
    // The log was last cleared before the missing file was tried, so a single line here also shows
    // that the failed attempt never reached the library.
    EXPECT_EQ(Log(), "AddScreenshotToLibrary " + folders_.save + "/shot.png (none) 640 480\n");
}

// One workshop call with what it should cause. Since args holds numbers only, an empty list stands
// for the pair 5 and "note", which the loops fill in for the one call that needs a text argument.
struct AsyncCase {
    const char* builtin;
    std::vector<double> args;
    const char* eventType;
    const char* call;
};

TEST_F(StoreCloudTest, WorkshopCallsPostTheirResultMaps)
{
    Start();
    Log();
    const AsyncCase cases[] = {
        {"steam_ugc_create_item", {480, 0}, "ugc_create_item", "CreateItem 480 0\n"},
        {"steam_ugc_submit_item_update", {}, "ugc_update_item", "SubmitItemUpdate note\n"},
        {"steam_ugc_subscribe_item", {77}, "ugc_subscribe_item", "SubscribeItem 77\n"},
        {"steam_ugc_unsubscribe_item", {78}, "ugc_unsubscribe_item", "UnsubscribeItem 78\n"},
    };
    // The second pass repeats the calls with an I/O failure. The log line, the id and the event
    // type must stay the same, and only the value of "result" changes from 1 to 0.
    for (bool io : {false, true}) {
        for (const AsyncCase& c : cases) {
            SCOPED_TRACE(std::string(c.builtin) + (io ? " io" : ""));
            Set(KV_CLOUD_ASYNC_IO_FAILURE, io);
            std::vector<RValue> args;
            for (double a : c.args) args.push_back(Num(a));
            if (args.empty()) args = {Num(5), Str("note")};
            const double id = Call(c.builtin, args).real;
            EXPECT_EQ(Log(), c.call);
            EXPECT_TRUE(Events().empty());  // nothing before the pump
            Frame();
            const std::vector<int32_t> maps = Events();
            ASSERT_EQ(maps.size(), 1u);
            const int32_t m = maps[0];
            // The id the built-in returned is the game's only means of matching an answer to its
            // request, so the map has to carry the same number.
            EXPECT_EQ(MapReal(m, "id"), id);
            EXPECT_EQ(MapText(m, "event_type"), c.eventType);
            EXPECT_EQ(MapReal(m, "result"), io ? 0.0 : 1.0);
            // An I/O failure keeps the keys: only "result" says it failed.
            const std::string type = c.eventType;
            if (type == "ugc_create_item") {
                EXPECT_EQ(MapReal(m, "legal_agreement_required"), 1.0);
                // 9001 is the id the double gives to a created item. Subscribing and
                // unsubscribing, by contrast, must give back the id they were called with, 77 or
                // 78.
                EXPECT_EQ(MapInt64(m, "published_file_id"), 9001);
            } else if (type == "ugc_update_item") {
                EXPECT_EQ(MapReal(m, "legal_agreement_required"), 0.0);
            } else {
                EXPECT_EQ(MapInt64(m, "published_file_id"), c.args[0]);
            }
            AsyncRequests_FreeAll();
        }
    }
    // An answered call must no longer count as waiting, whether it ended well or with an I/O
    // failure.
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
}

// When the library refuses to start a call, no answer will ever arrive through the pump. The code
// therefore queues a failure event during the call itself, so a game waiting for that id still
// gets its reply.
TEST_F(StoreCloudTest, CallsTheLibraryDoesNotIssueAreAnsweredAtOnceAsFailures)
{
    Start();
    // The setting stops asynchronous calls from being issued but not the calls themselves, so they
    // still appear in the log. Creating a query is no asynchronous call and keeps working further
    // down.
    Set(KV_CLOUD_REFUSE_CALLS, 1);
    const AsyncCase cases[] = {
        {"steam_ugc_create_item", {480, 0}, "ugc_create_item", "CreateItem 480 0\n"},
        {"steam_ugc_submit_item_update", {}, "ugc_update_item", "SubmitItemUpdate note\n"},
        {"steam_ugc_subscribe_item", {77}, "ugc_subscribe_item", "SubscribeItem 77\n"},
        {"steam_ugc_unsubscribe_item", {78}, "ugc_unsubscribe_item", "UnsubscribeItem 78\n"},
        {"steam_ugc_request_item_details", {321, 0}, "ugc_item_details", "RequestUGCDetails 321 0\n"},
    };
    for (const AsyncCase& c : cases) {
        SCOPED_TRACE(c.builtin);
        Log();
        std::vector<RValue> args;
        for (double a : c.args) args.push_back(Num(a));
        if (args.empty()) args = {Num(5), Str("note")};
        const double id = Call(c.builtin, args).real;
        EXPECT_EQ(Log(), c.call);
        // The id is still answered, and its event is queued already.
        const std::vector<int32_t> maps = Events();
        ASSERT_EQ(maps.size(), 1u);
        EXPECT_EQ(MapReal(maps[0], "id"), id);
        EXPECT_EQ(MapText(maps[0], "event_type"), c.eventType);
        EXPECT_EQ(MapReal(maps[0], "result"), 0.0);
        EXPECT_EQ(MapEntry(maps[0], "title"), nullptr);  // no details without a result
        AsyncRequests_FreeAll();
    }
    // A download keeps its destination name; a query is released as after
    // any failure.
    const double download = Call("steam_ugc_download", {Num(12), Str("dl.bin")}).real;
    std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(MapReal(maps[0], "id"), download);
    EXPECT_EQ(MapReal(maps[0], "result"), 0.0);
    EXPECT_EQ(MapText(maps[0], "dest_filename"), "dl.bin");
    AsyncRequests_FreeAll();
    const RValue query = Call("steam_ugc_create_query_all", {Num(0), Num(0), Num(1)});
    Log();
    const double sent = Call("steam_ugc_send_query", {query}).real;
    char expected[96];
    // The query is sent and released within the same call. No later answer will come to trigger
    // the release, so it has to happen here or the handle would stay with the library.
    std::snprintf(expected, sizeof expected, "SendQueryUGCRequest %llx\nReleaseQueryUGCRequest %llx\n",
                  static_cast<unsigned long long>(query.i64), static_cast<unsigned long long>(query.i64));
    EXPECT_EQ(Log(), expected);
    maps = Events();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(MapReal(maps[0], "id"), sent);
    EXPECT_EQ(MapReal(maps[0], "result"), 0.0);
    EXPECT_EQ(MapEntry(maps[0], "results_list"), nullptr);
    AsyncRequests_FreeAll();
    // Nothing waits, and the next frame brings nothing more.
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
    Frame();
    EXPECT_TRUE(Events().empty());
    // A share not under way answers 0 and says so.
    PutFile("s", "x");
    RValue r;
    // Both lines appear during the call, with no frame between them, in contrast to a share that
    // is under way and reports its outcome at the next pump.
    EXPECT_EQ(Lines("steam_file_share", {Str("s")}, &r), "Uploading s to cloud...\nFile share failed : IO Failure\n");
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
}

TEST_F(StoreCloudTest, DownloadStaysInTheSaveArea)
{
    Start();
    Log();
    // The first name climbs out directly, the second goes down one folder and up two, and the
    // third is absolute. All three answer -1, and the empty log shows that the library was not
    // asked to download anything.
    for (const std::string& name : {std::string("../x"), std::string("a/../../x"), folders_.outside + "/x"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Call("steam_ugc_download", {Num(12), Str(name.c_str())}).real, -1.0);
        EXPECT_EQ(Log(), "");
    }
    const double id = Call("steam_ugc_download", {Num(12), Str("mods/dl.bin")}).real;
    EXPECT_GE(id, 0.0);
    // The library gets the resolved path in the save area, while the map posted later repeats the
    // short name the game passed in, so the game can recognise its own request.
    EXPECT_EQ(Log(), "UGCDownloadToLocation 12 " + folders_.save + "/mods/dl.bin 0\n");
    Frame();
    const std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(MapText(maps[0], "event_type"), "ugc_download");
    EXPECT_EQ(MapReal(maps[0], "id"), id);
    // The name as the game wrote it, not the full path from the log line above.
    EXPECT_EQ(MapText(maps[0], "dest_filename"), "mods/dl.bin");
    // The double fills the whole name field without a zero byte.
    EXPECT_EQ(MapText(maps[0], "original_filename"), std::string(260, 'n'));
    EXPECT_EQ(MapInt64(maps[0], "ugc_handle"), 12);
    // An I/O failure: result 0, the keys still there.
    AsyncRequests_FreeAll();
    Set(KV_CLOUD_ASYNC_IO_FAILURE, 1);
    Call("steam_ugc_download", {Num(13), Str("dl2.bin")});
    Frame();
    const std::vector<int32_t> failed = Events();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(MapReal(failed[0], "result"), 0.0);
    EXPECT_EQ(MapText(failed[0], "dest_filename"), "dl2.bin");
    EXPECT_EQ(MapInt64(failed[0], "ugc_handle"), 13);
}

TEST_F(StoreCloudTest, NotificationsActOnlyForThisApplication)
{
    Start();
    const std::string folder = folders_.outside + "/item5";
    std::filesystem::create_directories(folder);
    SetItem(5, KV_STORE_ITEM_INSTALLED, folder);
    // Store notifications go through the double's general entry point, not through the cloud
    // commands, so this builds its own command. Nothing is delivered until Frame() pumps the
    // queue.
    auto queue = [&](int32_t id, const void* data, int32_t size) {
        KvStoreDoubleCommand c{};
        c.command = KV_DOUBLE_QUEUE_CALLBACK;
        c.id = id;
        c.data = const_cast<void*>(data);
        c.size = size;
        double_.Send(c);
    };
    // All six notifications wait for the same pump. The three for application 7 must leave neither
    // a line nor an event, so the three that show up belong to 480, the id set in Start().
    for (uint32_t app : {7u, 480u}) {
        // The two structures put their fields in opposite orders: here the item comes first and
        // the application second, and in the installed notification the application comes first.
        // Mixing them up would still compile without an error.
        RemoteStoragePublishedFileSubscribed_t sub{44, app};
        ItemInstalled_t installed{app, 5};
        queue(KV_STORE_ITEM_SUBSCRIBED, &sub, sizeof sub);
        queue(KV_STORE_ITEM_UNSUBSCRIBED, &sub, sizeof sub);
        queue(KV_STORE_ITEM_INSTALLED_NOTIFICATION, &installed, sizeof installed);
    }
    EXPECT_EQ(Frame(),
              "Steam UGC - an item was subscribed (44)\n"
              "Steam UGC - an item was unsubscribed (44)\n"
              "SteamUGC - an item was installed (5)\n"
              "Adding Workshop Item to whitelist: " + folder + "\n");
    const std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 3u);
    const char* types[] = {"ugc_item_subscribed", "ugc_item_unsubscribed", "ugc_item_installed"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(MapText(maps[i], "event_type"), types[i]);
        EXPECT_EQ(MapInt64(maps[i], "published_file_id"), i == 2 ? 5 : 44);
    }
    // The game may now write inside the item's folder, and only there.
    InitFileFunctions();
    // The item's folder lies outside both the game's folder and the save area, so this write can
    // succeed only through the whitelist entry that the installed notification added.
    const double file = Call("file_text_open_write", {Str((folder + "/level.txt").c_str())}).real;
    EXPECT_GE(file, 0.0);
    Call("file_text_close", {Num(file)});
    EXPECT_TRUE(std::filesystem::exists(folder + "/level.txt"));
    RecordingConsole refused;
    {
        ConsoleCapture capture(OutputConsole, refused);
        ConsoleCapture captureDebug(DebugConsole, refused);
        // This path lies right next to the item's folder, which shows that the permission does not
        // spread to the parent folder.
        EXPECT_EQ(Call("file_text_open_write", {Str((folders_.outside + "/other.txt").c_str())}).real, -1.0);
    }
    EXPECT_FALSE(std::filesystem::exists(folders_.outside + "/other.txt"));
    InitFileFunctions();
}

TEST_F(StoreCloudTest, LegacyItemFolderIsWhitelistedOnce)
{
    Start();
    const std::string folder = folders_.outside + "/legacy";
    // A legacy item names a single file as its place, and the folder to whitelist is the one
    // holding it: ".../legacy/item.bin" leads to ".../legacy". The test creates neither, so the
    // entry does not depend on the folder being there.
    SetItem(6, KV_STORE_ITEM_INSTALLED | KV_STORE_ITEM_LEGACY, folder + "/item.bin");
    ItemInstalled_t installed{480, 6};
    // Three notifications and one query of the install information give four chances to whitelist
    // the folder. The expected text holds a single "Adding" line, right after the first
    // notification.
    for (int i = 0; i < 3; ++i) {
        KvStoreDoubleCommand c{};
        c.command = KV_DOUBLE_QUEUE_CALLBACK;
        c.id = KV_STORE_ITEM_INSTALLED_NOTIFICATION;
        c.data = &installed;
        c.size = sizeof installed;
        double_.Send(c);
    }
    std::string lines = Frame();
    lines += Lines("steam_ugc_get_item_install_info", {Num(6), Num(-1)});
    EXPECT_EQ(lines,
              "SteamUGC - an item was installed (6)\n"
              "Adding Workshop Item to whitelist: " + folder + "\n"
              "SteamUGC - an item was installed (6)\nSteamUGC - an item was installed (6)\n");
    std::string resolved;
    EXPECT_TRUE(File_ResolveSave((folder + "/x.txt").c_str(), &resolved));
}

TEST_F(StoreCloudTest, SubscribedItemsAtStartUpAreWhitelisted)
{
    // The items and subscriptions have to exist before Start(), because the list is read during
    // start-up and no later notification announces them.
    const std::string folder = folders_.outside + "/sub";
    SetItem(9, KV_STORE_ITEM_INSTALLED, folder);
    // This item has no install information. It counts towards the 2 subscribed items but has no
    // folder to add.
    SetItem(10, 0, "", false);
    Cloud(KV_CLOUD_SUBSCRIBE, 0, 9);
    Cloud(KV_CLOUD_SUBSCRIBE, 0, 10);
    const std::string lines = Start();
    EXPECT_NE(lines.find("Found 2 subscribed items\nAdding Workshop Item to whitelist: " + folder + "\n"),
              std::string::npos)
        << lines;
    EXPECT_EQ(Call("steam_ugc_num_subscribed_items", {}).real, 2.0);
    // A negative list index answers 0 and touches no list.
    const int32_t list = DsList_Create();
    // The known entry makes both outcomes visible: it must survive the call with index -1 and be
    // gone after the call that fills the list.
    DsListAddInt64(list, 1234);
    int32_t slots = 0;
    // Comparing the number of lists before and after shows that the negative index did not cause a
    // new list to be created either.
    const int32_t lists = DsLists_CountUsed(&slots);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {Num(-1)}).real, 0.0);
    EXPECT_EQ(DsLists_CountUsed(&slots), lists);
    ASSERT_EQ(GetDsList(list)->Size(), 1);
    EXPECT_EQ(GetDsList(list)->GetEntry(0)->i64, 1234);
    // The library claims more than it gives: only what it gave is added.
    Set(KV_CLOUD_SUBSCRIBED_OVERCOUNT, 3);
    EXPECT_EQ(Call("steam_ugc_get_subscribed_items", {Num(list)}).real, 2.0);
    CDS_List* l = GetDsList(list);
    ASSERT_EQ(l->Size(), 2);
    // Item ids are stored as 64-bit integers, since a real holds whole numbers exactly only up to
    // 2^53 and larger ids would be rounded.
    EXPECT_EQ(l->GetEntry(0)->Kind(), VALUE_INT64);
    EXPECT_EQ(l->GetEntry(0)->i64, 9);
    EXPECT_EQ(l->GetEntry(1)->i64, 10);
    DsList_Destroy(list);
}

TEST_F(StoreCloudTest, InstallUpdateAndProgressMaps)
{
    Start();
    const std::string folder = folders_.outside + "/inst";
    // Three of the state bits are set, and the update map below must show exactly these as 1:
    // installed, needs update and download pending. Downloading and legacy stay 0.
    SetItem(11, KV_STORE_ITEM_INSTALLED | KV_STORE_ITEM_NEEDS_UPDATE | KV_STORE_ITEM_DOWNLOAD_PENDING, folder);
    // Without a map the folder is still whitelisted.
    RValue r;
    EXPECT_EQ(Lines("steam_ugc_get_item_install_info", {Num(11), Num(-1)}, &r),
              "Adding Workshop Item to whitelist: " + folder + "\n");
    EXPECT_EQ(r.real, 1.0);
    const int32_t map = DsMap_Create();
    // An entry left over from earlier use, which must disappear because the built-in empties the
    // map before filling it. The same happens when the item is unknown: the call for 99 answers 0
    // and leaves the map empty.
    DsMapAddString(map, "stale", "x");
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Num(11), Num(map)}).real, 1.0);
    EXPECT_EQ(MapEntry(map, "stale"), nullptr);
    EXPECT_EQ(MapReal(map, "size_on_disk"), 4096.0);
    EXPECT_EQ(MapReal(map, "legacy_item"), 0.0);
    EXPECT_EQ(MapText(map, "folder"), folder);
    EXPECT_EQ(Call("steam_ugc_get_item_install_info", {Num(99), Num(map)}).real, 0.0);
    EXPECT_EQ(DsMap_Get(map)->Size(), 0);
    EXPECT_EQ(Call("steam_ugc_get_item_update_info", {Num(11), Num(map)}).real, 1.0);
    const std::pair<const char*, double> update[] = {
        {"needs_update", 1}, {"is_downloading", 0},      {"bytes_downloaded", 10}, {"bytes_total", 20},
        {"is_legacy", 0},    {"is_download_pending", 1}, {"is_installed", 1}};
    for (const auto& [key, value] : update) EXPECT_EQ(MapReal(map, key), value) << key;
    struct Progress {
        int32_t status;
        const char* name;
    };
    // A status with no name, whether above the known ones or negative, reads "unknown", while the
    // number itself is passed on unchanged for the game to inspect.
    for (const Progress& p : {Progress{0, "Invalid"}, Progress{1, "PreparingConfig"},
                              Progress{5, "CommittingChanges"}, Progress{9, "unknown"}, Progress{-1, "unknown"}}) {
        Set(KV_CLOUD_UPDATE_STATUS, p.status);
        EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Num(1), Num(map)}).real, 1.0);
        EXPECT_EQ(MapReal(map, "status_code"), p.status);
        EXPECT_EQ(MapText(map, "status_string"), p.name);
        // Both byte counts exceed 2^32. Cut to 32 bits, 5000000000 would arrive as 705032704, so
        // these values show that the full width is kept.
        EXPECT_EQ(MapReal(map, "bytes_processed"), 5000000000.0);
        EXPECT_EQ(MapReal(map, "bytes_total"), 6000000000.0);
    }
    // Without a map (or with -1) the answer is still 1.
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Num(1)}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_get_item_update_progress", {Num(1), Num(-1)}).real, 1.0);
    DsMap_Destroy(map);
}

TEST_F(StoreCloudTest, ItemUpdateSetters)
{
    Start();
    Log();
    const RValue handle = Call("steam_ugc_start_item_update", {Num(480), Num(3)});
    ASSERT_EQ(handle.Kind(), VALUE_INT64);
    // The handle needs nearly all 63 bits. Near this size a real can only step by 1024, so the
    // final 3 would be lost, which is why the handle must come back as a 64-bit integer and be
    // passed on as one.
    EXPECT_EQ(handle.i64, 0x7000000000000003);
    EXPECT_EQ(Call("steam_ugc_set_item_title", {handle, Str("T")}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_set_item_description", {handle, Str("D")}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_set_item_visibility", {handle, Num(2)}).real, 1.0);
    EXPECT_EQ(Log(), "StartItemUpdate 480 3\nSetItemTitle T\nSetItemDescription D\nSetItemVisibility 2\n");
    // Tags: string items only; no string or no array, no call.
    const MixedArrayItem mixed[] = {{1, nullptr}, {0, "a"}, {0, "b"}};
    RValue tags{};
    tags.kind = VALUE_UNDEFINED;
    NewArrayValueMixed(&tags, 3, mixed);
    held_.push_back(tags);
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {handle, tags}).real, 1.0);
    EXPECT_EQ(Log(), "SetItemTags 2 a,b\n");
    RValue numbers{};
    numbers.kind = VALUE_UNDEFINED;
    // A length of 1 takes just the leading number from the same table, which gives an array
    // without a single string.
    NewArrayValueMixed(&numbers, 1, mixed);
    held_.push_back(numbers);
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {handle, numbers}).real, 0.0);
    EXPECT_EQ(Call("steam_ugc_set_item_tags", {handle, Str("a")}).real, 0.0);
    EXPECT_EQ(Log(), "");
    // Content folders and preview files: the save area, then the game's.
    std::filesystem::create_directories(folders_.game + "/content");
    WriteFile(folders_.save + "/preview.png", "p");
    RValue r;
    EXPECT_EQ(Lines("steam_ugc_set_item_content", {handle, Str("content")}, &r),
              "Found content directory: " + folders_.game + "/content\nSetItemContent result=1\n");
    EXPECT_EQ(r.real, 1.0);
    EXPECT_NE(Lines("steam_ugc_set_item_content", {handle, Str("nothing")}, &r)
                  .find("ERROR:failed to find content directory nothing\n"),
              std::string::npos);
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(Lines("steam_ugc_set_item_preview", {handle, Str("preview.png")}, &r),
              "found preview file: " + folders_.save + "/preview.png\nSetItemPreview result=1\n");
    EXPECT_EQ(r.real, 1.0);
    EXPECT_NE(Lines("steam_ugc_set_item_preview", {handle, Str("none.png")}, &r)
                  .find("ERROR:failed to find preview file none.png\n"),
              std::string::npos);
    EXPECT_EQ(r.real, 0.0);
}

TEST_F(StoreCloudTest, QueriesAnswerWithTheirReadableResultsInOrder)
{
    Start();
    Log();
    const RValue all = Call("steam_ugc_create_query_all", {Num(0), Num(0), Num(1)});
    ASSERT_EQ(all.Kind(), VALUE_INT64);
    const RValue user = Call("steam_ugc_create_query_user", {Num(6), Num(0), Num(3), Num(2)});
    // The four arguments 6, 0, 3 and 2 keep their order. The code adds the account 22202 in front
    // and 0 480 before the last number, 480 being the application id from Start().
    EXPECT_EQ(Log(),
              "CreateQueryAllUGCRequest 0 0 0 480 1\n"
              "CreateQueryUserUGCRequest 22202 6 0 3 0 480 2\n");
    EXPECT_EQ(Call("steam_ugc_query_add_required_tag", {all, Str("maps")}).real, 1.0);
    // Any value other than 0 counts as true: the 2 passed here appears as 1 in the log.
    EXPECT_EQ(Call("steam_ugc_query_set_match_any_tag", {all, Num(2)}).real, 1.0);
    EXPECT_EQ(Call("steam_ugc_query_set_allow_cached_response", {all, Num(60)}).real, 1.0);
    EXPECT_EQ(Log(), "AddRequiredTag maps\nSetMatchAnyTag 1\nSetAllowCachedResponse 60\n");

    Set(KV_CLOUD_QUERY_RESULTS, 5);
    // Bits 0, 2 and 4 are set, so of the five results those three can be read and the other two
    // fail. The list below therefore holds ids 2000, 2002 and 2004, while num_results still
    // reports 5.
    Set(KV_CLOUD_QUERY_READABLE, 0b10101);
    const double first = Call("steam_ugc_send_query", {all}).real;
    // The setting changes before any frame has run, yet the first answer must still report 5
    // results. The outcome is thus fixed when each query is sent, and one frame delivers both
    // answers in the order of sending.
    Set(KV_CLOUD_QUERY_RESULTS, 0);
    const double empty = Call("steam_ugc_send_query", {user}).real;
    Frame();
    const std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(MapReal(maps[0], "id"), first);
    EXPECT_EQ(MapText(maps[0], "event_type"), "ugc_query");
    EXPECT_EQ(MapReal(maps[0], "num_results"), 5.0);
    EXPECT_EQ(MapReal(maps[0], "total_matching"), 7.0);
    EXPECT_EQ(MapInt64(maps[0], "ugc_query_handle"), all.i64);
    const DsMapEntry* results = MapEntry(maps[0], "results_list");
    ASSERT_NE(results, nullptr);
    CDS_List* list = GetDsList(static_cast<int32_t>(results->value.real));
    ASSERT_NE(list, nullptr);
    ASSERT_EQ(list->Size(), 3);
    for (int32_t i = 0; i < 3; ++i) {
        const int32_t item = static_cast<int32_t>(list->GetEntry(i)->real);
        EXPECT_EQ(MapInt64(item, "published_file_id"), 2000 + 2 * i);
        EXPECT_EQ(MapText(item, "title"), "Item " + std::to_string(2000 + 2 * i));
        EXPECT_EQ(DsMap_Get(item)->Size(), 27);
    }
    EXPECT_EQ(MapReal(maps[1], "id"), empty);
    EXPECT_EQ(MapEntry(maps[1], "results_list"), nullptr);
    // Each query is released once its answer is built.
    const std::string log = Log();
    EXPECT_NE(log.find("ReleaseQueryUGCRequest " + [&] {
                  char hex[32];
                  std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(all.i64));
                  return std::string(hex);
              }()),
              std::string::npos)
        << log;
    // An I/O failure: result 0, no results, and the sent query still released.
    Set(KV_CLOUD_ASYNC_IO_FAILURE, 1);
    AsyncRequests_FreeAll();
    const RValue failing = Call("steam_ugc_create_query_all", {Num(0), Num(0), Num(1)});
    Call("steam_ugc_send_query", {failing});
    // Drops the lines of creating and sending, so the comparison at the end sees exactly what the
    // frame with the failed answer caused.
    Log();
    Frame();
    const std::vector<int32_t> failed = Events();
    ASSERT_EQ(failed.size(), 1u);
    EXPECT_EQ(MapReal(failed[0], "result"), 0.0);
    EXPECT_EQ(MapEntry(failed[0], "results_list"), nullptr);
    EXPECT_EQ(MapReal(failed[0], "num_results"), 0.0);
    EXPECT_EQ(MapInt64(failed[0], "ugc_query_handle"), failing.i64);
    char release[64];
    std::snprintf(release, sizeof release, "ReleaseQueryUGCRequest %llx\n",
                  static_cast<unsigned long long>(failing.i64));
    EXPECT_EQ(Log(), release);
}

TEST_F(StoreCloudTest, ASecondSendOfAReleasedQueryHasTheStoresOutcome)
{
    Start();
    const RValue query = Call("steam_ugc_create_query_all", {Num(0), Num(0), Num(1)});
    const double first = Call("steam_ugc_send_query", {query}).real;
    Frame();
    std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(MapReal(maps[0], "id"), first);
    EXPECT_EQ(MapReal(maps[0], "result"), 1.0);
    EXPECT_NE(MapEntry(maps[0], "results_list"), nullptr);
    AsyncRequests_FreeAll();
    // The handle was released with the first answer; the double no longer
    // serves it, so the second send is not issued and fails at once.
    Log();
    const double second = Call("steam_ugc_send_query", {query}).real;
    // Each send gets an id of its own, even for the same query handle, so a game cannot confuse
    // the two answers.
    EXPECT_NE(second, first);
    char hex[32];
    std::snprintf(hex, sizeof hex, "%llx", static_cast<unsigned long long>(query.i64));
    EXPECT_EQ(Log(), std::string("SendQueryUGCRequest ") + hex + "\nReleaseQueryUGCRequest " + hex + "\n");
    maps = Events();
    ASSERT_EQ(maps.size(), 1u);
    EXPECT_EQ(MapReal(maps[0], "id"), second);
    EXPECT_EQ(MapText(maps[0], "event_type"), "ugc_query");
    EXPECT_EQ(MapReal(maps[0], "result"), 0.0);
    EXPECT_EQ(MapEntry(maps[0], "results_list"), nullptr);
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
}

TEST_F(StoreCloudTest, ItemDetailsCarryTheDetailsKeysOnlyOnSuccess)
{
    Start();
    const double found = Call("steam_ugc_request_item_details", {Num(321), Num(0)}).real;
    // Set after the first request went out and before the second, so a single frame delivers one
    // success and one failure with code 9.
    Set(KV_CLOUD_ASYNC_RESULT, 9);
    const double missing = Call("steam_ugc_request_item_details", {Num(322), Num(0)}).real;
    Frame();
    const std::vector<int32_t> maps = Events();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(MapReal(maps[0], "id"), found);
    EXPECT_EQ(MapText(maps[0], "event_type"), "ugc_item_details");
    EXPECT_EQ(MapReal(maps[0], "result"), 1.0);
    EXPECT_EQ(MapReal(maps[0], "cached_data"), 1.0);
    EXPECT_EQ(MapInt64(maps[0], "published_file_id"), 321);
    EXPECT_EQ(MapText(maps[0], "description"), "About 321");
    // The double's tags fill their field without a zero byte.
    EXPECT_EQ(MapText(maps[0], "tags"), std::string(1025, 't'));
    EXPECT_EQ(MapReal(maps[0], "account_id_owner"), 22202.0);
    // This is the 64-bit form of account 22202: the base 76561197960265728 plus 22202 gives
    // 76561197960287930. It lies above 2^53, so it has to be kept as an integer.
    EXPECT_EQ(MapInt64(maps[0], "steam_id_owner"), 76561197960287930);
    EXPECT_EQ(MapReal(maps[0], "score"), 0.5);
    // Three keys belong to the event itself, one is cached_data and 26 more come from the details.
    // The details have a "result" too, which lands on the key the event already has and so adds
    // nothing to the count.
    EXPECT_EQ(DsMap_Get(maps[0])->Size(), 3 + 1 + 26);  // "result" is shared
    EXPECT_EQ(MapReal(maps[1], "id"), missing);
    // The store's own code is passed on as it is, so a game can tell this answer from an I/O
    // failure, which gives 0.
    EXPECT_EQ(MapReal(maps[1], "result"), 9.0);
    EXPECT_EQ(MapEntry(maps[1], "title"), nullptr);
}

TEST_F(StoreCloudTest, ShutdownCancelsCallsStillWaiting)
{
    Start();
    Call("steam_ugc_send_query", {Num(1)});
    Call("steam_ugc_create_item", {Num(480), Num(0)});
    PutFile("s", "x");
    Call("steam_file_share", {Str("s")});
    // No frame runs between the calls and this line, so all three are still waiting when the store
    // shuts down.
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 3);
    RecordingConsole output;
    {
        ConsoleCapture capture(OutputConsole, output);
        Steam_Shutdown();
    }
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
    // The library must hold no registration after the shutdown, since it would otherwise call back
    // into objects that have stopped waiting.
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
}

TEST_F(StoreCloudTest, ResettingForTestsShutsDownEveryComponent)
{
    Start();
    Cloud(KV_CLOUD_QUEUE_SCREENSHOT_KEY);
    // The frame moves the key press out of the library's queue into the game's own request flag.
    // Without it, the check at the end would not show whether the reset clears that flag.
    Frame();
    Call("steam_ugc_subscribe_item", {Num(5)});
    PutFile("s", "x");
    Call("steam_file_share", {Str("s")});
    ASSERT_EQ(SteamPendingCall::WaitingCount(), 2);
    Steam_ResetForTests();
    // No waiting call, notification or screenshot request is left for the
    // next start-up to meet.
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
    // The flag is read directly here, because without a running store the built-in answers -1 and
    // would hide a request that was left behind.
    EXPECT_FALSE(Steam_TakeScreenshotRequest());
}

TEST_F(StoreCloudTest, WithoutTheStoreNothingIsRead)
{
    // An application id of 0 leaves the store off, although the built-ins are still registered.
    // They are called with no arguments at all, so an answer shows that they look at the store
    // before they read any argument.
    g_GameData.steamAppId = 0;
    RegisterSteamBuiltins();
    EXPECT_EQ(Call("steam_file_write", {}).real, -1.0);
    EXPECT_STREQ(Text(Call("steam_file_read", {})), "");
    for (const char* name : {"steam_ugc_create_query_all", "steam_ugc_create_query_all_ex",
                             "steam_ugc_create_query_user", "steam_ugc_create_query_user_ex"}) {
        SCOPED_TRACE(name);
        const RValue handle = Call(name, {});
        // The failed handle is a 64-bit integer like a real one, so a script can store and compare
        // it in the same way.
        EXPECT_EQ(handle.Kind(), VALUE_INT64);
        EXPECT_EQ(handle.i64, -1);
    }
    EXPECT_EQ(Call("steam_ugc_download", {}).real, -1.0);
    EXPECT_EQ(Call("steam_is_screenshot_requested", {}).real, -1.0);
    // Starting an item update writes no result without the store.
    EXPECT_EQ(Call("steam_ugc_start_item_update", {}).Kind(), VALUE_UNDEFINED);
}

TEST_F(StoreCloudTest, BadArgumentsRaiseBeforeTheStoreIsAsked)
{
    Start();
    Log();
    RValue none{};
    none.kind = VALUE_UNDEFINED;
    struct Case {
        const char* builtin;
        std::vector<RValue> args;
    };
    // Each row has at least one argument of the wrong kind. The message must name the built-in
    // followed by "argument", and the empty log shows that the check comes before any call into
    // the library.
    const Case cases[] = {
        {"steam_file_write", {Str("f"), Str("d"), Str("three")}},
        {"steam_file_read", {none}},
        {"steam_file_share", {none}},
        {"steam_send_screenshot", {Str("s.png"), Str("wide"), Num(1)}},
        {"steam_ugc_download", {Str("handle"), Str("x")}},
        {"steam_ugc_create_item", {Str("app"), Num(0)}},
        {"steam_ugc_set_item_tags", {Str("handle"), Str("a")}},
        {"steam_ugc_get_subscribed_items", {Str("list")}},
        {"steam_ugc_create_query_all", {Num(0), Str("match"), Num(1)}},
        {"steam_ugc_send_query", {none}},
        {"steam_ugc_request_item_details", {Num(1), Str("age")}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.builtin);
        // The second argument is what comes back when nothing is raised, so a missing error shows
        // up in the failure text as such.
        const std::string message = testsupport::RaisedMessage([&] { Call(c.builtin, c.args); }, "(nothing raised)");
        EXPECT_NE(message.find(std::string(c.builtin) + " argument"), std::string::npos) << message;
        EXPECT_EQ(Log(), "");
    }
    // A map or list index that names nothing raises the data structures' error.
    for (const char* name : {"steam_ugc_get_item_install_info", "steam_ugc_get_item_update_info",
                             "steam_ugc_get_item_update_progress"}) {
        SCOPED_TRACE(name);
        // Index 999 was never created. Item 11 is not set up in this test either, so the index
        // raises its error even when the library has no information to put into the map.
        EXPECT_EQ(testsupport::RaisedMessage([&] { Call(name, {Num(11), Num(999)}); }),
                  "Data structure with index does not exist.");
    }
    EXPECT_EQ(testsupport::RaisedMessage([&] { Call("steam_ugc_get_subscribed_items", {Num(999)}); }),
              "Data structure with index does not exist.");
    // A call that raises must leave nothing behind, neither a queued event nor a waiting call,
    // since the game never received an id to match it with.
    EXPECT_EQ(AsyncRequests_Head(), nullptr);
    EXPECT_EQ(SteamPendingCall::WaitingCount(), 0);
}

}  // namespace
