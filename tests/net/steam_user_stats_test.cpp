// Statistics, achievements and leaderboards against the store test double,
// driven frame by frame through Steam_Update; events are read from the
// asynchronous queue as the frame's asynchronous pass hands them to a game.
#include <gtest/gtest.h>

#include <json-c/json.h>
#include <stdlib.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/base64.h"
#include "core/console.h"
#include "core/timing.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "game/data_file.h"
#include "net/builtins_steam.h"
#include "net/steam.h"
#include "net/steam_user_stats.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "vm/builtin_registry.h"
#include "vm/string_values.h"
#include "../net/fixture/store_double_control.h"

namespace {

using testsupport::ConsoleCapture;
using testsupport::RecordingConsole;

// Calls the steam_ built-ins by name and checks their answers, the calls that reach the store
// double, the debug lines and the events a game would get. Control sets up the double, before
// Start or after it; Start loads it as the store library, each Frame delivers the answers that are
// due, and Events then drains the finished records. The double answers calls by itself until a
// test turns that off and queues results of its own with QueueResult. NoSleep replaces the
// shutdown delay, so that no test waits for it.
void NoSleep(int64_t, bool) {}

// One value of an event's map: a text, a real, or missing.
struct EventValue {
    // Tells a missing key from one that holds 0, since both read as a real of 0 with no text.
    bool present = false;
    bool isText = false;
    double real = 0;
    std::string text;
};

struct Event {
    int32_t kind = -1;
    std::map<std::string, EventValue> values;
    // Works on const events and never inserts: an absent key gives one shared empty value, so a
    // test can read any key without checking first. A mistyped key therefore reads as 0 and not as
    // an error.
    const EventValue& operator[](const char* key) const
    {
        static const EventValue missing;
        auto it = values.find(key);
        return it == values.end() ? missing : it->second;
    }
};

// Only these keys are copied out of an event's map. A key that a test wants to read has to be
// listed here, or it looks missing.
const char* const kEventKeys[] = {"event_type", "id",      "status",  "lb_name", "num_entries", "entries",
                                  "success",    "updated", "post_id", "score"};

// Looks the key up through a temporary string value, which is released once the entry is found. An
// invalid map or an absent key gives an empty result; an entry that is neither text nor real is
// present but reads as 0.
EventValue ReadKey(int32_t map, const char* key)
{
    EventValue out;
    CDS_Map* m = DsMap_Get(map);
    if (m == nullptr) return out;
    RValue k{};
    k.kind = VALUE_UNDEFINED;
    CreateStringValue(&k, key);
    const DsMapEntry* e = m->Find(k);
    ReleaseValue(&k);
    if (e == nullptr) return out;
    out.present = true;
    if (e->value.Kind() == VALUE_STRING && e->value.str) {
        out.isText = true;
        out.text = e->value.str->text;
    } else if (e->value.Kind() == VALUE_REAL) {
        out.real = e->value.real;
    }
    return out;
}

// The store, the built-in table, the request list and the application id are shared by the whole
// process, so they are reset around each test. Buffers made by BufferWithBytes are freed at the
// end through buffers_.
class SteamUserStatsTest : public ::testing::Test, protected HeldBuiltinCalls {
protected:
    void SetUp() override
    {
        Steam_ResetForTests();
        g_SteamShutdownSleep = NoSleep;
        ClearBuiltinFunctions();
        AsyncRequests_FreeAll();
        // Opens the same library that Start names to the store, so Control reaches the state the
        // built-ins work on. It is open before Start, which lets a test prepare statistics and
        // boards first.
        ASSERT_TRUE(double_.Open(KORVELT_TEST_STORE));
    }
    void TearDown() override
    {
        // The reset comes first, while NoSleep is still installed and the double is still open;
        // the double is closed last.
        Steam_ResetForTests();
        g_SteamShutdownSleep = Timing_Sleep;
        AsyncRequests_FreeAll();
        for (int32_t b : buffers_) FreeBuffer(b);
        ReleaseHeld();
        ClearBuiltinFunctions();
        g_GameData.steamAppId = 0;
        unsetenv("KORVELT_STORE_LIBRARY");
        double_.Close();
    }
    int64_t Control(int32_t command, int64_t value = 0, const char* text = nullptr, int32_t id = 0)
    {
        return double_.Control(command, value, text, id);
    }
    // The result waits in the double until the next Frame. Handle 0 is used for notifications that
    // belong to no call; an answer to a call needs the handle of that call, usually taken from the
    // last entry of Calls.
    template <class T>
    void QueueResult(int32_t id, KvStoreCallHandle handle, const T& data, bool ioFailure = false)
    {
        double_.QueueResult(id, handle, data, ioFailure);
    }
    // Fetches the double's whole call log one record at a time and keeps those of the wanted kind.
    // Order is preserved, so back() is the latest call.
    std::vector<KvStoreDoubleStatsCall> Calls(int32_t kind)
    {
        std::vector<KvStoreDoubleStatsCall> out;
        const int64_t n = Control(KV_DOUBLE_STATS_CALL_COUNT);
        for (int32_t i = 0; i < n; ++i) {
            KvStoreDoubleStatsCall call{};
            KvStoreDoubleCommand c{};
            c.command = KV_DOUBLE_STATS_CALL;
            c.id = i;
            // The double fills the record through this pointer, so call has to outlive the Send
            // below.
            c.data = &call;
            c.size = sizeof call;
            double_.Send(c);
            if (call.kind == kind) out.push_back(call);
        }
        return out;
    }
    // Starts the store; the start-up lines are dropped.
    void Start()
    {
        // A non-zero id is needed for the store to start at all. Notifications are matched against
        // it, which is why the tests send 480 as their own game.
        g_GameData.steamAppId = 480;
        // Set before the built-ins are registered, because that is where the store is started and
        // its library loaded.
        setenv("KORVELT_STORE_LIBRARY", KORVELT_TEST_STORE, 1);
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        RegisterSteamBuiltins();
        // A failed ASSERT in a helper leaves only the helper, so the test that called Start would
        // still run on.
        ASSERT_TRUE(Steam_IsInitialised());
    }
    // One frame's pump; its debug lines.
    std::string Frame()
    {
        // A fresh console for each frame means that the returned text holds only what this
        // Steam_Update wrote. Lines from built-ins called between frames are not in it.
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        Steam_Update();
        return debug.text;
    }
    // Runs the given built-in with the debug lines captured into *lines.
    RValue CallLogged(const char* name, std::vector<RValue> args, std::string* lines)
    {
        RecordingConsole debug;
        ConsoleCapture capture(DebugConsole, debug);
        RValue r = Call(name, std::move(args));
        *lines = debug.text;
        return r;
    }
    // The frame's asynchronous pass as a game sees it: every finished record
    // in list order gives its kind and map, then goes.
    std::vector<Event> Events()
    {
        std::vector<Event> events;
        for (;;) {
            // The search starts again from the head each time, because the record handled last has
            // been taken out of the list. Unfinished records are skipped and stay for a later
            // call.
            HTTP_REQ_CONTEXT* r = AsyncRequests_Head();
            while (r && r->state.load() != ASYNC_STATE_FINISHED) r = r->next;
            if (r == nullptr) break;
            Event e;
            int32_t map = -1;
            e.kind = r->resultCallback(r, r->payload, &map);
            for (const char* key : kEventKeys) {
                EventValue v = ReadKey(map, key);
                if (v.present) e.values[key] = v;
            }
            // The values were copied out above, so the map can go. The cleanup callback runs
            // before the discard, while the record still exists.
            DsMap_Destroy(map);
            if (r->cleanupCallback) r->cleanupCallback(r);
            AsyncRequest_Discard(r);
            events.push_back(e);
        }
        return events;
    }
    int32_t BufferWithBytes(int32_t count)
    {
        // A count of 0 still makes a buffer of one byte, but nothing is written to it, so its
        // position stays at the start.
        const int32_t b = CreateBuffer(count > 0 ? count : 1, 1, 1);
        buffers_.push_back(b);
        std::vector<uint8_t> bytes(static_cast<size_t>(count));
        // Bytes count up from 1, so the first four read as 0x04030201 in little-endian order. The
        // value wraps: the byte at index 255 is 0.
        for (int32_t i = 0; i < count; ++i) bytes[static_cast<size_t>(i)] = static_cast<uint8_t>(i + 1);
        if (count > 0) WriteBytesToBuffer(b, bytes.data(), count);
        return b;
    }
    // Finds the board through an upload and answers everything.
    void KnowBoard(const char* name)
    {
        // The first Frame answers the find and sends the waiting upload, the second answers the
        // upload, and Events throws its event away. This needs the double's own answers, so it has
        // to run before they are turned off.
        Call("steam_upload_score", {Str(name), Num(1)});
        Frame();
        Frame();
        Events();
    }

    StoreDoubleControl double_;
    std::vector<int32_t> buffers_;
};

TEST_F(SteamUserStatsTest, WithoutTheStoreEveryRowAnswersMinusOne)
{
    // An id of 0 leaves the store unstarted, yet the names are registered. The calls below pass no
    // arguments and still get -1, so the check for the store comes before the check of arguments.
    g_GameData.steamAppId = 0;
    RegisterSteamBuiltins();
    for (const char* name : {"steam_stats_ready", "steam_get_stat_int", "steam_set_achievement",
                             "steam_create_leaderboard", "steam_upload_score_buffer_ext", "steam_download_scores",
                             "steam_download_friends_scores", "steam_reset_all_stats"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(Call(name, {}).real, -1.0);
    }
}

TEST_F(SteamUserStatsTest, StartupRegistersAndRequestsAndShutdownUnregisters)
{
    Start();
    // The overlay, the three statistics notifications, the screenshot key and
    // the three workshop notifications.
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 8);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_REQUEST_STATS).size(), 1u);
    // The request has gone out, but its answer is only delivered by a frame.
    EXPECT_EQ(Call("steam_stats_ready", {}).real, 0.0);
    EXPECT_EQ(Frame(), "Received stats and achievements from Steam\n");
    EXPECT_EQ(Call("steam_stats_ready", {}).real, 1.0);
    Steam_Shutdown();
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
}

TEST_F(SteamUserStatsTest, StatisticsAnswerZeroUntilReceived)
{
    Control(KV_DOUBLE_STATS_SET_INT, 5, "kills");
    Control(KV_DOUBLE_STATS_SET_ACHIEVEMENT, 1, "ACH_WIN");
    Start();
    EXPECT_EQ(Call("steam_get_stat_int", {Str("kills")}).real, 0.0);
    EXPECT_EQ(Call("steam_get_achievement", {Str("ACH_WIN")}).real, 0.0);
    // Refused without reaching the store: the double still holds 5 below.
    EXPECT_EQ(Call("steam_set_stat_int", {Str("kills"), Num(9)}).real, 0.0);
    // The reset answers undefined whether it ran or not, so only the double's call log can show
    // that it was held back.
    RValue reset = Call("steam_reset_all_stats", {});
    EXPECT_EQ(reset.Kind(), VALUE_UNDEFINED);
    EXPECT_TRUE(Calls(KV_DOUBLE_CALL_RESET_STATS).empty());
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET, 0, "kills"), 5);
    Frame();
    EXPECT_EQ(Call("steam_get_stat_int", {Str("kills")}).real, 5.0);
    EXPECT_EQ(Call("steam_get_achievement", {Str("ACH_WIN")}).real, 1.0);
}

TEST_F(SteamUserStatsTest, NotificationsActOnlyForThisGame)
{
    // Turned off before Start, or the start-up request would be answered by itself and the game
    // would be ready before the first case.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    Start();
    struct Case {
        uint64_t gameId;
        int32_t result;
        const char* lines;
        double ready;
    };
    // Readiness lasts once it is set, so the accepted case comes last. The first id has 480 in its
    // low half and would pass a comparison of 32 bits.
    const Case cases[] = {
        {480ull | (1ull << 32), 1, "", 0},  // high half set: another game
        {481, 1, "", 0},
        {480, 2, "RequestStats - failed: 2\n", 0},
        {480, 1, "Received stats and achievements from Steam\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        QueueResult(KV_STORE_USER_STATS_RECEIVED, 0, UserStatsReceived_t{c.gameId, c.result});
        EXPECT_EQ(Frame(), c.lines);
        EXPECT_EQ(Call("steam_stats_ready", {}).real, c.ready);
    }
    const std::pair<int32_t, const char*> stored[] = {
        {1, "StoreStats - success\n"}, {8, "StoreStats - some failed to validate\n"}, {2, "Error storing stats\n"}};
    // One line for each outcome: 1 is success, 8 is a failed validation, and 2 stands here for the
    // remaining errors.
    for (const auto& [result, line] : stored) {
        QueueResult(KV_STORE_USER_STATS_STORED, 0, UserStatsStored_t{480, result});
        EXPECT_EQ(Frame(), line);
    }
    QueueResult(KV_STORE_USER_ACHIEVEMENT_STORED, 0, UserAchievementStored_t{480});
    EXPECT_EQ(Frame(), "achievement store SUCCESS\n");
    QueueResult(KV_STORE_USER_ACHIEVEMENT_STORED, 0, UserAchievementStored_t{7});
    EXPECT_EQ(Frame(), "");
}

TEST_F(SteamUserStatsTest, ChangesAreStoredNextFrameAndRefusedStoresRetried)
{
    Control(KV_DOUBLE_STATS_SET_INT, 5, "kills");
    Start();
    Frame();
    EXPECT_EQ(Frame(), "");  // nothing changed, nothing stored
    // The double now refuses to store. The mark for unsaved changes has to survive a refusal, so
    // each frame calls again until one call is accepted.
    Control(KV_DOUBLE_STATS_SET_STORE_ANSWER, 0);
    EXPECT_EQ(Call("steam_set_stat_int", {Str("kills"), Num(7)}).real, 1.0);
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET, 0, "kills"), 7);
    EXPECT_EQ(Frame(), "StoreStats called\n");
    EXPECT_EQ(Frame(), "StoreStats called\n");
    Control(KV_DOUBLE_STATS_SET_STORE_ANSWER, 1);
    EXPECT_EQ(Frame(), "StoreStats called\n");
    // The accepted call's own notification arrives a frame later and does not trigger another
    // store.
    EXPECT_EQ(Frame(), "StoreStats - success\n");
    EXPECT_EQ(Frame(), "");
    // Two refused calls and the accepted one.
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_STORE).size(), 3u);
    // A refused change marks nothing.
    EXPECT_EQ(Call("steam_set_stat_int", {Str("unknown"), Num(1)}).real, 0.0);
    EXPECT_EQ(Frame(), "");
}

TEST_F(SteamUserStatsTest, StatisticAndAchievementRows)
{
    // The double takes and reports floats in thousandths: 1500 is 1.5, and the 0.25 set below
    // reads back as 250.
    Control(KV_DOUBLE_STATS_SET_FLOAT, 1500, "speed");
    Control(KV_DOUBLE_STATS_SET_FLOAT, 0, "rate");
    Control(KV_DOUBLE_STATS_SET_ACHIEVEMENT, 0, "ACH_A");
    Start();
    Frame();
    EXPECT_EQ(Call("steam_get_stat_float", {Str("speed")}).real, 1.5);
    EXPECT_EQ(Call("steam_set_stat_float", {Str("speed"), Num(0.25)}).real, 1.0);
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET, 0, "speed"), 250);
    // A count of 3 over a length of 2 gives the rate 1.5.
    EXPECT_EQ(Call("steam_set_stat_avg_rate", {Str("rate"), Num(3), Num(2)}).real, 1.0);
    EXPECT_EQ(Call("steam_get_stat_avg_rate", {Str("rate")}).real, 1.5);
    EXPECT_EQ(Call("steam_get_stat_int", {Str("speed")}).real, 0.0);  // the call fails for a float
    EXPECT_EQ(Call("steam_get_achievement", {Str("ACH_A")}).real, 0.0);
    EXPECT_EQ(Call("steam_set_achievement", {Str("ACH_A")}).real, 1.0);
    EXPECT_EQ(Call("steam_get_achievement", {Str("ACH_A")}).real, 1.0);
    EXPECT_EQ(Call("steam_clear_achievement", {Str("ACH_A")}).real, 1.0);
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET_ACHIEVEMENT, 0, "ACH_A"), 0);
    EXPECT_EQ(Call("steam_set_achievement", {Str("ACH_NONE")}).real, 0.0);
    Call("steam_set_achievement", {Str("ACH_A")});
    EXPECT_EQ(Call("steam_reset_all_stats", {}).Kind(), VALUE_UNDEFINED);
    // The plain reset leaves achievements alone; only the second built-in clears them. The double
    // logs the difference as 0 and 1 in the call's first argument.
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET_ACHIEVEMENT, 0, "ACH_A"), 1);
    EXPECT_EQ(Call("steam_reset_all_stats_achievements", {}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(Control(KV_DOUBLE_STATS_GET_ACHIEVEMENT, 0, "ACH_A"), 0);
    const auto resets = Calls(KV_DOUBLE_CALL_RESET_STATS);
    ASSERT_EQ(resets.size(), 2u);
    EXPECT_EQ(resets[0].a, 0);
    EXPECT_EQ(resets[1].a, 1);
}

TEST_F(SteamUserStatsTest, ArgumentsAreCheckedBeforeTheStatisticsArrive)
{
    Start();
    // No frame has run, so a valid call would simply answer 0. That the calls below raise an error
    // shows that arguments are checked before readiness.
    ASSERT_EQ(Call("steam_stats_ready", {}).real, 0.0);
    RValue undefined{};
    undefined.kind = VALUE_UNDEFINED;
    struct Case {
        const char* name;
        std::vector<RValue> args;
    };
    // The rows mix missing arguments, undefined values, texts where numbers belong and numbers
    // outside the accepted range. Each name is called with the first fault at a different place.
    const Case cases[] = {
        {"steam_get_stat_int", {undefined}},
        {"steam_get_stat_float", {}},
        {"steam_get_achievement", {undefined}},
        {"steam_set_achievement", {}},
        {"steam_set_stat_int", {Str("kills"), Str("many")}},
        {"steam_set_stat_float", {Str("speed")}},
        {"steam_set_stat_avg_rate", {Str("rate"), Num(1), Str("long")}},
        {"steam_create_leaderboard", {Str("b"), Str("up"), Num(0)}},
        {"steam_upload_score", {undefined, Num(1)}},
        {"steam_upload_score_buffer", {Str("b"), Num(1), Str("buffer")}},
        {"steam_upload_score_buffer_ext", {Str("b"), Num(1), Num(-1)}},
        {"steam_download_scores", {Str("b"), Num(0), Str("end")}},
        {"steam_download_friends_scores", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string raised = testsupport::RaisedMessage([&] { Call(c.name, c.args); }, "(none)");
        // Searching backwards from position 0 can only match at the start, so the message has to
        // begin with the built-in's name. When nothing is raised the text is "(none)" and the
        // check fails.
        EXPECT_EQ(raised.rfind(c.name, 0), 0u) << raised;
    }
    EXPECT_TRUE(Calls(KV_DOUBLE_CALL_FIND).empty());
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
}

TEST_F(SteamUserStatsTest, BoardNamesAreComparedOverTheirFirst128BytesAndSlotsGrow)
{
    Start();
    Frame();
    // With no answers coming, each find stays open and its slot stays in use, so the slots can
    // pile up.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    // The two names differ only after byte 128, so they count as one board: one slot, one find,
    // and the cut name sent to the store.
    const std::string prefix(128, 'n');
    Call("steam_upload_score", {Str((prefix + "-one").c_str()), Num(1)});
    Call("steam_upload_score", {Str((prefix + "-two").c_str()), Num(2)});
    EXPECT_EQ(Leaderboard_SlotCount(), 1);
    ASSERT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 1u);
    EXPECT_EQ(std::string(Calls(KV_DOUBLE_CALL_FIND)[0].name), prefix);
    // Past the 64 slots made at start-up the array grows.
    for (int i = 0; i < 140; ++i) Call("steam_upload_score", {Str(("board" + std::to_string(i)).c_str()), Num(i)});
    // One slot for the shared long name and 140 for the others. The long name holds slot 0, so
    // board139 is at index 140.
    ASSERT_EQ(Leaderboard_SlotCount(), 141);
    EXPECT_STREQ(Leaderboard_SlotAt(140)->name, "board139");
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 141u);
}

TEST_F(SteamUserStatsTest, CreateLeaderboardIssuesOneFindOrCreate)
{
    Start();
    std::string lines;
    // A logged-off user gets 0 and no slot that would block the create below.
    Control(KV_DOUBLE_SET_LOGGED_ON, 0);
    EXPECT_EQ(CallLogged("steam_create_leaderboard", {Str("best"), Num(2), Num(1)}, &lines).real, 0.0);
    EXPECT_EQ(lines, "Create leaderboard failed: must be logged on\n");
    Control(KV_DOUBLE_SET_LOGGED_ON, 1);
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("best"), Num(2), Num(1)}).real, 1.0);
    // The first create is still unanswered. The repeat answers 1 but issues no second call.
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("best"), Num(2), Num(1)}).real, 1.0);
    const auto finds = Calls(KV_DOUBLE_CALL_FIND_OR_CREATE);
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_STREQ(finds[0].name, "best");
    EXPECT_EQ(finds[0].a, 2);
    EXPECT_EQ(finds[0].b, 1);
    // This is the first frame after Start, so the answer to the statistics request comes in it
    // too, ahead of the board.
    EXPECT_EQ(Frame(), "Received stats and achievements from Steam\nfound leaderboard: best\n");
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("best"), Num(2), Num(1)}).real, 1.0);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND_OR_CREATE).size(), 1u);
    // A board looked for by an upload and then created: the create is issued
    // once, beside the running find.
    Call("steam_upload_score", {Str("other"), Num(3)});
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("other"), Num(1), Num(0)}).real, 1.0);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 1u);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND_OR_CREATE).size(), 2u);
}

TEST_F(SteamUserStatsTest, UploadsWaitingForTheirBoardAreSentKeepBest)
{
    Start();
    Frame();
    const double first = Call("steam_upload_score", {Str("scores"), Num(10)}).real;
    // The last argument asks for a forced update. The board is not known yet, so the upload waits
    // and the request to force is not kept.
    const double second = Call("steam_upload_score_ext", {Str("scores"), Num(20), Num(1)}).real;
    EXPECT_EQ(second, first + 1);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 1u);
    ASSERT_NE(Leaderboard_Waiting(), nullptr);
    EXPECT_EQ(Leaderboard_Waiting()->postId, second);  // new records at the head
    // The waiting list is walked from its head, so the newest upload goes first: 20 before 10.
    EXPECT_EQ(Frame(),
              "found leaderboard: scores\nSending queued LB post: scores, 20 \nSending queued LB post: scores, 10 \n");
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
    const auto uploads = Calls(KV_DOUBLE_CALL_UPLOAD);
    ASSERT_EQ(uploads.size(), 2u);
    for (const auto& u : uploads) EXPECT_EQ(u.a, KV_STORE_UPLOAD_KEEP_BEST);
    // The uploads have only just been sent; their answers, and so their events, come with the next
    // frame.
    EXPECT_TRUE(Events().empty());
    EXPECT_EQ(Frame(), "uploaded score 20 to lb scores - score was updated\n"
                       "uploaded score 10 to lb scores - score was updated\n");
    const std::vector<Event> events = Events();
    ASSERT_EQ(events.size(), 2u);
    std::set<double> postIds;
    for (const Event& e : events) {
        EXPECT_EQ(e.kind, ASYNC_STEAM);
        EXPECT_EQ(e["event_type"].text, "leaderboard_upload");
        EXPECT_EQ(e["lb_name"].text, "scores");
        EXPECT_EQ(e["success"].real, 1.0);
        EXPECT_EQ(e["updated"].real, 1.0);
        postIds.insert(e["post_id"].real);
    }
    // The ids are compared as a set, because what matters is that each upload gets back its own
    // id.
    EXPECT_EQ(postIds, (std::set<double>{first, second}));
    EXPECT_EQ(events[0]["score"].real, 20.0);
    // Known now: force reaches the store, and no find is issued.
    Call("steam_upload_score_ext", {Str("scores"), Num(30), Num(1)});
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_UPLOAD).back().a, KV_STORE_UPLOAD_FORCE_UPDATE);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 1u);
}

TEST_F(SteamUserStatsTest, UploadResultsThatFail)
{
    Start();
    KnowBoard("b");
    // From here the test answers the uploads itself. KnowBoard needed the automatic answers, so
    // this comes after it.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    const KvStoreLeaderboard board = static_cast<KvStoreLeaderboard>(Control(KV_DOUBLE_STATS_BOARD_HANDLE, 0, "b"));
    struct Case {
        bool ioFailure;
        uint8_t success, changed;
        const char* line;
        double success_, updated;
    };
    // The rows check which flag wins. An input/output failure overrides a success and a change
    // that are both set, and a failed upload is never reported as updated, even with its changed
    // flag at 1.
    const Case cases[] = {
        {true, 1, 1, "IO Error uploading score 7 to \"b\"\n", 0, 0},
        {false, 0, 1, "Failed to upload score 7 to \"b\"\n", 0, 0},
        {false, 1, 0, "uploaded score 7 to lb b - score was not updated\n", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const double postId = Call("steam_upload_score", {Str("b"), Num(7)}).real;
        // The handle ties the queued answer to this upload, and through it to the post id checked
        // below.
        const KvStoreCallHandle handle = Calls(KV_DOUBLE_CALL_UPLOAD).back().handle;
        QueueResult(KV_STORE_LEADERBOARD_SCORE_UPLOADED, handle,
                    LeaderboardScoreUploaded_t{c.success, board, 7, c.changed, 1, 1}, c.ioFailure);
        EXPECT_EQ(Frame(), c.line);
        const auto events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["success"].real, c.success_);
        EXPECT_EQ(events[0]["updated"].real, c.updated);
        EXPECT_EQ(events[0]["post_id"].real, postId);
    }
    std::string lines;
    Control(KV_DOUBLE_SET_LOGGED_ON, 0);
    // A refused upload must not use up a post id.
    const double before = LeaderboardPostId;
    EXPECT_EQ(CallLogged("steam_upload_score", {Str("b"), Num(7)}, &lines).real, -1.0);
    EXPECT_EQ(lines, "Upload score failed: must be logged on\n");
    EXPECT_EQ(LeaderboardPostId, before);
}

TEST_F(SteamUserStatsTest, BufferDetailsAreTheBytesWrittenSoFar)
{
    Start();
    KnowBoard("b");
    struct Case {
        int32_t bytes;
        const char* line;
        int32_t values;
    };
    // Details are sent as 4-byte integers, rounded up: 300 bytes are cut to 256 and make 64
    // values, 5 bytes make 2, and 0 bytes make none.
    const Case cases[] = {
        {300, "steam_upload_score_buffer: requested upload of 300 bytes was truncated to max of 256 bytes\n", 64},
        {5, "", 2},
        {0, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bytes);
        const int32_t buffer = BufferWithBytes(c.bytes);
        std::string lines;
        CallLogged("steam_upload_score_buffer", {Str("b"), Num(1), Num(buffer)}, &lines);
        EXPECT_EQ(lines, c.line);
        const auto upload = Calls(KV_DOUBLE_CALL_UPLOAD).back();
        EXPECT_EQ(upload.detailCount, c.values);
        if (c.values > 0) {
            EXPECT_EQ(upload.details[0], 0x04030201);
        }
        if (c.bytes == 5) {
            EXPECT_EQ(upload.details[1], 5);  // the fifth byte, then three zero bytes
        }
        if (c.bytes == 300) {
            // The last value kept is made of the bytes 253, 254, 255 and the wrapped 0, lowest
            // first.
            EXPECT_EQ(upload.details[63], static_cast<int32_t>(0x00FFFEFDu));
        }
    }
    std::string lines;
    // An unknown buffer does not stop the upload. The score goes out without details.
    CallLogged("steam_upload_score_buffer_ext", {Str("b"), Num(1), Num(999), Num(0)}, &lines);
    EXPECT_EQ(lines, "buffer index 999 does not exist - no data will be uploaded\n");
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_UPLOAD).back().detailCount, 0);
    // A waiting upload keeps its own copy of the details.
    const int32_t buffer = BufferWithBytes(8);
    Call("steam_upload_score_buffer", {Str("later"), Num(1), Num(buffer)});
    // Freed while the upload still waits for its board. The frame below has to send the bytes as
    // they were at the time of the call.
    FreeBuffer(buffer);
    Frame();
    const auto upload = Calls(KV_DOUBLE_CALL_UPLOAD).back();
    EXPECT_EQ(upload.detailCount, 2);
    EXPECT_EQ(upload.details[1], 0x08070605);
}

TEST_F(SteamUserStatsTest, BufferPositionPastItsBytesUploadsZeros)
{
    Start();
    KnowBoard("b");
    const int32_t buffer = BufferWithBytes(4);
    // The size of the details follows the position, not the bytes present: 12 gives three values
    // although only 4 bytes were written. The other two must read as zeros.
    GetBuffer(buffer)->Seek(BUFFER_SEEK_START, 12);
    ASSERT_EQ(GetBuffer(buffer)->position, 12);
    Call("steam_upload_score_buffer", {Str("b"), Num(1), Num(buffer)});
    const auto upload = Calls(KV_DOUBLE_CALL_UPLOAD).back();
    ASSERT_EQ(upload.detailCount, 3);
    EXPECT_EQ(upload.details[0], 0x04030201);
    EXPECT_EQ(upload.details[1], 0);
    EXPECT_EQ(upload.details[2], 0);
}

TEST_F(SteamUserStatsTest, FindIoFailuresAreRetriedAsOftenAsTheyRecur)
{
    Start();
    Frame();
    // The next three finds end in an input/output failure. Each frame delivers one failure and
    // issues the next find, so the log shows four: the first and three retries.
    Control(KV_DOUBLE_STATS_FAIL_FINDS, 3);
    Call("steam_upload_score", {Str("flaky"), Num(1)});
    for (int i = 0; i < 3; ++i) EXPECT_EQ(Frame(), "IO Error finding leaderboard \"flaky\" - retrying\n");
    EXPECT_EQ(Frame(), "found leaderboard: flaky\nSending queued LB post: flaky, 1 \n");
    const auto finds = Calls(KV_DOUBLE_CALL_FIND);
    ASSERT_EQ(finds.size(), 4u);
    for (const auto& f : finds) EXPECT_STREQ(f.name, "flaky");
    // A create keeps its sort and display through the retries.
    Control(KV_DOUBLE_STATS_FAIL_FINDS, 1);
    Call("steam_create_leaderboard", {Str("made"), Num(1), Num(3)});
    // This frame also answers the upload sent in the last one, so the line is searched for and not
    // compared as the whole text.
    EXPECT_NE(Frame().find("IO Error finding leaderboard \"made\" - retrying\n"), std::string::npos);
    const auto creates = Calls(KV_DOUBLE_CALL_FIND_OR_CREATE);
    ASSERT_EQ(creates.size(), 2u);
    // The retry is again a create, with the same sort of 1 and display of 3, not a plain find.
    EXPECT_EQ(creates[1].a, 1);
    EXPECT_EQ(creates[1].b, 3);
}

TEST_F(SteamUserStatsTest, MissingBoardDropsWaitingUploadsAndItsSlot)
{
    Start();
    Frame();
    Control(KV_DOUBLE_STATS_SET_BOARD_MISSING, 1, "gone");
    Call("steam_upload_score", {Str("first"), Num(1)});
    Call("steam_upload_score", {Str("gone"), Num(1)});
    Call("steam_upload_score", {Str("gone"), Num(2)});
    EXPECT_EQ(Leaderboard_SlotCount(), 2);
    // Finds already issued for "first" and "gone" keep the answers they were given at the call.
    // Only finds made from now on go unanswered.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    Call("steam_upload_score", {Str("last"), Num(1)});  // its find stays unanswered
    EXPECT_EQ(Leaderboard_SlotCount(), 3);
    const std::string lines = Frame();
    EXPECT_NE(lines.find("Failed to find leaderboard \"gone\"\n"), std::string::npos) << lines;
    // The last slot took the missing one's place.
    ASSERT_EQ(Leaderboard_SlotCount(), 2);
    // Slots move when one is removed: "last" goes from index 2 to index 1. An index or slot
    // pointer held across a frame may therefore mean another board.
    EXPECT_STREQ(Leaderboard_SlotAt(0)->name, "first");
    EXPECT_STREQ(Leaderboard_SlotAt(1)->name, "last");
    // The upload for "first" was sent and both for "gone" were dropped, which leaves one record in
    // the list.
    ASSERT_NE(Leaderboard_Waiting(), nullptr);
    EXPECT_STREQ(Leaderboard_Waiting()->name, "last");
    EXPECT_EQ(Leaderboard_Waiting()->next, nullptr);
    Control(KV_DOUBLE_STATS_SET_AUTO, 1);
    Frame();
    for (const Event& e : Events()) EXPECT_NE(e["lb_name"].text, "gone");
    // A later upload starts a new find.
    Call("steam_upload_score", {Str("gone"), Num(3)});
    // One find each for "first", "gone" and "last", and a second for "gone".
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 4u);
}

TEST_F(SteamUserStatsTest, FindResultForANameWhoseSlotWent)
{
    Start();
    Frame();
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    // A find from an upload, then a create beside it: two answers will come.
    Call("steam_upload_score", {Str("x"), Num(1)});
    Call("steam_create_leaderboard", {Str("x"), Num(1), Num(1)});
    // The two calls have handles of their own, so the test can answer them one after the other.
    const KvStoreCallHandle find = Calls(KV_DOUBLE_CALL_FIND).back().handle;
    const KvStoreCallHandle create = Calls(KV_DOUBLE_CALL_FIND_OR_CREATE).back().handle;
    // The failed find removes the slot although the create beside it is still running.
    QueueResult(KV_STORE_LEADERBOARD_FIND_RESULT, find, LeaderboardFindResult_t{0, 0});
    EXPECT_EQ(Frame(), "Failed to find leaderboard \"x\"\n");
    QueueResult(KV_STORE_LEADERBOARD_FIND_RESULT, create, LeaderboardFindResult_t{0x77, 1});
    // The create did find its board, but no slot has that name any more. The late answer is
    // reported and dropped, and no slot is made for it.
    EXPECT_EQ(Frame(), "ERROR: failed to find entry for leaderboard: x\n");
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    // Both call handlers are gone again, which leaves the registrations made at start-up.
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 8);
}

TEST_F(SteamUserStatsTest, AFindTheLibraryDoesNotIssueEndsAsAMissingBoard)
{
    Start();
    Frame();
    // The first call's find: the download ends at once with status -1, the
    // slot goes, and nothing waits.
    Control(KV_DOUBLE_STATS_REFUSE_FINDS, 2);
    std::string lines;
    // The call still returns a request id, because the failure is reported by an event that
    // carries this id.
    const double id = CallLogged("steam_download_scores", {Str("r"), Num(1), Num(5)}, &lines).real;
    EXPECT_EQ(lines, "Failed to find leaderboard \"r\"\n");
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
    // No frame has run since the call: the failure was recorded inside the built-in itself.
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"].real, id);
    EXPECT_EQ(events[0]["status"].real, -1.0);
    EXPECT_EQ(events[0]["num_entries"].real, 0.0);
    // An upload is dropped without an event, as a missing board's is.
    const double post = Call("steam_upload_score", {Str("r"), Num(4)}).real;
    // The upload takes a post id even though it is dropped, so a valid id does not promise an
    // event.
    EXPECT_GE(post, 1.0);
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
    Frame();
    Frame();
    EXPECT_TRUE(Events().empty());
    // A later call tries again, and is served.
    Call("steam_upload_score", {Str("r"), Num(6)});
    // Refused finds are logged too: two refused and the one that was served.
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 3u);
    EXPECT_EQ(Frame(), "found leaderboard: r\nSending queued LB post: r, 6 \n");
    Frame();
    events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_type"].text, "leaderboard_upload");
    EXPECT_EQ(events[0]["score"].real, 6.0);
}

TEST_F(SteamUserStatsTest, ARetryTheLibraryDoesNotIssueEndsAsAMissingBoard)
{
    Start();
    Frame();
    Control(KV_DOUBLE_STATS_FAIL_FINDS, 1);
    Call("steam_upload_score", {Str("flaky"), Num(1)});
    // Joins the find that is already running, so the download adds no call of its own.
    const double id = Call("steam_download_scores", {Str("flaky"), Num(1), Num(5)}).real;
    // Set only after the first find was issued, so that the refusal hits the retry. The frame then
    // reports the failure, the retry and its refusal in one go.
    Control(KV_DOUBLE_STATS_REFUSE_FINDS, 1);
    EXPECT_EQ(Frame(), "IO Error finding leaderboard \"flaky\" - retrying\nFailed to find leaderboard \"flaky\"\n");
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
    // The waiting download ends with status -1; the waiting upload is dropped.
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["event_type"].text, "leaderboard_download");
    EXPECT_EQ(events[0]["id"].real, id);
    EXPECT_EQ(events[0]["status"].real, -1.0);
    // The refused retry's handler is gone: only the three notifications stay
    // among the statistics' registrations.
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 8);
    Call("steam_upload_score", {Str("flaky"), Num(2)});
    // The failed find, the refused retry and this new one.
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND).size(), 3u);
    EXPECT_EQ(Frame(), "found leaderboard: flaky\nSending queued LB post: flaky, 2 \n");
}

TEST_F(SteamUserStatsTest, ACreateTheLibraryDoesNotIssueAnswersZero)
{
    Start();
    Frame();
    // A new name: the slot goes, and a later create is issued.
    Control(KV_DOUBLE_STATS_REFUSE_FINDS, 1);
    std::string lines;
    EXPECT_EQ(CallLogged("steam_create_leaderboard", {Str("c"), Num(1), Num(1)}, &lines).real, 0.0);
    EXPECT_EQ(lines, "Failed to find leaderboard \"c\"\n");
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("c"), Num(1), Num(1)}).real, 1.0);
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND_OR_CREATE).size(), 2u);
    // A name whose find runs keeps it, and its waiting upload; the create may
    // be asked again.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    Call("steam_upload_score", {Str("d"), Num(1)});
    Control(KV_DOUBLE_STATS_REFUSE_FINDS, 1);
    EXPECT_EQ(CallLogged("steam_create_leaderboard", {Str("d"), Num(1), Num(1)}, &lines).real, 0.0);
    // Nothing is reported because the board is still being looked for by the upload's find. Only
    // the create failed.
    EXPECT_EQ(lines, "");
    ASSERT_EQ(Leaderboard_SlotCount(), 2);
    EXPECT_STREQ(Leaderboard_SlotAt(1)->name, "d");
    // The mark is left clear after the refusal. Were it set, the next create would be taken for a
    // repeat and never issued.
    EXPECT_EQ(Leaderboard_SlotAt(1)->createRequested, 0);
    ASSERT_NE(Leaderboard_Waiting(), nullptr);
    EXPECT_EQ(Call("steam_create_leaderboard", {Str("d"), Num(1), Num(1)}).real, 1.0);
    EXPECT_EQ(Leaderboard_SlotAt(1)->createRequested, 1);
    // Two for "c" and two for "d", with a refused one in each pair.
    EXPECT_EQ(Calls(KV_DOUBLE_CALL_FIND_OR_CREATE).size(), 4u);
}

TEST_F(SteamUserStatsTest, DownloadOfAMissingBoardEndsWithStatusMinusOne)
{
    Start();
    Frame();
    Control(KV_DOUBLE_STATS_SET_BOARD_MISSING, 1, "gone");
    const double id = Call("steam_download_scores", {Str("gone"), Num(1), Num(10)}).real;
    Call("steam_upload_score", {Str("gone"), Num(1)});
    // The request is already in the list but not finished, so it is skipped and not discarded.
    EXPECT_TRUE(Events().empty());  // pending until the board is known
    Frame();
    const auto events = Events();
    // Both calls waited for the same board, yet only the download reports its end.
    ASSERT_EQ(events.size(), 1u);
    const Event& e = events[0];
    EXPECT_EQ(e.kind, ASYNC_STEAM);
    EXPECT_EQ(e["event_type"].text, "leaderboard_download");
    EXPECT_EQ(e["id"].real, id);
    EXPECT_EQ(e["status"].real, -1.0);
    // With no board and no entries these two keys carry no text, so a game has to look at the
    // status before it parses entries.
    EXPECT_FALSE(e["lb_name"].isText);
    EXPECT_EQ(e["lb_name"].real, 0.0);
    EXPECT_EQ(e["num_entries"].real, 0.0);
    EXPECT_FALSE(e["entries"].isText);
    EXPECT_EQ(e["entries"].real, 0.0);
}

TEST_F(SteamUserStatsTest, DownloadKeepsAtMostOneHundredEntriesOfSixtyFourDetails)
{
    // The double offers 250 entries of 80 details each, so both limits are exceeded.
    Control(KV_DOUBLE_STATS_SET_ENTRIES, 250, nullptr, 80);
    Start();
    KnowBoard("big");
    const double id = Call("steam_download_scores_around_user", {Str("big"), Num(-5), Num(5)}).real;
    const auto downloads = Calls(KV_DOUBLE_CALL_DOWNLOAD);
    ASSERT_EQ(downloads.size(), 1u);
    EXPECT_EQ(downloads[0].a, 1);
    // The range is relative to the user's own place, so the negative start has to pass through
    // unchanged.
    EXPECT_EQ(downloads[0].b, -5);
    EXPECT_EQ(downloads[0].c, 5);
    EXPECT_EQ(Frame(), "got scores for lb:big 100 entries\n");
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    const Event& e = events[0];
    EXPECT_EQ(e["id"].real, id);
    EXPECT_EQ(e["status"].real, 0.0);
    EXPECT_EQ(e["lb_name"].text, "big");
    EXPECT_EQ(e["num_entries"].real, 100.0);
    json_object* root = json_tokener_parse(e["entries"].text.c_str());
    ASSERT_NE(root, nullptr) << e["entries"].text.substr(0, 200);
    json_object* entries = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(root, "entries", &entries));
    ASSERT_EQ(json_object_array_length(entries), 100u);
    json_object* last = json_object_array_get_idx(entries, 99);
    json_object* field = nullptr;
    ASSERT_TRUE(json_object_object_get_ex(last, "score", &field));
    // Scores fall by 10 an entry from 1000, so the entry at index 99 has 1000 - 990 = 10, and its
    // rank is 100.
    EXPECT_EQ(json_object_get_int(field), 1000 - 990);
    ASSERT_TRUE(json_object_object_get_ex(last, "rank", &field));
    EXPECT_EQ(json_object_get_int(field), 100);
    ASSERT_TRUE(json_object_object_get_ex(last, "name", &field));
    EXPECT_STREQ(json_object_get_string(field), "[unknown]");
    ASSERT_TRUE(json_object_object_get_ex(last, "data", &field));
    const char* data = json_object_get_string(field);
    // Sixty-four details of 4 bytes each.
    ASSERT_EQ(Base64_DecodedLength(data), 256);
    uint8_t bytes[256];
    Base64_Decode(data, sizeof bytes, bytes, false);
    // The double numbers its details as entry index times 1000 plus detail index, so the first is
    // 99000 and the sixty-fourth 99063. Both fit in three bytes, so the fourth is not looked at.
    EXPECT_EQ(bytes[0] | bytes[1] << 8 | bytes[2] << 16, 99000);
    EXPECT_EQ(bytes[252] | bytes[253] << 8 | bytes[254] << 16, 99063);
    // Frees the whole tree. The entries, fields and strings read above belong to root, so none of
    // them may be used after this.
    json_object_put(root);
}

TEST_F(SteamUserStatsTest, EntriesTextShapes)
{
    // The quotes and the backslash have to be escaped, or the entries text would not parse as
    // JSON.
    Control(KV_DOUBLE_SET_FRIEND, 100, "Say \"hi\" \\o/");
    Control(KV_DOUBLE_SET_FRIEND, 101, "Bo");
    struct Case {
        int32_t entries, details;
        const char* text;
    };
    // Entries are parted by a comma and a newline, with no comma after the last. The data key
    // appears only when there are details: one detail of 0 is four zero bytes, which is "AAAAAA=="
    // in Base64.
    const Case cases[] = {
        {0, 0, "{\n\"entries\": [\n]}"},
        {2, 0,
         "{\n\"entries\": [\n"
         "{ \"name\":\"Say \\\"hi\\\" \\\\o/\" , \"score\":1000 , \"rank\":1 },\n"
         "{ \"name\":\"Bo\" , \"score\":990 , \"rank\":2 }\n]}"},
        {1, 1, "{\n\"entries\": [\n{ \"name\":\"Say \\\"hi\\\" \\\\o/\" , \"score\":1000 , \"rank\":1, \"data\":\"AAAAAA==\" }\n]}"},
        {-3, 0, "{\n\"entries\": [\n]}"},  // a negative count is none
        // A negative detail count is none.
        {1, -5, "{\n\"entries\": [\n{ \"name\":\"Say \\\"hi\\\" \\\\o/\" , \"score\":1000 , \"rank\":1 }\n]}"},
    };
    Start();
    KnowBoard("b");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Control(KV_DOUBLE_STATS_SET_ENTRIES, c.entries, nullptr, c.details);
        Call("steam_download_friends_scores", {Str("b")});
        // The friends download is request kind 2, where the one around the user is 1 and the plain
        // one 0.
        EXPECT_EQ(Calls(KV_DOUBLE_CALL_DOWNLOAD).back().a, 2);
        Frame();
        const auto events = Events();
        ASSERT_EQ(events.size(), 1u);
        EXPECT_EQ(events[0]["entries"].text, c.text);
        EXPECT_EQ(events[0]["num_entries"].real, std::max(c.entries, 0));
    }
}

TEST_F(SteamUserStatsTest, TwoDownloadsInOneFrameCarryTheirOwnIds)
{
    Start();
    Frame();
    const double first = Call("steam_download_scores", {Str("b"), Num(1), Num(5)}).real;
    const double second = Call("steam_download_scores", {Str("b"), Num(6), Num(10)}).real;
    EXPECT_NE(first, second);
    // Both requests waited for the board and are sent newest first. Each line gives the id, the
    // request kind and the range, so a mix-up of the two would show.
    EXPECT_EQ(Frame(), "found leaderboard: b\n"
                       "Sending queued LB get: b, " + std::to_string(static_cast<int>(second)) + ", 0, 6, 10 \n"
                       "Sending queued LB get: b, " + std::to_string(static_cast<int>(first)) + ", 0, 1, 5 \n");
    Frame();
    std::set<double> ids;
    for (const Event& e : Events()) {
        EXPECT_EQ(e["event_type"].text, "leaderboard_download");
        ids.insert(e["id"].real);
    }
    EXPECT_EQ(ids, (std::set<double>{first, second}));
}

TEST_F(SteamUserStatsTest, DownloadFailuresAndLostRequests)
{
    Start();
    KnowBoard("b");
    std::string lines;
    Control(KV_DOUBLE_SET_LOGGED_ON, 0);
    EXPECT_EQ(CallLogged("steam_download_scores", {Str("b"), Num(1), Num(2)}, &lines).real, -1.0);
    EXPECT_EQ(lines, "Download scores failed: must be logged on\n");
    Control(KV_DOUBLE_SET_LOGGED_ON, 1);
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    const double id = Call("steam_download_scores", {Str("b"), Num(1), Num(2)}).real;
    // The answer itself looks good, with 3 entries. The failure flag queued beside it has to win.
    const LeaderboardScoresDownloaded_t answer{0x5000, 0x5000, 3};
    QueueResult(KV_STORE_LEADERBOARD_SCORES_DOWNLOADED, Calls(KV_DOUBLE_CALL_DOWNLOAD).back().handle, answer, true);
    EXPECT_EQ(Frame(), "Download leaderboard scores: IO Failure\n");
    auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["id"].real, id);
    EXPECT_EQ(events[0]["status"].real, -1.0);
    // The request left the list before the answer came (game end).
    Call("steam_download_scores", {Str("b"), Num(1), Num(2)});
    // The download is still running in the store while its record is freed. The answer then has to
    // be matched by looking for the record, since a kept pointer would be dangling.
    AsyncRequests_FreeAll();
    QueueResult(KV_STORE_LEADERBOARD_SCORES_DOWNLOADED, Calls(KV_DOUBLE_CALL_DOWNLOAD).back().handle, answer);
    EXPECT_EQ(Frame(), "ERROR: failed to identify context for leaderboard download result\n");
    EXPECT_TRUE(Events().empty());
}

// Replaces the library's download call. A handle of 0 means that no call was issued, so no answer
// will ever come.
KvStoreCallHandle NotIssued(KvStoreUserStats*, KvStoreLeaderboard, int32_t, int32_t, int32_t) { return 0; }
bool EntryRefused(KvStoreUserStats*, KvStoreLeaderboardEntries, int32_t, LeaderboardEntry_t* entry, int32_t* details,
                  int32_t)
{
    // A refusing library may leave anything behind.
    *entry = LeaderboardEntry_t{7, 99, 99, 1000, 0};
    // Writes to details even though the entries of the test have none, so the caller has to pass
    // room for at least one value.
    details[0] = -1;
    return false;
}

TEST_F(SteamUserStatsTest, DownloadsTheLibraryDoesNotServe)
{
    Start();
    KnowBoard("b");
    KvStoreUserStats* stats = g_SteamInterfaces->userStats;
    // A download the library did not issue ends with status -1 at once, for a
    // known board and for one that was waiting.
    const auto download = stats->DownloadLeaderboardEntries;
    // The library is reached through a table of function pointers, so one call can be swapped
    // while the others still go to the double.
    stats->DownloadLeaderboardEntries = NotIssued;
    const double known = Call("steam_download_scores", {Str("b"), Num(1), Num(2)}).real;
    // This board is not known yet, so the download is only tried, and refused, when the frame has
    // found it.
    const double waiting = Call("steam_download_scores", {Str("new"), Num(1), Num(2)}).real;
    Frame();
    stats->DownloadLeaderboardEntries = download;
    std::set<double> failed;
    for (const Event& e : Events()) {
        EXPECT_EQ(e["status"].real, -1.0);
        failed.insert(e["id"].real);
    }
    EXPECT_EQ(failed, (std::set<double>{known, waiting}));
    // An entry the library refuses to give reads as an empty one.
    Control(KV_DOUBLE_STATS_SET_ENTRIES, 1, nullptr, 0);
    const auto entry = stats->GetDownloadedLeaderboardEntry;
    // Stays swapped through the frame, because the entries are read when the answer arrives and
    // not when the download is asked for.
    stats->GetDownloadedLeaderboardEntry = EntryRefused;
    Call("steam_download_scores", {Str("b"), Num(1), Num(2)});
    Frame();
    stats->GetDownloadedLeaderboardEntry = entry;
    const auto events = Events();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]["status"].real, 0.0);
    // The refused entry still counts and the download still succeeds. Neither the 99s nor the -1
    // left behind by EntryRefused may show in the text.
    EXPECT_EQ(events[0]["num_entries"].real, 1.0);
    EXPECT_EQ(events[0]["entries"].text,
              "{\n\"entries\": [\n{ \"name\":\"[unknown]\" , \"score\":0 , \"rank\":0 }\n]}");
}

TEST_F(SteamUserStatsTest, ShutdownFreesWaitingCallsWithoutEvents)
{
    Start();
    Frame();
    // Keeps the find open, so that the upload and the download are both waiting when the store
    // shuts down.
    Control(KV_DOUBLE_STATS_SET_AUTO, 0);
    Call("steam_upload_score", {Str("w"), Num(1)});
    Call("steam_download_scores", {Str("w"), Num(1), Num(2)});
    EXPECT_GT(Control(KV_DOUBLE_REGISTERED_COUNT), 4);
    Steam_Shutdown();
    // The open find's handler has to be unregistered as well, not only those made at start-up.
    EXPECT_EQ(Control(KV_DOUBLE_REGISTERED_COUNT), 0);
    EXPECT_EQ(Leaderboard_Waiting(), nullptr);
    EXPECT_EQ(Leaderboard_SlotCount(), 0);
    EXPECT_TRUE(Events().empty());
}

}  // namespace
