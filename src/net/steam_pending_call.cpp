// The waiting calls form one list; a call leaves it before its handler runs,
// so a handler may start new calls.
#include "net/steam_pending_call.h"

namespace {
SteamPendingCall* g_WaitingCalls = nullptr;
}

SteamPendingCall::SteamPendingCall(SteamCallGroup group, int32_t asyncId) : group_(group), asyncId_(asyncId) {}

SteamPendingCall::~SteamPendingCall() { CCallResult_Cancel(&record_); }

bool SteamPendingCall::Start(SteamPendingCall* call, KvStoreCallHandle handle)
{
    if (handle == 0) {
        call->OnResult(nullptr, true);
        delete call;
        return false;
    }
    call->next_ = g_WaitingCalls;
    g_WaitingCalls = call;
    CCallResult_Set(&call->record_, handle, call, Run);
    return true;
}

void SteamPendingCall::Run(void* object, void* data, bool ioFailure)
{
    auto* call = static_cast<SteamPendingCall*>(object);
    for (SteamPendingCall** link = &g_WaitingCalls; *link != nullptr; link = &(*link)->next_) {
        if (*link != call) continue;
        *link = call->next_;
        break;
    }
    call->OnResult(data, ioFailure || data == nullptr);
    delete call;
}

void SteamPendingCall::CloseGroup(SteamCallGroup group)
{
    for (SteamPendingCall** link = &g_WaitingCalls; *link != nullptr;) {
        SteamPendingCall* call = *link;
        if (call->group_ != group) {
            link = &call->next_;
            continue;
        }
        *link = call->next_;
        delete call;
    }
}

int32_t SteamPendingCall::WaitingCount()
{
    int32_t n = 0;
    for (SteamPendingCall* call = g_WaitingCalls; call != nullptr; call = call->next_) ++n;
    return n;
}
