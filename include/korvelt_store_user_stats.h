/* The store-client interface, continued: the user-statistics table (statistics,
 * achievements and leaderboards) and the notification and call-result
 * structures korvelt reads for it. See korvelt_store.h for the rules every
 * table follows; a null function is "not offered" and every count, length
 * and text a library hands back is checked before use.
 */
#ifndef KORVELT_STORE_USER_STATS_H
#define KORVELT_STORE_USER_STATS_H

#include "korvelt_store.h"

#ifdef __cplusplus
extern "C" {
#endif

typedef uint64_t KvStoreLeaderboard;
typedef uint64_t KvStoreLeaderboardEntries;

/* Notification ids (registered callbacks). */
#define KV_STORE_USER_STATS_RECEIVED 1101
#define KV_STORE_USER_STATS_STORED 1102
#define KV_STORE_USER_ACHIEVEMENT_STORED 1103
/* Call-result ids. */
#define KV_STORE_LEADERBOARD_FIND_RESULT 1104
#define KV_STORE_LEADERBOARD_SCORES_DOWNLOADED 1105
#define KV_STORE_LEADERBOARD_SCORE_UPLOADED 1106

/* The result codes korvelt tells apart. */
#define KV_STORE_RESULT_OK 1
#define KV_STORE_RESULT_INVALID_PARAM 8

/* Upload methods. */
#define KV_STORE_UPLOAD_KEEP_BEST 1
#define KV_STORE_UPLOAD_FORCE_UPDATE 2

/* Notifications carry the game id: the application id in the low half. */
typedef struct UserStatsReceived_t {
    uint64_t gameId;
    int32_t result;
} UserStatsReceived_t;

typedef struct UserStatsStored_t {
    uint64_t gameId;
    int32_t result;
} UserStatsStored_t;

typedef struct UserAchievementStored_t {
    uint64_t gameId;
} UserAchievementStored_t;

typedef struct LeaderboardFindResult_t {
    KvStoreLeaderboard leaderboard;
    uint8_t found;
} LeaderboardFindResult_t;

typedef struct LeaderboardScoreUploaded_t {
    uint8_t success;
    KvStoreLeaderboard leaderboard;
    int32_t score;
    uint8_t scoreChanged;
    int32_t globalRankNew;
    int32_t globalRankPrevious;
} LeaderboardScoreUploaded_t;

typedef struct LeaderboardScoresDownloaded_t {
    KvStoreLeaderboard leaderboard;
    KvStoreLeaderboardEntries entries;
    int32_t entryCount;
} LeaderboardScoresDownloaded_t;

typedef struct LeaderboardEntry_t {
    uint64_t steamId;
    int32_t globalRank;
    int32_t score;
    int32_t details; /* the entry's detail count, which may exceed the room given */
    uint64_t ugc;
} LeaderboardEntry_t;

struct KvStoreUserStats {
    bool (*RequestCurrentStats)(KvStoreUserStats* self);
    bool (*GetStatInt)(KvStoreUserStats* self, const char* name, int32_t* value);
    bool (*GetStatFloat)(KvStoreUserStats* self, const char* name, float* value);
    bool (*SetStatInt)(KvStoreUserStats* self, const char* name, int32_t value);
    bool (*SetStatFloat)(KvStoreUserStats* self, const char* name, float value);
    bool (*UpdateAvgRateStat)(KvStoreUserStats* self, const char* name, float count, double sessionLength);
    bool (*GetAchievement)(KvStoreUserStats* self, const char* name, bool* achieved);
    bool (*SetAchievement)(KvStoreUserStats* self, const char* name);
    bool (*ClearAchievement)(KvStoreUserStats* self, const char* name);
    bool (*StoreStats)(KvStoreUserStats* self);
    bool (*ResetAllStats)(KvStoreUserStats* self, bool achievementsToo);
    /* The leaderboard calls answer a call handle (0: not issued). */
    KvStoreCallHandle (*FindOrCreateLeaderboard)(KvStoreUserStats* self, const char* name, int32_t sort,
                                                 int32_t display);
    KvStoreCallHandle (*FindLeaderboard)(KvStoreUserStats* self, const char* name);
    const char* (*GetLeaderboardName)(KvStoreUserStats* self, KvStoreLeaderboard leaderboard);
    KvStoreCallHandle (*UploadLeaderboardScore)(KvStoreUserStats* self, KvStoreLeaderboard leaderboard,
                                                int32_t method, int32_t score, const int32_t* details,
                                                int32_t detailCount);
    KvStoreCallHandle (*DownloadLeaderboardEntries)(KvStoreUserStats* self, KvStoreLeaderboard leaderboard,
                                                    int32_t requestType, int32_t start, int32_t end);
    /* Fills the entry and at most maxDetails details of entry index. */
    bool (*GetDownloadedLeaderboardEntry)(KvStoreUserStats* self, KvStoreLeaderboardEntries entries, int32_t index,
                                          LeaderboardEntry_t* entry, int32_t* details, int32_t maxDetails);
};

#ifdef __cplusplus
}
#endif

#endif /* KORVELT_STORE_USER_STATS_H */
