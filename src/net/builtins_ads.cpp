// Advertising, clickable areas, the store rating and analytics. No such
// service exists on this platform: the built-ins check and read what they
// read, hand it to a platform operation that does nothing, and answer with
// their defaults.
#include <string>
#include <vector>

#include "net/platform_families.h"
#include "vm/arg_getters.h"
#include "vm/runtime_error.h"

namespace {

constexpr int32_t kAdSlots = 5;

// Reads the slot of argument i; raises for one outside 0..4.
bool ReadAdSlot(RValue* args, int i, int32_t* slot)
{
    *slot = GetArgInt32(args, i);
    // The number is stored before the test, so after a false return the caller's variable holds
    // the refused value; callers return at once. Slot 4 passes, 5 raises.
    if (*slot >= 0 && *slot < kAdSlots) return true;
    RaiseRuntimeError("Illegal advertising slot number");
    return false;
}

// ---- the platform's operations: nothing here ------------------------------------
void Platform_AdsEnable(int32_t, int32_t, int32_t) {}
void Platform_AdsDisable(int32_t) {}
void Platform_AdsMove(int32_t, int32_t, int32_t) {}
void Platform_AdsSetup(const char*) {}
void Platform_AdsEvent(const char*, bool /*preload*/) {}
void Platform_LeaveRating(const char*, const char*, const char*, const char*) {}
void Platform_AnalyticsEvent(const char*) {}
// Owns its key as a std::string, so a pair stays valid however long the text returned by
// GetArgString lasts.
struct AnalyticsPair {
    std::string key;
    double value;
};
void Platform_AnalyticsEventExt(const char*, int32_t, const std::vector<AnalyticsPair>&) {}

// ---- advertising --------------------------------------------------------------------

void F_ReturnZero(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, 0.0); }
// Leaves the result as it came in, whereas F_ReturnZero writes a real 0; swapping one for the
// other changes what the script receives.
void F_AdsNothing(RValue&, CInstance*, CInstance*, int32_t, RValue*) {}

void F_AdsEnable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    const int32_t slot = GetArgInt32(args, 2);
    const int32_t y = GetArgInt32(args, 1);
    const int32_t x = GetArgInt32(args, 0);
    Platform_AdsEnable(x, y, slot);
}

void F_PellixEnableAds(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 2)) return;
    const int32_t y = GetArgInt32(args, 1);
    const int32_t x = GetArgInt32(args, 0);
    // Passes slot 0, the same one F_AdsDisable falls back to when called with no argument, so
    // Pellix_EnableAds and Pellix_DisableAds work on one slot.
    Platform_AdsEnable(x, y, 0);
}

// Registered both with no argument (the older name) and with the slot.
void F_AdsDisable(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    int32_t slot = 0;
    // The argc test comes first, so args[0] is read only if present. ads_disable with 7 raises and
    // Platform_AdsDisable is not called.
    if (argc >= 1 && !ReadAdSlot(args, 0, &slot)) return;
    Platform_AdsDisable(slot);
}

void F_AdsMove(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 3)) return;
    int32_t slot = 0;
    // The slot is checked before the coordinates are read, so a bad one ends the call early.
    if (!ReadAdSlot(args, 2, &slot)) return;
    const int32_t x = GetArgInt32(args, 0);
    const int32_t y = GetArgInt32(args, 1);
    Platform_AdsMove(x, y, slot);
}

void F_AdsDisplaySize(RValue& result, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    int32_t slot = 0;
    // After a refused slot the result is not written; 0 is the answer for a valid slot only.
    // Height and width share this handler.
    if (!ReadAdSlot(args, 0, &slot)) return;
    SetReal(result, 0.0);
}

void F_AdsSetup(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    Platform_AdsSetup(GetArgString(args, 0));
}

void F_AdsEvent(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    // The false marks a plain event; F_AdsEventPreload passes true and is otherwise the same.
    Platform_AdsEvent(GetArgString(args, 0), false);
}

void F_AdsEventPreload(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    Platform_AdsEvent(GetArgString(args, 0), true);
}

// ---- store rating -------------------------------------------------------------------

void F_LeaveRating(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 4)) return;
    // Read last to first; each text is copied before the next read.
    const std::string d = GetArgString(args, 3);
    const std::string c = GetArgString(args, 2);
    const std::string b = GetArgString(args, 1);
    const std::string a = GetArgString(args, 0);
    // The four strings live until the function returns, so these pointers hold for the whole call.
    Platform_LeaveRating(a.c_str(), b.c_str(), c.c_str(), d.c_str());
}

// ---- analytics ----------------------------------------------------------------------

void F_AnalyticsEvent(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    Platform_AnalyticsEvent(GetArgString(args, 0));
}

// name, then (string key, number value) pairs; an unpaired last argument is
// ignored, and any pair of other kinds fails the call once all were seen.
void F_AnalyticsEventExt(RValue&, CInstance*, CInstance*, int32_t argc, RValue* args)
{
    if (!NeedArgs(argc, 1)) return;
    // Copied because further GetArgString calls in the loop run before the name is used.
    const std::string name = GetArgString(args, 0);
    // With argc 6, five arguments follow the name: (6 - 1) / 2 gives 2 pairs in args[1] to
    // args[4], and args[5] is ignored. With argc 1 or 2 there are no pairs.
    const int32_t pairCount = argc - 1 >= 2 ? (argc - 1) / 2 : 0;
    std::vector<AnalyticsPair> pairs;
    bool malformed = false;
    for (int32_t p = 0; p < pairCount; ++p) {
        RValue& key = args[1 + 2 * p];
        RValue& value = args[2 + 2 * p];
        if (key.Kind() == VALUE_STRING && value.Kind() == VALUE_REAL) {
            // The real field is read directly, which is valid only because Kind was just tested.
            pairs.push_back({GetArgString(args, 1 + 2 * p), value.real});
        } else {
            malformed = true;
        }
    }
    // Testing after the loop means one bad pair stops the whole event, including the pairs already
    // collected.
    if (malformed) {
        RaiseRuntimeError("malformed analytics parameter must be string, number pair");
        return;
    }
    // Here pairCount equals pairs.size(), since any skipped pair has already ended the call. A
    // name alone goes out as a plain event.
    if (pairCount > 0) Platform_AnalyticsEventExt(name.c_str(), pairCount, pairs);
    else Platform_AnalyticsEvent(name.c_str());
}

constexpr PlatformBuiltinRow kAdsRows[] = {
    {"ads_enable", F_AdsEnable, 3},
    {"Pellix_EnableAds", F_PellixEnableAds, 5},
    {"Pellix_DisableAds", F_AdsDisable, 0},
    {"ads_disable", F_AdsDisable, 1},
    {"ads_setup", F_AdsSetup, 2},
    {"ads_engagement_launch", F_AdsNothing, 1},
    {"ads_engagement_available", F_ReturnZero, 1},
    {"ads_engagement_active", F_ReturnZero, 1},
    {"ads_event", F_AdsEvent, 1},
    {"ads_event_preload", F_AdsEventPreload, 1},
    {"ads_set_reward_callback", F_AdsNothing, 1},
    {"ads_get_display_height", F_AdsDisplaySize, 1},
    {"ads_get_display_width", F_AdsDisplaySize, 1},
    {"ads_move", F_AdsMove, 3},
    {"ads_interstitial_available", F_ReturnZero, 0},
    {"ads_interstitial_display", F_ReturnZero, 0},
};

// Every row uses F_AdsNothing, so no argument is read and the result stays untouched.
constexpr PlatformBuiltinRow kClickableRows[] = {
    {"clickable_add", F_AdsNothing, 6},
    {"clickable_add_ext", F_AdsNothing, 8},
    {"clickable_change", F_AdsNothing, 4},
    {"clickable_change_ext", F_AdsNothing, 5},
    {"clickable_delete", F_AdsNothing, 1},
    {"clickable_exists", F_AdsNothing, 1},
    {"clickable_set_style", F_AdsNothing, 2},
};

constexpr PlatformBuiltinRow kShopRows[] = {
    {"Pellix_LeaveRating", F_LeaveRating, 4},
    {"shop_leave_rating", F_LeaveRating, 4},
};

constexpr PlatformBuiltinRow kAnalyticsRows[] = {
    {"analytics_event", F_AnalyticsEvent, 1},
    {"analytics_event_ext", F_AnalyticsEventExt, -1},
};

}  // namespace

// Each registrar passes one table, so a built-in added to a table needs no change here, but a new
// table needs its own call.
void RegisterAdsBuiltins() { RegisterPlatformRows(kAdsRows); }
void RegisterClickableBuiltins() { RegisterPlatformRows(kClickableRows); }
void RegisterShopBuiltins() { RegisterPlatformRows(kShopRows); }
void RegisterAnalyticsBuiltins() { RegisterPlatformRows(kAnalyticsRows); }
