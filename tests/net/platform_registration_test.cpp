// The platform-service layer's registration: the order of its families, the
// alias pairs sharing one handler, the names of other platforms with their
// counts, and a game built for another platform loading and calling them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data_file_support.h"
#include "net/platform_services.h"
#include "support/builtin_call_support.h"
#include "support/recording_console.h"
#include "support/value_builders.h"
#include "support/vm_harness.h"

namespace {

// Gives -1 for a name that is not registered, since the index starts there and only a successful
// lookup is expected to change it. The tests use -1 both to prove a name absent and to stop before
// reading a record.
int32_t IndexOf(const char* name)
{
    int32_t index = -1;
    FindFunctionByName(name, &index);
    return index;
}

// Every record of that name, in table order.
std::vector<const BuiltinFunction*> RecordsNamed(const std::string& name)
{
    // Scans the whole table because FindFunctionByName hands back a single index, which would hide
    // a second record of the same name. Comparing through std::string matches the characters, not
    // the pointers.
    std::vector<const BuiltinFunction*> found;
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
        const BuiltinFunction* r = BuiltinFunctionAt(i);
        if (r && name == r->name) found.push_back(r);
    }
    return found;
}

// The function table is shared by the whole test program, so each test here starts from an emptied
// table filled by one registration and leaves it empty again.
class PlatformRegistrationTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Clearing must come first: records left by another test would shift the indexes and the
        // counts that these tests compare exactly.
        ClearBuiltinFunctions();
        RegisterPellixFunctions();
    }
    void TearDown() override { ClearBuiltinFunctions(); }
};

TEST_F(PlatformRegistrationTest, FamiliesAreRegisteredInTheirOrderEndingWithTheInternalBuiltIns)
{
    // One name of each family, in the order the layer registers them.
    const char* order[] = {
        "virtual_key_add", "achievement_post", "cloud_file_save", "url_open", "ads_enable", "clickable_add",
        "shop_leave_rating", "Pellix_GetTimer", "get_timer", "os_get_info", "code_is_compiled",
        "display_get_dpi_x", "openfeint_start", "device_mouse_x", "device_get_tilt_x", "os_is_paused",
        "window_has_focus", "md5_string_utf8", "os_is_network_connected", "os_powersave_enable",
        "analytics_event_ext", "winphone_tile_title", "zsl_release_mode", "application_surface_enable",
        "extension_stubfunc_real", "ps4_share_screenshot_enable", "gxc_input_playback",
        "switch_controller_support_set_all", "@@typeof@@",
    };
    // Starting at -1 lets the first family sit at index 0 or later. Comparing each name only with
    // the one before it is enough, because strictly rising neighbours put the whole list in order.
    int32_t previous = -1;
    for (const char* name : order) {
        const int32_t index = IndexOf(name);
        // Stops at a missing name; otherwise its -1 would become the new previous index and the
        // next comparison would pass without proving anything.
        ASSERT_GE(index, 0) << name;
        EXPECT_GT(index, previous) << name;
        previous = index;
    }
    // The first family opens with an alias pair, Pellix_AddVirtualKey and then virtual_key_add, so
    // the newer name lands at index 1 and not 0.
    EXPECT_EQ(IndexOf("virtual_key_add"), 1) << "the older name comes first";
}

TEST_F(PlatformRegistrationTest, AliasPairsShareOneHandlerAndCount)
{
    // Each pair is the older name, then the newer. Both must agree in handler and in argument
    // count, so names that share a handler but differ in count cannot be listed here and are
    // checked after the loop.
    const std::pair<const char*, const char*> pairs[] = {
        {"Pellix_AddVirtualKey", "virtual_key_add"},
        {"Pellix_DeleteVirtualKey", "virtual_key_delete"},
        {"Pellix_ShowVirtualKey", "virtual_key_show"},
        {"Pellix_HideVirtualKey", "virtual_key_hide"},
        {"Pellix_LoginAchievements", "achievement_login"},
        {"Pellix_LogoutAchievements", "achievement_logout"},
        {"Pellix_PostAchievement", "achievement_post"},
        {"Pellix_PostScore", "achievement_post_score"},
        {"Pellix_AchievementsAvailable", "achievement_available"},
        {"Pellix_OpenURL", "url_open"},
        {"Pellix_OpenURL_ext", "url_open_ext"},
        {"Pellix_OpenURL_full", "url_open_full"},
        {"Pellix_LeaveRating", "shop_leave_rating"},
        {"Pellix_GetTimer", "get_timer"},
        {"Pellix_GetConfig", "os_get_config"},
        {"Pellix_OF_StartDashboard", "openfeint_start"},
        {"Pellix_OF_AddAchievement", "achievement_map_achievement"},
        {"Pellix_OF_AddLeaderboard", "achievement_map_leaderboard"},
        {"Pellix_OF_SendChallenge", "openfeint_send_challenge"},
        {"Pellix_OF_SendInvite", "openfeint_send_invite"},
        {"Pellix_OF_SendSocial", "openfeint_send_social"},
        {"Pellix_OF_SetURL", "openfeint_set_url"},
        {"Pellix_OF_AcceptChallenge", "openfeint_accept_challenge"},
        {"Pellix_OF_IsOnline", "achievement_login_status"},
        {"Pellix_OF_SendChallengeResult", "openfeint_send_result"},
        {"Pellix_MouseCheckButton", "device_mouse_check_button"},
        {"Pellix_MouseCheckButtonPressed", "device_mouse_check_button_pressed"},
        {"Pellix_MouseCheckButtonReleased", "device_mouse_check_button_released"},
        {"Pellix_MouseX", "device_mouse_x"},
        {"Pellix_MouseY", "device_mouse_y"},
        {"Pellix_MouseXRaw", "device_mouse_raw_x"},
        {"Pellix_MouseYRaw", "device_mouse_raw_y"},
        {"Pellix_GetTiltX", "device_get_tilt_x"},
        {"Pellix_GetTiltY", "device_get_tilt_y"},
        {"Pellix_GetTiltZ", "device_get_tilt_z"},
        {"Pellix_IsKeypadOpen", "device_is_keypad_open"},
        {"display_set_gui_maximise", "display_set_gui_maximize"},
        {"winphone_tile_background_color", "winphone_tile_background_colour"},
    };
    for (const auto& [older, newer] : pairs) {
        const BuiltinFunction* a = BuiltinFunctionAt(IndexOf(older));
        const BuiltinFunction* b = BuiltinFunctionAt(IndexOf(newer));
        // Both records are checked before any field is read, so a name missing from the table
        // fails with the pair's names instead of crashing the run.
        ASSERT_TRUE(a && b) << older << " / " << newer;
        EXPECT_EQ(a->handler, b->handler) << older;
        EXPECT_EQ(a->argumentCount, b->argumentCount) << older;
    }
    // One handler, two counts.
    const BuiltinFunction* disableOld = BuiltinFunctionAt(IndexOf("Pellix_DisableAds"));
    const BuiltinFunction* disable = BuiltinFunctionAt(IndexOf("ads_disable"));
    ASSERT_TRUE(disableOld && disable);
    // Pellix_DisableAds takes no argument and ads_disable takes one, yet both reach the same
    // handler, so that handler has to cope with either number of arguments.
    EXPECT_EQ(disableOld->handler, disable->handler);
    EXPECT_EQ(disableOld->argumentCount, 0);
    EXPECT_EQ(disable->argumentCount, 1);
    // Two handlers.
    EXPECT_NE(BuiltinFunctionAt(IndexOf("Pellix_EnableAds"))->handler,
              BuiltinFunctionAt(IndexOf("ads_enable"))->handler);
    // Unlike the disable pair, the two enable names are separate functions: five arguments for the
    // older and three for the newer. Pointing one at the other's handler would break its callers.
    EXPECT_EQ(BuiltinFunctionAt(IndexOf("Pellix_EnableAds"))->argumentCount, 5);
    EXPECT_EQ(BuiltinFunctionAt(IndexOf("ads_enable"))->argumentCount, 3);
}

TEST_F(PlatformRegistrationTest, OtherPlatformNamesAre356RecordsOf355NamesAllOnTheStub)
{
    int32_t stubRecords = 0;
    std::vector<std::string> names;
    for (int32_t i = 0; i < BuiltinFunctionCount(); ++i) {
        const BuiltinFunction* r = BuiltinFunctionAt(i);
        // Records are picked by handler, not by name, so giving one of these names a working
        // handler, or adding a new name on the stub, changes both totals below.
        if (r->handler != F_PlatformStub) continue;
        ++stubRecords;
        if (std::find(names.begin(), names.end(), r->name) == names.end()) names.push_back(r->name);
    }
    EXPECT_EQ(stubRecords, 356);
    // One fewer than the records, because psn_account_id_for_pad is registered twice: 356 records
    // less one repeat leaves 355 names.
    EXPECT_EQ(names.size(), 355u);

    const auto twice = RecordsNamed("psn_account_id_for_pad");
    ASSERT_EQ(twice.size(), 2u);
    for (const BuiltinFunction* r : twice) {
        EXPECT_EQ(r->handler, F_PlatformStub);
        EXPECT_EQ(r->argumentCount, 1);
        // The result starts as undefined, so reading back a real -1 proves that the handler wrote
        // both the kind and the value.
        RValue result = testvals::OfKind(VALUE_UNDEFINED);
        RValue arg = testvals::Real(3);
        // Called directly with null for both pointers between the result and the count, so the
        // stub must answer without reading through either.
        r->handler(result, nullptr, nullptr, 1, &arg);
        EXPECT_EQ(result.Kind(), VALUE_REAL);
        EXPECT_EQ(result.real, -1.0);
    }

    // The space is part of the registered name. Replacing it with an underscore would look tidier
    // but would leave games that call the name as listed without a match, so the underscore form
    // must stay unregistered.
    EXPECT_GE(IndexOf("switch_controller_get_default joycon_assignment"), 0);
    EXPECT_EQ(IndexOf("switch_controller_get_default_joycon_assignment"), -1);
}

// Counts as listed, by family and count; a sample of each row.
TEST_F(PlatformRegistrationTest, OtherPlatformNamesCarryTheirArgumentCounts)
{
    // The expected counts are compared as stored, including the -1 that two of these names carry.
    // The stub ignores what it is given, so a wrong count would not show in its answer and has to
    // be checked here.
    const std::pair<const char*, int32_t> cases[] = {
        {"ps4_gamepad_reset_colour", 1},
        {"ps5_gamepad_set_trigger_effect_weapon", 5},
        {"psn_tick", 0},
        {"psn_get_friends_scores", 4},
        {"xboxone_fire_event", -1},
        {"xboxone_stats_get_social_leaderboard", 7},
        {"xboxlive_matchmaking_find", -1},
        {"uwp_check_privilege", 3},
        {"matchmaking_send_invites_no_ui", 4},
        {"gxc_start_movie_recording", 4},
        {"video_set_volume", 1},
        {"switch_controller_get_default joycon_assignment", 0},
        {"switch_controller_support_set_all", 8},
        {"switch_mask_profanity", 1},
    };
    for (const auto& [name, count] : cases) {
        const BuiltinFunction* r = BuiltinFunctionAt(IndexOf(name));
        ASSERT_NE(r, nullptr) << name;
        EXPECT_EQ(r->handler, F_PlatformStub) << name;
        EXPECT_EQ(r->argumentCount, count) << name;
    }
    // The working input-recording names sit among them with their own handlers.
    for (const char* name : {"gxc_input_playback", "gxc_record_input_playback", "gxc_save_input_playback"}) {
        const BuiltinFunction* r = BuiltinFunctionAt(IndexOf(name));
        ASSERT_NE(r, nullptr) << name;
        // These three are not on the stub and so are not part of the 356 records counted above.
        // Moving them onto it would break this check and that total together.
        EXPECT_NE(r->handler, F_PlatformStub) << name;
        EXPECT_EQ(r->argumentCount, 1) << name;
    }
}

TEST(PlatformPushRegistration, InitPushFunctionsWritesItsLineAndRegistersSixNames)
{
    // This test has no fixture, so it empties the table itself. Only the push functions are
    // registered afterwards, which is what makes the exact count of six below possible.
    ClearBuiltinFunctions();
    testsupport::RecordingConsole startup;
    {
        // The capture lives only in this inner block, so it covers the one call and has ended
        // before its text is compared.
        testsupport::ConsoleCapture capture(StartupConsole, startup);
        InitPushFunctions();
    }
    EXPECT_EQ(startup.text, "InitPushFunctions...");
    EXPECT_EQ(BuiltinFunctionCount(), 6);
    for (const char* name :
         {"push_local_notification", "push_get_first_local_notification", "push_get_next_local_notification",
          "push_cancel_local_notification", "push_get_application_badge_number",
          "push_set_application_badge_number"})
        EXPECT_GE(IndexOf(name), 0) << name;
    ClearBuiltinFunctions();
}

// A game made for another platform: its calls resolve when the data file is
// read, and run to -1 whatever they are given.
TEST_F(DataFileTest, GameCallingOtherPlatformNamesLoads)
{
    kvtool::DataFileWriter w;
    // psn_tick is registered with no arguments but is called here with two, so loading must not
    // reject a call whose count differs from the table. Each popz.v drops the value its call left,
    // which keeps the stack level for the next one.
    const char* listing = "push.i 1\nconv.i.v\npush.i 2\nconv.i.v\ncall.i psn_tick, 2\npopz.v\n"
                          "call.i switch_controller_get_default joycon_assignment, 0\npopz.v\n"
                          "push.i 3\nconv.i.v\ncall.i Pellix_OpenURL, 1\npopz.v\n";
    ASSERT_GE(w.AddCode({"main", listing, 0, 0, {}}), 0);
    Load(Build(w));
    std::string out, err;
    ASSERT_TRUE(ScanAndWalk(&out, &err)) << err;
    for (const char* name : {"psn_tick", "switch_controller_get_default joycon_assignment"}) {
        int32_t index = -1;
        ASSERT_TRUE(FindFunctionByName(name, &index)) << name;
        const BuiltinFunction* r = BuiltinFunctionAt(index);
        EXPECT_EQ(r->handler, F_PlatformStub);
        // No argument, one, and two with an undefined among them: the answer must not depend on
        // how many values arrive or on their kind.
        for (std::vector<RValue> args : {std::vector<RValue>{}, std::vector<RValue>{testvals::Real(1)},
                                         std::vector<RValue>{testvals::OfKind(VALUE_UNDEFINED), testvals::Real(9)}}) {
            RValue result = testvals::OfKind(VALUE_UNDEFINED);
            r->handler(result, nullptr, nullptr, static_cast<int32_t>(args.size()), args.data());
            EXPECT_EQ(result.Kind(), VALUE_REAL) << name;
            EXPECT_EQ(result.real, -1.0) << name;
        }
    }
    // Pellix_OpenURL has a working handler and is only looked up here, not called through its
    // record like the two stub names.
    int32_t url = -1;
    EXPECT_TRUE(FindFunctionByName("Pellix_OpenURL", &url));
}

// The interpreter's call reaches the stub with whatever the code pushed.
TEST(OtherPlatformCalls, AssembledCallsAnswerMinusOne)
{
    vmtest::Harness h;
    // Registration has to come before the programs are assembled and run, since their call
    // instructions refer to these functions by name.
    RegisterPellixFunctions();
    // The second program pushes 5 and 2.5 for a name registered with no arguments, while the last
    // passes exactly the one its record asks for. In each, ret.v hands the call's value back as
    // the result of the run.
    const char* programs[] = {
        "call.i psn_tick, 0\nret.v\n",
        "push.i 5\nconv.i.v\npush.d 2.5\nconv.d.v\ncall.i psn_tick, 2\nret.v\n",
        "call.i switch_controller_get_default joycon_assignment, 0\nret.v\n",
        "push.i 1\nconv.i.v\ncall.i psn_account_id_for_pad, 1\nret.v\n",
    };
    for (const char* program : programs) {
        RValue result = h.Run(h.Code(program));
        EXPECT_EQ(result.Kind(), VALUE_REAL) << program;
        EXPECT_EQ(result.real, -1.0) << program;
    }
}

}  // namespace
