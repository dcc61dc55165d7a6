// The steam_* built-ins: start-up of the store, then the 81 names in their
// fixed order (the order fixes the function indices).
//
// Every handler asks Steam_IsInitialised first and, without the store, gives
// its fixed result without reading an argument: real -1 for numbers, "" for
// texts, the 64-bit -1 for ids and handles. Texts from the library are copied
// with a bounded length.
#include <cstring>

#include "core/console.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/builtins_steam.h"
#include "net/builtins_steam_stats.h"
#include "net/platform_builtin_rows.h"
#include "net/steam.h"
#include "net/steam_services.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"
#include "vm/string_values.h"

namespace {

// Longest text taken from the library; anything longer is cut.
constexpr size_t kMaxLibraryText = 4096;

void SetText(RValue& result, const char* text)
{
    if (text == nullptr) text = "";
    std::string copy(text, strnlen(text, kMaxLibraryText));
    platsvc::SetString(result, copy.c_str());
}

void SetInt64(RValue& result, int64_t value)
{
    ReleaseValue(&result);
    result.i64 = value;
    result.flags = 0;
    result.kind = VALUE_INT64;
}

SteamInterfaces& Interfaces() { return *g_SteamInterfaces; }

const char* const kOverlayDialogs[] = {"Friends", "Community", "Players", "Settings", "OfficialGameGroup",
                                       "Achievements"};

void F_SteamActivateOverlay(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The dialog is read before the store test, so a wrong kind raises even
    // without the store.
    if (!NeedArgs(argc, 1)) return;
    const uint32_t dialog = static_cast<uint32_t>(GetArgInt32(args, 0));
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreFriends* friends = Interfaces().friends;
    if (friends == nullptr || friends->ActivateGameOverlay == nullptr || dialog > 5) return SetReal(result, 0.0);
    friends->ActivateGameOverlay(friends, kOverlayDialogs[dialog]);
    SetReal(result, 1.0);
}

void F_SteamIsOverlayEnabled(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreUtils* utils = Interfaces().utils;
    SetReal(result, utils && utils->IsOverlayEnabled && utils->IsOverlayEnabled(utils) ? 1.0 : 0.0);
}

void F_SteamIsOverlayActivated(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetReal(result, Steam_OverlayActive() ? 1.0 : 0.0);
}

void F_SteamGetPersonaName(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetText(result, "");
    KvStoreFriends* friends = Interfaces().friends;
    if (friends == nullptr || friends->GetPersonaName == nullptr) return SetText(result, "Unknown");
    SetText(result, friends->GetPersonaName(friends));
}

void F_SteamInitialised(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetReal(result, Steam_IsInitialised() ? 1.0 : 0.0);
}

void F_SteamIsUserLoggedOn(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreUser* user = Interfaces().user;
    SetReal(result, user && user->BLoggedOn && user->BLoggedOn(user) ? 1.0 : 0.0);
}

// The user's id; 0 when the user interface is missing.
uint64_t UserSteamId()
{
    KvStoreUser* user = Interfaces().user;
    return user && user->GetSteamID ? user->GetSteamID(user) : 0;
}

void F_SteamGetUserSteamId(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetInt64(result, -1);
    SetInt64(result, static_cast<int64_t>(UserSteamId()));
}

void F_SteamGetUserAccountId(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetReal(result, static_cast<double>(static_cast<uint32_t>(UserSteamId())));
}

void F_SteamGetAppId(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreUtils* utils = Interfaces().utils;
    SetReal(result, utils && utils->GetAppID ? static_cast<double>(utils->GetAppID(utils)) : 0.0);
}

void F_SteamCurrentGameLanguage(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetText(result, "");
    KvStoreApps* apps = Interfaces().apps;
    SetText(result, apps && apps->GetCurrentGameLanguage ? apps->GetCurrentGameLanguage(apps) : "");
}

void F_SteamAvailableLanguages(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetText(result, "");
    KvStoreApps* apps = Interfaces().apps;
    SetText(result, apps && apps->GetAvailableGameLanguages ? apps->GetAvailableGameLanguages(apps) : "");
}

// The friends interface with the method, or null (then the answer is 0).
template <typename Method>
KvStoreFriends* FriendsWith(Method KvStoreFriends::*method)
{
    KvStoreFriends* friends = Interfaces().friends;
    return friends && friends->*method ? friends : nullptr;
}

void F_SteamActivateOverlayBrowser(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, 0.0);
    if (!NeedArgs(argc, 1)) return;
    const char* url = GetArgString(args, 0);
    KvStoreFriends* friends = FriendsWith(&KvStoreFriends::ActivateGameOverlayToWebPage);
    if (friends == nullptr) return SetReal(result, 0.0);
    friends->ActivateGameOverlayToWebPage(friends, url);
    SetReal(result, 1.0);
}

void F_SteamActivateOverlayStore(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, 0.0);
    if (!NeedArgs(argc, 1)) return;
    const uint32_t appId = static_cast<uint32_t>(GetArgInt32(args, 0));
    KvStoreFriends* friends = FriendsWith(&KvStoreFriends::ActivateGameOverlayToStore);
    if (friends == nullptr) return SetReal(result, 0.0);
    friends->ActivateGameOverlayToStore(friends, appId, 0);
    SetReal(result, 1.0);
}

void F_SteamActivateOverlayUser(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, 0.0);
    if (!NeedArgs(argc, 2)) return;
    const char* dialog = GetArgString(args, 0);
    const uint64_t steamId = static_cast<uint64_t>(GetArgInt64(args, 1));
    KvStoreFriends* friends = FriendsWith(&KvStoreFriends::ActivateGameOverlayToUser);
    if (friends == nullptr) return SetReal(result, 0.0);
    friends->ActivateGameOverlayToUser(friends, dialog, steamId);
    SetReal(result, 1.0);
}

void F_SteamGetUserPersonaName(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, 0.0);
    if (!NeedArgs(argc, 1)) return;
    const uint64_t steamId = static_cast<uint64_t>(GetArgInt64(args, 0));
    KvStoreFriends* friends = Interfaces().friends;
    if (friends == nullptr || friends->RequestUserInformation == nullptr) return SetReal(result, 0.0);
    const bool mustFetch = friends->RequestUserInformation(friends, steamId, true);
    const int32_t id = AsyncRequest_NextId();
    if (!mustFetch) {
        const char* name = friends->GetFriendPersonaName ? friends->GetFriendPersonaName(friends, steamId) : nullptr;
        std::string copy = name ? std::string(name, strnlen(name, kMaxLibraryText)) : std::string();
        int32_t map = -1;
        {
            DsMutexScope ds;
            map = DsMap_CreateFromPairs(0);
            DsMapAddRealByKey(map, "id", id);
            DsMapAddStringByKey(map, "event_type", "user_persona_name");
            DsMapAddStringByKey(map, "persona_name", copy.c_str());
            DsMapAddInt64(map, "steamid", static_cast<int64_t>(steamId));
        }
        // Posted once the map mutex is let go: the queue takes its own mutex
        // first, then the map's.
        Async_PostEvent(map, ASYNC_STEAM);
    }
    SetReal(result, static_cast<double>(id));
}

constexpr PlatformBuiltinRow kSteamRows[] = {
    {"steam_activate_overlay", F_SteamActivateOverlay, 1},
    {"steam_is_overlay_enabled", F_SteamIsOverlayEnabled, 0},
    {"steam_is_overlay_activated", F_SteamIsOverlayActivated, 0},
    {"steam_get_persona_name", F_SteamGetPersonaName, 0},
    {"steam_initialised", F_SteamInitialised, 0},
    {"steam_is_cloud_enabled_for_app", F_SteamIsCloudEnabledForApp, 0},
    {"steam_is_cloud_enabled_for_account", F_SteamIsCloudEnabledForAccount, 0},
    {"steam_file_persisted", F_SteamFilePersisted, 1},
    {"steam_get_quota_total", F_SteamGetQuotaTotal, 0},
    {"steam_get_quota_free", F_SteamGetQuotaFree, 0},
    {"steam_file_write", F_SteamFileWrite, 3},
    {"steam_file_write_file", F_SteamFileWriteFile, 2},
    {"steam_file_read", F_SteamFileRead, 1},
    {"steam_file_delete", F_SteamFileDelete, 1},
    {"steam_file_exists", F_SteamFileExists, 1},
    {"steam_file_size", F_SteamFileSize, 1},
    {"steam_file_share", F_SteamFileShare, 1},
    {"steam_is_screenshot_requested", F_SteamIsScreenshotRequested, 0},
    {"steam_send_screenshot", F_SteamSendScreenshot, 3},
    {"steam_is_user_logged_on", F_SteamIsUserLoggedOn, 0},
    {"steam_get_user_steam_id", F_SteamGetUserSteamId, 0},
    {"steam_current_game_language", F_SteamCurrentGameLanguage, 1},
    {"steam_available_languages", F_SteamAvailableLanguages, 1},
    {"steam_activate_overlay_browser", F_SteamActivateOverlayBrowser, 1},
    {"steam_activate_overlay_user", F_SteamActivateOverlayUser, 2},
    {"steam_activate_overlay_store", F_SteamActivateOverlayStore, 1},
    {"steam_get_user_persona_name", F_SteamGetUserPersonaName, 1},
    {"steam_set_achievement", F_SteamSetAchievement, 1},
    {"steam_get_achievement", F_SteamGetAchievement, 1},
    {"steam_clear_achievement", F_SteamClearAchievement, 1},
    {"steam_set_stat_int", F_SteamSetStatInt, 2},
    {"steam_set_stat_float", F_SteamSetStatFloat, 2},
    {"steam_set_stat_avg_rate", F_SteamSetStatAvgRate, 3},
    {"steam_get_stat_int", F_SteamGetStatInt, 1},
    {"steam_get_stat_float", F_SteamGetStatFloat, 1},
    {"steam_get_stat_avg_rate", F_SteamGetStatFloat, 1},
    {"steam_reset_all_stats", F_SteamResetAllStats, 0},
    {"steam_reset_all_stats_achievements", F_SteamResetAllStatsAchievements, 0},
    {"steam_stats_ready", F_SteamStatsReady, 0},
    {"steam_create_leaderboard", F_SteamCreateLeaderboard, 3},
    {"steam_upload_score", F_SteamUploadScore, 2},
    {"steam_download_scores_around_user", F_SteamDownloadScoresAroundUser, 3},
    {"steam_download_scores", F_SteamDownloadScores, 3},
    {"steam_download_friends_scores", F_SteamDownloadFriendsScores, 1},
    {"steam_upload_score_buffer", F_SteamUploadScoreBuffer, 3},
    {"steam_upload_score_ext", F_SteamUploadScoreExt, 3},
    {"steam_upload_score_buffer_ext", F_SteamUploadScoreBufferExt, 4},
    {"steam_get_app_id", F_SteamGetAppId, 0},
    {"steam_get_user_account_id", F_SteamGetUserAccountId, 0},
    {"steam_ugc_download", F_SteamUGCDownload, 2},
    {"steam_ugc_create_item", F_SteamUGCCreateItem, 2},
    {"steam_ugc_start_item_update", F_SteamUGCStartItemUpdate, 2},
    {"steam_ugc_set_item_title", F_SteamUGCSetItemTitle, 2},
    {"steam_ugc_set_item_description", F_SteamUGCSetItemDescription, 2},
    {"steam_ugc_set_item_visibility", F_SteamUGCSetItemVisibility, 2},
    {"steam_ugc_set_item_tags", F_SteamUGCSetItemTags, 2},
    {"steam_ugc_set_item_content", F_SteamUGCSetItemContent, 2},
    {"steam_ugc_set_item_preview", F_SteamUGCSetItemPreview, 2},
    {"steam_ugc_submit_item_update", F_SteamUGCSubmitItemUpdate, 2},
    {"steam_ugc_get_item_update_progress", F_SteamUGCGetItemUpdateProgress, 1},
    {"steam_ugc_subscribe_item", F_SteamUGCSubscribeItem, 1},
    {"steam_ugc_unsubscribe_item", F_SteamUGCUnsubscribeItem, 1},
    {"steam_ugc_num_subscribed_items", F_SteamUGCNumSubscribedItems, 0},
    {"steam_ugc_get_subscribed_items", F_SteamUGCGetSubscribedItems, 1},
    {"steam_ugc_get_item_install_info", F_SteamUGCGetItemInstallInfo, 2},
    {"steam_ugc_get_item_update_info", F_SteamUGCGetItemUpdateInfo, 2},
    {"steam_ugc_request_item_details", F_SteamUGCRequestItemDetails, 2},
    {"steam_ugc_create_query_user", F_SteamUGCCreateQueryUser, 4},
    {"steam_ugc_create_query_user_ex", F_SteamUGCCreateQueryUserEx, 7},
    {"steam_ugc_create_query_all", F_SteamUGCCreateQueryAll, 3},
    {"steam_ugc_create_query_all_ex", F_SteamUGCCreateQueryAllEx, 5},
    {"steam_ugc_query_set_cloud_filename_filter", F_SteamUGCQuerySetCloudFilenameFilter, 2},
    {"steam_ugc_query_set_match_any_tag", F_SteamUGCQuerySetMatchAnyTag, 2},
    {"steam_ugc_query_set_search_text", F_SteamUGCQuerySetSearchText, 2},
    {"steam_ugc_query_set_ranked_by_trend_days", F_SteamUGCQuerySetRankedByTrendDays, 2},
    {"steam_ugc_query_add_required_tag", F_SteamUGCQueryAddRequiredTag, 2},
    {"steam_ugc_query_add_excluded_tag", F_SteamUGCQueryAddExcludedTag, 2},
    {"steam_ugc_query_set_return_long_description", F_SteamUGCQuerySetReturnLongDescription, 2},
    {"steam_ugc_query_set_return_total_only", F_SteamUGCQuerySetReturnTotalOnly, 2},
    {"steam_ugc_query_set_allow_cached_response", F_SteamUGCQuerySetAllowCachedResponse, 2},
    {"steam_ugc_send_query", F_SteamUGCSendQuery, 1},
};
static_assert(sizeof kSteamRows / sizeof kSteamRows[0] == 81, "the store has 81 built-ins");

}  // namespace

void RegisterSteamBuiltins()
{
    Steam_Init();
    RegisterPlatformRows(kSteamRows);
}
