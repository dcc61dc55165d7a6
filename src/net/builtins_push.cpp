// The push-notification built-ins: this platform has no notification
// service, so they report that or answer -1.
#include "core/console.h"
#include "net/platform_families.h"
#include "net/platform_services.h"

namespace {

void F_PushLocalNotification(RValue& result, CInstance*, CInstance*, int32_t, RValue*)
{
    DebugConsole->Output("%s", "Push notification functionality not supported on this platform\n");
    SetReal(result, 0.0);
}

void F_PushMinusOne(RValue& result, CInstance*, CInstance*, int32_t, RValue*) { SetReal(result, -1.0); }

constexpr PlatformBuiltinRow kPushRows[] = {
    {"push_local_notification", F_PushLocalNotification, 4},
    {"push_get_first_local_notification", F_PushMinusOne, 1},
    {"push_get_next_local_notification", F_PushMinusOne, 1},
    {"push_cancel_local_notification", F_PushMinusOne, 1},
    {"push_get_application_badge_number", F_PushMinusOne, 0},
    {"push_set_application_badge_number", F_PushMinusOne, 1},
};

}  // namespace

void InitPushFunctions()
{
    StartupConsole->Output("%s", "InitPushFunctions...");
    RegisterPlatformRows(kPushRows);
}

void Push_Update() {}
