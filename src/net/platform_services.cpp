// RegisterPellixFunctions: the layer's start-up and the order of its
// families, which fixes their function indices.
#include "net/platform_services.h"

#include "net/achievement_seam.h"
#include "net/platform_families.h"
#include "objmodel/internal_builtins.h"
#include "platform/mutex.h"

namespace {

// The post queue's and the script-callback queue's locks. Made once; a
// second registration (a restart) keeps them.
Mutex* s_achievementCacheMutex = nullptr;
Mutex* s_scriptCallbackMutex = nullptr;

}  // namespace

void RegisterPellixFunctions()
{
    if (s_achievementCacheMutex == nullptr) s_achievementCacheMutex = new Mutex("comsachievementcache");
    if (s_scriptCallbackMutex == nullptr) s_scriptCallbackMutex = new Mutex("comszslcallbacks");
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
