// The store's statistics, achievements and leaderboards: shared state of the
// statistics component (steam_user_stats.cpp), the leaderboard slots and
// waiting calls (steam_leaderboards.cpp) and the entry downloads
// (steam_leaderboard_download.cpp). Main thread only: built-ins run in the
// interpreter, handlers and the store step inside Steam_Update.
#pragma once

#include <cstdint>

#include "korvelt_store_user_stats.h"

struct HTTP_REQ_CONTEXT;

// Board names are kept and compared over this many bytes.
constexpr int32_t kLeaderboardNameSize = 128;
// A download keeps at most this many entries, each with at most
// kLeaderboardMaxDetails details.
constexpr int32_t kLeaderboardMaxEntries = 100;
constexpr int32_t kLeaderboardMaxDetails = 64;
// An upload's details come from at most this many bytes of its buffer.
constexpr int32_t kLeaderboardMaxDetailBytes = 256;

// The statistics interface when the library offers it, else null.
KvStoreUserStats* UserStats_Interface();
// Stats ready: the received notification for this game came with success.
bool UserStats_Ready();
// Marks a successful change, stored by the next store step.
void UserStats_MarkChanged();

// ---- leaderboards --------------------------------------------------------------

struct LeaderboardSlot {
    KvStoreLeaderboard handle;
    char name[kLeaderboardNameSize + 1];  // compared over the first 128 bytes
    uint8_t found;
    uint8_t createRequested;
};

// A leaderboard call waiting for its board's handle.
struct PendingLeaderboardOp {
    char name[kLeaderboardNameSize + 1];
    uint8_t isUpload;
    int32_t requestType;
    int32_t score;
    int32_t rangeStart;
    int32_t rangeEnd;
    // The download's request record, named by its id: a record can leave the
    // request list (game end) while its board is still being looked for.
    int32_t requestId;
    PendingLeaderboardOp* next;
    int32_t postId;
    int32_t* details;
    int32_t detailCount;
};

extern int32_t LeaderboardPostId;

void Leaderboards_Init();
void Leaderboards_Shutdown();
enum class BoardLookup {
    Known,    // *handle is set
    Waiting,  // a find runs: the call waits for it
    Missing,  // the find for a new name was not issued: the board ended as missing
};
// Starts a find for a name without a slot (at most one find runs per name).
BoardLookup Leaderboard_Lookup(const char* name, KvStoreLeaderboard* handle);
// steam_create_leaderboard: 1, or 0 when not logged on or when the library
// did not issue the create.
int32_t Leaderboard_Create(const char* name, int32_t sort, int32_t display);
// The four upload built-ins (buffer -1: none): the post id, or -1.
int32_t Leaderboard_Upload(const char* name, int32_t score, int32_t buffer, bool force);
// A download waiting for its board goes to the head of the waiting list.
void Leaderboard_QueueDownload(const char* name, int32_t requestType, int32_t start, int32_t end,
                               int32_t requestId);
// The slots and waiting calls, for tests.
int32_t Leaderboard_SlotCount();
const LeaderboardSlot* Leaderboard_SlotAt(int32_t index);
const PendingLeaderboardOp* Leaderboard_Waiting();

// The three download built-ins: the async id, or -1 when not logged on.
int32_t LeaderboardDownload_Start(const char* name, int32_t requestType, int32_t start, int32_t end);
// Issues the download of a known board for the request of that id.
void LeaderboardDownload_Send(KvStoreLeaderboard handle, int32_t requestId, int32_t requestType, int32_t start,
                              int32_t end);
// The request of that id ends with status -1 (its board is missing).
void LeaderboardDownload_Fail(int32_t requestId);
int32_t LeaderboardDownload_BuildEvent(HTTP_REQ_CONTEXT* record, void* payload, int32_t* mapId);

// A call-result handler of the leaderboard calls. Every live one is listed,
// so shutdown cancels and frees those still waiting for their answer.
struct LeaderboardCall {
    LeaderboardCall();
    virtual ~LeaderboardCall();
    LeaderboardCall(const LeaderboardCall&) = delete;
    LeaderboardCall& operator=(const LeaderboardCall&) = delete;

    CCallResult result{};
    LeaderboardCall* prev = nullptr;
    LeaderboardCall* next = nullptr;
};
// Binds the call to the handler; a call the library did not issue (handle 0)
// never answers, so its handler is freed at once.
void LeaderboardCall_Bind(LeaderboardCall* call, KvStoreCallHandle handle, void (*handler)(void*, void*, bool));
// Every call-result handler still waiting is cancelled and freed (shutdown).
void LeaderboardCalls_FreeAll();

// A bounded copy of a text from the library ("" for null).
void Leaderboard_CopyName(char (&to)[kLeaderboardNameSize + 1], const char* from);
// The board's name as the library gives it, bounded.
void Leaderboard_NameOf(KvStoreLeaderboard handle, char (&to)[kLeaderboardNameSize + 1]);
