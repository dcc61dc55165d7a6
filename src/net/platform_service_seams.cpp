// Minimal: the achievement queue, the digests and base64, and the pause
// query are not built yet. Their names
// are registered here at their places in the layer's order (so function
// indices and loading are already right); calling one raises a runtime error
// naming it. The issues that build those services replace these rows.
#include "net/platform_families.h"
#include "net/platform_services.h"
#include "vm/runtime_error.h"

namespace {

// One handler serves every row below, so it can't know from its own code which built-in was
// called; the name in the message comes from RunningName. It reads no argument and leaves the
// result untouched.
void F_NotAvailableYet(RValue&, CInstance*, CInstance*, int32_t, RValue*)
{
    RaiseRuntimeError("%s :: not available in this version", platsvc::RunningName());
}

constexpr BuiltinFunctionHandler kPending = F_NotAvailableYet;

// Several built-ins have two names, listed one after the other with the same argument count. Each
// name is a row of its own and takes its own function index, so inserting, removing or moving a
// row shifts the indices of the rows after it and of the families registered later.
constexpr PlatformBuiltinRow kAchievementRows[] = {
    {"Pellix_LoginAchievements", kPending, 0},
    {"achievement_login", kPending, 0},
    {"Pellix_LogoutAchievements", kPending, 0},
    {"achievement_logout", kPending, 0},
    {"Pellix_PostAchievement", kPending, 2},
    {"achievement_post", kPending, 2},
    {"Pellix_PostScore", kPending, 2},
    {"achievement_post_score", kPending, 2},
    {"achievement_increment", kPending, 2},
    {"Pellix_AchievementsAvailable", kPending, 0},
    {"achievement_available", kPending, 0},
    {"achievement_event", kPending, 1},
    {"achievement_reset", kPending, 0},
    {"achievement_show_achievements", kPending, 0},
    {"achievement_show_leaderboards", kPending, 0},
    {"achievement_load_friends", kPending, 0},
    {"achievement_load_leaderboard", kPending, 4},
    {"achievement_load_progress", kPending, 0},
    {"achievement_get_info", kPending, 1},
    {"achievement_get_pic", kPending, 1},
    {"achievement_get_challenges", kPending, 0},
    {"achievement_send_challenge", kPending, 5},
    {"achievement_show", kPending, 2},
    {"achievement_show_challenge_notifications", kPending, 3},
};

// Ten pairs of names, the two of a pair sharing an argument count. Some carry the achievement_
// prefix but belong to this table: the achievement family registers second and this one twelfth,
// so moving achievement_login_status there would change its index and those of the families
// between.
constexpr PlatformBuiltinRow kSocialRows[] = {
    {"Pellix_OF_StartDashboard", kPending, 0},
    {"openfeint_start", kPending, 0},
    {"Pellix_OF_AddAchievement", kPending, 2},
    {"achievement_map_achievement", kPending, 2},
    {"Pellix_OF_AddLeaderboard", kPending, 3},
    {"achievement_map_leaderboard", kPending, 3},
    {"Pellix_OF_SendChallenge", kPending, 3},
    {"openfeint_send_challenge", kPending, 3},
    {"Pellix_OF_SendInvite", kPending, 1},
    {"openfeint_send_invite", kPending, 1},
    {"Pellix_OF_SendSocial", kPending, 3},
    {"openfeint_send_social", kPending, 3},
    {"Pellix_OF_SetURL", kPending, 1},
    {"openfeint_set_url", kPending, 1},
    {"Pellix_OF_AcceptChallenge", kPending, 0},
    {"openfeint_accept_challenge", kPending, 0},
    {"Pellix_OF_IsOnline", kPending, 0},
    {"achievement_login_status", kPending, 0},
    {"Pellix_OF_SendChallengeResult", kPending, 2},
    {"openfeint_send_result", kPending, 2},
};

// A table of one row, kept apart because its place is between the device and window focus
// families.
constexpr PlatformBuiltinRow kPauseRows[] = {
    {"os_is_paused", kPending, 0},
};

constexpr PlatformBuiltinRow kDigestRows[] = {
    {"base64_encode", kPending, 1},
    {"base64_decode", kPending, 1},
    {"md5_string_utf8", kPending, 1},
    {"md5_string_unicode", kPending, 1},
    {"md5_file", kPending, 1},
    {"sha1_string_utf8", kPending, 1},
    {"sha1_string_unicode", kPending, 1},
    {"sha1_file", kPending, 1},
};

}  // namespace

// The array overload deduces the row count from the table (24 here, then 20, 1 and 8 below), so a
// new row needs no count changed elsewhere. Nothing is registered until these functions are
// called.
void RegisterAchievementBuiltins() { RegisterPlatformRows(kAchievementRows); }
void RegisterSocialBuiltins() { RegisterPlatformRows(kSocialRows); }
void RegisterPauseQueryBuiltin() { RegisterPlatformRows(kPauseRows); }
void RegisterDigestBuiltins() { RegisterPlatformRows(kDigestRows); }
