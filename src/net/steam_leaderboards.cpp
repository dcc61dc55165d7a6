// Leaderboards: the slots of the board names the game used, finding or
// creating a board, the calls waiting for a board's handle and score uploads.
//
// A name has at most one find running: its slot exists from the first call
// until the board is found, or until the store reports it missing (then the
// slot goes and a later call starts a new find). Calls made while the find
// runs wait in a list, newest first, and are sent when the board is found.
// A find the library does not issue can never answer: it ends at once as a
// board reported missing, so no call waits on it for ever.
#include <cstring>
#include <vector>

#include "core/console.h"
#include "data/buffer.h"
#include "data/buffer_table.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/steam.h"
#include "net/steam_user_stats.h"

int32_t LeaderboardPostId = 1;

namespace {

constexpr int32_t kSlotGrowth = 64;

std::vector<LeaderboardSlot> g_Slots;
PendingLeaderboardOp* g_Waiting = nullptr;
LeaderboardCall* g_Calls = nullptr;

struct CLeaderboardFindHandler : LeaderboardCall {
    char name[kLeaderboardNameSize + 1] = {};
    bool create = false;
    int32_t sort = 0;
    int32_t display = 0;
};

struct CLeaderboardUploadHandler : LeaderboardCall {
    int32_t postId = 0;
};

bool StoreLoggedOn()
{
    KvStoreUser* user = g_SteamInterfaces ? g_SteamInterfaces->user : nullptr;
    return user && user->BLoggedOn && user->BLoggedOn(user);
}

int32_t FindSlot(const char* name)
{
    for (size_t i = 0; i < g_Slots.size(); ++i)
        if (std::strncmp(g_Slots[i].name, name, kLeaderboardNameSize) == 0) return static_cast<int32_t>(i);
    return -1;
}

LeaderboardSlot& AppendSlot(const char* name)
{
    if (g_Slots.size() == g_Slots.capacity()) g_Slots.reserve(g_Slots.capacity() + kSlotGrowth);
    LeaderboardSlot slot{};
    Leaderboard_CopyName(slot.name, name);
    g_Slots.push_back(slot);
    return g_Slots.back();
}

void OnFound(void* object, void* data, bool ioFailure);

// Issues (or reissues) the handler's find and binds the handler to it; a find
// the library did not issue frees the handler and answers false.
bool IssueFind(CLeaderboardFindHandler* handler)
{
    KvStoreUserStats* stats = UserStats_Interface();
    KvStoreCallHandle call = 0;
    if (stats && handler->create && stats->FindOrCreateLeaderboard)
        call = stats->FindOrCreateLeaderboard(stats, handler->name, handler->sort, handler->display);
    else if (stats && !handler->create && stats->FindLeaderboard)
        call = stats->FindLeaderboard(stats, handler->name);
    LeaderboardCall_Bind(handler, call, OnFound);
    return call != 0;
}

bool StartFind(const char* name, bool create, int32_t sort, int32_t display)
{
    auto* handler = new CLeaderboardFindHandler();
    Leaderboard_CopyName(handler->name, name);
    handler->create = create;
    handler->sort = sort;
    handler->display = display;
    return IssueFind(handler);
}

void FreeOp(PendingLeaderboardOp* op)
{
    delete[] op->details;
    delete op;
}

void OnUploaded(void* object, void* data, bool ioFailure)
{
    auto* handler = static_cast<CLeaderboardUploadHandler*>(object);
    const auto* r = static_cast<const LeaderboardScoreUploaded_t*>(data);
    char name[kLeaderboardNameSize + 1];
    Leaderboard_NameOf(r ? r->leaderboard : 0, name);
    const int32_t score = r ? r->score : 0;
    double success = 0, updated = 0;
    if (ioFailure || r == nullptr) {
        DebugConsole->Output("IO Error uploading score %d to \"%s\"\n", score, name);
    } else if (!r->success) {
        DebugConsole->Output("Failed to upload score %d to \"%s\"\n", score, name);
    } else {
        DebugConsole->Output(r->scoreChanged ? "uploaded score %d to lb %s - score was updated\n"
                                             : "uploaded score %d to lb %s - score was not updated\n",
                             score, name);
        success = 1;
        updated = r->scoreChanged ? 1 : 0;
    }
    int32_t map = -1;
    {
        DsMutexScope ds;
        map = DsMap_CreateFromPairs(0);
        DsMapAddStringByKey(map, "event_type", "leaderboard_upload");
        DsMapAddStringByKey(map, "lb_name", name);
        DsMapAddRealByKey(map, "success", success);
        DsMapAddRealByKey(map, "updated", updated);
        DsMapAddRealByKey(map, "post_id", handler->postId);
        DsMapAddRealByKey(map, "score", score);
    }
    // Posted after the map's mutex is let go: the queue takes its own mutex
    // first, then the map's.
    Async_PostEvent(map, ASYNC_STEAM);
    delete handler;
}

void SendUpload(KvStoreLeaderboard board, int32_t method, int32_t score, const int32_t* details, int32_t count,
                int32_t postId)
{
    KvStoreUserStats* stats = UserStats_Interface();
    KvStoreCallHandle call = 0;
    if (stats && stats->UploadLeaderboardScore)
        call = stats->UploadLeaderboardScore(stats, board, method, score, count > 0 ? details : nullptr, count);
    auto* handler = new CLeaderboardUploadHandler();
    handler->postId = postId;
    LeaderboardCall_Bind(handler, call, OnUploaded);
}

void SendWaiting(const PendingLeaderboardOp& op, KvStoreLeaderboard board)
{
    if (op.isUpload) {
        char name[kLeaderboardNameSize + 1];
        Leaderboard_NameOf(board, name);
        DebugConsole->Output("Sending queued LB post: %s, %d \n", name, op.score);
        // A waiting upload keeps the best score whatever force it was given.
        SendUpload(board, KV_STORE_UPLOAD_KEEP_BEST, op.score, op.details, op.detailCount, op.postId);
    } else {
        DebugConsole->Output("Sending queued LB get: %s, %d, %d, %d, %d \n", op.name, op.requestId, op.requestType,
                             op.rangeStart, op.rangeEnd);
        LeaderboardDownload_Send(board, op.requestId, op.requestType, op.rangeStart, op.rangeEnd);
    }
}

// Sends every waiting call whose board is found now, in one walk.
void SendWaitingForFoundBoards()
{
    PendingLeaderboardOp** link = &g_Waiting;
    while (PendingLeaderboardOp* op = *link) {
        const int32_t slot = FindSlot(op->name);
        if (slot < 0 || !g_Slots[static_cast<size_t>(slot)].found) {
            link = &op->next;
            continue;
        }
        *link = op->next;
        SendWaiting(*op, g_Slots[static_cast<size_t>(slot)].handle);
        FreeOp(op);
    }
}

// The board is missing: waiting downloads end with status -1 so the game
// still hears of them; waiting uploads are dropped.
void DropWaiting(const char* name)
{
    PendingLeaderboardOp** link = &g_Waiting;
    while (PendingLeaderboardOp* op = *link) {
        if (std::strncmp(op->name, name, kLeaderboardNameSize) != 0) {
            link = &op->next;
            continue;
        }
        *link = op->next;
        if (!op->isUpload) LeaderboardDownload_Fail(op->requestId);
        FreeOp(op);
    }
}

// The board is missing (reported so, or its find was not issued): its waiting
// calls end and its slot goes, the last slot taking its place.
void ForgetBoard(const char* name)
{
    DebugConsole->Output("Failed to find leaderboard \"%s\"\n", name);
    DropWaiting(name);
    const int32_t slot = FindSlot(name);
    if (slot < 0) return;
    g_Slots[static_cast<size_t>(slot)] = g_Slots.back();
    g_Slots.pop_back();
}

void OnFound(void* object, void* data, bool ioFailure)
{
    auto* handler = static_cast<CLeaderboardFindHandler*>(object);
    const auto* r = static_cast<const LeaderboardFindResult_t*>(data);
    const int32_t slot = FindSlot(handler->name);
    if (slot < 0) {
        DebugConsole->Output("ERROR: failed to find entry for leaderboard: %s\n", handler->name);
    } else if (ioFailure || r == nullptr) {
        DebugConsole->Output("IO Error finding leaderboard \"%s\" - retrying\n", handler->name);
        char name[kLeaderboardNameSize + 1];
        Leaderboard_CopyName(name, handler->name);
        if (!IssueFind(handler)) ForgetBoard(name);
        return;
    } else if (r->found) {
        DebugConsole->Output("found leaderboard: %s\n", handler->name);
        g_Slots[static_cast<size_t>(slot)].handle = r->leaderboard;
        g_Slots[static_cast<size_t>(slot)].found = 1;
        SendWaitingForFoundBoards();
    } else {
        ForgetBoard(handler->name);
    }
    delete handler;
}

// The details of an upload: the bytes written so far to the buffer (at most
// 256), zero-padded to whole int32 values.
std::vector<int32_t> UploadDetails(int32_t bufferIndex)
{
    std::vector<int32_t> details;
    if (bufferIndex < 0) return details;
    IBuffer* buffer = GetBuffer(bufferIndex);
    if (buffer == nullptr) {
        DebugConsole->Output("buffer index %d does not exist - no data will be uploaded\n", bufferIndex);
        return details;
    }
    int32_t n = buffer->position;
    if (n <= 0 || buffer->data == nullptr) return details;
    if (n > kLeaderboardMaxDetailBytes) {
        DebugConsole->Output(
            "steam_upload_score_buffer: requested upload of %d bytes was truncated to max of 256 bytes\n", n);
        n = kLeaderboardMaxDetailBytes;
    }
    // The position may stand past the bytes the buffer holds (a seek).
    const int32_t held = buffer->size < n ? (buffer->size > 0 ? buffer->size : 0) : n;
    uint8_t bytes[kLeaderboardMaxDetailBytes] = {};
    std::memcpy(bytes, buffer->data, static_cast<size_t>(held));
    details.resize(static_cast<size_t>((n + 3) / 4));
    for (size_t i = 0; i < details.size(); ++i)
        details[i] = static_cast<int32_t>(static_cast<uint32_t>(bytes[4 * i]) |
                                          static_cast<uint32_t>(bytes[4 * i + 1]) << 8 |
                                          static_cast<uint32_t>(bytes[4 * i + 2]) << 16 |
                                          static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
    return details;
}

}  // namespace

LeaderboardCall::LeaderboardCall()
{
    next = g_Calls;
    if (g_Calls) g_Calls->prev = this;
    g_Calls = this;
}

LeaderboardCall::~LeaderboardCall()
{
    CCallResult_Cancel(&result);
    if (prev) prev->next = next;
    if (next) next->prev = prev;
    if (g_Calls == this) g_Calls = next;
}

void LeaderboardCall_Bind(LeaderboardCall* call, KvStoreCallHandle handle, void (*handler)(void*, void*, bool))
{
    if (handle == 0) {
        delete call;
        return;
    }
    CCallResult_Set(&call->result, handle, call, handler);
}

void LeaderboardCalls_FreeAll()
{
    while (g_Calls) delete g_Calls;
}

void Leaderboard_CopyName(char (&to)[kLeaderboardNameSize + 1], const char* from)
{
    const size_t n = from ? strnlen(from, kLeaderboardNameSize) : 0;
    if (n) std::memcpy(to, from, n);
    to[n] = 0;
}

void Leaderboard_NameOf(KvStoreLeaderboard handle, char (&to)[kLeaderboardNameSize + 1])
{
    KvStoreUserStats* stats = UserStats_Interface();
    Leaderboard_CopyName(to, stats && stats->GetLeaderboardName ? stats->GetLeaderboardName(stats, handle) : nullptr);
}

void Leaderboards_Init()
{
    Leaderboards_Shutdown();
    g_Slots.reserve(kSlotGrowth);
}

void Leaderboards_Shutdown()
{
    LeaderboardCalls_FreeAll();
    std::vector<LeaderboardSlot>().swap(g_Slots);
    // Waiting downloads end without an event.
    while (PendingLeaderboardOp* op = g_Waiting) {
        g_Waiting = op->next;
        FreeOp(op);
    }
}

BoardLookup Leaderboard_Lookup(const char* name, KvStoreLeaderboard* handle)
{
    const int32_t slot = FindSlot(name);
    if (slot >= 0) {
        const LeaderboardSlot& s = g_Slots[static_cast<size_t>(slot)];
        if (s.found) *handle = s.handle;
        return s.found ? BoardLookup::Known : BoardLookup::Waiting;
    }
    AppendSlot(name);
    if (StartFind(name, false, 0, 0)) return BoardLookup::Waiting;
    ForgetBoard(name);
    return BoardLookup::Missing;
}

int32_t Leaderboard_Create(const char* name, int32_t sort, int32_t display)
{
    if (!StoreLoggedOn()) {
        DebugConsole->Output("%s", "Create leaderboard failed: must be logged on\n");
        return 0;
    }
    int32_t slot = FindSlot(name);
    if (slot >= 0 && (g_Slots[static_cast<size_t>(slot)].found || g_Slots[static_cast<size_t>(slot)].createRequested))
        return 1;
    const bool findRunning = slot >= 0;
    if (slot < 0) {
        AppendSlot(name);
        slot = static_cast<int32_t>(g_Slots.size()) - 1;
    }
    g_Slots[static_cast<size_t>(slot)].createRequested = 1;
    if (StartFind(name, true, sort, display)) return 1;
    // Not issued: a find already running for the name goes on and a later
    // create may try again; a new slot goes as a missing board's.
    if (findRunning)
        g_Slots[static_cast<size_t>(slot)].createRequested = 0;
    else
        ForgetBoard(name);
    return 0;
}

int32_t Leaderboard_Upload(const char* name, int32_t score, int32_t buffer, bool force)
{
    if (!StoreLoggedOn()) {
        DebugConsole->Output("%s", "Upload score failed: must be logged on\n");
        return -1;
    }
    const std::vector<int32_t> details = UploadDetails(buffer);
    const int32_t count = static_cast<int32_t>(details.size());
    const int32_t postId = LeaderboardPostId;
    // A 32-bit counter: it wraps rather than overflows.
    LeaderboardPostId = static_cast<int32_t>(static_cast<uint32_t>(LeaderboardPostId) + 1u);
    KvStoreLeaderboard board = 0;
    const BoardLookup lookup = Leaderboard_Lookup(name, &board);
    if (lookup == BoardLookup::Known) {
        SendUpload(board, force ? KV_STORE_UPLOAD_FORCE_UPDATE : KV_STORE_UPLOAD_KEEP_BEST, score, details.data(),
                   count, postId);
    } else if (lookup == BoardLookup::Waiting) {
        auto* op = new PendingLeaderboardOp{};
        Leaderboard_CopyName(op->name, name);
        op->isUpload = 1;
        op->score = score;
        op->postId = postId;
        if (count > 0) {
            op->details = new int32_t[static_cast<size_t>(count)];
            std::memcpy(op->details, details.data(), sizeof(int32_t) * static_cast<size_t>(count));
            op->detailCount = count;
        }
        op->next = g_Waiting;
        g_Waiting = op;
    }
    // A missing board drops the upload, as it drops a waiting one.
    return postId;
}

void Leaderboard_QueueDownload(const char* name, int32_t requestType, int32_t start, int32_t end,
                               int32_t requestId)
{
    auto* op = new PendingLeaderboardOp{};
    Leaderboard_CopyName(op->name, name);
    op->requestType = requestType;
    op->rangeStart = start;
    op->rangeEnd = end;
    op->requestId = requestId;
    op->next = g_Waiting;
    g_Waiting = op;
}

int32_t Leaderboard_SlotCount() { return static_cast<int32_t>(g_Slots.size()); }
const LeaderboardSlot* Leaderboard_SlotAt(int32_t index)
{
    return index >= 0 && index < Leaderboard_SlotCount() ? &g_Slots[static_cast<size_t>(index)] : nullptr;
}
const PendingLeaderboardOp* Leaderboard_Waiting() { return g_Waiting; }
