// The callback records: a notification handler is registered once under its
// id; a call result is bound to one call at a time and runs once for it.
#include "net/steam.h"

namespace {

void RunCallback(KvStoreCallbackBase* self, void* data, bool, KvStoreCallHandle)
{
    auto* callback = reinterpret_cast<CCallback*>(self);
    if (callback->handler) callback->handler(callback->object, data);
}

void RunCallResult(KvStoreCallbackBase* self, void* data, bool ioFailure, KvStoreCallHandle handle)
{
    auto* result = reinterpret_cast<CCallResult*>(self);
    // Only the call held now: a late answer for a call since replaced is
    // dropped, and the handle clears before the handler so it can rebind.
    if (handle == 0 || handle != self->callHandle) return;
    self->callHandle = 0;
    if (g_SteamApi.UnregisterCallResult) g_SteamApi.UnregisterCallResult(self, handle);
    if (result->handler) result->handler(result->object, data, ioFailure);
}

}  // namespace

void CCallback_Register(CCallback* callback, int32_t id, void* object, void (*handler)(void*, void*))
{
    callback->base.id = id;
    callback->base.callHandle = 0;
    callback->base.run = RunCallback;
    callback->object = object;
    callback->handler = handler;
    if (callback->base.flags & KV_STORE_CALLBACK_REGISTERED) return;
    if (!g_SteamApi.RegisterCallback) return;
    g_SteamApi.RegisterCallback(&callback->base, id);
    callback->base.flags |= KV_STORE_CALLBACK_REGISTERED;
}

void CCallback_Unregister(CCallback* callback)
{
    if (!(callback->base.flags & KV_STORE_CALLBACK_REGISTERED)) return;
    if (g_SteamApi.UnregisterCallback) g_SteamApi.UnregisterCallback(&callback->base);
    callback->base.flags &= static_cast<uint8_t>(~KV_STORE_CALLBACK_REGISTERED);
}

void CCallResult_Set(CCallResult* result, KvStoreCallHandle handle, void* object, void (*handler)(void*, void*, bool))
{
    CCallResult_Cancel(result);
    result->base.run = RunCallResult;
    result->base.callHandle = handle;
    result->object = object;
    result->handler = handler;
    if (handle != 0 && g_SteamApi.RegisterCallResult) g_SteamApi.RegisterCallResult(&result->base, handle);
}

void CCallResult_Cancel(CCallResult* result)
{
    if (result->base.callHandle == 0) return;
    if (g_SteamApi.UnregisterCallResult) g_SteamApi.UnregisterCallResult(&result->base, result->base.callHandle);
    result->base.callHandle = 0;
}
