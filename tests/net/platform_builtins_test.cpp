// The working built-ins of the platform-service layer, run by name as the
// interpreter runs them: virtual keys against a table of records, the
// release-mode and application-surface switches, window focus, advertising
// slots, analytics pairs, cloud saves, the Windows Phone tiles and the push
// names.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/console.h"
#include "data/ds_map.h"
#include "data/ds_pools.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "game/main_window.h"
#include "game/startup.h"
#include "gfx/display.h"
#include "gfx/mouse_mapping.h"
#include "gfx/surface.h"
#include "input/input_recorder.h"
#include "input/virtual_keys.h"
#include "net/platform_services.h"
#include "platform/window.h"
#include "support/builtin_call_support.h"
#include "support/raised_message.h"
#include "support/recording_console.h"
#include "support/temp_game_folders.h"
#include "support/value_builders.h"
#include "core/array_ref.h"
#include "vm/array_values.h"
#include "vm/string_values.h"

namespace {

using testsupport::RaisedMessage;
using testvals::Real;

// Runs the built-ins by name through Call and checks both the value they return and the globals
// they write. The fixture registers the Pellix functions afresh for each test and points the
// global key table at an array of its own, so the tests can read the records directly. Its
// TearDown undoes the key table, the held values and the registry; tests that change display or
// surface state put that back themselves. A derived fixture adds temporary folders for the cloud
// built-ins, while the cloud completion test calls CloudFuncAsync directly and reads the map it
// makes.
class PlatformBuiltinsTest : public HeldBuiltinCallTest {
protected:
    void SetUp() override
    {
        // The registry is global, so it is emptied first; names left by an earlier test would
        // otherwise still resolve.
        ClearBuiltinFunctions();
        RegisterPellixFunctions();
        // Zeroed flags mean a free slot. The ids are written after this because the memset would
        // wipe them.
        std::memset(keys_, 0, sizeof keys_);
        for (int16_t i = 0; i < kKeys; ++i) keys_[i].id = i;
        // The global only borrows this member array, so it must not outlive the fixture.
        g_VirtualKeys = keys_;
        g_VirtualKeyCount = kKeys;
    }
    void TearDown() override
    {
        // Detaches the table before the fixture and its array are destroyed; otherwise the global
        // would dangle into the next test.
        g_VirtualKeys = nullptr;
        g_VirtualKeyCount = 0;
        // Values kept in held_ are released here and the vector is then emptied, so no released
        // value stays reachable.
        for (RValue& v : held_) ReleaseValue(&v);
        held_.clear();
        ClearBuiltinFunctions();
    }
    // Gives the text of the error the call raises, or an empty string when it raises none, which
    // is how tests assert that a call is accepted. The arguments are moved into the single call,
    // so a fresh vector is needed each time.
    std::string Raised(const char* name, std::vector<RValue> args)
    {
        return RaisedMessage([&] { Call(name, std::move(args)); });
    }

    // Small enough for a test to fill the whole table and reach the full case.
    static constexpr int16_t kKeys = 3;
    VirtualKey keys_[kKeys];
};

// ---- virtual keys ---------------------------------------------------------------------

TEST_F(PlatformBuiltinsTest, VirtualKeyAddFillsTheFirstFreeSlotAndGivesMinusOneWhenFull)
{
    for (int k = 0; k < kKeys; ++k) {
        // The arguments are x, y, width, height and key code. Only width and key vary with k, so
        // each slot gets a distinct record.
        const RValue handle = Call("virtual_key_add", {Real(10), Real(20), Real(30 + k), Real(40), Real(65 + k)});
        ASSERT_EQ(handle.Kind(), VALUE_REAL);
        // Handles count from 1: slot 0 gives 1, slot 2 gives 3. The other key built-ins take this
        // handle, not the slot index.
        EXPECT_EQ(handle.real, k + 1.0);
    }
    const VirtualKey& first = keys_[0];
    EXPECT_EQ(first.flags, 1);  // in use, not visible
    EXPECT_EQ(first.x, 10);
    EXPECT_EQ(first.y, 20);
    // The far edges are stored beside the size: right is 10 + 30 = 40 and bottom is 20 + 40 = 60.
    EXPECT_EQ(first.right, 40);
    EXPECT_EQ(first.bottom, 60);
    EXPECT_EQ(first.w, 30);
    EXPECT_EQ(first.h, 40);
    EXPECT_EQ(first.key, 65);
    // The id is still the slot index that SetUp wrote, one less than the handle.
    EXPECT_EQ(first.id, 0);

    // Every slot in use.
    EXPECT_EQ(Call("Pellix_AddVirtualKey", {Real(0), Real(0), Real(1), Real(1), Real(1)}).real, -1.0);

    // A deleted slot is the next one taken.
    Call("virtual_key_delete", {Real(2)});
    // Handle 2 is slot 1. Clearing its flags is what makes it free, so the next add returns handle
    // 2 again.
    EXPECT_EQ(keys_[1].flags, 0);
    EXPECT_EQ(Call("virtual_key_add", {Real(1), Real(2), Real(3), Real(4), Real(5)}).real, 2.0);
}

TEST_F(PlatformBuiltinsTest, VirtualKeyShowAndHideSetTheVisibleBit)
{
    Call("virtual_key_add", {Real(0), Real(0), Real(8), Real(8), Real(32)});
    Call("virtual_key_show", {Real(1)});
    // Bit 1 marks the slot as used and bit 2 as visible, so showing gives 1 + 2 = 3. Hiding must
    // clear only the second bit, or the slot would count as free.
    EXPECT_EQ(keys_[0].flags, 3);
    Call("virtual_key_hide", {Real(1)});
    EXPECT_EQ(keys_[0].flags, 1);
}

TEST_F(PlatformBuiltinsTest, VirtualKeyHandlesOutsideTheTableRaise)
{
    for (const char* name : {"virtual_key_delete", "virtual_key_show", "virtual_key_hide"}) {
        // With three slots the valid handles are 1 to 3. The list takes 0 and -1 below them, 4
        // just past them, and the largest 32-bit value.
        for (double handle : {0.0, -1.0, double(kKeys) + 1, 2147483647.0}) {
            EXPECT_EQ(Raised(name, {Real(handle)}), "Illegal virtual key handle") << name << " " << handle;
        }
    }
    // Nothing changed.
    for (const VirtualKey& k : keys_) EXPECT_EQ(k.flags, 0);
}

TEST_F(PlatformBuiltinsTest, WithoutATableNoKeyIsMadeAndEveryHandleRaises)
{
    // Handle 1 would be in range with the fixture's table, so the error below comes from the
    // missing table. TearDown sets the same two values, so nothing needs restoring here.
    g_VirtualKeys = nullptr;
    g_VirtualKeyCount = 0;
    EXPECT_EQ(Call("virtual_key_add", {Real(0), Real(0), Real(8), Real(8), Real(32)}).real, -1.0);
    EXPECT_EQ(Raised("virtual_key_delete", {Real(1)}), "Illegal virtual key handle");
}

// ---- release mode and the application surface ------------------------------------

TEST_F(PlatformBuiltinsTest, ReleaseModeFromHalfUp)
{
    const uint8_t saved = CheckingFlag;
    // The switch point is 0.5 itself: 0.49 leaves checking on (1), 0.5 turns it off (0), and a
    // negative number counts as off for release mode.
    const std::pair<double, uint8_t> cases[] = {{0.0, 1}, {0.49, 1}, {0.5, 0}, {1.0, 0}, {-3.0, 1}};
    for (const auto& [r, checking] : cases) {
        Call("zsl_release_mode", {Real(r)});
        EXPECT_EQ(CheckingFlag, checking) << r;
    }
    SetReleaseMode(saved);
}

TEST_F(PlatformBuiltinsTest, ApplicationSurfaceSwitchesAboveHalf)
{
    const ViewPortsState savedPorts = ViewPorts;
    const AppSurfaceWords savedWords = g_AppSurface;
    // The surface must start enabled, because its size is saved when it goes from enabled to
    // disabled.
    ViewPorts.appSurfaceEnabled = true;
    g_AppSurface.width = 320;
    g_AppSurface.height = 240;

    // Exactly 0.5 counts as false here, unlike in zsl_release_mode, where 0.5 already switches.
    Call("application_surface_enable", {Real(0.5)});
    EXPECT_FALSE(ViewPorts.appSurfaceEnabled);
    EXPECT_EQ(g_AppSurfaceSaved.width, 320);
    EXPECT_EQ(g_AppSurfaceSaved.height, 240);
    EXPECT_EQ(Call("application_surface_is_enabled", {}).real, 0.0);

    // Disabled: the saved size stays as it was.
    g_AppSurface.width = 100;
    // The live width was set to 100 just before, so a second save would show up as 100 instead of
    // 320.
    Call("application_surface_enable", {Real(0.51)});
    EXPECT_TRUE(ViewPorts.appSurfaceEnabled);
    EXPECT_EQ(g_AppSurfaceSaved.width, 320);
    EXPECT_EQ(Call("application_surface_is_enabled", {}).real, 1.0);

    // Drawing uses the same threshold as enabling: 0.5 is still off.
    Call("application_surface_draw_enable", {Real(0.5)});
    EXPECT_FALSE(g_AppSurface.autoDraw);
    Call("application_surface_draw_enable", {Real(1)});
    EXPECT_TRUE(g_AppSurface.autoDraw);

    ViewPorts = savedPorts;
    g_AppSurface = savedWords;
}

TEST_F(PlatformBuiltinsTest, ApplicationPositionIsTheLetterbox)
{
    const DisplayState savedDisplay = g_Display;
    const AppSurfaceWords savedWords = g_AppSurface;
    const ViewPortsState savedPorts = ViewPorts;
    // A 200 by 200 surface in an 800 by 400 window can grow by 4 across but only by 2 down.
    // Keeping the aspect uses 2, giving a 400 by 400 box centred with (800 - 400) / 2 = 200 on
    // each side, so it spans 200 to 600 across and 0 to 400 down.
    g_Display.clientWidth = 800;
    g_Display.clientHeight = 400;
    g_Display.keepAspect = true;
    ViewPorts.appSurfaceThisFrame = true;
    g_AppSurface.width = 200;
    g_AppSurface.height = 200;

    const RValue position = Call("application_get_position", {});
    ASSERT_EQ(position.Kind(), VALUE_ARRAY);
    const LetterboxRect box = Window_GetLetterbox();
    EXPECT_EQ(box.left, 200);
    EXPECT_EQ(box.right, 600);
    // The array order is left, top, right, bottom: two corners, not a corner and a size.
    const double expected[4] = {200, 0, 600, 400};
    // The length is asserted before the loop so that a short array stops the test instead of being
    // read past its end.
    ASSERT_EQ(position.arr->length, 4);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(position.arr->items[i].real, expected[i]) << i;

    g_Display = savedDisplay;
    g_AppSurface = savedWords;
    ViewPorts = savedPorts;
}

TEST_F(PlatformBuiltinsTest, WindowHasFocusFollowsTheWindowsFocusEvents)
{
    // The built-in reflects the latest event handled by MainWindow_Proc, so each event is sent
    // before the query.
    for (WindowEventKind kind : {WindowEventKind::FocusGained, WindowEventKind::FocusLost}) {
        WindowEvent event{};
        event.kind = kind;
        MainWindow_Proc(event);
        EXPECT_EQ(Call("window_has_focus", {}).real, kind == WindowEventKind::FocusGained ? 1.0 : 0.0);
    }
}

// ---- small queries -----------------------------------------------------------------

TEST_F(PlatformBuiltinsTest, FixedAnswers)
{
    struct Case {
        const char* name;
        double real;
    };
    // Each name is called without arguments and must answer with a real, not with undefined.
    const Case cases[] = {
        {"code_is_compiled", 0},      {"extension_stubfunc_real", 0}, {"Pellix_GetPlatform", 0},
        {"Pellix_GetSessionKey", 0},  {"Pellix_GetCPUDetails", 0},    {"Pellix_GetDevice", -1},
        {"device_get_tilt_x", 0},     {"device_get_tilt_y", 0},       {"device_get_tilt_z", 0},
        {"device_is_keypad_open", 0}, {"ads_interstitial_available", 0},
    };
    for (const Case& c : cases) {
        const RValue r = Call(c.name, {});
        // The kind is asserted first, because the real member means something only for a value of
        // that kind.
        ASSERT_EQ(r.Kind(), VALUE_REAL) << c.name;
        EXPECT_EQ(r.real, c.real) << c.name;
    }
    const RValue text = Call("extension_stubfunc_string", {});
    ASSERT_EQ(text.Kind(), VALUE_STRING);
    EXPECT_STREQ(text.str->text, "");

    // The reading itself can't be predicted, so only its order is checked. Equal readings pass,
    // since two calls may fall within one tick.
    const double before = Call("get_timer", {}).real;
    const double after = Call("get_timer", {}).real;
    EXPECT_GE(after, before);
    EXPECT_GE(before, 0.0);

    // Inert names leave the result undefined.
    for (const char* name : {"clickable_exists", "ads_engagement_launch", "ads_set_reward_callback"})
        EXPECT_EQ(Call(name, {Real(1)}).Kind(), VALUE_UNDEFINED) << name;
}

// ---- advertising and analytics ----------------------------------------------------

TEST_F(PlatformBuiltinsTest, AdvertisingSlotsOutside0To4Raise)
{
    // The slot is the third argument of ads_move. 4 is the last slot accepted; 5 and -1 fall just
    // outside.
    EXPECT_EQ(Raised("ads_move", {Real(1), Real(2), Real(5)}), "Illegal advertising slot number");
    EXPECT_EQ(Raised("ads_move", {Real(1), Real(2), Real(-1)}), "Illegal advertising slot number");
    EXPECT_EQ(Raised("ads_move", {Real(1), Real(2), Real(4)}), "");
    EXPECT_EQ(Raised("ads_disable", {Real(5)}), "Illegal advertising slot number");
    // This name takes no slot here and raises nothing, while ads_disable checks the slot it is
    // given.
    EXPECT_EQ(Raised("Pellix_DisableAds", {}), "");
    // A slot in range gives the real 0 as its size; the range check still applies to the query.
    for (const char* name : {"ads_get_display_width", "ads_get_display_height"}) {
        const RValue r = Call(name, {Real(4)});
        ASSERT_EQ(r.Kind(), VALUE_REAL);
        EXPECT_EQ(r.real, 0.0);
        EXPECT_EQ(Raised(name, {Real(5)}), "Illegal advertising slot number");
    }
}

TEST_F(PlatformBuiltinsTest, AnalyticsPairsAreStringThenNumber)
{
    struct Case {
        // The first value is the event name; the pairs start at the second.
        std::vector<RValue> args;
        const char* raised;
    };
    // Pairs are checked two at a time after the name. A last value without a partner is let
    // through, so "dangling" and "only key" pass. A number in key position or a string in number
    // position raises, and in the last case the first pair is good and the second, 3 and 4, still
    // fails.
    const Case cases[] = {
        {{Str("level"), Str("score"), Real(10), Str("dangling")}, ""},
        {{Str("level")}, ""},
        {{Str("level"), Str("only key")}, ""},
        {{Str("level"), Real(1), Real(2)}, "malformed analytics parameter must be string, number pair"},
        {{Str("level"), Str("a"), Str("b")}, "malformed analytics parameter must be string, number pair"},
        {{Str("level"), Str("a"), Real(1), Real(3), Real(4)},
         "malformed analytics parameter must be string, number pair"},
    };
    for (const Case& c : cases) EXPECT_EQ(Raised("analytics_event_ext", c.args), c.raised);
}

TEST_F(PlatformBuiltinsTest, InertBuiltInsStillCheckTheKindsTheyRead)
{
    // ads_setup reads its first argument as a string: an array fails.
    RValue array = testvals::OfKind(VALUE_UNDEFINED);
    const double reals[1] = {1};
    NewArrayValue(&array, 1, reals);
    // Handing the array to held_ leaves its release to TearDown, so it stays valid for both calls
    // below.
    held_.push_back(array);
    // Only the fact that an error is raised is checked here, not its wording.
    EXPECT_NE(Raised("ads_setup", {array, Real(0)}), "");
    // The same array is accepted as the second argument, so only the first is read as a string.
    EXPECT_EQ(Raised("ads_setup", {Str("id"), array}), "");
    EXPECT_EQ(Raised("shop_leave_rating", {Str("a"), Str("b"), Str("c"), Str("d")}), "");
}

// ---- cloud ---------------------------------------------------------------------------

class CloudBuiltinsTest : public PlatformBuiltinsTest {
protected:
    void SetUp() override
    {
        // The base fixture goes first. If entering the folders fails, the test body is skipped,
        // but GoogleTest still runs TearDown.
        PlatformBuiltinsTest::SetUp();
        ASSERT_NO_FATAL_FAILURE(folders_.Enter("cloud"));
    }
    void TearDown() override
    {
        // Undone in the reverse order of SetUp.
        folders_.Leave();
        PlatformBuiltinsTest::TearDown();
    }
    testsupport::TempGameFolders folders_;
};

TEST_F(CloudBuiltinsTest, StringSaveChecksCountAndKindsAndGivesTheRequestCounter)
{
    // Peeking reads the counter without advancing it, so it can be compared before and after the
    // call.
    const int32_t counter = AsyncRequest_PeekId();
    const RValue r = Call("cloud_string_save", {Real(1), Str("slot")});
    ASSERT_EQ(r.Kind(), VALUE_REAL);
    EXPECT_EQ(r.real, double(counter));
    EXPECT_EQ(AsyncRequest_PeekId(), counter) << "the counter is not advanced";

    EXPECT_EQ(Raised("cloud_string_save", {Str("text")}), "Illegal argument count");
    EXPECT_EQ(Raised("cloud_string_save", {Str("a"), Str("b"), Str("c")}), "Illegal argument count");
    // A number is accepted as the first argument, as the call above shows; the number in second
    // place is what raises.
    EXPECT_EQ(Raised("cloud_string_save", {Real(1), Real(2)}), "Illegal argument type");
    EXPECT_EQ(Raised("cloud_file_save", {Real(1)}), "Illegal argument count");
    // Synchronising also answers with the unchanged counter.
    EXPECT_EQ(Call("cloud_synchronise", {}).real, double(counter));
}

TEST_F(CloudBuiltinsTest, FileSaveReadsOnlyInsideTheSaveAreaAndTheGameFolder)
{
    ASSERT_TRUE(File_SaveToSaveArea("slot.txt", "saved", 5));
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);

    EXPECT_EQ(Call("cloud_file_save", {Str("slot.txt"), Str("d")}).real, double(AsyncRequest_PeekId()));
    // A file that can be read writes nothing to the debug console.
    EXPECT_EQ(debug.text, "");

    // Missing, or reached by a path out of the sandbox: reported, result 0.
    FILE* outside = std::fopen((folders_.outside + "/secret.txt").c_str(), "wb");
    // The file must really exist outside the sandbox; otherwise the two escaping paths would fail
    // merely because nothing is there.
    ASSERT_NE(outside, nullptr);
    std::fputs("secret", outside);
    std::fclose(outside);
    // One name that does not exist, one path that climbs out of the folder, and one absolute path.
    const std::string escapes[] = {"missing.txt", "../outside/secret.txt", folders_.outside + "/secret.txt"};
    for (const std::string& name : escapes) {
        debug.text.clear();
        const RValue r = Call("cloud_file_save", {Str(name.c_str()), Str("d")});
        EXPECT_EQ(r.real, 0.0) << name;
        // (The sandbox reports its refusal first.)
        const std::string line = "ERROR!!! :: Failed to open file: " + name + "\n";
        // Guards the subtraction below: with shorter output the unsigned difference would wrap and
        // substr would throw.
        ASSERT_GE(debug.text.size(), line.size()) << name;
        // Only the end of the output is compared, because the sandbox may have written its own
        // line before it.
        EXPECT_EQ(debug.text.substr(debug.text.size() - line.size()), line) << name;
    }
}

struct CloudCase {
    // In the cases below, 0 puts the second part under resultString, -1 puts it under errorString,
    // and 2 under neither.
    int32_t status;
    int32_t total;
    // Offset at which the data is cut: what lies before it is the description, what follows is the
    // second part.
    int32_t split;
    const char* description;   // null: the key holds the real 0
    const char* resultString;
    const char* errorString;
};

// Looks up a key and gives its text. isString tells an empty string from a value of another kind,
// as both give ""; a missing key or map gives "<absent>".
std::string MapText(int32_t map, const char* key, bool* isString)
{
    *isString = false;
    CDS_Map* m = DsMap_Get(map);
    RValue k = testvals::OfKind(VALUE_UNDEFINED);
    CreateStringValue(&k, key);
    const DsMapEntry* e = m ? m->Find(k) : nullptr;
    // The temporary key is needed only for the lookup. The entry belongs to the map, so it can
    // still be read after this.
    ReleaseValue(&k);
    if (e == nullptr) return "<absent>";
    const RValue& v = e->value;
    if (v.Kind() != VALUE_STRING) return "";
    *isString = true;
    return v.str && v.str->text ? v.str->text : "";
}

TEST(CloudCompletion, TextsAreSplitInsideTheDataAndTheEventIsKind67)
{
    const char data[] = "descriptionresult";
    // The data has 11 + 6 = 17 characters. A split of 5000 is limited to 17, so the description
    // takes everything and no result is left; -9 is limited to 0, so the description is an empty
    // string and the result takes everything. A total of -4 counts as no data.
    const CloudCase cases[] = {
        {0, 17, 11, "description", "result", nullptr},
        {0, 11, 11, "description", nullptr, nullptr},
        {2, 17, 11, "description", nullptr, nullptr},
        {-1, 17, 11, nullptr, nullptr, "result"},
        // A split offset past the data (or before it) stays inside it.
        {0, 17, 5000, "descriptionresult", nullptr, nullptr},
        {0, 17, -9, "", "descriptionresult", nullptr},
        {0, -4, 3, "", nullptr, nullptr},
    };
    testsupport::RecordingConsole output;
    testsupport::ConsoleCapture capture(OutputConsole, output);
    for (const CloudCase& c : cases) {
        // Starts at an invalid index, so the check after the call shows that the completion really
        // stored a map.
        int32_t map = -1;
        EXPECT_EQ(CloudFuncAsync(CloudRequest{7, c.status, c.total, c.split, data}, &map), 67);
        ASSERT_GE(map, 0);
        const std::pair<const char*, const char*> expected[] = {
            {"description", c.description}, {"resultString", c.resultString}, {"errorString", c.errorString}};
        for (const auto& [key, text] : expected) {
            bool isString = false;
            const std::string got = MapText(map, key, &isString);
            // Telling the kinds apart matters: an empty description is a string, while an unused
            // key holds the real 0.
            EXPECT_EQ(isString, text != nullptr) << key << " split " << c.split;
            if (text) {
                EXPECT_EQ(got, text) << key;
            }
        }
        // The test has to destroy the map that each completion creates, or the pool would keep one
        // per case.
        DsMapDestroyByIndex(map);
    }
    // A search is used because the cases all write to the same console; this line comes from those
    // with total 17 and split 11.
    EXPECT_NE(output.text.find("CloudFuncAsync. nDownloadBufferSize: 17. nDownloadOffset: 11. Buffer: "
                               "descriptionresult.\n"),
              std::string::npos);
}

// ---- Windows Phone tiles and push -------------------------------------------------

TEST_F(PlatformBuiltinsTest, WinPhoneTilesReportTheMissingFeatureOrTheirUsage)
{
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    const RValue ok = Call("winphone_tile_title", {Str("Title")});
    EXPECT_EQ(ok.real, 0.0);
    EXPECT_EQ(debug.text, "Windows Phone functionality not supported on this platform\n");
    debug.text.clear();
    // An argument of the wrong kind only prints the usage text; no error is raised.
    Call("winphone_tile_title", {Real(3)});
    EXPECT_EQ(debug.text, "incorrect arguments to winphone_tile_title( title )\n");
    debug.text.clear();
    Call("winphone_tile_small_background_image", {Real(3)});
    EXPECT_EQ(debug.text, "incorrect arguments to winphone_tile_small_background_image( filename )\n");

    debug.text.clear();
    // Unlike the title call, which returns 0, this one leaves the result undefined while printing
    // the same message.
    EXPECT_EQ(Call("winphone_tile_count", {Real(1)}).Kind(), VALUE_UNDEFINED);
    EXPECT_EQ(debug.text, "Windows Phone functionality not supported on this platform\n");

    debug.text.clear();
    // One image is too few: the usage text is printed and an error is raised as well. Two file
    // names are enough.
    EXPECT_EQ(Raised("winphone_tile_cycle_images", {Real(1)}), "Illegal argument count");
    EXPECT_EQ(debug.text,
              "incorrect arguments to winphone_tile_cycle_images( filename1, filename2, ... up to filename9 )\n");
    EXPECT_EQ(Raised("winphone_tile_cycle_images", {Str("a.png"), Str("b.png")}), "");
}

TEST_F(PlatformBuiltinsTest, PushNotificationsAreNotSupported)
{
    // Replaces the set registered by SetUp with the push functions alone, so these names resolve
    // to what InitPushFunctions adds.
    ClearBuiltinFunctions();
    InitPushFunctions();
    testsupport::RecordingConsole debug;
    testsupport::ConsoleCapture capture(DebugConsole, debug);
    const RValue r = Call("push_local_notification", {Real(1), Real(2), Str("t"), Str("m")});
    EXPECT_EQ(r.real, 0.0);
    EXPECT_EQ(debug.text, "Push notification functionality not supported on this platform\n");
    // Both queries answer -1 rather than 0, so a caller can tell "not available" from a real count
    // or index.
    EXPECT_EQ(Call("push_get_first_local_notification", {Real(1)}).real, -1.0);
    EXPECT_EQ(Call("push_get_application_badge_number", {}).real, -1.0);
    Push_Update();
}

}  // namespace
