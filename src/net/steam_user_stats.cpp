// The statistics component: its three notifications, start-up, shutdown and
// the per-frame store step.
//
// Changes made by the built-ins only mark the statistics changed; the store
// step sends them once per frame. A refused store keeps the mark, so it is
// simply tried again next frame. Nothing holds a store back while an earlier
// one waits for its stored notification: the in-flight flag is cleared at
// start-up and by each stored notification, and no step sets it.
#include "net/steam_user_stats.h"

#include "core/console.h"
#include "net/steam.h"

namespace {

struct UserStatCallbacks {
    CCallback stored{};
    CCallback achievementStored{};
    CCallback received{};
};

UserStatCallbacks* g_Callbacks = nullptr;
bool g_StatsReady = false;
bool g_StatsChanged = false;
bool g_StoreInFlight = false;

// Notifications for another game (or from a library without the utils
// interface) are not ours.
bool ForThisGame(uint64_t gameId)
{
    KvStoreUtils* utils = g_SteamInterfaces ? g_SteamInterfaces->utils : nullptr;
    if (utils == nullptr || utils->GetAppID == nullptr) return false;
    return static_cast<uint32_t>(gameId) == utils->GetAppID(utils) && (gameId >> 32) == 0;
}

void OnReceived(void*, void* data)
{
    const auto* n = static_cast<const UserStatsReceived_t*>(data);
    if (n == nullptr || !ForThisGame(n->gameId)) return;
    if (n->result == KV_STORE_RESULT_OK) {
        DebugConsole->Output("%s", "Received stats and achievements from Steam\n");
        g_StatsReady = true;
    } else {
        DebugConsole->Output("RequestStats - failed: %d\n", n->result);
    }
}

void OnStored(void*, void* data)
{
    const auto* n = static_cast<const UserStatsStored_t*>(data);
    if (n == nullptr || !ForThisGame(n->gameId)) return;
    if (n->result == KV_STORE_RESULT_OK)
        DebugConsole->Output("%s", "StoreStats - success\n");
    else if (n->result == KV_STORE_RESULT_INVALID_PARAM)
        DebugConsole->Output("%s", "StoreStats - some failed to validate\n");
    else
        DebugConsole->Output("%s", "Error storing stats\n");
    g_StoreInFlight = false;
}

void OnAchievementStored(void*, void* data)
{
    const auto* n = static_cast<const UserAchievementStored_t*>(data);
    if (n == nullptr || !ForThisGame(n->gameId)) return;
    DebugConsole->Output("%s", "achievement store SUCCESS\n");
}

}  // namespace

KvStoreUserStats* UserStats_Interface() { return g_SteamInterfaces ? g_SteamInterfaces->userStats : nullptr; }
bool UserStats_Ready() { return g_StatsReady; }
void UserStats_MarkChanged() { g_StatsChanged = true; }

void Steam_UserStats_Init()
{
    // A start-up after a reset without shutdown (tests) starts afresh.
    delete g_Callbacks;
    g_Callbacks = new UserStatCallbacks();
    CCallback_Register(&g_Callbacks->stored, KV_STORE_USER_STATS_STORED, nullptr, OnStored);
    CCallback_Register(&g_Callbacks->achievementStored, KV_STORE_USER_ACHIEVEMENT_STORED, nullptr,
                       OnAchievementStored);
    CCallback_Register(&g_Callbacks->received, KV_STORE_USER_STATS_RECEIVED, nullptr, OnReceived);
    Leaderboards_Init();
    g_StatsReady = false;
    g_StatsChanged = false;
    g_StoreInFlight = false;
    KvStoreUserStats* stats = UserStats_Interface();
    if (stats && stats->RequestCurrentStats) stats->RequestCurrentStats(stats);
}

void Steam_UserStats_Shutdown()
{
    if (g_Callbacks) {
        CCallback_Unregister(&g_Callbacks->stored);
        CCallback_Unregister(&g_Callbacks->achievementStored);
        CCallback_Unregister(&g_Callbacks->received);
        delete g_Callbacks;
        g_Callbacks = nullptr;
    }
    Leaderboards_Shutdown();
    g_StatsReady = false;
    g_StatsChanged = false;
}

void Steam_UserStats_Update()
{
    if (!g_StatsReady || !g_StatsChanged || g_StoreInFlight) return;
    KvStoreUserStats* stats = UserStats_Interface();
    if (stats == nullptr || stats->StoreStats == nullptr) return;
    DebugConsole->Output("%s", "StoreStats called\n");
    if (stats->StoreStats(stats)) g_StatsChanged = false;
}
