// The cloud-file and screenshot components, and the helpers the cloud and
// workshop built-ins share.
//
// Cloud files keep no state here; the screenshot component takes over the
// store's screenshot key and remembers, in one byte, that it was pressed
// since the game last asked.
#include <cstring>

#include "core/console.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "data/file_whole.h"
#include "game/async_queue.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"

namespace steamsvc {

void SetInt64(RValue& result, int64_t value)
{
    ReleaseValue(&result);
    result.i64 = value;
    result.flags = 0;
    result.kind = VALUE_INT64;
}

std::string BoundedText(const char* text, size_t size)
{
    if (text == nullptr) return std::string();
    return std::string(text, strnlen(text, size));
}

bool FindLocalFile(const char* name, std::string* path)
{
    char resolved[kFilePathAreaSmall];
    resolved[0] = 0;
    if (File_ExistsInSaveArea(name))
        File_ResolveSavePath(resolved, sizeof resolved, name);
    else if (File_ExistsInBundle(name))
        File_ResolveBundlePath(resolved, sizeof resolved, name);
    *path = resolved;
    return !path->empty();
}

int32_t NewResultMap(int32_t id, const char* eventType, int32_t result)
{
    const int32_t map = DsMap_CreateFromPairs(0);
    DsMapAddRealByKey(map, "id", id);
    DsMapAddStringByKey(map, "event_type", eventType);
    DsMapAddRealByKey(map, "result", result);
    return map;
}

void PostResultMap(int32_t map) { Async_PostEvent(map, ASYNC_STEAM); }

KvStoreRemoteStorage* RemoteStorage() { return g_SteamInterfaces ? g_SteamInterfaces->remoteStorage : nullptr; }
KvStoreScreenshots* Screenshots() { return g_SteamInterfaces ? g_SteamInterfaces->screenshots : nullptr; }
KvStoreUGC* UGC() { return g_SteamInterfaces ? g_SteamInterfaces->ugc : nullptr; }

uint32_t OwnAppId()
{
    KvStoreUtils* utils = g_SteamInterfaces ? g_SteamInterfaces->utils : nullptr;
    return utils && utils->GetAppID ? utils->GetAppID(utils) : 0;
}

}  // namespace steamsvc

namespace {

struct ScreenshotCallbacks {
    CCallback requested{};
    uint8_t requestedByte = 0;
};

ScreenshotCallbacks* g_ScreenshotCallbacks = nullptr;

void OnScreenshotRequested(void* object, void*) { static_cast<ScreenshotCallbacks*>(object)->requestedByte = 1; }

}  // namespace

void Steam_RemoteStorage_Init() {}

void Steam_RemoteStorage_Shutdown() { SteamPendingCall::CloseGroup(SteamCallGroup::RemoteStorage); }

void Steam_Screenshots_Init()
{
    Steam_Screenshots_Shutdown();
    g_ScreenshotCallbacks = new ScreenshotCallbacks();
    CCallback_Register(&g_ScreenshotCallbacks->requested, KV_STORE_SCREENSHOT_REQUESTED, g_ScreenshotCallbacks,
                       OnScreenshotRequested);
    g_ScreenshotCallbacks->requestedByte = 0;
    KvStoreScreenshots* screenshots = steamsvc::Screenshots();
    if (screenshots && screenshots->HookScreenshots) screenshots->HookScreenshots(screenshots, true);
}

void Steam_Screenshots_Shutdown()
{
    if (g_ScreenshotCallbacks == nullptr) return;
    CCallback_Unregister(&g_ScreenshotCallbacks->requested);
    delete g_ScreenshotCallbacks;
    g_ScreenshotCallbacks = nullptr;
}

bool Steam_TakeScreenshotRequest()
{
    if (g_ScreenshotCallbacks == nullptr || g_ScreenshotCallbacks->requestedByte == 0) return false;
    g_ScreenshotCallbacks->requestedByte = 0;
    return true;
}
