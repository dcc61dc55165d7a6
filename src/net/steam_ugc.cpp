// The workshop component: subscription and install notifications for this
// application, and the folders of installed items on the write whitelist so
// the game may open the files inside them.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <vector>

#include "core/console.h"
#include "core/memory_manager.h"
#include "core/support.h"
#include "data/ds_pools.h"
#include "data/file_sandbox.h"
#include "net/steam_pending_call.h"
#include "net/steam_services.h"

namespace {

struct CUGCCallbacks {
    CCallback subscribed{};
    CCallback unsubscribed{};
    CCallback installed{};
};

CUGCCallbacks* g_UGCCallbacks = nullptr;

// The most subscribed ids read at start-up.
constexpr uint32_t kMaxSubscribedItems = 4096;

void PostItemEvent(const char* eventType, uint64_t publishedFileId)
{
    int32_t map = -1;
    {
        DsMutexScope ds;
        map = DsMap_CreateFromPairs(0);
        DsMapAddStringByKey(map, "event_type", eventType);
        DsMapAddInt64(map, "published_file_id", static_cast<int64_t>(publishedFileId));
    }
    steamsvc::PostResultMap(map);
}

void OnSubscribed(void*, void* data)
{
    if (data == nullptr) return;
    const auto record = steamsvc::ReadRecord<RemoteStoragePublishedFileSubscribed_t>(data);
    const auto* n = &record;
    if (n->appId != steamsvc::OwnAppId()) return;
    DebugConsole->Output("Steam UGC - an item was subscribed (%" PRId64 ")\n",
                         static_cast<int64_t>(n->publishedFileId));
    PostItemEvent("ugc_item_subscribed", n->publishedFileId);
}

void OnUnsubscribed(void*, void* data)
{
    if (data == nullptr) return;
    const auto record = steamsvc::ReadRecord<RemoteStoragePublishedFileUnsubscribed_t>(data);
    const auto* n = &record;
    if (n->appId != steamsvc::OwnAppId()) return;
    DebugConsole->Output("Steam UGC - an item was unsubscribed (%" PRId64 ")\n",
                         static_cast<int64_t>(n->publishedFileId));
    PostItemEvent("ugc_item_unsubscribed", n->publishedFileId);
}

void OnInstalled(void*, void* data)
{
    if (data == nullptr) return;
    const auto record = steamsvc::ReadRecord<ItemInstalled_t>(data);
    const auto* n = &record;
    if (n->appId != steamsvc::OwnAppId()) return;
    DebugConsole->Output("SteamUGC - an item was installed (%" PRIx64 ")\n", n->publishedFileId);
    UGC_WhitelistItem(n->publishedFileId);
    PostItemEvent("ugc_item_installed", n->publishedFileId);
}

}  // namespace

void UGC_WhitelistFolder(const char* folder, uint32_t state)
{
    std::string path = folder;
    if (state & KV_STORE_ITEM_LEGACY) {
        char* parent = Filename_Path(folder, false);
        path = parent ? parent : "";
        MemoryManager::Free(parent);
    }
    if (path.empty() || File_WhitelistCoversDirectory(g_FileWriteWhitelist, path.c_str())) return;
    DebugConsole->Output("Adding Workshop Item to whitelist: %s\n", path.c_str());
    File_WhitelistAdd(g_FileWriteWhitelist, path.c_str(), true);
}

void UGC_WhitelistItem(uint64_t publishedFileId)
{
    KvStoreUGC* ugc = steamsvc::UGC();
    if (ugc == nullptr || ugc->GetItemInstallInfo == nullptr) return;
    const uint32_t state = ugc->GetItemState ? ugc->GetItemState(ugc, publishedFileId) : 0;
    uint64_t size = 0;
    uint32_t stamp = 0;
    char folder[1024] = {};
    if (!ugc->GetItemInstallInfo(ugc, publishedFileId, &size, folder, sizeof folder, &stamp)) return;
    folder[sizeof folder - 1] = 0;
    UGC_WhitelistFolder(folder, state);
}

void Steam_UGC_Init()
{
    Steam_UGC_Shutdown();
    g_UGCCallbacks = new CUGCCallbacks();
    CCallback_Register(&g_UGCCallbacks->subscribed, KV_STORE_ITEM_SUBSCRIBED, g_UGCCallbacks, OnSubscribed);
    CCallback_Register(&g_UGCCallbacks->unsubscribed, KV_STORE_ITEM_UNSUBSCRIBED, g_UGCCallbacks, OnUnsubscribed);
    CCallback_Register(&g_UGCCallbacks->installed, KV_STORE_ITEM_INSTALLED_NOTIFICATION, g_UGCCallbacks,
                       OnInstalled);
    KvStoreUser* user = g_SteamInterfaces ? g_SteamInterfaces->user : nullptr;
    if (user && user->BLoggedOn && user->BLoggedOn(user))
        DebugConsole->Output("Logged in steam user id %" PRId64 "\n",
                             static_cast<int64_t>(user->GetSteamID ? user->GetSteamID(user) : 0));
    KvStoreUGC* ugc = steamsvc::UGC();
    if (ugc == nullptr) {
        DebugConsole->Output("%s", "SteamUGC is NULL, stopping init\n");
        return;
    }
    const uint32_t count = ugc->GetNumSubscribedItems ? ugc->GetNumSubscribedItems(ugc) : 0;
    DebugConsole->Output("Found %d subscribed items\n", static_cast<int32_t>(count));
    if (count == 0 || count > INT32_MAX || ugc->GetSubscribedItems == nullptr) return;
    std::vector<uint64_t> ids(std::min(count, kMaxSubscribedItems));
    const uint32_t got = std::min(ugc->GetSubscribedItems(ugc, ids.data(), static_cast<uint32_t>(ids.size())),
                                  static_cast<uint32_t>(ids.size()));
    for (uint32_t i = 0; i < got; ++i) UGC_WhitelistItem(ids[i]);
}

void Steam_UGC_Shutdown()
{
    SteamPendingCall::CloseGroup(SteamCallGroup::UGC);
    if (g_UGCCallbacks == nullptr) return;
    CCallback_Unregister(&g_UGCCallbacks->subscribed);
    CCallback_Unregister(&g_UGCCallbacks->unsubscribed);
    CCallback_Unregister(&g_UGCCallbacks->installed);
    delete g_UGCCallbacks;
    g_UGCCallbacks = nullptr;
}
