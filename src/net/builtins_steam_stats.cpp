// The statistic, achievement and leaderboard built-ins: check, call, convert.
//
// Without the store every one gives real -1 without reading an argument. With
// it the arguments are read (a wrong kind raises) before anything else; the
// statistic and achievement rows then answer 0 (the resets do nothing) until
// the store reported this game's statistics, and 0 when the library does not
// offer the call.
#include "net/builtins_steam_stats.h"

#include "net/platform_builtin_rows.h"
#include "net/steam.h"
#include "net/steam_user_stats.h"
#include "vm/arg_getters.h"

namespace {

// The shared opening: false when the answer is already given (no store) or
// the arguments are too few.
bool Open(RValue& result, int32_t argc, int32_t needed)
{
    // The store test comes first, so without the store a call with too few or wrong arguments
    // still just answers -1 and never reaches NeedArgs or a getter.
    if (!Steam_IsInitialised()) {
        SetReal(result, -1.0);
        return false;
    }
    return NeedArgs(argc, needed);
}

// The statistics interface once the statistics are in; otherwise null with
// the answer 0.
KvStoreUserStats* ReadyStats(RValue& result)
{
    // Readiness is asked before the interface, so a caller never gets a usable pointer while the
    // statistics are still out. Callers run this only after reading their arguments, and return at
    // once on null because the answer 0 is already in place.
    KvStoreUserStats* stats = UserStats_Ready() ? UserStats_Interface() : nullptr;
    if (stats == nullptr) SetReal(result, 0.0);
    return stats;
}

// Closes every setter: an accepted change answers 1 and is noted through UserStats_MarkChanged, a
// refused one answers 0 and leaves no mark. Callers fold "the library lacks the call" into
// accepted being false, so both cases look the same to the game.
void Changed(RValue& result, bool accepted)
{
    if (accepted) UserStats_MarkChanged();
    SetReal(result, accepted ? 1.0 : 0.0);
}

// Serves both reset built-ins. ReadyStats is not used here because it would write an answer of 0;
// a reset writes a result only when there is no store, and otherwise leaves result as it came in.
void Reset(RValue& result, bool achievementsToo)
{
    // SetReal returns void, so this both stores the answer and leaves the function in one
    // statement.
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    KvStoreUserStats* stats = UserStats_Ready() ? UserStats_Interface() : nullptr;
    if (stats == nullptr) return;
    if (stats->ResetAllStats) stats->ResetAllStats(stats, achievementsToo);
    UserStats_MarkChanged();
}

// The upload rows: (name, score[, buffer][, force]).
void Upload(RValue& result, int32_t argc, RValue* args, bool withBuffer, bool withForce)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    // The count grows with the optional arguments: 2 for name and score, 3 with either a buffer or
    // a force flag, 4 with both.
    const int32_t needed = 2 + (withBuffer ? 1 : 0) + (withForce ? 1 : 0);
    if (!NeedArgs(argc, needed)) return;
    const char* name = GetArgString(args, 0);
    const int32_t score = GetArgInt32(args, 1);
    // -1 stands for "no buffer" when the row does not take one, so Leaderboard_Upload can serve
    // all four rows.
    const int32_t buffer = withBuffer ? GetArgInt32(args, 2) : -1;
    // The force flag is the last argument, so its index follows from the count: index 2 in (name,
    // score, force), index 3 in (name, score, buffer, force). A new optional argument placed after
    // it would break this.
    const bool force = withForce ? GetArgBool(args, needed - 1) : false;
    SetReal(result, Leaderboard_Upload(name, score, buffer, force));
}

// Serves the three download built-ins, which differ only in requestType; it is handed on to
// LeaderboardDownload_Start unchanged and also decides how many arguments are read.
void Download(RValue& result, int32_t argc, RValue* args, int32_t requestType)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    // Type 2, the friends request, takes only a name. Types 0 and 1 also need a start and an end,
    // so they ask for three arguments; for type 2 both bounds are passed as 0.
    const bool ranged = requestType != 2;
    if (!NeedArgs(argc, ranged ? 3 : 1)) return;
    const char* name = GetArgString(args, 0);
    const int32_t start = ranged ? GetArgInt32(args, 1) : 0;
    const int32_t end = ranged ? GetArgInt32(args, 2) : 0;
    SetReal(result, LeaderboardDownload_Start(name, requestType, start, end));
}

}  // namespace

// Takes no arguments, so it needs neither Open nor an argument check. A game can tell three states
// apart: -1 without the store, 0 while the statistics are still out, 1 once the other rows can
// work.
void F_SteamStatsReady(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    SetReal(result, UserStats_Ready() ? 1.0 : 0.0);
}

void F_SteamGetAchievement(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    bool achieved = false;
    // The library's functions are entries in a table and may be null, so the entry is tested first
    // and && stops before calling it. The object itself is passed as the first argument.
    const bool ok = stats->GetAchievement && stats->GetAchievement(stats, name, &achieved);
    // A failed read and an achievement not yet earned both answer 0; the game cannot tell them
    // apart here.
    SetReal(result, ok && achieved ? 1.0 : 0.0);
}

void F_SteamSetAchievement(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    // Only the store's yes leads to a mark and an answer of 1; a null entry counts as a no.
    Changed(result, stats->SetAchievement && stats->SetAchievement(stats, name));
}

void F_SteamClearAchievement(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    Changed(result, stats->ClearAchievement && stats->ClearAchievement(stats, name));
}

void F_SteamGetStatInt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    int32_t value = 0;
    const bool ok = stats->GetStatInt && stats->GetStatInt(stats, name, &value);
    // value is used only when the call succeeded, so whatever a failing call left in it does not
    // reach the game. 0 can therefore mean a real zero or a failed read.
    SetReal(result, ok ? value : 0);
}

// Also steam_get_stat_avg_rate: an average-rate statistic reads as a float.
void F_SteamGetStatFloat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 1)) return;
    const char* name = GetArgString(args, 0);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    float value = 0;
    const bool ok = stats->GetStatFloat && stats->GetStatFloat(stats, name, &value);
    // Widening float to double changes no value, but a statistic set as 0.1 reads back as the
    // nearest float, about 0.100000001, so games should not compare it for equality.
    SetReal(result, ok ? static_cast<double>(value) : 0.0);
}

void F_SteamSetStatInt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 2)) return;
    const char* name = GetArgString(args, 0);
    const int32_t value = GetArgInt32(args, 1);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    Changed(result, stats->SetStatInt && stats->SetStatInt(stats, name, value));
}

void F_SteamSetStatFloat(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 2)) return;
    const char* name = GetArgString(args, 0);
    // The game's reals are doubles and the statistic is a float, so digits beyond float precision
    // are lost here.
    const float value = static_cast<float>(GetArgReal(args, 1));
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    Changed(result, stats->SetStatFloat && stats->SetStatFloat(stats, name, value));
}

void F_SteamSetStatAvgRate(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Open(result, argc, 3)) return;
    const char* name = GetArgString(args, 0);
    const float count = static_cast<float>(GetArgReal(args, 1));
    const double session = GetArgReal(args, 2);
    KvStoreUserStats* stats = ReadyStats(result);
    if (stats == nullptr) return;
    // Count and session length go over separately and the library works out the average. The count
    // is narrowed to float while the session length stays a double, as the entry takes them.
    Changed(result, stats->UpdateAvgRateStat && stats->UpdateAvgRateStat(stats, name, count, session));
}

void F_SteamResetAllStats(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { Reset(result, false); }

void F_SteamResetAllStatsAchievements(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    Reset(result, true);
}

void F_SteamCreateLeaderboard(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!Steam_IsInitialised()) return SetReal(result, -1.0);
    if (!NeedArgs(argc, 3)) return;
    const char* name = GetArgString(args, 0);
    const int32_t sort = GetArgInt32(args, 1);
    const int32_t display = GetArgInt32(args, 2);
    // Sort and display are passed on without a range check here, and the answer is whatever
    // Leaderboard_Create returns.
    SetReal(result, Leaderboard_Create(name, sort, display));
}

void F_SteamUploadScore(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Upload(result, argc, args, false, false);
}

void F_SteamUploadScoreExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Upload(result, argc, args, false, true);
}

// With withBuffer set and withForce clear the arguments are (name, score, buffer), and the upload
// is made with force false.
void F_SteamUploadScoreBuffer(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Upload(result, argc, args, true, false);
}

void F_SteamUploadScoreBufferExt(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Upload(result, argc, args, true, true);
}

void F_SteamDownloadScores(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Download(result, argc, args, 0);
}

void F_SteamDownloadScoresAroundUser(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Download(result, argc, args, 1);
}

// Request type 2 makes Download ask for the name alone; start and end arguments passed by the game
// are not read.
void F_SteamDownloadFriendsScores(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    Download(result, argc, args, 2);
}
