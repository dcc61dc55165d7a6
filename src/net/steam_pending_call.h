// A call-result handler that owns itself: made when a store call starts,
// bound to the call's handle, deleted after its answer ran. The ones still
// waiting when their component closes are cancelled and deleted then, so
// the library can never run a freed record.
#pragma once

#include <cstdint>

#include "net/steam.h"

enum class SteamCallGroup { RemoteStorage, UGC };

class SteamPendingCall {
public:
    SteamPendingCall(SteamCallGroup group, int32_t asyncId);
    virtual ~SteamPendingCall();
    SteamPendingCall(const SteamPendingCall&) = delete;
    SteamPendingCall& operator=(const SteamPendingCall&) = delete;

    // Takes ownership and binds to the handle. A call the library did not
    // issue (handle 0) can never be answered: it is answered at once as an
    // I/O failure, so the game still hears of its id, and deleted; false then.
    static bool Start(SteamPendingCall* call, KvStoreCallHandle handle);
    // Cancels and deletes every call of the group still waiting.
    static void CloseGroup(SteamCallGroup group);
    static int32_t WaitingCount();

    int32_t asyncId() const { return asyncId_; }

protected:
    // data may be null (then treat it as an I/O failure).
    virtual void OnResult(const void* data, bool ioFailure) = 0;

private:
    static void Run(void* object, void* data, bool ioFailure);

    CCallResult record_{};
    SteamCallGroup group_;
    int32_t asyncId_;
    SteamPendingCall* next_ = nullptr;
};
