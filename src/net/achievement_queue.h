// The achievement and score post queue and its cache file.
//
// Posts the platform's game service has not accepted yet wait in a doubly
// linked queue that survives restarts: every change rewrites the cache file
// "player" + "achievementcache.dat" in the save area, and start-up reads it
// back. A per-frame pump hands the head post to the service, removes it once
// the service reports success and moves it to the back after a failure.
// This platform has no such service, so the pump stays idle and the queue
// only carries posts from one run's cache file to the next.
//
// Cache file: records from head to tail, no header: kind (u32 LE), the name
// and a 0 byte, the 32 value bits (LE). Reading stops at the first record
// that does not fit entirely inside the file.
#pragma once

#include <cstddef>
#include <cstdint>

struct AchievementPost {
    AchievementPost* next;
    AchievementPost* previous;
    int32_t kind;  // 1 score, 2 and 3 achievements; others are dropped by the pump
    char* name;    // the bytes stored behind the record
    uint32_t value;  // kind 1: int32 score; 2 and 3: float bits
};

enum AchievementQueueState : int32_t {
    ACHIEVEMENT_IDLE = 0,
    ACHIEVEMENT_SENDING = 1,
    ACHIEVEMENT_SENT = 2,
    ACHIEVEMENT_FAILED = 3,
    ACHIEVEMENT_BACKOFF = 4,
};

inline constexpr int32_t kAchievementQueueLimit = 2048;  // more than this: dropped
inline constexpr int32_t kAchievementBackoffFrames = 600;

// "player" on this platform; the cache file's name prefix.
const char* Platform_GetPlayerName();

void QueueAchievementPost(int32_t kind, const char* name, uint32_t value);
// Writes the whole queue as the cache file; writes nothing for an empty queue.
void SaveAchievementCache();
// Queues the records of the cache file (only when the queue is empty).
void LoadAchievementCache();
// One record of a cache image at offset: its size (9 + name length), or 0
// when no whole record fits there. The name points into the image.
struct AchievementCacheRecord {
    uint32_t kind;
    const char* name;
    uint32_t value;
};
size_t AchievementCache_ReadRecord(const uint8_t* bytes, size_t size, size_t offset, AchievementCacheRecord* out);
// Queues the records of a loaded cache image, then writes the file once.
void AchievementCache_Parse(const uint8_t* bytes, size_t size);
// Called by the shutdown sequence.
void AchievementCache_Flush();

// The queue step of the frame's platform update.
void AchievementQueue_Step();
// The service's report on the post in flight (ACHIEVEMENT_SENT or _FAILED).
void Platform_SetAchievementResult(int32_t state);
void Platform_SetAchievementsAvailable(bool available);
bool Platform_AchievementsAvailable();
// Marks the service unavailable: this platform has none.
void Platform_InitAchievements();

// Platform operations: this platform's do nothing and answer false.
bool Platform_SendScore(int32_t kind, const char* name, int32_t value);
bool Platform_SendAchievement(int32_t kind, const char* name, float value);

// For tests: the queue as it stands.
int32_t AchievementQueue_Count();
const AchievementPost* AchievementQueue_Head();
int32_t AchievementQueue_State();
int32_t AchievementQueue_Backoff();
// Frees every post (no file written) and resets the pump.
void AchievementQueue_Clear();
