#include "net/os_constants.h"

#include <cstdint>

#include "game/header_flags.h"
#include "vm/constants.h"

namespace {

enum class When : uint8_t { Always, NotVersion2, Version2 };

struct OsConstant {
    const char* name;
    double value;
    When when;
};

constexpr When A = When::Always;

// The platform's constant hook: nothing to add on this platform.
void Platform_RegisterConstants() {}

constexpr OsConstant kConstants[] = {
    {"os_unknown", -1, A},
    {"os_win32", 0, A},
    {"os_windows", 0, A},
    {"os_macosx", 1, A},
    {"os_psp", 2, When::NotVersion2},
    {"os_ios", 3, A},
    {"os_android", 4, A},
    {"os_symbian", 5, A},
    {"os_linux", 6, A},
    {"os_winphone", 7, A},
    {"os_tizen", 8, A},
    {"os_win8native", 9, A},
    {"os_wiiu", 10, A},
    {"os_3ds", 11, A},
    {"os_psvita", 12, A},
    {"os_bb10", 13, A},
    {"os_ps4", 14, A},
    {"os_xboxone", 15, A},
    {"os_ps3", 16, A},
    {"os_xbox360", 17, A},
    {"os_uwp", 18, A},
    {"os_amazon", 19, A},
    {"os_llvm_win32", 65536, A},
    {"os_llvm_macosx", 65537, A},
    {"os_llvm_psp", 65538, A},
    {"os_llvm_ios", 65539, A},
    {"os_llvm_android", 65540, A},
    {"os_llvm_symbian", 65541, A},
    {"os_llvm_linux", 65542, A},
    {"os_llvm_winphone", 65543, A},
    {"device_ios_unknown", -1, A},
    {"device_ios_iphone", 0, A},
    {"device_ios_iphone_retina", 1, A},
    {"device_ios_ipad", 2, A},
    {"device_ios_ipad_retina", 3, A},
    {"device_ios_iphone5", 4, A},
    {"device_emulator", 256, A},
    {"device_tablet", 2, A},
    {"browser_not_a_browser", -1, A},
    {"browser_unknown", 0, A},
    {"browser_ie", 1, A},
    {"browser_firefox", 2, A},
    {"browser_chrome", 3, A},
    {"browser_safari", 4, A},
    {"browser_safari_mobile", 5, A},
    {"browser_opera", 6, A},
    {"browser_android_default", 7, A},
    {"browser_windows_store", 8, A},
    {"browser_tizen", 9, A},
    {"browser_ie_mobile", 10, A},
    {"of_challenge_win", 0, A},
    {"of_challenge_lose", 1, A},
    {"of_challenge_tie", 2, A},
    {"leaderboard_type_number", 0, A},
    {"leaderboard_type_time_mins_secs", 1, A},
    {"achievement_our_info", 1002, A},
    {"achievement_friends_info", 1003, A},
    {"achievement_leaderboard_info", 1004, A},
    {"achievement_achievement_info", 1005, A},
    {"achievement_pic_loaded", 1006, A},
    {"achievement_challenge_completed", 1007, A},
    {"achievement_challenge_completed_by_remote", 1008, A},
    {"achievement_challenge_received", 1009, A},
    {"achievement_challenge_list_received", 1010, A},
    {"achievement_challenge_launched", 1011, A},
    {"achievement_stat_event", 1015, A},
    {"achievement_filter_all_players", 0, A},
    {"achievement_filter_friends_only", 1, A},
    {"achievement_filter_favorites_only", 2, A},
    {"achievement_filter_friends_alt", 3, A},
    {"achievement_type_achievement_challenge", 0, A},
    {"achievement_type_achievement_score", 1, A},
    {"asset_unknown", -1, A},
    {"asset_object", 0, A},
    {"asset_sprite", 1, A},
    {"asset_sound", 2, A},
    {"asset_room", 3, A},
    {"asset_background", 4, A},
    {"asset_path", 5, A},
    {"asset_script", 6, A},
    {"asset_font", 7, A},
    {"asset_timeline", 8, A},
    {"asset_tiles", 9, A},
    {"asset_shader", 10, A},
    {"asset_sequence", 11, A},
    {"asset_animationcurve", 12, A},
    {"ds_type_map", 1, A},
    {"ds_type_list", 2, A},
    {"ds_type_stack", 3, A},
    {"ds_type_queue", 4, A},
    {"ds_type_grid", 5, A},
    {"ds_type_priority", 6, A},
    {"kbv_type_default", 0, When::Version2},
    {"kbv_type_ascii", 1, When::Version2},
    {"kbv_type_url", 2, When::Version2},
    {"kbv_type_email", 3, When::Version2},
    {"kbv_type_numbers", 4, When::Version2},
    {"kbv_type_phone", 5, When::Version2},
    {"kbv_type_phone_name", 6, When::Version2},
    {"kbv_returnkey_default", 0, When::Version2},
    {"kbv_returnkey_go", 1, When::Version2},
    {"kbv_returnkey_google", 2, When::Version2},
    {"kbv_returnkey_join", 3, When::Version2},
    {"kbv_returnkey_next", 4, When::Version2},
    {"kbv_returnkey_route", 5, When::Version2},
    {"kbv_returnkey_search", 6, When::Version2},
    {"kbv_returnkey_send", 7, When::Version2},
    {"kbv_returnkey_yahoo", 8, When::Version2},
    {"kbv_returnkey_done", 9, When::Version2},
    {"kbv_returnkey_continue", 10, When::Version2},
    {"kbv_returnkey_emergency", 11, When::Version2},
    {"kbv_autocapitalize_none", 0, When::Version2},
    {"kbv_autocapitalize_words", 1, When::Version2},
    {"kbv_autocapitalize_sentences", 2, When::Version2},
    {"kbv_autocapitalize_characters", 3, When::Version2},
};

}  // namespace

void RegisterOsConstants()
{
    Platform_RegisterConstants();
    for (const OsConstant& c : kConstants) {
        if (c.when == When::NotVersion2 && GameVersion2Flag) continue;
        if (c.when == When::Version2 && !GameVersion2Flag) continue;
        AddConstantReal(c.name, c.value);
    }
}
