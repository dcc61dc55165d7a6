// The store client against its test double (tests/net/fixture/store_double.c):
// start-up with and without the library, the missing-entry and refused
// start-up paths, shutdown, the overlay notification, call-result binding and
// the user, application and overlay built-ins.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "core/console.h"
#include "core/timing.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "game/data_file.h"
#include "game/entry.h"
#include "net/builtins_steam.h"
#include "net/steam.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"
#include "../net/fixture/store_double.h"
#include "../net/fixture/store_double_control.h"
#include "../net/store_test_maps.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

std::string AppIdPath()
{
    return std::filesystem::path(GetExePath()).parent_path().string() + "/steam_appid.txt";
}

// A result's text ("(not a string)" otherwise).
const char* StringValueText(const RValue& v)
{
    return v.Kind() == VALUE_STRING && v.str != nullptr ? v.str->text : "(not a string)";
}

using storetest::MapInt64;
using storetest::MapReal;
using storetest::MapText;

std::vector<int64_t> g_Sleeps;
void RecordSleep(int64_t microseconds, bool) { g_Sleeps.push_back(microseconds); }

class StoreClientTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        Steam_ResetForTests();
        g_SteamShutdownSleep = RecordSleep;
        g_Sleeps.clear();
        std::filesystem::remove(AppIdPath());
        ClearBuiltinFunctions();
        g_GameData.steamAppId = 0;
        unsetenv("KORVELT_STORE_LIBRARY");
        // The test's own handle keeps the double loaded across start-ups,
        // and reaches its control entry.
        ASSERT_TRUE(double_.Open(KORVELT_TEST_STORE));
    }
    void TearDown() override
    {
        Steam_ResetForTests();
        g_SteamShutdownSleep = Timing_Sleep;
        ReleaseHeld();
        ClearBuiltinFunctions();
        g_GameData.steamAppId = 0;
        unsetenv("KORVELT_STORE_LIBRARY");
        std::filesystem::remove(AppIdPath());
        double_.Close();
    }
    int64_t Control(int32_t command, int64_t value = 0, const char* text = nullptr, int32_t id = 0)
    {
        return double_.Control(command, value, text, id);
    }
    std::string LastCall()
    {
        char text[256] = {};
        KvStoreDoubleCommand c{};
        c.command = KV_DOUBLE_LAST_CALL;
        c.data = text;
        c.size = sizeof text;
        double_.Send(c);
        return text;
    }
    // Starts the store as the header pre-scan would; the start-up lines.
    std::string Start(uint32_t appId, const char* library = KORVELT_TEST_STORE)
    {
        g_GameData.steamAppId = appId;
        if (library) setenv("KORVELT_STORE_LIBRARY", library, 1);
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        RegisterSteamBuiltins();
        return debug.text;
    }
    static std::string ReadFile(const std::string& path)
    {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    StoreDoubleControl double_;
};

// The workshop component's start-up lines sit between the hook lines.
const char* const kWorkshopLines = "Logged in steam user id 76561197960287930\nFound 0 subscribed items\n";
std::string StartedLines(const char* workshopLines = kWorkshopLines)
{
    return std::string(
               "Steam_Init\n"
               "Steam - SteamAPI_InitSafe\n"
               "Steam - SteamClient()->SetWarningMessageHook()\n"
               "Steam - Steam_UserStats_Init()\n"
               "Steam - Steam_RemoteStorage_Init()\n"
               "Steam - Steam_Screenshots_Init()\n"
               "Steam - Steam_Friends_Init()\n"
               "Steam - Steam_UGC_Init()\n") +
           workshopLines +
           "g_bSteamInitialised being set to true"
           "Steam_Init\n"
           "LoadSteamLib and _steamInit both ok\n";
}
const std::string kStartedLines = StartedLines();
// The notification registrations after start-up: the overlay, the three
// statistics notifications, the screenshot key and the three workshop
// notifications.
constexpr int64_t kStartedRegistrations = 8;

TEST_F(StoreClientTest, ApplicationIdZeroPrintsNothingAndWritesNoFile)
{
    EXPECT_EQ(Start(0), "");
    EXPECT_FALSE(std::filesystem::exists(AppIdPath()));
    EXPECT_EQ(Call("steam_initialised", {}).real, 0.0);
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
}

TEST_F(StoreClientTest, StartsWithTheDoubleAndWritesTheApplicationId)
{
    const std::string lines = Start(480);
    EXPECT_EQ(lines, "steamfile:" + AppIdPath() + "\n" + kStartedLines);
    EXPECT_EQ(ReadFile(AppIdPath()), "480");
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(Call("steam_initialised", {}).real, 1.0);
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), kStartedRegistrations);
    ASSERT_NE(g_SteamInterfaces, nullptr);
    EXPECT_NE(g_SteamInterfaces->video, nullptr);
}

TEST_F(StoreClientTest, SecondInitChangesNothing)
{
    Start(480);
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    Steam_Init();
    EXPECT_EQ(debug.text, "Steam already initialised\n");
    EXPECT_TRUE(Steam_IsInitialised());
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), kStartedRegistrations);
}

TEST_F(StoreClientTest, FailurePaths)
{
    struct Case {
        const char* library;
        bool initSafe;
        std::string expected;
    };
    const std::string missing = "ERROR: Failed to find function SteamAPI_RunCallbacks error 127\n";
    const Case cases[] = {
        {nullptr, true,
         "Steam_Init\nERROR: Failed to load steam_api.dll error 2\n"
         "Failed LoadSteamLib() call: Error loading steam_api.dll\nSteamInit failed: Error loading steam_api.dll\n"},
        {"relative/libstore.so", true,
         "Steam_Init\nERROR: Failed to load steam_api.dll error 126\n"
         "Failed LoadSteamLib() call: Error loading steam_api.dll\nSteamInit failed: Error loading steam_api.dll\n"},
        {KORVELT_TEST_STORE_NO_CALLBACKS, true,
         "Steam_Init\n" + missing +
             "Failed LoadSteamLib() call: Failed to find steam api functions\n"
             "SteamInit failed: Failed to find steam api functions\n"},
        {KORVELT_TEST_STORE, false,
         "Steam_Init\nSteam - SteamAPI_InitSafe\nSteamAPI_InitSafe() failed\nSteam_Init\n"
         "SteamInit failed: Steam must be running to play this game (SteamAPI_InitSafe() failed)\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.library ? c.library : "(no setting)");
        Steam_ResetForTests();
        Control(KV_DOUBLE_SET_INIT_SAFE, c.initSafe);
        ClearBuiltinFunctions();
        const std::string lines = Start(480, c.library);
        EXPECT_EQ(lines, "steamfile:" + AppIdPath() + "\n" + c.expected);
        EXPECT_FALSE(Steam_IsInitialised());
        // Failed is final: a later start-up only says so.
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        Steam_Init();
        EXPECT_EQ(debug.text, "Steam already initialised\n");
        unsetenv("KORVELT_STORE_LIBRARY");
    }
}

TEST_F(StoreClientTest, ShutdownPrintsNineLinesThenSleepsOneSecond)
{
    Start(480);
    RecordingConsole output;
    {
        ConsoleCapture capture(OutputConsole, output);
        Steam_Shutdown();
    }
    EXPECT_EQ(output.text,
              "Steam_Shutdown1\nSteam_Shutdown2\nSteam_Shutdown3\nSteam_Shutdown4\nSteam_Shutdown5\n"
              "Steam_Shutdown6\nSteam_Shutdown7\nSteam_Shutdown8\nSteam_Shutdown9\n");
    EXPECT_EQ(g_Sleeps, std::vector<int64_t>{1000000});
    EXPECT_FALSE(Steam_IsInitialised());
    EXPECT_EQ(Control(KV_DOUBLE_SHUTDOWN_COUNT), 1);
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
    // The pump does nothing once the store is closed.
    Steam_Update();
}

TEST_F(StoreClientTest, ShutdownWithoutTheStoreOnlyRefuses)
{
    // Asked for but not available: the refusal line alone.
    Start(480, nullptr);
    RecordingConsole output;
    {
        ConsoleCapture capture(OutputConsole, output);
        Steam_Shutdown();
    }
    EXPECT_EQ(output.text, "Not shutting down steam as it is not initialised\n");
    EXPECT_TRUE(g_Sleeps.empty());
    // Never asked for: nothing at all.
    Steam_ResetForTests();
    Start(0);
    output.text.clear();
    ConsoleCapture capture(OutputConsole, output);
    Steam_Shutdown();
    EXPECT_EQ(output.text, "");
    EXPECT_TRUE(g_Sleeps.empty());
}

TEST_F(StoreClientTest, OverlayNotificationsFollowTheLastOne)
{
    Start(480);
    Steam_Update();  // the statistics answer to start-up
    for (uint8_t active : {1, 0}) {
        GameOverlayActivated_t n{active};
        KvStoreDoubleCommand c{};
        c.command = KV_DOUBLE_QUEUE_CALLBACK;
        c.id = KV_STORE_GAME_OVERLAY_ACTIVATED;
        c.data = &n;
        c.size = sizeof n;
        double_.Send(c);
    }
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    Steam_Update();
    EXPECT_EQ(debug.text, "Steam overlay now active\nSteam overlay now inactive\n");
    EXPECT_EQ(Steam_OverlayActive(), 0);
    EXPECT_EQ(Call("steam_is_overlay_activated", {}).real, 0.0);
}

TEST_F(StoreClientTest, WarningHookPrintsTheLibrarysText)
{
    Start(480);
    RecordingConsole debug;
    ConsoleCapture capture(DebugConsole, debug);
    Control(KV_DOUBLE_EMIT_WARNING, 0, "low disk %s %n\n");
    EXPECT_EQ(debug.text, "low disk %s %n\n");
}

// A call-result record bound twice: only the held call's answer runs it.
struct ResultSeen {
    int runs = 0;
    int32_t value = 0;
    bool ioFailure = false;
};
void OnResult(void* object, void* data, bool ioFailure)
{
    auto* seen = static_cast<ResultSeen*>(object);
    ++seen->runs;
    seen->value = *static_cast<int32_t*>(data);
    seen->ioFailure = ioFailure;
}

TEST_F(StoreClientTest, CallResultRunsOnceForTheHeldCall)
{
    Start(480);
    CCallResult record{};
    ResultSeen seen;
    const int64_t first = Control(KV_DOUBLE_NEW_CALL_HANDLE);
    const int64_t second = Control(KV_DOUBLE_NEW_CALL_HANDLE);
    CCallResult_Set(&record, first, &seen, OnResult);
    CCallResult_Set(&record, second, &seen, OnResult);  // the first is dropped
    for (int64_t handle : {first, second, second}) {
        int32_t value = static_cast<int32_t>(handle);
        KvStoreDoubleCommand c{};
        c.command = KV_DOUBLE_QUEUE_CALL_RESULT;
        c.value = handle;
        c.data = &value;
        c.size = sizeof value;
        c.ioFailure = true;
        double_.Send(c);
    }
    Steam_Update();
    EXPECT_EQ(seen.runs, 1);
    EXPECT_EQ(seen.value, second);
    EXPECT_TRUE(seen.ioFailure);
    EXPECT_EQ(record.base.callHandle, 0u);
    CCallResult_Set(&record, 0, &seen, OnResult);  // a zero handle registers nothing
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), kStartedRegistrations);
}

TEST_F(StoreClientTest, BuiltinsWithoutTheStore)
{
    Start(0);
    EXPECT_EQ(Call("steam_get_persona_name", {}).Kind(), VALUE_STRING);
    EXPECT_STREQ(StringValueText(Call("steam_get_persona_name", {})), "");
    const RValue id = Call("steam_get_user_steam_id", {});
    EXPECT_EQ(id.Kind(), VALUE_INT64);
    EXPECT_EQ(id.i64, -1);
    EXPECT_EQ(Call("steam_is_overlay_enabled", {}).real, -1.0);
    EXPECT_EQ(Call("steam_activate_overlay_browser", {Str("x")}).real, 0.0);
    EXPECT_EQ(Call("steam_initialised", {}).real, 0.0);
    EXPECT_EQ(Call("steam_get_user_persona_name", {Num(1)}).real, 0.0);
    EXPECT_EQ(Call("steam_file_read", {Num(1)}).Kind(), VALUE_STRING);
    EXPECT_EQ(Call("steam_ugc_create_query_all", {}).i64, -1);
    // Not-initialised results read no argument, even a missing one.
    EXPECT_EQ(Call("steam_set_achievement", {}).real, -1.0);
    EXPECT_EQ(Call("steam_activate_overlay", {Num(0)}).real, -1.0);
}

TEST_F(StoreClientTest, ActivateOverlayReadsItsArgumentFirst)
{
    Start(0);
    const std::string raised = testsupport::RaisedMessage([&] { Call("steam_activate_overlay", {Str("Friends")}); });
    EXPECT_NE(raised, "");
}

TEST_F(StoreClientTest, UserApplicationAndOverlayBuiltins)
{
    Control(KV_DOUBLE_SET_PERSONA_NAME, 0, "Ada");
    Start(480);
    EXPECT_STREQ(StringValueText(Call("steam_get_persona_name", {})), "Ada");
    EXPECT_EQ(Call("steam_is_user_logged_on", {}).real, 1.0);
    EXPECT_EQ(Call("steam_get_user_steam_id", {}).i64, 76561197960287930);
    EXPECT_EQ(Call("steam_get_user_account_id", {}).real, 22202.0);
    EXPECT_EQ(Call("steam_get_app_id", {}).real, 480.0);
    EXPECT_EQ(Call("steam_is_overlay_enabled", {}).real, 1.0);
    EXPECT_STREQ(StringValueText(Call("steam_current_game_language", {})), "english");
    EXPECT_STREQ(StringValueText(Call("steam_available_languages", {})), "english,german");
    struct Overlay {
        double dialog;
        double result;
        const char* call;
    };
    for (const Overlay& o : {Overlay{5, 1, "ActivateGameOverlay Achievements"}, Overlay{6, 0, ""},
                             Overlay{-1, 0, ""}, Overlay{0, 1, "ActivateGameOverlay Friends"}}) {
        SCOPED_TRACE(o.dialog);
        Control(KV_DOUBLE_RESET);
        Control(KV_DOUBLE_SET_PERSONA_NAME, 0, "Ada");
        EXPECT_EQ(Call("steam_activate_overlay", {Num(o.dialog)}).real, o.result);
        EXPECT_EQ(LastCall(), o.call);
    }
    EXPECT_EQ(Call("steam_activate_overlay_browser", {Str("http://example.invalid/")}).real, 1.0);
    EXPECT_EQ(LastCall(), "ActivateGameOverlayToWebPage http://example.invalid/");
    EXPECT_EQ(Call("steam_activate_overlay_store", {Num(730)}).real, 1.0);
    EXPECT_EQ(LastCall(), "ActivateGameOverlayToStore 730 0");
    EXPECT_EQ(Call("steam_activate_overlay_user", {Str("steamid"), Num(5)}).real, 1.0);
    EXPECT_EQ(LastCall(), "ActivateGameOverlayToUser steamid");
    // A name the library has not built yet raises, naming the built-in.
    const std::string raised = testsupport::RaisedMessage([&] { Call("steam_ugc_send_query", {}); });
    EXPECT_NE(raised.find("steam_ugc_send_query"), std::string::npos) << raised;
}

TEST_F(StoreClientTest, FetchingStopsAtTheFirstInterfaceNotOffered)
{
    Control(KV_DOUBLE_SET_INTERFACE_COUNT, 2);  // user and friends only
    EXPECT_EQ(Start(480), "steamfile:" + AppIdPath() + "\n" +
                              StartedLines("Logged in steam user id 76561197960287930\nSteamUGC is NULL, stopping init\n"));
    ASSERT_NE(g_SteamInterfaces, nullptr);
    EXPECT_NE(g_SteamInterfaces->friends, nullptr);
    EXPECT_EQ(g_SteamInterfaces->utils, nullptr);
    EXPECT_EQ(g_SteamInterfaces->apps, nullptr);
    // Built-ins reaching a missing interface answer as "not offered".
    EXPECT_EQ(Call("steam_is_overlay_enabled", {}).real, 0.0);
    EXPECT_EQ(Call("steam_get_app_id", {}).real, 0.0);
    EXPECT_STREQ(StringValueText(Call("steam_current_game_language", {})), "");
    EXPECT_STREQ(StringValueText(Call("steam_get_persona_name", {})), "Double Player");
}

TEST_F(StoreClientTest, PersonaNameRequestsPostTheirOwnIds)
{
    Start(480);
    Control(KV_DOUBLE_SET_FRIEND, 42, "Known Friend", 0);
    Control(KV_DOUBLE_SET_FRIEND, 43, "Far Friend", 1);
    AsyncRequests_FreeAll();
    const double first = Call("steam_get_user_persona_name", {Num(42)}).real;
    const double second = Call("steam_get_user_persona_name", {Num(42)}).real;
    const double fetched = Call("steam_get_user_persona_name", {Num(43)}).real;
    EXPECT_NE(first, second);
    EXPECT_GT(fetched, second);
    std::vector<double> ids;
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r != nullptr; r = r->next) {
        int32_t map = -1;
        ASSERT_EQ(AsyncEvent_Result(r, r->payload, &map), ASYNC_STEAM);
        ids.push_back(MapReal(map, "id"));
        EXPECT_EQ(MapText(map, "event_type"), "user_persona_name");
        EXPECT_EQ(MapText(map, "persona_name"), "Known Friend");
        EXPECT_EQ(MapInt64(map, "steamid"), 42);
        DsMap_Destroy(map);
    }
    std::sort(ids.begin(), ids.end());
    EXPECT_EQ(ids, (std::vector<double>{first, second}));
    AsyncRequests_FreeAll();
}

}  // namespace
