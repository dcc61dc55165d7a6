// The achievement_ and openfeint_ built-ins and their Pellix_ names.
//
// This platform has no achievement or social-network service: the checks are
// made and the arguments read, then the platform operations do nothing. The
// built-ins never enter the post queue (only the cache file loader does).
#include "core/console.h"
#include "net/achievement_queue.h"
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

using platsvc::SetString;

// The platform's operations: no service to talk to here.
void Platform_PostAchievement(const char*, float) {}
void Platform_PostScore(const char*, int32_t) {}
void Platform_IncrementAchievement(const char*, float) {}
void Platform_AchievementOperation() {}
const char* Platform_AcceptChallenge() { return ""; }

// Count 2, a string name and a real value; false after a raise.
bool CheckPostArgs(int32_t argc, RValue* args)
{
    // The count is tested before either kind, so a call with one argument raises here and args[1]
    // is not touched.
    if (argc != 2) {
        RaiseRuntimeError("Illegal argument count");
        return false;
    }
    // No conversion is tried: a number held as text is refused, as is every kind but VALUE_REAL
    // for the second argument.
    if (args[0].Kind() != VALUE_STRING || args[1].Kind() != VALUE_REAL) {
        RaiseRuntimeError("Illegal argument type");
        return false;
    }
    return true;
}

void F_AchievementPost(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    // The result is set before the checks, so a call that raises still leaves 0 in it.
    SetReal(result, 0.0);
    if (!CheckPostArgs(argc, args)) return;
    // The arguments are converted only when the service flag is set; with the flag false, a call
    // is checked by CheckPostArgs and ends there.
    if (Platform_AchievementsAvailable()) Platform_PostAchievement(GetArgString(args, 0), GetArgFloat(args, 1));
}

void F_AchievementPostScore(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CheckPostArgs(argc, args)) return;
    // Same gate as F_AchievementPost, but the real argument is read as a 32-bit integer instead of
    // a float.
    if (Platform_AchievementsAvailable()) Platform_PostScore(GetArgString(args, 0), GetArgInt32(args, 1));
}

void F_AchievementIncrement(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!CheckPostArgs(argc, args)) return;
    if (Platform_AchievementsAvailable())
        Platform_IncrementAchievement(GetArgString(args, 0), GetArgFloat(args, 1));
}

void F_AchievementAvailable(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    // Reports the same flag that gates the three posting built-ins, so a script can tell
    // beforehand whether a post would be passed on.
    SetReal(result, Platform_AchievementsAvailable() ? 1.0 : 0.0);
}

// Answers 0 whatever the availability flag holds, so it does not follow F_AchievementAvailable.
// Pellix_OF_IsOnline uses it as well.
void F_AchievementLoginStatus(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }

void F_AchievementEvent(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    // The result is already 0 at this point, so a call refused by NeedArgs prints nothing and
    // answers 0.
    if (!NeedArgs(argc, 1)) return;
    OutputConsole->Output("%s", "Calling F_Pellix_AchievementEvent\n");
    GetArgString(args, 0);
    Platform_AchievementOperation();
}

// Result left as the caller set it.
void F_OperationNoArgs(RValue&, CInstance*, CInstance*, int32_t, RValue*) { Platform_AchievementOperation(); }

// Differs from F_OperationNoArgs only in writing the result, so achievement_load_progress answers
// a real 0 where the other leaves the result alone.
void F_OperationZero(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    Platform_AchievementOperation();
    SetReal(result, 0.0);
}

void F_LoadLeaderboard(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    // All four arguments must be there before the first read, because the reads below index args 0
    // to 3.
    if (!NeedArgs(argc, 4)) return;
    GetArgString(args, 0);
    GetArgInt32(args, 1);
    GetArgInt32(args, 2);
    GetArgInt32(args, 3);
    Platform_AchievementOperation();
}

// Same read as F_OneString, but the result is set to 0 first; merging the two would change what
// one of the built-ins returns.
void F_GetInfo(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!NeedArgs(argc, 1)) return;
    GetArgString(args, 0);
    Platform_AchievementOperation();
}

// One string read; result unchanged.
void F_OneString(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    GetArgString(args, 0);
    Platform_AchievementOperation();
}

void F_SendChallenge(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    SetReal(result, 0.0);
    if (!NeedArgs(argc, 5)) return;
    GetArgString(args, 0);
    GetArgString(args, 1);
    GetArgInt32(args, 2);
    GetArgInt32(args, 3);
    GetArgString(args, 4);
    Platform_AchievementOperation();
}

void F_AchievementShow(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    GetArgInt32(args, 0);
    GetArgString(args, 1);
    // The optional third argument needs its own test, because the check above asks for only two
    // and args[2] may not exist.
    if (argc > 2) GetArgInt32(args, 2);
    Platform_AchievementOperation();
}

void F_ShowChallengeNotifications(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    GetArgInt32(args, 0);
    // Argument 1 is skipped, so it counts towards the required three but its value has no effect.
    GetArgInt32(args, 2);
    Platform_AchievementOperation();
}

void F_TwoStrings(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    GetArgString(args, 0);
    GetArgString(args, 1);
    Platform_AchievementOperation();
}

void F_MapLeaderboard(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    GetArgString(args, 0);
    GetArgString(args, 1);
    // Only a count of exactly 3 reads the third argument, while F_AchievementShow accepts any
    // count above 2.
    if (argc == 3) GetArgInt32(args, 2);
    Platform_AchievementOperation();
}

// Unlike F_OperationNoArgs this does not reach even the platform operation, so giving
// Platform_AchievementOperation a body would not affect the rows that use it.
void F_Nothing(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

void F_ThreeStrings(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    GetArgString(args, 0);
    GetArgString(args, 1);
    GetArgString(args, 2);
    Platform_AchievementOperation();
}

void F_SendResult(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    GetArgInt32(args, 0);
    GetArgString(args, 1);
    Platform_AchievementOperation();
}

// The only handler here that answers with a string; the others write a real or leave the result
// alone.
void F_AcceptChallenge(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    SetString(result, Platform_AcceptChallenge());
}

// Names that share a handler behave identically, so a change to F_AchievementPost reaches
// Pellix_PostAchievement and achievement_post together.
constexpr PlatformBuiltinRow kAchievementRows[] = {
    {"Pellix_LoginAchievements", F_OperationNoArgs, 0},
    {"achievement_login", F_OperationNoArgs, 0},
    {"Pellix_LogoutAchievements", F_OperationNoArgs, 0},
    {"achievement_logout", F_OperationNoArgs, 0},
    {"Pellix_PostAchievement", F_AchievementPost, 2},
    {"achievement_post", F_AchievementPost, 2},
    {"Pellix_PostScore", F_AchievementPostScore, 2},
    {"achievement_post_score", F_AchievementPostScore, 2},
    {"achievement_increment", F_AchievementIncrement, 2},
    {"Pellix_AchievementsAvailable", F_AchievementAvailable, 0},
    {"achievement_available", F_AchievementAvailable, 0},
    {"achievement_event", F_AchievementEvent, 1},
    {"achievement_reset", F_OperationNoArgs, 0},
    {"achievement_show_achievements", F_OperationNoArgs, 0},
    {"achievement_show_leaderboards", F_OperationNoArgs, 0},
    {"achievement_load_friends", F_OperationNoArgs, 0},
    {"achievement_load_leaderboard", F_LoadLeaderboard, 4},
    {"achievement_load_progress", F_OperationZero, 0},
    {"achievement_get_info", F_GetInfo, 1},
    {"achievement_get_pic", F_OneString, 1},
    {"achievement_get_challenges", F_OperationNoArgs, 0},
    {"achievement_send_challenge", F_SendChallenge, 5},
    {"achievement_show", F_AchievementShow, 2},
    {"achievement_show_challenge_notifications", F_ShowChallengeNotifications, 3},
};

// Holds some achievement_ names too: achievement_map_achievement, achievement_map_leaderboard and
// achievement_login_status are registered by RegisterSocialBuiltins, not by
// RegisterAchievementBuiltins.
constexpr PlatformBuiltinRow kSocialRows[] = {
    {"Pellix_OF_StartDashboard", F_Nothing, 0},
    {"openfeint_start", F_Nothing, 0},
    {"Pellix_OF_AddAchievement", F_TwoStrings, 2},
    {"achievement_map_achievement", F_TwoStrings, 2},
    {"Pellix_OF_AddLeaderboard", F_MapLeaderboard, 3},
    {"achievement_map_leaderboard", F_MapLeaderboard, 3},
    {"Pellix_OF_SendChallenge", F_ThreeStrings, 3},
    {"openfeint_send_challenge", F_ThreeStrings, 3},
    {"Pellix_OF_SendInvite", F_OneString, 1},
    {"openfeint_send_invite", F_OneString, 1},
    {"Pellix_OF_SendSocial", F_ThreeStrings, 3},
    {"openfeint_send_social", F_ThreeStrings, 3},
    {"Pellix_OF_SetURL", F_OneString, 1},
    {"openfeint_set_url", F_OneString, 1},
    {"Pellix_OF_AcceptChallenge", F_AcceptChallenge, 0},
    {"openfeint_accept_challenge", F_AcceptChallenge, 0},
    {"Pellix_OF_IsOnline", F_AchievementLoginStatus, 0},
    {"achievement_login_status", F_AchievementLoginStatus, 0},
    {"Pellix_OF_SendChallengeResult", F_SendResult, 2},
    {"openfeint_send_result", F_SendResult, 2},
};

}  // namespace

void RegisterAchievementBuiltins() { RegisterPlatformRows(kAchievementRows); }
void RegisterSocialBuiltins() { RegisterPlatformRows(kSocialRows); }
