// RegisterPellixFunctions: the layer's start-up and the order of its
// families, which fixes their function indices.
#include "net/platform_services.h"

#include "net/achievement_queue.h"
#include "net/platform_families.h"
#include "objmodel/internal_builtins.h"
#include "platform/mutex.h"

namespace {

// The post queue's and the script-callback queue's locks. Made once; a
// second registration (a restart) keeps them.
Mutex* s_achievementCacheMutex = nullptr;
Mutex* s_scriptCallbackMutex = nullptr;

}  // namespace

Mutex& AchievementCacheMutex()
{
    if (s_achievementCacheMutex == nullptr) s_achievementCacheMutex = new Mutex("comsachievementcache");
    return *s_achievementCacheMutex;
}

Mutex& ScriptCallbackMutex()
{
    if (s_scriptCallbackMutex == nullptr) s_scriptCallbackMutex = new Mutex("comszslcallbacks");
    return *s_scriptCallbackMutex;
}

void RegisterPellixFunctions()
{
    AchievementCacheMutex();
    ScriptCallbackMutex();
    AchievementQueue_Clear();
    LoadAchievementCache();
    Platform_InitAchievements();

    RegisterVirtualKeyBuiltins();
    RegisterAchievementBuiltins();
    RegisterCloudBuiltins();
    RegisterUrlBuiltins();
    RegisterAdsBuiltins();
    RegisterClickableBuiltins();
    RegisterShopBuiltins();
    RegisterPlatformQueryBuiltins();
    RegisterOsQueryBuiltins();
    RegisterCodeIsCompiledBuiltin();
    RegisterDisplayBuiltins();
    RegisterSocialBuiltins();
    RegisterDeviceBuiltins();
    RegisterPauseQueryBuiltin();
    RegisterWindowFocusBuiltin();
    RegisterDigestBuiltins();
    RegisterNetworkStateBuiltins();
    RegisterAnalyticsBuiltins();
    RegisterWinPhoneBuiltins();
    RegisterReleaseModeBuiltins();
    RegisterExtensionStubBuiltins();
    RegisterOtherPlatformBuiltins();

    RegisterInternalBuiltins();
}
