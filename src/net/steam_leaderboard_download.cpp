// Leaderboard downloads. Unlike the other store answers a download travels
// through the asynchronous request list: the built-in links a request record
// at once (its id is the download's id), the store's answer fills the
// record's result block and marks it finished, and the frame's asynchronous
// pass builds the "leaderboard_download" event from the block.
//
// The answer's counts are the library's: at most 100 entries and 64 details
// each are kept, whatever it reports. Persona names are read when the event
// is built and escaped for the entries text; the text grows to hold every
// entry in full.
#include <cstdio>
#include <cstring>
#include <string>

#include "core/base64.h"
#include "core/console.h"
#include "core/string_format.h"
#include "data/ds_pools.h"
#include "game/async_queue.h"
#include "net/steam.h"
#include "net/steam_user_stats.h"

namespace {

// Owned by the request record as its payload. It holds copies of the scores and details, so
// building the event needs nothing more from the store than the persona names.
struct LeaderboardDownloadResult {
    KvStoreLeaderboard handle = 0;
    char name[kLeaderboardNameSize + 1] = {};
    int32_t count = 0;
    LeaderboardEntry_t entries[kLeaderboardMaxEntries] = {};
    int32_t detailCounts[kLeaderboardMaxEntries] = {};
    int32_t details[kLeaderboardMaxEntries][kLeaderboardMaxDetails] = {};
};

// Carries only the request id, not a record pointer: the record is looked up again when the answer
// arrives, so one that has gone by then is noticed rather than dereferenced.
struct CLeaderboardDownloadHandler : LeaderboardCall {
    int32_t requestId = 0;
};

// Longest persona name taken from the library.
constexpr size_t kMaxPersonaName = 4096;

// False as well when the interfaces were never fetched, the user interface is null or its entry is
// missing.
bool LoggedOn()
{
    KvStoreUser* user = g_SteamInterfaces ? g_SteamInterfaces->user : nullptr;
    return user && user->BLoggedOn && user->BLoggedOn(user);
}

// Passed to the record as its payload's cleanup. Deleting through the real type is needed because
// the payload is a void pointer, and the null makes FindDownloadRequest pass over a record whose
// block is gone.
void FreeResult(HTTP_REQ_CONTEXT* record)
{
    delete static_cast<LeaderboardDownloadResult*>(record->payload);
    record->payload = nullptr;
}

// The pending download request of that id, or null (under "HttpMutex").
HTTP_REQ_CONTEXT* FindDownloadRequest(int32_t requestId)
{
    // Comparing the build callback proves that the record is a leaderboard download, which is what
    // makes the callers' cast of its payload valid. Finished records are skipped, so an outcome
    // once set is not overwritten.
    for (HTTP_REQ_CONTEXT* r = AsyncRequests_Head(); r; r = r->next)
        if (r->id == requestId && r->resultCallback == LeaderboardDownload_BuildEvent && r->payload &&
            r->state.load() != ASYNC_STATE_FINISHED)
            return r;
    return nullptr;
}

void OnDownloaded(void* object, void* data, bool ioFailure)
{
    // The object was bound as a LeaderboardCall pointer turned into void, so this cast relies on
    // LeaderboardCall staying the first base of the handler.
    auto* handler = static_cast<CLeaderboardDownloadHandler*>(object);
    const auto* r = static_cast<const LeaderboardScoresDownloaded_t*>(data);
    // Held from the lookup until the record is marked finished, so the search and the filling
    // happen as one step under the list's mutex.
    HttpMutex_Lock();
    HTTP_REQ_CONTEXT* record = FindDownloadRequest(handler->requestId);
    if (record == nullptr) {
        HttpMutex_Unlock();
        DebugConsole->Output("%s", "ERROR: failed to identify context for leaderboard download result\n");
        delete handler;
        return;
    }
    auto* result = static_cast<LeaderboardDownloadResult*>(record->payload);
    if (ioFailure || r == nullptr) {
        record->status.store(-1);
        DebugConsole->Output("%s", "Download leaderboard scores: IO Failure\n");
    } else {
        record->status.store(1);
        // The count is brought into the range of the arrays: a reported 250 becomes 100, and a
        // negative one becomes 0.
        int32_t n = r->entryCount < kLeaderboardMaxEntries ? r->entryCount : kLeaderboardMaxEntries;
        if (n < 0) n = 0;
        result->handle = r->leaderboard;
        // The event's name comes from the store for the answered handle, not from the text the
        // game passed in.
        Leaderboard_NameOf(r->leaderboard, result->name);
        result->count = n;
        DebugConsole->Output("got scores for lb:%s %d entries\n", result->name, n);
        KvStoreUserStats* stats = UserStats_Interface();
        for (int32_t i = 0; i < n; ++i) {
            LeaderboardEntry_t& entry = result->entries[i];
            const bool got = stats && stats->GetDownloadedLeaderboardEntry &&
                             stats->GetDownloadedLeaderboardEntry(stats, r->entries, i, &entry, result->details[i],
                                                                  kLeaderboardMaxDetails);
            // An entry that could not be read is zeroed but keeps its place, so count stays n and
            // the entry shows score 0, rank 0 and no details.
            if (!got) entry = LeaderboardEntry_t{};
            // The entry's own detail count may exceed the space offered. With 70 reported, 64 are
            // kept, which also bounds the byte buffers in EntriesText.
            int32_t details = entry.details < kLeaderboardMaxDetails ? entry.details : kLeaderboardMaxDetails;
            result->detailCounts[i] = details > 0 ? details : 0;
        }
    }
    // Set last, once status and result block are complete, because this state hands the record
    // over to the asynchronous pass.
    record->state.store(ASYNC_STATE_FINISHED);
    HttpMutex_Unlock();
    // The handler frees itself after its one answer; its base destructor takes it off the list of
    // live calls.
    delete handler;
}

// Puts a backslash before quotes and backslashes, so a"b becomes a\"b and cannot end the quoted
// name early.
std::string Escaped(const std::string& text)
{
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out;
}

std::string PersonaName(uint64_t steamId)
{
    // The event may be built after the store closed: no names then.
    KvStoreFriends* friends = Steam_IsInitialised() && g_SteamInterfaces ? g_SteamInterfaces->friends : nullptr;
    const char* name = friends && friends->GetFriendPersonaName ? friends->GetFriendPersonaName(friends, steamId)
                                                                : nullptr;
    // The length is bounded before copying, so a longer name is cut at 4096 bytes.
    return name ? std::string(name, strnlen(name, kMaxPersonaName)) : std::string();
}

// With no entries the result is still a complete object holding an empty list.
std::string EntriesText(const LeaderboardDownloadResult& result)
{
    std::string text = "{\n\"entries\": [\n";
    for (int32_t i = 0; i < result.count; ++i) {
        const LeaderboardEntry_t& entry = result.entries[i];
        const std::string name = Escaped(PersonaName(entry.steamId));
        const int32_t details = result.detailCounts[i];
        if (details > 0) {
            uint8_t bytes[4 * kLeaderboardMaxDetails];
            for (int32_t d = 0; d < details; ++d) {
                const auto v = static_cast<uint32_t>(result.details[i][d]);
                // Each value is written low byte first whatever the machine's byte order: 258
                // gives 2, 1, 0, 0.
                for (int b = 0; b < 4; ++b) bytes[4 * d + b] = static_cast<uint8_t>(v >> (8 * b));
            }
            // Room for the largest case: 64 details are 256 bytes, which encode to 344 characters,
            // and the array has 348, leaving space for the terminator.
            char encoded[4 * (4 * kLeaderboardMaxDetails + 2) / 3 + 4];
            Base64_Encode(bytes, 4 * details, encoded);
            String_AppendFormat(text, "{ \"name\":\"%s\" , \"score\":%d , \"rank\":%d, \"data\":\"%s\" }",
                                name.c_str(), entry.score, entry.globalRank, encoded);
        } else {
            String_AppendFormat(text, "{ \"name\":\"%s\" , \"score\":%d , \"rank\":%d }", name.c_str(),
                                entry.score, entry.globalRank);
        }
        text += i + 1 < result.count ? ",\n" : "\n";
    }
    text += "]}";
    return text;
}

}  // namespace

int32_t LeaderboardDownload_Start(const char* name, int32_t requestType, int32_t start, int32_t end)
{
    // No record exists yet, so this refusal is reported by the -1 alone and no event follows.
    if (!LoggedOn()) {
        DebugConsole->Output("%s", "Download scores failed: must be logged on\n");
        return -1;
    }
    // The record must exist before the lookup, since both the send and the failure path find it by
    // id. The result block belongs to it from here on.
    auto* record = new HTTP_REQ_CONTEXT(nullptr, 0, LeaderboardDownload_BuildEvent, FreeResult,
                                        new LeaderboardDownloadResult(), false);
    const int32_t id = record->id;
    KvStoreLeaderboard board = 0;
    // The handle is written only for a known board. A missing board still returns the id, and the
    // game learns of the failure from the event.
    switch (Leaderboard_Lookup(name, &board)) {
    case BoardLookup::Known: LeaderboardDownload_Send(board, id, requestType, start, end); break;
    case BoardLookup::Waiting: Leaderboard_QueueDownload(name, requestType, start, end, id); break;
    case BoardLookup::Missing: LeaderboardDownload_Fail(id); break;
    }
    return id;
}

void LeaderboardDownload_Send(KvStoreLeaderboard handle, int32_t requestId, int32_t requestType, int32_t start,
                              int32_t end)
{
    KvStoreUserStats* stats = UserStats_Interface();
    KvStoreCallHandle call = 0;
    if (stats && stats->DownloadLeaderboardEntries)
        call = stats->DownloadLeaderboardEntries(stats, handle, requestType, start, end);
    if (call == 0) {
        // A call the library did not issue never answers: the request ends
        // with status -1 so the game still hears of its download.
        LeaderboardDownload_Fail(requestId);
        return;
    }
    // Bound to a non-zero call, the handler lives until OnDownloaded deletes it or
    // LeaderboardCalls_FreeAll does at shutdown.
    auto* handler = new CLeaderboardDownloadHandler();
    handler->requestId = requestId;
    LeaderboardCall_Bind(handler, call, OnDownloaded);
}

void LeaderboardDownload_Fail(int32_t requestId)
{
    HttpMutex_Lock();
    // An id with no unfinished download is ignored. The payload stays in place, so the -1 status
    // is what tells BuildEvent of the failure.
    if (HTTP_REQ_CONTEXT* record = FindDownloadRequest(requestId)) {
        record->status.store(-1);
        record->state.store(ASYNC_STATE_FINISHED);
    }
    HttpMutex_Unlock();
}

int32_t LeaderboardDownload_BuildEvent(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId)
{
    const auto* result = static_cast<const LeaderboardDownloadResult*>(payload);
    // The record's status and the event's differ: a filled record holds 1 and is reported to the
    // game as 0, while failure is -1 in both.
    const bool ok = record->status.load() != -1 && result != nullptr;
    DsMutexScope ds;
    const int32_t map = DsMap_CreateFromPairs(0);
    DsMapAddStringByKey(map, "event_type", "leaderboard_download");
    DsMapAddRealByKey(map, "id", record->id);
    DsMapAddRealByKey(map, "status", ok ? 0 : -1);
    if (ok) {
        DsMapAddStringByKey(map, "lb_name", result->name);
        DsMapAddRealByKey(map, "num_entries", result->count);
        DsMapAddStringByKey(map, "entries", EntriesText(*result).c_str());
    } else {
        // A failed download still carries the same keys, with the number 0 in place of the two
        // strings, so scripts must check status before using them as text.
        DsMapAddRealByKey(map, "lb_name", 0);
        DsMapAddRealByKey(map, "num_entries", 0);
        DsMapAddRealByKey(map, "entries", 0);
    }
    *mapId = map;
    return ASYNC_STEAM;
}
