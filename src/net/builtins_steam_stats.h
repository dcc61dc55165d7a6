// The statistic, achievement and leaderboard built-ins of the steam_* table.
#pragma once

#include "core/value.h"

// A forward declaration is enough because the built-ins take CInstance only by pointer.
class CInstance;

// Gives every row the same signature, so all of them fit one function type. The definitions spell
// the signature out, so a change here must be repeated there; otherwise the declaration and the
// definition become two different overloads. The macro is removed again below so that it does not
// reach the including files.
#define KV_STEAM_STATS_BUILTIN(name) \
    void name(RValue& result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

KV_STEAM_STATS_BUILTIN(F_SteamStatsReady);
KV_STEAM_STATS_BUILTIN(F_SteamGetAchievement);
KV_STEAM_STATS_BUILTIN(F_SteamSetAchievement);
KV_STEAM_STATS_BUILTIN(F_SteamClearAchievement);
KV_STEAM_STATS_BUILTIN(F_SteamGetStatInt);
KV_STEAM_STATS_BUILTIN(F_SteamGetStatFloat);
KV_STEAM_STATS_BUILTIN(F_SteamSetStatInt);
KV_STEAM_STATS_BUILTIN(F_SteamSetStatFloat);
KV_STEAM_STATS_BUILTIN(F_SteamSetStatAvgRate);
KV_STEAM_STATS_BUILTIN(F_SteamResetAllStats);
KV_STEAM_STATS_BUILTIN(F_SteamResetAllStatsAchievements);
KV_STEAM_STATS_BUILTIN(F_SteamCreateLeaderboard);
KV_STEAM_STATS_BUILTIN(F_SteamUploadScore);
KV_STEAM_STATS_BUILTIN(F_SteamUploadScoreExt);
KV_STEAM_STATS_BUILTIN(F_SteamUploadScoreBuffer);
KV_STEAM_STATS_BUILTIN(F_SteamUploadScoreBufferExt);
KV_STEAM_STATS_BUILTIN(F_SteamDownloadScores);
KV_STEAM_STATS_BUILTIN(F_SteamDownloadScoresAroundUser);
KV_STEAM_STATS_BUILTIN(F_SteamDownloadFriendsScores);

#undef KV_STEAM_STATS_BUILTIN
